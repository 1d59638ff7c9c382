#pragma once
#include <QSqlDatabase>
#include <QString>

// Every PostgreSQL connection of the program is made here. Qt sends bound date-times as UTC
// and the server turns them into its own zone: the session must run in the workstation's zone,
// or every stored and compared date-time shifts when server and workstation differ.
QSqlDatabase NovaConexaoPostgres(const QString &nomeConexao);
