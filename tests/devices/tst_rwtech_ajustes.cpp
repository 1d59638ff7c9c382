/*
 * Tests the RWTech clock's settings commands on the repository object m_rep against a simulated
 * clock, m_sim, which init starts fresh for every test and data row. Each test sets the
 * simulator's settings or failures, runs one command through executar or directly, and checks the
 * frames the simulator received (as hex text via hexes), the value returned and the lines left in
 * m_log. executar waits for the simulator to go idle, so the recorded requests are complete before
 * they are compared. The employer tests cover field encoding, truncation, the CPF-or-CNPJ choice
 * and refusal before any connection.
 */
#include "core/base/padroes.h"
#include "devices/rwtech/comando.h"
#include "devices/rwtech/enviadatahora.h"
#include "devices/rwtech/reprwtech.h"
#include "relogiorwtechteste.h"
#include "rwtech/simuladorrwtech.h"

#include <QtTest>

#include <memory>

namespace {

// Key handed to the simulator each time init starts it.
const QString kChave = QStringLiteral("2b7e151628aed2a6abf7158809cf4f3c");
// Address given to every repository call in these tests.
const QString kIP = QStringLiteral("127.0.0.1");

// Picks the repository call executar makes; data rows store it as int and cast it back.
enum Operacao {
    LerPapel,
    LerPoucoPapel,
    LerPapelEnroscado,
    LerVerao,
    EnviarVerao,
    EnviarPapel,
    EnviarPoucoPapel,
    LerEmpregador,
};

}

// Uses m_sim, m_rep, m_log and the helpers hexes, hex and campo from RelogioRWTechTeste.
class TstRwtechAjustes : public RelogioRWTechTeste
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test function and each data row, so every row talks to a new simulator.
    void init();
    // Dropping the simulator keeps settings and failures set by one row out of the next.
    void cleanup();

    void framesDosAjustes_data();
    void framesDosAjustes();
    void dataHoraDeUmaSoLeitura();
    void valoresLidos();
    void papelEnroscado_data();
    void papelEnroscado();
    void erroDoRelogio_data();
    void erroDoRelogio();
    void empregadorIdaEVolta();
    void empregadorPorCpfENomesCortados();
    void empregadorComCpfNoCampoCnpjCpf();
    void empregadorRecusado_data();
    void empregadorRecusado();
    void semConexao();

private:
    // Runs one command against kIP and wraps its result in a QVariant, so data-driven tests can
    // compare results of different types.
    QVariant executar(Operacao op);

};

void TstRwtechAjustes::initTestCase()
{
    prepararPasta();
}

void TstRwtechAjustes::init()
{
    ligarSimulador(kChave);
}

void TstRwtechAjustes::cleanup()
{
    m_sim.reset();
}

QVariant TstRwtechAjustes::executar(Operacao op)
{
    QVariant r;
    switch (op) {
    case LerPapel:
        r = m_rep.LerQtdPaPel(kIP);
        break;
    case LerPoucoPapel:
        r = m_rep.LerQtdPoucoPapel(kIP);
        break;
    case LerPapelEnroscado:
        r = m_rep.LerPapelEnroscado(kIP);
        break;
    // The 2000-01-01 start values show that the read replaced both dates; the call's own return
    // value is dropped and the pair of dates is the result.
    case LerVerao: {
        QDate inicio(2000, 1, 1);
        QDate fim(2000, 1, 1);
        m_rep.LerHorariodeVerao(kIP, inicio, fim);
        r = QVariantList{inicio, fim};
        break;
    }
    case EnviarVerao:
        r = m_rep.EnviarHorarioVerao(kIP, QDate(2024, 11, 3), QDate(2025, 2, 16));
        break;
    case EnviarPapel:
        // 300 m, stored by the clock as 300000 mm.
        r = m_rep.EnviarQTDPapel(kIP, 300);
        break;
    case EnviarPoucoPapel:
        r = m_rep.EnviarQTDPoucoPapel(kIP, 5);
        break;
    case LerEmpregador: {
        TEmpregador e;
        r = m_rep.LerEmpregador(kIP, e);
        break;
    }
    }
    // The clock may still be reading the acknowledgement.
    m_sim->aguardarOcioso(5000);
    return r;
}

