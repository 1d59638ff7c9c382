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

// Connections a station leaves free for other stations' logins when it opens extra ones: a
// quarter of what a limit allows ordinary logins, never fewer than this.
inline constexpr int kFolgaConexoes = 4;
// How many connections a station may open beside db, up to desejadas: as many as leave the
// margin above free under each limit that would refuse another station's login (the server's
// max_connections less the connections reserved to superusers, the database's and the user's
// connection limits), counted from the server's list of sessions. Counted and opened through
// abrir(n) in one turn of the stations of the whole server (ChaveTrava::ConexoesServidor on its
// "postgres" database, then ChaveTrava::ConexoesAdicionais on db), so that stations starting
// together, of one company database or of several, count each other's. A role that may not
// connect to "postgres" takes the database's turn alone. Returns n.
int AbrirConexoesAdicionais(const QSqlDatabase &db, int desejadas, const std::function<void(int n)> &abrir);
// The rule for one limit (below 0: none) with emUso sessions counted against it.
int ConexoesAlemDaFolga(int limite, int emUso);

// Why a connection could not be opened, as far as a user can act on it: no server answers at
// its host and port (stopped, or another address), the server refused the user's password, or
// it refused him another way (the database's CONNECT right, pg_hba.conf, a database of that
// name missing).
enum class TRecusaConexao { ServidorNaoResponde, Senha, Acesso };
// erro: what opening db gave. A server that answers is told apart by its reply.
TRecusaConexao MotivoRecusaConexao(const QSqlDatabase &db, const QSqlError &erro);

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
