#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// E-mail over SMTP (libcurl underneath) with a MIME writer of our own. Every header value is
// stripped of CR and LF and encoded where it is not plain ASCII, so no text typed by a user or
// read from the database can add a header or a command. The password is never part of an
// error text.

struct TMensagemEmail
{
    QString Remetente;      // sender address (MAIL FROM and From)
    QString NomeRemetente;  // display name of the sender, may be empty
    QString ResponderPara;  // Reply-To address, may be empty
    QStringList Para;       // To
    QStringList Copia;      // Cc
    QString Assunto;
    QString Corpo;          // plain text; line ends become CR LF
    QStringList Anexos;     // files attached under their own names
};

enum class TSegurancaSmtp {
    Nenhuma,             // no TLS at all
    StartTLSSeOferecido, // STARTTLS when the server offers it, plain text otherwise
    StartTLS,            // STARTTLS required
    TLSImplicito         // TLS from the first byte (port 465)
};

struct TServidorSmtp
{
    QString Host;
    int Porta = 587;
    // Authentication only when both are given.
    QString Usuario;
    QString Senha;
    TSegurancaSmtp Seguranca = TSegurancaSmtp::StartTLS;
    int TempoConexaoMs = 15000;
    int TempoLeituraMs = 20000; // longest wait with nothing moving once connected
    QString ArquivoCA;          // certificates to trust (PEM); empty: the system's
};

// The message as it goes on the wire: headers and body with CR LF line ends, ready for DATA.
// Raises ErroPrx when an attachment cannot be read or an address is unusable.
QByteArray MontarMensagemMime(const TMensagemEmail &m, const QDateTime &momento = QDateTime::currentDateTime());

// One send. True when the server took the message; otherwise erro says why.
bool EnviarSmtp(const TServidorSmtp &servidor, const TMensagemEmail &m, QString *erro = nullptr);

// The attempts EnviarEmail makes for a port text and its ssl flag: the given port with its
// security ("587" STARTTLS, "465" implicit TLS, any other port implicit TLS with ssl and
// STARTTLS without), then once the other configuration (587 with STARTTLS, or 465 with
// implicit TLS when the first was 587).
struct TTentativaSmtp
{
    int Porta = 0; // 0: the port text was not a port
    TSegurancaSmtp Seguranca = TSegurancaSmtp::StartTLS;
};
QList<TTentativaSmtp> TentativasEnvioEmail(const QString &porta, bool ssl);

// Sends with each attempt in turn (port and security replaced in base) until one succeeds.
// erro holds the last failure.
bool EnviarComTentativas(const TServidorSmtp &base, const QList<TTentativaSmtp> &tentativas,
                         const TMensagemEmail &m, QString *erro = nullptr);

// The suggestion mail's routine: destinatario1 is the recipient, the other three are copies
// (blank ones left out); anexos are attached when given and present. The sender is emitente,
// shown as "Prontivex - Fale Conosco", and logs in with emitente and senha. A failure of the
// first attempt is retried once with the other configuration; a second failure is shown
// ("Erro ao enviar E-Mail:") and gives false.
bool EnviarEmail(const QString &destinatario1, const QString &destinatario2, const QString &destinatario3,
                 const QString &destinatario4, const QString &assunto, const QString &Anexo,
                 const QString &Anexo2, const QString &mensagem, const QString &host, const QString &porta,
                 const QString &emitente, const QString &senha, bool ssl);
