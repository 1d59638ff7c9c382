#include "common/sqlteste.h"
#include "common/testdb.h"
#include "core/base/errorlog.h"
#include "core/dados/conexao.h"

#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

// The extra connections of stations of every company database on one server, counted on a
// server of the test's own (./test.sh starts it with max_connections 20, four of them reserved to
// superusers: 16 for logins, of which a quarter, four, stays free for other stations).
class TstConexoesServidor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void vagasReservadasDescontadas_data();
    void vagasReservadasDescontadas();
    void duasEmpresasNoMesmoServidor();
    void esperaSemConexaoAMais();
    void muitasEsperandoAVez_data();
    void muitasEsperandoAVez();
    void semAcessoAoBancoPostgres();

private:
    template <typename F>
    static void aguardar(F pronto)
    {
        while (!pronto())
            std::this_thread::yield();
    }
    // Client sessions on the whole server.
    int sessoes() const
    {
        return EscalarTeste(m_a->db(), "select count(*) from pg_stat_activity where backend_type = 'client backend'")
            .toInt();
    }
    // Opens n more connections to banco (stations logged in, or the extra connections of one).
    void abrir(const TestDatabase &banco, int n)
    {
        for (int i = 0; i < n; ++i) {
            m_abertas << QStringLiteral("estacao_%1").arg(m_abertas.size());
            QVERIFY(banco.abrirOutraConexao(m_abertas.last()).isOpen());
        }
    }

    // A session (pid) whose last statement named the key of the server's turn (20192): a station
    // waiting for it.
    bool esperaAVez(int pid) const
    {
        return EscalarTeste(m_a->db(), "select count(*) from pg_stat_activity where pid = ? and query like '%20192%'",
                            {pid})
                   .toInt()
               > 0;
    }
    // Sessions of the role on the server's "postgres" database.
    int sessoesNoPostgres(const QString &papel) const
    {
        return EscalarTeste(m_a->db(), "select count(*) from pg_stat_activity where usename = ? and datname = 'postgres'",
                            {papel})
            .toInt();
    }

    QTemporaryDir m_home;
    std::unique_ptr<TestDatabase> m_a;
    std::unique_ptr<TestDatabase> m_b;
    QStringList m_abertas;
};

void TstConexoesServidor::initTestCase()
{
    const QString host = qEnvironmentVariable("PRX_TEST_PGHOST_PEQUENO");
    if (host.isEmpty())
        QSKIP("no small test PostgreSQL (run through ./test.sh)");
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    qputenv("PRX_TEST_PGHOST", host.toLocal8Bit());
    qputenv("PRX_TEST_PGPORT", qgetenv("PRX_TEST_PGPORT_PEQUENO"));
}

void TstConexoesServidor::init()
{
    m_a = std::make_unique<TestDatabase>();
    m_b = std::make_unique<TestDatabase>();
    QVERIFY(m_a->ok() && m_b->ok());
    // The sessions of earlier cases gone: each database's own is all there is.
    aguardar([&] { return sessoes() == 2; });
}

void TstConexoesServidor::cleanup()
{
    for (const QString &c : std::as_const(m_abertas)) {
        QSqlDatabase::database(c, false).close();
        QSqlDatabase::removeDatabase(c);
    }
    m_abertas.clear();
    m_b.reset();
    m_a.reset();
}

// Counted against max_connections less the superusers' reserved slots, leaving a quarter of the
// rest free.
void TstConexoesServidor::vagasReservadasDescontadas_data()
{
    QTest::addColumn<int>("logadas"); // stations logged in besides the two databases' own
    QTest::addColumn<int>("esperadas");
    QTest::newRow("servidor vazio") << 0 << 8;       // 16 - 2 - 4 leaves 10: the 8 asked for
    QTest::newRow("espaço para três") << 7 << 3;      // 16 - 9 - 4
    QTest::newRow("só a folga livre") << 10 << 0;
    QTest::newRow("nem a folga livre") << 13 << 0;
}

void TstConexoesServidor::vagasReservadasDescontadas()
{
    QFETCH(int, logadas);
    QFETCH(int, esperadas);
    abrir(*m_a, logadas);
    int pedidas = -1;
    const int n = AbrirConexoesAdicionais(m_a->db(), 8, [&](int k) {
        pedidas = k;
        abrir(*m_a, k);
    });
    QCOMPARE(n, esperadas);
    QCOMPARE(pedidas, esperadas);
}

