/*
 * Runs a fixed number of indexed tasks on worker threads, each worker using means it opened on its
 * own thread in AbrirPostos. Meanwhile the calling thread, in Executar, runs in task order
 * whatever each task handed on. All shared state sits behind one mutex and one condition variable.
 * Workers take given-back tasks first, then the next untaken one, and wait while a hand-on runs. A
 * worker that loses its means gives its task back and ends; with no worker active, the calling
 * thread runs untaken tasks itself through ExecutarAqui.
 */
#include "core/base/execucaoladoalado.h"

#include "core/base/erros.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

enum class Situacao { Livre, EmCurso, Feita };

struct TTarefa
{
    Situacao situacao = Situacao::Livre;
    int tentativa = 0; // the attempt whose hand-ons count
    std::deque<TExecucaoLadoALado::TEntrega> entregas;
};

} // namespace

struct TExecucaoLadoALado::TEstado
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<TTarefa> tarefas;
    qsizetype proximo = 0;          // the first task never taken
    std::set<qsizetype> devolvidas; // given back by a lost worker: taken again first, in order
    int abrindo = 0, ativos = 0;
    bool entregando = false, parar = false;
    QStringList recusas, perdas; // for the calling thread
    // These threads are joined only by encerrar.
    std::vector<std::thread> postos;

    bool haTarefa() const { return !devolvidas.empty() || proximo < qsizetype(tarefas.size()); }
    qsizetype tomar()
    {
        qsizetype i = 0;
        if (!devolvidas.empty()) {
            i = *devolvidas.begin();
            devolvidas.erase(devolvidas.begin());
        } else {
            i = proximo++;
        }
        TTarefa &t = tarefas[i];
        t.situacao = Situacao::EmCurso;
        // Each take starts a new attempt, so hand-ons sent under an earlier attempt of the same
        // task no longer match and are dropped.
        ++t.tentativa;
        return i;
    }

    void trabalhar(const TAbrirPosto &abrir);
    void encerrar()
    {
        {
            const std::lock_guard l(m);
            // parar is set under the lock, so a worker between its check and its wait cannot miss
            // the wake-up.
            parar = true;
        }
        cv.notify_all();
        for (std::thread &t : postos)
            t.join();
        postos.clear();
    }
};

void TExecucaoLadoALado::TEstado::trabalhar(const TAbrirPosto &abrir)
{
    std::unique_ptr<TPosto> posto;
    try {
        posto = abrir();
        if (!posto)
            throw std::runtime_error("posto não aberto");
    } catch (...) {
        const QString motivo = TextoExcecaoAtual();
        {
            const std::lock_guard l(m);
            --abrindo;
            recusas << motivo;
        }
        cv.notify_all();
        return;
    }
    {
        // ativos is raised in the same step that lowers abrindo. So once AbrirPostos sees abrindo
        // at 0, every opened worker is already counted, and Executar does not mistake the start
        // for "no workers".
        const std::lock_guard l(m);
        --abrindo;
        ++ativos;
    }
    cv.notify_all();
    bool perdido = false;
    for (;;) {
        qsizetype i = 0;
        int tentativa = 0;
        {
            std::unique_lock l(m);
            // A worker also waits while entregando is set, so no task starts during a hand-on;
            // tasks already running go on.
            cv.wait(l, [&] { return parar || (!entregando && haTarefa()); });
            if (parar)
                break;
            i = tomar();
            tentativa = tarefas[i].tentativa;
        }
        const TAndamento andamento = [this, i, tentativa](TEntrega noticia) {
            if (!noticia)
                return;
            {
                const std::lock_guard l(m);
                TTarefa &t = tarefas[i];
                if (t.tentativa == tentativa)
                    t.entregas.push_back(std::move(noticia));
            }
            cv.notify_all();
        };
        try {
            TEntrega desfecho = posto->Executar(i, andamento);
            const std::lock_guard l(m);
            TTarefa &t = tarefas[i];
            if (desfecho)
                t.entregas.push_back(std::move(desfecho));
            t.situacao = Situacao::Feita;
        } catch (const ErroPostoPerdido &erro) {
            // The loss undoes the task: its queued hand-ons are cleared and its index goes to
            // devolvidas. ativos drops under the same lock, so the calling thread can take the
            // task at once if no worker is left.
            const std::lock_guard l(m);
            TTarefa &t = tarefas[i];
            t.situacao = Situacao::Livre;
            t.entregas.clear();
            devolvidas.insert(i);
            perdas << erro.motivo();
            --ativos;
            perdido = true;
        } catch (...) {
            // Raised on the calling thread in this task's place.
            TEntrega relancar = [erro = std::current_exception()]() -> bool { std::rethrow_exception(erro); };
            const std::lock_guard l(m);
            tarefas[i].entregas.push_back(std::move(relancar));
            tarefas[i].situacao = Situacao::Feita;
        }
        cv.notify_all();
        if (perdido)
            break;
    }
    // The means end on the thread that made them.
    posto.reset();
    // A lost worker already lowered ativos in its catch, so it is not lowered twice.
    if (!perdido) {
        const std::lock_guard l(m);
        --ativos;
    }
    cv.notify_all();
}

