#include "core/dados/conexao.h"

#include "core/dados/consultasql.h"
#include "core/dados/travas.h"

#include <QTimeZone>

#include <algorithm>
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

int contarAdicionais(const QSqlDatabase &db, int desejadas)
{
    // Client sessions alone take the slots these limits count: the server's own processes have
    // slots of their own. An ordinary user does not see the kind of other users' sessions: each
    // of them on a database counts as a client (at worst a few too many). reserved_connections
    // (for roles allowed them) exists from version 16.
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("with s as (select datid, usesysid from pg_stat_activity where datid is not null "
                       "and coalesce(backend_type, 'client backend') = 'client backend') "
                       "select cast(current_setting('max_connections') as integer) "
                       "- cast(current_setting('superuser_reserved_connections') as integer) "
                       "- coalesce(cast(nullif(current_setting('reserved_connections', true), '') as integer), 0), "
                       "(select count(*) from s), d.datconnlimit, (select count(*) from s where s.datid = d.oid), "
                       "r.rolconnlimit, (select count(*) from s where s.usesysid = r.oid) "
                       "from pg_database d, pg_roles r where d.datname = current_database() and r.rolname = current_user"),
        {}, QStringLiteral("Erro ao contar as conexões do servidor"));
    if (!q.next())
        return 0;
    int n = desejadas;
    for (int i = 0; i < 6; i += 2)
        n = std::min(n, ConexoesAlemDaFolga(q.value(i).toInt(), q.value(i + 1).toInt()));
    return std::max(0, n);
}

} // namespace

int AbrirConexoesAdicionais(const QSqlDatabase &db, int desejadas, const std::function<void(int n)> &abrir)
{
    const TravaSessao vez(db, ChaveTrava::ConexoesAdicionais, TravaSessao::Esperar);
    const int n = contarAdicionais(db, desejadas);
    abrir(n);
    return n;
}
