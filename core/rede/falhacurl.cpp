/*
 * Turns libcurl result codes into short lower-case Portuguese phrases shared by the HTTP and SMTP
 * clients. ErroTlsCurl groups the codes of the secure connection. FalhaEmPortugues picks a phrase
 * for each code and falls back to that grouping. For an SMTP refusal it replaces the phrase, and
 * it writes libcurl's English text only to the error log.
 */
#include "core/rede/falhacurl.h"

#include "core/base/errorlog.h"

// Also used by the HTTP client to classify FalhaTLS. In FalhaEmPortugues, PEER_FAILED_VERIFICATION
// and USE_SSL_FAILED have phrases of their own, while the rest of this group share the generic TLS
// phrase in the default branch.
bool ErroTlsCurl(CURLcode c)
{
    switch (c) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

QString FalhaEmPortugues(CURLcode c, const char *detalhe, const QString &protocolo, long resposta,
                         const QString &modulo, const QString &onde)
{
    // Only the "SMTP" protocol name enables the refusal override below.
    const bool smtp = protocolo == QLatin1String("SMTP");
    QString texto;
    switch (c) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        texto = QStringLiteral("endereço inválido");
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        texto = QStringLiteral("o endereço não foi encontrado na rede");
        break;
    case CURLE_COULDNT_CONNECT:
        texto = QStringLiteral("não foi possível conectar ao endereço");
        break;
    // The HTTP/2 and content-encoding codes are told as a protocol violation named after
    // protocolo.
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        texto = QStringLiteral("a resposta recebida não segue o protocolo %1").arg(protocolo);
        break;
    case CURLE_PARTIAL_FILE:
        texto = QStringLiteral("a resposta terminou antes do tamanho anunciado");
        break;
    case CURLE_WRITE_ERROR:
        texto = QStringLiteral("falha ao guardar os dados recebidos");
        break;
    case CURLE_READ_ERROR:
        texto = QStringLiteral("falha ao ler os dados a enviar");
        break;
    case CURLE_OUT_OF_MEMORY:
        texto = QStringLiteral("memória insuficiente");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        texto = QStringLiteral("tempo esgotado");
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        texto = QStringLiteral("transferência interrompida");
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        texto = QStringLiteral("redirecionamentos demais");
        break;
    case CURLE_GOT_NOTHING:
        texto = QStringLiteral("a conexão foi encerrada sem nenhuma resposta");
        break;
    case CURLE_SEND_ERROR:
        texto = QStringLiteral("falha ao enviar os dados: a conexão foi interrompida");
        break;
    case CURLE_RECV_ERROR:
        texto = QStringLiteral("falha ao receber os dados: a conexão foi interrompida");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        texto = QStringLiteral("o certificado do servidor não é confiável");
        break;
    case CURLE_USE_SSL_FAILED:
        texto = QStringLiteral("o servidor não oferece conexão segura (TLS)");
        break;
    // Both codes mean credentials refused, and the SMTP refusal override below never replaces
    // them.
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        texto = QStringLiteral("o servidor recusou o usuário ou a senha");
        break;
    case CURLE_FILESIZE_EXCEEDED:
        texto = QStringLiteral("a resposta é maior do que o permitido");
        break;
    default:
        // Any code not listed falls here: the TLS group gets its own phrase, anything else the
        // generic network phrase.
        texto = ErroTlsCurl(c) ? QStringLiteral("falha na conexão segura (TLS)")
                               : QStringLiteral("falha de comunicação de rede");
    }
    // An SMTP server answers a refused sender, recipient or message (and a refused session)
    // with a code of 400 or more; libcurl reports it as a failure to send or an odd reply.
    if (smtp && resposta >= 400 && c != CURLE_LOGIN_DENIED && c != CURLE_AUTH_ERROR
        && (c == CURLE_SEND_ERROR || c == CURLE_RECV_ERROR || c == CURLE_WEIRD_SERVER_REPLY))
        texto = QStringLiteral("o servidor recusou o envio");
    // our own stops (time-outs, least speed, cancel) say more in their own texts
    if (c != CURLE_ABORTED_BY_CALLBACK) {
        // libcurl's error buffer is preferred when it holds text; otherwise curl_easy_strerror
        // gives the generic text for the code.
        const QString ingles = detalhe && detalhe[0] ? QString::fromUtf8(detalhe).trimmed()
                                                     : QString::fromUtf8(curl_easy_strerror(c));
        // The log line joins the Portuguese phrase, the numeric CURLcode and libcurl's text; the
        // returned phrase never carries libcurl's text.
        GravarLogErro(modulo, QString(), onde, QStringLiteral("%1 (libcurl %2: %3)").arg(texto).arg(int(c)).arg(ingles));
    }
    return texto;
}
