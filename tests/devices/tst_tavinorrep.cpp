// The dispatcher between the RWTech clock simulator (TCP driver) and the vendor stand-in
// library: which driver each model reaches for each operation, the events around every
// operation, and the events when a driver raises.
#include "bibliotecasimulada.h"
#include "devices/tavinorrep.h"
#include "devices/vendor/rwtechdllfuncoes.h"
#include "rwtech/simuladorrwtech.h"

#include <QtTest>

#include <memory>

namespace {

const QString kChave = QStringLiteral("2b7e151628aed2a6abf7158809cf4f3c");
const QString kPis = QStringLiteral("12345678901");

TUsuarios umUsuario()
{
    TUsuarios l;
    TUsuario &u = l.New();
    u.name = QStringLiteral("Ana");
    u.pis = kPis;
    u.code = 7;
    u.templates.New().Digital = QString(1600, u'a');
    return l;
}

// Runs the operation of the command value with fixed arguments; the result as a variant.
QVariant executar(TTavinorREP &rep, int comando)
{
    TUsuarios usuarios = umUsuario();
    QDate ini(2000, 1, 1), fim(2000, 1, 2);
    TListaMarcacoes marcacoes;
    int total = -1;
    switch (comando) {
    case TLerQtdPapel:
        return rep.LerQuantidadePapel();
    case TLerQtdPoucoPapel:
        return rep.LerQuantidadePoucoPapel();
    case TLerHorariodeVerao:
        rep.LerHorariodeVerao(ini, fim);
        return QVariantList{ini, fim};
    case TLerPapelEnroscado:
        return rep.LerPapelEnroscado();
    case TLerEmpregador:
        return rep.LerEmpregador();
    case TLerFuncionarios:
        return rep.LerFuncionarios(usuarios, TListaPIS());
    case TLerDigital:
        return rep.LerDigital(usuarios);
    case TLerMarcacoes: {
        const bool r = rep.LerMarcacoes(1, marcacoes, total);
        return QVariantList{r, marcacoes.Count(), total};
    }
    case TEnviarDataHora:
        return rep.EnviarDataHora();
    case TEnviarHorarioVerao:
        return rep.EnviarHorarioVerao(QDate(2024, 11, 3), QDate(2025, 2, 16));
    case TEnviarQTDPapel:
        return rep.EnviarQTDPapel(300);
    case TEnviarQTDPoucoPapel:
        return rep.EnviarQTDPoucoPapel(5);
    case TEnviarEmpregador:
        return rep.EnviarEmpregador();
    case TEnviarFuncionario:
        return rep.EnviarFuncionario(usuarios);
    case TEnviarDigital:
        return rep.EnviarDigital(usuarios);
    case TExcluirFuncionario:
        return rep.ExcluirFuncionario(kPis);
    }
    return QVariant();
}

// Display names for the data rows; the loop in despacho_data indexes this table and the two below
// by command value, so entry c of each must belong to the command whose value is c, and all three
// hold 16 entries.
const char *const kNomes[] = {"LerQuantidadePapel", "LerQuantidadePoucoPapel", "LerHorariodeVerao",
                              "LerPapelEnroscado", "LerEmpregador", "LerFuncionarios", "LerDigital", "LerMarcacoes",
                              "EnviarDataHora", "EnviarHorarioVerao", "EnviarQTDPapel", "EnviarQTDPoucoPapel",
                              "EnviarEmpregador", "EnviarFuncionario", "EnviarDigital", "ExcluirFuncionario"};

// The first frame the TCP driver sends for each operation: command code, and for the user
// write its flag ("W" write, "x" delete).
const char *const kFrameTcp[] = {"b0", "b2", "94", "fe", "ab", "bd", "ad", "f0",
                                 "91", "93", "af", "b1", "bc", "be/57", "bf", "be/78"};

// The vendor library's calls for each operation (configura with its command letters).
const QStringList kChamadasDll[] = {{"configura/LP"}, {"configura/LO"}, {"configura/LH"}, {}, {"leEmpregadorTCP"},
                                    {"leTrabalhadorTCP"}, {}, {"recebeMarcacoesTCP", "fecharComunicacao"}, {}, {},
                                    {}, {}, {}, {"enviaTrabalhadorTCP"}, {}, {}};

}

