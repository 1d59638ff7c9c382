/*
 * Runs HTTP and HTTPS requests through one reusable libcurl easy handle per THttpCliente and
 * returns a TRespostaHttp instead of throwing. executar checks the address, resets and configures
 * the handle from TOpcoesHttp, and hands four callbacks the address of a per-call Transferencia.
 * aoEscrever collects the body or streams it to a QSaveFile, and aoCabecalho keeps the last header
 * block. aoProgredir applies cancel, least speed and read time-out, and aoConectar marks when
 * those timers begin to count. After the transfer, the flags set by the callbacks choose the
 * TFalhaHttp reason ahead of libcurl's code.
 */
#include "core/rede/httpcliente.h"

#include "core/rede/falhacurl.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QUrl>

#include <cerrno>
#include <curl/curl.h>
#include <mutex>

namespace {

void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on executar's stack, and every callback gets its address, so it must outlive
// curl_easy_perform.
struct Transferencia {
    CURL *curl = nullptr;
    TRespostaHttp *resposta = nullptr;
    QSaveFile *arquivo = nullptr;
    bool falhaArquivo = false;
    // read time-out: no byte moving for this long once connected
    qint64 limiteLeituraMs = 0;
    QElapsedTimer parado;
    curl_off_t ultimoMovido = -1;
    bool esgotouLeitura = false;
    // least speed: bytes that must move in each window once connected
    qint64 minimoJanela = 0;
    qint64 janelaMs = 0;
    QElapsedTimer janela;
    curl_off_t movidoNaJanela = -1;
    bool lentoDemais = false;
    bool conectado = false;   // set per transfer, also on a reused connection
    const TProgresso *progresso = nullptr;
    bool cancelado = false;
    qint64 corpoMaximo = 0;
    bool grandeDemais = false;
};

size_t aoEscrever(char *dados, size_t tamanho, size_t n, void *usuario)
{
    auto *t = static_cast<Transferencia *>(usuario);
    const size_t total = tamanho * n;
    // With a file, only a 2xx body is written to it; any other body goes to Corpo, so the caller
    // can still read an error page.
    if (t->arquivo) {
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status < 300) {
            if (t->arquivo->write(dados, qint64(total)) != qint64(total)) {
                t->falhaArquivo = true;
                // Returning less than total makes libcurl stop with CURLE_WRITE_ERROR.
                return 0;
            }
            return total;
        }
    }
    // Zero means no limit, and the limit covers only the memory body. Example: with a limit of
    // 1000, 900 bytes held and a chunk of 200, 1100 exceeds it and the transfer stops.
    if (t->corpoMaximo > 0 && t->resposta->Corpo.size() + qint64(total) > t->corpoMaximo) {
        t->grandeDemais = true;
        return 0;
    }
    t->resposta->Corpo.append(dados, qsizetype(total));
    return total;
}

size_t aoCabecalho(char *dados, size_t tamanho, size_t n, void *usuario)
{
    auto *t = static_cast<Transferencia *>(usuario);
    const size_t total = tamanho * n;
    // The blank line ending a block and a line without ':' (or starting with it) are skipped;
    // repeated names are kept in order.
    const QByteArray linha = QByteArray(dados, qsizetype(total)).trimmed();
    if (linha.startsWith("HTTP/")) {
        // a new status line (after 100 Continue or a redirect) starts a new header block
        t->resposta->LinhaStatus = linha;
        t->resposta->Cabecalhos.clear();
    } else if (!linha.isEmpty()) {
        const int p = linha.indexOf(':');
        if (p > 0)
            t->resposta->Cabecalhos.append({linha.left(p).trimmed(), linha.mid(p + 1).trimmed()});
    }
    return total;
}