// Every frame the clock received, in order: the request with the responsible person's CPF
// where the command carries it, then the acknowledgement of a read (never with the CPF).
void TstRwtechAjustes::framesDosAjustes_data()
{
    QTest::addColumn<int>("operacao");
    QTest::addColumn<QStringList>("frames");
    // Each read sends its request and then an acknowledgement, both recorded on one connection.
    QTest::newRow("papel") << int(LerPapel)
                           << QStringList{"0a00000000b0000000000000000000000000000000ba40",
                                          "0a00000000b0000100010000000000000000000045ff40"};
    QTest::newRow("pouco papel") << int(LerPoucoPapel)
                                 << QStringList{"0a00000000b2000000000000000000000000000000b840",
                                                "0a00000000b2000100010000000000000000000045fd40"};
    QTest::newRow("papel enroscado") << int(LerPapelEnroscado)
                                     << QStringList{"0a00000000fe000000000000000000000000000000f440",
                                                    "0a00000000fe000100010000000000000000000045b140"};
    QTest::newRow("ler horario de verao") << int(LerVerao)
                                          << QStringList{"0a000000009400000000000000000002dfdc1c3500b640",
                                                         "0a0000000094000100010000000000000000000045db40"};
    // 03/11/2024 and 16/02/2025 as date codes.
    QTest::newRow("enviar horario de verao")
        << int(EnviarVerao) << QStringList{"0a00000000930003b7e8001027e90002dfdc1c35003340"};
    // 300 m = 300000 mm.
    QTest::newRow("enviar papel") << int(EnviarPapel) << QStringList{"0a00000000af000493e0000000000002dfdc1c3500fa40"};
    QTest::newRow("enviar pouco papel")
        << int(EnviarPoucoPapel) << QStringList{"0a00000000b100001388000000000002dfdc1c35000840"};
    QTest::newRow("ler empregador") << int(LerEmpregador)
                                    << QStringList{"0a00000000ab00000000000000000002dfdc1c35008940"};
}

void TstRwtechAjustes::framesDosAjustes()
{
    QFETCH(int, operacao);
    QFETCH(QStringList, frames);
    // Fixed summer-time dates give the read rows a known answer, so their acknowledgement frames
    // are the same on every run.
    SimuladorRWTech::Ajustes a;
    a.inicioVerao = QDate(2024, 11, 3);
    a.fimVerao = QDate(2025, 2, 16);
    m_sim->definirAjustes(a);
    executar(static_cast<Operacao>(operacao));
    QCOMPARE(hexes(m_sim->pedidos()), frames);
    // Request and acknowledgement share a single connection.
    QCOMPARE(m_sim->conexoes(), 1);
}

void TstRwtechAjustes::dataHoraDeUmaSoLeitura()
{
    // 25/12/2024 13:45:30: date code 00 19 C7 E8, time 00 1E 2D 0D (seconds, minutes, hours).
    TcEnviaDataHora cmd(&m_rep, kIP, m_rep.CPF);
    // The 999 ms are dropped, not rounded: the frame carries seconds 30, not 31.
    cmd.Execute(QDateTime(QDate(2024, 12, 25), QTime(13, 45, 30, 999)));
    QCOMPARE(cmd.ErroComando.Erro, 84);
    QCOMPARE(hexes(m_sim->pedidos()), QStringList{"0a00000000910019c7e8001e2d0d0002dfdc1c3500bb40"});

    // The clock keeps whole seconds, so the time it stores can be up to 999 ms before the moment
    // the call started; the one-second margin covers that.
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1000);
    QVERIFY(m_rep.EnviarDataHora(kIP));
    const QDateTime depois = QDateTime::currentDateTime();
    const QDateTime relogio = m_sim->ajustes().relogio;
    QVERIFY2(relogio >= antes && relogio <= depois, qPrintable(relogio.toString(Qt::ISODate)));
    QCOMPARE(m_log.last(), QStringLiteral("Sucesso!"));
}

