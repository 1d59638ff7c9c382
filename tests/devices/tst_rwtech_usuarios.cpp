/*
 * Exercises the employee and fingerprint commands of the RWTech repository against the simulated
 * clock: sending, deleting and reading users, and sending and reading 800-byte templates. Each
 * test starts a fresh simulator with a 64-digit key and sets its users or faults. It then calls
 * m_rep and checks the frames the simulator recorded, the users it holds, its connection count and
 * the lines in m_log. Input the clock record cannot hold is refused with EDadoRecusado before any
 * connection opens. Refusals from the clock only make the call return false and are logged per
 * user or template.
 */
#include "core/base/padroes.h"
#include "devices/rwtech/comando.h"
#include "devices/rwtech/reprwtech.h"
#include "relogiorwtechteste.h"
#include "rwtech/simuladorrwtech.h"

#include <QtTest>

#include <memory>

namespace {

const QString kChave = QStringLiteral("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QString kIP = QStringLiteral("127.0.0.1");

// Folds every byte together with XOR, the rule behind the template checksum checked below.
quint8 xorDe(const QByteArray &b)
{
    quint8 x = 0;
    for (char c : b)
        x ^= static_cast<quint8>(c);
    return x;
}

// 800 bytes of a template, different for each seed.
QByteArray digital(int semente)
{
    QByteArray b(800, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((semente * 37 + i * 11) & 0xFF);
    return b;
}

// Builds a user on the repository side; fields not passed are left as TUsuario constructs them.
TUsuario usuario(const QString &nome, const QString &pis, qint32 codigo = 1, const QString &senha = QString())
{
    TUsuario u;
    u.name = nome;
    u.pis = pis;
    u.code = codigo;
    u.password = senha;
    return u;
}

// Builds a user on the simulator side: the PIS is the 12-digit form the clock stores, and the
// password is six zeros.
SimuladorRWTech::Usuario noRelogio(const QString &nome, const QString &pis12, qint32 codigo = 1)
{
    SimuladorRWTech::Usuario u;
    u.nome = nome;
    u.pis = pis12;
    u.codigo = codigo;
    u.senha = QStringLiteral("000000");
    return u;
}

QStringList pisDe(const QList<SimuladorRWTech::Usuario> &l)
{
    QStringList r;
    for (const auto &u : l)
        r << u.pis;
    return r;
}

}

class TstRwtechUsuarios : public RelogioRWTechTeste
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void framesDeUsuario();
    void usuarioIdaEVolta_data();
    void usuarioIdaEVolta();
    void segundoUsuarioRecusado_data();
    void segundoUsuarioRecusado();
    void recusadoAntesDeEnviar_data();
    void recusadoAntesDeEnviar();
    void lerTodos_data();
    void lerTodos();
    void lerPorPis();
    void digitaisIdaEVolta();
    void digitalRecusada_data();
    void digitalRecusada();
    void digitalDePisQueORelogioNaoTem();
    void lerDigitalParcial();
    void relogioQueCalaEncerraOLaco();

private:
    // Waits up to 5000 ms for the simulator to finish its last connection and records a failure if
    // it does not.
    void esperarRelogio() { QVERIFY(m_sim->aguardarOcioso(5000)); }

};

void TstRwtechUsuarios::initTestCase()
{
    prepararPasta();
}

void TstRwtechUsuarios::init()
{
    // A fresh simulator per test with the 64-digit key, so users, faults and history start empty;
    // cleanup drops it.
    ligarSimulador(kChave);
}

void TstRwtechUsuarios::cleanup()
{
    m_sim.reset();
}

// The write and the delete: "W" or "x" with the CPF, then the 97-byte record under an "E"
// header announcing 97 bytes, ending with the CPF and followed by the checksum.
void TstRwtechUsuarios::framesDeUsuario()
{
    TUsuarios lista;
    TUsuario u = usuario(QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("12345678901"), 77, QStringLiteral("1234"));
    u.rfid = 4321;
    u.admin = true; // never written
    lista.Add(u);
    QVERIFY(m_rep.EnviarFuncionario(kIP, lista));
    // Two requests for the one user, compared whole, BCC included. The second request announces
    // the 97-byte block that follows.
    QCOMPARE(hexes(m_sim->pedidos()), (QStringList{"0a00000000be00000001000000000002dfdc1c3557ca40",
                                                   "0a00000000be00010001000000610002dfdc1c3545b840"}));
    // The record is 52 name bytes (accents stripped, É to E), the PIS as six packed digit bytes,
    // four zeros, the card number as 20 bytes of text, code 77 in three bytes, a zero admin byte,
    // password 1234 in three packed bytes, two zeros and six CPF bytes: 52+6+4+20+3+1+3+2+6 = 97.
    const QByteArray registro = campo("JOSE DA SILVA", 52) + hex("012345678901") + QByteArray(4, '\0')
                                + campo("4321", 20) + hex("00004d") + hex("00") + hex("001234") + hex("0000")
                                + hex("0002dfdc1c35");
    // The checksum byte follows the record, and there is one data block for the one user.
    QCOMPARE(m_sim->dadosRecebidos(), QList<QByteArray>{registro + hex("60")});
    QCOMPARE(m_log, QStringList{"JOSÉ DA SILVA (PIS 12345678901): Sucesso!"});

    m_sim->limparHistorico();
    QVERIFY(m_rep.ExcluirFuncionario(kIP, QStringLiteral("12345678901")));
    QCOMPARE(hexes(m_sim->pedidos()), (QStringList{"0a00000000be00000001000000000002dfdc1c3578e540",
                                                   "0a00000000be00010001000000610002dfdc1c3545b840"}));
    // A deletion keeps the same layout, with the placeholder values below in place of name, card,
    // code, admin and password.
    const QByteArray exclusao = campo("nome", 52) + hex("012345678901") + QByteArray(4, '\0') + campo("0", 20)
                                + hex("300000") + hex("30") + hex("300000") + hex("0000") + hex("0002dfdc1c35");
    QCOMPARE(m_sim->dadosRecebidos(), QList<QByteArray>{exclusao + hex("51")});
    QVERIFY(m_sim->usuarios().isEmpty());

    // Deleting a PIS the clock no longer holds returns false and logs the clock's text.
    QVERIFY(!m_rep.ExcluirFuncionario(kIP, QStringLiteral("12345678901")));
    QCOMPARE(m_log.last(), QStringLiteral("PIS não encontrado!"));
}

void TstRwtechUsuarios::usuarioIdaEVolta_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pis");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("nomeLido");
    QTest::addColumn<QString>("pisLido");
    QTest::addColumn<QString>("senhaLida");
    const QString longo = QStringLiteral("MARIA DA CONCEIÇÃO DOS SANTOS DE ALBUQUERQUE E ORLEANS BRAGANÇA");
    // The name, longer than 52 characters, is cut to its first 52 and read back with Ç and Ã as
    // plain C and A. 16777215 is the largest code that three bytes hold.
    QTest::newRow("nome cortado em 52") << longo << "98765432100" << 16777215 << "123456"
                                        << longo.left(52).replace(QStringLiteral("Ç"), QStringLiteral("C"))
                                               .replace(QStringLiteral("Ã"), QStringLiteral("A"))
                                        << "098765432100" << "123456";
    // A four-digit password comes back as six digits with leading zeros, and an 11-digit PIS comes
    // back as 12.
    QTest::newRow("senha de quatro digitos") << "ANA" << "12345678901" << 0 << "1234" << "ANA" << "012345678901"
                                             << "001234";
    // With no password the clock holds six zeros; a PIS that already has 12 digits keeps them.
    QTest::newRow("sem senha") << "ANA" << "012345678901" << 5 << "" << "ANA" << "012345678901" << "000000";
}

