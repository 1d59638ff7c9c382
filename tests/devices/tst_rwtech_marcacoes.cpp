/*
 * Drives the punch-download command against a simulated clock on the local machine and checks the
 * punches it decodes, the frames the clock received and the error left on the command. Before each
 * test, init starts a fresh simulator with the shared key, and cleanup drops it afterwards. Each
 * test loads records or faults through definirRegistros and definirFalhas, then runs TcLeMarcacao
 * through executar, which waits for the simulator to go idle before the checks read its history.
 * Erro 84 with "Sucesso!" marks a good download. 200 means no reply, 201 an inconsistent reply and
 * 202 a connection cut in the middle of a reply.
 */
#include "core/base/errorlog.h"
#include "core/base/padroes.h"
#include "devices/rwtech/cifrapacote.h"
#include "devices/rwtech/lemarcacao.h"
#include "devices/rwtech/reprwtech.h"
#include "relogiorwtechteste.h"
#include "rwtech/simuladorrwtech.h"

#include <QtTest>

#include <memory>

namespace {

// Key handed to ligarSimulador before each test; logSoComCabecalhos checks that it never shows up
// in a log line.
const QString kChave = QStringLiteral("2b7e151628aed2a6abf7158809cf4f3c");

// One punch as the test expects to read it back: the fields given to SimuladorRWTech::registro and
// compared against each TMarcacao.
struct Esperada {
    qint32 nsr;
    quint64 pis;
    QDateTime quando;
    quint32 evento;
};

// n distinct punches from NSR nsrInicial on, one every 37 minutes from 06:13.
QList<Esperada> gerar(int n, int nsrInicial = 1)
{
    QList<Esperada> r;
    const QDateTime base(QDate(2024, 3, 5), QTime(6, 13));
    // PIS repeats every seven punches while NSR and event number stay distinct. Times step by 37
    // minutes, so i = 2 gives 06:13 + 74 min = 07:27.
    for (int i = 0; i < n; ++i)
        r.append({nsrInicial + i, 12345678900ULL + static_cast<quint64>(i % 7), base.addSecs(37LL * 60 * i),
                  static_cast<quint32>(7 + i)});
    return r;
}

// Encodes each expected punch, in order, into the record bytes the simulator serves through
// definirRegistros.
QList<QByteArray> registros(const QList<Esperada> &m)
{
    QList<QByteArray> r;
    for (const Esperada &e : m)
        r.append(SimuladorRWTech::registro(e.nsr, e.pis, e.quando, e.evento));
    return r;
}

}

// m_sim, m_rep and the helpers used below are not declared in this class and come through
// RelogioRWTechTeste. Each _data slot feeds rows to the slot of the same stem.
class TstRwtechMarcacoes : public RelogioRWTechTeste
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void baixar_data();
    void baixar();
    void aPartirDoNsr();
    void ultimoRegistroEmHoraCheia_data();
    void ultimoRegistroEmHoraCheia();
    void nsrRepetido();
    void nsrZeroOuNegativoNaoEntra();
    void respostaEmVariosSegmentos();
    void erroDoRelogio_data();
    void erroDoRelogio();
    void conexaoRecusada();
    void relogioEmSilencio();
    void respostaIncompleta_data();
    void respostaIncompleta();
    void conexaoFechadaNoMeio();
    void relogioQueNaoParaDeResponder();
    void contagemAnunciadaEnorme();
    void chaveDoProgramaInvalida();
    void logSoComCabecalhos();
    void preenchimentoEntrePacotes_data();
    void preenchimentoEntrePacotes();
    void dataIlegivelNaoEntra();
    void lerMarcacoesDoDriver_data();
    void lerMarcacoesDoDriver();

private:
    std::unique_ptr<TcLeMarcacao> executar(int nsr);

};

void TstRwtechMarcacoes::initTestCase()
{
    prepararPasta();
}

void TstRwtechMarcacoes::init()
{
    // A new simulator for every test, so records, faults and the request history cannot carry over
    // from one test to the next.
    ligarSimulador(kChave, false);
}

void TstRwtechMarcacoes::cleanup()
{
    m_sim.reset();
}