void TstRwtechAjustes::valoresLidos()
{
    SimuladorRWTech::Ajustes a;
    // The clock holds millimetres and the reads divide by 1000: 1500000 mm gives 1500.0 and 2500
    // mm gives 2.5.
    a.papelMm = 1500000;
    a.poucoPapelMm = 2500;
    m_sim->definirAjustes(a);
    QCOMPARE(executar(LerPapel).toDouble(), 1500.0);
    QCOMPARE(executar(LerPoucoPapel).toDouble(), 2.5);
    // The log formats with the default locale, so the expected text is built the same way.
    QCOMPARE(m_log.first(), QStringLiteral("Quantidade de papel :") + QLocale().toString(1500.0));
    QCOMPARE(m_log.last(), QStringLiteral("Quantidade Pouco Papel :") + QLocale().toString(2.5));

    // What was sent is what the clock holds and reads back.
    QVERIFY(executar(EnviarPapel).toBool());
    QVERIFY(executar(EnviarVerao).toBool());
    QCOMPARE(m_sim->ajustes().papelMm, 300000u);
    // The simulator had no dates set, so these can only be the ones EnviarVerao sent.
    QCOMPARE(executar(LerVerao).toList(), (QVariantList{QDate(2024, 11, 3), QDate(2025, 2, 16)}));
    // contains, not last, because the earlier calls in this test also wrote to the log.
    QVERIFY(m_log.contains(QStringLiteral("Início do Horário de Verão: ")
                           + QLocale().toString(QDate(2024, 11, 3), QLocale::ShortFormat)));
}

void TstRwtechAjustes::papelEnroscado_data()
{
    QTest::addColumn<bool>("enroscado");
    QTest::newRow("livre") << false;
    QTest::newRow("enroscado") << true;
}

void TstRwtechAjustes::papelEnroscado()
{
    QFETCH(bool, enroscado);
    SimuladorRWTech::Ajustes a;
    a.papelEnroscado = enroscado;
    m_sim->definirAjustes(a);
    QCOMPARE(executar(LerPapelEnroscado).toBool(), enroscado);
    // One read leaves exactly one log line.
    QCOMPARE(m_log, QStringList{enroscado ? QStringLiteral("Papel ESTÁ enroscado!")
                                          : QStringLiteral("Papel NÃO ESTÁ enroscado!")});
}

// An error the clock answers gives no exception: a false or empty result, the status text in
// the log, and no acknowledgement.
void TstRwtechAjustes::erroDoRelogio_data()
{
    QTest::addColumn<int>("operacao");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariant>("resultado");
    QTest::addColumn<QString>("mensagem");
    // codigo is the command byte whose reply the simulator answers with the given status.
    QTest::newRow("papel nao suportado") << int(EnviarPapel) << 0xAF << 4 << QVariant(false)
                                         << "Comando não suportado ou desconhecido!";
    QTest::newRow("verao recusado") << int(EnviarVerao) << 0x93 << 5 << QVariant(false) << "Erro não especificado!";
    QTest::newRow("empregador nao lido") << int(LerEmpregador) << 0xAB << 4 << QVariant(false)
                                         << "Comando não suportado ou desconhecido!";
    // For these reads the log shows the zero quantity that comes back, not the status text.
    QTest::newRow("papel nao lido") << int(LerPapel) << 0xB0 << 5 << QVariant(0.0) << "Quantidade de papel :0";
    QTest::newRow("BCC na resposta") << int(LerPoucoPapel) << 0xB2 << 1 << QVariant(0.0)
                                     << "Quantidade Pouco Papel :0";
}

