/*
 * Exercises the mobile punch helpers from outside. It builds a static-map request path and a geo
 * address from stored latitude and longitude text, and downloads the picture from a local HTTP
 * server named in a settings file. It also lists device punches with their reasons and changes a
 * reason in a test database. Settings are read from a temporary folder set as PRONTIVEX_HOME in
 * initTestCase, which runs before every test, so the empty folder yields no map service.
 * servicoNoLoopback writes and then removes the settings file, reloading each time, so later tests
 * again see no service. The database is created on first use and shared through the fixture.
 */
#include "common/servidorhttp.h"
#include "common/testdb.h"
#include "core/base/padroes.h"
#include "esquemateste.h"
#include "pontofixture.h"
#include "timekeeping/ponto/mapaponto.h"
#include "timekeeping/ponto/pontosdispositivo.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Punches of the mobile app: the static-map request built from their stored position, and
// the device punch list and its reason change on the program's schema.
class TstPontosDispositivo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_banco;
    // Query helper whose db is set only by banco(); listaEMotivo calls banco() before using it.
    PontoFixture f;
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir home;

    // Creates the schema database on the first call; later calls return at once and reuse it.
    void banco()
    {
        if (m_banco)
            return;
        m_banco = NovoBancoComEsquema();
        QVERIFY(m_banco);
        f.db = m_banco->db();
    }

