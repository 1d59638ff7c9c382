#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Splits a PostgreSQL script into statements on ";". A ";" inside a quoted text, a quoted
// identifier, a comment or a dollar-quoted body ($$ ... $$, $tag$ ... $tag$) does not split.
// Empty statements (only blanks and comments) are left out.
QStringList DividirComandosSql(const QString &script);

// The first statement of the script that ends, opens or cuts a transaction (COMMIT, END,
// ROLLBACK, ABORT, BEGIN, START TRANSACTION, SAVEPOINT, RELEASE, PREPARE TRANSACTION), as its first
// line reads; empty when there is none.
QString ComandoDeTransacao(const QString &script);

// Runs the statements of the script one at a time (unprepared: DDL and function bodies as they
// stand) in one transaction, the caller's when one is in force: the script lands whole or not at
// all. A script that controls the transaction itself (ComandoDeTransacao) is refused before any
// statement runs. No refusal is passed over, "already exists" included (the scripts are written to
// be run again): the first raises ErroBanco with the server's message and what the script did is
// rolled back (the caller's transaction with it).
void ExecutarScriptSql(QSqlDatabase db, const QString &script);
