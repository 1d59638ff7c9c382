#include "simuladorsmtp.h"

#include "certificado.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpServer>
#include <QThread>
#include <QUrl>

// Shared by the owning thread and the server thread. Only mensagens, comandos and conexoes change
// after Iniciar, always under mutex.
struct SimuladorSmtp::Impl {
    Opcoes opcoes;
    CertificadoTeste certificado;
    QThread thread;
    QTcpServer *servidor = nullptr;
    quint16 porta = 0;

    mutable QMutex mutex;
    QList<Mensagem> mensagens;
    QStringList comandos;
    int conexoes = 0;
};

namespace {

// The text before the first blank (parte 0) or everything after it (parte 1).
QByteArray parte(const QByteArray &linha, int n)
{
    // "MAIL FROM:<a>" gives "MAIL" for parte 0 and "FROM:<a>" for parte 1. "QUIT" gives "QUIT" and
    // an empty array.
    const int b = linha.indexOf(' ');
    if (n == 0)
        return b < 0 ? linha : linha.left(b);
    return b < 0 ? QByteArray() : linha.mid(b + 1);
}

// Parented to the Servidor, so it lives in the server thread. It deletes itself once its socket
// disconnects.
class Sessao : public QObject
{
public:
    Sessao(SimuladorSmtp::Impl *impl, qintptr descritor, QObject *pai)
        : QObject(pai), m(impl)
    {
        s = new QSslSocket(this);
        s->setSocketDescriptor(descritor);
        // The TLS setup is prepared up front so that STARTTLS and implicit TLS both use the same
        // certificate and key. VerifyNone means no client certificate is requested.
        QSslConfiguration c = s->sslConfiguration();
        c.setLocalCertificate(QSslCertificate(m->certificado.certificadoPem));
        c.setPrivateKey(QSslKey(m->certificado.chavePem, QSsl::Ec));
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        s->setSslConfiguration(c);
        connect(s, &QSslSocket::readyRead, this, [this] { ler(); });
        connect(s, &QSslSocket::disconnected, this, [this] { deleteLater(); });
        // In implicit TLS the greeting waits for the handshake so it goes out encrypted. Other
        // modes greet at once, below.
        connect(s, &QSslSocket::encrypted, this, [this] {
            if (m->opcoes.modo == SimuladorSmtp::Modo::TLSImplicito)
                enviar("220 simulador ESMTP pronto");
        });
        {
            QMutexLocker l(&m->mutex);
            ++m->conexoes;
        }
        if (m->opcoes.modo == SimuladorSmtp::Modo::TLSImplicito)
            s->startServerEncryption();
        else
            enviar("220 simulador ESMTP pronto");
    }

private:
    enum Estado { Comando, AuthPlain, AuthUsuario, AuthSenha, Dados };

    void enviar(const QByteArray &linha) { s->write(linha + "\r\n"); }

    bool exigeAuth() const { return !m->opcoes.usuario.isEmpty(); }

    void registrar(const QString &linha)
    {
        QMutexLocker l(&m->mutex);
        m->comandos << linha;
    }

    void ler()
    {
        // Handles every complete line already buffered, so pipelined commands are all answered. A
        // partial line waits for the next readyRead.
        while (s->canReadLine()) {
            QByteArray linha = s->readLine();
            if (linha.endsWith("\r\n"))
                linha.chop(2);
            else if (linha.endsWith('\n'))
                linha.chop(1);
            tratar(linha);
            // QUIT or a failure leaves ConnectedState; the remaining lines are then dropped
            // instead of being answered on a closing socket.
            if (s->state() != QAbstractSocket::ConnectedState)
                return;
        }
    }

    void autenticar(const QString &u, const QString &p)
    {
        // Either outcome returns to command mode. usuario is set only on success, so MAIL stays
        // refused after a 535.
        estado = Comando;
        if (u == m->opcoes.usuario && p == m->opcoes.senha) {
            usuario = u;
            enviar("235 2.7.0 Autenticado");
        } else {
            enviar("535 5.7.8 Usuario ou senha invalidos");
        }
    }

