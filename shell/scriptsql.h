#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Splits a PostgreSQL script into statements on ";". A ";" inside a quoted text, a quoted
// identifier, a comment or a dollar-quoted body ($$ ... $$, $tag$ ... $tag$) does not split.
// Empty statements (only blanks and comments) are left out.
QStringList DividirComandosSql(const QString &script);

// Runs every statement of the script on its own, with the connection's automatic commit.
// A failing statement is skipped and the next one runs. Returns how many failed; their
// errors go to *falhas when given.
int ExecutarScriptSql(QSqlDatabase db, const QString &script, QStringList *falhas = nullptr);
