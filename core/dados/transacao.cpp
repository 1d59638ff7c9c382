/*
 * Nests transactions per connection through a registry keyed by connection name and guarded by
 * g_trava. The first Transacao on a connection begins the database transaction and registers its
 * state; later ones on the same connection find that entry and stay inner. An inner one destroyed
 * without confirmar condemns the whole transaction, and the outer confirmar then refuses to
 * commit. Commit or rollback goes through concluir, which removes the entry and runs the
 * registered callbacks.
 */
#include "core/dados/transacao.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QList>
#include <QMutex>

namespace {
struct Estado {
    bool condenada = false; // an inner part left without confirmar
    QList<std::function<void(bool)>> callbacks;
};
// Keyed by connection name; a connection belongs to one thread, but threads share the table.
QHash<QString, Estado> g_ativas;
QMutex g_trava;

void concluir(const QString &conexao, bool ok)
{
    // The callbacks are copied and the entry removed under the lock, then run outside it. A
    // callback may then open a new Transacao, or call aoConcluir, which runs at once with true
    // because no entry is left. An exception from one callback is swallowed, so the remaining
    // callbacks still run.
    QList<std::function<void(bool)>> callbacks;
    {
        QMutexLocker l(&g_trava);
        callbacks = g_ativas.value(conexao).callbacks;
        g_ativas.remove(conexao);
    }
    for (const auto &fn : callbacks) {
        try {
            fn(ok);
        } catch (...) {
        }
    }
}
}

Transacao::Transacao(QSqlDatabase db)
    : m_db(db)
{
    {
        QMutexLocker l(&g_trava);
        // An entry already exists: this object joins as inner and leaves m_externa false.
        if (g_ativas.contains(m_db.connectionName()))
            return;
    }
    if (!m_db.isOpen())
        Falhar(QStringLiteral("Conexão com o banco de dados não está aberta."));
    if (!m_db.transaction())
        Falhar(QStringLiteral("Não foi possível iniciar a transação: %1").arg(m_db.lastError().text()));
    // Registered only after transaction() succeeds; a failed begin raises and leaves no entry
    // behind.
    m_externa = true;
    QMutexLocker l(&g_trava);
    g_ativas.insert(m_db.connectionName(), Estado{});
}

Transacao::~Transacao()
{
    const QString c = m_db.connectionName();
    if (!m_externa) {
        QMutexLocker l(&g_trava);
        if (!m_confirmada && g_ativas.contains(c))
            g_ativas[c].condenada = true;
        return;
    }
    {
        QMutexLocker l(&g_trava);
        // Once confirmar has run, whether the commit succeeded or not, concluir has already
        // reported the outcome, so nothing remains to roll back.
        if (m_confirmada || !g_ativas.contains(c))
            return;
    }
    m_db.rollback();
    concluir(c, false);
}

void Transacao::confirmar()
{
    const QString c = m_db.connectionName();
    if (!m_externa) {
        m_confirmada = true;
        return;
    }
    bool condenada = false;
    {
        QMutexLocker l(&g_trava);
        condenada = g_ativas.value(c).condenada;
    }
    // The entry stays in place, so this object's destructor then rolls back and reports false to
    // the callbacks.
    if (condenada)
        Falhar(QStringLiteral("A transação foi desfeita por um erro anterior."));
    if (!m_db.commit()) {
        const QSqlError erro = m_db.lastError();
        // m_confirmada is set so that the destructor does not roll back and report a second time.
        m_db.rollback();
        m_confirmada = true;
        concluir(c, false);
        // A deferred check fails here: its reason is the server's, as for a statement.
        throw ErroBanco(QStringLiteral("Não foi possível confirmar a transação: %1").arg(erro.text()),
                        MensagemServidor(erro), erro.nativeErrorCode());
    }
    m_confirmada = true;
    concluir(c, true);
}

void Transacao::aoConcluir(const QSqlDatabase &db, std::function<void(bool)> fn)
{
    {
        QMutexLocker l(&g_trava);
        auto it = g_ativas.find(db.connectionName());
        if (it != g_ativas.end()) {
            it->callbacks.append(std::move(fn));
            return;
        }
    }
    // With no transaction in force, the callback runs at once on the calling thread.
    fn(true);
}

bool Transacao::ativa(const QSqlDatabase &db)
{
    QMutexLocker l(&g_trava);
    return g_ativas.contains(db.connectionName());
}