// Checks how TTavinorREP routes each operation by model, through a real TCP simulator and a
// scripted vendor library, and which events it fires around the call and when a driver raises.
class TstTavinorRep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void despacho_data();
    void despacho();
    void resultadosRepassados();
    void semEventos();
    void falhaDoDriver_data();
    void falhaDoDriver();

private:
    // Frames the simulator received, each as its first frame's code (and user flag).
    QStringList framesRecebidos();
    QStringList chamadasDll();
    void ligarEventos();

    // Built once in initTestCase and kept for every test, while the simulator and the dispatcher
    // are rebuilt in init for each test.
    std::unique_ptr<BibliotecaSimulada> m_stub;
    std::unique_ptr<SimuladorRWTech> m_sim;
    std::unique_ptr<TTavinorREP> m_rep;
    // Filled by the handlers from ligarEventos, one "envia:N" or "fim:N" entry per event, so tests
    // can compare the exact order of events.
    QStringList m_eventos;
};

void TstTavinorRep::initTestCase()
{
    // The library is loaded once for the whole run, so CarregarDLL must succeed here or no test
    // that uses the library can pass.
    m_stub = std::make_unique<BibliotecaSimulada>("PRX_AUTHOTELCOM");
    m_stub->apontar(QStringLiteral("authotelcom"), QStringLiteral(PRX_STUB_AUTHOTELCOM));
    QVERIFY(CarregarDLL());
}

void TstTavinorRep::init()
{
    // An empty script at the start of each test, so replies queued by one test are not left for
    // the next.
    m_stub->roteiro({});
    m_sim = std::make_unique<SimuladorRWTech>();
    m_sim->definirChave(kChave);
    m_rep = std::make_unique<TTavinorREP>();
    m_rep->IP = QStringLiteral("127.0.0.1");
    // iniciar returns the port the simulator listens on, and the TCP driver connects to that port
    // on 127.0.0.1.
    m_rep->REPRwTech.Porta = QString::number(m_sim->iniciar());
    m_rep->REPRwTech.Chave = kChave;
    m_rep->REPRwTech.CPF = QStringLiteral("123.456.789-01");
    m_rep->REPRwTech.TimeoutConexao = 2000;
    m_rep->REPRwTech.TimeoutLeitura = 2000;
    // A numeric port that falhaDoDriver replaces with "30a0" to make the library path raise.
    m_rep->RepRWTechDLL.Porta = QStringLiteral("3000");
    m_rep->Empregador.CNPJCPF = QStringLiteral("00.987.654/0001-88");
    m_rep->Empregador.Nome = QStringLiteral("Padaria Pão Quente Ltda");
    m_rep->Empregador.Endereco = QStringLiteral("Rua das Flores, 100");
    m_eventos.clear();
}

void TstTavinorRep::cleanup()
{
    // The dispatcher is released before the simulator it may still be connected to.
    m_rep.reset();
    m_sim.reset();
}

void TstTavinorRep::ligarEventos()
{
    // Each handler records the command value as an int, so despacho can compare it with the row's
    // comando column.
    m_rep->OnEnviaComando = [this](TComando c) { m_eventos << QStringLiteral("envia:%1").arg(int(c)); };
    m_rep->OnFinalizaComando = [this](TComando c) { m_eventos << QStringLiteral("fim:%1").arg(int(c)); };
}

