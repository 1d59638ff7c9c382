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
// thread. What a task hands on runs on the calling thread in the tasks' order: all of task 0,
// then all of task 1, and so on, each task's in the order it handed them on.
// - While the calling thread runs something handed on, no task starts: a message shown there
//   holds the run as it would on one thread.
// - Something handed on that answers false stops the run: no further task starts; those under
//   way end and are handed on; the others never run.
// - A worker whose task raises ErroPostoPerdido stops. The task runs again from its start on
//   another worker (on the calling thread when none is left); what the lost attempt handed on
//   and was not run yet is dropped, what was run stays run.
// - Any other exception of a task is raised on the calling thread in its task's place.
// Nothing here knows what a task does: the tasks and the workers' means are the caller's.
class TExecucaoLadoALado
{
public:
    // Runs on the calling thread; false: stop the run.
    using TEntrega = std::function<bool()>;
    // Hands e on to the calling thread, after what the task handed on before.
    using TEntregar = std::function<void(TEntrega e)>;

    // What a worker made when it started, used and destroyed on its own thread.
    class TPosto
    {
    public:
        virtual ~TPosto() = default;
        virtual void Executar(qsizetype tarefa, const TEntregar &entregar) = 0;
    };
    // Makes a worker's means, on its thread; raising: this worker does not start.
    using TAbrirPosto = std::function<std::unique_ptr<TPosto>()>;

    explicit TExecucaoLadoALado(qsizetype tarefas);
    // Stops the run and waits for the tasks under way to end.
    ~TExecucaoLadoALado();
    TExecucaoLadoALado(const TExecucaoLadoALado &) = delete;
    TExecucaoLadoALado &operator=(const TExecucaoLadoALado &) = delete;

    // A task run on the calling thread: what it hands on runs at once.
    std::function<void(qsizetype tarefa, const TEntregar &entregar)> ExecutarAqui;
    // On the calling thread, with the reason: a worker that could not start, or stopped
    // having lost its means.
    std::function<void(const QString &motivo)> PostoRecusado, PostoPerdido;

    // Starts n workers, each making its means with abrir on its own thread; returns, once each
    // has made them or was refused, how many started. Those started take tasks at once.
    int AbrirPostos(int n, const TAbrirPosto &abrir);
    // Hands on, in the tasks' order, until every task has run or the run stopped; then waits
    // for the workers to end.
    void Executar();

private:
    struct TEstado;
    std::unique_ptr<TEstado> d;
};
