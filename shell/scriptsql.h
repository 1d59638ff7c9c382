#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A script as PostgreSQL's own parser (libpg_query: the server's grammar) reads it.
struct TScriptSqlLido
{
    // The statements, split where the server splits them (a ";" inside a text, a comment, a
    // dollar-quoted body or a BEGIN ATOMIC body does not split); empty ones left out.
    QStringList Comandos;
    // The first statement that ends, opens or cuts the transaction (COMMIT, END, ROLLBACK, ABORT,
    // BEGIN, START TRANSACTION, SAVEPOINT, RELEASE, PREPARE TRANSACTION, ...) as its first line
    // reads, comments before it left out; empty when there is none.
    QString Transacao;
    // Why the parser cannot read the script, and where: "erro na linha 3, coluna 14 (syntax error
    // at or near "x")". Empty when it reads; otherwise Comandos is empty.
    QString Erro;
};

TScriptSqlLido LerScriptSql(const QString &script);

// Runs the statements of the script one at a time (unprepared: DDL and function bodies as they
// stand) in one transaction, the caller's when one is in force: the script lands whole or not at
// all. A script the parser cannot read, or one that controls the transaction itself
// (TScriptSqlLido::Transacao), is refused before any statement runs; so is every script when the
// connection does not read text as the parser did (standard_conforming_strings on, client
// encoding UTF-8), and a script that changes either is refused after the statement that does it,
// nothing of it left: the server would read the rest of it otherwise. No refusal is passed over,
// "already exists" included (the scripts are written to be run again): the first raises ErroBanco
// with the server's message and what the script did is rolled back (the caller's transaction with
// it).
void ExecutarScriptSql(QSqlDatabase db, const QString &script);