QStringList TstTavinorRep::framesRecebidos()
{
    QStringList r;
    // No connection means the TCP driver was never reached, which gives an empty list; a
    // connection with no request gives a marker text instead, so the row fails visibly.
    if (m_sim->conexoes() == 0)
        return r;
    m_sim->aguardarOcioso(2000);
    const QList<QByteArray> pedidos = m_sim->pedidos();
    if (pedidos.isEmpty())
        return {QStringLiteral("conexão sem pedido")};
    const QByteArray &p = pedidos.first();
    // Byte 5 of the first request is the command code as two hex digits; for 0xBE the byte at
    // offset 20 is added, so a frame with 0xBE and 0x57 at those offsets gives "be/57".
    QString s = QString::fromLatin1(p.mid(5, 1).toHex());
    if (static_cast<quint8>(p.at(5)) == 0xBE)
        s += u'/' + QString::fromLatin1(p.mid(20, 1).toHex());
    return {s};
}

QStringList TstTavinorRep::chamadasDll()
{
    QStringList r;
    for (const ChamadaBiblioteca &c : m_stub->chamadas())
        r << (c.entrada == QLatin1String("configura") ? c.entrada + u'/' + c.argumentos.value(0) : c.entrada);
    return r;
}

void TstTavinorRep::despacho_data()
{
    QTest::addColumn<int>("modelo");
    QTest::addColumn<int>("comando");
    QTest::addColumn<QStringList>("tcp");
    QTest::addColumn<QStringList>("dll");
    // Two rows per command: the TCP model, which expects one frame and no library calls, and a
    // library model, which expects no frame and the calls from kChamadasDll.
    for (int c = 0; c <= TExcluirFuncionario; ++c) {
        QTest::addRow("%s TCP", kNomes[c]) << int(TcMRWTech) << c << QStringList{QString::fromLatin1(kFrameTcp[c])}
                                            << QStringList();
        // Both ends of the vendor-library range.
        const TModeloREP dll = c % 2 ? TcMRW_BioProx_C : TcMRW_Card;
        QTest::addRow("%s biblioteca", kNomes[c]) << int(dll) << c << QStringList() << kChamadasDll[c];
    }
    // Models that reach no driver, including the bare value 15; each is still expected to fire
    // both events while producing no frame and no call.
    const std::pair<const char *, int> semDriver[] = {
        {"TcMNenhum", TcMNenhum}, {"TcMControlID", TcMControlID}, {"TcHenry", TcHenry}, {"TcProveu", TcProveu},
        {"valor desconhecido", 15}};
    for (const auto &[nome, modelo] : semDriver) {
        QTest::addRow("%s EnviarDataHora", nome) << modelo << int(TEnviarDataHora) << QStringList() << QStringList();
        QTest::addRow("%s LerMarcacoes", nome) << modelo << int(TLerMarcacoes) << QStringList() << QStringList();
    }
}

// Every operation fires its own command value before and after, and reaches the driver of
// the model (and only that one) with the operation of the same name.
void TstTavinorRep::despacho()
{
    QFETCH(int, modelo);
    QFETCH(int, comando);
    QFETCH(QStringList, tcp);
    QFETCH(QStringList, dll);
    m_rep->Modelo = static_cast<TModeloREP>(modelo);
    // The library driver reads its own model field, so it is given the same model as the
    // dispatcher.
    m_rep->RepRWTechDLL.Modelo = m_rep->Modelo;
    ligarEventos();
    // The result is ignored here; resultadosRepassados checks values.
    executar(*m_rep, comando);
    QCOMPARE(m_eventos, QStringList({QStringLiteral("envia:%1").arg(comando), QStringLiteral("fim:%1").arg(comando)}));
    QCOMPARE(framesRecebidos(), tcp);
    QCOMPARE(chamadasDll(), dll);
}