// Runs one download from the given NSR on its own command object and returns it, so the test can
// read ErroComando, TMarcacoes and ListaMarcacoes.
std::unique_ptr<TcLeMarcacao> TstRwtechMarcacoes::executar(int nsr)
{
    auto cmd = std::make_unique<TcLeMarcacao>(&m_rep, QStringLiteral("127.0.0.1"));
    // Clock-side errors land in ErroComando, but Execute can also throw EComandoREP (see
    // conexaoRecusada and conexaoFechadaNoMeio), so those tests build the command themselves
    // instead of calling this.
    cmd->Execute(nsr);
    // The clock may still be reading the last acknowledgement.
    m_sim->aguardarOcioso(5000);
    return cmd;
}

void TstRwtechMarcacoes::baixar_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QList<int>>("pacotes");    // encrypted sizes the clock sent
    QTest::addColumn<QStringList>("confirmacoes");
    QTest::addColumn<QString>("primeiraConfirmacao"); // the whole first acknowledgement frame
    // 25 punches go in packets of 10, 10 and 5. The reply is 32 encrypted bytes and the packets
    // 224, 224 and 128. Those sizes fit a 23-byte frame plus 19 bytes per record, padded to 16: 23
    // + 190 = 213 → 224 and 23 + 95 = 118 → 128. Each acknowledgement hex reads as the packet
    // total, then the packet number.
    QTest::newRow("25") << 25 << QList<int>{32, 224, 224, 128} << QStringList{"00030001", "00030002", "00030003"}
                        << "0a00000000f0000300010000000000000000000045bd40";
    QTest::newRow("20") << 20 << QList<int>{32, 224, 224} << QStringList{"00020001", "00020002"}
                        << "0a00000000f0000200010000000000000000000045bc40";
    QTest::newRow("3") << 3 << QList<int>{32, 80} << QStringList{"00010001"}
                       << "0a00000000f0000100010000000000000000000045bf40";
    // With no punches only the reply arrives, nothing is acknowledged and there is no first
    // acknowledgement to compare.
    QTest::newRow("0") << 0 << QList<int>{32} << QStringList{} << QString();
}

void TstRwtechMarcacoes::baixar()
{
    QFETCH(int, quantidade);
    QFETCH(QList<int>, pacotes);
    QFETCH(QStringList, confirmacoes);
    QFETCH(QString, primeiraConfirmacao);
    const QList<Esperada> esperadas = gerar(quantidade);
    m_sim->definirRegistros(registros(esperadas));

    const auto cmd = executar(1);

    // 84 is the success value, and it must still be there after every packet has been read.
    QCOMPARE(cmd->ErroComando.Erro, 84);
    QCOMPARE(cmd->ErroComando.Mensagem, QStringLiteral("Sucesso!"));
    QCOMPARE(cmd->TMarcacoes, quantidade);
    QCOMPARE(m_sim->tamanhosEnviados(), pacotes);
    QCOMPARE(hexes(m_sim->confirmacoes()), confirmacoes);
    // The first request is the same for every row, since only the clock's reply depends on how
    // many punches it holds.
    QCOMPARE(QString::fromLatin1(m_sim->pedidos().first().toHex()),
             QStringLiteral("0a00000000f0000000010000000a00000000000000f140"));
    // One request plus one acknowledgement per packet, and no other frame.
    QCOMPARE(m_sim->pedidos().size(), 1 + confirmacoes.size());
    if (!primeiraConfirmacao.isEmpty())
        QCOMPARE(QString::fromLatin1(m_sim->pedidos().at(1).toHex()), primeiraConfirmacao);
    QCOMPARE(cmd->ListaMarcacoes.Count(), quantidade);
    for (int i = 0; i < quantidade; ++i) {
        const TMarcacao &m = cmd->ListaMarcacoes.Objects(i);
        const Esperada &e = esperadas.at(i);
        QCOMPARE(m.NSR, e.nsr);
        QCOMPARE(m.NumEvento, static_cast<qint32>(e.evento));
        // PIS comes back zero-padded to 12 digits. Seconds are always 00 because a record carries
        // only hour and minute.
        QCOMPARE(m.PIS, QStringLiteral("%1").arg(e.pis, 12, 10, QLatin1Char('0')));
        QCOMPARE(m.Data, e.quando.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(m.Hora, e.quando.toString(QStringLiteral("HH:mm:00")));
    }
}

void TstRwtechMarcacoes::aPartirDoNsr()
{
    m_sim->definirRegistros(registros(gerar(25)));
    // Starting from NSR 21 of 25, the clock sends only the last five, and the announced count
    // TMarcacoes is 5, not 25.
    const auto cmd = executar(21);
    QCOMPARE(cmd->TMarcacoes, 5);
    QCOMPARE(cmd->ListaMarcacoes.Count(), 5);
    QCOMPARE(cmd->ListaMarcacoes.Objects(0).NSR, 21);
    QCOMPARE(cmd->ListaMarcacoes.Objects(4).NSR, 25);
    // Bytes 6 to 13 of the request hold the start NSR (21 = 0x00000015) and the count 10, four
    // bytes each, most significant first.
    QCOMPARE(m_sim->pedidos().first().mid(6, 8), QByteArray::fromHex("000000150000000A"));
    // 05/03/2024 07:04 from the byte values day 5, month 3, year 2024, hour 7, minute 4.
    m_sim->definirRegistros({SimuladorRWTech::registro(1, 1, QDateTime(QDate(2024, 3, 5), QTime(7, 4)))});
    const auto um = executar(1);
    QCOMPARE(um->ListaMarcacoes.Objects(0).Data, QStringLiteral("05/03/2024"));
    QCOMPARE(um->ListaMarcacoes.Objects(0).Hora, QStringLiteral("07:04:00"));
    // A PIS of 1 still comes back as twelve digits.
    QCOMPARE(um->ListaMarcacoes.Objects(0).PIS, QStringLiteral("000000000001"));
}

// The last record of a packet ends in 0x00 when its minute is zero: it must not be taken for filler.
void TstRwtechMarcacoes::ultimoRegistroEmHoraCheia_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QTime>("ultima");
    QTest::newRow("3, ultima 08:00") << 3 << QTime(8, 0);
    QTest::newRow("3, ultima 00:00") << 3 << QTime(0, 0);
    QTest::newRow("10, ultima 08:00") << 10 << QTime(8, 0);
    QTest::newRow("20, ultima 00:00") << 20 << QTime(0, 0);
}

