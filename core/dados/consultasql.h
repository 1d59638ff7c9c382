#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QJsonArray>
#include <QPair>
#include <QStringList>
#include <QVariantList>

// Prepares sql on db, binds valores in order and runs it forward-only. Raises ErroPrx with the
// server's message, after contexto when one is given.
// A forward-only result on PostgreSQL arrives row by row: hold each returned query in a
// variable of its own. Assigning a new result to a variable that holds an earlier one frees the
// earlier one after the new statement has run, and that cut the new result short.
QSqlQuery ExecutarConsulta(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {},
                           const QString &contexto = {});

// The same with the values bound by name (":nome" in sql).
QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto = {});

// PostgreSQL: inserts every object of linhas into tabela in one statement whose only value is
// the batch as JSON; each named column is read from the object's member of that name (absent
// or null: NULL). A batch of many wide rows is one short statement to parse, where a VALUES
// list would carry thousands of values. tabela and colunas are the program's own names.
void InserirLinhasJson(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas,
                       const QJsonArray &linhas, const QString &contexto = {});
// The same statement to prepare once and run for many batches: its only value is
// LoteJson(linhas).
QString SqlInserirLinhasJson(const QString &tabela, const QStringList &colunas);
QString LoteJson(const QJsonArray &linhas);

// Runs a query already prepared and bound; raises as above.
void ExecutarConsulta(QSqlQuery &q, const QString &contexto = {});
