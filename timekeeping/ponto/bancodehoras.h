#pragma once
#include <QList>
#include <QString>

// The hour-bank movements (repbancodehoras) of one employee and period, summed as the register's
// list shows them.

// One movement as the list holds it.
struct TMovimentoBanco
{
    QString saldohora; // "hh:mm"
    QString operacao;  // "+" credit, anything else a debit
};

struct TSaldoBancoHoras
{
    QString positivo; // sum of the credits, empty when none
    QString negativo; // sum of the debits (their "-" dropped), empty when none
    QString total;    // credits minus debits, "-hh:mm" when negative
};

// Every movement counts whatever its origin; one of "00:00" counts for nothing.
TSaldoBancoHoras SomarMovimentosBanco(const QList<TMovimentoBanco> &movimentos);