// Results and the caller's variables travel through unchanged; a model that reaches no driver
// gives false or 0 and leaves the caller's values as they were.
void TstTavinorRep::resultadosRepassados()
{
    SimuladorRWTech::Ajustes a;
    // 12500 set here comes back from LerQuantidadePapel as 12.5.
    a.papelMm = 12500;
    a.inicioVerao = QDate(2024, 11, 3);
    a.fimVerao = QDate(2025, 2, 16);
    m_sim->definirAjustes(a);
    m_sim->adicionarMarcacao(1, 12345678901, QDateTime(QDate(2025, 3, 5), QTime(7, 9)));
    m_sim->adicionarMarcacao(2, 12345678901, QDateTime(QDate(2025, 3, 5), QTime(12, 0)));

    m_rep->Modelo = TcMRWTech;
    QCOMPARE(m_rep->LerQuantidadePapel(), 12.5);
    QCOMPARE(executar(*m_rep, TLerHorariodeVerao), QVariant(QVariantList{QDate(2024, 11, 3), QDate(2025, 2, 16)}));
    // Two marks were added, so the read returns true, the list holds 2 entries and the total is 2.
    QCOMPARE(executar(*m_rep, TLerMarcacoes), QVariant(QVariantList{true, 2, 2}));
    QVERIFY(m_rep->EnviarEmpregador());
    // Clearing the employer makes sure the values checked below come from the clock and not from
    // init.
    m_rep->Empregador = TEmpregador();
    QVERIFY(m_rep->LerEmpregador());
    QCOMPARE(m_rep->Empregador.Nome, QStringLiteral("Padaria Pao Quente Ltda")); // the clock holds ASCII

    // The vendor library announces no total: the caller's stays.
    m_rep->Modelo = TcMRW_Duo_Card;
    m_rep->RepRWTechDLL.Modelo = TcMRW_Duo_Card;
    // Replies are scripted per entry point; the name and CNPJ checked at the end of this block
    // come from the second leEmpregadorTCP line.
    m_stub->roteiro({QStringLiteral("configura|LP2000"),
                     QStringLiteral("recebeMarcacoesTCP|1|Situacao=0|marcacao0=41;12345678901;5;3;2024;7;9"),
                     QStringLiteral("leEmpregadorTCP|1|Situacao=0"),
                     QStringLiteral("leEmpregadorTCP|1|Situacao=0|Texto3=12345678000199|Texto5=Mercado Bom Preço")});
    QCOMPARE(m_rep->LerQuantidadePapel(), 2.0);
    TListaMarcacoes lista;
    // 77 is a marker: it must still be there after the read.
    int total = 77;
    QVERIFY(m_rep->LerMarcacoes(41, lista, total));
    QCOMPARE(total, 77);
    QCOMPARE(lista.Count(), 1);
    QCOMPARE(lista.Objects(0).Hora, QStringLiteral("07:09"));
    QVERIFY(m_rep->LerEmpregador());
    QCOMPARE(m_rep->Empregador.Nome, QStringLiteral("Mercado Bom Preço"));
    QCOMPARE(m_rep->Empregador.CNPJCPF, QStringLiteral("12345678000199"));

    // A model with no driver: 0.0, false, the markers from executar (the two dates and -1) and the
    // employer read earlier all stay as they were.
    m_rep->Modelo = TcHenry;
    QCOMPARE(m_rep->LerQuantidadePapel(), 0.0);
    QCOMPARE(executar(*m_rep, TLerHorariodeVerao), QVariant(QVariantList{QDate(2000, 1, 1), QDate(2000, 1, 2)}));
    QCOMPARE(executar(*m_rep, TLerMarcacoes), QVariant(QVariantList{false, 0, -1}));
    QVERIFY(!m_rep->LerEmpregador());
    QCOMPARE(m_rep->Empregador.Nome, QStringLiteral("Mercado Bom Preço"));
}

// Unbound events are passed over, with a driver and without one.
void TstTavinorRep::semEventos()
{
    // ligarEventos is not called here, so neither handler is set and the operation must run
    // without them.
    m_rep->Modelo = TcMRWTech;
    QVERIFY(m_rep->EnviarDataHora());
    // The simulator's clock becomes valid only once the time command has reached it.
    QVERIFY(m_sim->ajustes().relogio.isValid());
    m_rep->Modelo = TcHenry;
    QVERIFY(!m_rep->EnviarDataHora());
}