// Stations of two company databases on one server take one turn: one that starts while a
// station of the other database counts and opens waits for it, and counts what it opened, so
// that together they leave the other stations' logins their room.
void TstConexoesServidor::duasEmpresasNoMesmoServidor()
{
    // Six stations logged in: with the two databases' own, room for four beyond the margin.
    abrir(*m_a, 3);
    abrir(*m_b, 3);
    std::atomic<bool> comecar = false, terminou = false;
    std::atomic<int> pidB = 0;
    int nB = -1;
    std::thread estacaoB([&] {
        {
            QSqlDatabase db = m_b->abrirOutraConexao(QStringLiteral("estacao_b"));
            pidB = EscalarTeste(db, "select pg_backend_pid()").toInt();
            QStringList extras;
            aguardar([&] { return comecar.load(); });
            nB = AbrirConexoesAdicionais(db, 4, [&](int k) {
                for (int i = 0; i < k; ++i) {
                    extras << QStringLiteral("estacao_b_%1").arg(i);
                    QSqlDatabase::cloneDatabase(db, extras.last()).open();
                }
            });
            for (const QString &c : std::as_const(extras))
                QSqlDatabase::removeDatabase(c);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacao_b"));
        terminou = true;
    });
    // Station B's own connection is there before station A counts.
    aguardar([&] { return sessoes() == 9; });
    bool esperou = false;
    const int nA = AbrirConexoesAdicionais(m_a->db(), 4, [&](int k) {
        comecar = true;
        aguardar([&] {
            return terminou || esperaAVez(pidB)
                   || EscalarTeste(m_a->db(), "select count(*) from pg_locks where locktype = 'advisory' and not granted")
                              .toInt()
                          > 0;
        });
        esperou = !terminou;
        abrir(*m_a, k);
    });
    estacaoB.join();
    QVERIFY2(esperou, "a station of the other database counted while this one opened its connections");
    QCOMPARE(nA, 3);
    QCOMPARE(nB, 0);
}

// A station waiting for the server's turn holds no connection more while it waits: it watches
// the turn from its own connection and opens the turn's only once the turn is free. Its role is
// neither superuser nor owner.
void TstConexoesServidor::esperaSemConexaoAMais()
{
    const QString papel = QStringLiteral("prx_estacao_vez");
    m_a->concederAEstacao(papel);
    QSqlDatabase vez = QSqlDatabase::cloneDatabase(m_a->db(), QStringLiteral("vez_ocupada"));
    vez.setDatabaseName(QStringLiteral("postgres"));
    QVERIFY(vez.open());
    ExecutarTeste(vez, "select pg_advisory_lock(20192)");
    std::atomic<int> pid = 0, n = -1;
    std::thread estacao([&] {
        {
            const QSqlDatabase db = m_a->abrirComo(papel, QStringLiteral("estacao_vez"));
            pid = EscalarTeste(db, "select pg_backend_pid()").toInt();
            QStringList extras;
            n = AbrirConexoesAdicionais(db, 2, [&](int k) {
                for (int i = 0; i < k; ++i) {
                    extras << QStringLiteral("estacao_vez_%1").arg(i);
                    QSqlDatabase::cloneDatabase(db, extras.last()).open();
                }
            });
            for (const QString &c : std::as_const(extras))
                QSqlDatabase::removeDatabase(c);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacao_vez"));
    });
    aguardar([&] { return pid && (sessoesNoPostgres(papel) > 0 || esperaAVez(pid)); });
    const int enquantoEspera = sessoesNoPostgres(papel);
    ExecutarTeste(vez, "select pg_advisory_unlock(20192)");
    estacao.join();
    vez.close();
    vez = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("vez_ocupada"));
    QCOMPARE(enquantoEspera, 0);
    QCOMPARE(n.load(), 2);
}

// Stations of a role that is neither superuser nor owner, many of them waiting for the server's
// turn on a nearly full server: when the turn frees, none is refused a connection by the server
// (the first of them goes, and only while the server has room) and none falls back to its
// database's turn; together they open no more than the room there is. They wait in a queue: only
// the first opens a session on "postgres" to take the turn, the others none, since the first took
// the room (the server logs every connection).
void TstConexoesServidor::muitasEsperandoAVez_data()
{
    QTest::addColumn<bool>("cheio"); // the server fills up while they wait
    QTest::newRow("espaço para uma") << false;
    QTest::newRow("servidor cheio quando a vez se libera") << true;
}

void TstConexoesServidor::muitasEsperandoAVez()
{
    QFETCH(bool, cheio);
    const QString papel = QStringLiteral("prx_estacao_fila");
    m_a->concederAEstacao(papel);
    QFile log(TestDatabase::host() + "/server.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(log.size());
    QFile::remove(ArquivoLogErro());
    QSqlDatabase vez = QSqlDatabase::cloneDatabase(m_a->db(), QStringLiteral("vez_ocupada"));
    vez.setDatabaseName(QStringLiteral("postgres"));
    QVERIFY(vez.open());
    ExecutarTeste(vez, "select pg_advisory_lock(20192)");
    // 2 databases' own + the turn's holder + 8 stations: 11 of 16, room for one beyond the margin
    constexpr int kEstacoes = 8;
    std::atomic<int> pids[kEstacoes] = {};
    std::atomic<int> abertas = 0, prontas = 0;
    std::vector<std::thread> estacoes;
    for (int e = 0; e < kEstacoes; ++e)
        estacoes.emplace_back([&, e] {
            const QString nome = QStringLiteral("fila_%1").arg(e);
            {
                const QSqlDatabase db = m_a->abrirComo(papel, nome);
                pids[e] = EscalarTeste(db, "select pg_backend_pid()").toInt();
                QStringList extras;
                AbrirConexoesAdicionais(db, 4, [&](int k) {
                    for (int i = 0; i < k; ++i) {
                        extras << QStringLiteral("%1_%2").arg(nome).arg(i);
                        if (QSqlDatabase::cloneDatabase(db, extras.last()).open())
                            ++abertas;
                    }
                });
                // what each opened stays open until every station has had its turn
                ++prontas;
                aguardar([&] { return prontas == kEstacoes; });
                for (const QString &c : std::as_const(extras))
                    QSqlDatabase::removeDatabase(c);
            }
            QSqlDatabase::removeDatabase(nome);
        });
    aguardar([&] {
        for (const auto &p : pids)
            if (!p || !esperaAVez(p))
                return false;
        return true;
    });
    // the superuser's sessions take what is left for the others
    if (cheio)
        abrir(*m_a, 16 - sessoes());
    ExecutarTeste(vez, "select pg_advisory_unlock(20192)");
    for (std::thread &t : estacoes)
        t.join();
    vez.close();
    vez = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("vez_ocupada"));
    QCOMPARE(int(abertas), cheio ? 0 : 1);
    QStringList recusas, batidas;
    for (const QString &l : QString::fromUtf8(log.readAll()).split(u'\n')) {
        if (l.contains(papel) && (l.contains("FATAL") || l.contains("ERROR")))
            recusas << l;
        if (l.contains(" " + papel + "@postgres ") && l.contains("connection authorized"))
            batidas << l;
    }
    QVERIFY2(recusas.isEmpty(), qPrintable(recusas.join(u'\n')));
    QCOMPARE(batidas.size(), cheio ? 0 : 1);
    QVERIFY(!QFile::exists(ArquivoLogErro()));
}

// A role that may not connect to the server's "postgres" database takes the turn of its own
// database's stations, and still gets its extra connections; it does not try, so the server
// logs no refusal at every rebuild.
void TstConexoesServidor::semAcessoAoBancoPostgres()
{
    QFile log(TestDatabase::host() + "/server.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(log.size());
    m_a->exec("do $$ begin if not exists (select 1 from pg_roles where rolname = 'estacao_restrita') then "
              "create role estacao_restrita login; end if; end $$");
    m_a->exec("revoke connect on database postgres from public");
    QFile::remove(ArquivoLogErro());
    int n = -1;
    bool naVezDoBanco = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_a->db(), QStringLiteral("estacao_restrita"));
        db.setUserName(QStringLiteral("estacao_restrita"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        n = AbrirConexoesAdicionais(db, 2, [&](int) {
            naVezDoBanco = EscalarTeste(m_a->db(),
                                        "select count(*) from pg_locks l join pg_database d on d.oid = l.database "
                                        "where l.locktype = 'advisory' and l.granted and l.objid = 20191 "
                                        "and d.datname = current_database()")
                               .toInt()
                           == 1;
        });
        // Said once in the program's log, not at every rebuild.
        AbrirConexoesAdicionais(db, 2, [](int) {});
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("estacao_restrita"));
    m_a->exec("grant connect on database postgres to public");
    QCOMPARE(n, 2);
    QVERIFY(naVezDoBanco);
    const QString novo = QString::fromUtf8(log.readAll());
    QVERIFY2(!novo.contains("FATAL"), qPrintable(novo));
    QFile programa(ArquivoLogErro());
    QVERIFY(programa.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(programa.readAll())
                 .count("As conexões adicionais são contadas só entre as estações do banco \"" + m_a->nome()
                        + "\": o usuário \"estacao_restrita\" não chega ao banco \"postgres\" do servidor (sem "
                          "permissão de conexão a ele)."),
             1);
}

QTEST_GUILESS_MAIN(TstConexoesServidor)
#include "tst_conexoesservidor.moc"
