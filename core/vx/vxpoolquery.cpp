/*
 * Keeps prepared QSqlQuery objects in one process-wide list guarded by a mutex, keyed by
 * connection name, session handle, thread number and SQL text. Obter looks for a free entry with
 * the same key and marks it in use, or prepares a new one and then calls Aparar to drop entries of
 * ended threads and the least recently used free entries of the calling thread beyond the limit.
 * Devolver clears the query and makes its entry free again, or drops it. Each thread gets its
 * number from a thread_local VigiaThread, which also removes that thread's free entries when the
 * thread ends. Entries taken out of the list are destroyed only after the mutex is released.
 */
#include "core/vx/vxpoolquery.h"

#include "core/base/erros.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <memory>
#include <vector>

namespace vx {

namespace {

// One pooled query. The entry owns Query and deletes it when destroyed, so setting Query to
// nullptr first keeps the query alive for its borrower; the post routine and LiberarConexao do
// this for entries in use.
struct Entrada
{
    QString Chave;
    QString Conn; // connection name
    QSqlQuery *Query = nullptr;
    bool EmUso = false;
    // The pool counter's value at the last lending; among free entries, Aparar evicts the one with
    // the smallest value first.
    qint64 Uso = 0;
    // The number ThreadAtual gave the thread that created the entry; numbers start at 1.
    quint32 Thread = 0;

