/*
 * Exercises the AFD download of TRelogioPontoC against a local SimuladorControlID: the routes
 * called and their bodies, where the file is saved and under what name, the bytes it holds, and
 * the errors raised. For Portaria 671 clocks it also covers building the AFD from the access log
 * and the CPF table read through load_objects, with unusable logs reported in AcessosRecusados.
 * Each test starts a simulator, points a Relogio at it with apontar, sets options and calls
 * BaixaAFD. It then inspects the saved file and the simulator's recorded routes and requests. init
 * gives every test a fresh temporary PRONTIVEX_HOME.
 */
#include "core/base/encoding.h"
#include "devices/controlid/relogiopontoc.h"
#include "relogiocontrolidteste.h"
#include "simuladorcontrolid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {

// The computer's clock stands still at 05/03/2024 14:07:09.
class Relogio : public TRelogioPontoC {
public:
    // Public and fixed so that file names and the generated header's timestamp are predictable.
    // Tests move it by hand, as nomeEPastaDoArquivo does to reach 14-07-10.
    QDateTime agora{QDate(2024, 3, 5), QTime(14, 7, 9)};

protected:
    QDateTime Agora() const override { return agora; }
};

// A missing or unopenable file reads as an empty array, so such a case fails on the comparison of
// contents rather than here.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Portaria 1510 layout: header, punches (type 3), a clock adjustment (type 4), trailer.
const QString kAfd1510 = QString::fromUtf8(
    "0000000001100012345678000199000000000000Padaria São João" + QByteArray(134, ' ')
    + "00004003650000123010320240503202405032024" "1407\r\n"
      "0000000013040320240800012345678901\r\n"
      "0000000023040320241200012345678901\r\n"
      "0000000034050320240801012345678901\r\n"
      "0000000043050320240802050320240803\r\n"
      "0000000053060320240800098765432109\r\n"
      "999999999000000000000000004000000001000000000009\r\n");

// Portaria 671 layout: punches carry date-time with offset, CPF and CRC.
const QString kAfd671 = QStringLiteral(
    "000000000112345678000199           Padaria\r\n"
    "0000000013" "2024-03-04T08:00:00-0300" "012345678909" "A1B2\r\n"
    "0000000023" "2024-03-05T08:01:00-0300" "012345678909" "C3D4\r\n"
    "0000000033" "2024-03-06T08:02:00-0300" "012345678909" "E5F6\r\n"
    "999999999000000000000000003000000000000000000000000000009\r\n");

// Keeps the first nine characters, the NSR, of each record line. It skips the header (nine zeros),
// the trailer (nine nines) and any piece of ten characters or fewer, such as the empty piece after
// the last line break. Example: "0000000013040320240800012345678901\r" gives "000000001".
QStringList nsrs(const QByteArray &afd)
{
    QStringList r;
    for (const QByteArray &l : afd.split('\n'))
        if (l.size() > 10 && !l.startsWith("000000000") && !l.startsWith("999999999"))
            r << QString::fromLatin1(l.left(9));
    return r;
}

}

class TstControlIdAfd : public QObject {
    Q_OBJECT
private slots:
    void init();
    void corpoDaRequisicao_data();
    void corpoDaRequisicao();
    void dataInvalidaAntesDoPedido();
    void nomeEPastaDoArquivo();
    void bytesDoRelogioGravados_data();
    void bytesDoRelogioGravados();
    void respostaSemAfd_data();
    void respostaSemAfd();
    void tempoEsgotado671SemAcessos();
    void afdDosAcessos();
    void filtroDosAcessos_data();
    void filtroDosAcessos();
    void acessosSemResposta();
    void acessoForaDaFaixa_data();
    void acessoForaDaFaixa();
    void acessoRepetido_data();
    void acessoRepetido();
    void cpfDoAcesso_data();
    void cpfDoAcesso();
    void tabelaDeCpfsRecusada();
    void leituraPermitida_data();
    void leituraPermitida();

private:
    // Replaced in each init; the old QTemporaryDir is destroyed then, and its files go with it.
    std::unique_ptr<QTemporaryDir> FHome;
    QString pastaAfd() const { return FHome->filePath(QStringLiteral("AFD")); }
    // Lists the AFD folder's files by name; the list is empty when the folder was never created.
    QStringList arquivosAfd() const { return QDir(pastaAfd()).entryList(QDir::Files, QDir::Name); }
};

void TstControlIdAfd::init()
{
    FHome = std::make_unique<QTemporaryDir>();
    // BaixaAFD saves under this home, as the paths built from pastaAfd show, so no test writes
    // outside its own temporary folder.
    qputenv("PRONTIVEX_HOME", FHome->path().toLocal8Bit());
}

