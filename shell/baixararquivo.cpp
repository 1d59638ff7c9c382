/*
 * Downloads a URL into memory with libcurl's easy interface. receber appends each chunk that
 * libcurl delivers to the QByteArray passed as write data. BaixarArquivoHttp sets up one handle,
 * limited to http and https even across redirects, runs the transfer and frees the handle, then
 * judges the result first by the curl code and then by the HTTP status.
 */
#include "shell/baixararquivo.h"

#include <curl/curl.h>

namespace {

// Returning the full byte count tells libcurl the chunk was taken; any smaller value would make
// the transfer fail.
size_t receber(char *ptr, size_t size, size_t nmemb, void *userdata)
{
    auto *destino = static_cast<QByteArray *>(userdata);
    destino->append(ptr, qsizetype(size * nmemb));
    return size * nmemb;
}

struct IniciarCurl {
    IniciarCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}

bool BaixarArquivoHttp(const QString &url, QByteArray &dados, QString *erro, long timeoutSegundos)
{
    // The function-local static runs curl_global_init once, on the first download, before any
    // handle is created.
    static IniciarCurl iniciar;
    dados.clear();
    CURL *curl = curl_easy_init();
    if (!curl) {
        if (erro)
            *erro = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
        return false;
    }
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/5.0 (compatible; Test)");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSegundos);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receber);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &dados);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Every failure path empties dados, so a caller never gets a partial body together with false.
    if (rc != CURLE_OK) {
        if (erro)
            *erro = QString::fromUtf8(curl_easy_strerror(rc));
        dados.clear();
        return false;
    }
    if (status >= 400) {
        if (erro)
            *erro = QStringLiteral("HTTP %1").arg(status);
        dados.clear();
        return false;
    }
    return true;
}
