#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

// An SMTP server on 127.0.0.1 that keeps every message it is given: plain text, STARTTLS or
// TLS from the first byte, with AUTH PLAIN and LOGIN against one user and password. It runs
// on a thread of its own, so a client blocking on the test's thread can talk to it.
class SimuladorSmtp {
public:
    enum class Modo { Texto, StartTLS, TLSImplicito };

    struct Opcoes {
        Modo modo = Modo::StartTLS;
        // Accepted login; empty user: no AUTH offered and none required.
        QString usuario;
        QString senha;
    };

    struct Mensagem {
        QString remetente;        // MAIL FROM
        QStringList destinatarios; // RCPT TO, in order
        QByteArray dados;         // what came after DATA, dot-unstuffed, CR LF kept
        bool tls = false;         // the session was encrypted when DATA came
        QString usuario;          // who logged in (empty: nobody)
    };

    explicit SimuladorSmtp(const Opcoes &opcoes);
    ~SimuladorSmtp();
    SimuladorSmtp(const SimuladorSmtp &) = delete;
    SimuladorSmtp &operator=(const SimuladorSmtp &) = delete;

    // Listens on 127.0.0.1 (0: any free port). False when it cannot.
    bool Iniciar(quint16 porta = 0);
    quint16 Porta() const;
    // The certificate it serves (PEM), to be trusted by the client.
    QByteArray CertificadoPem() const;

    QList<Mensagem> Mensagens() const;
    // Every command line received, in order (AUTH payloads are kept as they came).
    QStringList Comandos() const;
    // Number of connections accepted so far.
    int Conexoes() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A message read back: headers unfolded and decoded (RFC 2047), the text part and the
// attachments decoded from Base64.
struct MensagemMime {
    QMap<QString, QString> cabecalhos;   // name in lower case -> decoded value
    QMap<QString, QByteArray> brutos;    // name in lower case -> value as sent (unfolded)
    QString texto;
    struct Anexo {
        QString nome;
        QString tipo;
        QByteArray dados;
    };
    QList<Anexo> anexos;
    bool ok = false;
};
MensagemMime LerMensagemMime(const QByteArray &dados);