    void tratar(const QByteArray &linha)
    {
        // DATA lines are not recorded in comandos. The lone "." ends the message, which is stored
        // with its TLS flag and authenticated user, and the envelope is reset.
        if (estado == Dados) {
            if (linha == ".") {
                estado = Comando;
                SimuladorSmtp::Mensagem msg;
                msg.remetente = remetente;
                msg.destinatarios = destinatarios;
                msg.dados = dados;
                msg.tls = s->isEncrypted();
                msg.usuario = usuario;
                {
                    QMutexLocker l(&m->mutex);
                    m->mensagens << msg;
                }
                remetente.clear();
                destinatarios.clear();
                dados.clear();
                enviar("250 2.0.0 Mensagem aceita");
                return;
            }
            // Undoes dot-stuffing: "..x" is stored as ".x". CRLF is restored on each line, and the
            // final "." is not stored.
            dados += (linha.startsWith("..") ? linha.mid(1) : linha) + "\r\n";
            return;
        }
        // Every non-DATA line is recorded, including the base64 credentials of AUTH exchanges.
        registrar(QString::fromUtf8(linha));
        if (estado == AuthPlain) {
            // PLAIN carries authzid, user and password separated by NUL bytes. value() yields
            // empty arrays for missing fields, so malformed input simply fails authentication.
            const QList<QByteArray> partes = QByteArray::fromBase64(linha).split('\0');
            autenticar(partes.value(1), partes.value(2));
            return;
        }
        if (estado == AuthUsuario) {
            authUsuario = QString::fromUtf8(QByteArray::fromBase64(linha));
            estado = AuthSenha;
            enviar("334 UGFzc3dvcmQ6");
            return;
        }
        if (estado == AuthSenha) {
            autenticar(authUsuario, QString::fromUtf8(QByteArray::fromBase64(linha)));
            return;
        }
        const QByteArray cmd = parte(linha, 0).toUpper();
        const QByteArray arg = parte(linha, 1);
        // STARTTLS is only offered before the upgrade in StartTLS mode. Afterwards EHLO omits it
        // and a repeated STARTTLS gets 502.
        const bool podeTls = m->opcoes.modo == SimuladorSmtp::Modo::StartTLS && !s->isEncrypted();
        if (cmd == "EHLO" || cmd == "HELO") {
            if (cmd == "HELO") {
                enviar("250 simulador");
                return;
            }
            enviar("250-simulador");
            if (podeTls)
                enviar("250-STARTTLS");
            if (exigeAuth())
                enviar("250-AUTH PLAIN LOGIN");
            enviar("250 8BITMIME");
        } else if (cmd == "STARTTLS" && podeTls) {
            enviar("220 2.0.0 Pronto para TLS");
            s->startServerEncryption();
            // Any earlier login is forgotten, so the client must authenticate again over the
            // encrypted channel.
            usuario.clear();
        } else if (cmd == "AUTH" && exigeAuth()) {
            const QByteArray mecanismo = parte(arg, 0).toUpper();
            const QByteArray inicial = parte(arg, 1);
            if (mecanismo == "PLAIN") {
                if (inicial.isEmpty()) {
                    estado = AuthPlain;
                    enviar("334 ");
                } else {
                    const QList<QByteArray> partes = QByteArray::fromBase64(inicial).split('\0');
                    autenticar(partes.value(1), partes.value(2));
                }
            } else if (mecanismo == "LOGIN") {
                if (inicial.isEmpty()) {
                    estado = AuthUsuario;
                    enviar("334 VXNlcm5hbWU6");
                } else {
                    authUsuario = QString::fromUtf8(QByteArray::fromBase64(inicial));
                    estado = AuthSenha;
                    enviar("334 UGFzc3dvcmQ6");
                }
            } else {
                enviar("504 5.5.4 Mecanismo desconhecido");
            }
        } else if (cmd == "MAIL") {
            // MAIL starts a new envelope and drops recipients from an unfinished one.
            if (exigeAuth() && usuario.isEmpty()) {
                enviar("530 5.7.0 Autenticacao necessaria");
                return;
            }
            remetente = endereco(arg);
            destinatarios.clear();
            enviar("250 2.1.0 Ok");
        } else if (cmd == "RCPT") {
            // The MAIL, then RCPT, then DATA order is enforced with 503 replies.
            if (remetente.isEmpty()) {
                enviar("503 5.5.1 MAIL primeiro");
                return;
            }
            destinatarios << endereco(arg);
            enviar("250 2.1.5 Ok");
        } else if (cmd == "DATA") {
            if (destinatarios.isEmpty()) {
                enviar("503 5.5.1 RCPT primeiro");
                return;
            }
            estado = Dados;
            enviar("354 Termine com <CR><LF>.<CR><LF>");
        } else if (cmd == "RSET") {
            remetente.clear();
            destinatarios.clear();
            enviar("250 Ok");
        } else if (cmd == "NOOP") {
            enviar("250 Ok");
        } else if (cmd == "QUIT") {
            enviar("221 Tchau");
            // The resulting disconnected signal schedules deleteLater for this session.
            s->disconnectFromHost();
        } else {
            enviar("502 5.5.2 Comando desconhecido");
        }
    }

