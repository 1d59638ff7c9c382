// The vendor-library driver against the stand-in library: the calls it makes, in order, with
// the parameters and records it fills, and what it makes of the replies.
#include "bibliotecasimulada.h"
#include "devices/vendor/reprwtechdll.h"
#include "devices/vendor/rwtechdllfuncoes.h"

#include <QtTest>

namespace {

// 12 characters, within the 15 the driver accepts for an address.
const QString kIP = QStringLiteral("192.168.0.10");

// Returns the EDispositivo message, or "<sem exceção>" when f throws nothing, so a missing throw
// fails the QCOMPARE instead of passing silently.
QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EDispositivo &e) {
        return e.Mensagem();
    }
    return QStringLiteral("<sem exceção>");
}

// Builds a user with only name, PIS, code and matricula set; matricula defaults to a null string.
TUsuario usuario(const QString &nome, const QString &pis, qint32 code, const QString &matricula = QString())
{
    TUsuario u;
    u.name = nome;
    u.pis = pis;
    u.code = code;
    u.Matricula = matricula;
    return u;
}

}

class TstVendorDriver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void parametrosDeCadaTroca();
    void lerEmpregador_data();
    void lerEmpregador();
    void lerEmpregadorPrimeiraChamadaFalha();
    void enviarFuncionario_data();
    void enviarFuncionario();
    void enviarFuncionarioRegistro();
    void lerTodosFuncionarios();
    void lerTodosFuncionariosSemRegistro_data();
    void lerTodosFuncionariosSemRegistro();
    void lerFuncionariosPorPIS();
    void lerMarcacoes();
    void lerMarcacoesComCondicao();
    void executarConfigura_data();
    void executarConfigura();
    void lerQuantidadePapel_data();
    void lerQuantidadePapel();
    void respostaNaoNumerica();
    void lerHorarioVerao_data();
    void lerHorarioVerao();
    void semTrocaComABiblioteca();
    void enderecoEPortaRecusados_data();
    void enderecoEPortaRecusados();

private:
    // Created once because the library loads once per process. Tests share it and m_driver; Porta
    // and Modelo are set in initTestCase, and any test that changes Modelo sets it back.
    std::unique_ptr<BibliotecaSimulada> m_stub;
    TREPRwTechDLL m_driver;
};

// Loads the library before any test. State 1 with an empty error message is what every later test
// relies on.
void TstVendorDriver::initTestCase()
{
    m_stub = std::make_unique<BibliotecaSimulada>("PRX_AUTHOTELCOM");
    m_stub->apontar(QStringLiteral("authotelcom"), QStringLiteral(PRX_STUB_AUTHOTELCOM));
    QVERIFY(CarregarDLL());
    QCOMPARE(int(EstadoDLL()), 1);
    QVERIFY(MensagemErroDLL().isEmpty());
    m_driver.Porta = QStringLiteral("3000");
    m_driver.Modelo = TcMRW_BioProx_C;
}

// Replaces the script with an empty one before each test, so each test lists its own replies.
void TstVendorDriver::init()
{
    m_stub->roteiro({});
}