void TstRwtechMarcacoes::ultimoRegistroEmHoraCheia()
{
    QFETCH(int, quantidade);
    QFETCH(QTime, ultima);
    QList<Esperada> m = gerar(quantidade);
    m.last().quando = QDateTime(QDate(2024, 3, 6), ultima);
    // With PIS, event and minute all zero, the record's last bytes are zero, and they must survive
    // the removal of filler.
    m.last().pis = 0;
    m.last().evento = 0;
    m_sim->definirRegistros(registros(m));

    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, 84);
    QCOMPARE(cmd->ListaMarcacoes.Count(), quantidade);
    const TMarcacao &u = cmd->ListaMarcacoes.Objects(quantidade - 1);
    // Only the last record was changed, so its NSR still equals the count.
    QCOMPARE(u.NSR, quantidade);
    QCOMPARE(u.Hora, ultima.toString(QStringLiteral("HH:mm:00")));
    QCOMPARE(u.Data, QStringLiteral("06/03/2024"));
}

void TstRwtechMarcacoes::nsrRepetido()
{
    // The fourth record of the second packet repeats the NSR of the second punch.
    QList<Esperada> m = gerar(25);
    m[13].nsr = 2;
    m_sim->definirRegistros(registros(m));

    const auto cmd = executar(1);
    // The ten punches of packet 1 and the three of packet 2 before the repeat at index 13 are
    // kept. The repeat and everything after it are dropped, yet the command reports success.
    QCOMPARE(cmd->ListaMarcacoes.Count(), 13);
    QCOMPARE(cmd->ListaMarcacoes.Objects(12).NSR, 13);
    // Packet 2 gets no acknowledgement of its own. The second acknowledgement carries packet
    // number 3, and the clock sent only the reply and two packets.
    QCOMPARE(hexes(m_sim->confirmacoes()), QStringList({"00030001", "00030003"}));
    QCOMPARE(cmd->TotalPacotes, -1);
    QCOMPARE(cmd->ErroComando.Erro, 84);
    QCOMPARE(cmd->ErroComando.Mensagem, QStringLiteral("Sucesso!"));
    QCOMPARE(m_sim->tamanhosEnviados().size(), 3);
}