    // "FROM:<a@b> SIZE=10" -> "a@b"
    static QString endereco(const QByteArray &arg)
    {
        // "TO: x@y" without angle brackets yields "x@y", taken after the colon. With no colon,
        // indexOf gives -1, so the whole argument is used, trimmed.
        const int a = arg.indexOf('<');
        const int b = arg.indexOf('>', a + 1);
        if (a < 0 || b < 0)
            return QString::fromUtf8(arg.mid(arg.indexOf(':') + 1).trimmed());
        return QString::fromUtf8(arg.mid(a + 1, b - a - 1));
    }

    SimuladorSmtp::Impl *m;
    QSslSocket *s = nullptr;
    Estado estado = Comando;
    QString remetente;
    QStringList destinatarios;
    QByteArray dados;
    QString usuario;
    QString authUsuario;
};

class Servidor : public QTcpServer
{
public:
    explicit Servidor(SimuladorSmtp::Impl *impl)
        : m(impl)
    {
    }

protected:
    // Sessions are children of the server, so deleting the server also deletes any open sessions.
    void incomingConnection(qintptr descritor) override { new Sessao(m, descritor, this); }

private:
    SimuladorSmtp::Impl *m;
};

} // namespace

SimuladorSmtp::SimuladorSmtp(const Opcoes &opcoes)
    : d(std::make_unique<Impl>())
{
    d->opcoes = opcoes;
    // A generation failure is reported later, when Iniciar checks valido().
    d->certificado = GerarCertificadoAutoassinado();
}

SimuladorSmtp::~SimuladorSmtp()
{
    if (d->servidor) {
        QTcpServer *s = d->servidor;
        QThread *t = &d->thread;
        // The server and its sessions live in the worker thread, so they are closed and deleted
        // there. The call blocks until done.
        QMetaObject::invokeMethod(
            s,
            [s, t] {
                s->close();
                delete s; // and the sessions with it
                t->quit();
            },
            Qt::BlockingQueuedConnection);
    }
    // Also covers the case where Iniciar never ran or failed: quit and wait on a thread that never
    // started return immediately.
    d->thread.quit();
    d->thread.wait();
}