void TstControlIdAfd::corpoDaRequisicao_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("nsr");
    QTest::addColumn<bool>("p671");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QStringList>("registros");
    // In kAfd1510, records 1 and 2 are of 04/03, records 3 and 4 of 05/03, and record 5 of 06/03,
    // so asking from 05/03 keeps 3, 4 and 5. A date replaces the NSR entirely in the body, and the
    // two-digit year 24 reads as 2024.
    const QByteArray dia5 = "{\"initial_date\":{\"day\":5,\"month\":3,\"year\":2024}}";
    QTest::newRow("tudo") << "" << 0 << false << QByteArray()
                          << QStringList{"000000001", "000000002", "000000003", "000000004", "000000005"};
    QTest::newRow("nsr") << "" << 4 << false << QByteArray("{\"initial_nsr\":4}")
                         << QStringList{"000000004", "000000005"};
    QTest::newRow("data") << "05/03/2024" << 0 << false << dia5
                          << QStringList{"000000003", "000000004", "000000005"};
    QTest::newRow("data vence nsr") << "05/03/2024" << 5 << false << dia5
                                    << QStringList{"000000003", "000000004", "000000005"};
    QTest::newRow("data curta") << "5/3/24" << 0 << false << dia5
                                << QStringList{"000000003", "000000004", "000000005"};
    // With p671 the request adds mode=671 and the simulator answers from kAfd671, whose three
    // punches fall on 04, 05 and 06/03.
    QTest::newRow("671 nsr") << "" << 2 << true << QByteArray("{\"initial_nsr\":2}")
                             << QStringList{"000000002", "000000003"};
    QTest::newRow("671 data") << "06/03/2024" << 0 << true
                              << QByteArray("{\"initial_date\":{\"day\":6,\"month\":3,\"year\":2024}}")
                              << QStringList{"000000003"};
}

void TstControlIdAfd::corpoDaRequisicao()
{
    QFETCH(QString, data);
    QFETCH(int, nsr);
    QFETCH(bool, p671);
    QFETCH(QByteArray, corpo);
    QFETCH(QStringList, registros);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.DefinirAFD(kAfd1510);
    sim.DefinirAFD671(kAfd671);
    Relogio r;
    apontar(r, sim);
    r.setP671(p671);

    const QString caminho = r.BaixaAFD(data, nsr);
    // The session is obtained and checked before get_afd, and that same session travels in the
    // query string; mode is absent outside 671.
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid", "get_afd"}));
    const SimuladorControlID::Requisicao pedido = sim.Requisicoes().last();
    QCOMPARE(pedido.corpo, corpo);
    QCOMPARE(pedido.consulta.value("session"), r.Sessao());
    QCOMPARE(pedido.consulta.value("mode"), p671 ? QStringLiteral("671") : QString());

    // The saved file keeps the header and the final CRLF, not only the filtered punches.
    const QByteArray salvo = conteudo(caminho);
    QCOMPARE(nsrs(salvo), registros);
    QVERIFY(salvo.startsWith("000000000"));
    QVERIFY(salvo.endsWith("\r\n"));
}

void TstControlIdAfd::dataInvalidaAntesDoPedido()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);
    // 31/02/2024 is rejected before any request reaches get_afd and before any file is created.
    QCOMPARE(mensagemDe([&] { r.BaixaAFD("31/02/2024", 0); }), QStringLiteral("'31/02/2024' não é uma data válida."));
    QVERIFY(!sim.Rotas().contains("get_afd"));
    QVERIFY(arquivosAfd().isEmpty());
}

void TstControlIdAfd::nomeEPastaDoArquivo()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.DefinirAFD(kAfd1510);
    Relogio r;
    apontar(r, sim);
    // The company name enters the file name with spaces turned into '_' and '.' into '-', followed
    // by the frozen date and time.
    r.setRazaoSocial("Mercado Boa Vista Ltda.");

    const QString primeiro = r.BaixaAFD({}, 0);
    QCOMPARE(primeiro, pastaAfd() + "/AFD_ProntivexREP_Mercado_Boa_Vista_Ltda-_05-03-2024_14-07-09.txt");
    // written in Windows-1252, as the clock's text came
    QCOMPARE(conteudo(primeiro), ParaWindows1252(kAfd1510));
    // ã must be the single byte 0xE3 in the file.
    QVERIFY(conteudo(primeiro).contains("Padaria S\xe3o Jo\xe3o"));

    // a second download in the same second keeps the first file
    sim.DefinirAFD(kAfd671);
    // The simulator now answers with kAfd671, which is plain ASCII, so its Latin-1 bytes are what
    // the file holds.
    const QString segundo = r.BaixaAFD({}, 0);
    QCOMPARE(segundo, pastaAfd() + "/AFD_ProntivexREP_Mercado_Boa_Vista_Ltda-_05-03-2024_14-07-09_2.txt");
    QCOMPARE(conteudo(primeiro), ParaWindows1252(kAfd1510));
    QCOMPARE(conteudo(segundo), kAfd671.toLatin1());

    r.setRazaoSocial({});
    r.agora = r.agora.addSecs(1);
    // An empty company name leaves two underscores in a row, and the added second shows in the
    // time part.
    QCOMPARE(QFileInfo(r.SalvaArquivoAFD("x")).fileName(), QStringLiteral("AFD_ProntivexREP__05-03-2024_14-07-10.txt"));
    // a name that holds a path separator stays inside the AFD folder
    r.setRazaoSocial("../../fora/x");
    QCOMPARE(QFileInfo(r.SalvaArquivoAFD("x")).absolutePath(), pastaAfd());
}

