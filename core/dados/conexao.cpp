#include "core/dados/conexao.h"

#include "core/base/errorlog.h"
#include "core/dados/consultasql.h"
#include "core/dados/travas.h"

#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QThread>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <limits>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

namespace {

// Whether anything takes a connection where libpq would look for the server: the socket of a
// folder (a host that is a path, or none: PGHOST, else the system's folder) or a TCP port, each
// address tried for up to three seconds.
bool ServidorResponde(const QSqlDatabase &db)
{
    QString host = db.hostName().trimmed();
    if (host.isEmpty())
        host = qEnvironmentVariable("PGHOST", QStringLiteral("/var/run/postgresql"));
    int porta = db.port();
    if (porta <= 0)
        porta = qEnvironmentVariableIntValue("PGPORT") > 0 ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    const auto conecta = [](int fd, const sockaddr *endereco, socklen_t tamanho) {
        if (::connect(fd, endereco, tamanho) == 0)
            return true;
        if (errno != EINPROGRESS)
            return false;
        pollfd p{fd, POLLOUT, 0};
        int erro = 0;
        socklen_t n = sizeof erro;
        return ::poll(&p, 1, 3000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &n) == 0 && erro == 0;
    };
    if (host.startsWith(u'/')) {
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        const QByteArray caminho = QFile::encodeName(QStringLiteral("%1/.s.PGSQL.%2").arg(host).arg(porta));
        if (caminho.size() >= qsizetype(sizeof endereco.sun_path))
            return false;
        std::memcpy(endereco.sun_path, caminho.constData(), std::size_t(caminho.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        const bool ok = conecta(fd, reinterpret_cast<const sockaddr *>(&endereco), sizeof endereco);
        ::close(fd);
        return ok;
    }
    addrinfo dica{};
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *enderecos = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(porta).constData(), &dica, &enderecos) != 0)
        return false;
    bool ok = false;
    for (const addrinfo *a = enderecos; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        ok = conecta(fd, a->ai_addr, a->ai_addrlen);
        ::close(fd);
    }
    ::freeaddrinfo(enderecos);
    return ok;
}

} // namespace

