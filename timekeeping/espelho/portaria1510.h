#pragma once
// The time sheet in the form Portaria 1510 asks of an electronic time-keeping system
// (frxrprtPortaria1510): per employee and day the punches the clock recorded, the first six
// punches of the day, each punch that did not come from the clock as an occurrence with its
// reason, and the schedule in force; read straight from the punch table.
//
// The scratch rows live in a temporary table of the connection (TabelaPortaria1510, shaped
// as reprelportaria1510 plus the day's date), so two users printing at once never see each
// other's rows.
#include "core/relatorio/documento.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace espelho {

inline const QString TabelaPortaria1510 = QStringLiteral("tmp_relportaria1510");

// Empties the run's table and fills it for the employees (in the order given) and the
// period; returns the number of rows.
int PreencherPortaria1510(const QSqlDatabase &db, const QDate &dtpInicial, const QDate &dtpFinal,
                          const QList<int> &funcionarios);

// Fills, lays out the sheet (one employee after the other, each numbered on its own) and
// empties the table again; an empty document when no row was produced.
rel::Documento PrepararPortaria1510(const QSqlDatabase &db, const QDate &dtpInicial, const QDate &dtpFinal,
                                    const QList<int> &funcionarios);

// Prepares and shows the sheet (ExibirRelatorio); shows nothing when there is no row.
void GerarPortaria1510(const QSqlDatabase &db, const QDate &dtpInicial, const QDate &dtpFinal,
                       const QList<int> &funcionarios);

} // namespace espelho
