/*
 * Exercises the connection layer of TRelogioPontoC: how the base URL and IP are formed, how values
 * are pulled from JSON replies, how login, session checks and logout drive the session, and what
 * message the user gets for each HTTP or transport failure. Most tests run the client against
 * SimuladorControlID, whose recorded routes and requests show what was sent, and capture the
 * raised text with mensagemDe. Transport cases also use a closed port from PortaFechada and a raw
 * socket server that never answers. Relogio only makes the protected Prologo callable.
 */
#include "common/portafechada.h"
#include "core/rede/httpcliente.h"
#include "devices/controlid/relogiopontoc.h"
#include "relogiocontrolidteste.h"
#include "simuladorcontrolid.h"
#include "simulators/limitepar.h"

#include "core/base/errorlog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Re-exports Prologo, the step that makes sure a valid session is held before an operation, so
// prologo, sessaoRecusada and https can call it directly.
class Relogio : public TRelogioPontoC {
public:
    using TRelogioPontoC::Prologo;
};

}

class TstControlIdConexao : public QObject {
    Q_OBJECT
private slots:
    void montaURLBase_data();
    void montaURLBase();
    void ipSemEsquema_data();
    void ipSemEsquema();
    void valorJson_data();
    void valorJson();
    void login_data();
    void login();
    void loginEscapaCredenciais();
    void falhasDeTransporte_data();
    void falhasDeTransporte();
    void relogioLento_data();
    void relogioLento();
    void respostaVaziaEmPortugues();
    void mensagemErroComunicacao_data();
    void mensagemErroComunicacao();
    void prologo();
    void sessaoRecusada();
    void logout();
    void https();
};

void TstControlIdConexao::montaURLBase_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("protocolo");
    QTest::addColumn<bool>("p671");
    QTest::addColumn<QString>("base");
    QTest::newRow("vazia") << "" << "" << false << "https://192.168.1.200";
    QTest::newRow("vazia 671") << "" << "" << true << "http://192.168.1.200";
    QTest::newRow("8080") << "8080" << "" << false << "https://192.168.1.200:8080";
    QTest::newRow("80") << "80" << "" << false << "http://192.168.1.200";
    QTest::newRow("443") << "443" << "" << false << "https://192.168.1.200";
    QTest::newRow("443 671") << "443" << "" << true << "https://192.168.1.200";
    QTest::newRow("80 671") << "80" << "" << true << "http://192.168.1.200";
    QTest::newRow("8080 671") << " 8080 " << "" << true << "http://192.168.1.200:8080";
    QTest::newRow("http em 443") << "443" << "http" << false << "http://192.168.1.200";
    QTest::newRow("https") << "" << " https " << true << "https://192.168.1.200";
    QTest::newRow("https://") << "81" << "https://" << false << "https://192.168.1.200:81";
}

void TstControlIdConexao::montaURLBase()
{
    QFETCH(QString, porta);
    QFETCH(QString, protocolo);
    QFETCH(bool, p671);
    QFETCH(QString, base);
    // A plain client with no simulator; only string building is tested here.
    TRelogioPontoC r;
    r.setIP("192.168.1.200");
    r.setPorta(porta);
    r.setProtocolo(protocolo);
    r.setP671(p671);
    QCOMPARE(r.MontaURLBase(), base);
}

void TstControlIdConexao::ipSemEsquema_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("ip");
    // setIP strips http or https in any letter case, plus surrounding blanks, so IP() returns the
    // bare host.
    QTest::newRow("https maiusculo") << "  HTTPS://192.168.1.200 " << "192.168.1.200";
    QTest::newRow("http") << "http://relogio.local" << "relogio.local";
    QTest::newRow("nu") << " 10.0.0.5" << "10.0.0.5";
}

void TstControlIdConexao::ipSemEsquema()
{
    QFETCH(QString, valor);
    QFETCH(QString, ip);
    TRelogioPontoC r;
    r.setIP(valor);
    QCOMPARE(r.IP(), ip);
}