void TstRwtechUsuarios::usuarioIdaEVolta()
{
    QFETCH(QString, nome);
    QFETCH(QString, pis);
    QFETCH(int, codigo);
    QFETCH(QString, senha);
    QFETCH(QString, nomeLido);
    QFETCH(QString, pisLido);
    QFETCH(QString, senhaLida);
    TUsuarios envio;
    envio.Add(usuario(nome, pis, codigo, senha));
    QVERIFY(m_rep.EnviarFuncionario(kIP, envio));

    TListaPIS lista;
    lista.New().NumeroPIS = pis;
    TUsuarios lidos;
    QVERIFY(m_rep.LerFuncionario(kIP, lidos, lista));
    QCOMPARE(lidos.Count(), 1);
    const TUsuario &u = lidos.Objects(0);
    QCOMPARE(u.name, nomeLido);
    QCOMPARE(u.pis, pisLido);
    QCOMPARE(u.code, codigo);
    QCOMPARE(u.password, senhaLida);
    // admin is never written, so it always reads back false here.
    QCOMPARE(u.admin, false);
}

// One connection per user; a user the clock refuses does not stop the others, but the
// whole send is not a success.
void TstRwtechUsuarios::segundoUsuarioRecusado_data()
{
    QTest::addColumn<QString>("recusado");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QStringList>("noRelogio");
    // The clock holds 12-digit PIS, one leading zero more than the 11 digits sent.
    QTest::newRow("todos aceitos") << "" << true << QStringList{"011111111111", "022222222222", "033333333333"};
    QTest::newRow("segundo recusado") << "022222222222" << false << QStringList{"011111111111", "033333333333"};
    QTest::newRow("ultimo recusado") << "033333333333" << false << QStringList{"011111111111", "022222222222"};
}