// Every reply is false ("|0"), so each exchange stops after its first call. That makes the four
// recorded parameter blocks all first calls, with CodigoModelo 1 for TcMRW_Card as in the model
// table.
void TstVendorDriver::parametrosDeCadaTroca()
{
    TEmpregador e;
    TUsuarios u;
    TListaMarcacoes m;
    m_stub->roteiro({QStringLiteral("leEmpregadorTCP|0"), QStringLiteral("enviaTrabalhadorTCP|0"),
                     QStringLiteral("leTrabalhadorTCP|0"), QStringLiteral("recebeMarcacoesTCP|0")});
    m_driver.Modelo = TcMRW_Card;
    m_driver.LerEmpregador(kIP, e);
    m_driver.EnviarFuncionario(kIP, [] { TUsuarios l; l.Add(usuario("A", "1", 1)); return l; }());
    m_driver.LerFuncionario(kIP, u, TListaPIS());
    m_driver.LerMarcacoes(kIP, 1, m);
    // m_driver is shared, so later tests expect TcMRW_BioProx_C again.
    m_driver.Modelo = TcMRW_BioProx_C;

    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QCOMPARE(c.size(), 5); // the punch read ends with fecharComunicacao
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(c[i]["PrimeiraChamada"], QStringLiteral("1"));
        QCOMPARE(c[i]["Situacao"], QStringLiteral("0"));
        QCOMPARE(c[i]["PortaTCP"], QStringLiteral("3000"));
        QCOMPARE(c[i]["ByteFixo"], QStringLiteral("2"));
        QCOMPARE(c[i]["CodigoModelo"], QStringLiteral("1"));
        QCOMPARE(c[i]["EnderecoIP"], kIP);
        QCOMPARE(c[i]["VelocidadeDLL"], QStringLiteral("9600"));
        // The punch read (index 3) leaves TextoFixo empty; the other three send "N".
        QCOMPARE(c[i]["TextoFixo"], i == 3 ? QString() : QStringLiteral("N"));
        const bool envio = c[i].entrada == QLatin1String("enviaTrabalhadorTCP");
        // Only the send of a one-user list counts records: 1 of 1; the reads send 0 and 0.
        QCOMPARE(c[i]["RegistrosTotal"], envio ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(c[i]["RegistroAtual"], envio ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QCOMPARE(c[3].entrada, QStringLiteral("recebeMarcacoesTCP"));
    QCOMPARE(c[3]["ultimo"], QStringLiteral("9"));
    // NSR carries the number passed to LerMarcacoes unchanged.
    QCOMPARE(c[3]["NSR"], QStringLiteral("1"));
    QCOMPARE(c[4].entrada, QStringLiteral("fecharComunicacao"));
}

// The document arrives in Texto3. 14 characters go to CNPJCPF and 11 to CPF; 13 touches neither. A
// non-zero Situacao makes the read false and leaves the employer as it was.
void TstVendorDriver::lerEmpregador_data()
{
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("cnpj");
    QTest::newRow("CNPJ") << "12345678000199" << "0" << true << "cpf antigo" << "12345678000199";
    QTest::newRow("CPF") << "12345678901" << "0" << true << "12345678901" << "cnpj antigo";
    QTest::newRow("13 caracteres") << "1234567890123" << "0" << true << "cpf antigo" << "cnpj antigo";
    QTest::newRow("condição") << "12345678000199" << "3" << false << "cpf antigo" << "cnpj antigo";
}

void TstVendorDriver::lerEmpregador()
{
    QFETCH(QString, documento);
    QFETCH(QString, situacao);
    QFETCH(bool, resultado);
    QFETCH(QString, cpf);
    QFETCH(QString, cnpj);

    // Two replies per read: the first call (PrimeiraChamada 1) only has to succeed, and the second
    // (0) carries the employer record. fecharComunicacao follows.
    m_stub->roteiro({QStringLiteral("leEmpregadorTCP|1|Situacao=0"),
                     QStringLiteral("leEmpregadorTCP|1|Situacao=%1|Texto3=%2|Texto4=CEI-1|Texto5=Padaria São João|"
                                    "Texto6=Rua das Flores, 10")
                         .arg(situacao, documento)});
    TEmpregador e;
    e.CPF = QStringLiteral("cpf antigo");
    e.CNPJCPF = QStringLiteral("cnpj antigo");
    e.Nome = QStringLiteral("nome antigo");
    QCOMPARE(m_driver.LerEmpregador(kIP, e), resultado);
    QCOMPARE(m_stub->sequencia(QStringLiteral("PrimeiraChamada")),
             QStringList({"leEmpregadorTCP/1", "leEmpregadorTCP/0", "fecharComunicacao"}));
    QCOMPARE(e.CPF, cpf);
    QCOMPARE(e.CNPJCPF, cnpj);
    // The name is overwritten only when the read succeeds.
    QCOMPARE(e.Nome, resultado ? QStringLiteral("Padaria São João") : QStringLiteral("nome antigo"));
    if (resultado) {
        QCOMPARE(e.Endereco, QStringLiteral("Rua das Flores, 10"));
        QCOMPARE(e.CEI, QStringLiteral("CEI-1"));
    }
}

void TstVendorDriver::lerEmpregadorPrimeiraChamadaFalha()
{
    // The Boolean is the low byte of the result: 0x100 is false.
    m_stub->roteiro({QStringLiteral("leEmpregadorTCP|0x100|Situacao=0|Texto5=Outro")});
    TEmpregador e;
    e.Nome = QStringLiteral("nome antigo");
    QVERIFY(!m_driver.LerEmpregador(kIP, e));
    // A failed first call makes no second call and no fecharComunicacao.
    QCOMPARE(m_stub->sequencia(), QStringList({"leEmpregadorTCP"}));
    QCOMPARE(e.Nome, QStringLiteral("nome antigo"));
}

// Each user costs a first call, a second call and a close. A first call answered "|0" skips the
// rest for that user and moves on. Worked: "o segundo recusado" spends 2 replies on Ana, 1 on Bia
// and 2 on Caio, five in all.
void TstVendorDriver::enviarFuncionario_data()
{
    QTest::addColumn<QStringList>("roteiro");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QStringList>("chamadas");
    QTest::addColumn<QList<bool>>("aceitos");
    const QString ok1 = QStringLiteral("enviaTrabalhadorTCP|1");
    const QString ok2 = QStringLiteral("enviaTrabalhadorTCP|1|Situacao=0");
    const QStringList completa = {"enviaTrabalhadorTCP/1", "enviaTrabalhadorTCP/0", "fecharComunicacao"};
    QTest::newRow("todos aceitos") << QStringList({ok1, ok2, ok1, ok2, ok1, ok2}) << true
                                   << completa + completa + completa << QList<bool>({true, true, true});
    QTest::newRow("o segundo recusado")
        << QStringList({ok1, ok2, "enviaTrabalhadorTCP|0", ok1, ok2}) << false
        << completa + QStringList({"enviaTrabalhadorTCP/1"}) + completa << QList<bool>({true, false, true});
    QTest::newRow("o último com condição")
        << QStringList({ok1, ok2, ok1, ok2, ok1, "enviaTrabalhadorTCP|1|Situacao=4"}) << false
        << completa + completa + completa << QList<bool>({true, true, false});
}

void TstVendorDriver::enviarFuncionario()
{
    QFETCH(QStringList, roteiro);
    QFETCH(bool, resultado);
    QFETCH(QStringList, chamadas);
    QFETCH(QList<bool>, aceitos);

    TUsuarios lista;
    lista.Add(usuario("Ana", "12345678901", 1));
    lista.Add(usuario("Bia", "12345678902", 2));
    lista.Add(usuario("Caio", "12345678903", 3));
    m_stub->roteiro(roteiro);
    QCOMPARE(m_driver.EnviarFuncionario(kIP, lista), resultado);
    // The sequence tags each call with its PrimeiraChamada value, which shows the 1/0 order per
    // user.
    QCOMPARE(m_stub->sequencia(QStringLiteral("PrimeiraChamada")), chamadas);
    // Which users the clock took, for the caller's count.
    QCOMPARE(m_driver.UsuariosAceitos, aceitos);

    // An empty list is false and makes no library call.
    QVERIFY(!m_driver.EnviarFuncionario(kIP, TUsuarios()));
    QVERIFY(m_stub->chamadas().isEmpty());
}

// Field mapping per user: Texto0 "W", Texto1 the code (the matricula when one is set), Texto2 the
// PIS made 12 characters long, Texto8 the name, Texto10 rfid, Texto11 password, Texto12 the admin
// flag as 1 or 0.
void TstVendorDriver::enviarFuncionarioRegistro()
{
    TUsuarios lista;
    TUsuario &a = lista.New();
    a.name = QStringLiteral("João Ação");
    a.pis = QStringLiteral("12345678901");
    a.code = 57;
    a.rfid = 998877;
    a.password = QStringLiteral("0450");
    a.admin = true;
    TUsuario &b = lista.New();
    b.Matricula = QStringLiteral("M-9");
    b.code = 58;
    b.pis = QStringLiteral("1234567890123");
    m_stub->roteiro({QStringLiteral("enviaTrabalhadorTCP|1"), QStringLiteral("enviaTrabalhadorTCP|1"),
                     QStringLiteral("enviaTrabalhadorTCP|1"), QStringLiteral("enviaTrabalhadorTCP|1")});
    QVERIFY(m_driver.EnviarFuncionario(kIP, lista));

    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    // Two calls and a close per user; the four "|1" replies cover both users' calls.
    QCOMPARE(c.size(), 6);
    const ChamadaBiblioteca &pa = c[0];
    QCOMPARE(pa["Texto0"], QStringLiteral("W"));
    QCOMPARE(pa["Texto1"], QStringLiteral("57"));
    // An 11-digit PIS gains a leading zero to reach 12.
    QCOMPARE(pa["Texto2"], QStringLiteral("012345678901"));
    QCOMPARE(pa["Texto8"], QStringLiteral("João Ação"));
    QCOMPARE(pa["Texto9"], QStringLiteral("0"));
    QCOMPARE(pa["Texto10"], QStringLiteral("998877"));
    QCOMPARE(pa["Texto11"], QStringLiteral("0450"));
    QCOMPARE(pa["Texto12"], QStringLiteral("1"));
    // These fields must be absent from the record, not merely empty.
    for (const char *nunca : {"Texto3", "Texto4", "Texto5", "Texto6", "Texto7", "Texto13"})
        QVERIFY2(!pa.campos.contains(QLatin1String(nunca)), nunca);
    // Index 3 is Bia's first call, after Ana's two calls and close.
    const ChamadaBiblioteca &pb = c[3];
    QCOMPARE(pb["Texto1"], QStringLiteral("M-9"));
    // A 13-character PIS keeps only its first 12.
    QCOMPARE(pb["Texto2"], QStringLiteral("123456789012"));
    QCOMPARE(pb["Texto12"], QStringLiteral("0"));
    // An empty name leaves Texto8 out of the record.
    QVERIFY(!pb.campos.contains(QStringLiteral("Texto8")));
}

void TstVendorDriver::lerTodosFuncionarios()
{
    // Positions count from 0: the call that reports position 3 of 3 delivers no record.
    m_stub->roteiro({
        QStringLiteral("leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=3|RegistroAtual=0|Texto1=57|Texto2=012345678901|"
                       "Texto8=Ana|Texto10=998877|Texto11=000450|Texto12="),
        QStringLiteral("leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=3|RegistroAtual=1|Texto1=x|Texto2=012345678902|"
                       "Texto8=Bia|Texto10=abc|Texto11=12-34|Texto12=0"),
        QStringLiteral("leTrabalhadorTCP|1|Situacao=2|RegistrosTotal=3|RegistroAtual=2|Texto8=Ignorado"),
        QStringLiteral("leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=3|RegistroAtual=3|Texto8=Depois do fim"),
    });
    TUsuarios lidos;
    lidos.New().name = QStringLiteral("antigo");
    // With an empty PIS list, the first call sends Texto2 as "0". The read goes on until a reply
    // reports a position equal to the total. A Situacao of 2 drops that record but continues.
    QVERIFY(m_driver.LerFuncionario(kIP, lidos, TListaPIS()));

    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QStringList seq;
    for (const ChamadaBiblioteca &x : c)
        seq << x.entrada + u'/' + x["PrimeiraChamada"];
    QCOMPARE(seq, QStringList({"leTrabalhadorTCP/1", "leTrabalhadorTCP/0", "leTrabalhadorTCP/0",
                               "leTrabalhadorTCP/0", "fecharComunicacao/"}));
    QCOMPARE(c[0]["Texto2"], QStringLiteral("0"));

    // Only positions 0 and 1 give users: position 2 has Situacao 2 and position 3 ends the read.
    QCOMPARE(lidos.Count(), 3); // appended to what the caller's list held
    QCOMPARE(lidos.Objects(0).name, QStringLiteral("antigo"));
    const TUsuario &a = lidos.Objects(1);
    QCOMPARE(a.name, QStringLiteral("Ana"));
    QCOMPARE(a.pis, QStringLiteral("012345678901"));
    QCOMPARE(a.code, 57);
    QCOMPARE(a.rfid, 998877);
    // "000450" is read as 450, so leading zeros go.
    QCOMPARE(a.password, QStringLiteral("450"));
    QVERIFY(a.admin); // an empty field is an administrator
    QCOMPARE(a.templates.Count(), 0);
    const TUsuario &b = lidos.Objects(2);
    // Non-numeric text ("x", "abc") reads as 0 and not as an error.
    QCOMPARE(b.code, 0);
    QCOMPARE(b.rfid, 0);
    // "12-34" keeps only its digits.
    QCOMPARE(b.password, QStringLiteral("1234"));
    QVERIFY(!b.admin);
}

// A failed library call ends without fecharComunicacao; a total of 0 closes but appends nothing.
// Both return false.
void TstVendorDriver::lerTodosFuncionariosSemRegistro_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QStringList>("chamadas");
    QTest::newRow("a biblioteca falha") << "leTrabalhadorTCP|0" << QStringList({"leTrabalhadorTCP"});
    QTest::newRow("nenhum registro") << "leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=0|RegistroAtual=0|Texto8=X"
                                     << QStringList({"leTrabalhadorTCP", "fecharComunicacao"});
}

void TstVendorDriver::lerTodosFuncionariosSemRegistro()
{
    QFETCH(QString, resposta);
    QFETCH(QStringList, chamadas);
    m_stub->roteiro({resposta});
    TUsuarios lidos;
    lidos.New().name = QStringLiteral("antigo");
    QVERIFY(!m_driver.LerFuncionario(kIP, lidos, TListaPIS()));
    QCOMPARE(m_stub->sequencia(), chamadas);
    QCOMPARE(lidos.Count(), 1);
    QCOMPARE(lidos.Objects(0).name, QStringLiteral("antigo"));
}

// One search per PIS, sent in Texto2. A found user or a reported total of 0 is followed by a
// close; a failed call is not. The result is true when at least one user was found.
void TstVendorDriver::lerFuncionariosPorPIS()
{
    TListaPIS pis;
    for (const char *p : {"012345678901", "012345678902", "012345678903"})
        pis.New().NumeroPIS = QLatin1String(p);
    m_stub->roteiro({
        QStringLiteral("leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=1|RegistroAtual=0|Texto2=012345678901|Texto8=Ana"),
        QStringLiteral("leTrabalhadorTCP|0"),
        QStringLiteral("leTrabalhadorTCP|1|Situacao=0|RegistrosTotal=0|RegistroAtual=0"),
    });
    TUsuarios lidos;
    QVERIFY(m_driver.LerFuncionario(kIP, lidos, pis));
    QCOMPARE(m_stub->sequencia(QStringLiteral("Texto2")),
             QStringList({"leTrabalhadorTCP/012345678901", "fecharComunicacao", "leTrabalhadorTCP/012345678902",
                          "leTrabalhadorTCP/012345678903", "fecharComunicacao"}));
    QCOMPARE(lidos.Count(), 1);
    QCOMPARE(lidos.Objects(0).name, QStringLiteral("Ana"));
    QCOMPARE(pis.Count(), 3); // the caller's list is not emptied

    // Nobody found: the caller's list stays as it was.
    m_stub->roteiro({QStringLiteral("leTrabalhadorTCP|0"), QStringLiteral("leTrabalhadorTCP|0"),
                     QStringLiteral("leTrabalhadorTCP|0")});
    // All three searches fail, so the result is false and nothing is appended.
    QVERIFY(!m_driver.LerFuncionario(kIP, lidos, pis));
    QCOMPARE(lidos.Count(), 1);
}

// Each reply holds up to ten "marcacaoN" slots, "NSR;PIS;day;month;year;hour;minute". Replies are
// taken until one fails, then the connection is closed. PIS values are trimmed and made 12
// characters long; dates become dd/MM/yyyy and times hh:mm.
void TstVendorDriver::lerMarcacoes()
{
    m_stub->roteiro({
        QStringLiteral("recebeMarcacoesTCP|1|Situacao=0|marcacao0=101;\t12345678901;5;3;2024;7;9|"
                       "marcacao1=102;12345678902;5;3;2024;7;10|marcacao2=103;1234567890123;5;3;2024;12;0|"
                       "marcacao3=104;12345678904;31;12;2023;23;59|marcacao4=105;12345678905;1;1;2024;0;0"),
        QStringLiteral("recebeMarcacoesTCP|1|Situacao=0|marcacao0=106;12345678906;6;3;2024;8;0"),
        QStringLiteral("recebeMarcacoesTCP|0"),
    });
    TListaMarcacoes lista;
    lista.New().NSR = 100; // the caller's earlier punches stay
    QVERIFY(m_driver.LerMarcacoes(kIP, 101, lista));

    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QCOMPARE(c.size(), 4);
    QCOMPARE(c[0]["PrimeiraChamada"], QStringLiteral("1"));
    // The NSR passed in (101) goes unchanged on every call, including later ones.
    QCOMPARE(c[0]["NSR"], QStringLiteral("101"));
    QCOMPARE(c[1]["PrimeiraChamada"], QStringLiteral("0"));
    QCOMPARE(c[1]["NSR"], QStringLiteral("101"));
    // The slots read are emptied before the next call.
    QCOMPARE(c[1]["slots"], QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
    QCOMPARE(c[2]["slots"], QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
    QCOMPARE(c[3].entrada, QStringLiteral("fecharComunicacao"));

    // 1 punch held before and 6 read, appended in reply order.
    QCOMPARE(lista.Count(), 7);
    QStringList lidas;
    for (const TMarcacao &m : lista)
        lidas << QStringLiteral("%1 %2 %3 %4 %5").arg(m.NSR).arg(m.PIS, m.Data, m.Hora).arg(m.NumEvento);
    // The caller's first punch has empty PIS, date and time, hence the run of spaces in "100
    // 0".
    QCOMPARE(lidas, QStringList({"100    0", "101 012345678901 05/03/2024 07:09 0", "102 012345678902 05/03/2024 07:10 0",
                                 "103 123456789012 05/03/2024 12:00 0", "104 012345678904 31/12/2023 23:59 0",
                                 "105 012345678905 01/01/2024 00:00 0", "106 012345678906 06/03/2024 08:00 0"}));
}

// A later reply with a non-zero Situacao stops the read and makes it false. The punch already read
// stays and the close still happens, but that reply's punch (NSR 8) is dropped.
void TstVendorDriver::lerMarcacoesComCondicao()
{
    m_stub->roteiro({
        QStringLiteral("recebeMarcacoesTCP|1|Situacao=0|marcacao0=7;12345678901;5;3;2024;7;9"),
        QStringLiteral("recebeMarcacoesTCP|1|Situacao=5|marcacao0=8;12345678901;5;3;2024;7;10"),
    });
    TListaMarcacoes lista;
    QVERIFY(!m_driver.LerMarcacoes(kIP, 7, lista));
    QCOMPARE(m_stub->sequencia(), QStringList({"recebeMarcacoesTCP", "recebeMarcacoesTCP", "fecharComunicacao"}));
    QCOMPARE(lista.Count(), 1);
    QCOMPARE(lista.Objects(0).NSR, 7);
}

// Replies of up to two characters come back whole; longer ones lose their first two characters
// ("ABC" gives "C"). The accented case counts characters, not bytes.
void TstVendorDriver::executarConfigura_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("vazia") << "" << "";
    QTest::newRow("dois caracteres") << "AB" << "AB";
    QTest::newRow("três caracteres") << "ABC" << "C";
    QTest::newRow("acentos") << "LPção" << "ção";
}

void TstVendorDriver::executarConfigura()
{
    QFETCH(QString, resposta);
    QFETCH(QString, esperado);
    m_stub->roteiro({QStringLiteral("configura|") + resposta});
    // The ten strings and then the eight integers go to "configura" as text, in order, empty
    // string and sign included.
    QCOMPARE(ExecutarConfigura({"X1", "X2", "", "X4", "X5", "X6", "X7", "X8", "X9", "X10"}, {1, 2, 3, 4, 5, 6, 7, -8}),
             esperado);
    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].argumentos, QStringList({"X1", "X2", "", "X4", "X5", "X6", "X7", "X8", "X9", "X10", "1", "2", "3",
                                           "4", "5", "6", "7", "-8"}));
}

