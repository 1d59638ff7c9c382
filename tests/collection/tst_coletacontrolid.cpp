#include "afdteste.h"
#include "bancoprogramateste.h"
#include "collection/comunicacao.h"
#include "collection/importacaoafd.h"
#include "collection/selecionarep.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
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

    // One collection of the only active clock, the start date answered with data.
    Coleta receber(const QString &data = {})
    {
        Coleta c;
        PromptRecorder prompts;
        prompts.padrao = true;
        cFuncoesModuloREP_Comunicacao::DefinirDM(std::make_unique<TDMREP_Comunicacao>(m_banco.db()));
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial([data](const QString &) { return data; });
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados(
            [&c](const TResultadoImportacaoAFD &r) { c.listas << r; });
        NaJanelaModal<TFSelecionaREP>([](TFSelecionaREP *j) {
            QVERIFY(j);
            j->BtnConfirmar->click();
        });
        cFuncoesModuloREP_Comunicacao::ReceberMarcacoes();
        cFuncoesModuloREP_Comunicacao::DefinirPerguntaDataInicial({});
        cFuncoesModuloREP_Comunicacao::DefinirExibicaoNaoEncontrados({});
        cFuncoesModuloREP_Comunicacao::LiberarDM();
        c.alertas = prompts.textos();
        return c;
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
    static QString alertaDoRelogio(const Coleta &c)
    {
        for (const QString &a : c.alertas)
            if (a.startsWith(QStringLiteral("REP RELOGIO 671: ")))
                return a;
        return {};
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
        m_banco.exec("DELETE FROM repafdregistro3; DELETE FROM vinculorepfuncionario; DELETE FROM repfuncionario; "
                     "DELETE FROM rep");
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

    // Which route a clock with punches stored is read by: the numbering its last NSR is in. A
    // clock last collected by an older version (no numbering kept) is read through its access
    // logs only when it has no AFD route.
    void numeracaoDoRelogio_data()
    {
        QTest::addColumn<bool>("idface");
        QTest::addColumn<QString>("origem");    // of the last NSR; empty: not kept
        QTest::addColumn<bool>("afdFalha");     // the AFD request answers 500 once
        QTest::addColumn<bool>("pedeAfd");
        QTest::addColumn<bool>("pedeAcessos");
        QTest::addColumn<QStringList>("novas");
        QTest::addColumn<QString>("origemDepois");
        const QStringList doAfd{"5|02/03 13:40|20", "6|02/03 14:00|23"};
        const QStringList dosAcessos{"4|02/03 13:40|20", "5|02/03 14:00|23"};
        QTest::newRow("pelo AFD, AFD recusado") << false << "AFD" << true << true << false << QStringList() << "AFD";
        QTest::newRow("pelo AFD") << false << "AFD" << false << true << false << doAfd << "AFD";
        QTest::newRow("versao anterior, AFD recusado") << false << "" << true << true << false << QStringList() << "";
        QTest::newRow("versao anterior, com AFD") << false << "" << false << true << false << doAfd << "AFD";
        QTest::newRow("versao anterior, sem rota de AFD") << true << "" << false << true << true << dosAcessos
                                                          << "ACESSOS";
        QTest::newRow("pelos registros de acesso") << false << "ACESSOS" << false << false << true << dosAcessos
                                                   << "ACESSOS";
    }
    void numeracaoDoRelogio()
    {
        QFETCH(bool, idface);
        QFETCH(QString, origem);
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
        apontar(sim);
        const Coleta c = receber();
        QCOMPARE(sim.Rotas().contains(QStringLiteral("get_afd")), pedeAfd);
        QCOMPARE(sim.Rotas().contains(QStringLiteral("load_objects")), pedeAcessos);
        QCOMPARE(gravadas(), QStringList({"1|02/03 08:00|20", "2|02/03 12:00|20", "3|02/03 13:00|23"}) + novas);
        QCOMPARE(m_banco.scalar(QStringLiteral("SELECT coalesce(ultimonsr_origem, '') FROM rep WHERE codrep = 2"))
                     .toString(),
                 origemDepois);
        if (afdFalha) {
            QVERIFY2(alertaDoRelogio(c).contains(QStringLiteral("memoria cheia")), qPrintable(c.alertas.join(" / ")));
            QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));
        } else {
            QCOMPARE(c.alertas.last(), QStringLiteral("Sincronização Concluída\r\nRELOGIO 671: 2 marcação(ões) nova(s)"));
        }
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
        const QString alerta = alertaDoRelogio(c);
        QVERIFY2(alerta.contains(QStringLiteral("memoria cheia")) && !alerta.contains(QStringLiteral("404")),
                 qPrintable(c.alertas.join(" / ")));
        QVERIFY(c.alertas.last().startsWith(QStringLiteral("Sincronização não concluída")));
        QCOMPARE(gravadas(), QStringList());
    }

    // Every access log is stored or listed under its own id with its reason: an id or time no
    // record holds, a CPF that cannot be read (never stored as another's), an id past the nine
    // digits of the AFD's NSR (the user told once; the clock not collected whole).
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
            "{\"id\":1000000004,\"time\":" + QString::number(Momento(17, 0)) + ",\"user_id\":7}";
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
        QCOMPARE(listados, QStringList({"0", "-7", "abc", "4", "5", "6", "7", "8", "9", "10", "1000000003", "1000000004"}));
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