void TstRwtechAjustes::erroDoRelogio()
{
    QFETCH(int, operacao);
    QFETCH(int, codigo);
    QFETCH(int, status);
    QFETCH(QVariant, resultado);
    QFETCH(QString, mensagem);
    SimuladorRWTech::Falhas f;
    f.statusDoComando.insert(codigo, status);
    m_sim->definirFalhas(f);
    // The QVariant holds a bool for sends and a double for reads, so it is compared against a
    // value of the same kind.
    QCOMPARE(executar(static_cast<Operacao>(operacao)), resultado);
    QCOMPARE(m_log, QStringList{mensagem});
    // Only the request was received: a refused command gets no acknowledgement.
    QCOMPARE(m_sim->pedidos().size(), 1);
}

void TstRwtechAjustes::empregadorIdaEVolta()
{
    TEmpregador e;
    e.CNPJCPF = QStringLiteral("00.987.654/0001-88");
    e.Nome = QStringLiteral("Padaria Pão Quente Ltda");
    e.Endereco = QStringLiteral("Rua das Flores, 100");
    QVERIFY(m_rep.EnviarEmpregador(kIP, e));

    // The employer is sent as two frames, followed by a separate data block.
    QCOMPARE(hexes(m_sim->pedidos()), (QStringList{"0a00000000bc00000001000000000002dfdc1c3557c840",
                                                   "0a00000000bc000100010000010c0002dfdc1c3545d640"}));
    // Type 1 (CNPJ), the number, CEI 0, name and address in their fields, the responsible
    // person's CPF and the checksum.
    const QByteArray registro = hex("01") + hex("00e5f4c40e3c") + hex("0000000000")
                                + campo("Padaria Pao Quente Ltda", 150) + campo("Rua das Flores, 100", 100)
                                + hex("0002dfdc1c35");
    // The block received is the record plus one checksum byte; the simulator keeps the record
    // without it.
    QCOMPARE(m_sim->dadosRecebidos(), QList<QByteArray>{registro + hex("47")});
    QCOMPARE(m_sim->empregador(), registro);

    TEmpregador lido;
    // A leftover value shows that the read clears fields the record does not fill.
    lido.CPF = QStringLiteral("resto de outra leitura");
    QVERIFY(m_rep.LerEmpregador(kIP, lido));
    QCOMPARE(lido.CNPJCPF, QStringLiteral("987654000188")); // no leading zeros
    QCOMPARE(lido.CPF, QString());
    // A CEI of zero reads back as "0", since leading zeros are removed.
    QCOMPARE(lido.CEI, QStringLiteral("0"));
    // "Pão" reaches the clock as "Pao", so the read returns the name without the accent.
    QCOMPARE(lido.Nome, QStringLiteral("Padaria Pao Quente Ltda"));
    QCOMPARE(lido.Endereco, QStringLiteral("Rua das Flores, 100"));
    QCOMPARE(m_log, (QStringList{"Sucesso!", "Sucesso!"}));
}

void TstRwtechAjustes::empregadorPorCpfENomesCortados()
{
    TEmpregador e;
    e.CPF = QStringLiteral("987.654.321-00");
    e.CNPJCPF = QStringLiteral("11.222.333/0001-81"); // the CPF wins
    e.CEI = QStringLiteral("12.345.67890/12");
    // 153 characters in all; only the first 150 fit, and the 150th, "É", is stored as "E".
    e.Nome = QString(149, QLatin1Char('N')) + QStringLiteral("ÉXYZ");
    e.Endereco = QString(120, QLatin1Char('E'));
    QVERIFY(m_rep.EnviarEmpregador(kIP, e));
    const QByteArray r = m_sim->empregador();
    // 1 type byte + 6 document + 5 CEI + 150 name + 100 address + 6 responsible CPF = 268.
    QCOMPARE(r.size(), 268);
    QCOMPARE(r.left(12), hex("02") + hex("0016fee0e524") + hex("1cbe991a14"));
    QCOMPARE(r.mid(12, 150), QByteArray(149, 'N') + "E");
    // The 120-character address is cut to the field's 100 bytes.
    QCOMPARE(r.mid(162, 100), QByteArray(100, 'E'));
    QCOMPARE(r.mid(262), hex("0002dfdc1c35"));

    TEmpregador lido;
    QVERIFY(m_rep.LerEmpregador(kIP, lido));
    QCOMPARE(lido.CPF, QStringLiteral("98765432100"));
    QCOMPARE(lido.CNPJCPF, QString());
    // Separators are removed from the CEI: "12.345.67890/12" becomes "123456789012".
    QCOMPARE(lido.CEI, QStringLiteral("123456789012"));
    QCOMPARE(lido.Nome.size(), 150);
}