// Paths use "->" between keys. Numbers come back as plain digits, even past 32 bits; booleans come
// back as "false" or "true"; a missing key gives an empty string; a path that meets a scalar early
// returns that scalar.
void TstControlIdConexao::valorJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("valor");
    QTest::newRow("texto") << "{\"session\":\"abc\"}" << "session" << "abc";
    QTest::newRow("numero") << "{\"count\":150}" << "count" << "150";
    QTest::newRow("numero grande") << "{\"cpf\":12345678909}" << "cpf" << "12345678909";
    QTest::newRow("booleano") << "{\"session_is_valid\":false}" << "session_is_valid" << "false";
    QTest::newRow("ausente") << "{\"a\":1}" << "error" << "";
    QTest::newRow("caminho") << "{\"a\":{\"b\":{\"c\":7}}}" << "a->b->c" << "7";
    QTest::newRow("caminho parado num valor") << "{\"a\":5}" << "a->b" << "5";
}

void TstControlIdConexao::valorJson()
{
    QFETCH(QString, json);
    QFETCH(QString, caminho);
    QFETCH(QString, valor);
    // ValorJSON is static and works on the reply text alone.
    QCOMPARE(TRelogioPontoC::ValorJSON(json, caminho), valor);
}

void TstControlIdConexao::login_data()
{
    QTest::addColumn<int>("status");       // 0: the simulator's own answer
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem"); // empty: logged in
    QTest::newRow("aceito") << 0 << QByteArray() << "admin" << "";
    // With nothing forced, a wrong password gets the simulator's own HTTP 400, which Login turns
    // into its authentication message.
    QTest::newRow("senha errada (400)") << 0 << QByteArray() << "errada"
        << "Falha de autenticação com o REP (HTTP 400 - Usuário ou Senha incorretos). Verifique se a senha "
           "cadastrada no ProntivexREP confere com a do equipamento (ex: 806 ou qorvu).";
    // A 200 reply with neither session nor error gets the generic authentication text.
    QTest::newRow("sem sessao nem erro") << 200 << QByteArray("{}") << "admin"
        << "Falha na autenticação com o REP. Verifique Usuário e Senha cadastrados.";
    // An error member in a 200 reply is shown after "Erro ao conectar ao REP:".
    QTest::newRow("erro do relogio") << 200 << QByteArray("{\"error\":\"Equipamento bloqueado\"}") << "admin"
        << "Erro ao conectar ao REP: Equipamento bloqueado";
    // 400 counts by status only: a 401 that mentions 400 is an ordinary HTTP error
    QTest::newRow("401") << 401 << QByteArray("{\"error\":\"400\"}") << "admin"
        << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 401 Unauthorized - 400). Endereço: 127.0.0.1:%1";
    QTest::newRow("500") << 500 << QByteArray() << "admin"
        << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 500 Internal Server Error). Endereço: 127.0.0.1:%1";
    // the clock's own reason, as every other request of a collection gives it
    QTest::newRow("500 com motivo") << 500 << QByteArray("{\"error\":\"memoria cheia\"}") << "admin"
        << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 500 Internal Server Error - memoria cheia). Endereço: "
           "127.0.0.1:%1";
    // A body that is not a JSON object is reported as an invalid reply.
    QTest::newRow("nao JSON") << 200 << QByteArray("<html>") << "admin"
        << "Resposta inválida do relógio de ponto (não é um objeto JSON).";
}

void TstControlIdConexao::login()
{
    QFETCH(int, status);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    if (status)
        sim.ForcarResposta("login", status, corpo);
    TRelogioPontoC r;
    apontar(r, sim);
    r.setSenha(senha);
    // A stale session is set first, so each row shows whether Login replaced it, cleared it or
    // left it.
    r.setSessao("antiga");

    const QString obtida = mensagemDe([&] { r.Login(); });
    if (mensagem.isEmpty()) {
        QCOMPARE(obtida, QStringLiteral("<sem exceção>"));
        // On success, the new session is the only one the simulator holds.
        QCOMPARE(sim.SessoesValidas(), QStringList{r.Sessao()});
    } else {
        // %1 stands for the simulator's port, which appears only in the HTTP error rows.
        QCOMPARE(obtida, mensagem.contains("%1") ? mensagem.arg(sim.Porta()) : mensagem);
        // a JSON reply without "session" empties it; a failed request leaves it
        QCOMPARE(r.Sessao(), corpo.startsWith('{') && status == 200 ? QString() : QStringLiteral("antiga"));
    }
    // Login sends one request and does not check the session afterwards.
    QCOMPARE(sim.Rotas(), QStringList{"login"});
}