void TstRwtechUsuarios::segundoUsuarioRecusado()
{
    QFETCH(QString, recusado);
    QFETCH(bool, resultado);
    QFETCH(QStringList, noRelogio);
    SimuladorRWTech::Falhas f;
    f.pisRecusado = recusado;
    m_sim->definirFalhas(f);
    TUsuarios lista;
    lista.Add(usuario(QStringLiteral("UM"), QStringLiteral("11111111111")));
    lista.Add(usuario(QStringLiteral("DOIS"), QStringLiteral("22222222222")));
    lista.Add(usuario(QStringLiteral("TRES"), QStringLiteral("33333333333")));
    QCOMPARE(m_rep.EnviarFuncionario(kIP, lista), resultado);
    esperarRelogio();
    // Three connections for three users, even when one is refused. The refused user is missing on
    // the clock, and its log line carries the clock's text.
    QCOMPARE(m_sim->conexoes(), 3);
    QCOMPARE(pisDe(m_sim->usuarios()), noRelogio);
    QCOMPARE(m_log.size(), 3);
    if (!recusado.isEmpty())
        QCOMPARE(m_log.filter(QStringLiteral("Código recusado!")).size(), 1);
    // The caller's list keeps all three entries, refused or not.
    QCOMPARE(lista.Count(), 3);
}

// What the record cannot hold is refused with a message, and nothing is sent, not even the
// valid users in front of it.
void TstRwtechUsuarios::recusadoAntesDeEnviar_data()
{
    QTest::addColumn<QString>("pis");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    // 16777216 is one past the three-byte range. Rows with a short mensagem only check the start
    // of the text.
    QTest::newRow("codigo acima de 3 bytes") << "22222222222" << 16777216 << ""
                                             << "O código 16777216 do funcionário RUIM (PIS 22222222222) "
                                                "não cabe no relógio (de 0 a 16777215).";
    QTest::newRow("codigo negativo") << "22222222222" << -1 << "" << "O código -1";
    QTest::newRow("senha de 7 digitos") << "22222222222" << 1 << "1234567"
                                        << "A senha do funcionário RUIM (PIS 22222222222) deve ter de 1 a 6 "
                                           "dígitos numéricos.";
    QTest::newRow("senha com letra") << "22222222222" << 1 << "12a4" << "A senha do funcionário RUIM";
    QTest::newRow("PIS com letra") << "2222222222X" << 1 << ""
                                   << "O PIS do funcionário RUIM (PIS 2222222222X) não é válido para o relógio.";
    QTest::newRow("PIS de 13 digitos") << "1222222222222" << 1 << "" << "O PIS do funcionário RUIM";
    QTest::newRow("PIS vazio") << "" << 1 << "" << "O PIS do funcionário RUIM";
}