bool SimuladorSmtp::Iniciar(quint16 porta)
{
    if (!d->certificado.valido())
        return false;
    // The thread runs before the server is moved into it. listen then executes there, and the
    // blocking call guarantees that ok and porta are set on return; port 0 yields the port the
    // system chose.
    d->thread.start();
    auto *s = new Servidor(d.get());
    s->moveToThread(&d->thread);
    // Kept even when listen fails, so the destructor still deletes the server.
    d->servidor = s;
    bool ok = false;
    QMetaObject::invokeMethod(
        s, [&] { ok = s->listen(QHostAddress::LocalHost, porta); d->porta = s->serverPort(); },
        Qt::BlockingQueuedConnection);
    return ok;
}

quint16 SimuladorSmtp::Porta() const
{
    return d->porta;
}

QByteArray SimuladorSmtp::CertificadoPem() const
{
    return d->certificado.certificadoPem;
}

QList<SimuladorSmtp::Mensagem> SimuladorSmtp::Mensagens() const
{
    QMutexLocker l(&d->mutex);
    // Returns a copy, so callers can iterate while sessions keep appending.
    return d->mensagens;
}

QStringList SimuladorSmtp::Comandos() const
{
    QMutexLocker l(&d->mutex);
    return d->comandos;
}

int SimuladorSmtp::Conexoes() const
{
    QMutexLocker l(&d->mutex);
    return d->conexoes;
}

