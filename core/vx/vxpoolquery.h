#pragma once
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

// Prepared queries kept per connection, thread and SQL text, so that a statement the DAOs run
// again with other values is prepared once. A query is lent to one caller at a time and only
// to the thread that made it (QtSql connections belong to one thread). Every caller hands the
// query back with Devolver.
namespace vx {

class TvxPoolQuery
{
public:
    // A query on the connection, prepared with aSQL. With NaoUsarPool (or pooling turned off)
    // a new query of the caller's own; otherwise a free pooled one of the same key, or a new
    // pooled one. A statement the server refuses raises with the server's message.
    static QSqlQuery *Obter(const QSqlDatabase &aConnection, const QString &aSQL, bool NaoUsarPool);
    // Closes the query and clears its values; a pooled one is free again (dropped when it could
    // not be cleaned or its last run failed), any other is freed. nullptr is ignored.
    static void Devolver(QSqlQuery *aQuery);
    // Forgets every entry of a connection about to go away; one lent out stays with its
    // borrower until handed back, then it is freed.
    static void LiberarConexao(const QSqlDatabase &aConnection);

    // "<connection>@<session handle>|<thread>|<SQL text>": the session handle changes when the
    // connection is opened again, so statements prepared on an older session are not reused.
    static QString ChavePool(const QSqlDatabase &aConnection, const QString &aSQL);
    // The calling thread's number in the pool (threads are numbered as they first use it).
    static quint32 ThreadAtual();
    static bool ThreadViva(quint32 aThreadId);

    // Entries one thread keeps (128); 0 or less turns pooling off.
    static int LimitePorThread();
    static void DefinirLimitePorThread(int limite);
    // How many entries there are, of every thread or of the calling one.
    static int QtdEntradas();
    static int QtdEntradasThread();

private:
    static void Aparar();
};

// A query borrowed for one scope.
class QueryEmprestada
{
public:
    QueryEmprestada(const QSqlDatabase &db, const QString &sql, bool NaoUsarPool)
        : m_q(TvxPoolQuery::Obter(db, sql, NaoUsarPool))
    {
    }
    ~QueryEmprestada() { TvxPoolQuery::Devolver(m_q); }
    QueryEmprestada(const QueryEmprestada &) = delete;
    QueryEmprestada &operator=(const QueryEmprestada &) = delete;
    QSqlQuery &operator*() const { return *m_q; }
    QSqlQuery *operator->() const { return m_q; }

private:
    QSqlQuery *m_q;
};

} // namespace vx
