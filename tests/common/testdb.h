#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A fresh database on the throwaway PostgreSQL cluster that ./test.sh starts
// (PRX_TEST_PGHOST, PRX_TEST_PGPORT, PRX_TEST_PGUSER). Dropped again on destruction.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // False (with a reason for QSKIP) when no test cluster is configured.
    static bool disponivel();
    static QString motivoIndisponivel();

    bool ok() const { return m_ok; }
    QString nome() const { return m_nome; }
    // The QtSql connection name of an open connection to this database.
    QString conexao() const { return m_conexao; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_conexao); }

    // Opens another connection to the same database (another "workstation").
    QSqlDatabase abrirOutraConexao(const QString &nomeConexao) const;

    // Makes papel (a role of the cluster, shared by every test program: each names its own) a
    // station's login role on this database, as an office sets one up: neither superuser nor
    // owner, it may connect and read and write the tables and sequences, those made later by the
    // test's own role too.
    void concederAEstacao(const QString &papel) const;
    // Opens a connection to this database as papel (no password: the test cluster trusts it).
    QSqlDatabase abrirComo(const QString &papel, const QString &nomeConexao) const;

    // A statement of a test's own set-up, run as it stands (unprepared: DDL, several
    // statements at once); a failure fails the test with the statement and the server's message.
    void exec(const QString &sql) const;
    // The first column of the first row; invalid when there is none or the statement failed.
    QVariant scalar(const QString &sql) const;

    static QString host();
    static int porta();
    static QString usuario();

    // Runs a statement on the maintenance database (CREATE DATABASE and friends).
    static bool executarAdmin(const QString &sql, QString *erro = nullptr);

private:
    bool m_ok = false;
    QString m_nome;
    QString m_conexao;
};

// QSKIP unless the cluster is there: DB tests are run by ./test.sh.
#define PRX_REQUIRE_DB()                                                   \
    do {                                                                   \
        if (!TestDatabase::disponivel())                                   \
            QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));        \
    } while (0)
