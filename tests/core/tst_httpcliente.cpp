#include "core/rede/httpcliente.h"
#include "certificado.h"
#include "common/portafechada.h"
#include "simulators/limitepar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace {

// A loopback server for one test: echo, status, silence and file routes.
class Servidor {
public:
    // Http serves plain HTTP and Https a self-signed certificate. HttpsTls11 also limits the
    // protocol to TLS 1.0–1.1 at security level 0, so a client that refuses old TLS fails the
    // handshake.
    enum class Tipo { Http, Https, HttpsTls11 };

    explicit Servidor(Tipo tipo = Tipo::Http)
    {
        if (tipo == Tipo::Http) {
            svr = std::make_unique<httplib::Server>();
        } else {
            // Certificate and key are copied into the setup callback, which loads their PEM bytes
            // through read-only memory BIOs.
            const CertificadoTeste cert = GerarCertificadoAutoassinado();
            const bool antigo = tipo == Tipo::HttpsTls11;
            svr = std::make_unique<httplib::SSLServer>([cert, antigo](SSL_CTX &ctx) {
                BIO *bc = BIO_new_mem_buf(cert.certificadoPem.constData(), int(cert.certificadoPem.size()));
                BIO *bk = BIO_new_mem_buf(cert.chavePem.constData(), int(cert.chavePem.size()));
                X509 *x = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
                EVP_PKEY *k = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
                // Both certificate and key must load, and returning false reports a failed context
                // setup to httplib. The local X509 and key can be freed right after, because
                // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey take their own references.
                const bool ok = SSL_CTX_use_certificate(&ctx, x) == 1 && SSL_CTX_use_PrivateKey(&ctx, k) == 1;
                X509_free(x);
                EVP_PKEY_free(k);
                BIO_free(bc);
                BIO_free(bk);
                if (antigo) {
                    // Level 0 with min TLS 1.0 and max TLS 1.1 leaves this server only old
                    // protocols, which tlsAntigoSoQuandoPermitido uses to test PermitirTLSAntigo.
                    SSL_CTX_set_security_level(&ctx, 0);
                    SSL_CTX_set_min_proto_version(&ctx, TLS1_VERSION);
                    SSL_CTX_set_max_proto_version(&ctx, TLS1_1_VERSION);
                }
                return ok;
            });
        }
        // Joins method, Content-Type, X-Teste and body with '|' so one string shows what the
        // client sent. For example, a GET with the fixed header "fixo" and no body gives
        // "GET||fixo|". X-Resposta lets tests check response-header lookup.
        auto eco = [](const httplib::Request &req, httplib::Response &res) {
            std::string texto = req.method + "|" + req.get_header_value("Content-Type") + "|"
                                + req.get_header_value("X-Teste") + "|" + req.body;
            res.set_header("X-Resposta", "sim");
            res.set_content(texto, "text/plain");
        };
        svr->Get("/eco", eco);
        svr->Post("/eco", eco);
        // The number in the path becomes the status, with a fixed JSON body: /status/404 answers
        // 404 with {"error":"falhou"}. Paths without digits don't match this route.
        svr->Get(R"(/status/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("{\"error\":\"falhou\"}", "application/json");
        });
        svr->Get("/arquivo", [](const httplib::Request &, httplib::Response &res) {
            // 100000 bytes, enough that baixarArquivo checks a whole multi-chunk body lands on
            // disk.
            res.set_content(std::string(100000, 'x'), "application/octet-stream");
        });
        // no answer until the server stops
        svr->Get("/silencio", [this](const httplib::Request &, httplib::Response &res) {
            std::unique_lock lock(mutex);
            // Waits for parando. If TLimitePar::Prazo() passes first, limite is marked, and the
            // tests then assert !limite.Atingido(). A client with no time-out of its own would
            // only get this 503 after the deadline, so it would fail that check.
            if (!cv.wait_until(lock, TLimitePar::Prazo(), [this] { return parando; }))
                limite.Marcar();
            res.status = 503;
        });
        // a byte every ms milliseconds, n in all (without n, until the client hangs up or the
        // server stops): a peer that never falls silent long enough for the read time-out
        svr->Get("/gotejando", [this](const httplib::Request &req, httplib::Response &res) {
            const int ms = std::stoi(req.get_param_value("ms"));
            const bool semFim = !req.has_param("n");
            // Without n, the declared length is the uint32 maximum, so the body never completes.
            // With n=100, exactly 100 one-byte writes finish it.
            const size_t n = semFim ? std::numeric_limits<uint32_t>::max() : std::stoul(req.get_param_value("n"));
            const auto prazo = TLimitePar::Prazo();
            // Each call waits ms milliseconds and then writes one 'x'. It returns false, aborting
            // the response, if the server is stopping or if an endless trickle has passed its
            // deadline. That way a client that never hangs up cannot hold the test forever.
            res.set_content_provider(n, "text/plain", [this, ms, semFim, prazo](size_t, size_t, httplib::DataSink &sink) {
                std::unique_lock lock(mutex);
                if (cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return parando; }))
                    return false;
                // The mutex is released before writing, so the destructor can take it to set
                // parando even while a slow sink write is in progress.
                lock.unlock();
                if (semFim && limite.Passou(prazo))
                    return false;
                return sink.write("x", 1);
            });
        });
        // Binding port 0 gives each server a fresh free port, so tests never collide on a fixed
        // number.
        porta = svr->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { svr->listen_after_bind(); });
        // Spins until the listen loop reports running, so the first request of a test reaches a
        // server that is accepting.
        while (!svr->is_running())
            std::this_thread::yield();
    }
    // parando is set under the mutex before notify_all, so a handler checking the predicate cannot
    // miss the wake-up. Waiting handlers are released before stop() and join, so the listen thread
    // is not left waiting on them.
    ~Servidor()
    {
        {
            std::lock_guard lock(mutex);
            parando = true;
        }
        cv.notify_all();
        svr->stop();
        thread.join();
    }
    QString url(const QString &caminho, const char *esquema = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(QLatin1String(esquema)).arg(porta).arg(caminho);
    }

    // Held as the base Server so an SSLServer fits the same member.
    std::unique_ptr<httplib::Server> svr;
    std::thread thread;
    int porta = 0;
    std::mutex mutex;
    std::condition_variable cv;
    // Guarded by mutex. Once true, the silent and trickling handlers return at their next wake-up.
    bool parando = false;
    TLimitePar limite;
};

