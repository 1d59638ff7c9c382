#pragma once
#include <QDate>
#include <QSqlDatabase>

// Vacation days (repferias) without a window: one row per employee and day, each carrying the
// period it was entered with; a day that already has a row keeps it.

// The outcome of storing a period.
struct TDiasFerias
{
    int gravados = 0;     // rows written
    int ultimoCodigo = 0; // the row of the period's last written day, 0 when none
};

// The first day of [DataInicial, DataFinal] without a row of the employee (invalid when none).
QDate PrimeiroDiaLivreFerias(const QSqlDatabase &db, int CodFuncionario, const QDate &DataInicial,
                             const QDate &DataFinal);

// Writes one row for every day of the period the employee has none for, in one statement inside
// the caller's transaction (the caller holds the employee's lock). The first free day takes the
// code CodPrimeiro when it is given (the row a register window drew). Raises on a period whose
// end is before its start.
TDiasFerias GravarDiasFerias(const QSqlDatabase &db, int CodFuncionario, const QDate &DataInicial,
                             const QDate &DataFinal, int CodPrimeiro = 0);

// The same as one transaction under the employee's lock: two stations never store a day twice.
TDiasFerias GravarFeriasPeriodo(const QSqlDatabase &db, int CodFuncionario, const QDate &DataInicial,
                                const QDate &DataFinal);

// The user's message for a period that is incomplete or ends before it starts; empty when valid.
QString ErroPeriodoFerias(const QDate &DataInicial, const QDate &DataFinal);
// Raises with that message.
void ValidarPeriodoFerias(const QDate &DataInicial, const QDate &DataFinal);
