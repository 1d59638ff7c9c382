#include "simuladorcontrolid.h"
#include "certificado.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Forcado {
    bool silencio = false;
    int status = 200;
    QByteArray corpo;
};

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Date of an AFD record: position 11 holds ddmmyyyy (Portaria 1510) or yyyy-mm-dd (671).
QDate dataRegistro(const QString &linha)
{
    if (linha.size() >= 20 && linha.at(14) == QLatin1Char('-'))
        return QDate::fromString(linha.mid(10, 10), QStringLiteral("yyyy-MM-dd"));
    if (linha.size() >= 18)
        return QDate::fromString(linha.mid(10, 8), QStringLiteral("ddMMyyyy"));
    return {};
}

// Header and trailer always travel; records are kept from the NSR or the date on.
QString filtrarAFD(const QString &afd, qint64 nsrInicial, const QDate &dataInicial)
{
    if (nsrInicial <= 0 && !dataInicial.isValid())
        return afd;
    const QString quebra = afd.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList saida;
    for (const QString &linha : afd.split(quebra)) {
        if (linha.isEmpty())
            continue;
        bool ok = false;
        const qint64 nsr = linha.left(9).toLongLong(&ok);
        const bool cabecalho = ok && nsr == 0;
        const bool trailer = ok && nsr == 999999999;
        if (!ok || cabecalho || trailer) {
            saida << linha;
            continue;
        }
        if (nsrInicial > 0 ? nsr >= nsrInicial : dataRegistro(linha) >= dataInicial)
            saida << linha;
    }
    return saida.join(quebra) + quebra;
}

}

struct SimuladorControlID::Impl {
    Opcoes opcoes;
    std::unique_ptr<httplib::Server> servidor;
    std::thread thread;
    int porta = 0;

    mutable std::mutex mutex;
    std::condition_variable acordar;
    bool parando = false;

    QString usuario = QStringLiteral("admin");
    QString senha = QStringLiteral("admin");
    QStringList sessoes;
    QString afd;
    QString afd671;
    bool temAfd671 = false;
    QList<RegistroAcesso> acessos;
    QList<QPair<qint64, QJsonValue>> cpfs;
    QMap<QString, Forcado> forcados;
    QList<Requisicao> requisicoes;

    void atender(const httplib::Request &req, httplib::Response &res);
    void responder(const Requisicao &r, httplib::Response &res);
};

void SimuladorControlID::Impl::atender(const httplib::Request &req, httplib::Response &res)
{
    Requisicao r;
    r.metodo = QString::fromStdString(req.method);
    r.rota = QString::fromStdString(req.matches[1]);
    for (const auto &p : req.params)
        r.consulta.insert(QString::fromStdString(p.first), QString::fromStdString(p.second));
    r.corpo = QByteArray::fromStdString(req.body);
    r.tipoConteudo = QString::fromStdString(req.get_header_value("Content-Type"));

    std::unique_lock lock(mutex);
    requisicoes << r;
    // The clock takes its requests as JSON POSTs; only the photo download is a GET.
    if (r.metodo == QLatin1String("GET") ? r.rota != QLatin1String("user_get_image")
                                         : r.tipoConteudo.section(QLatin1Char(';'), 0, 0).trimmed().compare(
                                               QLatin1String("application/json"), Qt::CaseInsensitive) != 0) {
        res.status = r.metodo == QLatin1String("GET") ? 405 : 415;
        return;
    }
    auto f = forcados.constFind(r.rota);
    if (f == forcados.constEnd())
        f = forcados.constFind(QString());
    if (f != forcados.constEnd()) {
        if (f->silencio) {
            acordar.wait(lock, [this] { return parando; });
            res.status = 503;
            return;
        }
        res.status = f->status;
        res.set_content(f->corpo.toStdString(), "application/json");
        return;
    }
    responder(r, res);
}