void TstControlIdConexao::loginEscapaCredenciais()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    const QString usuario = QStringLiteral("adm\"in");
    // The password carries a backslash, a quote and a fragment that would add an admin member if
    // pasted into JSON unescaped. DefinirLogin makes the simulator accept only these exact values,
    // so the login succeeds only if they arrive intact.
    const QString senha = QStringLiteral("s\\e\",\"admin\":true,\"x\":\"ñ");
    sim.DefinirLogin(usuario, senha);
    TRelogioPontoC r;
    apontar(r, sim);
    r.setUsuario(usuario);
    r.setSenha(senha);
    r.Login();
    QVERIFY(!r.Sessao().isEmpty());
    const QJsonObject corpo = QJsonDocument::fromJson(sim.Requisicoes().at(0).corpo).object();
    // Exactly two keys proves nothing escaped from the strings.
    QCOMPARE(corpo.keys(), (QStringList{"login", "password"}));
    QCOMPARE(corpo.value("password").toString(), senha);
}

void TstControlIdConexao::falhasDeTransporte_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("primeiraLinha");
    QTest::newRow("recusada") << "recusada" << "Conexão recusada pelo relógio de ponto no endereço 127.0.0.1:%1.";
    QTest::newRow("silencio") << "silencio" << "Tempo limite de conexão esgotado ao comunicar com o relógio de ponto no endereço 127.0.0.1:%1.";
    QTest::newRow("tls") << "tls" << "Falha na conexão segura (TLS) com o relógio de ponto (";
}

void TstControlIdConexao::falhasDeTransporte()
{
    QFETCH(QString, caso);
    QFETCH(QString, primeiraLinha);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    TRelogioPontoC r;
    apontar(r, sim);
    // A 300 ms read time-out keeps the silent case short.
    r.setTempoLeitura(300);
    int porta = sim.Porta();
    // Supplies the local port used for the refused-connection case.
    PortaFechada fechada;
    if (caso == "recusada") {
        porta = fechada.porta();
        r.setPorta(QString::number(porta));
    } else if (caso == "silencio") {
        sim.Silenciar("login");
    } else {
        // Speaking https to the plain-http simulator fails the handshake.
        r.setProtocolo("https");
    }

    const QString m = mensagemDe([&] { r.Login(); });
    // The client must give up on its own before the simulator's safety limit is reached.
    QVERIFY2(!sim.LimiteSegurancaAtingido(), kClienteEsperouPar);
    // Transport messages are two lines joined by CRLF: what happened, then what to check. The TLS
    // line is matched by prefix because library detail follows its opening parenthesis.
    const QStringList linhas = m.split("\r\n");
    QCOMPARE(linhas.size(), 2);
    if (primeiraLinha.contains("%1"))
        QCOMPARE(linhas[0], primeiraLinha.arg(porta));
    else
        QVERIFY2(linhas[0].startsWith(primeiraLinha), qPrintable(m));
    if (caso == "recusada")
        QCOMPARE(linhas[1], QStringLiteral("Verifique se a porta de comunicação cadastrada está correta e se o "
                                           "serviço web do equipamento está ativo."));
    if (caso == "silencio")
        QCOMPARE(linhas[1], QStringLiteral("Verifique se o equipamento está ligado, com o cabo de rede conectado e se "
                                           "o endereço IP cadastrado confere com o visor do relógio."));
    // The request path stays out of the message the user sees.
    QVERIFY(!m.contains("login.fcgi"));
}