// for the whole run
int portaFechada()
{
    // Built on the first call, from falhasDeTransporte_data, and reused afterwards. Its port is
    // the target of the connection-refused row.
    static PortaFechada p;
    return p.porta();
}

}

class TstHttpCliente : public QObject {
    Q_OBJECT
private slots:
    void requisicoesLevamCorpoTipoECabecalhos();
    void statusForaDe2xxETipado_data();
    void statusForaDe2xxETipado();
    void falhasDeTransporte_data();
    void falhasDeTransporte();
    void tempoDeLeituraEsgotado();
    void limitesDaChamada_data();
    void limitesDaChamada();
    void httpsAutoassinado();
    void tlsAntigoSoQuandoPermitido();
    void baixarArquivo();
};

void TstHttpCliente::requisicoesLevamCorpoTipoECabecalhos()
{
    Servidor s;
    THttpCliente c;
    // Fixed headers in Opcoes go on every request, which is why each echo below has "fixo" in its
    // third field.
    c.Opcoes().Cabecalhos = {{"X-Teste", "fixo"}};

    // A body with no type is sent as application/json; charset=utf-8. The 'ç' shows the body
    // arrives as UTF-8 bytes unchanged.
    const TRespostaHttp p = c.Post(s.url("/eco"), "{\"a\":\"ç\"}");
    QVERIFY(p.Sucesso());
    QCOMPARE(p.Status, 200);
    QCOMPARE(QString::fromUtf8(p.Corpo), QStringLiteral("POST|application/json; charset=utf-8|fixo|{\"a\":\"ç\"}"));
    // Looked up with a lower-case name, yet the server sent "X-Resposta": header lookup ignores
    // case.
    QCOMPARE(p.Cabecalho("x-resposta"), QByteArray("sim"));
    QCOMPARE(p.LinhaStatus, QByteArray("HTTP/1.1 200 OK"));

    // an empty body is still a POST with its content type; per-call headers add to the fixed ones
    const TRespostaHttp v = c.Post(s.url("/eco"), {}, "application/octet-stream", {{"X-Outro", "1"}});
    // The echo has no field for X-Outro, so this shows that the fixed header survives next to a
    // per-call one.
    QCOMPARE(v.Corpo, QByteArray("POST|application/octet-stream|fixo|"));

    const TRespostaHttp g = c.Get(s.url("/eco"));
    // A GET with no body sends no Content-Type, leaving the second field empty.
    QCOMPARE(g.Corpo, QByteArray("GET||fixo|"));
}

void TstHttpCliente::statusForaDe2xxETipado_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("linha");
    // Each row's full status line, with its reason phrase, becomes the exception message below.
    QTest::newRow("400") << 400 << "HTTP/1.1 400 Bad Request";
    QTest::newRow("401") << 401 << "HTTP/1.1 401 Unauthorized";
    QTest::newRow("404") << 404 << "HTTP/1.1 404 Not Found";
    QTest::newRow("500") << 500 << "HTTP/1.1 500 Internal Server Error";
}

