#pragma once
#include <QSqlDatabase>
#include <functional>

// One database transaction per connection, shared by everything that runs inside it: the
// outermost Transacao begins and commits; inner ones join it. Leaving the outermost scope
// without confirmar() rolls back. Work that must follow the outcome registers aoConcluir.
class Transacao
{
public:
    explicit Transacao(QSqlDatabase db);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    // Commits (outermost) or marks this part done (inner). Raises when the commit fails.
    void confirmar();
    bool externa() const { return m_externa; }

    // Called once with true after the commit or false after the rollback of the
    // connection's transaction in force; runs at once (true) when none is in force.
    static void aoConcluir(const QSqlDatabase &db, std::function<void(bool)> fn);
    static bool ativa(const QSqlDatabase &db);

private:
    QSqlDatabase m_db;
    bool m_externa = false;
    bool m_confirmada = false;
};
