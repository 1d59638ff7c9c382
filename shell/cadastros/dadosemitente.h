#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The employer row with its city, tax regime and tax-regime code. Left joins: an employer whose
// city or regime is missing is still read (and then edited, never inserted a second time).
QString SqlEmitente();

// The employer row, or an empty record when the database has none. Throws on a query error.
QSqlRecord LerEmitente(const QSqlDatabase &db);

// The columns the employer window edits, in its tab order.
const QStringList &ColunasEditadasEmitente();

// Writes the employer: an update of the existing row (codemitente, or the row the database
// already holds when codemitente < 1), else an insert with a key from the sequence. Only the
// edited columns are written; the others keep their values or defaults. One transaction.
// Returns the row's code; throws std::runtime_error with the message for the user.
int GravarDadosEmitente(const QSqlDatabase &db, int codemitente, const QHash<QString, QVariant> &valores);

// Lookup lists of the employer window: (code, text) in display order.
QList<QPair<int, QString>> ListaLoockupCidade(const QSqlDatabase &db);
QList<QPair<int, QString>> ListaLoockupRegimeTributario(const QSqlDatabase &db);