// A clock that answers a byte at a time never trips the read time-out: the AFD and the user
// pages end at the least speed, a small call at its overall ceiling.
void TstControlIdConexao::relogioLento_data()
{
    QTest::addColumn<QString>("rota");
    QTest::addColumn<int>("intervaloMs");
    QTest::addColumn<QString>("inicio");
    QTest::newRow("afd") << "get_afd" << 100
                         << "O relógio de ponto no endereço 127.0.0.1:%1 está enviando os dados devagar demais "
                            "(Transferência lenta demais: menos de 50 bytes em 0,5 s); a comunicação foi encerrada.";
    QTest::newRow("usuarios") << "load_users" << 100
                              << "O relógio de ponto no endereço 127.0.0.1:%1 está enviando os dados devagar demais";
    // fast enough for the least speed, five times over
    QTest::newRow("login") << "login" << 20
                           << "O relógio de ponto no endereço 127.0.0.1:%1 não concluiu a resposta a tempo (A chamada "
                              "passou do tempo total de 0,8 s); a comunicação foi encerrada.";
}

void TstControlIdConexao::relogioLento()
{
    QFETCH(QString, rota);
    QFETCH(int, intervaloMs);
    QFETCH(QString, inicio);
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    // what the routes answer, trickled without end
    sim.DefinirAFD(QString(2000, QLatin1Char('1')));
    for (int i = 1; i <= 3; ++i)
        sim.AdicionarUsuario({{"code", i}, {"name", "Pessoa"}, {"pis", qint64(10000000000) + i}});
    sim.Gotejar(rota, intervaloMs);
    TRelogioPontoC r;
    apontar(r, sim);
    // At 100 bytes/s over a 500 ms window, each window needs 50 bytes. One byte every 100 ms
    // brings only 5, so the speed check fires with "menos de 50 bytes em 0,5 s".
    r.setVelocidadeMinima(100);
    r.setJanelaVelocidade(500);
    if (rota == "login") {
        // the ceiling holds for small calls only (the AFD and the user pages have none)
        r.setVelocidadeMinima(10);
        r.setTempoTotal(800);
    }
    // only the client's own limits end the call
    const QString m = mensagemDe([&] {
        // The AFD download trickles on get_afd; ListarUsuarios reads the load_users pages.
        if (rota == "get_afd")
            r.BaixaAFD({}, 0);
        else
            r.ListarUsuarios();
    });
    QVERIFY2(!sim.LimiteSegurancaAtingido(), kClienteEsperouPar);
    QVERIFY2(m.startsWith(inicio.arg(sim.Porta())), qPrintable(m));
    // Every slow-transfer message ends with the same advice line.
    QVERIFY(m.endsWith("\r\nVerifique a rede entre o computador e o equipamento e tente novamente."));
}

// A clock that takes the request and closes without a word: the user reads why in Portuguese;
// libcurl's own text goes to the error log only, without the session.
void TstControlIdConexao::respostaVaziaEmPortugues()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Points PRONTIVEX_HOME at a fresh directory before ArquivoLogErro is read below, so the log
    // holds only this test's entries.
    qputenv("PRONTIVEX_HOME", home.path().toLocal8Bit());
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    // a{} leaves the port at zero, so bind takes a free port chosen by the system, read back with
    // getsockname.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::bind(escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(escuta, 4) == 0);
    socklen_t n = sizeof a;
    ::getsockname(escuta, reinterpret_cast<sockaddr *>(&a), &n);
    std::thread mudo([escuta] {
        for (int c; (c = ::accept(escuta, nullptr, nullptr)) >= 0;) {
            char pedido[4096];
            // The request is read before closing, so the client sees the connection end after
            // sending instead of a refusal.
            [[maybe_unused]] const ssize_t lido = ::read(c, pedido, sizeof pedido);
            ::close(c);
        }
    });
    TRelogioPontoC r;
    r.setIP("127.0.0.1");
    r.setPorta(QString::number(ntohs(a.sin_port)));
    r.setProtocolo("http");
    // The session is set so the log check can prove its value is kept out.
    r.setSessao("segredo");
    // ContarUsuarios starts with session_is_valid, whose path the log must show.
    const QString m = mensagemDe([&] { r.ContarUsuarios(); });
    ::shutdown(escuta, SHUT_RDWR);
    ::close(escuta);
    // The shutdown above makes the blocked accept fail, which ends the thread's loop so join
    // returns.
    mudo.join();
    QCOMPARE(m, QStringLiteral("Falha de comunicação de rede com o relógio de ponto (a conexão foi encerrada sem nenhuma "
                               "resposta). Endereço: 127.0.0.1:%1").arg(ntohs(a.sin_port)));
    // libcurl's "Empty reply from server" text and the route go to the error log, while the user
    // sees only the Portuguese message.
    QFile log(ArquivoLogErro());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    QVERIFY2(texto.contains("Empty reply from server"), qPrintable(texto));
    QVERIFY2(texto.contains("/session_is_valid.fcgi"), qPrintable(texto));
    QVERIFY(!texto.contains("segredo"));
    // Restores the environment so later tests use the normal home.
    qunsetenv("PRONTIVEX_HOME");
}

