#include "core/dados/conexao.h"

#include "core/dados/consultasql.h"
#include "core/dados/travas.h"

#include <QTimeZone>

#include <algorithm>
#include <optional>
#include <limits>

namespace {
std::function<TUsuarioSessao()> g_fonteUsuario;
std::function<QVariant(const QString &)> g_fonteConfiguracao;
}

QSqlDatabase NovaConexaoPostgres(const QString &nomeConexao)
{
    // libpq reads PGTZ when it connects; an explicit setting of the user's stays.
    if (qEnvironmentVariableIsEmpty("PGTZ")) {
        const QByteArray zona = QTimeZone::systemTimeZoneId();
        if (!zona.isEmpty())
            qputenv("PGTZ", zona);
    }
    return QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
}

QSqlDatabase DefaultConnection()
{
    return QSqlDatabase::database(QString::fromLatin1(NomeConexaoPrincipal), false);
}

void DefinirFonteUsuarioLogado(std::function<TUsuarioSessao()> fonte)
{
    g_fonteUsuario = std::move(fonte);
}

TUsuarioSessao UsuarioLogado()
{
    return g_fonteUsuario ? g_fonteUsuario() : TUsuarioSessao{};
}

int CodigoUsuarioLogado()
{
    return UsuarioLogado().codigo;
}

void DefinirFonteConfiguracao(std::function<QVariant(const QString &)> fonte)
{
    g_fonteConfiguracao = std::move(fonte);
}

QVariant ValorConfiguracao(const QString &coluna)
{
    return g_fonteConfiguracao ? g_fonteConfiguracao(coluna) : QVariant();
}

int ConexoesAlemDaFolga(int limite, int emUso)
{
    if (limite < 0)
        return std::numeric_limits<int>::max();
    const int folga = std::max(kFolgaConexoes, (limite + 3) / 4);
    return std::max(0, limite - emUso - folga);
}

namespace {

// pidIgnorado: the session of the turn itself, which ends with it.
int contarAdicionais(const QSqlDatabase &db, int desejadas, int pidIgnorado)
{
    // Client sessions alone take the slots these limits count: the server's own processes have
    // slots of their own. An ordinary user does not see the kind of other users' sessions: each
    // of them on a database counts as a client (at worst a few too many). reserved_connections
    // (for roles allowed them) exists from version 16.
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("with s as (select datid, usesysid from pg_stat_activity where datid is not null "
                       "and coalesce(backend_type, 'client backend') = 'client backend' and pid <> ?) "
                       "select cast(current_setting('max_connections') as integer) "
                       "- cast(current_setting('superuser_reserved_connections') as integer) "
                       "- coalesce(cast(nullif(current_setting('reserved_connections', true), '') as integer), 0), "
                       "(select count(*) from s), d.datconnlimit, (select count(*) from s where s.datid = d.oid), "
                       "r.rolconnlimit, (select count(*) from s where s.usesysid = r.oid) "
                       "from pg_database d, pg_roles r where d.datname = current_database() and r.rolname = current_user"),
        {pidIgnorado}, QStringLiteral("Erro ao contar as conexões do servidor"));
    if (!q.next())
        return 0;
    int n = desejadas;
    for (int i = 0; i < 6; i += 2)
        n = std::min(n, ConexoesAlemDaFolga(q.value(i).toInt(), q.value(i + 1).toInt()));
    return std::max(0, n);
}

// The turn every station of the server takes, on its "postgres" database: a connection of its
// own with the settings of the station's, and the lock on it. Not taken when the station's role
// may not connect there or the server has no room for it.
class TVezServidor
{
public:
    explicit TVezServidor(const QSqlDatabase &db)
        : m_nome(db.connectionName() + QStringLiteral("_vez_servidor"))
    {
        // A role kept out does not knock: each refusal would be a line in the server's log.
        QSqlQuery pode = ExecutarConsulta(
            db, QStringLiteral("select coalesce((select datallowconn and has_database_privilege(oid, 'CONNECT') "
                               "from pg_database where datname = 'postgres'), false)"));
        if (!pode.next() || !pode.value(0).toBool())
            return;
        QSqlDatabase servidor = QSqlDatabase::cloneDatabase(db, m_nome);
        servidor.setDatabaseName(QStringLiteral("postgres"));
        if (!servidor.open()) {
            servidor = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nome);
            return;
        }
        try {
            m_trava.emplace(servidor, ChaveTrava::ConexoesServidor, TravaSessao::Esperar);
            QSqlQuery q = ExecutarConsulta(servidor, QStringLiteral("select pg_backend_pid()"));
            m_pid = q.next() ? q.value(0).toInt() : 0;
        } catch (...) {
            servidor = QSqlDatabase();
            fechar();
            throw;
        }
    }
    ~TVezServidor() { fechar(); }
    TVezServidor(const TVezServidor &) = delete;
    TVezServidor &operator=(const TVezServidor &) = delete;

    // The session of the turn (0: none), which ends with it.
    int pid() const { return m_pid; }

private:
    void fechar()
    {
        m_trava.reset();
        if (!QSqlDatabase::contains(m_nome))
            return;
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }

    QString m_nome;
    std::optional<TravaSessao> m_trava;
    int m_pid = 0;
};

} // namespace

int AbrirConexoesAdicionais(const QSqlDatabase &db, int desejadas, const std::function<void(int n)> &abrir)
{
    // max_connections and a role's limit are the server's, shared by the stations of every
    // company database on it: they all take one turn, on the server's "postgres" database,
    // which every role may reach unless an administrator revoked it. Then the database's own
    // turn, which older versions take alone and which is all a role kept out of "postgres" has:
    // its stations still count each other's, not those of other databases.
    const TVezServidor servidor(db);
    const TravaSessao vez(db, ChaveTrava::ConexoesAdicionais, TravaSessao::Esperar);
    const int n = contarAdicionais(db, desejadas, servidor.pid());
    abrir(n);
    return n;
}