int aoProgredir(void *usuario, curl_off_t total, curl_off_t baixado, curl_off_t, curl_off_t enviado)
{
    auto *t = static_cast<Transferencia *>(usuario);
    // The progress callback sees download bytes only; returning false cancels, and any non-zero
    // return here makes libcurl end with CURLE_ABORTED_BY_CALLBACK.
    if (t->progresso && *t->progresso && !(*t->progresso)(qint64(baixado), qint64(total))) {
        t->cancelado = true;
        return 1;
    }
    const curl_off_t movido = baixado + enviado;
    // The first call after connecting sets the baseline. Then, each time a window passes, the
    // bytes moved in it (up and down) are compared with the minimum. Example: 100 B/s over 5000 ms
    // gives 500 bytes, and fewer than 500 in 5 s stops the transfer.
    if (t->janelaMs > 0 && t->conectado) {
        if (t->movidoNaJanela < 0) {
            t->movidoNaJanela = movido;
            t->janela.restart();
        } else if (t->janela.elapsed() >= t->janelaMs) {
            if (movido - t->movidoNaJanela < t->minimoJanela) {
                t->lentoDemais = true;
                return 1;
            }
            t->movidoNaJanela = movido;
            t->janela.restart();
        }
    }
    if (t->limiteLeituraMs <= 0)
        return 0;
    // ultimoMovido is -1 before connecting, so the first call after connecting always restarts the
    // timer, and counting starts from there.
    if (!t->conectado || movido != t->ultimoMovido) {
        // still connecting (the connect time-out rules there) or bytes moved
        t->ultimoMovido = t->conectado ? movido : -1;
        t->parado.restart();
        return 0;
    }
    if (t->parado.elapsed() >= t->limiteLeituraMs) {
        t->esgotouLeitura = true;
        return 1;
    }
    return 0;
}

// The pre-request callback runs once the connection is ready and just before the request is sent,
// including on a reused connection.
int aoConectar(void *usuario, char *, char *, int, int)
{
    static_cast<Transferencia *>(usuario)->conectado = true;
    return CURL_PREREQFUNC_OK;
}

// "30", "0,5": seconds as a user reads them
QString textoSegundos(int ms)
{
    // Example: 500 gives "0,5" and 30000 gives "30".
    return QString::number(ms / 1000.0, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// libcurl's failure in Portuguese; its own text goes to the error log with the address
// without query or credentials, for whoever looks into it.
QString FalhaTransporte(CURLcode c, const char *detalhe, const QByteArray &metodo, const QUrl &url)
{
    // User info, query and fragment are stripped before the address reaches the log.
    const QString endereco = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return FalhaEmPortugues(c, detalhe, QStringLiteral("HTTP"), 0, QStringLiteral("HttpCliente"),
                              QString::fromLatin1(metodo) + QLatin1Char(' ') + endereco);
}

}

// The first match wins, case-insensitive; a missing header and an empty value both give an empty
// array.
QByteArray TRespostaHttp::Cabecalho(const QByteArray &nome) const
{
    for (const auto &c : Cabecalhos)
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0)
            return c.second;
    return {};
}

QString TRespostaHttp::Descricao() const
{
    if (!Transportou())
        return MensagemFalha;
    if (!LinhaStatus.isEmpty())
        return QString::fromLatin1(LinhaStatus);
    return QStringLiteral("HTTP %1").arg(Status);
}

// The base class is built first, so Descricao reads resposta before it is moved into FResposta.
EErroHttp::EErroHttp(TRespostaHttp resposta)
    : ErroPrx(resposta.Descricao()), FResposta(std::move(resposta))
{
}

// Returns the same reference, so a call can be chained onto it.
const TRespostaHttp &ExigirSucesso(const TRespostaHttp &resposta)
{
    if (!resposta.Sucesso())
        throw EErroHttp(resposta);
    return resposta;
}

struct THttpCliente::Impl {
    CURL *curl = nullptr;
};

// Only the global init happens here; the handle is created by the first request.
THttpCliente::THttpCliente() : d(std::make_unique<Impl>())
{
    iniciarCurl();
}

THttpCliente::~THttpCliente()
{
    // Null when no request was ever made.
    if (d->curl)
        curl_easy_cleanup(d->curl);
}

TRespostaHttp THttpCliente::Get(const QString &url, const TCabecalhosHttp &cabecalhos)
{
    return Enviar("GET", url, {}, {}, cabecalhos);
}

TRespostaHttp THttpCliente::Post(const QString &url, const QByteArray &corpo,
                                 const QByteArray &tipoConteudo, const TCabecalhosHttp &cabecalhos)
{
    return Enviar("POST", url, corpo, tipoConteudo, cabecalhos);
}

