/*
 * Drives TRelogioPontoC's device-setting calls (date and time, employer, daylight saving, paper
 * and user photos) against a local SimuladorControlID, then checks what went over the wire and
 * what the simulator now holds. Each test starts the simulator, points a clock at it with apontar,
 * runs one call, and inspects Rotas and Requisicoes, which record the requests in order, along
 * with the simulator's stored state. Calls expected to raise run inside mensagemDispositivo, and
 * its text is compared with the device's error, or with '<sem exceção>' when nothing was raised.
 * Relogio freezes the computer's time, so every value taken from it is fixed.
 */
#include "devices/controlid/relogiopontoc.h"
#include "relogiocontrolidteste.h"
#include "simuladorcontrolid.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Personalidade = SimuladorControlID::Personalidade;

// The computer's clock stands still at 05/03/2024 14:07:09.
class Relogio : public TRelogioPontoC {
public:
    // Static, so checks can build the expected value without an instance; dataHora compares
    // readings that fall back to the computer against it.
    static QDateTime computador() { return {QDate(2024, 3, 5), QTime(14, 7, 9)}; }

protected:
    // Every read of the current time that TRelogioPontoC makes through Agora sees this frozen
    // instant, which is what makes the photo timestamp 1709647629 in fotos exact.
    QDateTime Agora() const override { return computador(); }
};

// Picks the IdFace personality when idFace is true and the RelogioPonto one otherwise; every other
// option keeps its default.
SimuladorControlID::Opcoes como(bool idFace)
{
    SimuladorControlID::Opcoes o;
    o.personalidade = idFace ? Personalidade::IdFace : Personalidade::RelogioPonto;
    return o;
}

}

// Each slot with a _data companion runs once per row added there, and QFETCH reads that row's
// columns.
class TstControlIdAjustes : public QObject {
    Q_OBJECT
private slots:
    void ajustaDataHora_data();
    void ajustaDataHora();
    void dataHora_data();
    void dataHora();
    void empregador();
    void horarioVerao();
    void papel();
    void fotos();
    void fotosSemSuporte();
};

// The rows give the routes each kind of clock calls after the session requests. A time clock stops
// after set_system_date_time on success. The IdFace always goes on to set_system_time, and so does
// a time clock once the first route is refused, with the message still naming that first refusal.
void TstControlIdAjustes::ajustaDataHora_data()
{
    QTest::addColumn<bool>("idFace");
    QTest::addColumn<QByteArray>("recusa");   // status 200 or 400 forced on set_system_date_time
    QTest::addColumn<QStringList>("rotas");
    QTest::addColumn<QString>("erro");
    const QStringList ambas{"set_system_date_time", "set_system_time"};
    QTest::newRow("relogio") << false << QByteArray() << QStringList{"set_system_date_time"} << "";
    QTest::newRow("idface") << true << QByteArray() << ambas << "";
    QTest::newRow("relogio recusa") << false << QByteArray("400") << ambas
                                    << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 400 Bad Request - Invalid date).";
    // A refusal carried in the body of an HTTP 200 is reported as the clock's refusal, not as an
    // HTTP error.
    QTest::newRow("recusa em resposta 200") << false << QByteArray("200") << ambas
                                            << "O relógio de ponto recusou o pedido: Invalid date";
}

