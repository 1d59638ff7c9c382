/*
 * Builds a MIME message from a TMensagemEmail and sends it through libcurl's SMTP client.
 * MontarMensagemMime writes the headers, passing each value through limpar and, where it is not
 * printable ASCII, through RFC 2047 or RFC 2231 encoding. It then adds a base64 text part, wrapped
 * in multipart/mixed only when there are attachments. EnviarSmtp checks the server, builds the
 * message and the envelope addresses before connecting, and streams the finished bytes from a read
 * callback. TentativasEnvioEmail and EnviarComTentativas turn a port text into two port/security
 * attempts tried in order, and EnviarEmail fills both structures from loose strings and shows the
 * last error.
 */
#include "core/rede/email.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/rede/falhacurl.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUrl>

#include <curl/curl.h>
#include <mutex>

namespace {

// std::call_once runs curl_global_init a single time per process; a second thread arriving
// meanwhile waits until it returns.
void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value on one line: CR, LF and the other control characters become nothing (tab a
// blank), so a value can never start a header of its own.
QString limpar(const QString &valor)
{
    QString r;
    r.reserve(valor.size());
    // Non-ASCII letters are at or above 0x20 and pass through, so accents survive. Example:
    // "Olá\r\nBcc: x" becomes "OláBcc: x".
    for (QChar c : valor) {
        if (c == QLatin1Char('\t'))
            r += QLatin1Char(' ');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            r += c;
    }
    return r;
}

// An empty string passes, since the loop never finds a character outside 0x20..0x7E.
bool asciiImprimivel(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// An address as it may stand in a header and in MAIL FROM / RCPT TO: local@domain with no
// blank, no angle bracket, no control character.
QByteArray endereco(const QString &texto)
{
    const QString a = texto.trimmed();
    // The last '@' is taken, so the local part may itself hold an '@'. It must be neither the
    // first nor the last character: "a@b" passes (1 < 2), while "@b" and "a@" fail.
    const int arroba = a.lastIndexOf(QLatin1Char('@'));
    bool ok = arroba > 0 && arroba < a.size() - 1 && asciiImprimivel(a);
    for (QChar c : a)
        if (c == QLatin1Char(' ') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',')
            || c == QLatin1Char('"') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            ok = false;
    // The rejected text goes through limpar before it enters the message, so the error text stays
    // on one line; the header says this raises ErroPrx.
    if (!ok)
        Falhar(QStringLiteral("Endereço de e-mail inválido: %1").arg(limpar(a)));
    return a.toLatin1();
}

// RFC 2047 encoded words ("=?UTF-8?B?...?="), each at most 75 characters and cut between
// characters, joined by a folding line break.
QByteArray palavrasCodificadas(const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    QList<QByteArray> palavras;
    // 75 - len("=?UTF-8?B?") - len("?=") = 63 Base64 characters: 45 bytes at most.
    constexpr int maxBytes = 45;
    int i = 0;
    // Cuts every 45 bytes, which encodes to exactly 60 Base64 characters. Example: 100 ASCII bytes
    // give words of 45, 45 and 10 bytes. If a two-byte 'ã' sits at bytes 44-45, byte 45 is a
    // continuation byte (10xxxxxx), so fim backs up to 44 and 'ã' opens the next word. An empty
    // text gives an empty result.
    while (i < utf8.size()) {
        int fim = qMin(i + maxBytes, int(utf8.size()));
        // never split a UTF-8 sequence: back up to the start of a character
        while (fim < utf8.size() && fim > i && (uchar(utf8.at(fim)) & 0xC0) == 0x80)
            --fim;
        palavras << "=?UTF-8?B?" + utf8.mid(i, fim - i).toBase64() + "?=";
        i = fim;
    }
    // CR LF followed by a blank is a header fold, so every word after the first continues the same
    // header.
    return palavras.join("\r\n ");
}

// Unstructured text (Subject): as it is when plain ASCII, encoded otherwise.
QByteArray textoCabecalho(const QString &valor)
{
    const QString v = limpar(valor);
    // Plain ASCII goes as it is; the 900-character ceiling keeps "Subject: " plus the value under
    // the 998-character line limit of RFC 5322, and longer text is split into folded encoded words
    // instead.
    if (asciiImprimivel(v) && v.size() <= 900)
        return v.toLatin1();
    return palavrasCodificadas(v);
}

// A display name: a quoted string when plain ASCII, encoded words otherwise.
QByteArray nomeExibicao(const QString &valor)
{
    const QString v = limpar(valor).trimmed();
    if (asciiImprimivel(v)) {
        QByteArray q = v.toLatin1();
        // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes
        // are not doubled again. Example: Ana "A" becomes "Ana \"A\"".
        q.replace("\\", "\\\\").replace("\"", "\\\"");
        return "\"" + q + "\"";
    }
    return palavrasCodificadas(v);
}

QByteArray listaEnderecos(const QStringList &lista)
{
    QList<QByteArray> r;
    // Every address is checked by endereco, so one bad entry raises for the whole list.
    for (const QString &e : lista)
        r << endereco(e);
    return r.join(",\r\n ");
}

QByteArray base64EmLinhas(const QByteArray &dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray r;
    // Room for the Base64 text plus CR LF for each full 76-character line and one more for the
    // last. Example: 100 bytes give 136 characters, sent as lines of 76 and 60, 140 bytes in all.
    // Empty data gives nothing.
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (int i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

QByteArray corpoCrLf(const QString &texto)
{
    QString t = texto;
    // The order matters: CR LF first becomes LF, then lone CR becomes LF, and only then every LF
    // becomes CR LF. "a\r\nb\rc\n" thus ends as "a\r\nb\r\nc\r\n" with no doubled CR.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

QByteArray tipoAnexo(const QString &nome)
{
    // The suffix is compared in lower case, so "foto.JPG" is image/jpeg; an unknown or missing
    // suffix falls to application/octet-stream.
    const QString ext = QFileInfo(nome).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return "application/pdf";
    if (ext == QLatin1String("txt"))
        return "text/plain";
    if (ext == QLatin1String("xml"))
        return "application/xml";
    if (ext == QLatin1String("zip"))
        return "application/zip";
    if (ext == QLatin1String("png"))
        return "image/png";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

// filename parameter: quoted when plain ASCII, RFC 2231 (filename*=UTF-8''...) otherwise.
QByteArray parametroNome(const QByteArray &parametro, const QString &nome)
{
    const QString n = limpar(nome);
    if (asciiImprimivel(n)) {
        QByteArray q = n.toLatin1();
        q.replace("\\", "\\\\").replace("\"", "\\\"");
        return parametro + "=\"" + q + "\"";
    }
    // With empty exclude and include sets only unreserved characters stay as they are. Example:
    // "relatório.pdf" becomes filename*=UTF-8''relat%C3%B3rio.pdf.
    return parametro + "*=UTF-8''" + QUrl::toPercentEncoding(n, {}, {});
}

QByteArray dataRfc5322(const QDateTime &momento)
{
    // The C locale keeps the day and month names in English whatever the user's locale is.
    // Example: at UTC-3, offsetFromUtc is -10800 s, which is -180 min, written "-0300".
    const QDateTime local = momento.toLocalTime();
    const int deslocamento = local.offsetFromUtc() / 60;
    const QChar sinal = deslocamento < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int abs = qAbs(deslocamento);
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + ' '
           + QStringLiteral("%1%2%3").arg(sinal).arg(abs / 60, 2, 10, QLatin1Char('0')).arg(abs % 60, 2, 10, QLatin1Char('0')).toLatin1();
}

QByteArray aleatorioHex(int bytes)
{
    // Each byte comes from the system generator, and toHex doubles the length: 16 bytes give the
    // 32 hex digits of Message-ID, 12 give the 24 of the boundary.
    QByteArray r(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        r[i] = char(QRandomGenerator::system()->bounded(256));
    return r.toHex();
}

// A cursor over the finished message. dados must stay alive until curl_easy_perform returns.
struct Leitura {
    const QByteArray *dados = nullptr;
    qsizetype pos = 0;
};

size_t aoLer(char *destino, size_t tamanho, size_t n, void *usuario)
{
    auto *l = static_cast<Leitura *>(usuario);
    const qsizetype resta = l->dados->size() - l->pos;
    // Copies at most the buffer libcurl offers; a return of 0 once pos reaches the end tells
    // libcurl the upload is over. Example: a 10000-byte message with a 65536-byte buffer is sent
    // in one call, and the next call returns 0.
    const qsizetype q = qMin<qsizetype>(resta, qsizetype(tamanho * n));
    if (q > 0) {
        memcpy(destino, l->dados->constData() + l->pos, size_t(q));
        l->pos += q;
    }
    return size_t(q);
}

// The security label used in the error text; both STARTTLS modes read "TLS".
QString textoSeguranca(TSegurancaSmtp s)
{
    switch (s) {
    case TSegurancaSmtp::Nenhuma:
        return QStringLiteral("sem TLS");
    case TSegurancaSmtp::StartTLSSeOferecido:
    case TSegurancaSmtp::StartTLS:
        return QStringLiteral("TLS");
    case TSegurancaSmtp::TLSImplicito:
        return QStringLiteral("SSL");
    }
    return QString();
}

} // namespace

QByteArray MontarMensagemMime(const TMensagemEmail &m, const QDateTime &momento)
{
    // The sender is checked first, so an invalid sender raises before any header is written. Its
    // validity also guarantees a non-empty domain after '@' for Message-ID.
    const QByteArray remetente = endereco(m.Remetente);
    QByteArray h;
    h += "Date: " + dataRfc5322(momento) + "\r\n";
    // A blank display name leaves the bare "<address>" form.
    h += "From: " + (m.NomeRemetente.trimmed().isEmpty() ? QByteArray() : nomeExibicao(m.NomeRemetente) + " ")
         + "<" + remetente + ">\r\n";
    if (!m.ResponderPara.trimmed().isEmpty())
        h += "Reply-To: <" + endereco(m.ResponderPara) + ">\r\n";
    if (!m.Para.isEmpty())
        h += "To: " + listaEnderecos(m.Para) + "\r\n";
    if (!m.Copia.isEmpty())
        h += "Cc: " + listaEnderecos(m.Copia) + "\r\n";
    // Subject is always written, even empty.
    h += "Subject: " + textoCabecalho(m.Assunto) + "\r\n";
    h += "Message-ID: <" + aleatorioHex(16) + "@" + remetente.mid(remetente.lastIndexOf('@') + 1) + ">\r\n";
    h += "MIME-Version: 1.0\r\n";

    // The body is always base64, so no line length or character of Corpo can break the format. In
    // the single-part case these lines continue the top-level header block, and the blank line
    // ends it.
    const QByteArray texto = "Content-Type: text/plain; charset=UTF-8\r\n"
                             "Content-Transfer-Encoding: base64\r\n\r\n"
                             + base64EmLinhas(corpoCrLf(m.Corpo));
    if (m.Anexos.isEmpty())
        return h + texto;

    // '_' never occurs in Base64, so no encoded line can be mistaken for a boundary line.
    const QByteArray fronteira = "=_prx_" + aleatorioHex(12);
    QByteArray c = h + "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n";
    c += "This is a multi-part message in MIME format.\r\n";
    c += "--" + fronteira + "\r\n" + texto;
    for (const QString &caminho : m.Anexos) {
        QFile f(caminho);
        // An unreadable attachment raises and nothing is sent; a readable one is read whole into
        // memory by readAll.
        if (!f.open(QIODevice::ReadOnly))
            Falhar(QStringLiteral("Não foi possível ler o anexo %1: %2").arg(caminho, f.errorString()));
        const QString nome = QFileInfo(caminho).fileName();
        c += "--" + fronteira + "\r\n";
        c += "Content-Type: " + tipoAnexo(nome) + "; " + parametroNome("name", nome) + "\r\n";
        c += "Content-Transfer-Encoding: base64\r\n";
        c += "Content-Disposition: attachment; " + parametroNome("filename", nome) + "\r\n\r\n";
        c += base64EmLinhas(f.readAll());
    }
    c += "--" + fronteira + "--\r\n";
    return c;
}

// erro is written only on failure and keeps its old content on success; falhar stores the text and
// returns false.
bool EnviarSmtp(const TServidorSmtp &s, const TMensagemEmail &m, QString *erro)
{
    auto falhar = [&](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    const QString host = s.Host.trimmed();
    if (host.isEmpty())
        return falhar(QStringLiteral("Servidor SMTP não configurado."));
    if (s.Porta <= 0 || s.Porta > 65535)
        return falhar(QStringLiteral("Porta SMTP inválida."));

    QByteArray dados;
    QByteArray remetente;
    QList<QByteArray> destinatarios;
    // Building the message, reading attachments and checking every address all happen before
    // connecting. Any exception becomes the error text. Para and Copia each give one RCPT,
    // duplicates included.
    try {
        dados = MontarMensagemMime(m);
        remetente = endereco(m.Remetente);
        for (const QString &d : m.Para + m.Copia)
            destinatarios << endereco(d);
    } catch (...) {
        return falhar(TextoExcecaoAtual());
    }
    // This check comes after the message was built, so the attachments have already been read by
    // then.
    if (destinatarios.isEmpty())
        return falhar(QStringLiteral("Destinatário de e-mail não informado."));

    QUrl url;
    // smtps means TLS from the first byte; every other mode starts plain on smtp and may upgrade
    // through CURLOPT_USE_SSL below.
    url.setScheme(s.Seguranca == TSegurancaSmtp::TLSImplicito ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(s.Porta);
    if (!url.isValid() || url.host().isEmpty())
        return falhar(QStringLiteral("Servidor SMTP inválido."));

    iniciarCurl();
    CURL *curl = curl_easy_init();
    if (!curl)
        return falhar(QStringLiteral("Não foi possível iniciar o cliente SMTP."));

    char texto[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, texto);
    // Keeps libcurl from using signals for its time-outs, which is needed when sending runs off
    // the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // An empty proxy makes libcurl ignore proxy variables of the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // qMax turns zero or a negative value into 1 ms, so the value is never libcurl's "use the
    // default" 0.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, s.TempoConexaoMs)));
    // Nothing moving for the read time-out ends the send.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Milliseconds are rounded up to whole seconds: 20000 gives 20, 1500 gives 2, and 0 or less
    // gives 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(qMax(1, (s.TempoLeituraMs + 999) / 1000)));
    switch (s.Seguranca) {
    case TSegurancaSmtp::Nenhuma:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        break;
    case TSegurancaSmtp::StartTLSSeOferecido:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        break;
    case TSegurancaSmtp::StartTLS:
    case TSegurancaSmtp::TLSImplicito:
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    }
    // Converted to the local 8-bit encoding because libcurl opens it as a file name; when empty,
    // libcurl's default certificates apply.
    const QByteArray ca = s.ArquivoCA.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    const QByteArray usuario = s.Usuario.toUtf8();
    const QByteArray senha = s.Senha.toUtf8();
    if (!usuario.isEmpty() && !senha.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = "<" + remetente + ">";
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
    curl_slist *rcpt = nullptr;
    for (const QByteArray &d : std::as_const(destinatarios))
        rcpt = curl_slist_append(rcpt, ("<" + d + ">").constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);

    Leitura l{&dados, 0};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, aoLer);
    curl_easy_setopt(curl, CURLOPT_READDATA, &l);
    // The known size lets libcurl end DATA once aoLer has delivered every byte.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(dados.size()));

    const CURLcode c = curl_easy_perform(curl);
    long resposta = 0;
    // The server's last reply code is read before cleanup destroys the handle; the list and the
    // handle are freed on both outcomes.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    if (c == CURLE_OK)
        return true;
    // The server and how it was reached; never the user or the password.
    const QString servidor = QStringLiteral("%1:%2, %3").arg(host).arg(s.Porta).arg(textoSeguranca(s.Seguranca));
    QByteArray detalhe(texto);
    // The password is masked in libcurl's text in case the server's reply echoed it.
    if (!senha.isEmpty())
        detalhe.replace(senha, "****");
    QString motivo = FalhaEmPortugues(c, detalhe.constData(), QStringLiteral("SMTP"), resposta, QStringLiteral("Email"),
                                      QStringLiteral("SMTP ") + servidor);
    // FalhaEmPortugues returns lower case and never an empty text, so the first letter is raised
    // for a sentence of its own.
    motivo[0] = motivo.at(0).toUpper();
    const QString codigo = resposta >= 400 ? QStringLiteral("resposta %1; ").arg(resposta) : QString();
    // Example: "O servidor recusou o envio (resposta 550; host:587, TLS)."; with a reply below 400
    // the part "resposta ...; " is left out.
    return falhar(QStringLiteral("%1 (%2%3).").arg(motivo, codigo, servidor));
}

QList<TTentativaSmtp> TentativasEnvioEmail(const QString &porta, bool ssl)
{
    // The text is trimmed, so " 587 " counts as 587, but "0587" does not: toInt gives 587, yet p
    // is not "587", so security follows ssl.
    const QString p = porta.trimmed();
    bool ok = false;
    int numero = p.toInt(&ok);
    if (!ok || numero <= 0 || numero > 65535)
        numero = 0;
    // Examples: "587" gives 587 STARTTLS then 465 implicit TLS; "25" with ssl gives 25 implicit
    // TLS then 587 STARTTLS. "abc" gives port 0, which EnviarSmtp refuses as an invalid port
    // before 587 is tried.
    TTentativaSmtp primeira{numero, ssl ? TSegurancaSmtp::TLSImplicito : TSegurancaSmtp::StartTLS};
    if (p == QLatin1String("587"))
        primeira.Seguranca = TSegurancaSmtp::StartTLS;
    else if (p == QLatin1String("465"))
        primeira.Seguranca = TSegurancaSmtp::TLSImplicito;
    const TTentativaSmtp segunda = p == QLatin1String("587") ? TTentativaSmtp{465, TSegurancaSmtp::TLSImplicito}
                                                              : TTentativaSmtp{587, TSegurancaSmtp::StartTLS};
    return {primeira, segunda};
}

bool EnviarComTentativas(const TServidorSmtp &base, const QList<TTentativaSmtp> &tentativas,
                         const TMensagemEmail &m, QString *erro)
{
    QString ultimo;
    // Each attempt works on a copy of base, and each failure overwrites the previous text. An
    // empty list returns false with erro emptied.
    for (const TTentativaSmtp &t : tentativas) {
        TServidorSmtp s = base;
        s.Porta = t.Porta;
        s.Seguranca = t.Seguranca;
        if (EnviarSmtp(s, m, &ultimo)) {
            if (erro)
                erro->clear();
            return true;
        }
    }
    if (erro)
        *erro = ultimo;
    return false;
}

bool EnviarEmail(const QString &destinatario1, const QString &destinatario2, const QString &destinatario3,
                 const QString &destinatario4, const QString &assunto, const QString &Anexo,
                 const QString &Anexo2, const QString &mensagem, const QString &host, const QString &porta,
                 const QString &emitente, const QString &senha, bool ssl)
{
    TMensagemEmail m;
    m.Remetente = emitente.trimmed();
    m.NomeRemetente = QStringLiteral("Prontivex - Fale Conosco");
    m.Assunto = assunto;
    m.Corpo = mensagem;
    // Blank recipients are dropped and the rest trimmed; the first goes to To, the other three to
    // Cc.
    if (!destinatario1.trimmed().isEmpty())
        m.Para << destinatario1.trimmed();
    for (const QString &c : {destinatario2, destinatario3, destinatario4})
        if (!c.trimmed().isEmpty())
            m.Copia << c.trimmed();
    // Only paths naming an existing regular file are attached. A missing file is left out here
    // instead of making MontarMensagemMime raise.
    for (const QString &a : {Anexo, Anexo2})
        if (!a.isEmpty() && QFileInfo(a).isFile())
            m.Anexos << a;

    TServidorSmtp s;
    s.Host = host;
    // The sender address doubles as the login user; with an empty senha no authentication is
    // attempted.
    s.Usuario = emitente.trimmed();
    s.Senha = senha;
    s.ArquivoCA = Padrao(QStringLiteral("email/ca")).trimmed();
    QString erro;
    if (EnviarComTentativas(s, TentativasEnvioEmail(porta, ssl), m, &erro))
        return true;
    MostrarAlerta(QStringLiteral("Erro ao enviar E-Mail:\r\n") + erro, TAPressioneESC);
    return false;
}