namespace {

// curl is taken by reference so a handle created here stays in the client. curl_easy_reset on
// later calls clears the previous options and callbacks but keeps open connections for reuse.
TRespostaHttp executar(CURL *&curl, const TOpcoesHttp &op, const QByteArray &metodo,
                       const QString &url, const QByteArray &corpo, const QByteArray &tipoConteudo,
                       const TCabecalhosHttp &cabecalhos, QSaveFile *arquivo)
{
    TRespostaHttp r;
    const QUrl qurl(url, QUrl::StrictMode);
    const QString esquema = qurl.scheme().toLower();
    // Only http and https with a host pass; anything else fails without touching libcurl.
    if (!qurl.isValid() || qurl.host().isEmpty() || (esquema != "http" && esquema != "https")) {
        r.Falha = TFalhaHttp::EnderecoInvalido;
        r.MensagemFalha = QStringLiteral("Endereço inválido.");
        return r;
    }
    if (!curl)
        curl = curl_easy_init();
    else
        curl_easy_reset(curl);
    if (!curl) {
        r.Falha = TFalhaHttp::FalhaRede;
        r.MensagemFalha = QStringLiteral("Não foi possível iniciar o cliente HTTP.");
        return r;
    }

    Transferencia t;
    t.curl = curl;
    t.resposta = &r;
    t.arquivo = arquivo;
    t.limiteLeituraMs = op.TempoLeituraMs;
    t.progresso = &op.Progresso;
    t.corpoMaximo = op.CorpoMaximo;
    t.parado.start();
    // Least speed applies only when both values are positive, and the per-window minimum is at
    // least 1 byte.
    if (op.VelocidadeMinima > 0 && op.JanelaVelocidadeMs > 0) {
        t.janelaMs = op.JanelaVelocidadeMs;
        t.minimoJanela = qMax<qint64>(1, op.VelocidadeMinima * op.JanelaVelocidadeMs / 1000);
    }

    // libcurl writes its text into this buffer during perform; it lives in this frame until then.
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = qurl.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay on http or https, at most 10 of them.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, op.SeguirRedirecionamentos ? 1L : 0L);
    if (op.SeguirRedirecionamentos) {
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    }
    if (!op.AgenteUsuario.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, op.AgenteUsuario.constData());
    // proxies of the environment are not used: peers are reached directly
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, op.TempoConexaoMs)));
    // Zero or less leaves no overall ceiling.
    if (op.TempoTotalMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(op.TempoTotalMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, aoEscrever);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, aoCabecalho);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    // The transfer-info callback runs only with progress turned on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, aoProgredir);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, aoConectar);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &t);

    if (op.PermitirTLSAntigo) {
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_0));
        // OpenSSL's default security level refuses TLS 1.0/1.1 on its own
        curl_easy_setopt(curl, CURLOPT_SSL_CIPHER_LIST, "DEFAULT:@SECLEVEL=0");
    } else {
        // Sets the lowest TLS version accepted; the old-TLS branch lowers it to 1.0.
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, op.VerificarCertificado ? 1L : 0L);
    // 2 makes libcurl check that the certificate names the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, op.VerificarCertificado ? 2L : 0L);
    const QByteArray ca = op.ArquivoCA.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());

    curl_slist *lista = nullptr;
    // An empty "Expect:" removes the Expect: 100-continue libcurl would add for large bodies.
    lista = curl_slist_append(lista, "Expect:");
    // Every method but GET and HEAD sends a body, even an empty one of size 0.
    const bool temCorpo = metodo != "GET" && metodo != "HEAD";
    // A Content-Type among the caller's headers takes its place in their order.
    bool tipoProprio = false;
    // op.Cabecalhos come first, then this call's; both are sent, with no merging of duplicates.
    for (const auto &c : op.Cabecalhos + cabecalhos)
        tipoProprio = tipoProprio || c.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    if (temCorpo && !tipoProprio) {
        // The tipoConteudo argument wins over op.TipoConteudo.
        const QByteArray tipo = "Content-Type: " + (tipoConteudo.isEmpty() ? op.TipoConteudo : tipoConteudo);
        lista = curl_slist_append(lista, tipo.constData());
    }
    for (const auto &c : op.Cabecalhos + cabecalhos) {
        const QByteArray linha = c.first + ": " + c.second;
        lista = curl_slist_append(lista, linha.constData());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);

    // metodo is already upper-case, since Enviar upper-cases it.
    if (metodo == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (metodo == "HEAD") {
        // the reply announces a body that never comes
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (metodo == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, metodo.constData());
    }
    if (temCorpo) {
        // With the size given, bytes after a zero byte are still sent. POSTFIELDS reads corpo's
        // buffer during perform, and corpo lives until executar returns.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corpo.constData());
    }

    const CURLcode c = curl_easy_perform(curl);
    curl_slist_free_all(lista);

    long status = 0;
    // The status is read even on failure; the failure path clears it again below.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    r.Status = int(status);

    if (c == CURLE_OK)
        return r;

    // The logged Portuguese phrase is the default message; the branches below replace it in order.
    // Every stop made by a callback returns the same libcurl code, so the flags are checked first.
    r.MensagemFalha = FalhaTransporte(c, erro, metodo, qurl);
    if (t.cancelado) {
        r.Falha = TFalhaHttp::Cancelado;
        r.MensagemFalha = QStringLiteral("Transferência cancelada.");
    } else if (t.lentoDemais) {
        r.Falha = TFalhaHttp::LentoDemais;
        r.MensagemFalha = QStringLiteral("Transferência lenta demais: menos de %1 bytes em %2 s")
                              .arg(t.minimoJanela)
                              .arg(textoSegundos(op.JanelaVelocidadeMs));
    } else if (c == CURLE_OPERATION_TIMEDOUT && op.TempoTotalMs > 0
               && (t.conectado || op.TempoTotalMs < op.TempoConexaoMs)) {
        // once connected only the ceiling times out in libcurl (the read time-out is ours);
        // before, the shorter of the two limits ran out
        r.Falha = TFalhaHttp::TempoTotalEsgotado;
        r.MensagemFalha = QStringLiteral("A chamada passou do tempo total de %1 s")
                              .arg(textoSegundos(op.TempoTotalMs));
    } else if (t.grandeDemais) {
        r.Falha = TFalhaHttp::RespostaGrandeDemais;
        r.MensagemFalha = QStringLiteral("A resposta passou de %1 bytes e foi interrompida.").arg(op.CorpoMaximo);
    } else if (t.esgotouLeitura) {
        r.Falha = TFalhaHttp::TempoEsgotado;
        r.MensagemFalha = QStringLiteral("Nenhuma resposta em %1 ms").arg(op.TempoLeituraMs);
    } else if (t.falhaArquivo || (arquivo && c == CURLE_WRITE_ERROR)) {
        r.Falha = TFalhaHttp::ArquivoLocal;
        r.MensagemFalha = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(arquivo->fileName(), arquivo->errorString());
    } else if (c == CURLE_OPERATION_TIMEDOUT) {
        r.Falha = TFalhaHttp::TempoEsgotado;
    } else if (c == CURLE_COULDNT_CONNECT) {
        // The system error tells a refused connection from one that timed out.
        long sistema = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &sistema);
        r.Falha = sistema == ECONNREFUSED ? TFalhaHttp::ConexaoRecusada
                  : sistema == ETIMEDOUT  ? TFalhaHttp::TempoEsgotado
                                          : TFalhaHttp::FalhaRede;
    } else if (c == CURLE_COULDNT_RESOLVE_HOST) {
        r.Falha = TFalhaHttp::EnderecoNaoEncontrado;
    } else if (ErroTlsCurl(c)) {
        r.Falha = TFalhaHttp::FalhaTLS;
    } else if (c == CURLE_URL_MALFORMAT || c == CURLE_UNSUPPORTED_PROTOCOL) {
        r.Falha = TFalhaHttp::EnderecoInvalido;
    } else {
        r.Falha = TFalhaHttp::FalhaRede;
    }
    // A failed transfer never carries a status or status line, even if part of a reply arrived.
    r.Status = 0;
    r.LinhaStatus.clear();
    return r;
}

}