void TstRwtechMarcacoes::nsrZeroOuNegativoNaoEntra()
{
    const QDateTime t(QDate(2024, 1, 2), QTime(9, 30));
    // NSR 0 and the all-0xFF slot are dropped, leaving NSR 1, 2 and 3. TMarcacoes still holds the
    // five records the clock announced.
    m_sim->definirRegistros({SimuladorRWTech::registro(1, 111, t), SimuladorRWTech::registro(0, 222, t),
                             SimuladorRWTech::registro(2, 333, t), QByteArray(19, char(0xFF)),
                             SimuladorRWTech::registro(3, 444, t)});
    const auto cmd = executar(1);
    QCOMPARE(cmd->TMarcacoes, 5);
    QCOMPARE(cmd->ListaMarcacoes.Count(), 3);
    QCOMPARE(cmd->ListaMarcacoes.Objects(2).NSR, 3);
    QCOMPARE(cmd->ListaMarcacoes.Objects(2).PIS, QStringLiteral("000000000444"));
    QCOMPARE(cmd->ErroComando.Erro, 84);
}

void TstRwtechMarcacoes::respostaEmVariosSegmentos()
{
    m_sim->definirRegistros(registros(gerar(25)));
    // dividirEscritas makes the simulator split what it writes, so the reply and packets arrive in
    // several segments that must be joined before they are decrypted.
    SimuladorRWTech::Falhas f;
    f.dividirEscritas = true;
    m_sim->definirFalhas(f);
    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, 84);
    QCOMPARE(cmd->ListaMarcacoes.Count(), 25);
    QCOMPARE(m_sim->confirmacoes().size(), 3);
}

// Errors the clock reports end the download without an exception; punches already taken stay.
void TstRwtechMarcacoes::erroDoRelogio_data()
{
    QTest::addColumn<int>("bccErradoNoPacote");
    QTest::addColumn<int>("statusResposta");
    QTest::addColumn<int>("erro");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("tomadas");
    // bccErradoNoPacote counts the reply as 0 and the packets from 1, with -1 for none. A bad
    // second packet keeps the ten punches of the first.
    QTest::newRow("BCC errado na resposta") << 0 << 0x54 << 1 << "Erro de BCC!" << 0;
    QTest::newRow("BCC errado no segundo pacote") << 2 << 0x54 << 1 << "Erro de BCC!" << 10;
    // Status 4 arrives in the reply itself, so its code and text replace success and no packet is
    // read.
    QTest::newRow("comando nao suportado") << -1 << 4 << 4 << "Comando não suportado ou desconhecido!" << 0;
}

void TstRwtechMarcacoes::erroDoRelogio()
{
    QFETCH(int, bccErradoNoPacote);
    QFETCH(int, statusResposta);
    QFETCH(int, erro);
    QFETCH(QString, mensagem);
    QFETCH(int, tomadas);
    m_sim->definirRegistros(registros(gerar(25)));
    SimuladorRWTech::Falhas f;
    f.bccErradoNoPacote = bccErradoNoPacote;
    f.statusResposta = static_cast<quint8>(statusResposta);
    m_sim->definirFalhas(f);

    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, erro);
    QCOMPARE(cmd->ErroComando.Mensagem, mensagem);
    QCOMPARE(cmd->ListaMarcacoes.Count(), tomadas);
    QCOMPARE(cmd->TMarcacoes, 25); // the announced count is kept even from a refused reply
}

void TstRwtechMarcacoes::conexaoRecusada()
{
    m_sim->parar(); // nothing listens on the port any more
    TcLeMarcacao cmd(&m_rep, QStringLiteral("127.0.0.1"));
    try {
        // A refused connection throws EComandoREP with 200 and also leaves 200 on ErroComando. The
        // time-out cases below only set ErroComando.
        cmd.Execute(1);
        QFAIL("deveria falhar");
    } catch (const EComandoREP &e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("Comunicação não estabelecida!"));
        QCOMPARE(e.Erro, 200);
    }
    QCOMPARE(cmd.ErroComando.Erro, 200);
}

