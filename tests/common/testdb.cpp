#include "core/dados/conexao.h"
#include "testdb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QRegularExpression>

QString TestDatabase::host() { return qEnvironmentVariable("PRX_TEST_PGHOST"); }
int TestDatabase::porta() { return qEnvironmentVariableIntValue("PRX_TEST_PGPORT"); }
QString TestDatabase::usuario()
{
    const QString u = qEnvironmentVariable("PRX_TEST_PGUSER");
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

bool TestDatabase::disponivel() { return !host().isEmpty() && porta() > 0; }

QString TestDatabase::motivoIndisponivel()
{
    return QStringLiteral("no test PostgreSQL (run through ./test.sh)");
}

static QSqlDatabase abrir(const QString &conexao, const QString &banco, QString *erro)
{
    QSqlDatabase db = NovaConexaoPostgres(conexao);
    db.setHostName(TestDatabase::host());
    db.setPort(TestDatabase::porta());
    db.setUserName(TestDatabase::usuario());
    db.setDatabaseName(banco);
    if (!db.open() && erro)
        *erro = db.lastError().text();
    return db;
}

bool TestDatabase::executarAdmin(const QString &sql, QString *erro)
{
    const QString nome = QStringLiteral("prx_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QString e;
        QSqlDatabase db = abrir(nome, QStringLiteral("postgres"), &e);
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

TestDatabase::TestDatabase()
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
    if (!executarAdmin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_nome), &erro)) {
        qWarning("CREATE DATABASE %s: %s", qPrintable(m_nome), qPrintable(erro));
        return;
    }
    m_conexao = QStringLiteral("prx_test_") + m_nome;
    QSqlDatabase db = abrir(m_conexao, m_nome, &erro);
    m_ok = db.isOpen();
    if (!m_ok)
        qWarning("open %s: %s", qPrintable(m_nome), qPrintable(erro));
}

QSqlDatabase TestDatabase::abrirOutraConexao(const QString &nomeConexao) const
{
    return abrir(nomeConexao, m_nome, nullptr);
}

TestDatabase::~TestDatabase()
{
    if (m_nome.isEmpty())
        return;
    const QStringList conexoes = QSqlDatabase::connectionNames();
    for (const QString &c : conexoes) {
        bool nossa = false;
        {
            QSqlDatabase db = QSqlDatabase::database(c, false);
            nossa = db.databaseName() == m_nome;
            if (nossa)
                db.close();
        }
        if (nossa)
            QSqlDatabase::removeDatabase(c);
    }
    executarAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nome));
}
