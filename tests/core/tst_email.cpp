/*
 * Exercises the e-mail sending code against a local SMTP simulator and small raw-socket servers.
 * Messages built by MontarMensagemMime are parsed back with LerMensagemMime, so header and body
 * checks compare decoded values rather than raw bytes. Each send test starts a SimuladorSmtp and
 * builds a TServidorSmtp aimed at its loopback port, with the simulator's certificate written to a
 * CA file. It then calls EnviarSmtp, EnviarComTentativas or EnviarEmail and inspects what the
 * simulator recorded: messages, commands and connection count. The data folder is first moved to a
 * temporary directory, so the error log and the settings file reloaded by RecarregarPadroes live
 * there.
 */
#include "common/portafechada.h"
#include "common/prompts.h"
#include "core/base/errorlog.h"
#include "core/base/padroes.h"
#include "core/rede/email.h"
#include "simuladorsmtp.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Registers the enum with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(TSegurancaSmtp)

namespace {

// A minimal valid message with one recipient; tests change single fields. Its sender is also the
// login used by servidor() and opcoes(), so simulator and client agree.
TMensagemEmail mensagemBase()
{
    TMensagemEmail m;
    m.Remetente = QStringLiteral("sugestoes@prontivex.test");
    m.NomeRemetente = QStringLiteral("Prontivex - Fale Conosco");
    m.Para = {QStringLiteral("dono@prontivex.test")};
    m.Assunto = QStringLiteral("Assunto");
    m.Corpo = QStringLiteral("Corpo");
    return m;
}

// A port on which nothing listens, for the whole run.
quint16 portaFechada()
{
    // A function-local static, built on the first call and kept until the process ends, so every
    // test that asks gets the same port.
    static PortaFechada p;
    return p.porta();
}

// A server that accepts, says saudacao (or nothing), reads what the client sends and closes:
// the connection ends under the client.
struct ServidorQueFecha {
    // Stays -1 when socket() fails; porta stays 0 on any setup failure, which the caller checks
    // before use.
    int escuta = -1;
    quint16 porta = 0;
    std::thread t;
    explicit ServidorQueFecha(const QByteArray &saudacao)
    {
        escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, so the requested port is 0 and the kernel picks a free one;
        // getsockname below reads back which port was assigned.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On failure the constructor returns before starting the thread, so the destructor's
        // joinable() check skips the join.
        if (escuta < 0 || ::bind(escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(escuta, 4) != 0)
            return;
        socklen_t n = sizeof a;
        ::getsockname(escuta, reinterpret_cast<sockaddr *>(&a), &n);
        porta = ntohs(a.sin_port);
        // The thread takes its own copy of the greeting and loops on accept() until it fails,
        // which happens once the destructor shuts the listening socket down.
        t = std::thread([this, saudacao] {
            for (int c; (c = ::accept(escuta, nullptr, nullptr)) >= 0;) {
                if (!saudacao.isEmpty()) {
                    // One write of the greeting and one read of at most 512 bytes of the client's
                    // reply, then close, so the client's next read finds the connection gone. With
                    // an empty greeting the connection is closed at once.
                    [[maybe_unused]] const ssize_t escrito = ::write(c, saudacao.constData(), size_t(saudacao.size()));
                    char pedido[512];
                    [[maybe_unused]] const ssize_t lido = ::read(c, pedido, sizeof pedido);
                }
                ::close(c);
            }
        });
    }
    // shutdown() before close() makes the accept() blocked in the thread return an error on Linux,
    // which ends its loop so join() does not wait forever.
    ~ServidorQueFecha()
    {
        ::shutdown(escuta, SHUT_RDWR);
        ::close(escuta);
        if (t.joinable())
            t.join();
    }
};

} // namespace

class TstEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_ca;

    // Aims a server configuration at the simulator on loopback, with the same user as opcoes(). A
    // senha other than the simulator's makes it refuse the login, which the "senha recusada" row
    // relies on.
    TServidorSmtp servidor(const SimuladorSmtp &sim, TSegurancaSmtp seg, const QString &senha = QStringLiteral("segredo"))
    {
        TServidorSmtp s;
        s.Host = QStringLiteral("127.0.0.1");
        s.Porta = sim.Porta();
        s.Usuario = QStringLiteral("sugestoes@prontivex.test");
        s.Senha = senha;
        s.Seguranca = seg;
        s.ArquivoCA = caDe(sim);
        // Connection and read limits in milliseconds keep a stalled exchange from hanging the test
        // run.
        s.TempoConexaoMs = 3000;
        s.TempoLeituraMs = 5000;
        return s;
    }