// What the clock sent is what the file holds: line endings, trailing blank lines and every
// Windows-1252 byte; only UTF-8 is converted (and its BOM dropped).
void TstControlIdAfd::bytesDoRelogioGravados_data()
{
    // Each row gives the Content-Type the simulator sends, the body, and the bytes the file must
    // hold.
    QTest::addColumn<QByteArray>("tipo");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QByteArray>("arquivo");
    const QByteArray lf = "0000000013040320240800012345678901\n0000000023040320241200012345678901\n\n\n";
    QTest::newRow("LF e linhas em branco no fim") << QByteArray("text/plain") << lf << lf;
    const QByteArray cr = "0000000013040320240800012345678901\r0000000023\r\n  \r\n";
    QTest::newRow("CR solto e linha de espacos") << QByteArray("text/plain") << cr << cr;
    // Valid UTF-8: the BOM is dropped and ã (C3 A3) becomes the Windows-1252 byte E3.
    QTest::newRow("UTF-8 com BOM") << QByteArray("text/plain") << QByteArray("\xEF\xBB\xBF" "Jo\xC3\xA3o\r\n")
                                   << QByteArray("Jo\xE3o\r\n");
    // not valid UTF-8, so read as Windows-1252: its undefined bytes must survive too
    const QByteArray misto = "\xC3\x81LVARO \x8D\x8F\x90\x9D S\xE3o\r\n";
    QTest::newRow("Windows-1252 com bytes indefinidos") << QByteArray("text/plain") << misto << misto;
    // "CAFÃ© ARAÃºJO" in ISO-8859-1 also reads as UTF-8 "CAFé ARAúJO": the declared set
    // decides, so no column shifts
    const QByteArray latin = "0000000001100012345678000199000000000000CAF\xC3\xA9 ARA\xC3\xBAJO\r\n";
    QTest::newRow("ISO-8859-1 declarado") << QByteArray("text/plain; charset=iso-8859-1") << latin << latin;
    QTest::newRow("charset entre aspas") << QByteArray("text/plain;charset=\"ISO-8859-1\"") << latin << latin;
    QTest::newRow("Windows-1252 declarado") << QByteArray("text/plain; charset=windows-1252") << latin << latin;
    // The declared ISO-8859-1 body holds bytes 0x80 to 0x9F, which Windows-1252 reads differently;
    // the file keeps them unchanged.
    const QByteArray faixa80 = "CAF\xC3\xA9 \x80\x81\x9F\r\n";
    QTest::newRow("ISO-8859-1 com 0x80 a 0x9F") << QByteArray("text/plain; charset=ISO-8859-1") << faixa80 << faixa80;
    // The body is declared and valid UTF-8, so é (C3 A9) is written as E9.
    QTest::newRow("UTF-8 declarado") << QByteArray("text/plain; charset=UTF-8") << QByteArray("CAF\xC3\xA9\r\n")
                                     << QByteArray("CAF\xE9\r\n");
    // a declared set the bytes do not fit, or one unknown: read as when nothing is declared
    QTest::newRow("UTF-8 declarado sem ser") << QByteArray("text/plain; charset=utf-8") << misto << misto;
    // An unknown charset falls back to detection. The body is valid UTF-8, so é again becomes E9.
    QTest::newRow("charset desconhecido") << QByteArray("text/plain; charset=x-nada") << QByteArray("CAF\xC3\xA9\r\n")
                                          << QByteArray("CAF\xE9\r\n");
}

void TstControlIdAfd::bytesDoRelogioGravados()
{
    QFETCH(QByteArray, tipo);
    QFETCH(QByteArray, corpo);
    QFETCH(QByteArray, arquivo);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // Replaces the get_afd reply with this status, body and Content-Type.
    sim.ForcarResposta("get_afd", 200, corpo, tipo);
    Relogio r;
    apontar(r, sim);
    QCOMPARE(conteudo(r.BaixaAFD({}, 0)), arquivo);
}

void TstControlIdAfd::respostaSemAfd_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("mensagem");
    // A 200 reply carrying an "error" member raises that text. Empty, blank or error-less replies
    // raise the fixed message, and a 404 outside 671 raises its status line.
    QTest::newRow("erro do relogio") << 200 << QByteArray("{\"error\":\"AFD indisponível\"}") << "AFD indisponível";
    QTest::newRow("vazia") << 200 << QByteArray() << "O relógio de ponto não retornou o AFD.";
    QTest::newRow("so brancos") << 200 << QByteArray(" \r\n") << "O relógio de ponto não retornou o AFD.";
    QTest::newRow("objeto sem erro") << 200 << QByteArray("{}") << "O relógio de ponto não retornou o AFD.";
    QTest::newRow("404 inalterado") << 404 << QByteArray() << "HTTP/1.1 404 Not Found";
}

void TstControlIdAfd::respostaSemAfd()
{
    QFETCH(int, status);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, mensagem);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.ForcarResposta("get_afd", status, corpo);
    Relogio r;
    apontar(r, sim);
    QCOMPARE(mensagemDe([&] { r.BaixaAFD({}, 0); }), mensagem);
    QVERIFY(arquivosAfd().isEmpty());
    QVERIFY(!sim.Rotas().contains("load_objects"));   // no access-log fallback outside 671
}

void TstControlIdAfd::tempoEsgotado671SemAcessos()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // The simulator leaves get_afd unanswered, so the read time set below runs out.
    sim.Silenciar("get_afd");
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    r.setTempoLeitura(300);
    const QString m = mensagemDe([&] { r.BaixaAFD({}, 0); });
    // The message names the simulator's address and port and continues after a CRLF. A timeout,
    // unlike a 404, does not fall back to the access log even in 671.
    QVERIFY2(m.startsWith(QStringLiteral("Tempo limite de conexão esgotado ao comunicar com o relógio de ponto no "
                                         "endereço 127.0.0.1:%1.\r\n").arg(sim.Porta())), qPrintable(m));
    QVERIFY(!sim.Rotas().contains("load_objects"));
    QVERIFY(arquivosAfd().isEmpty());
}