void TstControlIdAjustes::ajustaDataHora()
{
    QFETCH(bool, idFace);
    QFETCH(QByteArray, recusa);
    QFETCH(QStringList, rotas);
    QFETCH(QString, erro);
    SimuladorControlID sim(como(idFace));
    QVERIFY(sim.Iniciar());
    // The simulator starts at 2020-01-01 00:00, so a refused set can be told from a successful one
    // by the date it still holds.
    sim.DefinirDataHora(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // recusa holds the status as text; toInt turns "400" or "200" into the forced status.
    if (!recusa.isEmpty())
        sim.ForcarResposta("set_system_date_time", recusa.toInt(), "{\"error\":\"Invalid date\"}");
    Relogio r;
    apontar(r, sim);
    const QDateTime novo(QDate(2024, 3, 5), QTime(8, 7, 9));
    // AjustaDataHora sends its argument, not the frozen Agora: 08:07:09 differs from the
    // computer's 14:07:09.
    const QString m = mensagemDispositivo([&] { r.AjustaDataHora(novo); });
    // mid(2) skips the first two recorded routes, the login and session check that open the
    // session, leaving only the date-setting calls.
    QCOMPARE(sim.Rotas().mid(2), rotas);
    // Both routes carry the same body, with fields in day, month, year, hour, minute, second
    // order.
    for (const auto &q : sim.Requisicoes().mid(2))
        QCOMPARE(q.corpo, QByteArray("{\"day\":5,\"month\":3,\"year\":2024,\"hour\":8,\"minute\":7,\"second\":9}"));
    // A refusal is matched by prefix only, because HTTP error texts can carry more after it, and
    // the simulator must keep its 2020 date.
    if (!erro.isEmpty()) {
        QVERIFY2(m.startsWith(erro), qPrintable(m));
        QCOMPARE(sim.DataHora(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        return;
    }
    QCOMPARE(m, QStringLiteral("<sem exceção>"));
    QCOMPARE(sim.DataHora(), novo);
}

// What the clock tells, the fallback of the access devices, and when the computer's own time
// comes back instead (said to the caller).
void TstControlIdAjustes::dataHora_data()
{
    QTest::addColumn<bool>("idFace");
    QTest::addColumn<QString>("rota");          // route forced to answer `resposta`
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QDateTime>("esperado");    // invalid: the computer's time
    QTest::addColumn<QStringList>("rotas");
    QTest::addColumn<QString>("erro");
    // noRelogio is also the simulator's own time in dataHora, so a row expecting it proves the
    // value came from the device through one route or the other.
    const QDateTime noRelogio(QDate(2024, 7, 1), QTime(10, 20, 30));
    const QStringList direto{"get_system_date_time"};
    const QStringList alternativa{"get_system_date_time", "system_information"};
    // Builds a get_system_date_time reply with minute 4 and second 5. The year is passed as raw
    // bytes so rows can send 99999 or 1e300.
    auto data = [](int d, int m, const QByteArray &a, int h) {
        return "{\"day\":" + QByteArray::number(d) + ",\"month\":" + QByteArray::number(m) + ",\"year\":" + a
               + ",\"hour\":" + QByteArray::number(h) + ",\"minute\":4,\"second\":5}";
    };
    QTest::newRow("relogio") << false << "" << QByteArray() << noRelogio << direto << "";
    // A reading in 2000 is discarded for the computer's time without a second route, while 2001 on
    // the next row is accepted as read, so on the time clock the cut lies between them.
    QTest::newRow("ano 2000") << false << "get_system_date_time" << data(1, 1, "2000", 3) << QDateTime() << direto << "";
    QTest::newRow("ano 2001") << false << "get_system_date_time" << data(2, 1, "2001", 3)
                              << QDateTime(QDate(2001, 1, 2), QTime(3, 4, 5)) << direto << "";
    // An empty object also falls back to the computer's time without raising.
    QTest::newRow("sem membros") << false << "get_system_date_time" << QByteArray("{}") << QDateTime() << direto << "";
    // The IdFace calls system_information after get_system_date_time even when nothing is forced,
    // as its rotas column shows.
    QTest::newRow("idface") << true << "" << QByteArray() << noRelogio << alternativa << "";
    // 31 February is not a date, so the value comes from system_information, whose simulator time
    // is noRelogio.
    QTest::newRow("31 de fevereiro") << true << "get_system_date_time" << data(31, 2, "2024", 3) << noRelogio
                                     << alternativa << "";
    // A system_information time of 0 yields the computer's time, flagged through doComputador.
    QTest::newRow("idface sem hora") << true << "system_information" << QByteArray("{\"time\":0}") << QDateTime()
                                     << alternativa << "";
    // no fallback route on a time clock: why the first reading failed says more
    QTest::newRow("hora 24 no relogio") << false << "get_system_date_time" << data(1, 1, "2024", 24) << QDateTime()
                                        << alternativa << "O relógio de ponto informou uma data e hora inválidas: 01/01/2024 24:04:05.";
    // a year no clock can be in is a broken reading, as 31 February: the fallback decides
    QTest::newRow("ano 2099") << false << "get_system_date_time" << data(31, 12, "2099", 3)
                              << QDateTime(QDate(2099, 12, 31), QTime(3, 4, 5)) << direto << "";
    // 2099 above is read as given; 2100 on the IdFace is set aside in favour of
    // system_information.
    QTest::newRow("ano 2100 no idface") << true << "get_system_date_time" << data(1, 1, "2100", 3) << noRelogio
                                        << alternativa << "";
    // 99999 raises like hour 24 does, with the year printed in full.
    QTest::newRow("ano 99999 no relogio") << false << "get_system_date_time" << data(1, 1, "99999", 3) << QDateTime()
                                          << alternativa << "O relógio de ponto informou uma data e hora inválidas: 01/01/99999 03:04:05.";
    // 4102444800 seconds after the Unix epoch is 2100-01-01 00:00 UTC, and 946684799 below is
    // 1999-12-31 23:59:59 UTC. Neither is accepted, so both give the computer's time.
    QTest::newRow("time em 2100") << true << "system_information" << QByteArray("{\"time\":4102444800}") << QDateTime()
                                  << alternativa << "";
    QTest::newRow("time em 1999") << true << "system_information" << QByteArray("{\"time\":946684799}") << QDateTime()
                                  << alternativa << "";
    // 1e300 cannot be held as a year at all. The parse raises naming the member before any
    // fallback, so only one route is recorded.
    QTest::newRow("ano fora da faixa") << false << "get_system_date_time" << data(1, 1, "1e300", 3) << QDateTime()
                                       << direto << "\"year\"";
    // This time raises naming "time" instead of giving the computer's time as the 2100 and 1999
    // rows do.
    QTest::newRow("time no ano 28521834") << true << "system_information" << QByteArray("{\"time\":900000000000000}")
                                          << QDateTime() << alternativa << "\"time\"";
}

void TstControlIdAjustes::dataHora()
{
    QFETCH(bool, idFace);
    QFETCH(QString, rota);
    QFETCH(QByteArray, resposta);
    QFETCH(QDateTime, esperado);
    QFETCH(QStringList, rotas);
    QFETCH(QString, erro);
    SimuladorControlID sim(como(idFace));
    QVERIFY(sim.Iniciar());
    // Equal to noRelogio in dataHora_data, so rows expecting noRelogio read the simulator's clock.
    sim.DefinirDataHora(QDateTime(QDate(2024, 7, 1), QTime(10, 20, 30)));
    if (!rota.isEmpty())
        sim.ForcarResposta(rota, 200, resposta);
    Relogio r;
    apontar(r, sim);
    QDateTime lido;
    bool doComputador = false;
    // DataHora reports through doComputador whether it fell back to the computer's clock.
    const QString m = mensagemDispositivo([&] { lido = r.DataHora(&doComputador); });
    QCOMPARE(sim.Rotas().mid(2), rotas);
    if (!erro.isEmpty()) {
        // Errors are matched with contains, since the row gives only the member name or the
        // opening text.
        QVERIFY2(m.contains(erro), qPrintable(m));
        return;
    }
    QCOMPARE(m, QStringLiteral("<sem exceção>"));
    // An invalid expected value stands for the frozen computer time, and doComputador must then be
    // true.
    QCOMPARE(lido, esperado.isValid() ? esperado : Relogio::computador());
    QCOMPARE(doComputador, !esperado.isValid());
    // Whatever the source, the result is in local time.
    QCOMPARE(lido.timeSpec(), Qt::LocalTime);
}

void TstControlIdAjustes::empregador()
{
    // A default simulator, so not the IdFace personality.
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);
    // The quotes check that JSON escaping holds in both directions.
    r.Empregador()->Nome = "Mercado \"Boa Vista\"";
    r.Empregador()->Endereco = "Rua A, 10";
    r.Empregador()->CNPJCPF = "01.234.567/0001-89";
    r.Empregador()->CPF = "987.654.321-00";
    r.Empregador()->CEI = "123";
    r.GravaEmpregador();
    // The CNPJ is sent as a number: punctuation is dropped and the leading zero is lost, so
    // 01.234.567/0001-89 becomes 1234567000189, sent with tipo_doc 1.
    QVERIFY(sim.Requisicoes().last().corpo.startsWith("{\"company\": {\"tipo_doc\": 1,\"cpf_cnpj\": 1234567000189,"));
    QCOMPARE(sim.Empresa().value("name").toString(), QStringLiteral("Mercado \"Boa Vista\""));
    // The CPF is also stored as an integer, 98765432100.
    QCOMPARE(sim.Empresa().value("cpf").toInteger(), Q_INT64_C(98765432100));

    // A second clock with nothing of its own proves the values come from the device, and they come
    // back as digit-only strings.
    Relogio outro;
    apontar(outro, sim);
    outro.LerEmpregador();
    QCOMPARE(outro.Empregador()->Nome, QStringLiteral("Mercado \"Boa Vista\""));
    QCOMPARE(outro.Empregador()->Endereco, QStringLiteral("Rua A, 10"));
    QCOMPARE(outro.Empregador()->CNPJCPF, QStringLiteral("1234567000189"));
    QCOMPARE(outro.Empregador()->CPF, QStringLiteral("98765432100"));
    QCOMPARE(outro.Empregador()->CEI, QStringLiteral("123"));

    // an incomplete reply raises and changes nothing of what was held
    sim.ForcarResposta("load_company", 200, "{\"company\":{\"name\":\"Outro\",\"address\":\"X\"}}");
    // The error names the missing cpf member, and Nome keeps its earlier value.
    QVERIFY(mensagemDispositivo([&] { outro.LerEmpregador(); }).contains("\"cpf\""));
    QCOMPARE(outro.Empregador()->Nome, QStringLiteral("Mercado \"Boa Vista\""));

    // The IdFace simulator answers 404 for the company route.
    SimuladorControlID idFace(como(true));
    QVERIFY(idFace.Iniciar());
    apontar(r, idFace);
    // Clears the session issued by the other simulator, so r logs in afresh on this one instead of
    // offering a session it never issued.
    r.setSessao({});
    QVERIFY(mensagemDispositivo([&] { r.GravaEmpregador(); }).startsWith("Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 404"));
}

void TstControlIdAjustes::horarioVerao()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);
    // The 13:45 start time is not sent: only the year, month and day of each end go in the body.
    r.HorarioVerao()->DataInicial = QDateTime(QDate(2023, 10, 15), QTime(13, 45));
    r.HorarioVerao()->DataFinal = QDateTime(QDate(2024, 2, 18), QTime(0, 0));
    r.EnviaHorarioVerao();
    QCOMPARE(sim.Requisicoes().last().corpo, QByteArray("{\"start_date_time\": {\"year\":2023,\"month\":10,\"day\":15},"
                                                        "\"end_date_time\": {\"year\":2024,\"month\":2,\"day\":18}}"));

    Relogio outro;
    apontar(outro, sim);
    // A fresh clock reads the period back from the device; only the dates are compared.
    outro.RecebeHorarioVerao();
    QCOMPARE(outro.HorarioVerao()->DataInicial.date(), QDate(2023, 10, 15));
    QCOMPARE(outro.HorarioVerao()->DataFinal.date(), QDate(2024, 2, 18));

    // the clock refuses a period that ends before it starts
    r.HorarioVerao()->DataFinal = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
    // The period sent now ends on 2023-01-01, before its 2023-10-15 start.
    QVERIFY(mensagemDispositivo([&] { r.EnviaHorarioVerao(); }).contains("Invalid daylight saving time"));
    // a reply without the end keeps the period held
    sim.ForcarResposta("get_system_daylight_saving_time", 200, "{\"start_date_time\":{\"day\":1,\"month\":11,\"year\":2025}}");
    QVERIFY(mensagemDispositivo([&] { outro.RecebeHorarioVerao(); }).contains("\"end_date_time\""));
    // The start held before the failed read is kept.
    QCOMPARE(outro.HorarioVerao()->DataInicial.date(), QDate(2023, 10, 15));
}

