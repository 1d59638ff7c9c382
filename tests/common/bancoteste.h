#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

// What the PostgreSQL and MariaDB test databases share: a name of their own per test program
// and run, statements on a maintenance connection, and the database created and dropped again
// with every connection to it.
namespace bancoteste {

// Opens a connection named conexao to the database banco (empty: none in particular).
using Abridor = std::function<QSqlDatabase(const QString &conexao, const QString &banco, QString *erro)>;

// "t_<program>_<pid>_<n>", unique within the run.
QString NomeNovo();

// Runs sql on a connection of its own (named prefixo + a random id) to banco; the connection is
// closed and removed afterwards.
bool ExecutarAdmin(const Abridor &abrir, const QString &prefixo, const QString &banco, const QString &sql,
                   QString *erro);

// Drops a leftover of nome, creates it with criar ("%1" is the name) and opens conexao on it.
// False, with a warning, when either fails.
bool Criar(const std::function<bool(const QString &sql, QString *erro)> &admin, const Abridor &abrir,
           const QString &nome, const QString &criar, const QString &conexao);

// Closes and removes every connection to the database nome (of driver, when given).
void FecharConexoes(const QString &nome, const QString &driver = {});

} // namespace bancoteste