void TstControlIdAfd::afdDosAcessos()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // In 671 mode, a 404 from get_afd makes BaixaAFD build the file from the access log.
    sim.ForcarResposta("get_afd", 404, {});
    const qint64 momento = QDateTime(QDate(2024, 3, 4), QTime(8, 1, 2), QTimeZone::utc()).toSecsSinceEpoch();
    sim.AdicionarRegistroAcesso({57, momento, 5});
    sim.AdicionarRegistroAcesso({58, momento + 60, 0});      // unidentified face: skipped
    sim.AdicionarRegistroAcesso({59, momento + 120, 6});     // no CPF on the clock
    sim.AdicionarRegistroAcesso({60, momento + 180, 7});
    sim.AdicionarRegistroAcesso({1234567890, momento + 240, 5});
    // A masked CPF, a numeric CPF, and a CPF for user 0. The last never appears, since logs
    // without a person are skipped.
    sim.AdicionarCpf(5, QStringLiteral("012.345.678-90"));
    sim.AdicionarCpf(7, QJsonValue(qint64(12345678909)));
    sim.AdicionarCpf(0, QStringLiteral("99999999999"));
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    r.setRazaoSocial("Padaria São João");

    const QString caminho = r.BaixaAFD({}, 0);
    // The fallback checks the session again and reads load_objects twice, the CPF table first, as
    // the body of the fifth request shows.
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid", "get_afd", "session_is_valid",
                                       "load_objects", "load_objects"}));
    QCOMPARE(sim.Requisicoes().at(4).corpo, QByteArray("{\"object\":\"c_users\"}"));
    QVERIFY(r.OrigemAFD() == TCOrigemAFD::Acessos);
    // an id past the nine digits of the NSR: left out, named, and marked as such
    QCOMPARE(r.AcessosRecusados().size(), 1);
    QCOMPARE(r.AcessosRecusados().at(0).Id, QStringLiteral("1234567890"));
    // Posicao is the log's place in the list: 1234567890 is the fifth log added.
    QCOMPARE(r.AcessosRecusados().at(0).Posicao, qint64(5));
    QVERIFY(r.AcessosRecusados().at(0).AlemDoNSR);
    const QByteArray bytes = conteudo(caminho);
    const QStringList linhas = DeWindows1252(bytes).split("\r\n");
    QCOMPARE(linhas.size(), 6);   // header, three punches, trailer, and the final line break
    // the header of the layout its punches are in: dates as yyyy-mm-dd from column 207
    QCOMPARE(linhas[0], QStringLiteral("000000000" "1" "1") + QString(28, '0')
                            + QStringLiteral("Padaria São João").leftJustified(150, ' ') + "IDFACE00000000001"
                            + "2024-03-05" "2024-03-05" "2024-03-05T14:07:09-0300" "003" "1" + QString(14, '0')
                            + QStringLiteral("IDFACE").leftJustified(30, ' ') + "0000");
    // Both dates in the header are the computer's frozen date, 05/03, not the punches' 04/03. The
    // generation time is the frozen 14:07:09 with the default offset.
    QCOMPARE(linhas[0].size(), 302);
    QCOMPARE(linhas[0].mid(206, 10), QStringLiteral("2024-03-05"));
    // The log's time, 08:01:02 UTC in seconds, is written as that calendar time with the default
    // offset -0300 appended. The masked CPF loses its mask and is padded to 12 digits. The line is
    // NSR (9) + type 3 + date-time (24) + CPF (12) + "0000", which makes 50 characters.
    QCOMPARE(linhas[1], QStringLiteral("0000000573" "2024-03-04T08:01:02-0300" "001234567890" "0000"));
    QCOMPARE(linhas[1].size(), 50);
    // User 6 has no CPF on the clock, so the field is twelve zeros. Log 58, of user 0, left
    // neither a line nor a refusal.
    QCOMPARE(linhas[2], QStringLiteral("0000000593" "2024-03-04T08:03:02-0300" "000000000000" "0000"));
    QCOMPARE(linhas[3], QStringLiteral("0000000603" "2024-03-04T08:04:02-0300" "012345678909" "0000"));
    // The trailer is only the nine nines.
    QCOMPARE(linhas[4], QStringLiteral("999999999"));
    QCOMPARE(linhas[5], QString());
    QVERIFY(bytes.contains("Padaria S\xe3o Jo\xe3o"));
}

void TstControlIdAfd::filtroDosAcessos_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("nsr");
    QTest::addColumn<QString>("fuso");
    QTest::addColumn<QByteArray>("filtro");
    QTest::addColumn<QStringList>("ids");
    // Without a date or NSR the filter names only the object; an NSR adds id >= NSR.
    QTest::newRow("tudo") << "" << 0 << "" << QByteArray("{\"object\":\"access_logs\"}") << QStringList{"000000010", "000000011"};
    QTest::newRow("nsr") << "" << 11 << "" << QByteArray("{\"object\":\"access_logs\",\"where\":{\"access_logs\":{\"id\":{\">=\":11}}}}")
                         << QStringList{"000000011"};
    // A date becomes time >= midnight of that day counted as UTC, 1709596800 for 05/03/2024,
    // whatever offset is set; -0200 changes only the offset written. Log 10, at 23:59 on 04/03, is
    // therefore left out.
    QTest::newRow("data") << "05/03/2024" << 0 << "-0200"
                          << QByteArray("{\"object\":\"access_logs\",\"where\":{\"access_logs\":{\"time\":{\">=\":1709596800}}}}")
                          << QStringList{"000000011"};
    // the day the user asked for, as on the AFD route: a log refused once can be fetched again
    QTest::newRow("data vence nsr") << "05/03/2024" << 10 << ""
                                    << QByteArray("{\"object\":\"access_logs\",\"where\":{\"access_logs\":{\"time\":{\">=\":1709596800}}}}")
                                    << QStringList{"000000011"};
}