void TstHttpCliente::statusForaDe2xxETipado()
{
    QFETCH(int, status);
    QFETCH(QString, linha);
    Servidor s;
    THttpCliente c;
    const TRespostaHttp r = c.Get(s.url(QStringLiteral("/status/%1").arg(status)));
    // An HTTP answer did arrive, so Transportou holds while Sucesso fails. ExigirSucesso turns
    // that into EErroHttp with Transporte() false, carrying the response.
    QVERIFY(r.Transportou());
    QVERIFY(!r.Sucesso());
    QCOMPARE(r.Status, status);
    QCOMPARE(r.Corpo, QByteArray("{\"error\":\"falhou\"}"));
    try {
        ExigirSucesso(r);
        QFAIL("sem exceção");
    } catch (const EErroHttp &e) {
        QVERIFY(!e.Transporte());
        QCOMPARE(e.Resposta().Status, status);
        QCOMPARE(e.Mensagem(), linha);
    }
}

void TstHttpCliente::falhasDeTransporte_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("falha");
    // The query holds the marker "segredo" so the test can check the failure text omits it.
    const QString fechada = QStringLiteral("http://127.0.0.1:%1/x?session=segredo").arg(portaFechada());
    QTest::newRow("recusada") << fechada << int(TFalhaHttp::ConexaoRecusada);
    // An ftp scheme and an empty host both fail as EnderecoInvalido; they are judged from the
    // address, with no server involved.
    QTest::newRow("esquema") << QStringLiteral("ftp://127.0.0.1/x") << int(TFalhaHttp::EnderecoInvalido);
    QTest::newRow("sem host") << QStringLiteral("http:///x") << int(TFalhaHttp::EnderecoInvalido);
}

void TstHttpCliente::falhasDeTransporte()
{
    QFETCH(QString, url);
    QFETCH(int, falha);
    THttpCliente c;
    const TRespostaHttp r = c.Post(url, "{}");
    QCOMPARE(int(r.Falha), falha);
    QVERIFY(!r.Transportou());
    // A failed transport leaves Status at 0, since no response line was read.
    QCOMPARE(r.Status, 0);
    QVERIFY(!r.MensagemFalha.isEmpty());
    // the transport text never repeats the address with its query (session tokens)
    QVERIFY(!r.MensagemFalha.contains(QLatin1String("segredo")));
}

void TstHttpCliente::tempoDeLeituraEsgotado()
{
    Servidor s;
    THttpCliente c;
    // 300 ms is the per-read limit, and the failure message quotes it back.
    c.Opcoes().TempoLeituraMs = 300;
    // a kept-alive connection from an earlier request must time out just the same
    QVERIFY(c.Get(s.url("/eco")).Sucesso());
    // the peer never answers: only the client's own time-out ends the call
    const TRespostaHttp r = c.Get(s.url("/silencio"));
    QVERIFY2(!s.limite.Atingido(), kClienteEsperouPar);
    QCOMPARE(int(r.Falha), int(TFalhaHttp::TempoEsgotado));
    // The expected message shows the configured 300 ms.
    QCOMPARE(r.MensagemFalha, QStringLiteral("Nenhuma resposta em 300 ms"));

    // the same client keeps working afterwards
    QVERIFY(c.Get(s.url("/eco")).Sucesso());
}

// A trickle keeps the read time-out from ever firing: the least speed over a window and the
// overall ceiling end the call instead, each with its own failure and text.
void TstHttpCliente::limitesDaChamada_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<int>("velocidade");
    QTest::addColumn<int>("janelaMs");
    QTest::addColumn<int>("totalMs");
    // Row one: a byte every 100 ms is about 5 bytes per 500 ms window. The floor is 100 bytes/s ×
    // 0.5 s = 50 bytes, so the call fails with LentoDemais.
    QTest::addColumn<int>("falha");
    QTest::addColumn<QString>("texto");
    // the trickles that must be given up never end on their own
    QTest::newRow("10 bytes/s, minimo 100") << "/gotejando?ms=100" << 100 << 500 << 0
                                            << int(TFalhaHttp::LentoDemais)
                                            << "Transferência lenta demais: menos de 50 bytes em 0,5 s";
    // A byte every 5 ms is about 200 bytes/s, well over 10, so the speed check passes and only
    // TempoTotalMs = 1000 ends the endless trickle.
    QTest::newRow("rapido o bastante, mas longo") << "/gotejando?ms=5" << 10 << 300 << 1000
                                                  << int(TFalhaHttp::TempoTotalEsgotado)
                                                  << "A chamada passou do tempo total de 1 s";
    // a ceiling far off, and a trickle about twenty times the least speed
    QTest::newRow("dentro dos limites") << "/gotejando?ms=5&n=100" << 10 << 300 << 60000 << int(TFalhaHttp::Nenhuma)
                                        << "";
}