private slots:
    void initTestCase()
    {
        // Set before RecarregarPadroes, so the reload reads from the empty folder rather than the
        // user's own.
        qputenv("PRONTIVEX_HOME", home.path().toLocal8Bit());
        RecarregarPadroes();
    }

    void requisicao_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<int>("uso");
        QTest::addColumn<QString>("estilo");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QString>("esperado");
        // Longitude comes first in both the pin and the centre, each with a dot decimal, whatever
        // separator the input used.
        const QString pin = "/static/pin-m(-46.6333,-23.5505)/-46.6333,-23.5505,";
        // With style and zoom empty, the preview uses the satellite-streets style, zoom 16 and a
        // 440x205 picture.
        QTest::newRow("previa, virgulas") << "-23,5505" << "-46,6333" << int(TUsoMapa::Previa) << "" << ""
                                          << "/styles/v1/mapbox/satellite-streets-v11" + pin + "16/440x205?access_token=T.k.n";
        // The window size is 500x600, and the given style and zoom are not used.
        QTest::newRow("janela") << "-23.5505" << "-46.6333" << int(TUsoMapa::Janela) << "Streets" << "10"
                                << "/styles/v1/mapbox/satellite-streets-v11" + pin + "16/500x600?access_token=T.k.n";
        // Atualizar uses the chosen style and zoom as given.
        QTest::newRow("Streets") << "-23,5505" << "-46,6333" << int(TUsoMapa::Atualizar) << "Streets" << "8"
                                 << "/styles/v1/mapbox/streets-v11" + pin + "8/500x600?access_token=T.k.n";
        // Blanks around a coordinate are dropped before it is read.
        QTest::newRow("Outdoors") << " -23,5505 " << "-46,6333" << int(TUsoMapa::Atualizar) << "Outdoors" << "18"
                                  << "/styles/v1/mapbox/outdoors-v11" + pin + "18/500x600?access_token=T.k.n";
        QTest::newRow("Satellite") << "-23,5505" << "-46,6333" << int(TUsoMapa::Atualizar) << "Satellite" << "12"
                                   << "/styles/v1/mapbox/satellite-v9" + pin + "12/500x600?access_token=T.k.n";
        // An unknown style name falls back to satellite-streets, and zoom 40 falls back to 16.
        QTest::newRow("Satellite 2, zoom fora") << "-23,5505" << "-46,6333" << int(TUsoMapa::Atualizar) << "Satellite 2"
                                                << "40"
                                                << "/styles/v1/mapbox/satellite-streets-v11" + pin + "16/500x600?access_token=T.k.n";
        // Out-of-range values (beyond 90 or -180), empty text, exponent or NaN forms, a third
        // comma part and extra characters after the number all yield an empty request.
        for (const auto &[la, lo] : QList<std::pair<QString, QString>>{{"91", "0"}, {"0", "-180.5"}, {"", "1"},
                                                                     {"1e2", "1"}, {"NaN", "1"}, {"1", "2)/x?y"},
                                                                     {"1,2,3", "4"}, {"-23.5", "-46.6&a=b"}})
            QTest::newRow(qPrintable("invalida " + la + " " + lo)) << la << lo << int(TUsoMapa::Previa) << "" << "" << "";
    }
    // EnderecoGeo must reject exactly the positions that the request rejects.
    void requisicao()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(int, uso);
        QFETCH(QString, estilo);
        QFETCH(QString, zoom);
        QFETCH(QString, esperado);
        QCOMPARE(RequisicaoMapaEstatico(lat, lon, "T.k.n", TUsoMapa(uso), estilo, zoom), esperado);
        QCOMPARE(EnderecoGeo(lat, lon).isEmpty(), esperado.isEmpty());
    }

    void enderecoGeo()
    {
        // Comma decimals become dots in the geo address.
        QCOMPARE(EnderecoGeo("-23,5505", "-46,6333").toString(), QString("geo:-23.5505,-46.6333"));
        // The range ends are accepted and written as given, without added decimals.
        QCOMPARE(EnderecoGeo("90", "-180").toString(), QString("geo:90,-180"));
    }

    // The shipped settings name no map service: nothing is fetched.
    void semServicoConfigurado()
    {
        // With no settings file, MapaConfigurado is false and no download is attempted.
        QVERIFY(!MapaConfigurado());
        QVERIFY(BaixarMapaEstatico("-23,5505", "-46,6333").isEmpty());
    }

    // A deployment that names the service: the exact path asked, the picture returned, and an
    // error page or an answer that never ends giving no picture. The token never reaches the log.
    void servicoNoLoopback()
    {
        // Text written into the settings file as the token; the test only checks that it never
        // appears in the log.
        const QString token = "pk.eyJ1Ijoic2VncmVkbyJ9.c2VncmVkbw";
        ServidorHttp servidor;
        QByteArray pedido;
        bool semFim = false;
        // Stores the last path asked. Once semFim is set, it replies with status 0 and no body,
        // the case used below for an answer that never ends.
        servidor.responder = [&](const QByteArray &caminho) {
            pedido = caminho;
            if (semFim)
                return std::pair<int, QByteArray>{0, {}};
            // The Satellite style's path gets a 404, so an error page must give an empty result.
            return caminho.contains("satellite-v9") ? std::pair<int, QByteArray>{404, "nao ha"}
                                                    : std::pair<int, QByteArray>{200, "\x89PNG figura"};
        };
        // A port above zero means the server is listening.
        const int porta = servidor.iniciar();
        QVERIFY(porta > 0);
        // Writes host and token under [mapa] and reloads, because the settings are read only on
        // reload.
        const auto configurar = [&](int p) {
            QFile ini(home.filePath("padroes.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(QString("[mapa]\nhost=http://127.0.0.1:%1/\ntoken=%2\n").arg(p).arg(token).toUtf8());
            ini.close();
            RecarregarPadroes();
        };
        configurar(porta);
        // Static, so the capture-less handler lambda can convert to a plain QtMessageHandler
        // pointer and still reach the list.
        static QStringList mensagens;
        mensagens.clear();
        // Every message during the downloads is kept, so the token can be searched for afterwards.
        const QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { mensagens << m; });

        QVERIFY(MapaConfigurado());
        // The window request returns the body bytes unchanged.
        QCOMPARE(BaixarMapaEstatico("-23,5505", "-46,6333", TUsoMapa::Janela), QByteArray("\x89PNG figura"));
        // The host's trailing slash is not doubled, and the token goes in the query string.
        QCOMPARE(QString::fromLatin1(pedido), "/styles/v1/mapbox/satellite-streets-v11/static/pin-m(-46.6333,-23.5505)/"
                                              "-46.6333,-23.5505,16/500x600?access_token=" + token);
        // The 404 from the responder gives an empty array.
        QVERIFY(BaixarMapaEstatico("-23,5505", "-46,6333", TUsoMapa::Atualizar, "Satellite", "12").isEmpty());
        // Cleared so the next check shows whether any request reached the server.
        pedido.clear();
        // Latitude 95 is rejected before any connection is made.
        QVERIFY(BaixarMapaEstatico("95", "-46,6333").isEmpty());
        QVERIFY(pedido.isEmpty()); // a bad position asks nothing

        // A server whose answer never ends, fast enough for every limit of the client's own:
        // only the time given ends the download, which hangs up while the answer still comes.
        semFim = true;
        // The last argument is the time given to the download; when it runs out the result must be
        // empty.
        QVERIFY(BaixarMapaEstatico("-23,5505", "-46,6333", TUsoMapa::Previa, {}, "16", 300).isEmpty());
        // The server must see the client hang up once, which shows the download was cut rather
        // than finished.
        QVERIFY2(servidor.esperarDesistencias(1), kClienteEsperouPar);
        servidor.parar();

        // Restored before the checks, so failure messages go to the normal output.
        qInstallMessageHandler(anterior);
        for (const QString &m : mensagens)
            QVERIFY2(!m.contains(token), qPrintable(m));
        // Returns to having no settings file, so the final check and later tests see no service.
        QFile::remove(home.filePath("padroes.ini"));
        RecarregarPadroes();
        QVERIFY(!MapaConfigurado());
    }

    void listaEMotivo()
    {
        PRX_REQUIRE_DB();
        banco();
        // Adds two reasons; m1 takes the lower code and m2 the higher.
        f.exec("insert into repmotivo (motivo) values ('ESQUECEU'), ('EXTERNO')");
        const int m1 = f.scalar("select min(codrepmotivo) from repmotivo").toInt();
        const int m2 = f.scalar("select max(codrepmotivo) from repmotivo").toInt();
        // Each employee gets a different device IMEI, while every punch below is recorded with
        // IMEI 222, which is BIA's.
        const int ana = f.funcionario("ANA", "12345678901", 0);
        const int bia = f.funcionario("BIA", "22345678901", 0);
        f.exec(QStringLiteral("update repfuncionario set imeidispositivo = '111' where codrepfuncionario = %1").arg(ana));
        f.exec(QStringLiteral("update repfuncionario set imeidispositivo = '222' where codrepfuncionario = %1").arg(bia));
        // Inserts one punch with IMEI 222, comma coordinates and an optional photo, and returns
        // the newest punch code.
        const auto ponto = [&](int func, const QString &data, const QString &hora, bool foto) {
            f.exec(QStringLiteral("insert into repafdregistro3 (codrepfuncionario, datamarcacao, horamarcacao, tipo, "
                                  "tipomobile, imeidispositivo, lat, lon, img64) values (%1, '%2', '%3', 'O', 'NUVEM', "
                                  "'222', '-23,5505', '-46,6333', %4)")
                       .arg(func).arg(data, hora, foto ? "'aGVsbG8='" : "null"));
            return f.scalar("select max(codrepafdregistro3) from repafdregistro3").toInt();
        };
        const auto motivo = [&](int p, int m) {
            f.exec(QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto) values (%1, %2)")
                       .arg(m)
                       .arg(p));
        };
        const int p1 = ponto(ana, "2026-03-10", "08:00", true);
        motivo(p1, m1);
        // A second link row for the same punch and reason.
        motivo(p1, m1); // two reason rows of one punch
        const int p2 = ponto(ana, "2026-03-11", "08:00", true);
        motivo(p2, m2);
        ponto(ana, "2026-03-12", "08:00", true);            // no reason row
        motivo(ponto(ana, "2026-03-13", "08:00", false), m1); // no photo
        motivo(ponto(ana, "2026-04-01", "08:00", true), m1);  // out of the period
        motivo(ponto(bia, "2026-03-10", "09:00", true), m1);  // someone else

        // Only the employee's punches within the period, with a photo and with at least one reason
        // row, are listed, so of the six punches above only p1 and p2 remain.
        QList<TPontoDispositivo> l = ListaPontosDispositivo(f.db, ana, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(l.size(), 3); // p1 twice: one line per reason row, as the join gives
        // p1's rows come first and p2's row last.
        QCOMPARE(l[0].Codigo, p1);
        QCOMPARE(l[2].Codigo, p2);
        QCOMPARE(l[0].Nome, QString("ANA"));
        QCOMPARE(l[0].ImeiFuncionario, QString("111"));
        QCOMPARE(l[0].ImeiDispositivo, QString("222"));
        QCOMPARE(l[0].Tipo, QString("NUVEM"));
        QCOMPARE(l[0].Latitude, QString("-23,5505"));
        QCOMPARE(l[0].Motivo, m1);
        QCOMPARE(l[2].Motivo, m2);
        // Looks up the employee by device IMEI, so the punch's 222 names BIA although the punch is
        // ANA's.
        QCOMPARE(FuncionarioIMEI(f.db, l[0].ImeiDispositivo), QString("BIA"));
        // An unknown or empty IMEI gives an empty string.
        QCOMPARE(FuncionarioIMEI(f.db, "999"), QString());
        QCOMPARE(FuncionarioIMEI(f.db, ""), QString());

        // Changes every reason row of the punch, so both of p1's rows now hold m2.
        AlterarMotivo(f.db, p1, m2);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from repmotivoponto where codrepgerenciamentodeponto = %1 "
                                         "and codrepmotivo = %2").arg(p1).arg(m2)).toInt(), 2);
        l = ListaPontosDispositivo(f.db, ana, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(l[0].Motivo, m2);
        QCOMPARE(l[1].Motivo, m2);
        // p2 is left untouched by the change to p1.
        QCOMPARE(f.scalar(QStringLiteral("select codrepmotivo from repmotivoponto where codrepgerenciamentodeponto = %1")
                              .arg(p2)).toInt(), m2);
        // A period without punches gives an empty list.
        QVERIFY(ListaPontosDispositivo(f.db, ana, QDate(2026, 5, 1), QDate(2026, 5, 31)).isEmpty());
    }
};

// Runs the tests with a core application and its event loop, without a GUI.
QTEST_GUILESS_MAIN(TstPontosDispositivo)
#include "tst_pontosdispositivo.moc"