TRespostaHttp THttpCliente::Enviar(const QByteArray &metodo, const QString &url,
                                   const QByteArray &corpo, const QByteArray &tipoConteudo,
                                   const TCabecalhosHttp &cabecalhos)
{
    // The upper-cased method makes "get" and "GET" alike; no file is used.
    return executar(d->curl, FOpcoes, metodo.toUpper(), url, corpo, tipoConteudo, cabecalhos, nullptr);
}

TRespostaHttp THttpCliente::BaixarArquivo(const QString &url, const QString &caminho,
                                          const TCabecalhosHttp &cabecalhos)
{
    // QSaveFile writes to a temporary file. cancelWriting drops it on failure, leaving any file
    // already at caminho unchanged, and commit replaces it only on success.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        TRespostaHttp r;
        r.Falha = TFalhaHttp::ArquivoLocal;
        r.MensagemFalha = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString());
        return r;
    }
    TRespostaHttp r = executar(d->curl, FOpcoes, "GET", url, {}, {}, cabecalhos, &arquivo);
    if (!r.Sucesso()) {
        arquivo.cancelWriting();
        return r;
    }
    if (!arquivo.commit()) {
        r.Falha = TFalhaHttp::ArquivoLocal;
        r.MensagemFalha = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(caminho, arquivo.errorString());
    }
    return r;
}
