#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// Name of the application's main connection.
inline constexpr const char *NomeConexaoPrincipal = "DBPostgres";

// Every PostgreSQL connection of the program is made here. Qt sends bound date-times as UTC
// and the server turns them into its own zone: the session must run in the workstation's zone,
// or every stored and compared date-time shifts when server and workstation differ.
QSqlDatabase NovaConexaoPostgres(const QString &nomeConexao);

// The application's main connection (DBPostgres), also when no connection module exists
// (tests open a connection under the same name).
QSqlDatabase DefaultConnection();

// The user logged in for the whole run (code 0 when nobody is): keys record history,
// per-user window settings and backups. The connection module answers it.
struct TUsuarioSessao {
    int codigo = 0;
    QString nome;
};
TUsuarioSessao UsuarioLogado();

// A column of the company settings row (configuracao with configuracao2) as the connection
// module read it; null when there is none.
QVariant ValorConfiguracao(const QString &coluna);
void DefinirFonteConfiguracao(std::function<QVariant(const QString &coluna)> fonte);
int CodigoUsuarioLogado();
void DefinirFonteUsuarioLogado(std::function<TUsuarioSessao()> fonte);