    ~Entrada()
    {
        try {
            delete Query;
        } catch (...) {
        }
    }
};

// Kept for the whole process (never destroyed: queries go when the application object ends,
// while their connections still exist).
struct Pool
{
    QMutex trava;
    std::vector<std::unique_ptr<Entrada>> entradas;
    qint64 contador = 0;
    int limite = 128;
    // Numbers of threads whose VigiaThread still exists; Aparar treats entries of any other thread
    // as orphaned.
    QSet<quint32> vivas;
};

Pool &ThePool()
{
    // Allocated once, on first use, and never deleted; at application shutdown the post routine
    // empties the list, which deletes only the free queries.
    static Pool *p = [] {
        auto *novo = new Pool;
        qAddPostRoutine([] {
            Pool &pool = ThePool();
            QMutexLocker l(&pool.trava);
            for (auto &e : pool.entradas)
                if (e->EmUso)
                    e->Query = nullptr; // stays with its borrower
            pool.entradas.clear();
        });
        return novo;
    }();
    return *p;
}

// Starts at 1, so 0 is never a thread's number.
QAtomicInteger<quint32> g_proximaThread(1);

// Marks the thread alive while it runs; at its end its free entries go, on the thread that
// made them.
struct VigiaThread
{
    quint32 id;
    VigiaThread() : id(g_proximaThread.fetchAndAddRelaxed(1))
    {
        Pool &p = ThePool();
        QMutexLocker l(&p.trava);
        p.vivas.insert(id);
    }
    ~VigiaThread()
    {
        // Entries are moved here under the lock and destroyed when the destructor returns, after
        // the lock is released, on the ending thread itself.
        std::vector<std::unique_ptr<Entrada>> livres;
        {
            Pool &p = ThePool();
            QMutexLocker l(&p.trava);
            p.vivas.remove(id);
            for (auto it = p.entradas.begin(); it != p.entradas.end();) {
                if ((*it)->Thread == id && !(*it)->EmUso) {
                    livres.push_back(std::move(*it));
                    it = p.entradas.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
};

QString Hex(quint64 v, int digitos)
{
    return QStringLiteral("%1").arg(v, digitos, 16, QLatin1Char('0')).toUpper();
}

quint64 Sessao(const QSqlDatabase &db)
{
    const QSqlDriver *d = db.driver();
    if (!d)
        return 0;
    const QVariant h = d->handle();
    // When the driver's handle holds a pointer type, the pointer inside it identifies the session;
    // otherwise the driver object's address is used.
    if (h.isValid() && (h.metaType().flags() & QMetaType::IsPointer))
        return reinterpret_cast<quintptr>(*static_cast<void *const *>(h.constData()));
    return reinterpret_cast<quintptr>(d);
}

QSqlQuery *NovaQuery(const QSqlDatabase &db, const QString &sql)
{
    // Held in a unique_ptr so that a failed prepare, which raises through Falhar, still frees the
    // query; ownership passes to the caller only on success.
    auto q = std::make_unique<QSqlQuery>(db);
    if (!q->prepare(sql))
        Falhar(q->lastError().text());
    return q.release();
}

} // namespace

quint32 TvxPoolQuery::ThreadAtual()
{
    // Constructed on the first call in each thread, which registers the thread as alive, and
    // destroyed when the thread ends.
    thread_local VigiaThread vigia;
    return vigia.id;
}

bool TvxPoolQuery::ThreadViva(quint32 aThreadId)
{
    Pool &p = ThePool();
    QMutexLocker l(&p.trava);
    return p.vivas.contains(aThreadId);
}

QString TvxPoolQuery::ChavePool(const QSqlDatabase &aConnection, const QString &aSQL)
{
    // Connection "main" on session 0x1A and thread 3 gives "main@000000000000001A|00000003|"
    // followed by the SQL text.
    return aConnection.connectionName() + QLatin1Char('@') + Hex(Sessao(aConnection), 16) + QLatin1Char('|')
           + Hex(ThreadAtual(), 8) + QLatin1Char('|') + aSQL;
}

int TvxPoolQuery::LimitePorThread()
{
    Pool &p = ThePool();
    QMutexLocker l(&p.trava);
    return p.limite;
}

void TvxPoolQuery::DefinirLimitePorThread(int limite)
{
    Pool &p = ThePool();
    QMutexLocker l(&p.trava);
    p.limite = limite;
}

int TvxPoolQuery::QtdEntradas()
{
    Pool &p = ThePool();
    QMutexLocker l(&p.trava);
    return static_cast<int>(p.entradas.size());
}

int TvxPoolQuery::QtdEntradasThread()
{
    const quint32 eu = ThreadAtual();
    Pool &p = ThePool();
    QMutexLocker l(&p.trava);
    int n = 0;
    for (const auto &e : p.entradas)
        n += e->Thread == eu;
    return n;
}

QSqlQuery *TvxPoolQuery::Obter(const QSqlDatabase &aConnection, const QString &aSQL, bool NaoUsarPool)
{
    // A limit below 1 turns pooling off completely: every query belongs to the caller, and
    // Devolver deletes it because it is not in the list.
    if (NaoUsarPool || LimitePorThread() < 1)
        return NovaQuery(aConnection, aSQL);
    const QString chave = ChavePool(aConnection, aSQL);
    const quint32 eu = ThreadAtual();
    Pool &p = ThePool();
    std::unique_ptr<Entrada> velha; // freed outside the lock
    {
        QMutexLocker l(&p.trava);
        for (auto it = p.entradas.begin(); it != p.entradas.end(); ++it) {
            Entrada &e = **it;
            if (e.EmUso || e.Chave != chave)
                continue;
            if (e.Query->driver() != aConnection.driver()) {
                // the connection was removed and made again under the same name
                velha = std::move(*it);
                p.entradas.erase(it);
                break;
            }
            e.EmUso = true;
            e.Uso = ++p.contador;
            return e.Query;
        }
    }
    // The stale entry is destroyed here, outside the lock and before the new query is prepared.
    velha.reset();
    auto nova = std::make_unique<Entrada>();
    // Prepared without the lock held; a failed prepare raises here and nothing is added to the
    // pool.
    nova->Query = NovaQuery(aConnection, aSQL);
    nova->Chave = chave;
    nova->Conn = aConnection.connectionName();
    nova->EmUso = true;
    nova->Thread = eu;
    QSqlQuery *q = nova->Query;
    {
        QMutexLocker l(&p.trava);
        nova->Uso = ++p.contador;
        p.entradas.push_back(std::move(nova));
    }
    // Trimming runs after the insert, so the new entry counts toward the limit, but because it is
    // in use it is never the one evicted.
    Aparar();
    return q;
}

void TvxPoolQuery::Aparar()
{
    const quint32 eu = ThreadAtual();
    Pool &p = ThePool();
    std::vector<std::unique_ptr<Entrada>> fora;
    {
        QMutexLocker l(&p.trava);
        // Walks backwards so that erasing an element does not shift the ones still to be visited.
        // Entries of the calling thread and entries in use are kept even when their thread has
        // ended.
        for (auto i = static_cast<qsizetype>(p.entradas.size()) - 1; i >= 0; --i) {
            Entrada &e = *p.entradas[static_cast<size_t>(i)];
            if (e.Thread == eu || e.EmUso || p.vivas.contains(e.Thread))
                continue;
            fora.push_back(std::move(p.entradas[static_cast<size_t>(i)]));
            p.entradas.erase(p.entradas.begin() + i);
        }
        qsizetype minhas = 0;
        for (const auto &e : p.entradas)
            minhas += e->Thread == eu;
        // Evicts the free entry with the smallest Uso, one at a time. With a limit of 2 and this
        // thread's entries at Uso 5, 7 and 9 (9 in use), the one at 5 goes. When every remaining
        // entry is in use, the loop stops with the count still above the limit.
        while (minhas > p.limite) {
            qsizetype alvo = -1;
            for (qsizetype i = 0; i < static_cast<qsizetype>(p.entradas.size()); ++i) {
                const Entrada &e = *p.entradas[static_cast<size_t>(i)];
                if (e.Thread != eu || e.EmUso)
                    continue;
                if (alvo < 0 || e.Uso < p.entradas[static_cast<size_t>(alvo)]->Uso)
                    alvo = i;
            }
            if (alvo < 0)
                break;
            fora.push_back(std::move(p.entradas[static_cast<size_t>(alvo)]));
            p.entradas.erase(p.entradas.begin() + alvo);
            --minhas;
        }
    }
}

void TvxPoolQuery::Devolver(QSqlQuery *aQuery)
{
    if (!aQuery)
        return;
    bool limpa = true;
    try {
        // A query whose last run left an error is not reused.
        limpa = !aQuery->lastError().isValid();
        aQuery->finish();
        // Each bound value is reset to an invalid QVariant by position, so no value from this
        // borrower carries over to the next one.
        const qsizetype n = aQuery->boundValues().size();
        for (qsizetype i = 0; i < n; ++i)
            aQuery->bindValue(static_cast<int>(i), QVariant());
    } catch (...) {
        limpa = false;
    }
    Pool &p = ThePool();
    std::unique_ptr<Entrada> fora;
    {
        QMutexLocker l(&p.trava);
        for (auto it = p.entradas.begin(); it != p.entradas.end(); ++it) {
            if ((*it)->Query != aQuery)
                continue;
            if (limpa) {
                (*it)->EmUso = false;
                return;
            }
            fora = std::move(*it);
            p.entradas.erase(it);
            return; // freed with its entry, outside the lock
        }
    }
    // Reached only when the query is not in the list: it was made with NaoUsarPool or with pooling
    // off, or LiberarConexao cut it loose while it was lent out.
    try {
        delete aQuery;
    } catch (...) {
    }
}

void TvxPoolQuery::LiberarConexao(const QSqlDatabase &aConnection)
{
    const QString nome = aConnection.connectionName();
    Pool &p = ThePool();
    std::vector<std::unique_ptr<Entrada>> fora;
    {
        QMutexLocker l(&p.trava);
        // Matches by connection name only, across all threads; the session part of the key is not
        // compared.
        for (auto i = static_cast<qsizetype>(p.entradas.size()) - 1; i >= 0; --i) {
            auto &e = p.entradas[static_cast<size_t>(i)];
            if (e->Conn != nome)
                continue;
            if (e->EmUso)
                e->Query = nullptr; // its borrower hands it back and it is freed then
            fora.push_back(std::move(e));
            p.entradas.erase(p.entradas.begin() + i);
        }
    }
}

} // namespace vx