void TstRwtechUsuarios::recusadoAntesDeEnviar()
{
    QFETCH(QString, pis);
    QFETCH(int, codigo);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    TUsuarios lista;
    lista.Add(usuario(QStringLiteral("BOM"), QStringLiteral("11111111111")));
    lista.Add(usuario(QStringLiteral("RUIM"), pis, codigo, senha));
    try {
        m_rep.EnviarFuncionario(kIP, lista);
        QFAIL("deveria recusar");
    } catch (const EDadoRecusado &e) {
        QVERIFY2(e.Mensagem().startsWith(mensagem), qPrintable(e.Mensagem()));
    }
    // No connection at all: the whole list is checked before the first send, so even BOM, which
    // comes first, is not sent.
    QCOMPARE(m_sim->conexoes(), 0);

    TUsuarios vazia;
    // An empty list returns false without connecting.
    QVERIFY(!m_rep.EnviarFuncionario(kIP, vazia));
    QCOMPARE(m_sim->conexoes(), 0);
}

void TstRwtechUsuarios::lerTodos_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<int>("statusPacote");
    QTest::addColumn<QStringList>("confirmacoes");
    // The user packets are accepted with status E or T alike. Three users give three
    // acknowledgements, numbered 1 to 3 of 3.
    QTest::newRow("nenhum") << 0 << 0x45 << QStringList{};
    QTest::newRow("tres com E") << 3 << 0x45 << QStringList{"00030001", "00030002", "00030003"};
    QTest::newRow("tres com T") << 3 << 0x54 << QStringList{"00030001", "00030002", "00030003"};
}

void TstRwtechUsuarios::lerTodos()
{
    QFETCH(int, quantidade);
    QFETCH(int, statusPacote);
    QFETCH(QStringList, confirmacoes);
    QList<SimuladorRWTech::Usuario> relogio;
    for (int i = 1; i <= quantidade; ++i) {
        auto u = noRelogio(QStringLiteral("USUARIO %1").arg(i), QStringLiteral("0000000000%1").arg(i, 2, 10, QLatin1Char('0')),
                           100 + i);
        // Only user 2 is admin, so the flag must be read per user.
        u.admin = i == 2;
        u.rfid = 9000 + i;
        u.senha = QStringLiteral("00123%1").arg(i);
        relogio << u;
    }
    m_sim->definirUsuarios(relogio);
    SimuladorRWTech::Falhas f;
    f.statusPacoteUsuario = static_cast<quint8>(statusPacote);
    m_sim->definirFalhas(f);

    TUsuarios lidos;
    lidos.Add(usuario(QStringLiteral("JA ESTAVA"), QStringLiteral("99999999999")));
    // An empty TListaPIS asks for every user. The call returns false when the clock holds none.
    const bool ok = m_rep.LerFuncionario(kIP, lidos, TListaPIS());
    esperarRelogio();
    QCOMPARE(ok, quantidade > 0);
    QCOMPARE(hexes(m_sim->confirmacoes()), confirmacoes);
    QCOMPARE(m_sim->pedidos().first(), hex("0a00000000bd000000000000000000000000000000b740"));
    // Users read are appended after the entry already in the list.
    QCOMPARE(lidos.Count(), 1 + quantidade);
    QCOMPARE(lidos.Objects(0).name, QStringLiteral("JA ESTAVA"));
    for (int i = 1; i <= quantidade; ++i) {
        const TUsuario &u = lidos.Objects(i);
        QCOMPARE(u.name, QStringLiteral("USUARIO %1").arg(i));
        QCOMPARE(u.pis, relogio.at(i - 1).pis);
        QCOMPARE(u.code, 100 + i);
        QCOMPARE(u.rfid, 9000 + i);
        QCOMPARE(u.admin, i == 2);
        QCOMPARE(u.password, relogio.at(i - 1).senha);
    }
}

