#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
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

// Where the parameter set in force for an employee on a day keeps no bank, a movement of that
// day counts in no document: "Não é possível <acao>: o parâmetro em vigor para <nome> em
// <dd/mm/aaaa> não utiliza Banco de Horas."
QString MensagemSemBancoDeHoras(const QString &acao, const QString &nome, const QDate &data);
// That message for a movement entered by hand ("lançar no Banco de Horas"); empty when the set
// in force for the employee on the date keeps a bank.
QString RecusaMovimentoSemBanco(const QSqlDatabase &db, int funcionario, const QDate &data);
