#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The rotation schedule (repescalonamento) without a window: one row per employee and day that
// overrides the normal week. Looking at a period writes nothing; a day is stored by the day
// window or by the generator.

// One day of a generated cycle.
struct TDiaEscala
{
    QDate data;
    bool folga = false;
};

// The user's message for generator input that cannot be run; empty when valid.
QString ErroGeracaoEscala(int DiasTrabalhar, int DiasFolga, const QDate &DataInicial, const QDate &DataFinal);

// The days of [DataInicial, DataFinal]: DiasTrabalhar work days then DiasFolga days off,
// repeated. With PularDomingo every Sunday is a day off outside the cycle. Empty on invalid input.
QList<TDiaEscala> PlanoEscala(const QDate &DataInicial, const QDate &DataFinal, int DiasTrabalhar, int DiasFolga,
                              bool PularDomingo);

// Writes the plan for the employee in one transaction under the employee's lock: a day with a row
// gets the schedule and the day-off mark in place (the first row when there are several;
// trabalharferiado kept), a day without one gets a new row. Raises on invalid input. Returns the
// number of days written.
int GerarEscala(const QSqlDatabase &db, int CodFuncionario, int CodHorario, const QDate &DataInicial,
                const QDate &DataFinal, int DiasTrabalhar, int DiasFolga, bool PularDomingo);

// The day window's check before storing a day; empty when the day can be stored.
QString ErroDiaEscala(bool Folga, bool TrabalharFeriado, int CodHorario);

// "Domingo" .. "Sábado" of a date.
QString DiaSemanaEscala(const QDate &d);

// The list of one employee between two dates: one line per day, the days without a row with
// only their date and weekday (codrepescalonamento null).
QString SqlListaEscalonamento();

// The entry and exit times of the schedule's three periods on the weekday of a date:
// ent1, sai1, ent2, sai2, ent3, sai3 (empty texts when the schedule is not found).
QStringList PeriodosHorarioEscala(const QSqlDatabase &db, int CodHorario, const QDate &Dia);

// Stores one day from the day window in one transaction under the employee's lock: the row
// Codigo when given, else the employee's first row of the day, else a new row. Raises with the
// day window's message when the day cannot be stored. Returns the row's code.
int GravarDiaEscala(const QSqlDatabase &db, int Codigo, int CodFuncionario, const QDate &Dia, int CodHorario,
                    bool Folga, bool TrabalharFeriado);