void TstRwtechUsuarios::lerPorPis()
{
    m_sim->definirUsuarios({noRelogio(QStringLiteral("A"), QStringLiteral("012345678901")),
                            noRelogio(QStringLiteral("B"), QStringLiteral("098765432100"))});
    TListaPIS lista;
    // The 11-digit PIS is matched against the clock's 12-digit form, and the middle PIS is not on
    // the clock.
    lista.New().NumeroPIS = QStringLiteral("12345678901");
    lista.New().NumeroPIS = QStringLiteral("55555555555");
    lista.New().NumeroPIS = QStringLiteral("98765432100");
    TUsuarios lidos;
    QVERIFY(m_rep.LerFuncionario(kIP, lidos, lista));
    esperarRelogio();
    QCOMPARE(lidos.Count(), 2);
    QCOMPARE(lidos.Objects(0).name, QStringLiteral("A"));
    QCOMPARE(lidos.Objects(1).name, QStringLiteral("B"));
    QCOMPARE(lista.Count(), 3); // the caller's list stays as it was
    // All three PIS go over a single connection.
    QCOMPARE(m_sim->conexoes(), 1);
    QCOMPARE(m_sim->pedidos().first(), hex("0a00000000bd0123456789010000000000000000003f40"));
    QCOMPARE(m_sim->pedidos().at(1), hex("0a00000000bd000100010000000000000000000045f240"));
    // The missing PIS is logged and skipped, and the call still returns true because others were
    // read.
    QVERIFY(m_log.contains(QStringLiteral("PIS 55555555555: PIS não encontrado!")));

    TListaPIS ausente;
    ausente.New().NumeroPIS = QStringLiteral("55555555555");
    // With only the missing PIS, the call returns false and leaves lidos as it was.
    QVERIFY(!m_rep.LerFuncionario(kIP, lidos, ausente));
    QCOMPARE(lidos.Count(), 2);
}

void TstRwtechUsuarios::digitaisIdaEVolta()
{
    m_sim->definirUsuarios({noRelogio(QStringLiteral("A"), QStringLiteral("012345678901"))});
    TUsuarios lista;
    TUsuario u = usuario(QStringLiteral("A"), QStringLiteral("12345678901"));
    // Templates travel as 1600 hex digits. Upper-case input is accepted and decodes to the same
    // 800 bytes.
    u.templates.New().Digital = QString::fromLatin1(digital(1).toHex());
    u.templates.New().Digital = QString::fromLatin1(digital(2).toHex()).toUpper();
    lista.Add(u);
    lista.Add(usuario(QStringLiteral("SEM DIGITAL"), QStringLiteral("22222222222")));
    QVERIFY(m_rep.EnviarDigital(kIP, lista));
    esperarRelogio();
    QCOMPARE(m_sim->conexoes(), 2);
    QCOMPARE(m_sim->usuarios().first().digitais, (QList<QByteArray>{digital(1), digital(2)}));
    QCOMPARE(m_log.size(), 2);

    // The stream of the first write, block by block: header 1 cut after 16 bytes and padded,
    // a whole filler block, header 2's first two bytes at the end of a filler block, then
    // the rest of header 2, the block and its checksum.
    const QByteArray h1 = hex("0a00000000bf0000000100000000012345678901063a40");
    const QByteArray h2 = hex("0a00000000bf000100010000032300000000000045d040");
    const QByteArray bloco = hex("012003") + digital(1);
    // Sizes: 23 + 9 filler = 32, + 16 filler = 48, + 14 filler + 23 of header 2 = 85, + the
    // 803-byte block and its checksum = 889, + 7 filler = 896, which is 56 blocks, or 16 * 4 +
    // 832.
    QByteArray esperado = h1.left(16) + h1.mid(16) + QByteArray(9, char(0xFF)) + QByteArray(16, char(0xFF))
                          + QByteArray(14, char(0xFF)) + h2.left(2) + h2.mid(2) + bloco;
    // The checksum is the XOR of the block, folded with header 2's last two bytes, 0xD0 and 0x40.
    esperado.append(static_cast<char>(xorDe(bloco) ^ 0xD0 ^ 0x40));
    esperado.append(QByteArray(7, char(0xFF)));
    QCOMPARE(esperado.size(), 16 * 4 + 832);
    QCOMPARE(m_sim->fluxoRecebido().left(esperado.size()).toHex(), esperado.toHex());

    // Read back: added to the user's own list, after what it held.
    TUsuarios leitura;
    TUsuario a = usuario(QStringLiteral("A"), QStringLiteral("012345678901"));
    a.templates.New().Digital = QStringLiteral("anterior");
    leitura.Add(a);
    m_sim->limparHistorico();
    QVERIFY(m_rep.LerDigital(kIP, leitura));
    esperarRelogio();
    // The read request carries the PIS. Each template received is acknowledged, numbered 1 and 2
    // here.
    QCOMPARE(m_sim->pedidos().first(), hex("0a00000000ad0123456789010000000000000000002f40"));
    QCOMPARE(hexes(m_sim->confirmacoes()), (QStringList{"000a0001", "000a0002"}));
    const TTemplates &t = leitura.Objects(0).templates;
    // Templates read are appended as lower-case hex after the existing "anterior", which is kept.
    QCOMPARE(t.Count(), 3);
    QCOMPARE(t.Objects(0).Digital, QStringLiteral("anterior"));
    QCOMPARE(t.Objects(1).Digital, QString::fromLatin1(digital(1).toHex()));
    QCOMPARE(t.Objects(2).Digital, QString::fromLatin1(digital(2).toHex()));
    for (const QString &l : m_log) // biometric data stays out of the log
        QVERIFY2(!l.contains(QString::fromLatin1(digital(1).toHex().left(32))), qPrintable(l));
}