// An employer registered by CPF has it in CNPJCPF: 11 digits are written as a CPF (type 2),
// never as a CNPJ with zeros in front, and read back as a CPF.
void TstRwtechAjustes::empregadorComCpfNoCampoCnpjCpf()
{
    TEmpregador e;
    e.CNPJCPF = QStringLiteral("039.053.344-70");
    e.Nome = QStringLiteral("Jose");
    QVERIFY(m_rep.EnviarEmpregador(kIP, e));
    QCOMPARE(m_sim->empregador().left(7), hex("02") + hex("0000e8c6acc6"));
    TEmpregador lido;
    QVERIFY(m_rep.LerEmpregador(kIP, lido));
    // The leading zero of 039... is lost on the way back, leaving 10 digits.
    QCOMPARE(lido.CPF, QStringLiteral("3905334470"));
    QCOMPARE(lido.CNPJCPF, QString());
}

// Refused before a connection is made, with a message that says what is wrong.
void TstRwtechAjustes::empregadorRecusado_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("cei");
    QTest::addColumn<QString>("responsavel");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem documento") << "" << "" << "" << "O empregador não tem CNPJ nem CPF.";
    // The message shows the number after its separators were removed.
    QTest::newRow("CNPJ com letras") << "11.222.333/0001-8X" << "" << ""
                                     << "CNPJ do empregador inválido: '1122233300018X'";
    QTest::newRow("CEI com letras") << "11.222.333/0001-81" << "CEI123" << ""
                                    << "CEI do empregador inválido: 'CEI123'";
    QTest::newRow("responsavel invalido") << "11.222.333/0001-81" << "" << "123.abc"
                                          << "CPF do responsável pelo relógio inválido: '123.abc'";
}

void TstRwtechAjustes::empregadorRecusado()
{
    QFETCH(QString, cnpj);
    QFETCH(QString, cei);
    QFETCH(QString, responsavel);
    QFETCH(QString, mensagem);
    TEmpregador e;
    e.CNPJCPF = cnpj;
    e.CEI = cei;
    e.Nome = QStringLiteral("Empresa");
    // m_rep.CPF is the CPF of the person responsible for the clock, checked along with the
    // employer's data.
    m_rep.CPF = responsavel;
    try {
        m_rep.EnviarEmpregador(kIP, e);
        // Reached only if no exception was thrown; any exception other than EDadoRecusado leaves
        // the test.
        QFAIL("deveria recusar");
    } catch (const EDadoRecusado &erro) {
        QCOMPARE(erro.Mensagem(), mensagem);
    }
    // No connection shows that the check happened before contacting the clock.
    QCOMPARE(m_sim->conexoes(), 0);
}

void TstRwtechAjustes::semConexao()
{
    // With the simulator stopped, the connection fails.
    m_sim->parar();
    try {
        m_rep.EnviarDataHora(kIP);
        QFAIL("deveria falhar");
    } catch (const EComandoREP &e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("Comunicação não estabelecida!"));
    }
    // The failure comes only as an exception; nothing is logged.
    QVERIFY(m_log.isEmpty());
}

// Builds main without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TstRwtechAjustes)
#include "tst_rwtech_ajustes.moc"
