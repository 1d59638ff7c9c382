/*
 * Runs test statements through the program's own SQL runner and provides the PostgreSQL test
 * database. Host, port and user come from the environment. The constructor creates a uniquely
 * named database through bancoteste, and the destructor closes its connections and force-drops it.
 * A failed statement becomes a QFAIL carrying the statement and the server's message, except in
 * EscalarTeste, which answers an invalid QVariant.
 */
#include "core/dados/conexao.h"
#include "testdb.h"
#include "sqlteste.h"
#include "bancoteste.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

namespace {

QSqlQuery executar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
{
    // The choice rests only on whether the list is empty, so a statement with placeholders but no
    // values is sent unprepared.
    return valores.isEmpty() ? ExecutarComando(db, sql) : ExecutarConsulta(db, sql, valores);
}

} // namespace

void ExecutarTeste(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
{
    try {
        executar(db, sql, valores);
    } catch (const ErroPrx &e) {
        // QFAIL returns from this void function, so nothing after the failed statement runs.
        QFAIL(qPrintable(sql + QStringLiteral(": ") + e.mensagem()));
    }
}

QVariant EscalarTeste(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
{
    try {
        QSqlQuery q = executar(db, sql, valores);
        return q.next() ? q.value(0) : QVariant();
    } catch (const ErroPrx &) {
        // The error is swallowed, so a test sees a failed statement only as an invalid value that
        // does not match.
        return {};
    }
}

QStringList LinhasTeste(const QSqlDatabase &db, const QString &sql)
{
    QStringList r;
    try {
        QSqlQuery q = ExecutarComando(db, sql);
        while (q.next()) {
            QStringList c;
            // A null prints as "-", so an empty string and a null stay distinct in the joined row.
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            r << c.join(u'|');
        }
    } catch (const ErroPrx &e) {
        // QFAIL returns with no value, which a function returning QStringList cannot do. The
        // lambda, called at once, gives it a void function to return from, and r is still returned
        // with the rows read before the failure.
        [&] { QFAIL(qPrintable(sql + QStringLiteral(": ") + e.mensagem())); }();
    }
    return r;
}

void TestDatabase::exec(const QString &sql) const
{
    ExecutarTeste(db(), sql);
}

QVariant TestDatabase::scalar(const QString &sql) const
{
    return EscalarTeste(db(), sql);
}

QString TestDatabase::host() { return qEnvironmentVariable("PRX_TEST_PGHOST"); }
int TestDatabase::porta() { return qEnvironmentVariableIntValue("PRX_TEST_PGPORT"); }
QString TestDatabase::usuario()
{
    const QString u = qEnvironmentVariable("PRX_TEST_PGUSER");
    // An unset PRX_TEST_PGUSER falls back to the postgres role.
    return u.isEmpty() ? QStringLiteral("postgres") : u;
}

// An unset or non-numeric PRX_TEST_PGPORT reads as 0, so both settings must be present.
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
    // The handle is returned even when open fails; Criar checks isOpen and reports erro.
    if (!db.open() && erro)
        *erro = db.lastError().text();
    return db;
}

bool TestDatabase::executarAdmin(const QString &sql, QString *erro)
{
    // Runs on the postgres maintenance database, because DROP DATABASE cannot target the database
    // the connection itself is on.
    return bancoteste::ExecutarAdmin(abrir, QStringLiteral("prx_admin_"), QStringLiteral("postgres"), sql, erro);
}

TestDatabase::TestDatabase()
{
    // Without a cluster m_nome stays empty, so ok() is false and the destructor drops nothing.
    if (!disponivel())
        return;
    m_nome = bancoteste::NomeNovo();
    m_conexao = QStringLiteral("prx_test_") + m_nome;
    // template0 is the template that PostgreSQL allows to be copied with an encoding other than
    // template1's.
    m_ok = bancoteste::Criar(executarAdmin, abrir, m_nome,
                             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'"), m_conexao);
}

void TestDatabase::concederAEstacao(const QString &papel) const
{
    // Two programs making the same role at once: the loser's refusal is caught, not logged.
    exec(QStringLiteral("do $$ begin if not exists (select from pg_roles where rolname = '%1') then "
                        "create role %1 login nosuperuser nocreatedb nocreaterole; end if; "
                        "exception when duplicate_object or unique_violation then null; end $$")
             .arg(papel));
    // %1 is the database and %2 the role. The default-privilege lines cover objects created later
    // by the role running them, which is the test's own user.
    exec(QStringLiteral("grant connect on database %1 to %2; grant usage on schema public to %2;"
                        "grant select, insert, update, delete on all tables in schema public to %2;"
                        "grant usage, select, update on all sequences in schema public to %2;"
                        "alter default privileges in schema public grant select, insert, update, delete on tables to %2;"
                        "alter default privileges in schema public grant usage, select, update on sequences to %2")
             .arg(m_nome, papel));
}

QSqlDatabase TestDatabase::abrirComo(const QString &papel, const QString &nomeConexao) const
{
    QSqlDatabase db = NovaConexaoPostgres(nomeConexao);
    db.setHostName(host());
    db.setPort(porta());
    db.setUserName(papel);
    db.setDatabaseName(m_nome);
    // The handle is returned whether or not the login succeeded; the caller checks isOpen.
    db.open();
    return db;
}

QSqlDatabase TestDatabase::abrirOutraConexao(const QString &nomeConexao) const
{
    return abrir(nomeConexao, m_nome, nullptr);
}

TestDatabase::~TestDatabase()
{
    if (m_nome.isEmpty())
        return;
    // Connections are closed and removed first. WITH (FORCE) then ends sessions still attached,
    // such as those from abrirComo, which would otherwise make the drop fail.
    bancoteste::FecharConexoes(m_nome);
    executarAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nome));
}