void TstRwtechUsuarios::digitalRecusada_data()
{
    QTest::addColumn<QString>("digital");
    // One digit short, two digits over, a non-hex first digit and an empty string are all refused
    // the same way, naming template 1 of RUIM.
    QTest::newRow("1599 digitos") << QString::fromLatin1(digital(1).toHex()).left(1599);
    QTest::newRow("1602 digitos") << QString::fromLatin1(digital(1).toHex()) + QStringLiteral("00");
    QTest::newRow("nao hexadecimal") << QString::fromLatin1(digital(1).toHex()).replace(0, 1, QLatin1Char('g'));
    QTest::newRow("vazia") << QString();
}

void TstRwtechUsuarios::digitalRecusada()
{
    QFETCH(QString, digital);
    TUsuarios lista;
    TUsuario boa = usuario(QStringLiteral("BOA"), QStringLiteral("11111111111"));
    boa.templates.New().Digital = QString::fromLatin1(::digital(3).toHex());
    lista.Add(boa);
    TUsuario u = usuario(QStringLiteral("RUIM"), QStringLiteral("22222222222"));
    u.templates.New().Digital = digital;
    lista.Add(u);
    try {
        m_rep.EnviarDigital(kIP, lista);
        QFAIL("deveria recusar");
    } catch (const EDadoRecusado &e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("A digital 1 do funcionário RUIM (PIS 22222222222) não tem 1600 "
                                              "dígitos hexadecimais."));
    }
    // The refusal comes before any connection, so BOA's valid template is not sent either.
    QCOMPARE(m_sim->conexoes(), 0);

    TUsuarios semDigitais;
    semDigitais.Add(usuario(QStringLiteral("X"), QStringLiteral("11111111111")));
    // A list without any template returns false without connecting.
    QVERIFY(!m_rep.EnviarDigital(kIP, semDigitais));
    TUsuario pisRuim = usuario(QStringLiteral("Y"), QStringLiteral("abc"));
    pisRuim.templates.New().Digital = QString::fromLatin1(::digital(4).toHex());
    semDigitais.Add(pisRuim);
    // A PIS made of letters is refused before connecting, on both send and read.
    QVERIFY_THROWS_EXCEPTION(EDadoRecusado, m_rep.EnviarDigital(kIP, semDigitais));
    QVERIFY_THROWS_EXCEPTION(EDadoRecusado, m_rep.LerDigital(kIP, semDigitais));
    QCOMPARE(m_sim->conexoes(), 0);
}

// The clock's answer to the first phase is read: a refusal ends that template there.
void TstRwtechUsuarios::digitalDePisQueORelogioNaoTem()
{
    m_sim->definirUsuarios({noRelogio(QStringLiteral("B"), QStringLiteral("022222222222"))});
    TUsuarios lista;
    TUsuario a = usuario(QStringLiteral("A"), QStringLiteral("11111111111"));
    a.templates.New().Digital = QString::fromLatin1(digital(1).toHex());
    lista.Add(a);
    TUsuario b = usuario(QStringLiteral("B"), QStringLiteral("22222222222"));
    b.templates.New().Digital = QString::fromLatin1(digital(2).toHex());
    lista.Add(b);
    QVERIFY(!m_rep.EnviarDigital(kIP, lista));
    esperarRelogio();
    QCOMPARE(m_sim->pedidos().size(), 1 + 2); // A: header 1 only; B: both headers
    QCOMPARE(m_sim->dadosRecebidos().size(), 1);
    // Only B's template reaches the clock. The whole call returns false because A was refused.
    QCOMPARE(m_sim->usuarios().first().digitais, QList<QByteArray>{digital(2)});
    QCOMPARE(m_log, (QStringList{"A (PIS 11111111111), digital 1: PIS não encontrado!",
                                 "B (PIS 22222222222), digital 1: Sucesso!"}));
}