void TstRwtechMarcacoes::relogioEmSilencio()
{
    m_sim->definirRegistros(registros(gerar(5)));
    SimuladorRWTech::Falhas f;
    f.silencio = true;
    m_sim->definirFalhas(f);
    // A short read time-out keeps the silent clock from holding the test for the default wait.
    m_rep.TimeoutLeitura = 150;
    const auto cmd = executar(1);
    // Silence on an open connection gives 200, the same code as a refused one, but without an
    // exception. TMarcacoes stays 0 because no reply arrived.
    QCOMPARE(cmd->ErroComando.Erro, 200);
    QCOMPARE(cmd->ErroComando.Mensagem, QStringLiteral("Comunicação não estabelecida!"));
    QCOMPARE(cmd->ListaMarcacoes.Count(), 0);
    QCOMPARE(cmd->TMarcacoes, 0);
}

// Some bytes arrived but not the whole reply: the clock answered, wrongly, which is not
// the same as no answer at all.
void TstRwtechMarcacoes::respostaIncompleta_data()
{
    QTest::addColumn<int>("bytes");
    // 7 bytes do not fill one 16-byte block; 20 fill one block and part of the next. Both must
    // give 201, not the 200 of silence.
    QTest::newRow("menos de um bloco") << 7;
    QTest::newRow("um bloco e meio") << 20;
}

void TstRwtechMarcacoes::respostaIncompleta()
{
    QFETCH(int, bytes);
    m_sim->definirRegistros(registros(gerar(5)));
    SimuladorRWTech::Falhas f;
    f.respostaCurta = bytes;
    m_sim->definirFalhas(f);
    m_rep.TimeoutLeitura = 150;
    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, 201);
    QCOMPARE(cmd->ErroComando.Mensagem, QStringLiteral("Retorno Inconsistente!"));
    QCOMPARE(cmd->ListaMarcacoes.Count(), 0);
}

void TstRwtechMarcacoes::conexaoFechadaNoMeio()
{
    m_sim->definirRegistros(registros(gerar(25)));
    SimuladorRWTech::Falhas f;
    // The simulator closes the connection before packet 2, after the ten punches of packet 1 have
    // been taken.
    f.fecharAntesDoPacote = 2;
    m_sim->definirFalhas(f);
    TcLeMarcacao cmd(&m_rep, QStringLiteral("127.0.0.1"));
    try {
        cmd.Execute(1);
        QFAIL("deveria falhar");
    } catch (const EComandoREP &e) {
        // The message carries the address and the simulator's port, with Erro 202 and a short
        // Detalhe. ErroComando matches, and the ten punches stay in the list.
        QCOMPARE(e.Mensagem(), QStringLiteral("A resposta do relógio 127.0.0.1:%1 veio cortada: o relógio fechou a "
                                              "conexão antes de enviá-la inteira.")
                                   .arg(m_sim->porta()));
        QCOMPARE(e.Erro, 202);
        QCOMPARE(e.Detalhe, QStringLiteral("O relógio fechou a conexão antes de terminar a resposta."));
    }
    QCOMPARE(cmd.ErroComando.Erro, 202);
    QCOMPARE(cmd.ListaMarcacoes.Count(), 10);
}

void TstRwtechMarcacoes::relogioQueNaoParaDeResponder()
{
    // Packets of status "T" are skipped without acknowledgement; the reads stay bounded.
    m_sim->definirRegistros(registros(gerar(25)));
    SimuladorRWTech::Falhas f;
    // A thousand such packets in a row: the test ends only if the command stops reading on its
    // own, and it takes no punch from them.
    f.pacotesInsistentes = 1000;
    m_sim->definirFalhas(f);
    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, 201);
    QCOMPARE(cmd->ErroComando.Mensagem, QStringLiteral("Retorno Inconsistente!"));
    QCOMPARE(cmd->ListaMarcacoes.Count(), 0);
    QVERIFY(m_sim->confirmacoes().isEmpty());
}

// A clock announcing far more than it holds: the punches of the full packets are kept and
// the short last packet ends the download as a failure, never as a success.
void TstRwtechMarcacoes::contagemAnunciadaEnorme()
{
    m_sim->definirRegistros(registros(gerar(25)));
    SimuladorRWTech::Falhas f;
    // The largest qint32 is announced while the simulator holds 25. The 20 kept are the two full
    // packets of 10. The short read time-out ends the wait for the third packet's missing bytes
    // quickly.
    f.contagemAnunciada = 0x7FFFFFFF;
    m_sim->definirFalhas(f);
    m_rep.TimeoutLeitura = 150;
    const auto cmd = executar(1);
    QCOMPARE(cmd->TMarcacoes, 0x7FFFFFFF);
    QCOMPARE(cmd->ErroComando.Erro, 201);
    QCOMPARE(cmd->ListaMarcacoes.Count(), 20);
}