void TstControlIdAjustes::papel()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);
    // The count travels as coil_paper, is stored by the simulator, and is read back unchanged.
    r.EnviarQTDPapel(300);
    QCOMPARE(sim.Requisicoes().last().corpo, QByteArray("{\"coil_paper\":300}"));
    QCOMPARE(sim.Papel(), qint64(300));
    QCOMPARE(r.ReceberQTDPapel(), 300);
    // A negative count raises with the clock's 'Invalid coil_paper' text.
    QVERIFY(mensagemDispositivo([&] { r.EnviarQTDPapel(-1); }).contains("Invalid coil_paper"));

    sim.ForcarResposta("get_coil_paper", 200, "{\"coil_paper\":\"muito\"}");
    // A non-numeric value raises a Portuguese parse message quoting it.
    QCOMPARE(mensagemDispositivo([&] { r.ReceberQTDPapel(); }), QStringLiteral("'muito' não é um número inteiro válido."));
    // 4294967596 is 2^32 + 300. It must raise naming coil_paper instead of coming back as 300.
    sim.ForcarResposta("get_coil_paper", 200, "{\"coil_paper\":4294967596}");
    QVERIFY(mensagemDispositivo([&] { r.ReceberQTDPapel(); }).contains("\"coil_paper\""));
}