// The part after the two-letter prefix is divided by 1000: "12500" gives 12.5, and "1500,5" with a
// comma decimal gives 1500.5 / 1000 = 1.5005. "LP12" gives 0 rather than 0.012, and an empty reply
// also gives 0.
void TstVendorDriver::lerQuantidadePapel_data()
{
    QTest::addColumn<bool>("pouco");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<double>("metros");
    QTest::newRow("papel") << false << "LP12500" << 12.5;
    QTest::newRow("pouco papel") << true << "LO2000" << 2.0;
    QTest::newRow("vírgula decimal") << false << "LP1500,5" << 1.5005;
    QTest::newRow("resposta curta") << false << "LP12" << 0.0;
    QTest::newRow("sem resposta") << true << "" << 0.0;
}

void TstVendorDriver::lerQuantidadePapel()
{
    QFETCH(bool, pouco);
    QFETCH(QString, resposta);
    QFETCH(double, metros);
    m_stub->roteiro({QStringLiteral("configura|") + resposta});
    QCOMPARE(pouco ? m_driver.LerQtdPoucoPapel(kIP) : m_driver.LerQtdPaPel(kIP), metros);
    const QList<ChamadaBiblioteca> c = m_stub->chamadas();
    QCOMPARE(c.size(), 1);
    // Only the first argument changes between the two reads: "LO" for the low-paper amount, "LP"
    // otherwise. The port is sent as given in Porta.
    QCOMPARE(c[0].argumentos, QStringList({pouco ? "LO" : "LP", kIP, "", "3000", "U,0", "0", "0", "0", "0", "01", "2",
                                           "1", "1", "0", "0", "1", "1", "9600"}));
}