void TstRwtechMarcacoes::chaveDoProgramaInvalida()
{
    // 30 hex digits is not an accepted key length, so EChaveInvalida is thrown before any
    // connection opens, as conexoes() == 0 confirms.
    m_rep.Chave = QString(30, QLatin1Char('1'));
    TcLeMarcacao cmd(&m_rep, QStringLiteral("127.0.0.1"));
    QVERIFY_THROWS_EXCEPTION(EChaveInvalida, cmd.Execute(1));
    QCOMPARE(m_sim->conexoes(), 0);

    // A valid key that is not the clock's: the reply does not decrypt into a frame.
    m_rep.Chave = QString(32, QLatin1Char('7'));
    m_sim->definirRegistros(registros(gerar(3)));
    const auto outra = executar(1);
    // Only success is ruled out here, and no punch may come from a reply that did not decrypt.
    QVERIFY(outra->ErroComando.Erro != 84);
    QCOMPARE(outra->ListaMarcacoes.Count(), 0);
}

void TstRwtechMarcacoes::logSoComCabecalhos()
{
    m_sim->definirRegistros(registros(gerar(12)));
    QStringList linhas;
    // MemoLog is the log's sink; capturing it lets the test inspect every line.
    m_rep.Log.MemoLog = [&](const QString &l) { linhas << l; };
    const auto cmd = executar(1);
    QCOMPARE(cmd->ListaMarcacoes.Count(), 12);
    QCOMPARE(linhas.size(), 6 * 2); // request, reply, 2 packets, 2 acks: two lines each
    for (const QString &l : linhas) {
        QVERIFY2(!l.contains(kChave, Qt::CaseInsensitive), qPrintable(l));
        // Counts the space-separated bytes after the first colon. The encrypted line of each frame
        // has 32 and the decrypted one 23, so only header blocks are logged, never whole packets.
        const int bytes = l.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        QVERIFY2(bytes == (l.contains(QLatin1String("descriptografado")) ? 23 : 32), qPrintable(l));
    }
}

// Whole blocks that decrypt to 0xFF before a packet's frame start are filler, not a packet.
void TstRwtechMarcacoes::preenchimentoEntrePacotes_data()
{
    QTest::addColumn<int>("aposPacote");
    QTest::addColumn<int>("blocos");
    // aposPacote 0 puts the filler after the reply and n puts it after packet n; blocos is how
    // many 16-byte blocks of filler.
    QTest::newRow("um bloco apos o pacote 2") << 2 << 1;
    QTest::newRow("dois blocos apos a resposta") << 0 << 2;
    QTest::newRow("tres blocos apos o pacote 1") << 1 << 3;
}

void TstRwtechMarcacoes::preenchimentoEntrePacotes()
{
    QFETCH(int, aposPacote);
    QFETCH(int, blocos);
    m_sim->definirRegistros(registros(gerar(25)));
    SimuladorRWTech::Falhas f;
    f.preenchimentoAposPacote = aposPacote;
    f.blocosPreenchimento = blocos;
    m_sim->definirFalhas(f);
    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, 84);
    QCOMPARE(cmd->ListaMarcacoes.Count(), 25);
    QCOMPARE(cmd->ListaMarcacoes.Objects(24).NSR, 25);
    // Filler shifts nothing: all 25 punches and all three acknowledgements match a download
    // without it.
    QCOMPARE(hexes(m_sim->confirmacoes()), QStringList({"00030001", "00030002", "00030003"}));
}

