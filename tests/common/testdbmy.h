#pragma once
#include <QSqlDatabase>
#include <QString>

// A fresh database on the throwaway MariaDB server that ./test.sh starts (PRX_TEST_MYSOCKET,
// PRX_TEST_MYPORT, PRX_TEST_MYUSER), for the MySQL dialect. Dropped again on destruction.
class TestDatabaseMy
{
public:
    TestDatabaseMy();
    ~TestDatabaseMy();
    TestDatabaseMy(const TestDatabaseMy &) = delete;
    TestDatabaseMy &operator=(const TestDatabaseMy &) = delete;

    // False (with a reason for QSKIP) when no test server is configured.
    static bool disponivel();
    static QString motivoIndisponivel();

    bool ok() const { return m_ok; }
    QString nome() const { return m_nome; }
    QString conexao() const { return m_conexao; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_conexao); }

    // Runs a statement outside any test database (CREATE DATABASE and friends).
    static bool executarAdmin(const QString &sql, QString *erro = nullptr);

private:
    bool m_ok = false;
    QString m_nome;
    QString m_conexao;
};

#define PRX_REQUIRE_MYDB()                                                 \
    do {                                                                   \
        if (!TestDatabaseMy::disponivel())                                 \
            QSKIP(qPrintable(TestDatabaseMy::motivoIndisponivel()));      \
    } while (0)