void TstRwtechUsuarios::lerDigitalParcial()
{
    auto a = noRelogio(QStringLiteral("A"), QStringLiteral("011111111111"));
    a.digitais = {digital(1), QByteArray(), digital(3)}; // the second slot is empty
    m_sim->definirUsuarios({a});
    TUsuarios lista;
    lista.Add(usuario(QStringLiteral("A"), QStringLiteral("011111111111")));
    lista.Add(usuario(QStringLiteral("FORA"), QStringLiteral("099999999999")));
    QVERIFY(!m_rep.LerDigital(kIP, lista));
    esperarRelogio();
    // The empty slot is acknowledged and ends the read of that user.
    QCOMPARE(hexes(m_sim->confirmacoes()), (QStringList{"000a0001", "000a0002"}));
    // Reading stops at the empty slot, so digital(3) after it is never taken.
    QCOMPARE(lista.Objects(0).templates.Count(), 1);
    QCOMPARE(lista.Objects(0).templates.Objects(0).Digital, QString::fromLatin1(digital(1).toHex()));
    QCOMPARE(lista.Objects(1).templates.Count(), 0);
    QCOMPARE(m_log, (QStringList{"Template 1 recebido", "A (PIS 011111111111): Sucesso!",
                                 "FORA (PIS 099999999999): PIS não encontrado!"}));

    TUsuarios vazia;
    m_sim->limparHistorico();
    // An empty list returns false without opening a connection.
    QVERIFY(!m_rep.LerDigital(kIP, vazia));
    QCOMPARE(m_sim->conexoes(), 0);
}

// A clock that stops answering ends the loop: the users behind it are not tried (each would
// wait the whole read time-out), and the failure names the user where it stopped.
void TstRwtechUsuarios::relogioQueCalaEncerraOLaco()
{
    QList<SimuladorRWTech::Usuario> noSim;
    TUsuarios lista;
    for (int i = 1; i <= 3; ++i) {
        const QString pis = QString(11, QChar(char16_t(u'0' + i)));
        auto u = noRelogio(QStringLiteral("U%1").arg(i), QStringLiteral("0") + pis);
        u.digitais = {digital(i)};
        noSim << u;
        lista.Add(usuario(QStringLiteral("U%1").arg(i), pis));
    }
    m_sim->definirUsuarios(noSim);
    SimuladorRWTech::Falhas f;
    // The simulator answers one template and then goes silent. With a 300 ms read time-out, U2's
    // read fails and U3 is never tried.
    f.digitaisAteCalar = 1;
    m_sim->definirFalhas(f);
    m_rep.TimeoutLeitura = 300;
    QVERIFY(!m_rep.LerDigital(kIP, lista));
    esperarRelogio();
    QCOMPARE(m_sim->conexoes(), 2);
    QCOMPARE(lista.Objects(0).templates.Count(), 1);
    // UltimaFalha names the user where the loop stopped, with the PIS as the caller gave it, in 11
    // digits.
    QCOMPARE(m_rep.UltimaFalha, QStringLiteral("U2 (PIS 22222222222): Comunicação não estabelecida!"));

    // The same for the users sent: the one that was not answered and those behind it are not
    // taken.
    f = SimuladorRWTech::Falhas();
    // Silence is the only fault now, so the send loop meets a clock that never answers.
    f.silencio = true;
    m_sim->definirFalhas(f);
    m_sim->limparHistorico();
    QVERIFY(!m_rep.EnviarFuncionario(kIP, lista));
    esperarRelogio();
    QCOMPARE(m_sim->conexoes(), 1);
    // One entry per user in the list, all false: the first went unanswered and the other two were
    // not tried.
    QCOMPARE(m_rep.UsuariosAceitos, QList<bool>({false, false, false}));
}

QTEST_GUILESS_MAIN(TstRwtechUsuarios)
#include "tst_rwtech_usuarios.moc"