void TstControlIdAjustes::fotos()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // User 12 exists on the device; users 13 and 99 used below do not.
    sim.AdicionarUsuario({{"code", 12}, {"name", "Ana"}, {"pis", Q_INT64_C(12345678901)}});
    Relogio r;
    apontar(r, sim);
    // 14 bytes with an embedded zero, so the length is passed explicitly to keep all of them.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 foto \x00\x01\xFF\xD9", 14);

    // nothing usable: false, and not one request
    QBuffer vazio;
    QBuffer foto;
    foto.setData(jpeg);
    // A null device, an empty unopened buffer, and user id 0 or -1 each return false before any
    // request is made.
    QVERIFY(!r.EnviarFotoUsuario(12, nullptr));
    QVERIFY(!r.EnviarFotoUsuario(12, &vazio));
    QVERIFY(!r.EnviarFotoUsuario(0, &foto));
    QVERIFY(!r.ReceberFotoUsuario(12, nullptr));
    QVERIFY(!r.ReceberFotoUsuario(-1, &vazio));
    QVERIFY(sim.Rotas().isEmpty());

    // sent whole from its start, as raw bytes, stamped with the computer's wall-clock seconds
    foto.open(QIODevice::ReadOnly);
    // The buffer is opened and moved to byte 5; the send must still read from byte 0.
    foto.seek(5);
    QVERIFY(r.EnviarFotoUsuario(12, &foto));
    const auto envio = sim.Requisicoes().last();
    QCOMPARE(envio.rota, QStringLiteral("user_set_image"));
    QCOMPARE(envio.consulta.value("user_id"), QStringLiteral("12"));
    // 1709647629 is 2024-03-05 14:07:09 counted as UTC seconds: 1709596800 for the day plus 50829
    // for the time, whatever the local time zone.
    QCOMPARE(envio.consulta.value("timestamp"), QStringLiteral("1709647629"));
    QCOMPARE(envio.tipoConteudo, QStringLiteral("application/octet-stream"));
    QCOMPARE(envio.corpo, jpeg);
    QCOMPARE(sim.Foto(12), jpeg);

    QBuffer recebida;
    QVERIFY(r.ReceberFotoUsuario(12, &recebida));
    // The photo is fetched with GET.
    QCOMPARE(sim.Requisicoes().last().metodo, QStringLiteral("GET"));
    QCOMPARE(recebida.data(), jpeg);
    // The buffer is left at position 0, ready for the caller to read.
    QCOMPARE(recebida.pos(), qint64(0));

    QBuffer nenhuma;
    // A user without a photo gives false, and the buffer stays empty.
    QVERIFY(!r.ReceberFotoUsuario(13, &nenhuma));
    QVERIFY(nenhuma.data().isEmpty());

    // Lists the ids of the users that have photos, as strings.
    QCOMPARE(r.ListarFotosUsuarios(), QStringList{"12"});
    // the next request is JSON again
    QCOMPARE(sim.Requisicoes().last().tipoConteudo.section(';', 0, 0), QStringLiteral("application/json"));

    // a photo for a user the clock does not hold is refused
    QVERIFY(mensagemDispositivo([&] { r.EnviarFotoUsuario(99, &foto); }).contains("User not found"));
}

void TstControlIdAjustes::fotosSemSuporte()
{
    // IdFace personality, with routes forced to look like a device without photo support.
    SimuladorControlID sim(como(true));
    QVERIFY(sim.Iniciar());
    // A 404 on the list means an empty list, not an exception.
    sim.ForcarResposta("user_list_images", 404, {});
    // An error inside an HTTP 200 image reply gives false and leaves the buffer empty.
    sim.ForcarResposta("user_get_image", 200, "{\"error\":\"no image\"}");
    Relogio r;
    apontar(r, sim);
    QVERIFY(r.ListarFotosUsuarios().isEmpty());
    QBuffer b;
    QVERIFY(!r.ReceberFotoUsuario(3, &b));
    QVERIFY(b.data().isEmpty());

    // The list mixes a number, a numeric string, a non-number and 9e18. With these entries the
    // whole call raises naming user_ids instead of returning part of the list.
    sim.ForcarResposta("user_list_images", 200, "{\"user_ids\":[3,\"4\",\"x\",9e18]}");
    QVERIFY(mensagemDispositivo([&] { r.ListarFotosUsuarios(); }).contains("\"user_ids\""));
}

QTEST_GUILESS_MAIN(TstControlIdAjustes)
#include "tst_controlid_ajustes.moc"