void TstControlIdAfd::filtroDosAcessos()
{
    QFETCH(QString, data);
    QFETCH(int, nsr);
    QFETCH(QString, fuso);
    QFETCH(QByteArray, filtro);
    QFETCH(QStringList, ids);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // In 671, an "Invalid command" error from get_afd also leads to the access log.
    sim.ForcarResposta("get_afd", 200, "{\"error\":\"Invalid command\"}");
    sim.AdicionarRegistroAcesso({10, QDateTime(QDate(2024, 3, 4), QTime(23, 59), QTimeZone::utc()).toSecsSinceEpoch(), 1});
    sim.AdicionarRegistroAcesso({11, QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch(), 1});
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    if (!fuso.isEmpty())
        r.setFusoHorarioAFD(fuso);

    const QByteArray salvo = conteudo(r.BaixaAFD(data, nsr));
    QCOMPARE(sim.Requisicoes().last().corpo, filtro);
    QCOMPARE(nsrs(salvo), ids);
    // The offset written is the one set, or -0300 when none is set.
    QVERIFY(salvo.contains(fuso.isEmpty() ? "-0300" : fuso.toLatin1()));
}

void TstControlIdAfd::acessosSemResposta()
{
    // an empty log still gives a file (header and trailer)
    {
        SimuladorControlID sim;
        QVERIFY(sim.Iniciar());
        sim.ForcarResposta("get_afd", 404, {});
        Relogio r;
        apontar(r, sim);
        r.setP671(true);
        // The header, the trailer and the empty piece after the final CRLF make three parts.
        // Without a company name, the header holds "EMPRESA".
        const QStringList linhas = QString::fromLatin1(conteudo(r.BaixaAFD({}, 0))).split("\r\n");
        QCOMPARE(linhas.size(), 3);
        QVERIFY(linhas[0].contains("EMPRESA"));
        QCOMPARE(linhas[1], QStringLiteral("999999999"));
    }
    // a reply without "access_logs" builds nothing: the AFD request's error stands, in the
    // clock's words
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.ForcarResposta("get_afd", 404, {});
    // load_objects answers with users but no "access_logs" member.
    sim.ForcarResposta("load_objects", 200, "{\"c_users\":[],\"users\":[]}");
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    const int antes = arquivosAfd().size();
    QCOMPARE(mensagemDe([&] { r.BaixaAFD({}, 0); }),
             QStringLiteral("Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 404 Not Found). Endereço: 127.0.0.1:%1")
                 .arg(sim.Porta()));
    // No file is added, and OrigemAFD reports that nothing was read.
    QCOMPARE(arquivosAfd().size(), antes);
    QVERIFY(r.OrigemAFD() == TCOrigemAFD::Nenhuma);
}

