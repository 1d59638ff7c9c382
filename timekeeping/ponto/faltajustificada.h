#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Justified absences (repfaltajustificada) without a window: the hours a period of the
// schedule foresees, the daily share of the hours to excuse, the option rule and the
// hour-bank movements (repbancodehoras) an absence writes and deletes.

// One absence as its register saves it.
struct TFaltaJustificada
{
    int codrepfaltajustificada = 0;
    int codrepfuncionario = 0;
    int codrepjustificativas = 0;
    int duracao = 0;
    QDate periodoinicial;
    QDate periodofinal;
    QString horaabonar;
    QString horanoturnaabonar;
    bool abonardiatodo = false;
    bool marcarcomotrabalhada = false;
    bool descontarbancodehoras = false;
    bool naoabonarnoturna = false;
    QDate diadescontarbh;
    QString justificativa; // the justification's text, the movement's motivo on a one-day re-save
};

// The workload the employee's schedule in force on each day foresees over Duracao days from
// DataInicial ("hh:mm"; empty when no day counts).
QString HorasAbonarPeriodo(const QSqlDatabase &db, int Duracao, const QDate &DataInicial, int CodFuncionario);

// The minutes of horaabonar (characters 1-2 hours, 4-5 minutes) over duracao days, rounded to
// whole minutes with an exact half to the even neighbour, as "hh:mm". Throws ErroConversao
// when those characters are no digits.
QString CotaDiariaAbono(const QString &horaabonar, int duracao);

// How many of the four options (whole day, worked, hour bank, no night) are ticked.
int OpcoesMarcadasFalta(const TFaltaJustificada &f);

// The outcome of writing an absence's movements.
struct TMovimentosFalta
{
    int inseridos = 0;
    int alterados = 0;
};

// Writes one movement per day of the absence (its first day for a one-day absence): the day's
// first movement of the employee is changed (the daily share, its own weekday) and linked, a
// day without any gets a new one; set-based, inside the caller's transaction. Raises.
TMovimentosFalta GravarMovimentosFalta(const QSqlDatabase &db, const TFaltaJustificada &f,
                                       bool enviaracertofolhapgtoauto);

// Whether the employee already has a movement on the day (the one-day absence's warning).
bool ExisteMovimentoNoDia(const QSqlDatabase &db, int codrepfuncionario, const QDate &data);

// The movements linked to an absence (its employee's, with its key): how many, and their
// deletion, while the absence is still stored.
int MovimentosVinculados(const QSqlDatabase &db, int codrepfaltajustificada);
int ExcluirMovimentosVinculados(const QSqlDatabase &db, int codrepfaltajustificada);

// The movement of the multi-employee window: on the debit day, the whole hours, justified and
// linked to its absence.
void InserirMovimentoDebito(const QSqlDatabase &db, const TFaltaJustificada &f);

// Whether a justified absence of the employee covers the day.
bool FaltaCobreDia(const QSqlDatabase &db, int codrepfuncionario, const QDate &data);

// Why an absence with "Descontar do Banco de Horas" cannot be saved: a day it covers, or its
// debit day, on which the employee's parameter set in force keeps no hour bank (the debit would
// have no bank to go to, and no pay would read it). Empty when it can, or without that option.
QString RecusaSemBancoDeHoras(const QSqlDatabase &db, const TFaltaJustificada &f);
// The same for the absence f given to each of funcionarios ("Vários Funcionários"), in one
// statement: a line per employee refused, in the order of their names.
QStringList RecusasSemBancoDeHoras(const QSqlDatabase &db, const TFaltaJustificada &f, const QList<int> &funcionarios);
