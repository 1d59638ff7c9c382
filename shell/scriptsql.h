#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Splits a PostgreSQL script into statements on ";". A ";" inside a quoted text, a quoted
// identifier, a comment or a dollar-quoted body ($$ ... $$, $tag$ ... $tag$) does not split.
// Empty statements (only blanks and comments) are left out.
QStringList DividirComandosSql(const QString &script);

// Runs the statements of the script one at a time (unprepared: DDL and function bodies as they
// stand) in one transaction, the caller's when one is in force: the script lands whole or not at
// all. A statement refused because what it makes is there already (a table, index or sequence, a
// column, a function, a constraint or trigger, a schema) is passed over, since not every
// statement of the scripts can run twice; any other refusal raises ErroBanco with the server's
// message and what the script did is rolled back (the caller's transaction with it).
void ExecutarScriptSql(QSqlDatabase db, const QString &script);