    // Writes the simulator's certificate to ca_<port>.pem, e.g. ca_40123.pem for port 40123, so
    // two simulators alive at once keep separate files. A failed write is not reported, and the
    // path is returned anyway.
    QString caDe(const SimuladorSmtp &sim)
    {
        const QString caminho = m_dir.filePath(QStringLiteral("ca_%1.pem").arg(sim.Porta()));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(sim.CertificadoPem());
        return caminho;
    }

    // The simulator's expected login, matching what servidor() sends by default.
    static SimuladorSmtp::Opcoes opcoes(SimuladorSmtp::Modo modo)
    {
        SimuladorSmtp::Opcoes o;
        o.modo = modo;
        o.usuario = QStringLiteral("sugestoes@prontivex.test");
        o.senha = QStringLiteral("segredo");
        return o;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the data folder at the temporary directory, so the error log and the padroes.ini
        // written by these tests stay out of the user's own folder.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
    }

    // Whatever the texts hold, the message has exactly the headers the writer puts there.
    void cabecalhos_data()
    {
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("nome");
        QTest::newRow("ascii") << "MSG: Sugestao ACME CNPJ: 1" << "Prontivex - Fale Conosco";
        QTest::newRow("acentos") << "MSG: Reclamação Padaria São João" << "Fale Conosco ção";
        // A line break followed by a Bcc header, in the subject or the name, must neither end the
        // head early nor add a header.
        QTest::newRow("quebra no assunto") << "MSG: X\r\nBcc: intruso@mal.test\r\n\r\ncorpo falso" << "Nome";
        QTest::newRow("quebra no nome") << "Assunto" << "Nome\r\nBcc: intruso@mal.test";
        QTest::newRow("so LF") << "A\nBcc: intruso@mal.test" << "N";
        // Forty repeats give a 200-character subject with accents, long enough to need encoding
        // and folding across lines.
        QTest::newRow("longo com acentos") << QStringLiteral("Ação ").repeated(40) << "Ãé";
        QTest::newRow("aspas no nome") << "A" << "Empresa \"Boa\" \\ Cia";
    }
    void cabecalhos()
    {
        QFETCH(QString, assunto);
        QFETCH(QString, nome);
        TMensagemEmail m = mensagemBase();
        m.Assunto = assunto;
        m.NomeRemetente = nome;
        const QByteArray bruto = MontarMensagemMime(m);
        // The head ends at the first empty line; fimCab > 0 also rejects a message that starts
        // with one.
        const int fimCab = bruto.indexOf("\r\n\r\n");
        QVERIFY(fimCab > 0);
        const QByteArray cab = bruto.left(fimCab);
        // no bare CR or LF, every line of the head a header or a folded continuation
        QVERIFY(!cab.contains("\r\r") && !QByteArray(cab).replace("\r\n", "").contains('\n')
                && !QByteArray(cab).replace("\r\n", "").contains('\r'));
        // Splitting on LF leaves each CR at its line's end, so 999 is 998 characters plus CR, the
        // RFC 5322 line limit.
        for (const QByteArray &l : cab.split('\n')) {
            QVERIFY2(l.size() <= 999, l.constData());
            // Each head line either continues a folded header with a space or has a header name
            // before a colon.
            QVERIFY(l.startsWith(' ') || l.indexOf(':') > 0);
        }
        QVERIFY(!cab.toLower().contains("\nbcc:"));

        const MensagemMime lida = LerMensagemMime(bruto);
        QVERIFY(lida.ok);
        QString esperado = assunto;
        // The writer drops CR and LF instead of replacing them, so "MSG: X\r\nBcc: ..." reads back
        // as "MSG: XBcc: ...".
        esperado.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QCOMPARE(lida.cabecalhos.value(QStringLiteral("subject")), esperado);
        QString nomeEsperado = nome;
        nomeEsperado.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString from = lida.cabecalhos.value(QStringLiteral("from"));
        QVERIFY2(from.endsWith(QStringLiteral("<sugestoes@prontivex.test>")), qPrintable(from));
        // The display name is whatever precedes the last '<'. When it is quoted, the quotes are
        // stripped and the backslash escapes undone, so the "aspas no nome" row compares equal to
        // its original name.
        QString nomeLido = from.left(from.lastIndexOf(QLatin1Char('<'))).trimmed();
        if (nomeLido.startsWith(QLatin1Char('"'))) {
            nomeLido = nomeLido.mid(1, nomeLido.size() - 2);
            nomeLido.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        QCOMPARE(nomeLido, nomeEsperado);
        QCOMPARE(lida.texto, QStringLiteral("Corpo"));
    }

    void enderecosRecusados_data()
    {
        QTest::addColumn<QString>("endereco");
        // Each row puts one bad address among the copies: a line break, no '@', an angle bracket,
        // a blank or a comma.
        QTest::newRow("quebra") << "a@b.test\r\nRCPT TO:<c@d.test>";
        QTest::newRow("sem arroba") << "ninguem";
        QTest::newRow("colchete") << "a@b.test>";
        QTest::newRow("branco") << "a b@c.test";
        QTest::newRow("virgula") << "a@b.test,c@d.test";
    }
    void enderecosRecusados()
    {
        QFETCH(QString, endereco);
        SimuladorSmtp sim(opcoes(SimuladorSmtp::Modo::StartTLS));
        QVERIFY(sim.Iniciar());
        TMensagemEmail m = mensagemBase();
        m.Copia = {endereco};
        QString erro;
        QVERIFY(!EnviarSmtp(servidor(sim, TSegurancaSmtp::StartTLS), m, &erro));
        QVERIFY2(erro.startsWith(QStringLiteral("Endereço de e-mail inválido")), qPrintable(erro));
        // No connection was made, so addresses are checked before the server is contacted.
        QCOMPARE(sim.Conexoes(), 0);
    }

    // Subject, body, copies and attachments as the server receives them, over STARTTLS.
    void mensagemRecebida()
    {
        SimuladorSmtp sim(opcoes(SimuladorSmtp::Modo::StartTLS));
        QVERIFY(sim.Iniciar());
        const QString pdf = m_dir.filePath(QStringLiteral("Comprovante José.pdf"));
        QByteArray binario;
        // 5000 bytes cycling through all 256 values, NUL, CR and LF included, so the attachment
        // must come back byte for byte.
        for (int i = 0; i < 5000; ++i)
            binario.append(char(i % 256));
        {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(binario);
        }
        const QString txt = m_dir.filePath(QStringLiteral("nota.txt"));
        {
            QFile f(txt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // a line made of a dot must survive the transfer
            f.write("linha 1\r\n.\r\n..dois pontos\r\n");
        }
        TMensagemEmail m = mensagemBase();
        m.Copia = {QStringLiteral("c1@prontivex.test"), QStringLiteral("c2@prontivex.test")};
        m.Assunto = QStringLiteral("MSG: Sugestão Padaria Pão & Cia CNPJ: 12.345.678/0001-90 NOME: José");
        // The body mixes a bare LF, a CRLF and a line holding only a dot. Below it must arrive
        // with the LF turned into CRLF and the dot line intact, even though SMTP uses a lone dot
        // to end the data.
        m.Corpo = QStringLiteral("Primeira linha\nSegunda ção\r\n.\r\nTelefone / WhatsApp: 99");
        m.ResponderPara = QStringLiteral("sugestoes@prontivex.test");
        m.Anexos = {pdf, txt};
        QString erro;
        QVERIFY2(EnviarSmtp(servidor(sim, TSegurancaSmtp::StartTLS), m, &erro), qPrintable(erro));

        const auto msgs = sim.Mensagens();
        QCOMPARE(msgs.size(), 1);
        QVERIFY(msgs[0].tls);
        QCOMPARE(msgs[0].usuario, QStringLiteral("sugestoes@prontivex.test"));
        QCOMPARE(msgs[0].remetente, QStringLiteral("sugestoes@prontivex.test"));
        // The envelope lists To first, then the copies in order; the copies also appear in the Cc
        // header below.
        QCOMPARE(msgs[0].destinatarios, (QStringList{QStringLiteral("dono@prontivex.test"), QStringLiteral("c1@prontivex.test"),
                                                     QStringLiteral("c2@prontivex.test")}));
        const MensagemMime r = LerMensagemMime(msgs[0].dados);
        QVERIFY(r.ok);
        QCOMPARE(r.cabecalhos.value(QStringLiteral("subject")), m.Assunto);
        QCOMPARE(r.cabecalhos.value(QStringLiteral("to")), QStringLiteral("dono@prontivex.test"));
        QCOMPARE(r.cabecalhos.value(QStringLiteral("cc")), QStringLiteral("c1@prontivex.test, c2@prontivex.test"));
        // Reply-To is written as a bare address in angle brackets.
        QCOMPARE(r.cabecalhos.value(QStringLiteral("reply-to")), QStringLiteral("<sugestoes@prontivex.test>"));
        QVERIFY(r.cabecalhos.contains(QStringLiteral("date")) && r.cabecalhos.contains(QStringLiteral("message-id")));
        QCOMPARE(r.texto, QStringLiteral("Primeira linha\r\nSegunda ção\r\n.\r\nTelefone / WhatsApp: 99"));
        QCOMPARE(r.anexos.size(), 2);
        QCOMPARE(r.anexos[0].nome, QStringLiteral("Comprovante José.pdf"));
        QCOMPARE(r.anexos[0].tipo, QStringLiteral("application/pdf"));
        QCOMPARE(r.anexos[0].dados, binario);
        QCOMPARE(r.anexos[1].nome, QStringLiteral("nota.txt"));
        QCOMPARE(r.anexos[1].dados, QByteArray("linha 1\r\n.\r\n..dois pontos\r\n"));
        // the password never travels in the clear: AUTH came after STARTTLS
        const QStringList cmds = sim.Comandos();
        QVERIFY(cmds.indexOf(QStringLiteral("STARTTLS")) >= 0);
        // Every command sent before STARTTLS is checked, not just the first.
        for (int i = 0; i < cmds.indexOf(QStringLiteral("STARTTLS")); ++i)
            QVERIFY(!cmds[i].startsWith(QStringLiteral("AUTH")));
    }

    // Each security setting against each kind of server.
    void seguranca_data()
    {
        // The simulator's mode travels as int because SimuladorSmtp::Modo is not registered as a
        // meta-type; it is cast back before use.
        QTest::addColumn<int>("modoServidor");
        QTest::addColumn<TSegurancaSmtp>("seguranca");
        QTest::addColumn<bool>("enviado");
        QTest::addColumn<bool>("tls");
        using M = SimuladorSmtp::Modo;
        QTest::newRow("implicito") << int(M::TLSImplicito) << TSegurancaSmtp::TLSImplicito << true << true;
        QTest::newRow("starttls") << int(M::StartTLS) << TSegurancaSmtp::StartTLS << true << true;
        // Requiring STARTTLS fails against a server that does not offer it, while the optional
        // setting sends in the clear instead.
        QTest::newRow("starttls exigido, servidor sem") << int(M::Texto) << TSegurancaSmtp::StartTLS << false << false;
        QTest::newRow("starttls se oferecido, servidor sem") << int(M::Texto) << TSegurancaSmtp::StartTLSSeOferecido << true << false;
        QTest::newRow("starttls se oferecido, servidor com") << int(M::StartTLS) << TSegurancaSmtp::StartTLSSeOferecido << true << true;
        // Implicit TLS against a server that expects plain text first cannot complete the
        // handshake.
        QTest::newRow("implicito contra starttls") << int(M::StartTLS) << TSegurancaSmtp::TLSImplicito << false << false;
        QTest::newRow("sem TLS") << int(M::Texto) << TSegurancaSmtp::Nenhuma << true << false;
    }
    void seguranca()
    {
        QFETCH(int, modoServidor);
        QFETCH(TSegurancaSmtp, seguranca);
        QFETCH(bool, enviado);
        QFETCH(bool, tls);
        SimuladorSmtp sim(opcoes(SimuladorSmtp::Modo(modoServidor)));
        QVERIFY(sim.Iniciar());
        QString erro;
        QCOMPARE(EnviarSmtp(servidor(sim, seguranca), mensagemBase(), &erro), enviado);
        // A failed send leaves nothing at the simulator and must explain itself in erro.
        QCOMPARE(sim.Mensagens().size(), enviado ? 1 : 0);
        if (enviado)
            QCOMPARE(sim.Mensagens().first().tls, tls);
        else
            QVERIFY(!erro.isEmpty());
    }

    // libcurl's failures as the user reads them, in Portuguese: a refused login, an untrusted
    // certificate, a server without STARTTLS, a connection closed under the client. libcurl's
    // own text (English) goes to the error log; the password to neither.
    void falhasEmPortugues_data()
    {
        QTest::addColumn<int>("modoServidor"); // -1: a server that closes the connection
        QTest::addColumn<QByteArray>("saudacao"); // what that server says before closing
        QTest::addColumn<TSegurancaSmtp>("seguranca");
        QTest::addColumn<bool>("comCA");
        QTest::addColumn<QString>("motivo");
        using M = SimuladorSmtp::Modo;
        QTest::newRow("senha recusada") << int(M::StartTLS) << QByteArray() << TSegurancaSmtp::StartTLS << true
                                        << "O servidor recusou o usuário ou a senha (resposta 535; 127.0.0.1:";
        QTest::newRow("certificado não confiável") << int(M::TLSImplicito) << QByteArray() << TSegurancaSmtp::TLSImplicito
                                                   << false << "O certificado do servidor não é confiável (127.0.0.1:";
        QTest::newRow("servidor sem STARTTLS") << int(M::Texto) << QByteArray() << TSegurancaSmtp::StartTLS << true
                                               << "O servidor não oferece conexão segura (TLS) (127.0.0.1:";
        QTest::newRow("conexão encerrada")
            << -1 << QByteArray("220 pronto\r\n") << TSegurancaSmtp::Nenhuma << true
            << "Falha ao receber os dados: a conexão foi interrompida (127.0.0.1:";
    }
    void falhasEmPortugues()
    {
        QFETCH(int, modoServidor);
        QFETCH(QByteArray, saudacao);
        QFETCH(TSegurancaSmtp, seguranca);
        QFETCH(bool, comCA);
        QFETCH(QString, motivo);
        // It differs from the simulator's password, so the login is refused wherever it is
        // reached. Its first word is then searched for in the message and in the new log text, and
        // neither may contain it.
        const QString senha = QStringLiteral("pafs gruv khec tomb");
        std::unique_ptr<SimuladorSmtp> sim;
        std::unique_ptr<ServidorQueFecha> fecha;
        TServidorSmtp s;
        // A negative modoServidor means the raw ServidorQueFecha instead of a simulator; its
        // configuration is built by hand, with no CA file.
        if (modoServidor >= 0) {
            sim = std::make_unique<SimuladorSmtp>(opcoes(SimuladorSmtp::Modo(modoServidor)));
            QVERIFY(sim->Iniciar());
            s = servidor(*sim, seguranca, senha);
            if (!comCA)
                s.ArquivoCA.clear(); // the system's store does not know the test certificate
        } else {
            fecha = std::make_unique<ServidorQueFecha>(saudacao);
            QVERIFY(fecha->porta > 0);
            s.Host = QStringLiteral("127.0.0.1");
            s.Porta = fecha->porta;
            s.Usuario = QStringLiteral("sugestoes@prontivex.test");
            s.Senha = senha;
            s.Seguranca = seguranca;
            s.TempoConexaoMs = 3000;
            s.TempoLeituraMs = 5000;
        }
        QFile log(ArquivoLogErro());
        // Remembers the log's size, so only what this send appends is read, starting from that
        // offset.
        const qint64 antes = log.exists() ? log.size() : 0;
        QString erro;
        QVERIFY(!EnviarSmtp(s, mensagemBase(), &erro));
        if (sim)
            QVERIFY(sim->Mensagens().isEmpty());
        QVERIFY2(erro.startsWith(motivo), qPrintable(erro));
        // The message ends with port and security in parentheses: port 40000 ends ":40000, TLS)."
        // under StartTLS, ":40000, SSL)." under TLSImplicito and ":40000, sem TLS)." with no
        // security.
        QVERIFY2(erro.endsWith(QStringLiteral(":%1, %2).").arg(s.Porta).arg(seguranca == TSegurancaSmtp::Nenhuma ? "sem TLS"
                                                                              : seguranca == TSegurancaSmtp::TLSImplicito ? "SSL"
                                                                                                                          : "TLS")),
                 qPrintable(erro));
        QVERIFY(!erro.contains(QStringLiteral("pafs")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        log.seek(antes);
        const QString novo = QString::fromUtf8(log.readAll());
        // The log entry names host and port and carries libcurl's own text.
        QVERIFY2(novo.contains(QStringLiteral("SMTP 127.0.0.1:%1").arg(s.Porta)), qPrintable(novo));
        QVERIFY2(novo.contains(QStringLiteral("(libcurl ")), qPrintable(novo));
        QVERIFY(!novo.contains(QStringLiteral("pafs")));
    }

    void tentativas_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<int>("porta1");
        QTest::addColumn<TSegurancaSmtp>("seg1");
        QTest::addColumn<int>("porta2");
        QTest::addColumn<TSegurancaSmtp>("seg2");
        const auto S = TSegurancaSmtp::StartTLS;
        const auto I = TSegurancaSmtp::TLSImplicito;
        // Ports 587 and 465 fix their security whatever ssl says, and each falls back to the
        // other. Any other port uses ssl to choose implicit TLS or STARTTLS, then falls back to
        // 587 with STARTTLS.
        QTest::newRow("587") << "587" << false << 587 << S << 465 << I;
        QTest::newRow("587 com ssl") << "587" << true << 587 << S << 465 << I;
        // Blanks around the port are ignored.
        QTest::newRow("587 com brancos") << " 587 " << false << 587 << S << 465 << I;
        QTest::newRow("465") << "465" << false << 465 << I << 587 << S;
        QTest::newRow("25 sem ssl") << "25" << false << 25 << S << 587 << S;
        QTest::newRow("2525 com ssl") << "2525" << true << 2525 << I << 587 << S;
        // Text that is not a number gives port 0 for the first attempt.
        QTest::newRow("texto") << "abc" << false << 0 << S << 587 << S;
    }
    void tentativas()
    {
        QFETCH(QString, porta);
        QFETCH(bool, ssl);
        QFETCH(int, porta1);
        QFETCH(TSegurancaSmtp, seg1);
        QFETCH(int, porta2);
        QFETCH(TSegurancaSmtp, seg2);
        const auto t = TentativasEnvioEmail(porta, ssl);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].Porta, porta1);
        QCOMPARE(t[0].Seguranca, seg1);
        QCOMPARE(t[1].Porta, porta2);
        QCOMPARE(t[1].Seguranca, seg2);
    }

    // The second configuration is tried only when the first failed, and its result counts.
    void segundaTentativa_data()
    {
        QTest::addColumn<bool>("primeiraFalha");
        QTest::addColumn<bool>("segundaFalha");
        QTest::newRow("primeira envia") << false << false;
        QTest::newRow("primeira falha, segunda envia") << true << false;
        QTest::newRow("as duas falham") << true << true;
    }
    void segundaTentativa()
    {
        QFETCH(bool, primeiraFalha);
        QFETCH(bool, segundaFalha);
        SimuladorSmtp texto(opcoes(SimuladorSmtp::Modo::Texto));        // refuses a STARTTLS client
        SimuladorSmtp implicito(opcoes(SimuladorSmtp::Modo::TLSImplicito));
        QVERIFY(texto.Iniciar() && implicito.Iniciar());
        // Host, login, password and CA file come from base, and each attempt gives a port and a
        // security setting. The CA is the implicit simulator's, the only server here that uses
        // TLS.
        TServidorSmtp base = servidor(implicito, TSegurancaSmtp::TLSImplicito);
        const QList<TTentativaSmtp> t{
            {primeiraFalha ? texto.Porta() : implicito.Porta(),
             primeiraFalha ? TSegurancaSmtp::StartTLS : TSegurancaSmtp::TLSImplicito},
            {segundaFalha ? portaFechada() : implicito.Porta(), TSegurancaSmtp::TLSImplicito}};
        QString erro;
        QCOMPARE(EnviarComTentativas(base, t, mensagemBase(), &erro), !segundaFalha);
        QCOMPARE(implicito.Mensagens().size(), segundaFalha ? 0 : 1);
        // The refusing server saw exactly one connection, so a failed attempt is not repeated on
        // its own port.
        QCOMPARE(texto.Conexoes(), primeiraFalha ? 1 : 0);
        // erro is empty whenever the send succeeded, even after a failed first attempt.
        QCOMPARE(erro.isEmpty(), !segundaFalha);
    }

    // The routine of the suggestion window: recipients and copies, and the message shown
    // only after the second failure.
    void enviarEmail()
    {
        SimuladorSmtp sim(opcoes(SimuladorSmtp::Modo::StartTLS));
        QVERIFY(sim.Iniciar());
        {
            // Writes an [email] ca= entry naming the simulator's certificate and reloads the
            // settings, so EnviarEmail, which takes no CA file argument, can trust the simulator.
            QFile f(m_dir.filePath(QStringLiteral("padroes.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[email]\nca=" + caDe(sim).toUtf8() + "\n");
        }
        RecarregarPadroes();
        PromptRecorder prompts;
        // Copies are trimmed and empty ones skipped, which gives three recipients, and the missing
        // attachment file causes neither an attachment nor an alert. With ssl false and a port
        // other than 587 or 465, the first attempt uses STARTTLS, matching the simulator's mode.
        QVERIFY(EnviarEmail(QStringLiteral("dono@prontivex.test"), QStringLiteral(" c1@prontivex.test "), QString(),
                            QStringLiteral("c3@prontivex.test"), QStringLiteral("Assunto"), QString(),
                            m_dir.filePath(QStringLiteral("nao-existe.pdf")), QStringLiteral("Corpo"),
                            QStringLiteral("127.0.0.1"), QString::number(sim.Porta()),
                            QStringLiteral("sugestoes@prontivex.test"), QStringLiteral("segredo"), false));
        QVERIFY(prompts.alertas.isEmpty());
        const auto msgs = sim.Mensagens();
        QCOMPARE(msgs.size(), 1);
        QCOMPARE(msgs[0].destinatarios, (QStringList{QStringLiteral("dono@prontivex.test"), QStringLiteral("c1@prontivex.test"),
                                                     QStringLiteral("c3@prontivex.test")}));
        const MensagemMime r = LerMensagemMime(msgs[0].dados);
        QVERIFY(r.anexos.isEmpty());
        // The display name reaches From in quotes, before the address in angle brackets.
        QCOMPARE(r.cabecalhos.value(QStringLiteral("from")), QStringLiteral("\"Prontivex - Fale Conosco\" <sugestoes@prontivex.test>"));

        // Both attempts fail: the first on a closed port, the second on 587 where nothing of
        // ours listens.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, 587);
        // If another program answers on 587 the second attempt could reach it, so the rest is
        // skipped.
        if (s.waitForConnected(500))
            QSKIP("something listens on port 587 here");
        QVERIFY(!EnviarEmail(QStringLiteral("dono@prontivex.test"), QString(), QString(), QString(), QStringLiteral("A"),
                             QString(), QString(), QStringLiteral("B"), QStringLiteral("127.0.0.1"),
                             QString::number(portaFechada()), QStringLiteral("sugestoes@prontivex.test"),
                             QStringLiteral("segredo"), false));
        // Two failed attempts raise a single alert. Its text names 587, the port of the last
        // attempt, and never the password.
        QCOMPARE(prompts.alertas.size(), 1);
        QVERIFY(prompts.ultimo().startsWith(QStringLiteral("Erro ao enviar E-Mail:\r\n")));
        QVERIFY(prompts.ultimo().contains(QStringLiteral("587")));
        QVERIFY(!prompts.ultimo().contains(QStringLiteral("segredo")));
    }
};

QTEST_GUILESS_MAIN(TstEmail)
#include "tst_email.moc"