// A log the clock sends with a number no record can hold (or of a person whose CPF cannot be
// read) is left out and named, never a punch line without a date-time, in the year 28521834 or
// under another person's CPF; the logs around it are written. Every log of a person is written
// or named: none is dropped without a word. An id past nine digits is told as such, whatever
// form the number takes.
void TstControlIdAfd::acessoForaDaFaixa_data()
{
    QTest::addColumn<QByteArray>("meio");     // the second log
    QTest::addColumn<QByteArray>("cpfs");     // more rows of the CPF table
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("id");          // the refused log's id as written
    QTest::addColumn<QString>("campo");       // the member its reason names
    QTest::addColumn<bool>("alemDoNSR");      // an id past nine digits, whatever its form
    // Logs 1 and 3 around each row are valid; only the middle one varies. Every time that is huge,
    // beyond 2^53, zero, negative, text, null or missing refuses the log, names "time" and keeps
    // the id 2 as written.
    QTest::newRow("time 9e18") << QByteArray("{\"id\":2,\"time\":9000000000000000000,\"user_id\":5}") << QByteArray()
                               << true << "2" << "time" << false;
    QTest::newRow("time 9e14") << QByteArray("{\"id\":2,\"time\":900000000000000,\"user_id\":5}") << QByteArray()
                               << true << "2" << "time" << false;
    QTest::newRow("time alem de 2^53") << QByteArray("{\"id\":2,\"time\":9007199254740993,\"user_id\":5}")
                                       << QByteArray() << true << "2" << "time" << false;
    QTest::newRow("time 0") << QByteArray("{\"id\":2,\"time\":0,\"user_id\":5}") << QByteArray() << true << "2"
                            << "time" << false;
    QTest::newRow("time negativo") << QByteArray("{\"id\":2,\"time\":-5,\"user_id\":5}") << QByteArray() << true
                                   << "2" << "time" << false;
    QTest::newRow("time texto") << QByteArray("{\"id\":2,\"time\":\"abc\",\"user_id\":5}") << QByteArray() << true
                                << "2" << "time" << false;
    QTest::newRow("time nulo") << QByteArray("{\"id\":2,\"time\":null,\"user_id\":5}") << QByteArray() << true
                               << "2" << "time" << false;
    QTest::newRow("sem time") << QByteArray("{\"id\":2,\"user_id\":5}") << QByteArray() << true << "2" << "time"
                              << false;
    // An id too large for the NSR counts as past the nine digits, even when written as 1e300 or
    // beyond 64 bits. Its text stays as the clock sent it.
    QTest::newRow("id 1e300") << QByteArray("{\"id\":1e300,\"time\":1709539260,\"user_id\":5}") << QByteArray()
                              << true << "1e300" << "id" << true;
    QTest::newRow("id alem de 64 bits")
        << QByteArray("{\"id\":18446744073709551616,\"time\":1709539260,\"user_id\":5}") << QByteArray() << true
        << "18446744073709551616" << "id" << true;
    // Zero, negative, text and missing ids are refused, but they are not past the NSR.
    QTest::newRow("id 0") << QByteArray("{\"id\":0,\"time\":1709539260,\"user_id\":5}") << QByteArray() << true
                          << "0" << "id" << false;
    QTest::newRow("id negativo") << QByteArray("{\"id\":-7,\"time\":1709539260,\"user_id\":5}") << QByteArray()
                                 << true << "-7" << "id" << false;
    QTest::newRow("id texto") << QByteArray("{\"id\":\"abc\",\"time\":1709539260,\"user_id\":5}") << QByteArray()
                              << true << "abc" << "id" << false;
    QTest::newRow("sem id") << QByteArray("{\"time\":1709539260,\"user_id\":5}") << QByteArray() << true << ""
                            << "id" << false;
    // the NSR of a punch record has nine digits
    QTest::newRow("id de dez digitos") << QByteArray("{\"id\":1000000003,\"time\":1709539260,\"user_id\":5}")
                                       << QByteArray() << true << "1000000003" << "id" << true;
    QTest::newRow("id alem de 2^53") << QByteArray("{\"id\":9007199254740993,\"time\":1709539260,\"user_id\":5}")
                                    << QByteArray() << true << "9007199254740993" << "id" << true;
    // Ten digits put the id past the NSR whether it is sent as text or, in the next row, as a
    // fraction.
    QTest::newRow("id de dez digitos em texto")
        << QByteArray("{\"id\":\"1000000003\",\"time\":1709539260,\"user_id\":5}") << QByteArray() << true
        << "1000000003" << "id" << true;
    QTest::newRow("id fracionario de dez digitos")
        << QByteArray("{\"id\":1000000003.5,\"time\":1709539260,\"user_id\":5}") << QByteArray() << true
        << "1000000003.5" << "id" << true;
    // A person number beyond 64 bits, fractional, text or negative refuses the log, naming
    // "user_id".
    QTest::newRow("user_id alem de 64 bits")
        << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":18446744073709551616}") << QByteArray() << true
        << "2" << "user_id" << false;
    QTest::newRow("user_id fracionario") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":5.5}")
                                         << QByteArray() << true << "2" << "user_id" << false;
    QTest::newRow("user_id texto") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":\"abc\"}")
                                   << QByteArray() << true << "2" << "user_id" << false;
    QTest::newRow("user_id negativo") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":-3}") << QByteArray()
                                      << true << "2" << "user_id" << false;
    // A log that is not a JSON object has no id, so its reason names "objeto".
    QTest::newRow("nao e objeto") << QByteArray("7") << QByteArray() << true << "" << "" << false;
    // These rows add user 6's CPF to the table. A CPF that is too large, holds letters, has twelve
    // digits as in 123456789012, or holds a symbol refuses the log, naming "cpf".
    QTest::newRow("cpf 1e300") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":6}")
                               << QByteArray(",{\"user_id\":6,\"cpf\":1e300}") << true << "2" << "cpf" << false;
    QTest::newRow("cpf texto") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":6}")
                               << QByteArray(",{\"user_id\":6,\"cpf\":\"ABC\"}") << true << "2" << "cpf" << false;
    QTest::newRow("cpf de 20 digitos") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":6}")
                                       << QByteArray(",{\"user_id\":6,\"cpf\":18446744073709551616}") << true << "2"
                                       << "cpf" << false;
    QTest::newRow("cpf de 12 digitos") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":6}")
                                       << QByteArray(",{\"user_id\":6,\"cpf\":\"123456789012\"}") << true << "2"
                                       << "cpf" << false;
    QTest::newRow("cpf com simbolo") << QByteArray("{\"id\":2,\"time\":1709539260,\"user_id\":6}")
                                     << QByteArray(",{\"user_id\":6,\"cpf\":\"?2345678909\"}") << true << "2"
                                     << "cpf" << false;
    // no person: no punch, whatever else it holds
    QTest::newRow("face sem pessoa") << QByteArray("{\"id\":2,\"time\":9000000000000000000,\"user_id\":0}")
                                     << QByteArray() << false << QString() << QString() << false;
    QTest::newRow("sem user_id") << QByteArray("{\"id\":2,\"time\":1709539260}") << QByteArray() << false
                                 << QString() << QString() << false;
}

