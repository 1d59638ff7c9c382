#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QPair>
#include <QVariantList>

// Prepares sql on db, binds valores in order and runs it forward-only. Raises ErroPrx with the
// server's message, after contexto when one is given.
QSqlQuery ExecutarConsulta(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {},
                           const QString &contexto = {});

// The same with the values bound by name (":nome" in sql).
QSqlQuery ExecutarConsultaNomeada(const QSqlDatabase &db, const QString &sql,
                                  const QList<QPair<QString, QVariant>> &valores, const QString &contexto = {});

// Runs a query already prepared and bound; raises as above.
void ExecutarConsulta(QSqlQuery &q, const QString &contexto = {});