void TstControlIdConexao::mensagemErroComunicacao_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("falha");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mensagem");
    // The response is built by hand, with no network. A 400 gets its authentication advice, a 404
    // its status line and address, a network failure the library's text, and a time-out the
    // two-line advice.
    QTest::newRow("400") << "8080" << int(TFalhaHttp::Nenhuma) << 400
        << "Falha de autenticação com o relógio de ponto (HTTP 400 - Usuário ou Senha incorretos).\r\n"
           "Verifique se o Usuário e Senha cadastrados no ProntivexREP conferem com o equipamento "
           "(ex: qorvu / 806 ou senha do aparelho).";
    QTest::newRow("404") << "8080" << int(TFalhaHttp::Nenhuma) << 404
        << "Erro HTTP retornado pelo relógio de ponto (HTTP/1.1 404 Not Found). Endereço: 192.168.1.200:8080";
    // A blank port leaves the address without ":port".
    QTest::newRow("rede sem porta") << " " << int(TFalhaHttp::FalhaRede) << 0
        << "Falha de comunicação de rede com o relógio de ponto (Connection reset by peer). Endereço: 192.168.1.200";
    QTest::newRow("tempo") << "8080" << int(TFalhaHttp::TempoEsgotado) << 0
        << "Tempo limite de conexão esgotado ao comunicar com o relógio de ponto no endereço 192.168.1.200:8080.\r\n"
           "Verifique se o equipamento está ligado, com o cabo de rede conectado e se o endereço IP cadastrado "
           "confere com o visor do relógio.";
}

void TstControlIdConexao::mensagemErroComunicacao()
{
    QFETCH(QString, porta);
    QFETCH(int, falha);
    QFETCH(int, status);
    QFETCH(QString, mensagem);
    TRelogioPontoC r;
    r.setIP("192.168.1.200");
    r.setPorta(porta);
    TRespostaHttp resposta;
    resposta.Falha = TFalhaHttp(falha);
    resposta.Status = status;
    resposta.LinhaStatus = status == 404 ? "HTTP/1.1 404 Not Found" : "";
    resposta.MensagemFalha = QStringLiteral("Connection reset by peer");
    // EErroHttp wraps the hand-built response; its message depends on Falha, Status and
    // LinhaStatus.
    QCOMPARE(r.MensagemErroComunicacao(EErroHttp(resposta)), mensagem);
    // any other error keeps its own message
    QCOMPARE(r.MensagemErroComunicacao(ERelogioPontoC("outro")), QStringLiteral("outro"));
}

