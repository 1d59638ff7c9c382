#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <stdexcept>

// Raised by a task when the means of the worker running it are gone (its connection ended):
// the task is run again elsewhere and that worker takes no other.
class ErroPostoPerdido : public std::runtime_error
{
public:
    explicit ErroPostoPerdido(const QString &motivo)
        : std::runtime_error(motivo.toStdString())
    {
    }
    QString motivo() const { return QString::fromUtf8(what()); }
};

// Runs numbered tasks side by side, each on a worker of its own (a thread holding what it made
// when it started, such as a connection) or, when no worker is left to take it, on the calling
// thread. What a task tells runs on the calling thread in the tasks' order: all of task 0, then
// all of task 1, and so on. A task tells two things:
// - news while it runs (TAndamento), each run as soon as the calling thread comes to it, so it
//   may come from an attempt that is lost afterwards: news says how far a task is, never that
//   anything of it is done;
// - its outcome, what it returns: after its news, once, and only from the attempt that ended.
// And:
// - While the calling thread runs a task's news or outcome, no task starts: a message shown
//   there holds the run as it would on one thread.
// - News or an outcome that answers false stops the run: no further task starts; those under
//   way end and are told; the others never run.
// - A worker whose task raises ErroPostoPerdido stops. The task runs again from its start on
//   another worker (on the calling thread when none is left); the lost attempt has no outcome,
//   and its news not run yet is dropped (what was run stays run).
// - Any other exception of a task is raised on the calling thread in place of its outcome.
// Nothing here knows what a task does: the tasks and the workers' means are the caller's.
class TExecucaoLadoALado
{
public:
    // Runs on the calling thread; false: stop the run. Empty: nothing to run.
    using TEntrega = std::function<bool()>;
    // Tells the calling thread a task's news, after what the task told before.
    using TAndamento = std::function<void(TEntrega noticia)>;

    // What a worker made when it started, used and destroyed on its own thread.
    class TPosto
    {
    public:
        virtual ~TPosto() = default;
        // Runs the task; returns its outcome.
        virtual TEntrega Executar(qsizetype tarefa, const TAndamento &andamento) = 0;
    };
    // Makes a worker's means, on its thread; raising: this worker does not start.
    using TAbrirPosto = std::function<std::unique_ptr<TPosto>()>;

    explicit TExecucaoLadoALado(qsizetype tarefas);
    // Stops the run and waits for the tasks under way to end.
    ~TExecucaoLadoALado();
    TExecucaoLadoALado(const TExecucaoLadoALado &) = delete;
    TExecucaoLadoALado &operator=(const TExecucaoLadoALado &) = delete;

    // A task run on the calling thread: its news runs at once, its outcome when it returns.
    std::function<TEntrega(qsizetype tarefa, const TAndamento &andamento)> ExecutarAqui;
    // On the calling thread, with the reason: a worker that could not start, or stopped
    // having lost its means.
    std::function<void(const QString &motivo)> PostoRecusado, PostoPerdido;

    // Starts n workers, each making its means with abrir on its own thread; returns, once each
    // has made them or was refused, how many started. Those started take tasks at once.
    int AbrirPostos(int n, const TAbrirPosto &abrir);
    // Tells, in the tasks' order, until every task has run or the run stopped; then waits for
    // the workers to end.
    void Executar();

private:
    struct TEstado;
    std::unique_ptr<TEstado> d;
};