void TstControlIdAfd::acessoForaDaFaixa()
{
    QFETCH(QByteArray, meio);
    QFETCH(QByteArray, cpfs);
    QFETCH(bool, recusado);
    QFETCH(QString, id);
    QFETCH(QString, campo);
    QFETCH(bool, alemDoNSR);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.ForcarResposta("get_afd", 404, {});
    // one reply for both reads: the CPF table and the logs
    sim.ForcarResposta("load_objects", 200,
                       "{\"c_users\":[{\"user_id\":5,\"cpf\":\"12345678909\"}" + cpfs
                           + "],\"access_logs\":[{\"id\":1,\"time\":1709539200,\"user_id\":5}," + meio
                           + ",{\"id\":3,\"time\":1709539320,\"user_id\":5}]}");
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    const QByteArray afd = conteudo(r.BaixaAFD({}, 0));
    // Logs 1 and 3 are written around the middle one, whatever becomes of it.
    QCOMPARE(nsrs(afd), (QStringList{"000000001", "000000003"}));
    QVERIFY(afd.contains("0000000013" "2024-03-04T08:00:00-0300" "012345678909"));
    if (!recusado) {
        QVERIFY(r.AcessosRecusados().isEmpty());
        return;
    }
    QCOMPARE(r.AcessosRecusados().size(), 1);
    const TCAcessoRecusado a = r.AcessosRecusados().at(0);
    // Posicao 2: the refused log is the second in the list.
    QCOMPARE(a.Posicao, qint64(2));
    QCOMPARE(a.Id, id);
    // The reason quotes the member it names, or says "objeto" when there is no member to name.
    QVERIFY2(a.Motivo.contains(campo.isEmpty() ? QStringLiteral("objeto") : "\"" + campo + "\""), qPrintable(a.Motivo));
    QCOMPARE(a.AlemDoNSR, alemDoNSR);
    // the next download starts over
    sim.ForcarResposta("load_objects", 200, "{\"c_users\":[],\"access_logs\":[]}");
    r.BaixaAFD({}, 0);
    // The earlier download's refusals are gone, even though this download had no logs.
    QVERIFY(r.AcessosRecusados().isEmpty());
}

// A number the clock gives two logs is the first written one's: the other is named with it. A
// log left out (its CPF unreadable) holds no number, so a later log under it is written.
void TstControlIdAfd::acessoRepetido_data()
{
    QTest::addColumn<int>("pessoa");     // the person of the first log numbered 2
    QTest::addColumn<QString>("linha2"); // the punch written under NSR 2
    QTest::addColumn<QStringList>("motivos");
    // 1709539260 is 08:01:00 UTC on 04/03. When both logs numbered 2 are readable, the first is
    // written and the second, at 08:02, is refused with the number named.
    QTest::newRow("ambos legiveis") << 5 << QStringLiteral("2024-03-04T08:01:00-0300012345678909")
                                    << QStringList{"2|repetiu o número 2 na sua lista de registros de acesso (já usado pelo "
                                                   "registro de acesso 2)"};
    // When the first log has user 6's unreadable CPF, it is refused for "cpf" and takes no number,
    // so the 08:02 log is written under 2.
    QTest::newRow("o primeiro com cpf ilegivel") << 6 << QStringLiteral("2024-03-04T08:02:00-0300012345678909")
                                                 << QStringList{"2|\"cpf\""};
}

void TstControlIdAfd::acessoRepetido()
{
    QFETCH(int, pessoa);
    QFETCH(QString, linha2);
    QFETCH(QStringList, motivos);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.ForcarResposta("get_afd", 404, {});
    sim.ForcarResposta("load_objects", 200,
                       "{\"c_users\":[{\"user_id\":5,\"cpf\":\"12345678909\"},{\"user_id\":6,\"cpf\":\"ABC\"}],"
                       "\"access_logs\":[{\"id\":1,\"time\":1709539200,\"user_id\":5},{\"id\":2,\"time\":1709539260,\"user_id\":"
                           + QByteArray::number(pessoa)
                           + "},{\"id\":2,\"time\":1709539320,\"user_id\":5},{\"id\":3,\"time\":1709539380,\"user_id\":5}]}");
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    const QByteArray afd = conteudo(r.BaixaAFD({}, 0));
    QCOMPARE(nsrs(afd), (QStringList{"000000001", "000000002", "000000003"}));
    QVERIFY2(afd.contains(("0000000023" + linha2).toLatin1()), afd.constData());
    QCOMPARE(r.AcessosRecusados().size(), motivos.size());
    for (int i = 0; i < motivos.size(); ++i) {
        const TCAcessoRecusado a = r.AcessosRecusados().at(i);
        // Each expected entry is "id|part of the reason", split at the first '|'.
        QCOMPARE(a.Id, motivos[i].section(u'|', 0, 0));
        QVERIFY2(a.Motivo.contains(motivos[i].section(u'|', 1)), qPrintable(a.Motivo));
    }
}

// A CPF the AFD field holds: its digits, without the mask, the leading zeros to 12; none
// (empty or zero) is twelve zeros.
void TstControlIdAfd::cpfDoAcesso_data()
{
    QTest::addColumn<QByteArray>("cpf");
    QTest::addColumn<QString>("campo");
    QTest::newRow("mascara") << QByteArray("\"111.222.333-44\"") << "011122233344";
    QTest::newRow("doze com zero") << QByteArray("\"012345678909\"") << "012345678909";
    // An eleven-digit JSON number is padded to twelve, just like text.
    QTest::newRow("numero") << QByteArray("12345678909") << "012345678909";
    QTest::newRow("zero") << QByteArray("\"0\"") << "000000000000";
    QTest::newRow("vazio") << QByteArray("\"\"") << "000000000000";
}

void TstControlIdAfd::cpfDoAcesso()
{
    QFETCH(QByteArray, cpf);
    QFETCH(QString, campo);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.ForcarResposta("get_afd", 404, {});
    sim.ForcarResposta("load_objects", 200,
                       "{\"c_users\":[{\"user_id\":5,\"cpf\":" + cpf
                           + "}],\"access_logs\":[{\"id\":1,\"time\":1709539200,\"user_id\":5}]}");
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    const QStringList linhas = QString::fromLatin1(conteudo(r.BaixaAFD({}, 0))).split("\r\n");
    QVERIFY(r.AcessosRecusados().isEmpty());
    // The CPF field sits between the date-time and the "0000" that ends the only punch line.
    QCOMPARE(linhas.value(1), "0000000013" "2024-03-04T08:00:00-0300" + campo + "0000");
}

