// Tasks run side by side on workers of their own: their news and outcomes come on the calling
// thread in the tasks' order, a stop starts nothing more, a lost worker's task runs again
// elsewhere and only the outcome of the attempt that ended is told, a refused worker is named,
// and nothing starts while the calling thread runs a task's news or outcome.
#include "core/base/execucaoladoalado.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using TEntrega = TExecucaoLadoALado::TEntrega;
using TAndamento = TExecucaoLadoALado::TAndamento;
using TTarefa = std::function<TEntrega(qsizetype, const TAndamento &)>;

class Posto : public TExecucaoLadoALado::TPosto
{
public:
    explicit Posto(TTarefa t)
        : m_t(std::move(t))
    {
    }
    TEntrega Executar(qsizetype i, const TAndamento &a) override { return m_t(i, a); }

private:
    TTarefa m_t;
};

TExecucaoLadoALado::TAbrirPosto abrir(TTarefa t)
{
    return [t] { return std::make_unique<Posto>(t); };
}

// A condition other threads wait for.
class Sinal
{
public:
    void marcar()
    {
        {
            const std::lock_guard l(m_m);
            m_marcado = true;
        }
        m_cv.notify_all();
    }
    void esperar()
    {
        std::unique_lock l(m_m);
        m_cv.wait(l, [&] { return m_marcado; });
    }
    // True when marked within the time given.
    bool esperarPor(std::chrono::milliseconds tempo)
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, tempo, [&] { return m_marcado; });
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_marcado = false;
};

// What reached the calling thread, in its order; false when anything came on another thread.
struct Entregas
{
    const std::thread::id chamador = std::this_thread::get_id();
    QStringList itens;
    bool noChamador = true;
    TEntrega anotar(const QString &item)
    {
        return [this, item] {
            noChamador = noChamador && std::this_thread::get_id() == chamador;
            itens << item;
            return true;
        };
    }
};

QStringList sequencia(qsizetype n, const QString &formato = QStringLiteral("%1"))
{
    QStringList r;
    for (qsizetype i = 0; i < n; ++i)
        r << formato.arg(i);
    return r;
}

} // namespace

class TstExecucaoLadoALado : public QObject
{
    Q_OBJECT
private slots:
    // Task 0 ends after task 5: everything still comes in the tasks' order, each task's news
    // before its outcome, on the calling thread, each task run once.
    void ordem()
    {
        Entregas e;
        Sinal quintaFeita;
        std::atomic<int> execucoes{0};
        TExecucaoLadoALado x(12);
        QCOMPARE(x.AbrirPostos(4, abrir([&](qsizetype i, const TAndamento &andamento) {
                     ++execucoes;
                     andamento(e.anotar(QStringLiteral("%1a").arg(i)));
                     if (i == 0)
                         quintaFeita.esperar();
                     if (i == 5)
                         quintaFeita.marcar();
                     return e.anotar(QStringLiteral("%1b").arg(i));
                 })),
                 4);
        x.Executar();
        QStringList esperado;
        for (int i = 0; i < 12; ++i)
            esperado << QStringLiteral("%1a").arg(i) << QStringLiteral("%1b").arg(i);
        QCOMPARE(e.itens, esperado);
        QVERIFY(e.noChamador);
        QCOMPARE(execucoes.load(), 12);
    }

    // A worker losing its means at task 2 stops; task 2 runs again on the other worker, and
    // the lost attempt's news is dropped: it could not have been run yet, the calling thread
    // being held on task 0 until the loss was reported.
    void postoPerdido()
    {
        Entregas e;
        Sinal perdaInformada;
        std::atomic<int> tentativasDaSegunda{0};
        std::mutex m;
        std::map<std::thread::id, QList<qsizetype>> porPosto;
        TExecucaoLadoALado x(6);
        QStringList perdas;
        x.PostoPerdido = [&](const QString &motivo) {
            perdas << motivo;
            perdaInformada.marcar();
        };
        QCOMPARE(x.AbrirPostos(2, abrir([&](qsizetype i, const TAndamento &andamento) {
                     {
                         const std::lock_guard l(m);
                         porPosto[std::this_thread::get_id()] << i;
                     }
                     if (i == 0)
                         perdaInformada.esperar();
                     if (i == 2 && ++tentativasDaSegunda == 1) {
                         andamento(e.anotar(QStringLiteral("2 perdida")));
                         throw ErroPostoPerdido(QStringLiteral("conexão encerrada"));
                     }
                     return e.anotar(QString::number(i));
                 })),
                 2);
        x.Executar();
        QCOMPARE(e.itens, sequencia(6));
        QCOMPARE(perdas, QStringList{"conexão encerrada"});
        QCOMPARE(tentativasDaSegunda.load(), 2);
        // The lost worker took nothing after task 2; the other ran the rest.
        QCOMPARE(int(porPosto.size()), 2);
        for (const auto &[id, tarefas] : porPosto) {
            if (tarefas.contains(0))
                QCOMPARE(tarefas, QList<qsizetype>({0, 2, 3, 4, 5}));
            else
                QCOMPARE(tarefas, QList<qsizetype>({1, 2}));
        }
    }

