#include "afdteste.h"
#include "bancoprogramateste.h"
#include "collection/comunicacao.h"
#include "collection/importacaoafd.h"
#include "collection/selecionarep.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "core/ui/arquivos.h"
#include "simuladorcontrolid.h"
#include "registrocidadeteste.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {

// A moment of 02/03/2024 as the clock keeps it: Unix seconds read as its wall-clock time.
qint64 Momento(int h, int m)
{
    return QDateTime(QDate(2024, 3, 2), QTime(h, m), QTimeZone::utc()).toSecsSinceEpoch();
}
QString Iso(int h, int m)
{
    return QStringLiteral("2024-03-02T%1:%2:00-0300").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

// The clock's users: 7 is EVA (employee 20), 8 is TERCEIRO (employee 23).
constexpr qint64 kEva = 7;
constexpr qint64 kTerceiro = 8;
const QString kCpfEva = QStringLiteral("011122233344");
const QString kCpfTerceiro = QStringLiteral("012345678909");

QString Afd(const QStringList &linhas)
{
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// "Receber > Marcações > Via Relógio" from a Portaria 671 Control iD clock, through the program's
// own routine against the simulator: which numbering the clock is read by, what a failed request
// leaves, and every access log stored or listed under its own id.
class TstColetaControlID : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    BancoProgramaTeste m_banco;

    struct Coleta
    {
        QStringList alertas;                    // every message shown, the closing one last
        QList<TResultadoImportacaoAFD> listas;  // the lists of what was not stored as read
    };

    // One run of a routine of the module on the only active clock, confirmed.
    Coleta rodar(const std::function<void()> &rotina)
    {
        Coleta c;
        PromptRecorder prompts;
        prompts.padrao = true;
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados(
            [&c](const TResultadoImportacaoAFD &r) { c.listas << r; });
        NaJanelaModal<TFSelecionaREP>([](TFSelecionaREP *j) {
            QVERIFY(j);
            j->BtnConfirmar->click();
        });
        rotina();
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados({});
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        c.alertas = prompts.textos();
        return c;
    }
    // One collection ("Via Relógio"), the start date answered with data.
    Coleta receber(const QString &data = {})
    {
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial([data](const QString &) { return data; });
        Coleta c = rodar(cFuncoesModuloREP_Comunicacao::ReceberMarcacoes);
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial({});
        return c;
    }
    // "Via Arquivo", the file picked being arquivo.
    Coleta importar(const QString &arquivo)
    {
        DefinirRespondedorArquivo(
            [arquivo](TDialogoArquivo, const QString &, const QString &) { return std::optional<QString>(arquivo); });
        Coleta c = rodar(cFuncoesModuloREP_Comunicacao::ReceberMarcacoesArquivo);
        DefinirRespondedorArquivo({});
        return c;
    }
    // A file the user exported from the clock.
    QString exportado(const QString &nome, const QString &texto)
    {
        const QString caminho = m_home.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto.toLatin1()) < 0)
            return {};
        return caminho;
    }
    void apontar(const SimuladorControlID &sim)
    {
        m_banco.exec(QStringLiteral("UPDATE rep SET enderecoip = '127.0.0.1', porta = '%1', usuario = 'admin', "
                                    "senha = 'admin' WHERE codrep = 2")
                         .arg(sim.Porta()));
    }
    // The clock's punches: NSR, day and time, employee.
    QStringList gravadas()
    {
        return LinhasTeste(m_banco.db(),
                           QStringLiteral("SELECT nsr, to_char(datamarcacao, 'DD/MM') || ' ' || horamarcacao, "
                                          "coalesce(codrepfuncionario, 0) FROM repafdregistro3 WHERE codrep = 2 "
                                          "ORDER BY nsr, codrepafdregistro3"));
    }
    int ultimoNSR() { return m_banco.scalar(QStringLiteral("SELECT ultimonsr FROM rep WHERE codrep = 2")).toInt(); }
    QString numeracao()
    {
        return m_banco.scalar(QStringLiteral("SELECT coalesce(ultimonsr_origem, '') FROM rep WHERE codrep = 2"))
            .toString();
    }
    // The first three punches of the day, stored as a collection before left them.
    void tresGravadas(const QString &origem)
    {
        m_banco.exec(QStringLiteral("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, "
                                    "codrepfuncionario) VALUES (2, 1, '2024-03-02', '08:00', '55566677788', 20), "
                                    "(2, 2, '2024-03-02', '12:00', '55566677788', 20), "
                                    "(2, 3, '2024-03-02', '13:00', '012345678909', 23)"));
        m_banco.exec(QStringLiteral("UPDATE rep SET ultimonsr = 3, ultimonsr_origem = %1 WHERE codrep = 2")
                         .arg(origem.isEmpty() ? QStringLiteral("NULL") : u'\'' + origem + u'\''));
    }
    static void tresAcessos(SimuladorControlID &sim, qint64 primeiro = 1)
    {
        sim.AdicionarRegistroAcesso({primeiro, Momento(8, 0), kEva});
        sim.AdicionarRegistroAcesso({primeiro + 1, Momento(12, 0), kEva});
        sim.AdicionarRegistroAcesso({primeiro + 2, Momento(13, 0), kTerceiro});
    }
    // EVA dismissed and registered again, with the same PIS and CPF, as employee 30.
    void readmitirEva()
    {
        m_banco.exec("UPDATE repfuncionario SET demitido = true, datademissao = '2024-03-01' WHERE codrepfuncionario = 20; "
                     "INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                     "(30, 'EVA', '55566677788', '111.222.333-44')");
    }
    static QString alertaDoRelogio(const Coleta &c)
    {
        for (const QString &a : c.alertas)
            if (a.startsWith(QStringLiteral("REP RELOGIO 671: ")))
                return a;
        return {};
    }
    static QString alertaCom(const Coleta &c, const QString &trecho)
    {
        for (const QString &a : c.alertas)
            if (a.contains(trecho))
                return a;
        return {};
    }

    // The day's six punches, in the order the clock takes them.
    struct Batida
    {
        int h, m;
        qint64 usuario;
    };
    static const QList<Batida> &batidas()
    {
        static const QList<Batida> b{{8, 0, kEva},  {12, 0, kEva},       {13, 0, kTerceiro},
                                     {13, 40, kEva}, {14, 0, kTerceiro}, {15, 0, kEva}};
        return b;
    }
    // The clock's AFD after its first n punches: NSR 4 is the time the program set, so from the
    // fourth punch on the AFD runs one ahead of the access log.
    static int nsrNoAfd(int k) { return k < 4 ? k : k + 1; }
    static QString afdAte(int n)
    {
        QStringList l{Cab671()};
        for (int k = 1; k <= n; ++k) {
            const Batida &b = batidas()[k - 1];
            if (k == 4)
                l << Ajuste671(4, Iso(13, 30), Iso(13, 30), Iso(13, 31));
            l << M671(nsrNoAfd(k), Iso(b.h, b.m), b.usuario == kEva ? kCpfEva : kCpfTerceiro);
        }
        return Afd(l);
    }
    // The clock takes its punches de to ate: written to its AFD and to its access log (id k).
    static void bater(SimuladorControlID &sim, int de, int ate)
    {
        sim.DefinirAFD671(afdAte(ate));
        for (int k = de; k <= ate; ++k) {
            const Batida &b = batidas()[k - 1];
            sim.AdicionarRegistroAcesso({k, Momento(b.h, b.m), b.usuario});
        }
    }
    // The first n punches as gravadas() shows them, numbered by the AFD or by the access log.
    static QStringList numeradas(int n, bool peloAfd)
    {
        QStringList l;
        for (int k = 1; k <= n; ++k) {
            const Batida &b = batidas()[k - 1];
            l << QStringLiteral("%1|02/03 %2:%3|%4")
                     .arg(peloAfd ? nsrNoAfd(k) : k)
                     .arg(b.h, 2, 10, QLatin1Char('0'))
                     .arg(b.m, 2, 10, QLatin1Char('0'))
                     .arg(b.usuario == kEva ? 20 : 23);
        }
        return l;
    }
    // The file the program builds from the clock's access log, as a collection by that route
    // (or an older version's fallback) leaves it in the AFD folder.
    static QString montadoDosAcessos(const SimuladorControlID &sim, int desde = 0)
    {
        TRelogioPontoC r;
        r.setIP(QStringLiteral("127.0.0.1"));
        r.setPorta(QString::number(sim.Porta()));
        r.setUsuario(QStringLiteral("admin"));
        r.setSenha(QStringLiteral("admin"));
        r.setP671(true);
        return r.BaixaAFD({}, desde, TCLeituraAFD::Acessos);
    }

    // Days of punches, four a day from 02/03 (08:00, 08:05, 12:00, 12:05), EVA and TERCEIRO in
    // turn. The clock's AFD holds six time adjustments first, so punch k is its NSR k + 6; its
    // access log numbers the punches from 1.
    static QDateTime momentoDoDia(int k)
    {
        static const QTime horas[] = {QTime(8, 0), QTime(8, 5), QTime(12, 0), QTime(12, 5)};
        return QDateTime(QDate(2024, 3, 2).addDays((k - 1) / 4), horas[(k - 1) % 4], QTimeZone::utc());
    }
    static bool daEva(int k) { return k % 2 == 1; }
    static QString isoDoDia(int k) { return momentoDoDia(k).toString(QStringLiteral("yyyy-MM-ddTHH:mm:00-0300")); }
    static QString afdDosDias(int n)
    {
        QStringList l{Cab671()};
        for (int a = 1; a <= 6; ++a)
            l << Ajuste671(a, Iso(6, a), Iso(6, a), Iso(6, a));
        for (int k = 1; k <= n; ++k)
            l << M671(k + 6, isoDoDia(k), daEva(k) ? kCpfEva : kCpfTerceiro);
        return Afd(l);
    }
    // The clock takes punches de to ate.
    static void baterDias(SimuladorControlID &sim, int de, int ate)
    {
        sim.DefinirAFD671(afdDosDias(ate));
        for (int k = de; k <= ate; ++k)
            sim.AdicionarRegistroAcesso({k, momentoDoDia(k).toSecsSinceEpoch(), daEva(k) ? kEva : kTerceiro});
    }
    // The clock of a test: the simulator with punches 1 to n taken, the register pointing at it.
    bool relogioDosDias(SimuladorControlID &sim, int n)
    {
        if (!sim.Iniciar())
            return false;
        cpfs(sim);
        baterDias(sim, 1, n);
        apontar(sim);
        return true;
    }
    // Punches de to ate stored from NSR nsr on, as a collection left them.
    void gravarDoDia(int nsr, int de, int ate)
    {
        for (int k = de; k <= ate; ++k)
            ExecutarTeste(m_banco.db(),
                          "INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, codrepfuncionario) "
                          "VALUES (2, ?, ?, ?, ?, ?)",
                          {nsr + k - de, momentoDoDia(k).date(), momentoDoDia(k).toString(QStringLiteral("HH:mm")),
                           daEva(k) ? kCpfEva : kCpfTerceiro, daEva(k) ? 20 : 23});
    }
    // "Último NSR" as an older version left it, without its numbering.
    void ultimoSemNumeracao(int nsr)
    {
        m_banco.exec(QStringLiteral("UPDATE rep SET ultimonsr = %1, ultimonsr_origem = NULL WHERE codrep = 2").arg(nsr));
    }
    // The clock's punches as stored, by day and time, whatever their numbers: punches 1 to n each
    // once when it reads dias(n).
    QStringList marcacoesDosDias()
    {
        return LinhasTeste(m_banco.db(),
                           QStringLiteral("SELECT to_char(datamarcacao, 'DD/MM') || ' ' || horamarcacao, "
                                          "coalesce(codrepfuncionario, 0) FROM repafdregistro3 WHERE codrep = 2 "
                                          "ORDER BY datamarcacao, horamarcacao, codrepafdregistro3"));
    }
    static QStringList dias(int n)
    {
        QStringList l;
        for (int k = 1; k <= n; ++k)
            l << QStringLiteral("%1|%2").arg(momentoDoDia(k).toString(QStringLiteral("dd/MM HH:mm"))).arg(daEva(k) ? 20 : 23);
        return l;
    }
    static void cpfs(SimuladorControlID &sim)
    {
        sim.AdicionarCpf(kEva, QStringLiteral("111.222.333-44"));
        sim.AdicionarCpf(kTerceiro, QStringLiteral("123.456.789-09"));
    }
    // A file refused for its numbering: nothing of it stored, the user told why.
    static void recusado(const Coleta &c)
    {
        const QString alerta = alertaCom(c, QStringLiteral("Nada foi importado"));
        QVERIFY2(alerta.contains(QStringLiteral("REP RELOGIO 671")) && alerta.contains(QStringLiteral("numera")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída: 1 arquivo(s)")),
                 qPrintable(c.alertas.last()));
    }

    // After the upgrade: a clock whose AFD holds a time adjustment at NSR 1, so that from there
    // it runs one ahead of the access log, and three punches an older version stored under the
    // numbers of its access log ("ACESSOS") or of its AFD ("AFD"), or under numbers neither
    // holds (""), without keeping which (an earlier version stored the employee's PIS). The
    // clock's whole AFD is returned.
    QString aposAtualizacao(SimuladorControlID &sim, const QString &gravadasPor)
    {
        cpfs(sim);
        const QString afd = Afd({Cab671(), Ajuste671(1, Iso(7, 0), Iso(7, 0), Iso(7, 1)), M671(2, Iso(8, 0), kCpfEva),
                                 M671(3, Iso(8, 5), kCpfTerceiro), M671(4, Iso(12, 0), kCpfEva),
                                 M671(5, Iso(12, 5), kCpfTerceiro)});
        sim.DefinirAFD671(afd);
        sim.AdicionarRegistroAcesso({1, Momento(8, 0), kEva});
        sim.AdicionarRegistroAcesso({2, Momento(8, 5), kTerceiro});
        sim.AdicionarRegistroAcesso({3, Momento(12, 0), kEva});
        sim.AdicionarRegistroAcesso({4, Momento(12, 5), kTerceiro});
        const int primeiro = gravadasPor == u"AFD" ? 2 : 1;
        m_banco.exec(QStringLiteral("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, "
                                    "codrepfuncionario) VALUES (2, %1, '2024-03-02', '08:00', '55566677788', 20), "
                                    "(2, %2, '2024-03-02', '08:05', '012345678909', 23), "
                                    "(2, %3, '2024-03-02', %4, '55566677788', 20)")
                         .arg(primeiro)
                         .arg(primeiro + 1)
                         .arg(primeiro + 2)
                         .arg(gravadasPor.isEmpty() ? QStringLiteral("'17:00'") : QStringLiteral("'12:00'")));
        m_banco.exec(QStringLiteral("UPDATE rep SET ultimonsr = %1, ultimonsr_origem = NULL WHERE codrep = 2")
                         .arg(primeiro + 2));
        apontar(sim);
        return afd;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        m_banco.preparar("(1, 'ANA', 'ana', 'a1', true, false)");
        if (!m_banco.ativo())
            QSKIP("sem banco de teste");
    }

    void init()
    {
        m_banco.exec("DELETE FROM repafdregistro3; DELETE FROM repafdregistro5; DELETE FROM vinculorepfuncionario; "
                     "DELETE FROM repfuncionario; DELETE FROM rep");
        m_banco.exec("INSERT INTO rep (codrep, descricao, ativo, marca, portaria, ultimonsr) VALUES "
                     "(2, 'RELOGIO 671', true, 'CONTROLID', '671', 0)");
        m_banco.exec("INSERT INTO repfuncionario (codrepfuncionario, nome, pis, cpf) VALUES "
                     "(20, 'EVA', '55566677788', '111.222.333-44'), (23, 'TERCEIRO', '', '123.456.789-09')");
    }

    // A clock that holds both an AFD and an access log, read by its AFD, whose AFD request fails
    // once: nothing is taken from its access log (whose ids are another numbering), the clock's
    // reason is shown, and the next collection takes the punches from the AFD, each once.
    void afdRecusadoUmaVez()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        QStringList afd{Cab671(), M671(1, Iso(8, 0), kCpfEva), M671(2, Iso(12, 0), kCpfEva),
                        M671(3, Iso(13, 0), kCpfTerceiro)};
        sim.DefinirAFD671(Afd(afd));
        sim.AdicionarCpf(kEva, QStringLiteral("111.222.333-44"));
        sim.AdicionarCpf(kTerceiro, QStringLiteral("123.456.789-09"));
        tresAcessos(sim);
        apontar(sim);
        Coleta c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));

        // Three more punches; the clock's AFD gave NSR 4 to the time the program set.
        afd << Ajuste671(4, Iso(13, 30), Iso(13, 30), Iso(13, 31)) << M671(5, Iso(13, 40), kCpfEva)
            << M671(6, Iso(13, 50), kCpfEva) << M671(7, Iso(14, 0), kCpfTerceiro);
        sim.DefinirAFD671(Afd(afd));
        sim.AdicionarRegistroAcesso({4, Momento(13, 40), kEva});
        sim.AdicionarRegistroAcesso({5, Momento(13, 50), kEva});
        sim.AdicionarRegistroAcesso({6, Momento(14, 0), kTerceiro});
        sim.FalharUmaVez(QStringLiteral("get_afd"), 500, "{\"error\":\"memoria cheia\"}");
        sim.LimparRequisicoes();
        c = receber();
        QVERIFY(!sim.Rotas().contains(QStringLiteral("load_objects")));
        QCOMPARE(gravadas().size(), 3);
        QCOMPARE(ultimoNSR(), 3);
        QVERIFY2(alertaDoRelogio(c).contains(QStringLiteral("memoria cheia")), qPrintable(c.alertas.join(" / ")));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")), qPrintable(c.alertas.last()));

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|20", "2|02/03 12:00|20", "3|02/03 13:00|23",
                                          "5|02/03 13:40|20", "6|02/03 13:50|20", "7|02/03 14:00|23"}));
        QCOMPARE(ultimoNSR(), 7);
    }

    // Which route a clock with punches stored is read by: the numbering its last NSR is in, also
    // when "Último NSR" was set to 0 by hand (the punches stored keep their numbers). A clock
    // last collected by an older version (no numbering kept) is read through its access logs
    // only when it has no AFD route.
    void numeracaoDoRelogio_data()
    {
        QTest::addColumn<bool>("idface");
        QTest::addColumn<QString>("origem");    // of the last NSR; empty: not kept
        QTest::addColumn<bool>("zerado");       // "Último NSR" set to 0 by hand
        QTest::addColumn<bool>("afdFalha");     // the AFD request answers 500 once
        QTest::addColumn<bool>("pedeAfd");
        QTest::addColumn<bool>("pedeAcessos");
        QTest::addColumn<QStringList>("novas");
        QTest::addColumn<QString>("origemDepois");
        const QStringList doAfd{"5|02/03 13:40|20", "6|02/03 14:00|23"};
        const QStringList dosAcessos{"4|02/03 13:40|20", "5|02/03 14:00|23"};
        QTest::newRow("pelo AFD, AFD recusado") << false << "AFD" << false << true << true << false << QStringList()
                                                << "AFD";
        QTest::newRow("pelo AFD") << false << "AFD" << false << false << true << false << doAfd << "AFD";
        QTest::newRow("versao anterior, AFD recusado") << false << "" << false << true << true << false << QStringList()
                                                       << "";
        QTest::newRow("versao anterior, com AFD") << false << "" << false << false << true << false << doAfd << "AFD";
        QTest::newRow("versao anterior, sem rota de AFD") << true << "" << false << false << true << true << dosAcessos
                                                          << "ACESSOS";
        QTest::newRow("pelos registros de acesso") << false << "ACESSOS" << false << false << false << true
                                                   << dosAcessos << "ACESSOS";
        QTest::newRow("pelo AFD, zerado, AFD recusado") << false << "AFD" << true << true << true << false
                                                        << QStringList() << "AFD";
        QTest::newRow("pelos registros de acesso, zerado") << false << "ACESSOS" << true << false << false << true
                                                           << dosAcessos << "ACESSOS";
    }
    void numeracaoDoRelogio()
    {
        QFETCH(bool, idface);
        QFETCH(QString, origem);
        QFETCH(bool, zerado);
        QFETCH(bool, afdFalha);
        QFETCH(bool, pedeAfd);
        QFETCH(bool, pedeAcessos);
        QFETCH(QStringList, novas);
        QFETCH(QString, origemDepois);
        SimuladorControlID::Opcoes opcoes;
        if (idface)
            opcoes.personalidade = SimuladorControlID::Personalidade::IdFace;
        SimuladorControlID sim(opcoes);
        QVERIFY(sim.Iniciar());
        // the AFD runs one ahead of the access log: NSR 4 is a time adjustment
        sim.DefinirAFD671(Afd({Cab671(), M671(1, Iso(8, 0), kCpfEva), M671(2, Iso(12, 0), kCpfEva),
                               M671(3, Iso(13, 0), kCpfTerceiro), Ajuste671(4, Iso(13, 30), Iso(13, 30), Iso(13, 31)),
                               M671(5, Iso(13, 40), kCpfEva), M671(6, Iso(14, 0), kCpfTerceiro)}));
        sim.AdicionarCpf(kEva, QStringLiteral("111.222.333-44"));
        sim.AdicionarCpf(kTerceiro, QStringLiteral("123.456.789-09"));
        tresAcessos(sim);
        sim.AdicionarRegistroAcesso({4, Momento(13, 40), kEva});
        sim.AdicionarRegistroAcesso({5, Momento(14, 0), kTerceiro});
        if (afdFalha)
            sim.FalharUmaVez(QStringLiteral("get_afd"), 500, "{\"error\":\"memoria cheia\"}");
        tresGravadas(origem);
        if (zerado)
            m_banco.exec("UPDATE rep SET ultimonsr = 0 WHERE codrep = 2");
        apontar(sim);
        const Coleta c = receber();
        QCOMPARE(sim.Rotas().contains(QStringLiteral("get_afd")), pedeAfd);
        QCOMPARE(sim.Rotas().contains(QStringLiteral("load_objects")), pedeAcessos);
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|20", "2|02/03 12:00|20", "3|02/03 13:00|23"}) + novas);
        QCOMPARE(numeracao(), origemDepois);
        if (afdFalha) {
            QVERIFY2(alertaDoRelogio(c).contains(QStringLiteral("memoria cheia")), qPrintable(c.alertas.join(" / ")));
            QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));
        } else {
            QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s)")
                                           + (zerado ? QStringLiteral(", 3 já gravada(s)") : QString()));
        }
    }

    // The first collection after the upgrade: the record stored under the highest NSR tells
    // which numbering the punches follow before anything is read on; the clock is read on from
    // there in that numbering, and "Via Arquivo" with its whole AFD then stores nothing twice.
    // Stored records that neither holds stop the collection of that clock.
    void primeiraColetaAposAtualizacao_data()
    {
        QTest::addColumn<QString>("gravadasPor");
        QTest::newRow("pelos registros de acesso") << "ACESSOS";
        QTest::newRow("pelo AFD") << "AFD";
        QTest::newRow("por nenhum dos dois") << "";
    }
    void primeiraColetaAposAtualizacao()
    {
        QFETCH(QString, gravadasPor);
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        const QString afd = aposAtualizacao(sim, gravadasPor);
        const QStringList antes = gravadas();
        Coleta c = receber();
        if (gravadasPor.isEmpty()) {
            QVERIFY2(alertaDoRelogio(c).startsWith(QStringLiteral("REP RELOGIO 671: o registro gravado deste REP com o "
                                                                  "NSR 3 não está com esse número nem no AFD do relógio "
                                                                  "nem nos seus registros de acesso")),
                     qPrintable(c.alertas.join(" / ")));
            QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));
            QCOMPARE(gravadas(), antes);
            QCOMPARE(numeracao(), QString());
            QCOMPARE(ultimoNSR(), 3);
            return;
        }
        const int ultimo = gravadasPor == u"AFD" ? 5 : 4;
        const QString nova = QStringLiteral("%1|02/03 12:05|23").arg(ultimo);
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), antes + QStringList{nova});
        QCOMPARE(numeracao(), gravadasPor);
        QCOMPARE(ultimoNSR(), ultimo);

        // the clock's whole AFD: refused when the punches count by the access log, passed over
        // punch by punch when by the AFD
        c = importar(exportado(QStringLiteral("afd-inteiro.txt"), afd));
        if (gravadasPor == u"ACESSOS")
            recusado(c);
        else
            QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), antes + QStringList{nova});
        QCOMPARE(ultimoNSR(), ultimo);
    }

    // After the upgrade, a clock an older version read by its AFD whose highest record stored is
    // an employee change: it tells the numbering too. Then "Via Arquivo" with the whole AFD, a
    // second collection and a punch taken afterwards: each punch once.
    void primeiraColetaComInclusaoNoTopo()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        QStringList afd{Cab671(), M671(1, Iso(8, 0), kCpfEva), M671(2, Iso(8, 5), kCpfTerceiro),
                        R5_671(3, Iso(10, 0), "I", kCpfTerceiro, "TERCEIRO"), M671(4, Iso(12, 0), kCpfEva),
                        M671(5, Iso(12, 5), kCpfTerceiro)};
        sim.DefinirAFD671(Afd(afd));
        sim.AdicionarRegistroAcesso({1, Momento(8, 0), kEva});
        sim.AdicionarRegistroAcesso({2, Momento(8, 5), kTerceiro});
        sim.AdicionarRegistroAcesso({3, Momento(12, 0), kEva});
        sim.AdicionarRegistroAcesso({4, Momento(12, 5), kTerceiro});
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, codrepfuncionario) VALUES "
                     "(2, 1, '2024-03-02', '08:00', '55566677788', 20), (2, 2, '2024-03-02', '08:05', '012345678909', 23)");
        m_banco.exec("INSERT INTO repafdregistro5 (codrep, nsr, datagravacao, horagravacao, operacao, pis, nomeempregado) "
                     "VALUES (2, 3, '2024-03-02', '10:00', 'I', '012345678909', 'TERCEIRO')");
        m_banco.exec("UPDATE rep SET ultimonsr = 3, ultimonsr_origem = NULL WHERE codrep = 2");
        apontar(sim);
        QStringList esperadas{"1|02/03 08:00|20", "2|02/03 08:05|23", "4|02/03 12:00|20", "5|02/03 12:05|23"};
        QCOMPARE(receber().alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), esperadas);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        QCOMPARE(importar(exportado(QStringLiteral("afd-inteiro.txt"), Afd(afd))).alertas.last(),
                 QStringLiteral("Sincronização Concluída"));
        receber();
        QCOMPARE(gravadas(), esperadas);
        afd << M671(6, Iso(17, 0), kCpfEva);
        sim.DefinirAFD671(Afd(afd));
        sim.AdicionarRegistroAcesso({5, Momento(17, 0), kEva});
        receber();
        QCOMPARE(gravadas(), esperadas << "6|02/03 17:00|20");
        QCOMPARE(ultimoNSR(), 6);
    }

    // The same clock, given "Via Arquivo" before any collection: its whole AFD numbers the
    // punches stored by the access log otherwise, so they are looked for in it by person, day and
    // time (EVA's stored with her PIS, the file's with her CPF): the new punch alone is stored, the
    // clock is read by its AFD from then on, and the file built from its access log is then of the
    // other numbering and refused.
    void viaArquivoAposAtualizacao()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        const QString afd = aposAtualizacao(sim, QStringLiteral("ACESSOS"));
        const QStringList depois = gravadas() << QStringLiteral("5|02/03 12:05|23");
        Coleta c = importar(exportado(QStringLiteral("afd-inteiro.txt"), afd));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), depois);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        QCOMPARE(ultimoNSR(), 5);
        c = importar(montadoDosAcessos(sim));
        recusado(c);
        QCOMPARE(gravadas(), depois);
        QCOMPARE(ultimoNSR(), 5);
    }

    // After the upgrade, a file that does not hold the record stored under the highest NSR
    // cannot show which numbering it follows. One holding nothing under the stored numbers is
    // imported only as an AFD beginning right after the highest (a clock only ever read by pen
    // drive) with none of the stored punches under another number (the same person, day and time,
    // whoever the employee is now); one holding other records under them numbers the stored ones
    // otherwise, and is imported, when it holds the last of them, with its punches already among
    // them passed over, under whatever number. Rows: "nsr|hh:mm|who" (who: EVA, TERCEIRO, X, a
    // CPF nobody holds, Z, no CPF: twelve zeros, EVA-PIS, stored with her PIS), or
    // "nsr|hh:mm|ajuste" for a time adjustment of the file; readmitida: EVA dismissed and
    // registered again under code 30 before the file.
    void viaArquivoSemONumeroGravado_data()
    {
        QTest::addColumn<QStringList>("gravadas");
        QTest::addColumn<QStringList>("arquivo");
        QTest::addColumn<QStringList>("novas"); // stored by the file; none when it is refused
        QTest::addColumn<bool>("readmitida");
        const QStringList manha{"1|08:00|EVA", "2|08:05|TERCEIRO", "3|12:00|EVA"};
        // the clock's AFD numbers the three punches the access log numbered 1-3 as 7-9
        QTest::newRow("AFD por data, acima do NSR gravado")
            << manha << QStringList{"7|08:00|EVA", "8|08:05|TERCEIRO", "9|12:00|EVA", "10|12:05|TERCEIRO"}
            << QStringList() << false;
        QTest::newRow("AFD do NSR 4") << manha << QStringList{"4|12:00|EVA", "5|12:05|TERCEIRO"} << QStringList()
                                      << false;
        QTest::newRow("AFD de um dia, todo acima do maior NSR")
            << (manha + QStringList{"4|17:00|EVA"}) << QStringList{"5|17:00|EVA", "6|17:05|TERCEIRO"} << QStringList()
            << false;
        // her punches stored with her PIS under her old code, the file's with her CPF
        const QStringList readmitida{"1|08:00|EVA-PIS", "2|08:05|TERCEIRO", "3|12:00|EVA-PIS"};
        QTest::newRow("readmitida, AFD do NSR 4")
            << readmitida << QStringList{"4|12:00|EVA", "5|12:05|TERCEIRO"} << QStringList() << true;
        QTest::newRow("readmitida, AFD do NSR 9")
            << readmitida << QStringList{"9|12:00|EVA", "10|12:05|TERCEIRO"} << QStringList() << true;
        // the record under the highest NSR agrees by chance: she pressed twice in one minute, and
        // the file's two presses are the two stored
        QTest::newRow("AFD inteiro, duas batidas no mesmo minuto")
            << (manha + QStringList{"4|12:00|EVA"})
            << QStringList{"1|07:00|ajuste", "2|08:00|EVA", "3|08:05|TERCEIRO", "4|12:00|EVA", "5|12:00|EVA",
                           "6|12:05|TERCEIRO"}
            << QStringList{"6|02/03 12:05|23"} << false;
        // the same, her second press not stored: it is stored now
        QTest::newRow("AFD inteiro, a segunda batida do minuto não gravada")
            << manha
            << QStringList{"1|07:00|ajuste", "2|08:00|EVA", "3|08:05|TERCEIRO", "4|12:00|EVA", "5|12:00|EVA",
                           "6|12:05|TERCEIRO"}
            << QStringList{"5|02/03 12:00|20", "6|02/03 12:05|23"} << false;
        QTest::newRow("AFD inteiro, readmitida")
            << readmitida
            << QStringList{"1|07:00|ajuste", "2|08:00|EVA", "3|08:05|TERCEIRO", "4|12:00|EVA", "5|12:05|TERCEIRO"}
            << QStringList{"5|02/03 12:05|23"} << true;
        // EVA's 08:00 is under the number of X's here: both kept (and listed); X's is passed over
        QTest::newRow("pessoa sem cadastro sob o NSR gravado")
            << QStringList{"1|07:55|EVA", "2|08:00|X"} << QStringList{"2|08:00|EVA", "3|08:00|X"}
            << QStringList{"2|02/03 08:00|20"} << false;
        // stored with twelve zeros (no CPF on the clock): that punch names nobody, not EVA, and is
        // the file's one naming nobody in that minute
        QTest::newRow("pessoa sem CPF sob o NSR gravado")
            << QStringList{"1|07:55|EVA", "2|08:00|Z"} << QStringList{"2|08:00|EVA", "3|08:00|Z"}
            << QStringList{"2|02/03 08:00|20"} << false;
        // without the last punch stored, what the clock took after it would never be received
        QTest::newRow("numerado de outra forma, sem a última gravada")
            << manha << QStringList{"1|07:00|ajuste", "2|08:00|EVA", "3|08:05|TERCEIRO"} << QStringList() << false;
        // an older version stored the employee's PIS where the clock wrote her CPF
        QTest::newRow("AFD de um dia, gravadas com o PIS do funcionário")
            << QStringList{"1|08:00|EVA-PIS", "2|08:05|TERCEIRO", "3|12:00|EVA-PIS", "4|17:00|EVA-PIS"}
            << QStringList{"5|17:00|EVA", "6|17:05|TERCEIRO"} << QStringList() << false;
        QTest::newRow("lido só por pen drive, arquivo das novas")
            << manha << QStringList{"4|12:05|TERCEIRO", "5|13:00|EVA"}
            << QStringList{"4|02/03 12:05|23", "5|02/03 13:00|20"} << false;
        QTest::newRow("lido só por pen drive, AFD inteiro")
            << manha << QStringList{"1|08:00|EVA", "2|08:05|TERCEIRO", "3|12:00|EVA", "4|12:05|TERCEIRO"}
            << QStringList{"4|02/03 12:05|23"} << false;
        // two people without a CPF in the same minute are two punches
        QTest::newRow("lido só por pen drive, pessoa sem CPF no mesmo minuto")
            << QStringList{"1|08:00|EVA", "2|08:05|Z", "3|12:00|EVA"} << QStringList{"4|08:05|Z", "5|13:00|EVA"}
            << QStringList{"4|02/03 08:05|0", "5|02/03 13:00|20"} << false;
    }
    void viaArquivoSemONumeroGravado()
    {
        QFETCH(QStringList, gravadas);
        QFETCH(QStringList, arquivo);
        QFETCH(QStringList, novas);
        QFETCH(bool, readmitida);
        const QHash<QString, QString> cpf{{"EVA", kCpfEva},       {"TERCEIRO", kCpfTerceiro}, {"X", "052998224725"},
                                          {"Z", "000000000000"}, {"EVA-PIS", "55566677788"}};
        const QHash<QString, QString> codigo{{"EVA", "20"}, {"TERCEIRO", "23"}, {"X", "NULL"}, {"Z", "NULL"},
                                             {"EVA-PIS", "20"}};
        const auto iso = [](const QString &hora) { return Iso(hora.left(2).toInt(), hora.mid(3).toInt()); };
        for (const QString &g : gravadas) {
            const QStringList c = g.split(u'|');
            m_banco.exec(QStringLiteral("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, "
                                        "codrepfuncionario) VALUES (2, %1, '2024-03-02', '%2', '%3', %4)")
                             .arg(c[0], c[1], cpf.value(c[2]), codigo.value(c[2])));
        }
        const int ultimo = gravadas.last().section(u'|', 0, 0).toInt();
        m_banco.exec(QStringLiteral("UPDATE rep SET ultimonsr = %1, ultimonsr_origem = NULL WHERE codrep = 2").arg(ultimo));
        if (readmitida)
            readmitirEva();
        QStringList linhas{Cab671()};
        for (const QString &a : arquivo) {
            const QStringList c = a.split(u'|');
            const int nsr = c[0].toInt();
            linhas << (c[2] == u"ajuste" ? Ajuste671(nsr, iso(c[1]), iso(c[1]), Iso(c[1].left(2).toInt(), 1))
                                         : M671(nsr, iso(c[1]), cpf.value(c[2])));
        }
        const QStringList antes = this->gravadas();
        const Coleta c = importar(exportado(QStringLiteral("afd.txt"), Afd(linhas)));
        if (novas.isEmpty()) {
            recusado(c);
            QVERIFY2(alertaCom(c, QStringLiteral("Nada foi importado")).contains(QStringLiteral("NSR")),
                     qPrintable(c.alertas.join(" / ")));
            QCOMPARE(this->gravadas(), antes);
            QCOMPARE(ultimoNSR(), ultimo);
            QCOMPARE(numeracao(), QString());
            return;
        }
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(this->gravadas(), antes + novas);
        QCOMPARE(ultimoNSR(), arquivo.last().section(u'|', 0, 0).toInt());
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
    }

    // After the upgrade, a clock an older version read by its access log whose last two records
    // stored are one person's two presses in one minute (ids 3 and 4), which its AFD holds under
    // NSR 4 and 5 (a time adjustment at 1): its AFD's record under NSR 4 is one of them by
    // chance, those under the numbers before it are not. The first collection reads the clock
    // on by its access log: her two presses stay two, the new punch comes once.
    void primeiraColetaComDuasBatidasNoMinuto()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        sim.DefinirAFD671(Afd({Cab671(), Ajuste671(1, Iso(6, 0), Iso(6, 0), Iso(6, 1)), M671(2, Iso(8, 0), kCpfEva),
                               M671(3, Iso(8, 5), kCpfTerceiro), M671(4, Iso(12, 0), kCpfEva),
                               M671(5, Iso(12, 0), kCpfEva), M671(6, Iso(12, 5), kCpfTerceiro)}));
        const QList<Batida> acessos{{8, 0, kEva}, {8, 5, kTerceiro}, {12, 0, kEva}, {12, 0, kEva}, {12, 5, kTerceiro}};
        for (int i = 0; i < acessos.size(); ++i)
            sim.AdicionarRegistroAcesso({i + 1, Momento(acessos[i].h, acessos[i].m), acessos[i].usuario});
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, codrepfuncionario) VALUES "
                     "(2, 1, '2024-03-02', '08:00', '011122233344', 20), (2, 2, '2024-03-02', '08:05', '012345678909', 23), "
                     "(2, 3, '2024-03-02', '12:00', '011122233344', 20), (2, 4, '2024-03-02', '12:00', '011122233344', 20)");
        m_banco.exec("UPDATE rep SET ultimonsr = 4, ultimonsr_origem = NULL WHERE codrep = 2");
        apontar(sim);
        const Coleta c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|20", "2|02/03 08:05|23", "3|02/03 12:00|20", "4|02/03 12:00|20",
                                          "5|02/03 12:05|23"}));
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));
    }

    // A clock only ever read by pen drive, whose punches an older version stored (AFD 7-9, no
    // numbering kept), given the file of its next NSR: the file holds nothing stored (no NSR, no
    // punch) and goes on from them, so it imports and the clock is read on by its AFD; the
    // records stored before it stay of a numbering not known until a read holds the record under
    // the highest of them as stored (a collection from their day).
    void viaArquivoSemNadaEmComum()
    {
        SimuladorControlID sim;
        QVERIFY(relogioDosDias(sim, 4));
        gravarDoDia(7, 1, 3);
        ultimoSemNumeracao(9);
        const QStringList esperadas{"7|02/03 08:00|20", "8|02/03 08:05|23", "9|02/03 12:00|20", "10|02/03 12:05|23"};

        Coleta c = importar(exportado(QStringLiteral("afd-nsr-10.txt"),
                                      Afd({Cab671(), M671(10, isoDoDia(4), kCpfTerceiro)})));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), esperadas);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        QCOMPARE(ultimoNSR(), 10);
        QCOMPARE(m_banco.scalar(QStringLiteral("SELECT coalesce(nsr_numeracao_incerta, 0) FROM rep WHERE codrep = 2")).toInt(),
                 9);

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 0 marcação(ões) nova(s)"));
        c = receber(QStringLiteral("02/03/2024"));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 0 marcação(ões) nova(s), "
                                                  "4 já gravada(s)"));
        QCOMPARE(gravadas(), esperadas);
        QCOMPARE(m_banco.scalar(QStringLiteral("SELECT coalesce(nsr_numeracao_incerta, 0) FROM rep WHERE codrep = 2")).toInt(),
                 0);
        c = importar(exportado(QStringLiteral("afd-inteiro.txt"), afdDosDias(4)));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), esperadas);
        QCOMPARE(ultimoNSR(), 10);
    }

    // A clock an older version read by its access log (ids 1-3 stored, no numbering kept), given
    // its AFD by date from the next day (NSR 11 and 12): TERCEIRO's 12:05 (id 4, NSR 10) is in
    // neither, and the file does not go on from the punches stored, so it is refused whole; the
    // next collection, by the access log, takes every punch once.
    void arquivoQueNaoSegueAsGravadas()
    {
        SimuladorControlID sim;
        QVERIFY(relogioDosDias(sim, 6));
        gravarDoDia(1, 1, 3);
        ultimoSemNumeracao(3);
        Coleta c = importar(exportado(QStringLiteral("afd-desde-03-03.txt"),
                                      Afd({Cab671(), M671(11, isoDoDia(5), kCpfEva), M671(12, isoDoDia(6), kCpfTerceiro)})));
        QVERIFY2(alertaCom(c, QStringLiteral("Nada foi importado")).contains(QStringLiteral("começa no NSR 11")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída: 1 arquivo(s)")),
                 qPrintable(c.alertas.last()));
        QCOMPARE(marcacoesDosDias(), dias(3));
        QCOMPARE(numeracao(), QString());
        QCOMPARE(ultimoNSR(), 3);

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));
        QCOMPARE(marcacoesDosDias(), dias(6));
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));
        QCOMPARE(ultimoNSR(), 6);
    }

    // The state an earlier version left after that file: the clock read by its AFD from NSR 11, the
    // ids 1-3 stored before of a numbering not known, TERCEIRO's 12:05 (NSR 10) in neither. A
    // collection from their day and the clock's whole AFD each take it: the AFD's punches stored
    // under other numbers are passed over, each once, whoever the employee is now; the clock goes
    // on by its AFD.
    void incertasComLacuna_data()
    {
        QTest::addColumn<bool>("porArquivo");
        QTest::addColumn<bool>("readmitida");
        QTest::newRow("Via Relógio desde 02/03") << false << false;
        QTest::newRow("AFD inteiro Via Arquivo") << true << false;
        QTest::newRow("AFD inteiro, EVA readmitida") << true << true;
    }
    void incertasComLacuna()
    {
        QFETCH(bool, porArquivo);
        QFETCH(bool, readmitida);
        SimuladorControlID sim;
        QVERIFY(relogioDosDias(sim, 6));
        gravarDoDia(1, 1, 3);
        gravarDoDia(11, 5, 6);
        if (readmitida) {
            // an older version stored her PIS
            m_banco.exec("UPDATE repafdregistro3 SET pis = '55566677788' WHERE codrepfuncionario = 20");
            readmitirEva();
        }
        m_banco.exec("UPDATE rep SET ultimonsr = 12, ultimonsr_origem = 'AFD', nsr_numeracao_incerta = 3 WHERE codrep = 2");
        Coleta c = porArquivo ? importar(exportado(QStringLiteral("afd-inteiro.txt"), afdDosDias(6)))
                              : receber(QStringLiteral("02/03/2024"));
        QCOMPARE(c.alertas.last(), porArquivo ? QStringLiteral("Sincronização Concluída")
                                              : QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) "
                                                               "nova(s), 5 já gravada(s)"));
        QCOMPARE(marcacoesDosDias(), dias(6));
        QCOMPARE(m_banco.scalar("SELECT nsr FROM repafdregistro3 WHERE codrep = 2 AND horamarcacao = '12:05' "
                                "AND datamarcacao = '2024-03-02'")
                     .toInt(),
                 10);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        QCOMPARE(ultimoNSR(), 12);

        // EVA's next punch, under her code now
        baterDias(sim, 7, 7);
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QStringList esperadas = dias(7);
        if (readmitida)
            esperadas.last().replace(QStringLiteral("|20"), QStringLiteral("|30"));
        QCOMPARE(marcacoesDosDias(), esperadas);
        QCOMPARE(ultimoNSR(), 13);
    }

    // A file the program built from the access log of a clock an older version read by its AFD
    // (AFD 7-9 stored, no numbering kept) cannot show the numbering of the punches stored, and the
    // access log's ids before its own may be punches never stored: refused whole, "Último NSR" left
    // as it was, whether the file's ids end below it or above it. The next collection finds the
    // AFD's numbering and takes every punch of the clock once.
    void arquivoDosAcessosSemANumeracao_data()
    {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("ate");
        QTest::newRow("ids 5 e 6, abaixo do Último NSR") << 5 << 6;
        QTest::newRow("ids 10 e 11, acima do Último NSR") << 10 << 11;
    }
    void arquivoDosAcessosSemANumeracao()
    {
        QFETCH(int, desde);
        QFETCH(int, ate);
        SimuladorControlID sim;
        QVERIFY(relogioDosDias(sim, ate));
        gravarDoDia(7, 1, 3);
        ultimoSemNumeracao(9);
        Coleta c = importar(montadoDosAcessos(sim, desde));
        QVERIFY2(alertaCom(c, QStringLiteral("Nada foi importado")).contains(QStringLiteral("registros de acesso")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída: 1 arquivo(s)")),
                 qPrintable(c.alertas.last()));
        QCOMPARE(marcacoesDosDias(), dias(3));
        QCOMPARE(ultimoNSR(), 9);
        QCOMPARE(numeracao(), QString());

        // two punches more, then the collection
        baterDias(sim, ate + 1, ate + 2);
        c = receber();
        QCOMPARE(c.alertas.last(),
                 QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: %1 marcação(ões) nova(s)").arg(ate + 2 - 3));
        QCOMPARE(marcacoesDosDias(), dias(ate + 2));
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        QCOMPARE(ultimoNSR(), ate + 2 + 6);
    }

    // The state the earlier version left after such a file (ids 5 and 6): the clock read by its
    // access log, "Último NSR" still 9, the AFD's NSR of its third punch. A collection from the
    // day of the punches stored takes the ids before, between and after, each punch once, and
    // "Último NSR" becomes the access log's last id, from which the next collection goes on.
    void acessosComUltimoDoAfd()
    {
        SimuladorControlID sim;
        QVERIFY(relogioDosDias(sim, 8));
        gravarDoDia(7, 1, 3);
        gravarDoDia(5, 5, 6);
        m_banco.exec("UPDATE rep SET ultimonsr = 9, ultimonsr_origem = 'ACESSOS', nsr_numeracao_incerta = 9 "
                     "WHERE codrep = 2");
        Coleta c = receber(QStringLiteral("02/03/2024"));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s), "
                                                  "5 já gravada(s)"));
        QCOMPARE(marcacoesDosDias(), dias(8));
        QCOMPARE(ultimoNSR(), 8);
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));
        baterDias(sim, 9, 10);
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s)"));
        QCOMPARE(marcacoesDosDias(), dias(10));
    }

    // An older version read the clock by its AFD (NSR 7-9 stored), then, its AFD refused once, by
    // its access log from the next number (ids 10-12 stored; ids 4-9 never asked for): neither
    // numbering holds the records stored under their numbers, so the first collection stops with
    // nothing stored and says to import the whole AFD, never to register the clock again (which
    // would store every punch a second time). That import stores each missing punch once, the
    // stored ones passed over under whatever number (the AFD's 10-12 kept beside the ids 10-12,
    // and listed), and the clock goes on by its AFD.
    void duasNumeracoesGravadas()
    {
        SimuladorControlID sim;
        QVERIFY(relogioDosDias(sim, 12));
        gravarDoDia(7, 1, 3);
        gravarDoDia(10, 10, 12);
        ultimoSemNumeracao(12);
        const QStringList antes = marcacoesDosDias();
        Coleta c = receber();
        const QString alerta = alertaDoRelogio(c);
        QVERIFY2(alerta.contains(QStringLiteral("Importe o AFD inteiro do relógio Via Arquivo"))
                     && !alerta.contains(QStringLiteral("novo REP")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));
        QCOMPARE(marcacoesDosDias(), antes);
        QCOMPARE(numeracao(), QString());

        c = importar(exportado(QStringLiteral("afd-inteiro.txt"), afdDosDias(12)));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(marcacoesDosDias(), dias(12));
        QCOMPARE(c.listas.size(), 1);
        QCOMPARE(c.listas[0].Conflitos.size(), 3);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        QCOMPARE(ultimoNSR(), 18);

        baterDias(sim, 13, 13);
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(marcacoesDosDias(), dias(13));
        QCOMPARE(ultimoNSR(), 19);
    }

    // The first collection after the upgrade of a clock an older version read by its AFD, whose
    // AFD request answers 404 once: the access log is not taken for its numbering unless it holds
    // the stored records, so the clock stops with nothing stored, and the next collection finds
    // the AFD and takes every punch, each once.
    void primeiraColetaAfd404UmaVez()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        const QString afd = aposAtualizacao(sim, QStringLiteral("AFD"));
        const QStringList antes = gravadas();
        sim.FalharUmaVez(QStringLiteral("get_afd"), 404, {});
        Coleta c = receber();
        QVERIFY2(alertaDoRelogio(c).contains(QStringLiteral("404")) && alertaDoRelogio(c).contains(QStringLiteral("NSR 4")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")), qPrintable(c.alertas.last()));
        QCOMPARE(gravadas(), antes);
        QCOMPARE(numeracao(), QString());
        QCOMPARE(ultimoNSR(), 4);

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
        sim.DefinirAFD671(afd + M671(6, Iso(17, 5), kCpfTerceiro) + QStringLiteral("\r\n"));
        sim.AdicionarRegistroAcesso({5, Momento(17, 5), kTerceiro});
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), antes + QStringList({"5|02/03 12:05|23", "6|02/03 17:05|23"}));
        QCOMPARE(ultimoNSR(), 6);
    }

    // After the upgrade, a clock an older version read by its access log, whose AFD numbers the
    // first punches alike but ends below the highest NSR stored: the AFD does not hold that
    // record, so the clock goes on by its access log, from the next id.
    void primeiraColetaAfdAcabaAntes()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        sim.DefinirAFD671(Afd({Cab671(), M671(1, Iso(8, 0), kCpfEva), M671(2, Iso(8, 5), kCpfTerceiro),
                               M671(3, Iso(12, 0), kCpfEva)}));
        sim.AdicionarRegistroAcesso({1, Momento(8, 0), kEva});
        sim.AdicionarRegistroAcesso({2, Momento(8, 5), kTerceiro});
        sim.AdicionarRegistroAcesso({3, Momento(12, 0), kEva});
        sim.AdicionarRegistroAcesso({4, Momento(12, 5), kTerceiro});
        sim.AdicionarRegistroAcesso({5, Momento(13, 0), kEva});
        m_banco.exec("INSERT INTO repafdregistro3 (codrep, nsr, datamarcacao, horamarcacao, pis, codrepfuncionario) VALUES "
                     "(2, 1, '2024-03-02', '08:00', '011122233344', 20), (2, 2, '2024-03-02', '08:05', '012345678909', 23), "
                     "(2, 3, '2024-03-02', '12:00', '011122233344', 20), (2, 4, '2024-03-02', '12:05', '012345678909', 23)");
        m_banco.exec("UPDATE rep SET ultimonsr = 4, ultimonsr_origem = NULL WHERE codrep = 2");
        apontar(sim);
        const QStringList antes = gravadas();
        const Coleta c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));
        QCOMPARE(gravadas(), antes + QStringList{"5|02/03 13:00|20"});
        QCOMPARE(ultimoNSR(), 5);
    }

    // "Via Arquivo" for a clock read by its access log (no AFD route at the first
    // collection): the AFD the user exported numbers the same punches otherwise, so it is
    // refused whole; the next collection goes on from the access log's next id, nothing skipped
    // nor stored twice. The file the program built from the access log is of the clock's
    // numbering: read again, it stores nothing new.
    void viaArquivoPelosAcessos()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        bater(sim, 1, 3);
        // a firmware without the AFD route at the first collection
        sim.FalharUmaVez(QStringLiteral("get_afd"), 404, {});
        apontar(sim);
        Coleta c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));

        bater(sim, 4, 5);
        c = importar(exportado(QStringLiteral("afd-pelos-acessos.txt"), afdAte(5)));
        recusado(c);
        QCOMPARE(gravadas(), numeradas(3, false));
        QCOMPARE(ultimoNSR(), 3);
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));

        bater(sim, 6, 6);
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), numeradas(6, false));
        QCOMPARE(ultimoNSR(), 6);

        c = importar(montadoDosAcessos(sim));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), numeradas(6, false));
        QCOMPARE(ultimoNSR(), 6);
        QCOMPARE(numeracao(), QStringLiteral("ACESSOS"));
    }

    // The reverse: a clock read by its AFD. A file the program built from its access log is
    // refused whole; the AFD the user exported stores its new punches and moves the last NSR,
    // from which the next collection goes on: nothing skipped nor stored twice.
    void viaArquivoPeloAfd()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        bater(sim, 1, 3);
        apontar(sim);
        Coleta c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));
        QCOMPARE(numeracao(), QStringLiteral("AFD"));

        bater(sim, 4, 5);
        c = importar(montadoDosAcessos(sim));
        recusado(c);
        QCOMPARE(gravadas(), numeradas(3, true));
        QCOMPARE(ultimoNSR(), 3);

        c = importar(exportado(QStringLiteral("afd-pelo-afd.txt"), afdAte(5)));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), numeradas(5, true));
        QCOMPARE(ultimoNSR(), 6);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));

        bater(sim, 6, 6);
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 1 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), numeradas(6, true));
        QCOMPARE(ultimoNSR(), 7);
    }

    // A file imported for a clock nothing was collected from gives it the file's numbering, which
    // the next collection reads on.
    void viaArquivoRelogioNovo_data()
    {
        QTest::addColumn<bool>("peloAfd");
        QTest::newRow("AFD exportado do relógio") << true;
        QTest::newRow("montado dos registros de acesso") << false;
    }
    void viaArquivoRelogioNovo()
    {
        QFETCH(bool, peloAfd);
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        bater(sim, 1, 3);
        const QString arquivo = peloAfd ? exportado(QStringLiteral("afd-novo.txt"), afdAte(3)) : montadoDosAcessos(sim);
        apontar(sim);
        Coleta c = importar(arquivo);
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída"));
        QCOMPARE(gravadas(), numeradas(3, peloAfd));
        QCOMPARE(numeracao(), peloAfd ? QStringLiteral("AFD") : QStringLiteral("ACESSOS"));

        bater(sim, 4, 5);
        sim.LimparRequisicoes();
        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s)"));
        QCOMPARE(sim.Rotas().contains(QStringLiteral("get_afd")), peloAfd);
        QCOMPARE(sim.Rotas().contains(QStringLiteral("load_objects")), !peloAfd);
        QCOMPARE(gravadas(), numeradas(5, peloAfd));
    }

    // The clock's CPF table cannot be read once: nothing of that run is stored (never a punch
    // without its employee for good), the user is told why, and the next run takes them.
    void cpfsNaoLidosUmaVez()
    {
        SimuladorControlID::Opcoes opcoes;
        opcoes.personalidade = SimuladorControlID::Personalidade::IdFace;
        SimuladorControlID sim(opcoes);
        QVERIFY(sim.Iniciar());
        sim.AdicionarCpf(kEva, QStringLiteral("111.222.333-44"));
        sim.AdicionarCpf(kTerceiro, QStringLiteral("123.456.789-09"));
        tresAcessos(sim);
        sim.FalharUmaVez(QStringLiteral("load_objects"), 500, "{\"error\":\"falha interna\"}", QStringLiteral("c_users"));
        apontar(sim);
        Coleta c = receber();
        QCOMPARE(gravadas(), QStringList());
        QCOMPARE(ultimoNSR(), 0);
        const QString alerta = alertaDoRelogio(c);
        QVERIFY2(alerta.contains(QStringLiteral("CPF")) && alerta.contains(QStringLiteral("falha interna")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 3 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|20", "2|02/03 12:00|20", "3|02/03 13:00|23"}));
        QCOMPARE(ultimoNSR(), 3);
    }

    // One request of a collection fails once (an error reply, or a reply cut short), on a clock
    // read by its AFD and on one read by its access log, three punches stored and three new:
    // the failed run stores only whole records, moves "Último NSR" no further than them and
    // says so; the next run takes the rest, every punch once, in the clock's own numbering.
    void umPedidoFalhaUmaVez_data()
    {
        QTest::addColumn<bool>("peloAfd");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("tomadas");     // of the three new punches, by the failed run
        QTest::addColumn<QString>("motivo");  // in the clock's message; empty: the run is complete
        QTest::addColumn<int>("vezes");       // failures queued on the route
        // The AFD from NSR 4 as the clock gives it, its last line cut in the middle.
        const QByteArray cortado = (QStringList{Cab671(), Ajuste671(4, Iso(13, 30), Iso(13, 30), Iso(13, 31)),
                                                M671(5, Iso(13, 40), kCpfEva)}
                                        .join(QStringLiteral("\r\n"))
                                    + QStringLiteral("\r\n") + M671(6, Iso(14, 0), kCpfTerceiro).left(30))
                                       .toLatin1();
        const QByteArray erro = "{\"error\":\"falha interna\"}";
        // The login refused at the time setting that opens the collection: the AFD's own login
        // is a new one.
        QTest::newRow("AFD: login uma vez") << true << "login" << "" << 500 << erro << 3 << "" << 1;
        QTest::newRow("AFD: login da leitura") << true << "login" << "" << 500 << erro << 0 << "falha interna" << 2;
        QTest::newRow("AFD: sessão") << true << "session_is_valid" << "" << 500 << erro << 3 << "" << 1;
        QTest::newRow("AFD: acerto da hora") << true << "set_system_date_time" << "" << 500 << erro << 3 << "" << 1;
        QTest::newRow("AFD: AFD cortado numa linha") << true << "get_afd" << "" << 200 << cortado << 1 << "" << 1;
        QTest::newRow("AFD: AFD cortado no cabeçalho") << true << "get_afd" << "" << 200 << cortado.left(200) << 0
                                                       << "leiaute" << 1;
        QTest::newRow("acessos: login da leitura") << false << "login" << "" << 500 << erro << 0 << "falha interna"
                                                   << 2;
        QTest::newRow("acessos: registros") << false << "load_objects" << "access_logs" << 500 << erro << 0
                                            << "falha interna" << 1;
        QTest::newRow("acessos: registros cortados") << false << "load_objects" << "access_logs" << 200
                                                     << QByteArray("{\"access_logs\":[{\"id\":4,\"time\":17") << 0
                                                     << "registros de acesso" << 1;
    }
    void umPedidoFalhaUmaVez()
    {
        QFETCH(bool, peloAfd);
        QFETCH(QString, rota);
        QFETCH(QString, objeto);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, tomadas);
        QFETCH(QString, motivo);
        QFETCH(int, vezes);
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        bater(sim, 1, 6);
        tresGravadas(peloAfd ? QStringLiteral("AFD") : QStringLiteral("ACESSOS"));
        for (int i = 0; i < vezes; ++i)
            sim.FalharUmaVez(rota, status, corpo, objeto);
        apontar(sim);
        Coleta c = receber();
        QCOMPARE(gravadas(), numeradas(3 + tomadas, peloAfd));
        QCOMPARE(ultimoNSR(), tomadas == 0 ? 3 : peloAfd ? nsrNoAfd(3 + tomadas) : 3 + tomadas);
        if (motivo.isEmpty()) {
            QCOMPARE(c.alertas.last(),
                     QStringLiteral("Sincronização Concluída") + (tomadas > 0 ? QStringLiteral("\r\nRELOGIO 671: %1 "
                                                                                               "marcação(ões) nova(s)")
                                                                                    .arg(tomadas)
                                                                              : QString()));
        } else {
            QVERIFY2(alertaDoRelogio(c).contains(motivo), qPrintable(c.alertas.join(" / ")));
            QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")),
                     qPrintable(c.alertas.last()));
        }

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: %1 marcação(ões) nova(s)")
                                       .arg(3 - tomadas));
        QCOMPARE(gravadas(), numeradas(6, peloAfd));
        QCOMPARE(ultimoNSR(), peloAfd ? 7 : 6);
        QCOMPARE(numeracao(), peloAfd ? QStringLiteral("AFD") : QStringLiteral("ACESSOS"));
    }

    // The first collection of a clock that holds an AFD, whose AFD request fails once: nothing
    // is taken from its access log, whose ids would become the clock's numbering for good (its
    // punches stored under numbers that are not their NSRs, its exported AFD refused); the
    // next collection reads the AFD.
    void primeiraColetaAfdRecusadoUmaVez()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        cpfs(sim);
        bater(sim, 1, 5);
        sim.FalharUmaVez(QStringLiteral("get_afd"), 500, "{\"error\":\"memoria cheia\"}");
        apontar(sim);
        Coleta c = receber();
        QVERIFY(!sim.Rotas().contains(QStringLiteral("load_objects")));
        QCOMPARE(gravadas(), QStringList());
        QCOMPARE(ultimoNSR(), 0);
        QCOMPARE(numeracao(), QString());
        QVERIFY2(alertaDoRelogio(c).contains(QStringLiteral("memoria cheia")), qPrintable(c.alertas.join(" / ")));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")), qPrintable(c.alertas.last()));

        c = receber();
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 5 marcação(ões) nova(s)"));
        QCOMPARE(gravadas(), numeradas(5, true));
        QCOMPARE(ultimoNSR(), 6);
        QCOMPARE(numeracao(), QStringLiteral("AFD"));
    }

    // A clock without an access log whose AFD request fails: its own reason is shown, not the
    // access-log route's 404.
    void afdRecusadoSemRegistrosDeAcesso()
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        sim.ForcarResposta(QStringLiteral("get_afd"), 500, "{\"error\":\"memoria cheia\"}");
        sim.ForcarResposta(QStringLiteral("load_objects"), 404, {});
        apontar(sim);
        const Coleta c = receber();
        // The clock's address is no status: a port such as 40497 holds a "404" of its own.
        const QString alerta = alertaDoRelogio(c).remove(QStringLiteral("127.0.0.1:%1").arg(sim.Porta()));
        QVERIFY2(alerta.contains(QStringLiteral("memoria cheia")) && !alerta.contains(QStringLiteral("404")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));
        QCOMPARE(gravadas(), QStringList());
    }

    // Every access log is stored or listed under its own id with its reason: an id or time no
    // record holds, a CPF that cannot be read (never stored as another's), an id past the nine
    // digits of the AFD's NSR (the user told once; the clock not collected whole), an id the
    // clock repeats.
    void registrosDeAcessoIlegiveis()
    {
        SimuladorControlID::Opcoes opcoes;
        opcoes.personalidade = SimuladorControlID::Personalidade::IdFace;
        SimuladorControlID sim(opcoes);
        QVERIFY(sim.Iniciar());
        // one reply for both reads, as the clock wrote it
        const QString t = QString::number(Momento(8, 0));
        const QString logs =
            "{\"id\":1,\"time\":" + t + ",\"user_id\":7},{\"id\":0,\"time\":" + t + ",\"user_id\":7},"
            "{\"id\":-7,\"time\":" + t + ",\"user_id\":7},{\"id\":\"abc\",\"time\":" + t + ",\"user_id\":7},"
            "{\"id\":4,\"time\":0,\"user_id\":7},{\"id\":5,\"time\":-5,\"user_id\":7},"
            "{\"id\":6,\"time\":\"abc\",\"user_id\":7},{\"id\":7,\"user_id\":7},"
            "{\"id\":8,\"time\":" + t + ",\"user_id\":9},{\"id\":9,\"time\":" + t + ",\"user_id\":10},"
            "{\"id\":10,\"time\":" + t + ",\"user_id\":11},{\"id\":11,\"time\":" + QString::number(Momento(12, 0))
            + ",\"user_id\":7},{\"id\":12,\"time\":" + QString::number(Momento(12, 5)) + ",\"user_id\":12},"
            "{\"id\":1000000003,\"time\":" + QString::number(Momento(13, 0)) + ",\"user_id\":7},"
            "{\"id\":1000000004,\"time\":" + QString::number(Momento(17, 0)) + ",\"user_id\":7},"
            "{\"id\":11,\"time\":" + QString::number(Momento(12, 30)) + ",\"user_id\":7}";
        sim.ForcarResposta(QStringLiteral("load_objects"), 200,
                           ("{\"c_users\":[{\"user_id\":7,\"cpf\":\"111.222.333-44\"},{\"user_id\":9,\"cpf\":\"ABC\"},"
                            "{\"user_id\":10,\"cpf\":18446744073709551616},{\"user_id\":11,\"cpf\":\"?2345678909\"}],"
                            "\"access_logs\":[" + logs + "]}")
                               .toUtf8());
        apontar(sim);
        const Coleta c = receber();
        // user 12 has no CPF on the clock: stored without employee, and listed as such
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|20", "11|02/03 12:00|20", "12|02/03 12:05|0"}));
        QCOMPARE(ultimoNSR(), 12);
        QCOMPARE(c.listas.size(), 1);
        QStringList listados, motivos;
        for (const TLinhaRejeitada &r : c.listas[0].Rejeitadas) {
            listados << r.NSR;
            motivos << r.Motivo;
        }
        // a number the clock repeats is named as the clock wrote it, never by a line of a file
        QCOMPARE(listados,
                 QStringList({"0", "-7", "abc", "4", "5", "6", "7", "8", "9", "10", "1000000003", "1000000004", "11"}));
        QVERIFY2(motivos[12].contains(QStringLiteral("repetiu o número 11")) && !motivos[12].contains(QStringLiteral("linha")),
                 qPrintable(motivos[12]));
        const QStringList campos{"id", "id", "id", "time", "time", "time", "time", "cpf", "cpf", "cpf", "id", "id"};
        for (int i = 0; i < campos.size(); ++i)
            QVERIFY2(motivos[i].contains(u'"' + campos[i] + u'"'), qPrintable(motivos[i]));
        QVERIFY2(motivos[7].contains(QStringLiteral("ABC")) && motivos[8].contains(QStringLiteral("18446744073709551616"))
                     && motivos[9].contains(QStringLiteral("?2345678909")),
                 qPrintable(motivos.join(" / ")));
        QCOMPARE(c.listas[0].NaoEncontrados.size(), 1);
        QCOMPARE(c.listas[0].NaoEncontrados[0].NSR, QStringLiteral("12"));
        // the ids past the NSR: one message for the clock, and the run is not complete
        QStringList sobreNSR;
        for (const QString &a : c.alertas)
            if (a.contains(QStringLiteral("999999999")))
                sobreNSR << a;
        QCOMPARE(sobreNSR.size(), 1);
        QVERIFY2(sobreNSR[0].startsWith(QStringLiteral("REP RELOGIO 671: ")) && sobreNSR[0].contains(QStringLiteral("2 ")),
                 qPrintable(sobreNSR[0]));
        QVERIFY2(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída"))
                     && c.alertas.last().endsWith(QStringLiteral("RELOGIO 671: 3 marcação(ões) nova(s)")),
                 qPrintable(c.alertas.last()));
    }

    // The start date answered before the collection is honoured on the access-log route too: a
    // log refused once is fetched again from that day once the clock can give it.
    void dataInicialNosRegistrosDeAcesso()
    {
        SimuladorControlID::Opcoes opcoes;
        opcoes.personalidade = SimuladorControlID::Personalidade::IdFace;
        SimuladorControlID sim(opcoes);
        QVERIFY(sim.Iniciar());
        sim.AdicionarCpf(kEva, QStringLiteral("111.222.333-44"));
        sim.AdicionarCpf(kTerceiro, QJsonValue(1e300));
        sim.AdicionarRegistroAcesso({1, Momento(8, 0), kTerceiro});
        sim.AdicionarRegistroAcesso({2, Momento(12, 0), kEva});
        sim.AdicionarRegistroAcesso({3, Momento(13, 0), kEva});
        apontar(sim);
        Coleta c = receber();
        QCOMPARE(gravadas(), QStringList({"2|02/03 12:00|20", "3|02/03 13:00|20"}));
        QCOMPARE(ultimoNSR(), 3);
        // the CPF put right on the clock (a later row of its table wins)
        sim.AdicionarCpf(kTerceiro, QStringLiteral("123.456.789-09"));
        sim.AdicionarRegistroAcesso({4, Momento(17, 0), kEva});
        c = receber(QStringLiteral("02/03/2024"));
        QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s), "
                                                  "2 já gravada(s)"));
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|23", "2|02/03 12:00|20", "3|02/03 13:00|20", "4|02/03 17:00|20"}));
        QCOMPARE(ultimoNSR(), 4);
    }
};

QTEST_MAIN(TstColetaControlID)
#include "tst_coletacontrolid.moc"