// A record whose date or time is no date or time is never handed on: skipped and logged.
void TstRwtechMarcacoes::dataIlegivelNaoEntra()
{
    const QDateTime t(QDate(2024, 1, 2), QTime(9, 30));
    QByteArray fevereiro31 = SimuladorRWTech::registro(2, 222, t);
    // The logged texts show record byte 13 is the day, 14 the month and 17 the hour: 31 and 2 give
    // 31/02/2024, and 25 in byte 17 gives 25:30.
    fevereiro31[13] = 31;
    fevereiro31[14] = 2;
    QByteArray mes13 = SimuladorRWTech::registro(3, 333, t);
    mes13[14] = 13;
    QByteArray hora25 = SimuladorRWTech::registro(4, 444, t);
    hora25[17] = 25;
    m_sim->definirRegistros({SimuladorRWTech::registro(1, 111, t), fevereiro31, mes13, hora25,
                             SimuladorRWTech::registro(5, 555, t)});
    QStringList linhas;
    m_rep.Log.MemoLog = [&](const QString &l) { linhas << l; };
    const auto cmd = executar(1);
    QCOMPARE(cmd->ErroComando.Erro, 84);
    // Only NSR 1 and 5 get through. The three bad records do not end the download, and Erro stays
    // 84.
    QCOMPARE(cmd->ListaMarcacoes.Count(), 2);
    QCOMPARE(cmd->ListaMarcacoes.Objects(0).NSR, 1);
    QCOMPARE(cmd->ListaMarcacoes.Objects(1).NSR, 5);
    QVERIFY(linhas.contains(QStringLiteral("Marcação NSR 2 ignorada: data ou hora inválida (31/02/2024 09:30)")));
    QVERIFY(linhas.contains(QStringLiteral("Marcação NSR 4 ignorada: data ou hora inválida (02/01/2024 25:30)")));
    // NSR 3 is looked for in the error-log file, showing that skipped records also reach that
    // file.
    QFile log(ArquivoLogErro());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    QVERIFY(texto.contains(QStringLiteral("Marcação NSR 3 ignorada: data ou hora inválida (02/13/2024 09:30)")));
}

// True for a clean download, also of no punches; false when the clock answered an error.
// The punches are appended to the caller's list, and the announced count comes back.
void TstRwtechMarcacoes::lerMarcacoesDoDriver_data()
{
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<int>("statusResposta");
    QTest::addColumn<int>("bccErradoNoPacote");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<int>("tomadas");
    QTest::addColumn<QString>("mensagem");
    // 0x54 is the normal reply status and -1 means no corrupt packet.
    QTest::newRow("25") << 25 << 0x54 << -1 << true << 25 << "Sucesso!";
    QTest::newRow("nenhuma") << 0 << 0x54 << -1 << true << 0 << "Sucesso!";
    QTest::newRow("comando nao suportado") << 25 << 4 << -1 << false << 0
                                           << "Comando não suportado ou desconhecido!";
    // A bad BCC in packet 2 returns false, with the ten punches of packet 1 already appended.
    QTest::newRow("BCC errado no pacote 2") << 25 << 0x54 << 2 << false << 10 << "Erro de BCC!";
}

void TstRwtechMarcacoes::lerMarcacoesDoDriver()
{
    QFETCH(int, quantidade);
    QFETCH(int, statusResposta);
    QFETCH(int, bccErradoNoPacote);
    QFETCH(bool, resultado);
    QFETCH(int, tomadas);
    QFETCH(QString, mensagem);
    m_sim->definirRegistros(registros(gerar(quantidade)));
    SimuladorRWTech::Falhas f;
    f.statusResposta = static_cast<quint8>(statusResposta);
    f.bccErradoNoPacote = bccErradoNoPacote;
    m_sim->definirFalhas(f);
    QStringList linhas;
    // Packet lines are filtered out, so exactly one line with the outcome message should remain.
    m_rep.Log.MemoLog = [&](const QString &l) {
        if (!l.startsWith(QLatin1String("Pacote")))
            linhas << l;
    };

    TListaMarcacoes lista;
    // A pre-existing entry and a sentinel total show that LerMarcacoes appends after what the list
    // held and overwrites total with the announced count.
    lista.New().NSR = 999;
    int total = -7;
    QCOMPARE(m_rep.LerMarcacoes(QStringLiteral("127.0.0.1"), 1, lista, total), resultado);
    QCOMPARE(total, quantidade);
    QCOMPARE(lista.Count(), 1 + tomadas);
    QCOMPARE(lista.Objects(0).NSR, 999);
    if (tomadas > 0)
        QCOMPARE(lista.Objects(tomadas).NSR, tomadas);
    QCOMPARE(linhas, QStringList{mensagem});
}

QTEST_GUILESS_MAIN(TstRwtechMarcacoes)
#include "tst_rwtech_marcacoes.moc"