    // The calling thread waits on task 0, and has run its news, when its worker loses its
    // means: what was run stays run, and the outcome is told once, of the attempt that ended.
    void desfechoDaTentativaPerdida()
    {
        Entregas e;
        Sinal executada;
        std::atomic<int> tentativas{0};
        TExecucaoLadoALado x(2);
        x.AbrirPostos(2, abrir([&](qsizetype i, const TAndamento &andamento) {
            if (i == 0 && ++tentativas == 1) {
                andamento([&] {
                    e.itens << QStringLiteral("0 andamento perdido");
                    executada.marcar();
                    return true;
                });
                executada.esperar();
                throw ErroPostoPerdido(QStringLiteral("conexão encerrada"));
            }
            return e.anotar(QString::number(i));
        }));
        x.Executar();
        QCOMPARE(e.itens, QStringList({"0 andamento perdido", "0", "1"}));
        QCOMPARE(tentativas.load(), 2);
    }

    // Every worker lost: the calling thread runs what is left, in order, the lost tasks too.
    void todosPerdidos()
    {
        Entregas e;
        TExecucaoLadoALado x(5);
        QStringList perdas, aqui;
        x.PostoPerdido = [&](const QString &motivo) { perdas << motivo; };
        x.ExecutarAqui = [&](qsizetype i, const TAndamento &) {
            aqui << QString::number(i);
            return e.anotar(QString::number(i));
        };
        QCOMPARE(x.AbrirPostos(2, abrir([&](qsizetype, const TAndamento &) -> TEntrega {
                     throw ErroPostoPerdido(QStringLiteral("servidor reiniciado"));
                 })),
                 2);
        x.Executar();
        QCOMPARE(perdas, QStringList({"servidor reiniciado", "servidor reiniciado"}));
        QCOMPARE(e.itens, sequencia(5));
        QVERIFY(e.noChamador);
        QCOMPARE(aqui, sequencia(5));
    }

    // Workers that cannot start are named with their reason; the run goes on with those that
    // started, or on the calling thread when none did.
    void postosRecusados_data()
    {
        QTest::addColumn<int>("postos");
        QTest::addColumn<QList<int>>("recusados"); // which attempts to start fail
        QTest::newRow("todos abertos") << 3 << QList<int>{};
        QTest::newRow("dois de três recusados") << 3 << QList<int>{0, 2};
        QTest::newRow("todos recusados") << 2 << QList<int>{0, 1};
    }
    void postosRecusados()
    {
        QFETCH(int, postos);
        QFETCH(QList<int>, recusados);
        Entregas e;
        std::atomic<int> tentativa{0};
        std::atomic<int> noPosto{0};
        TExecucaoLadoALado x(7);
        QStringList recusas;
        int aqui = 0;
        x.PostoRecusado = [&](const QString &motivo) { recusas << motivo; };
        x.ExecutarAqui = [&](qsizetype i, const TAndamento &) {
            ++aqui;
            return e.anotar(QString::number(i));
        };
        const int abertos = x.AbrirPostos(postos, [&]() -> std::unique_ptr<TExecucaoLadoALado::TPosto> {
            if (recusados.contains(tentativa++))
                throw std::runtime_error("too many clients already");
            return std::make_unique<Posto>([&](qsizetype i, const TAndamento &) {
                ++noPosto;
                return e.anotar(QString::number(i));
            });
        });
        x.Executar();
        QCOMPARE(abertos, postos - int(recusados.size()));
        QCOMPARE(recusas, QStringList(recusados.size(), QStringLiteral("too many clients already")));
        QCOMPARE(e.itens, sequencia(7));
        QCOMPARE(aqui, abertos ? 0 : 7);
        QCOMPARE(noPosto.load(), abertos ? 7 : 0);
    }