void TstHttpCliente::limitesDaChamada()
{
    QFETCH(QString, caminho);
    QFETCH(int, velocidade);
    QFETCH(int, janelaMs);
    QFETCH(int, totalMs);
    QFETCH(int, falha);
    QFETCH(QString, texto);
    Servidor s;
    THttpCliente c;
    c.Opcoes().VelocidadeMinima = velocidade;
    c.Opcoes().JanelaVelocidadeMs = janelaMs;
    c.Opcoes().TempoTotalMs = totalMs;
    // All three limits are read from Opcoes at call time, so setting them just before Get takes
    // effect.
    const TRespostaHttp r = c.Get(s.url(caminho));
    QVERIFY2(!s.limite.Atingido(), kClienteEsperouPar);
    QCOMPARE(int(r.Falha), falha);
    QCOMPARE(r.MensagemFalha, texto);
    // The body is compared only on success; failed rows stop mid-trickle with a partial body.
    if (falha == int(TFalhaHttp::Nenhuma))
        QCOMPARE(r.Corpo, QByteArray(100, 'x'));
}

void TstHttpCliente::httpsAutoassinado()
{
    Servidor tls(Servidor::Tipo::Https);
    THttpCliente c;
    // verification on: a self-signed certificate is a TLS failure, told apart by type
    TRespostaHttp r = c.Get(tls.url("/eco?session=segredo", "https"));
    QCOMPARE(int(r.Falha), int(TFalhaHttp::FalhaTLS));
    QVERIFY2(!r.MensagemFalha.contains(QLatin1String("segredo")), qPrintable(r.MensagemFalha));

    // With verification off, the same server completes the handshake. The empty third echo field
    // shows this client has no fixed headers.
    c.Opcoes().VerificarCertificado = false;
    r = c.Post(tls.url("/eco", "https"), "{}");
    QVERIFY2(r.Sucesso(), qPrintable(r.Descricao()));
    QCOMPARE(r.Corpo, QByteArray("POST|application/json; charset=utf-8||{}"));

    // https spoken to a plain HTTP server
    Servidor claro;
    // A TLS handshake against plain HTTP is still classed as FalhaTLS, and its message must also
    // leave the query out.
    r = c.Get(claro.url("/eco?session=segredo", "https"));
    QCOMPARE(int(r.Falha), int(TFalhaHttp::FalhaTLS));
    QVERIFY2(!r.MensagemFalha.contains(QLatin1String("segredo")), qPrintable(r.MensagemFalha));
}

void TstHttpCliente::tlsAntigoSoQuandoPermitido()
{
    Servidor antigo(Servidor::Tipo::HttpsTls11);
    THttpCliente c;
    c.Opcoes().VerificarCertificado = false;
    // Defaults refuse TLS 1.1 even with verification off, so this FalhaTLS comes from the protocol
    // version and not the certificate.
    TRespostaHttp r = c.Get(antigo.url("/eco", "https"));
    QCOMPARE(int(r.Falha), int(TFalhaHttp::FalhaTLS));

    c.Opcoes().PermitirTLSAntigo = true;
    r = c.Get(antigo.url("/eco", "https"));
    QVERIFY2(r.Sucesso(), qPrintable(r.Descricao()));
}

void TstHttpCliente::baixarArquivo()
{
    Servidor s;
    QTemporaryDir dir;
    THttpCliente c;
    const QString destino = dir.filePath("baixado.bin");

    // On success the body goes to destino rather than Corpo, which stays empty.
    TRespostaHttp r = c.BaixarArquivo(s.url("/arquivo"), destino);
    QVERIFY(r.Sucesso());
    QVERIFY(r.Corpo.isEmpty());
    QFile f(destino);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(100000, 'x'));
    f.close();

    // an error page never replaces what was there
    r = c.BaixarArquivo(s.url("/status/404"), destino);
    // An error status keeps its body in Corpo, and the file from the earlier download still has
    // its 100000 bytes.
    QCOMPARE(r.Status, 404);
    QCOMPARE(r.Corpo, QByteArray("{\"error\":\"falhou\"}"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.size(), 100000);
    f.close();

    r = c.BaixarArquivo(s.url("/status/500"), dir.filePath("novo.bin"));
    // A failed download to a new path leaves no file behind.
    QVERIFY(!QFile::exists(dir.filePath("novo.bin")));

    r = c.BaixarArquivo(s.url("/arquivo"), dir.filePath("sem/pasta/x.bin"));
    // The download does not create missing folders; a parent that doesn't exist is an ArquivoLocal
    // failure.
    QCOMPARE(int(r.Falha), int(TFalhaHttp::ArquivoLocal));
}

QTEST_GUILESS_MAIN(TstHttpCliente)
#include "tst_httpcliente.moc"