void TstVendorDriver::respostaNaoNumerica()
{
    m_stub->roteiro({QStringLiteral("configura|LP12 metros")});
    try {
        m_driver.LerQtdPaPel(kIP);
        QFAIL("sem exceção");
    } catch (const EConvertError &e) {
        // The text after the prefix is quoted in the message.
        QCOMPARE(e.Mensagem(), QStringLiteral("'12 metros' não é um número válido"));
    }
}

// Each date is parsed on its own: an impossible start date becomes null while the end is still
// set. A reply too short to hold dates leaves both as they were.
void TstVendorDriver::lerHorarioVerao_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    const QDate antes(2000, 1, 1), depois(2000, 2, 2);
    QTest::newRow("período") << "LH05/11/2023 a ate 18/02/2024" << QDate(2023, 11, 5) << QDate(2024, 2, 18);
    QTest::newRow("data inválida") << "LH31/02/2023 a ate 18/02/2024" << QDate() << QDate(2024, 2, 18);
    QTest::newRow("resposta curta") << "LHok" << antes << depois;
}

void TstVendorDriver::lerHorarioVerao()
{
    QFETCH(QString, resposta);
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    m_stub->roteiro({QStringLiteral("configura|") + resposta});
    // Dates set beforehand, so an untouched pair can be told apart from a read one.
    QDate a(2000, 1, 1), b(2000, 2, 2);
    m_driver.LerHorariodeVerao(kIP, a, b);
    QCOMPARE(a, inicio);
    QCOMPARE(b, fim);
}