TRecusaConexao MotivoRecusaConexao(const QSqlDatabase &db, const QSqlError &erro)
{
    if (!ServidorResponde(db))
        return TRecusaConexao::ServidorNaoResponde;
    // The driver gives no SQLSTATE for a refused login: the server's words (in English or, with
    // lc_messages in Portuguese, in its translation) and libpq's own for a password not given.
    const QString texto = erro.databaseText() + u' ' + erro.driverText();
    for (const char *senha : {"password authentication failed", "autenticação do tipo senha falhou",
                              "no password supplied", "nenhuma senha fornecida"})
        if (texto.contains(QString::fromUtf8(senha), Qt::CaseInsensitive))
            return TRecusaConexao::Senha;
    return TRecusaConexao::Acesso;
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

// Says once a run, for each server and role, that the stations of this database take their turn
// among themselves only: an administrator who kept the role out of "postgres" may not know what
// it costs.
void avisarSemVezDoServidor(const QSqlDatabase &db, const QString &motivo)
{
    static QMutex trava;
    static QSet<QString> avisados;
    const QString chave = QStringLiteral("%1:%2:%3").arg(db.hostName()).arg(db.port()).arg(db.userName());
    {
        const QMutexLocker l(&trava);
        if (avisados.contains(chave))
            return;
        avisados.insert(chave);
    }
    GravarLogErro(QStringLiteral("Conexao"), QStringLiteral("pg_database"), QStringLiteral("AbrirConexoesAdicionais"),
                  QStringLiteral("As conexões adicionais são contadas só entre as estações do banco \"%1\": o usuário "
                                 "\"%2\" não chega ao banco \"postgres\" do servidor (%3).")
                      .arg(db.databaseName(), db.userName(), motivo),
                  false);
}

// The turn every station of the server takes, on its "postgres" database: the lock on a
// connection of its own with the settings of the station's. A station waits for it on the
// connection it has, watching the server's list of locks, and opens that connection only once
// nobody holds the turn, it is the first of those waiting and the server still has room: a
// waiting station holds no slot more, and those waiting do not all knock at once. Not taken when
// the station's role may not connect there or the server refuses it the connection (logged
// once), nor when the room is gone.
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
        if (!pode.next() || !pode.value(0).toBool()) {
            avisarSemVezDoServidor(db, QStringLiteral("sem permissão de conexão a ele"));
            return;
        }
        // The stations that wait show themselves, each with a shared lock on its own connection:
        // when the turn frees, only the one of the lowest process opens its session on
        // "postgres", so that those waiting do not take the server's last slots all at once.
        std::optional<TravaSessao> fila(std::in_place, db, ChaveTrava::FilaConexoesServidor, TravaSessao::Compartilhada);
        // The one-key form of a lock shows in pg_locks as its high and low halves.
        const auto alta = [](ChaveTrava c) { return static_cast<qint64>(static_cast<quint64>(c) >> 32); };
        const auto baixa = [](ChaveTrava c) { return static_cast<qint64>(static_cast<qint64>(c) & 0xffffffffLL); };
        QSqlQuery ocupada(db);
        PrepararConsulta(ocupada,
                         QStringLiteral("select exists(select 1 from pg_locks l join pg_database d on d.oid = l.database "
                                        "where d.datname = 'postgres' and l.locktype = 'advisory' and l.granted "
                                        "and l.classid = cast(? as oid) and l.objid = cast(? as oid) and l.objsubid = 1) "
                                        "or exists(select 1 from pg_locks f where f.locktype = 'advisory' and f.granted "
                                        "and f.classid = cast(? as oid) and f.objid = cast(? as oid) and f.objsubid = 1 "
                                        "and f.pid < pg_backend_pid())"));
        for (;;) {
            for (;;) {
                ocupada.addBindValue(alta(ChaveTrava::ConexoesServidor));
                ocupada.addBindValue(baixa(ChaveTrava::ConexoesServidor));
                ocupada.addBindValue(alta(ChaveTrava::FilaConexoesServidor));
                ocupada.addBindValue(baixa(ChaveTrava::FilaConexoesServidor));
                ExecutarConsulta(ocupada);
                const bool livre = ocupada.next() && !ocupada.value(0).toBool();
                ocupada.finish();
                if (livre)
                    break;
                QThread::msleep(kIntervaloVezMs);
            }
            // Its turn, on a server that meanwhile has no room left: none is taken.
            if (contarAdicionais(db, 1, 0) == 0)
                return;
            QSqlDatabase servidor = QSqlDatabase::cloneDatabase(db, m_nome);
            servidor.setDatabaseName(QStringLiteral("postgres"));
            if (!servidor.open()) {
                const QString erro = servidor.lastError().text();
                servidor = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_nome);
                avisarSemVezDoServidor(db, erro);
                return;
            }
            try {
                m_trava.emplace(servidor, ChaveTrava::ConexoesServidor, TravaSessao::Tentar);
                if (m_trava->obtida()) {
                    QSqlQuery q = ExecutarConsulta(servidor, QStringLiteral("select pg_backend_pid()"));
                    m_pid = q.next() ? q.value(0).toInt() : 0;
                    fila.reset();
                    return;
                }
            } catch (...) {
                servidor = QSqlDatabase();
                fechar();
                throw;
            }
            // Another station took it first: its session goes, and the wait goes on.
            servidor = QSqlDatabase();
            fechar();
        }
    }
    ~TVezServidor() { fechar(); }
    TVezServidor(const TVezServidor &) = delete;
    TVezServidor &operator=(const TVezServidor &) = delete;

    // The session of the turn (0: none), which ends with it.
    int pid() const { return m_pid; }

private:
    // Between two looks at the turn another station holds.
    static constexpr unsigned long kIntervaloVezMs = 20;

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
    // A server with no room for more takes no turn: the turn's own connection would be refused,
    // an error line in the server's log, for nothing.
    if (contarAdicionais(db, desejadas, 0) == 0) {
        abrir(0);
        return 0;
    }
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