void TstControlIdConexao::prologo()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);

    // SessaoValida and Logout without a session send nothing
    QVERIFY(!r.SessaoValida());
    // Without a session, SessaoValida returns false and Logout returns, both without a request.
    r.Logout();
    QVERIFY(sim.Rotas().isEmpty());

    // A first Prologo logs in, then checks the new session, sending it in the query with an empty
    // body.
    r.Prologo();
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid"}));
    const QString primeira = r.Sessao();
    QCOMPARE(sim.Requisicoes().at(1).consulta.value("session"), primeira);
    QCOMPARE(sim.Requisicoes().at(1).corpo, QByteArray());

    sim.LimparRequisicoes();
    // With a session held, Prologo only checks it.
    r.Prologo();
    QCOMPARE(sim.Rotas(), (QStringList{"session_is_valid"}));

    // the clock forgot the session: one fresh login, and the operation goes on
    sim.InvalidarSessoes();
    sim.LimparRequisicoes();
    r.Prologo();
    // The failed check leads to exactly one login and a second check.
    QCOMPARE(sim.Rotas(), (QStringList{"session_is_valid", "login", "session_is_valid"}));
    QVERIFY(r.Sessao() != primeira);
    QVERIFY(!r.Sessao().isEmpty());
    // every request is a JSON POST in UTF-8, the empty ones too
    for (const auto &q : sim.Requisicoes()) {
        QCOMPARE(q.metodo, QStringLiteral("POST"));
        QCOMPARE(q.tipoConteudo, QStringLiteral("application/json; charset=utf-8"));
    }
}

void TstControlIdConexao::sessaoRecusada()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);
    // Every check answers false.
    sim.ForcarResposta("session_is_valid", 200, "{\"session_is_valid\":false}");
    QCOMPARE(mensagemDe([&] { r.Prologo(); }), QStringLiteral("Não Conectado ao REP."));
    // After one relogin and a second failed check, Prologo raises: two rounds, no more.
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid", "login", "session_is_valid"}));

    sim.ForcarResposta("session_is_valid", 200, "{\"outro\":1}");
    // A reply without session_is_valid is read as an empty value, which fails the boolean parse.
    QCOMPARE(mensagemDe([&] { r.SessaoValida(); }), QStringLiteral("'' não é um valor booleano válido."));
}

void TstControlIdConexao::logout()
{
    SimuladorControlID sim;
    QVERIFY(sim.Iniciar());
    TRelogioPontoC r;
    apontar(r, sim);
    r.Login();
    const QString s = r.Sessao();

    sim.ForcarResposta("logout", 500, {});
    // A failed logout raises EErroHttp and keeps the session held.
    QVERIFY_THROWS_EXCEPTION(EErroHttp, r.Logout());
    QCOMPARE(r.Sessao(), s);

    sim.LimparForcados();
    sim.LimparRequisicoes();
    // A successful logout sends the session in the query, clears it on the client, and the
    // simulator forgets it.
    r.Logout();
    QCOMPARE(r.Sessao(), QString());
    QCOMPARE(sim.Rotas(), QStringList{"logout"});
    QCOMPARE(sim.Requisicoes().at(0).consulta.value("session"), s);
    QVERIFY(sim.SessoesValidas().isEmpty());
}

void TstControlIdConexao::https()
{
    SimuladorControlID::Opcoes op;
    op.https = true;
    SimuladorControlID sim(op);
    QVERIFY(sim.Iniciar());
    Relogio r;
    apontar(r, sim);
    // The self-signed certificate is accepted.
    r.Prologo();   // self-signed certificate accepted
    QCOMPARE(sim.Rotas(), (QStringList{"login", "session_is_valid"}));

    // a clock that only speaks TLS 1.1 needs its setting
    SimuladorControlID::Opcoes velho;
    velho.https = true;
    velho.tlsMaximo = 0x0302;   // TLS 1.1
    SimuladorControlID antigo(velho);
    QVERIFY(antigo.Iniciar());
    Relogio a;
    apontar(a, antigo);
    QVERIFY(mensagemDe([&] { a.Login(); }).startsWith("Falha na conexão segura (TLS)"));
    // With this setting, the same old-TLS clock logs in.
    a.setPermitirTLSAntigo(true);
    a.Login();
    QVERIFY(!a.Sessao().isEmpty());
}

QTEST_GUILESS_MAIN(TstControlIdConexao)
#include "tst_controlid_conexao.moc"
