#pragma once
#include "timekeeping/engine/tipos.h"
#include <QSet>
#include <functional>

// Weekly paid rest (DSR): a fixed number of hours credited for every week the period
// closes, lost when the week's absences pass the allowance; optionally the holidays' loads.

// A repferiado row: ano empty or not above 0 means every year.
struct TFeriadoCadastro
{
    int dia = 0;
    int mes = 0;
    int ano = 0;
    QString descricao;
};

struct TFeriadoData
{
    QDate data;
    QString descricao;
};

// The holidays dated in [inicio, fim], yearly ones expanded for every year the period covers,
// in date order.
QVector<TFeriadoData> FeriadosNoPeriodo(const QVector<TFeriadoCadastro> &feriados, const QDate &inicio,
                                        const QDate &fim);
// Whether the date is a holiday, and its description.
bool EhFeriado(const QVector<TFeriadoCadastro> &feriados, const QDate &data, QString *descricao = nullptr);

// One sheet row as the weekly rest reads it.
struct TLinhaDSR
{
    QDate data;
    int fa = 0; // minutes of absence
};

struct TEntradaDSR
{
    QDate inicio;
    QDate fim;
    // The employee's sheet rows from six days before the period to its end (the weeks that
    // start before the period take their absences from the rows still held for those days).
    QVector<TLinhaDSR> linhas;
    std::function<const TParametros &(const QDate &)> parametroNaData; // set in force on a date
    std::function<const THorario *(const QDate &)> horarioNaData;      // schedule in force on a date
    bool possuiEscalonamento = false; // any rotation row in the period
    QSet<QDate> ferias;
    QVector<TFeriadoCadastro> feriados;
    // A week that closes outside the contract, and a holiday outside it, credit nothing.
    TContrato contrato;
};

struct TResultadoDSR
{
    int creditado = 0;
    int perdido = 0;
    int total = 0; // what the sheet shows in dsrtotal
};

TResultadoDSR CalcularDSR(const TEntradaDSR &entrada);

// Hours before the first ":" × 60 plus the two characters after it as minutes; throws
// ErroApuracao when either part is not a number.
int HoraEmMinutos(const QString &texto);
