#include "simuladoratualizacao.h"

#include "certificado.h"

#include <QJsonDocument>
#include <QMap>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <atomic>
#include <mutex>
#include <thread>

struct SimuladorAtualizacao::Impl {
    Opcoes opcoes;
    CertificadoTeste certificado;
    std::unique_ptr<httplib::Server> servidor;
    std::thread thread;
    int porta = 0;

    mutable std::mutex mutex;
    QMap<QString, QJsonObject> programas;
    QMap<QString, QByteArray> arquivos;
    int statusForcado = 0;
    QByteArray corpoForcado;
    QList<Requisicao> requisicoes;

    bool autenticado(const httplib::Request &req) const
    {
        // Compares the whole header: for user "a" and password "b" it must be exactly "Basic
        // YTpi".
        const QByteArray esperado = "Basic " + (opcoes.usuario + QLatin1Char(':') + opcoes.senha).toUtf8().toBase64();
        return QByteArray::fromStdString(req.get_header_value("Authorization")) == esperado;
    }
};

SimuladorAtualizacao::SimuladorAtualizacao(const Opcoes &opcoes)
    : d(std::make_unique<Impl>())
{
    d->opcoes = opcoes;
    d->certificado = GerarCertificadoAutoassinado();
}

SimuladorAtualizacao::~SimuladorAtualizacao()
{
    Parar();
}

bool SimuladorAtualizacao::Iniciar(quint16 porta)
{
    Parar();
    if (d->opcoes.https) {
        if (!d->certificado.valido())
            return false;
        // The lambda keeps its own copy of the PEM data, so it does not reach back into d.
        const CertificadoTeste cert = d->certificado;
        d->servidor = std::make_unique<httplib::SSLServer>([cert](SSL_CTX &ctx) {
            BIO *bc = BIO_new_mem_buf(cert.certificadoPem.constData(), int(cert.certificadoPem.size()));
            BIO *bk = BIO_new_mem_buf(cert.chavePem.constData(), int(cert.chavePem.size()));
            X509 *x = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
            EVP_PKEY *k = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
            const bool ok = x && k && SSL_CTX_use_certificate(&ctx, x) == 1 && SSL_CTX_use_PrivateKey(&ctx, k) == 1;
            // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey take their own references, so the
            // parsed objects and the buffers are freed here in every case.
            X509_free(x);
            EVP_PKEY_free(k);
            BIO_free(bc);
            BIO_free(bk);
            return ok;
        });
    } else {
        d->servidor = std::make_unique<httplib::Server>();
    }
    if (!d->servidor->is_valid())
        return false;

    d->servidor->Get("/getversao", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(d->mutex);
        Requisicao r;
        r.metodo = QString::fromStdString(req.method);
        r.caminho = QString::fromStdString(req.path);
        r.projeto = QString::fromStdString(req.get_param_value("projeto"));
        // Every request is logged before the checks, so tests also see unauthenticated attempts.
        r.autenticado = d->autenticado(req);
        d->requisicoes << r;
        if (!r.autenticado) {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"atualizacao\"");
            return;
        }
        // A forced reply applies only after authentication succeeds, and to every project,
        // published or not; 0 means none.
        if (d->statusForcado) {
            res.status = d->statusForcado;
            res.set_content(d->corpoForcado.toStdString(), "application/json");
            return;
        }
        if (!d->programas.contains(r.projeto)) {
            res.status = 404;
            return;
        }
        res.set_content(QJsonDocument(d->programas.value(r.projeto)).toJson(QJsonDocument::Compact).toStdString(),
                        "application/json");
    });
    // Files are served without an authentication check and are logged with an empty projeto.
    d->servidor->Get(R"(/arquivos/([^/]+))", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(d->mutex);
        Requisicao r;
        r.metodo = QString::fromStdString(req.method);
        r.caminho = QString::fromStdString(req.path);
        d->requisicoes << r;
        const QString nome = QString::fromStdString(req.matches[1]);
        if (!d->arquivos.contains(nome)) {
            res.status = 404;
            return;
        }
        const QByteArray dados = d->arquivos.value(nome);
        res.set_content(std::string(dados.constData(), size_t(dados.size())), "application/zip");
    });

    // A given port either binds or gives -1; port 0 lets the system choose, and the chosen port is
    // kept.
    d->porta = porta ? (d->servidor->bind_to_port("127.0.0.1", porta) ? porta : -1)
                     : d->servidor->bind_to_any_port("127.0.0.1");
    if (d->porta <= 0) {
        d->servidor.reset();
        return false;
    }
    // Set when listen_after_bind returns, so the wait below also ends if the loop stops without
    // ever running.
    auto terminou = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([s = d->servidor.get(), terminou] {
        s->listen_after_bind();
        *terminou = true;
    });
    // Returns only once stop() can reach a running loop, which keeps Parar from blocking on join.
    while (!d->servidor->is_running() && !*terminou)
        std::this_thread::yield();
    return true;
}

void SimuladorAtualizacao::Parar()
{
    if (!d->servidor)
        return;
    // Ends listen_after_bind on the server thread; join then waits for it before the server object
    // is destroyed.
    d->servidor->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->servidor.reset();
}

quint16 SimuladorAtualizacao::Porta() const
{
    // 0 when not listening or when binding failed.
    return quint16(d->porta > 0 ? d->porta : 0);
}

QString SimuladorAtualizacao::Endereco() const
{
    // Ends with '/', so callers append "arquivos/<name>" directly.
    return QStringLiteral("%1://127.0.0.1:%2/").arg(d->opcoes.https ? QStringLiteral("https") : QStringLiteral("http")).arg(Porta());
}

QByteArray SimuladorAtualizacao::CertificadoPem() const
{
    return d->certificado.certificadoPem;
}

void SimuladorAtualizacao::Publicar(const QString &projeto, const QJsonObject &programa)
{
    std::lock_guard lock(d->mutex);
    // A later call for the same project replaces the earlier object.
    d->programas.insert(projeto, programa);
}

void SimuladorAtualizacao::ForcarResposta(int status, const QByteArray &corpo)
{
    std::lock_guard lock(d->mutex);
    // Status 0 turns the forced reply off again.
    d->statusForcado = status;
    d->corpoForcado = corpo;
}

void SimuladorAtualizacao::DefinirArquivo(const QString &nome, const QByteArray &dados)
{
    std::lock_guard lock(d->mutex);
    d->arquivos.insert(nome, dados);
}

QList<SimuladorAtualizacao::Requisicao> SimuladorAtualizacao::Requisicoes() const
{
    std::lock_guard lock(d->mutex);
    return d->requisicoes;
}