namespace {

// RFC 2047 words in a header value (B and Q encodings; adjacent words joined).
QString decodificarPalavras(const QByteArray &valor)
{
    // Captures charset, encoding letter and text. The charset is ignored and bytes are always read
    // as UTF-8.
    static const QRegularExpression re(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString v = QString::fromLatin1(valor);
    QString r;
    int pos = 0;
    bool anteriorCodificada = false;
    auto it = re.globalMatch(v);
    while (it.hasNext()) {
        const auto mt = it.next();
        const QString entre = v.mid(pos, mt.capturedStart() - pos);
        // Whitespace between two adjacent encoded words is dropped: "=?UTF-8?Q?a?= =?UTF-8?Q?b?="
        // becomes "ab". Text before the first word and between non-adjacent parts is kept.
        if (!(anteriorCodificada && entre.trimmed().isEmpty()))
            r += entre;
        QByteArray bytes;
        if (mt.captured(2).toUpper() == QLatin1String("B")) {
            bytes = QByteArray::fromBase64(mt.captured(3).toLatin1());
        } else {
            QByteArray q = mt.captured(3).toLatin1();
            // Q encoding: "_" becomes a space and "=XX" is a hex byte, so "a_b=3Dc" becomes "a
            // b=c".
            q.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(q, '=');
        }
        r += QString::fromUtf8(bytes);
        pos = mt.capturedEnd();
        anteriorCodificada = true;
    }
    r += v.mid(pos);
    return r;
}

struct Parte {
    QMap<QString, QByteArray> cabecalhos;
    QByteArray corpo;
};

Parte separar(const QByteArray &dados)
{
    Parte p;
    // Headers end at the first blank line. Without one, everything is treated as headers and the
    // body is empty.
    int fim = dados.indexOf("\r\n\r\n");
    const QByteArray cab = fim < 0 ? dados : dados.left(fim);
    p.corpo = fim < 0 ? QByteArray() : dados.mid(fim + 4);
    QString nome;
    for (const QByteArray &linha : cab.split('\n')) {
        QByteArray l = linha;
        if (l.endsWith('\r'))
            l.chop(1);
        if ((l.startsWith(' ') || l.startsWith('\t')) && !nome.isEmpty()) {
            p.cabecalhos[nome] += l; // unfold: the CR LF goes, the blank stays
            continue;
        }
        const int dp = l.indexOf(':');
        // Lines without a colon, or starting with one, are skipped. A repeated header name keeps
        // only its last value.
        if (dp <= 0)
            continue;
        nome = QString::fromLatin1(l.left(dp)).trimmed().toLower();
        // Names are lower-cased, so lookups elsewhere use lower-case keys such as "content-type".
        p.cabecalhos[nome] = l.mid(dp + 1).trimmed();
    }
    return p;
}

QByteArray parametro(const QByteArray &valor, const QByteArray &nome)
{
    // The first matching parameter wins and names match case-sensitively.
    // filename*=UTF-8''a%20b.pdf gives "a b.pdf", and filename="x.pdf" gives "x.pdf".
    for (const QByteArray &parte : valor.split(';')) {
        const QByteArray t = parte.trimmed();
        if (t.startsWith(nome + "*=")) {
            QByteArray v = t.mid(nome.size() + 2);
            v = v.mid(v.indexOf("''") + 2);
            return QByteArray::fromPercentEncoding(v);
        }
        if (t.startsWith(nome + "=")) {
            QByteArray v = t.mid(nome.size() + 1);
            if (v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            v.replace("\\\"", "\"").replace("\\\\", "\\");
            return v;
        }
    }
    return {};
}

QByteArray decodificarCorpo(const Parte &p)
{
    const QByteArray cte = p.cabecalhos.value(QStringLiteral("content-transfer-encoding")).toLower();
    // Only base64 is decoded. Any other transfer encoding, quoted-printable included, is returned
    // as received.
    if (cte == "base64")
        return QByteArray::fromBase64(p.corpo);
    return p.corpo;
}

} // namespace

MensagemMime LerMensagemMime(const QByteArray &dados)
{
    MensagemMime r;
    const Parte topo = separar(dados);
    // brutos keeps the raw header values and cabecalhos keeps them with RFC 2047 words decoded.
    for (auto it = topo.cabecalhos.cbegin(); it != topo.cabecalhos.cend(); ++it) {
        r.brutos.insert(it.key(), it.value());
        r.cabecalhos.insert(it.key(), decodificarPalavras(it.value()));
    }
    const QByteArray tipo = topo.cabecalhos.value(QStringLiteral("content-type"));
    if (!tipo.toLower().startsWith("multipart/")) {
        r.texto = QString::fromUtf8(decodificarCorpo(topo));
        r.ok = true;
        return r;
    }
    const QByteArray fronteira = "--" + parametro(tipo, "boundary");
    // A multipart type without a boundary leaves ok false.
    if (fronteira.size() <= 2)
        return r;
    QList<QByteArray> pedacos;
    // Each part runs from the CRLF after a boundary to the CRLF before the next one. A closing
    // "--" ends the walk, and a part with no following boundary abandons the whole message with ok
    // false.
    int pos = topo.corpo.indexOf(fronteira);
    while (pos >= 0) {
        int ini = pos + fronteira.size();
        if (topo.corpo.mid(ini, 2) == "--")
            break;
        ini += 2; // CR LF after the boundary
        const int prox = topo.corpo.indexOf("\r\n" + fronteira, ini);
        if (prox < 0)
            return r;
        pedacos << topo.corpo.mid(ini, prox - ini);
        // Points at the next boundary itself, skipping the CRLF that precedes it.
        pos = prox + 2;
    }
    for (const QByteArray &pd : std::as_const(pedacos)) {
        const Parte p = separar(pd);
        const QByteArray disp = p.cabecalhos.value(QStringLiteral("content-disposition"));
        // The first non-attachment part with non-empty content becomes the text and later ones are
        // ignored. A nested multipart part is taken as raw text.
        if (disp.toLower().startsWith("attachment")) {
            MensagemMime::Anexo a;
            a.nome = QString::fromUtf8(parametro(disp, "filename"));
            // Keeps only the media type, dropping parameters such as charset.
            a.tipo = QString::fromLatin1(p.cabecalhos.value(QStringLiteral("content-type")).split(';').first());
            a.dados = decodificarCorpo(p);
            r.anexos << a;
        } else if (r.texto.isEmpty()) {
            r.texto = QString::fromUtf8(decodificarCorpo(p));
        }
    }
    r.ok = true;
    return r;
}