// Without the clock's CPF table no punch is built: each would belong to no one for good. The
// clock's reason is told, and the next download builds them.
void TstControlIdAfd::tabelaDeCpfsRecusada()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.ForcarResposta("get_afd", 404, {});
    sim.AdicionarRegistroAcesso({1, 1709539200, 5});
    sim.AdicionarCpf(5, QStringLiteral("12345678909"));
    // Only the first load_objects for "c_users" fails, with a 500 and the clock's own error text.
    sim.FalharUmaVez("load_objects", 500, "{\"error\":\"falha interna\"}", "c_users");
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    const QString m = mensagemDe([&] { r.BaixaAFD({}, 0); });
    // The message mentions the CPF table and repeats the clock's reason, and no file is left
    // behind.
    QVERIFY2(m.contains("CPF") && m.contains("falha interna"), qPrintable(m));
    QVERIFY(arquivosAfd().isEmpty());
    // The next download reads the table and writes the punch.
    QCOMPARE(nsrs(conteudo(r.BaixaAFD({}, 0))), QStringList{"000000001"});
}

// The routes a download of a Portaria 671 clock may read: its AFD and its access log are two
// numberings, and the caller says which one the NSR it starts from is in. A refusal is told in
// the clock's words, never as the 404 of a route the clock does not have.
void TstControlIdAfd::leituraPermitida_data()
{
    QTest::addColumn<int>("leitura");
    QTest::addColumn<int>("statusAfd");    // 200: the AFD is given
    QTest::addColumn<bool>("temAcessos");  // load_objects answers (else 404)
    QTest::addColumn<bool>("pedeAcessos");
    QTest::addColumn<QString>("resultado"); // "AFD", "acessos", or a part of the message raised
    // Every row starts from NSR 2: the AFD route gives kAfd671's records 2 and 3, and the log
    // route gives its only log, 7.
    const int afd = int(TCLeituraAFD::AFD), qualquer = int(TCLeituraAFD::AFDOuAcessos),
              semAfd = int(TCLeituraAFD::AFDOuAcessosSemAFD), acessos = int(TCLeituraAFD::Acessos);
    QTest::newRow("AFD") << afd << 200 << true << false << "AFD";
    // Restricted to the AFD, a 500 raises the clock's text and the log is never read.
    QTest::newRow("AFD recusado") << afd << 500 << true << false << "memoria cheia";
    // In this mode a 500 raises the clock's text, while a 404 reads the log instead.
    QTest::newRow("sem rota de AFD, 500") << semAfd << 500 << true << false << "memoria cheia";
    QTest::newRow("sem rota de AFD, 404") << semAfd << 404 << true << true << "acessos";
    // With logs only, get_afd is never called; when load_objects answers 404, its status line is
    // raised.
    QTest::newRow("acessos") << acessos << 200 << true << true << "acessos";
    QTest::newRow("acessos, sem a rota") << acessos << 200 << false << true << "404 Not Found";
    // With either source allowed, a 500 from get_afd turns to the log. Only when the log route
    // also fails does the AFD's message stand.
    QTest::newRow("qualquer, 500") << qualquer << 500 << true << true << "acessos";
    QTest::newRow("qualquer, 500 sem acessos") << qualquer << 500 << false << true << "memoria cheia";
}

void TstControlIdAfd::leituraPermitida()
{
    QFETCH(int, leitura);
    QFETCH(int, statusAfd);
    QFETCH(bool, temAcessos);
    QFETCH(bool, pedeAcessos);
    QFETCH(QString, resultado);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    sim.DefinirAFD671(kAfd671);
    // The 500 carries a clock error text, and the 404 has an empty body.
    if (statusAfd != 200)
        sim.ForcarResposta("get_afd", statusAfd, statusAfd == 500 ? "{\"error\":\"memoria cheia\"}" : QByteArray());
    if (!temAcessos)
        sim.ForcarResposta("load_objects", 404, {});
    sim.AdicionarRegistroAcesso({7, 1709539200, 5});
    sim.AdicionarCpf(5, QStringLiteral("12345678909"));
    Relogio r;
    apontar(r, sim);
    r.setP671(true);
    QString caminho;
    // caminho is set only when BaixaAFD returns; when it raises, caminho stays empty and m holds
    // the message.
    const QString m = mensagemDe([&] { caminho = r.BaixaAFD({}, 2, TCLeituraAFD(leitura)); });
    // get_afd is requested in every mode except Acessos.
    QCOMPARE(sim.Rotas().contains("get_afd"), leitura != int(TCLeituraAFD::Acessos));
    QCOMPARE(sim.Rotas().contains("load_objects"), pedeAcessos);
    if (resultado == u"AFD") {
        QVERIFY(r.OrigemAFD() == TCOrigemAFD::AFD);
        QCOMPARE(nsrs(conteudo(caminho)), (QStringList{"000000002", "000000003"}));
    } else if (resultado == u"acessos") {
        QVERIFY(r.OrigemAFD() == TCOrigemAFD::Acessos);
        QCOMPARE(nsrs(conteudo(caminho)), QStringList{"000000007"});
    } else {
        QVERIFY2(m.contains(resultado), qPrintable(m));
        QVERIFY(r.OrigemAFD() == TCOrigemAFD::Nenhuma);
        QVERIFY(arquivosAfd().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstControlIdAfd)
#include "tst_controlid_afd.moc"