void TstTavinorRep::falhaDoDriver_data()
{
    QTest::addColumn<int>("modelo");
    QTest::addColumn<int>("comando");
    QTest::addColumn<QString>("falha"); // what makes the operation raise
    // An empty value means only that some non-empty message arrived.
    QTest::addColumn<QString>("mensagem"); // start of the message the caller receives
    QTest::newRow("relógio TCP fora do ar") << int(TcMRWTech) << int(TEnviarDataHora) << "relogio" << "";
    QTest::newRow("usuário que o relógio não aceita")
        << int(TcMRWTech) << int(TEnviarFuncionario) << "pis" << "";
    QTest::newRow("porta da biblioteca inválida") << int(TcMRW_Card) << int(TLerEmpregador) << "porta" << "";
    QTest::newRow("endereço longo demais") << int(TcMRW_BioProx_C) << int(TLerMarcacoes) << "ip" << "";
    QTest::newRow("aviso de início que falha") << int(TcMRWTech) << int(TEnviarDataHora) << "envia"
                                               << "indicador não abriu";
    // The simulator is stopped and the ending handler raises too, so the caller must see the
    // driver's error and not the handler's.
    QTest::newRow("aviso de fim que falha também") << int(TcMRWTech) << int(TLerMarcacoes) << "relogio+fim" << "";
}

// The busy window always closes: OnFinalizaComando fires with the same value when the driver
// (or the opening handler) raises, and the first error reaches the caller unchanged.
void TstTavinorRep::falhaDoDriver()
{
    QFETCH(int, modelo);
    QFETCH(int, comando);
    QFETCH(QString, falha);
    QFETCH(QString, mensagem);
    m_rep->Modelo = static_cast<TModeloREP>(modelo);
    m_rep->RepRWTechDLL.Modelo = m_rep->Modelo;
    ligarEventos();
    // Covers both "relogio" and "relogio+fim": with the simulator stopped, the TCP connection
    // fails.
    if (falha.startsWith(QLatin1String("relogio")))
        m_sim->parar();
    if (falha == QLatin1String("porta"))
        m_rep->RepRWTechDLL.Porta = QStringLiteral("30a0");
    if (falha == QLatin1String("ip"))
        m_rep->IP = QStringLiteral("192.168.100.1001");
    if (falha == QLatin1String("envia"))
        m_rep->OnEnviaComando = [this](TComando c) {
            m_eventos << QStringLiteral("envia:%1").arg(int(c));
            // The error from this handler is the one expected in the row's mensagem column, so it
            // reaches the caller as raised.
            Falhar(QStringLiteral("indicador não abriu"));
        };
    if (falha.endsWith(QLatin1String("+fim")))
        m_rep->OnFinalizaComando = [this](TComando c) {
            m_eventos << QStringLiteral("fim:%1").arg(int(c));
            Falhar(QStringLiteral("indicador não fechou"));
        };

    QString recebida;
    bool levantou = false;
    try {
        // The row's comando is TEnviarFuncionario, but the call is made here with a PIS the clock
        // rejects, instead of through executar.
        if (falha == QLatin1String("pis")) {
            TUsuarios u = umUsuario();
            u.Objects(0).pis = QStringLiteral("1234567890123"); // 13 digits: the clock holds 12
            m_rep->EnviarFuncionario(u);
        } else {
            executar(*m_rep, comando);
        }
    } catch (const ErroPrx &e) {
        levantou = true;
        recebida = e.mensagem();
    }
    QVERIFY(levantou);
    QVERIFY(!recebida.isEmpty());
    if (!mensagem.isEmpty())
        QCOMPARE(recebida, mensagem);
    // The error from the ending handler must never replace the first one.
    QVERIFY(recebida != QLatin1String("indicador não fechou"));
    // Both events fire exactly once, also when the starting handler raised before any driver ran.
    QCOMPARE(m_eventos, QStringList({QStringLiteral("envia:%1").arg(comando), QStringLiteral("fim:%1").arg(comando)}));
    if (falha == QLatin1String("envia"))
        QCOMPARE(framesRecebidos(), QStringList()); // no driver was reached
    // In every row the failure comes before any call is recorded in the library stub.
    QVERIFY(chamadasDll().isEmpty());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstTavinorRep)
#include "tst_tavinorrep.moc"