TExecucaoLadoALado::TExecucaoLadoALado(qsizetype tarefas)
    : d(std::make_unique<TEstado>())
{
    d->tarefas.resize(std::size_t(tarefas));
}

TExecucaoLadoALado::~TExecucaoLadoALado()
{
    d->encerrar();
}

int TExecucaoLadoALado::AbrirPostos(int n, const TAbrirPosto &abrir)
{
    for (int k = 0; k < n; ++k) {
        {
            const std::lock_guard l(d->m);
            // abrindo is raised before the thread exists, so the wait below cannot end before that
            // thread has reported.
            ++d->abrindo;
        }
        try {
            d->postos.emplace_back([e = d.get(), abrir] { e->trabalhar(abrir); });
        } catch (...) {
            const std::lock_guard l(d->m);
            --d->abrindo;
            d->recusas << TextoExcecaoAtual();
        }
    }
    QStringList recusas;
    {
        std::unique_lock l(d->m);
        d->cv.wait(l, [&] { return d->abrindo == 0; });
        // Refusals are reported after the lock is released. The return value counts the means
        // opened in this call: 4 asked with 1 refused gives 3.
        recusas.swap(d->recusas);
    }
    for (const QString &motivo : std::as_const(recusas))
        if (PostoRecusado)
            PostoRecusado(motivo);
    return n - int(recusas.size());
}

void TExecucaoLadoALado::Executar()
{
    TEstado &e = *d;
    struct Fim
    {
        TEstado &e;
        // Stops and joins the workers on every way out, including an exception rethrown from a
        // hand-on.
        ~Fim() { e.encerrar(); }
    } fim{e};
    const auto informarPerdas = [&](std::unique_lock<std::mutex> &l) {
        QStringList perdas;
        perdas.swap(e.perdas);
        // Losses are reported outside the lock, so workers are not held while the callback runs.
        l.unlock();
        for (const QString &motivo : std::as_const(perdas))
            if (PostoPerdido)
                PostoPerdido(motivo);
    };
    // Runs what was handed on; while it runs no task starts.
    const auto entregar = [&](const TEntrega &x) {
        {
            const std::lock_guard l(e.m);
            e.entregando = true;
        }
        bool seguir = false;
        struct Solta
        {
            TEstado &e;
            const bool &seguir;
            ~Solta()
            {
                {
                    const std::lock_guard l(e.m);
                    e.entregando = false;
                    // A hand-on that returns false, or leaves by an exception (seguir then stays
                    // false), stops all further taking.
                    e.parar = e.parar || !seguir;
                }
                e.cv.notify_all();
            }
        } solta{e, seguir};
        seguir = x();
    };
    const TAndamento aqui = [&](const TEntrega &x) {
        if (x)
            entregar(x);
    };

    const qsizetype n = qsizetype(e.tarefas.size());
    for (qsizetype i = 0; i < n; ++i) {
        for (;;) {
            std::unique_lock l(e.m);
            TTarefa &t = e.tarefas[i];
            // Wakes for a loss to report, a hand-on of task i, task i finished, or task i untaken
            // while stopping or with no worker active.
            e.cv.wait(l, [&] {
                return !e.perdas.isEmpty() || !t.entregas.empty() || t.situacao == Situacao::Feita
                       || (t.situacao == Situacao::Livre && (e.parar || e.ativos == 0));
            });
            if (!e.perdas.isEmpty()) {
                informarPerdas(l);
                continue;
            }
            if (!t.entregas.empty()) {
                TEntrega x = std::move(t.entregas.front());
                t.entregas.pop_front();
                l.unlock();
                entregar(x);
                continue;
            }
            // A finished task's hand-ons are all queued before it is marked done under the same
            // lock, so none is left behind here. When stopping, an untaken task is skipped.
            if (t.situacao == Situacao::Feita || e.parar)
                break;
            // No worker left to take it: here, in its turn.
            if (i == e.proximo)
                ++e.proximo;
            else
                e.devolvidas.erase(i);
            // Task i is either the next never-taken index or a given-back one. It is removed from
            // both, so no worker can start it as well.
            t.situacao = Situacao::EmCurso;
            ++t.tentativa;
            l.unlock();
            if (!ExecutarAqui)
                throw std::logic_error("TExecucaoLadoALado: nenhum posto e nenhuma execução local");
            // aqui runs each hand-on at once on this thread instead of queuing it.
            const TEntrega desfecho = ExecutarAqui(i, aqui);
            {
                const std::lock_guard g(e.m);
                t.situacao = Situacao::Feita;
            }
            if (desfecho)
                entregar(desfecho);
            break;
        }
    }
    // Workers are joined first, so every loss that happened meanwhile is reported below.
    e.encerrar();
    std::unique_lock l(e.m);
    informarPerdas(l);
}