// These operations return false without any call to the library; LerDigital adds no templates.
void TstVendorDriver::semTrocaComABiblioteca()
{
    TUsuarios usuarios;
    usuarios.Add(usuario("Ana", "12345678901", 1));
    TEmpregador e;
    QVERIFY(!m_driver.LerPapelEnroscado(kIP));
    QVERIFY(!m_driver.LerDigital(kIP, usuarios));
    QVERIFY(!m_driver.EnviarDataHora(kIP));
    QVERIFY(!m_driver.EnviarHorarioVerao(kIP, QDate(2024, 1, 1), QDate(2024, 2, 1)));
    QVERIFY(!m_driver.EnviarQTDPapel(kIP, 100));
    QVERIFY(!m_driver.EnviarQTDPoucoPapel(kIP, 10));
    QVERIFY(!m_driver.EnviarEmpregador(kIP, e));
    QVERIFY(!m_driver.EnviarDigital(kIP, usuarios));
    QVERIFY(!m_driver.ExcluirFuncionario(kIP, QStringLiteral("12345678901")));
    QVERIFY(m_stub->chamadas().isEmpty());
    QCOMPARE(usuarios.Objects(0).templates.Count(), 0);
}

// An address longer than 15 characters is refused, as is a port that is not a number or lies
// beyond the 16-bit TCP range.
void TstVendorDriver::enderecoEPortaRecusados_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("endereço de 16") << "relogio.matriz.x" << "3000"
                                    << "O endereço do relógio \"relogio.matriz.x\" tem mais de 15 caracteres e não pode "
                                       "ser usado com a biblioteca do fabricante.";
    QTest::newRow("porta em texto") << kIP << "abc" << "'abc' não é uma porta TCP válida";
    QTest::newRow("porta grande") << kIP << "70000" << "'70000' não é uma porta TCP válida";
}

