#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

// The employer row: the first employer by code with its city, tax regime and tax-regime code,
// every column of table emitente under its own name. Left joins: an employer whose city or
// regime is missing is still found, so the employer window edits it instead of inserting a
// second one.
QString SqlEmitente();

// Reads that row (an empty record when the database has no employer yet); raises with the
// server's message when the read fails.
QSqlRecord LerEmitente(const QSqlDatabase &db);
