#include "testdbmy.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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
    const QString nome = QStringLiteral("prx_myadmin_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QString e;
        QSqlDatabase db = abrir(nome, QString(), &e);
        if (db.isOpen()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                e = q.lastError().text();
        }
        if (erro)
            *erro = e;
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

TestDatabaseMy::TestDatabaseMy()
{
    if (!disponivel())
        return;
    static QAtomicInt contador;
    m_nome = QStringLiteral("t_%1_%2_%3")
                 .arg(QCoreApplication::applicationName().toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9]"))).left(30))
                 .arg(QCoreApplication::applicationPid())
                 .arg(contador.fetchAndAddRelaxed(1));
    QString erro;
    executarAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_nome));
    if (!executarAdmin(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(m_nome), &erro)) {
        qWarning("CREATE DATABASE %s: %s", qPrintable(m_nome), qPrintable(erro));
        return;
    }
    m_conexao = QStringLiteral("prx_testmy_") + m_nome;
    QSqlDatabase db = abrir(m_conexao, m_nome, &erro);
    m_ok = db.isOpen();
    if (!m_ok)
        qWarning("open %s: %s", qPrintable(m_nome), qPrintable(erro));
}

TestDatabaseMy::~TestDatabaseMy()
{
    if (m_nome.isEmpty())
        return;
    const QStringList conexoes = QSqlDatabase::connectionNames();
    for (const QString &c : conexoes) {
        bool nossa = false;
        {
            QSqlDatabase db = QSqlDatabase::database(c, false);
            nossa = db.driverName() == QLatin1String("QMYSQL") && db.databaseName() == m_nome;
            if (nossa)
                db.close();
        }
        if (nossa)
            QSqlDatabase::removeDatabase(c);
    }
    executarAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_nome));
}