    // An outcome answering false stops the run: nothing starts after it, every task that
    // started is told whole, in order, and the rest never runs. The tasks after the fifth end
    // only once the stop was answered, so that the run is still going then.
    void parada()
    {
        Entregas e;
        Sinal paradoSinal;
        std::atomic<bool> parado{false};
        std::atomic<int> iniciadasDepois{0};
        std::mutex m;
        std::set<qsizetype> iniciadas;
        TExecucaoLadoALado x(40);
        x.AbrirPostos(3, abrir([&](qsizetype i, const TAndamento &andamento) {
            if (parado)
                ++iniciadasDepois;
            {
                const std::lock_guard l(m);
                iniciadas.insert(i);
            }
            andamento(e.anotar(QStringLiteral("%1a").arg(i)));
            if (i > 4)
                paradoSinal.esperar();
            if (i != 4)
                return e.anotar(QStringLiteral("%1b").arg(i));
            return TEntrega([&] {
                e.itens << QStringLiteral("4b");
                parado = true;
                paradoSinal.marcar();
                return false;
            });
        }));
        x.Executar();
        QCOMPARE(iniciadasDepois.load(), 0);
        // Tasks 0 to 4, and those the three workers had taken when it stopped.
        const qsizetype n = qsizetype(iniciadas.size());
        QVERIFY2(n >= 5 && n <= 8, qPrintable(QString::number(n)));
        QCOMPARE(*iniciadas.rbegin(), n - 1);
        QStringList esperado;
        for (qsizetype i = 0; i < n; ++i)
            esperado << QStringLiteral("%1a").arg(i) << QStringLiteral("%1b").arg(i);
        QCOMPARE(e.itens, esperado);
    }

    // While the calling thread runs a task's outcome (a message on the screen), no task starts,
    // though tasks are waiting and the workers are free.
    void seguraDuranteEntrega()
    {
        std::atomic<int> iniciadas{0};
        int mudancas = 0, entregas = 0;
        TExecucaoLadoALado x(60);
        x.AbrirPostos(4, abrir([&](qsizetype, const TAndamento &) {
            ++iniciadas;
            return TEntrega([&] {
                ++entregas;
                // A task taken just before this outcome began may count its start a moment later
                // on a busy machine: let it, then watch for any other.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const int antes = iniciadas;
                for (int k = 0; k < 2000; ++k)
                    std::this_thread::yield();
                mudancas += iniciadas != antes;
                return true;
            });
        }));
        x.Executar();
        QCOMPARE(entregas, 60);
        QCOMPARE(mudancas, 0);
    }

    // The same for a task's news, with the worker free: its first task told its news and ended
    // while the news still runs, and the news holds. The second task starts only after it.
    void seguraDuranteNoticia()
    {
        Sinal noticiaIniciada, primeiraEncerrada, segundaIniciada;
        std::atomic<bool> segundaDuranteNoticia{false};
        std::atomic<int> tarefas{0};
        TExecucaoLadoALado x(2);
        QCOMPARE(x.AbrirPostos(1, abrir([&](qsizetype i, const TAndamento &andamento) {
                     ++tarefas;
                     if (i == 1) {
                         segundaIniciada.marcar();
                         return TEntrega();
                     }
                     andamento([&] {
                         noticiaIniciada.marcar();
                         primeiraEncerrada.esperar();
                         // Long enough for a worker left free to take the next task.
                         segundaDuranteNoticia = segundaIniciada.esperarPor(std::chrono::milliseconds(300));
                         return true;
                     });
                     noticiaIniciada.esperar();
                     primeiraEncerrada.marcar();
                     return TEntrega();
                 })),
                 1);
        x.Executar();
        QVERIFY(!segundaDuranteNoticia);
        QCOMPARE(tarefas.load(), 2);
    }

    // An error of a task is raised on the calling thread in place of its outcome: the tasks
    // before it are told, those after it are not.
    void erroDaTarefa()
    {
        Entregas e;
        TExecucaoLadoALado x(10);
        x.AbrirPostos(3, abrir([&](qsizetype i, const TAndamento &) {
            if (i == 3)
                throw std::runtime_error("quebrou");
            return e.anotar(QString::number(i));
        }));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, x.Executar());
        QCOMPARE(e.itens, sequencia(3));
    }
};

QTEST_GUILESS_MAIN(TstExecucaoLadoALado)
#include "tst_execucaoladoalado.moc"
