#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// TestDatabase::exec and scalar on any connection (another workstation, the program's own
// connection, a fixture's database): a test's own statements through the shared runner, as
// they stand or, given values, prepared with the values bound in order.
void ExecutarTeste(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {});
QVariant EscalarTeste(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {});
// Every row of sql as its columns' texts joined by "|" (a null as "-"), to compare whole rows;
// a failure fails the test.
QStringList LinhasTeste(const QSqlDatabase &db, const QString &sql);