void SimuladorControlID::Impl::responder(const Requisicao &r, httplib::Response &res)
{
    const QJsonObject corpo = QJsonDocument::fromJson(r.corpo).object();
    auto erro = [&res](int status, const QString &texto) {
        res.status = status;
        res.set_content(json({{QStringLiteral("error"), texto}}).toStdString(), "application/json");
    };

    if (r.rota == QLatin1String("login")) {
        if (corpo.value(QStringLiteral("login")).toString() == usuario
            && corpo.value(QStringLiteral("password")).toString() == senha) {
            QString s;
            for (int i = 0; i < 24; ++i)
                s += QChar(QLatin1Char("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                           [QRandomGenerator::global()->bounded(62)]));
            sessoes << s;
            res.set_content(json({{QStringLiteral("session"), s}}).toStdString(), "application/json");
        } else {
            erro(400, QStringLiteral("Invalid login or password"));
        }
        return;
    }

    const QString sessao = r.consulta.value(QStringLiteral("session"));
    const bool valida = !sessao.isEmpty() && sessoes.contains(sessao);

    if (r.rota == QLatin1String("session_is_valid")) {
        res.set_content(json({{QStringLiteral("session_is_valid"), valida}}).toStdString(),
                        "application/json");
        return;
    }
    if (!valida) {
        erro(401, QStringLiteral("Not logged in"));
        return;
    }

    if (r.rota == QLatin1String("logout")) {
        sessoes.removeAll(sessao);
        res.set_content("{}", "application/json");
        return;
    }

    if (r.rota == QLatin1String("get_afd")) {
        const bool modo671 = r.consulta.value(QStringLiteral("mode")) == QLatin1String("671");
        const QString texto = modo671 && temAfd671 ? afd671 : afd;
        QDate data;
        qint64 nsr = 0;
        if (corpo.contains(QStringLiteral("initial_date"))) {
            const QJsonObject d = corpo.value(QStringLiteral("initial_date")).toObject();
            data = QDate(d.value(QStringLiteral("year")).toInt(), d.value(QStringLiteral("month")).toInt(),
                         d.value(QStringLiteral("day")).toInt());
            if (!data.isValid()) {
                erro(400, QStringLiteral("Invalid initial_date"));
                return;
            }
        } else if (corpo.contains(QStringLiteral("initial_nsr"))) {
            nsr = corpo.value(QStringLiteral("initial_nsr")).toInteger();
        }
        res.set_content(filtrarAFD(texto, nsr, data).toStdString(), "text/plain");
        return;
    }

    if (r.rota == QLatin1String("load_objects")) {
        const QString objeto = corpo.value(QStringLiteral("object")).toString();
        if (objeto == QLatin1String("access_logs")) {
            const QJsonObject onde = corpo.value(QStringLiteral("where")).toObject()
                                         .value(QStringLiteral("access_logs")).toObject();
            const qint64 idMin = onde.value(QStringLiteral("id")).toObject().value(QStringLiteral(">=")).toInteger();
            const qint64 timeMin = onde.value(QStringLiteral("time")).toObject().value(QStringLiteral(">=")).toInteger();
            QJsonArray lista;
            for (const RegistroAcesso &a : acessos) {
                if (a.id < idMin || a.time < timeMin)
                    continue;
                lista.append(QJsonObject{{QStringLiteral("id"), a.id},
                                         {QStringLiteral("time"), a.time},
                                         {QStringLiteral("event"), a.event},
                                         {QStringLiteral("device_id"), 1},
                                         {QStringLiteral("identifier_id"), 0},
                                         {QStringLiteral("user_id"), a.userId},
                                         {QStringLiteral("portal_id"), 1}});
            }
            res.set_content(json({{QStringLiteral("access_logs"), lista}}).toStdString(), "application/json");
            return;
        }
        if (objeto == QLatin1String("c_users")) {
            QJsonArray lista;
            for (const auto &c : cpfs)
                lista.append(QJsonObject{{QStringLiteral("user_id"), c.first}, {QStringLiteral("cpf"), c.second}});
            res.set_content(json({{QStringLiteral("c_users"), lista}}).toStdString(), "application/json");
            return;
        }
        erro(400, QStringLiteral("Invalid object"));
        return;
    }

    res.status = 404;
}

SimuladorControlID::SimuladorControlID() : SimuladorControlID(Opcoes{}) {}

SimuladorControlID::SimuladorControlID(const Opcoes &opcoes) : d(std::make_unique<Impl>())
{
    d->opcoes = opcoes;
}

SimuladorControlID::~SimuladorControlID()
{
    Parar();
}

bool SimuladorControlID::Iniciar(quint16 porta)
{
    Parar();
    {
        std::lock_guard lock(d->mutex);
        d->parando = false;
    }
    if (d->opcoes.https) {
        const CertificadoTeste cert = GerarCertificadoAutoassinado();
        if (!cert.valido())
            return false;
        const int tlsMaximo = d->opcoes.tlsMaximo;
        d->servidor = std::make_unique<httplib::SSLServer>([cert, tlsMaximo](SSL_CTX &ctx) {
            BIO *bc = BIO_new_mem_buf(cert.certificadoPem.constData(), int(cert.certificadoPem.size()));
            BIO *bk = BIO_new_mem_buf(cert.chavePem.constData(), int(cert.chavePem.size()));
            X509 *x = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
            EVP_PKEY *k = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
            const bool ok = x && k && SSL_CTX_use_certificate(&ctx, x) == 1
                            && SSL_CTX_use_PrivateKey(&ctx, k) == 1;
            X509_free(x);
            EVP_PKEY_free(k);
            BIO_free(bc);
            BIO_free(bk);
            if (tlsMaximo) {
                // an old clock: only old protocol versions, at the lowest security level
                SSL_CTX_set_security_level(&ctx, 0);
                SSL_CTX_set_min_proto_version(&ctx, TLS1_VERSION);
                SSL_CTX_set_max_proto_version(&ctx, tlsMaximo);
            }
            return ok;
        });
    } else {
        d->servidor = std::make_unique<httplib::Server>();
    }
    if (!d->servidor->is_valid())
        return false;
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->atender(req, res); };
    d->servidor->Post(R"(/([A-Za-z0-9_]+)\.fcgi)", handler);
    d->servidor->Get(R"(/([A-Za-z0-9_]+)\.fcgi)", handler);
    d->servidor->set_keep_alive_max_count(100);
    d->servidor->set_tcp_nodelay(true);

    d->porta = porta ? (d->servidor->bind_to_port("127.0.0.1", porta) ? porta : -1)
                     : d->servidor->bind_to_any_port("127.0.0.1");
    if (d->porta <= 0) {
        d->servidor.reset();
        return false;
    }
    // the socket already listens: connections wait in the backlog until the loop runs
    auto terminou = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([s = d->servidor.get(), terminou] {
        s->listen_after_bind();
        *terminou = true;
    });
    // stop() only acts on a running loop: wait for it, so Parar never hangs
    while (!d->servidor->is_running() && !*terminou)
        std::this_thread::yield();
    return true;
}

void SimuladorControlID::Parar()
{
    if (!d->servidor)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->parando = true;
    }
    d->acordar.notify_all();
    d->servidor->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->servidor.reset();
}