void TstVendorDriver::enderecoEPortaRecusados()
{
    QFETCH(QString, ip);
    QFETCH(QString, porta);
    QFETCH(QString, mensagem);
    // A driver of its own, so the bad port never reaches m_driver.
    TREPRwTechDLL d;
    d.Porta = porta;
    d.Modelo = TcMRW_Card;
    TEmpregador e;
    TUsuarios u;
    TListaMarcacoes m;
    TUsuarios um;
    um.Add(usuario("Ana", "1", 1));
    // Replies are ready, so an empty call log shows the checks stopped each call before the
    // library.
    m_stub->roteiro({QStringLiteral("leEmpregadorTCP|1"), QStringLiteral("configura|LP1000")});
    QCOMPARE(mensagemDe([&] { d.LerEmpregador(ip, e); }), mensagem);
    QCOMPARE(mensagemDe([&] { d.LerFuncionario(ip, u, TListaPIS()); }), mensagem);
    QCOMPARE(mensagemDe([&] { d.LerMarcacoes(ip, 1, m); }), mensagem);
    QCOMPARE(mensagemDe([&] { d.EnviarFuncionario(ip, um); }), mensagem);
    QVERIFY(m_stub->chamadas().isEmpty());

    // An address of exactly 15 characters goes whole.
    d.Porta = QStringLiteral("3000");
    m_stub->roteiro({QStringLiteral("leEmpregadorTCP|0")});
    d.LerEmpregador(QStringLiteral("192.168.100.200"), e);
    // The 15-character address reaches EnderecoIP unchanged.
    QCOMPARE(m_stub->chamadas().value(0)["EnderecoIP"], QStringLiteral("192.168.100.200"));
}

QTEST_GUILESS_MAIN(TstVendorDriver)
#include "tst_vendor_driver.moc"
