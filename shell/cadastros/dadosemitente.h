#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// The employer row with its city, tax regime and tax-regime code (the query of TabEmitente).
// Left joins: an employer whose city or regime is missing is still read (and then edited,
// never inserted a second time).
QString SqlEmitente();

// The employer row, or an empty record when the database has none. Throws on a query error.
QSqlRecord LerEmitente(const QSqlDatabase &db);

// The columns the employer window edits, in its tab order.
const QStringList &ColunasEditadasEmitente();