quint16 SimuladorControlID::Porta() const
{
    return quint16(d->porta > 0 ? d->porta : 0);
}

bool SimuladorControlID::Https() const
{
    return d->opcoes.https;
}

QString SimuladorControlID::Endereco() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(d->opcoes.https ? "https" : "http").arg(Porta());
}

void SimuladorControlID::DefinirLogin(const QString &usuario, const QString &senha)
{
    std::lock_guard lock(d->mutex);
    d->usuario = usuario;
    d->senha = senha;
}

void SimuladorControlID::InvalidarSessoes()
{
    std::lock_guard lock(d->mutex);
    d->sessoes.clear();
}

QStringList SimuladorControlID::SessoesValidas() const
{
    std::lock_guard lock(d->mutex);
    return d->sessoes;
}

void SimuladorControlID::DefinirAFD(const QString &texto)
{
    std::lock_guard lock(d->mutex);
    d->afd = texto;
}

void SimuladorControlID::DefinirAFD671(const QString &texto)
{
    std::lock_guard lock(d->mutex);
    d->afd671 = texto;
    d->temAfd671 = true;
}

void SimuladorControlID::AdicionarRegistroAcesso(const RegistroAcesso &r)
{
    std::lock_guard lock(d->mutex);
    d->acessos << r;
}

void SimuladorControlID::AdicionarCpf(qint64 userId, const QJsonValue &cpf)
{
    std::lock_guard lock(d->mutex);
    d->cpfs.append({userId, cpf});
}

void SimuladorControlID::ForcarResposta(const QString &rota, int status, const QByteArray &corpo)
{
    std::lock_guard lock(d->mutex);
    d->forcados.insert(rota, Forcado{false, status, corpo});
}

void SimuladorControlID::Silenciar(const QString &rota)
{
    std::lock_guard lock(d->mutex);
    d->forcados.insert(rota, Forcado{true, 0, {}});
}

void SimuladorControlID::LimparForcados()
{
    std::lock_guard lock(d->mutex);
    d->forcados.clear();
}

QList<SimuladorControlID::Requisicao> SimuladorControlID::Requisicoes() const
{
    std::lock_guard lock(d->mutex);
    return d->requisicoes;
}

QStringList SimuladorControlID::Rotas() const
{
    std::lock_guard lock(d->mutex);
    QStringList r;
    for (const auto &q : d->requisicoes)
        r << q.rota;
    return r;
}

void SimuladorControlID::LimparRequisicoes()
{
    std::lock_guard lock(d->mutex);
    d->requisicoes.clear();
}
