/*
 * Provides the MariaDB counterpart of the PostgreSQL test database through the same bancoteste
 * steps, connecting over the Unix socket named in the environment. The constructor creates a
 * uniquely named utf8mb4 database, and the destructor closes its QMYSQL connections and drops it.
 */
#include "testdbmy.h"
#include "bancoteste.h"

#include <QSqlError>

namespace {

QString soquete() { return qEnvironmentVariable("PRX_TEST_MYSOCKET"); }

QString usuario()
{
    const QString u = qEnvironmentVariable("PRX_TEST_MYUSER");
    return u.isEmpty() ? QStringLiteral("root") : u;
}

QSqlDatabase abrir(const QString &conexao, const QString &banco, QString *erro)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), conexao);
    // With the host localhost the client goes through UNIX_SOCKET. The port reads 0 when
    // PRX_TEST_MYPORT is unset or not a number.
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + soquete());
    db.setHostName(QStringLiteral("localhost"));
    db.setPort(qEnvironmentVariableIntValue("PRX_TEST_MYPORT"));
    db.setUserName(usuario());
    db.setDatabaseName(banco);
    if (!db.open() && erro)
        *erro = db.lastError().text();
    return db;
}

} // namespace

bool TestDatabaseMy::disponivel()
{
    // Both the socket setting and the QMYSQL plugin are needed; motivoIndisponivel tells these two
    // cases apart in the same order.
    return !soquete().isEmpty() && QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"));
}

QString TestDatabaseMy::motivoIndisponivel()
{
    if (soquete().isEmpty())
        return QStringLiteral("no test MariaDB server (run through ./test.sh)");
    return QStringLiteral("the Qt MySQL driver (libqt6sql6-mysql) is not installed");
}

bool TestDatabaseMy::executarAdmin(const QString &sql, QString *erro)
{
    // The connection is made to no database in particular, so the statement may create or drop any
    // database.
    return bancoteste::ExecutarAdmin(abrir, QStringLiteral("prx_myadmin_"), QString(), sql, erro);
}

TestDatabaseMy::TestDatabaseMy()
{
    if (!disponivel())
        return;
    m_nome = bancoteste::NomeNovo();
    m_conexao = QStringLiteral("prx_testmy_") + m_nome;
    m_ok = bancoteste::Criar(executarAdmin, abrir, m_nome,
                             QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"),
                             m_conexao);
}

TestDatabaseMy::~TestDatabaseMy()
{
    if (m_nome.isEmpty())
        return;
    // Only QMYSQL connections to this database name are closed and removed.
    bancoteste::FecharConexoes(m_nome, QStringLiteral("QMYSQL"));
    executarAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_nome));
}
