#include "simuladorcontrolid.h"
#include "certificado.h"
#include "../limitepar.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Forced reply for a route: either a status, body and content type, or, with silencio, no answer
// until stop or the safety deadline, followed by 503.
struct Forcado {
    bool silencio = false;
    int status = 200;
    QByteArray corpo;
    QByteArray tipo = "application/json";
    int aPartirDe = 1; // the route's request (1-based) from which it applies
};

// A reply given once, to the first request of its route (and table) that comes.
struct FalhaUnica {
    QString rota;
    QString objeto; // the "object" of a generic-objects request; empty: any
    int status = 500;
    QByteArray corpo;
};

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Date of an AFD record: position 11 holds ddmmyyyy (Portaria 1510) or yyyy-mm-dd (671).
QDate dataRegistro(const QString &linha)
{
    // Index 14 is where the first '-' of yyyy-mm-dd falls when the date starts at index 10. Any
    // other line of 18 or more characters is read as ddmmyyyy, and shorter lines give an invalid
    // date.
    if (linha.size() >= 20 && linha.at(14) == QLatin1Char('-'))
        return QDate::fromString(linha.mid(10, 10), QStringLiteral("yyyy-MM-dd"));
    if (linha.size() >= 18)
        return QDate::fromString(linha.mid(10, 8), QStringLiteral("ddMMyyyy"));
    return {};
}

// Header and trailer always travel; records are kept from the NSR or the date on.
QString filtrarAFD(const QString &afd, qint64 nsrInicial, const QDate &dataInicial)
{
    // With no NSR and no date the text goes back unchanged, line breaks included.
    if (nsrInicial <= 0 && !dataInicial.isValid())
        return afd;
    // Keeps the file's own line break, CRLF if any appears, for both splitting and joining.
    const QString quebra = afd.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList saida;
    for (const QString &linha : afd.split(quebra)) {
        if (linha.isEmpty())
            continue;
        bool ok = false;
        // The first nine characters are the NSR; a line where they are not a number is kept as it
        // is.
        const qint64 nsr = linha.left(9).toLongLong(&ok);
        const bool cabecalho = ok && nsr == 0;
        const bool trailer = ok && nsr == 999999999;
        if (!ok || cabecalho || trailer) {
            saida << linha;
            continue;
        }
        // The NSR wins when both are given. For example, nsrInicial 3 over records 1 to 5 keeps
        // the header, records 3, 4 and 5, and the trailer.
        if (nsrInicial > 0 ? nsr >= nsrInicial : dataRegistro(linha) >= dataInicial)
            saida << linha;
    }
    // Empty lines were dropped, and the result always ends with exactly one line break.
    return saida.join(quebra) + quebra;
}

// Columns of the generic objects this device keeps; "inteiro" columns take whole JSON numbers,
// the others strings.
struct Coluna {
    const char *nome;
    bool inteiro;
};

// Built once. The column order matters, since create_objects assigns ids only to tables whose
// first column is "id".
const QMap<QString, QList<Coluna>> &esquema()
{
    static const QMap<QString, QList<Coluna>> e = {
        {QStringLiteral("users"), {{"id", true}, {"name", false}, {"registration", false}, {"password", false}}},
        {QStringLiteral("c_users"), {{"user_id", true}, {"cpf", false}}},
        {QStringLiteral("cards"), {{"id", true}, {"user_id", true}, {"value", true}}},
        {QStringLiteral("user_roles"), {{"user_id", true}, {"role", true}}},
        {QStringLiteral("access_logs"),
         {{"id", true}, {"time", true}, {"event", true}, {"device_id", true}, {"identifier_id", true},
          {"user_id", true}, {"portal_id", true}}},
    };
    return e;
}

// Values no two rows of a table share.
QStringList unicos(const QString &tabela)
{
    // Checked by verificar on every write: c_users and user_roles allow one row per user, cards
    // one per id and one per value, and every other table one per id.
    if (tabela == QLatin1String("c_users") || tabela == QLatin1String("user_roles"))
        return {QStringLiteral("user_id")};
    if (tabela == QLatin1String("cards"))
        return {QStringLiteral("id"), QStringLiteral("value")};
    return {QStringLiteral("id")};
}

bool inteiroJson(const QJsonValue &v, qint64 &saida)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Rejects fractions and magnitudes past 2^53 − 1, beyond which a double no longer holds every
    // integer. For example, 3.0 gives 3, while 3.5 and the string "3" fail.
    if (std::floor(d) != d || std::fabs(d) > 9007199254740991.0)
        return false;
    saida = qint64(d);
    return true;
}

bool comparar(const QJsonValue &a, const QString &op, const QJsonValue &b)
{
    int c = 0;
    // Two numbers compare as numbers and anything else as text, so 10 > 9 numerically but "10" <
    // "9" as text.
    if (a.isDouble() && b.isDouble())
        c = a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    else
        c = a.toVariant().toString().compare(b.toVariant().toString());
    if (op == QLatin1String(">="))
        return c >= 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String("!="))
        return c != 0;
    // Any operator not listed above, "=" included, means equality.
    return c == 0;
}

// "where": {"<table>": {"<column>": value or {"<op>": value}, ...}}; no where: every row.
bool casa(const QJsonObject &linha, const QJsonObject &onde)
{
    // Every column condition must hold, and an operator object may carry several: {"time": {">=":
    // 10, "<": 20}} matches 10 ≤ time < 20.
    for (auto it = onde.begin(); it != onde.end(); ++it) {
        const QJsonValue valor = linha.value(it.key());
        if (it.value().isObject()) {
            const QJsonObject ops = it.value().toObject();
            for (auto op = ops.begin(); op != ops.end(); ++op)
                if (!comparar(valor, op.key(), op.value()))
                    return false;
        } else if (!comparar(valor, QStringLiteral("="), it.value())) {
            return false;
        }
    }
    return true;
}

// The values of one row as the schema wants them; empty text when they do.
QString validarValores(const QString &tabela, const QJsonObject &valores)
{
    // An unknown table has no columns, so any value names an unknown column; columns left out are
    // not required.
    const QList<Coluna> colunas = esquema().value(tabela);
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        auto c = std::find_if(colunas.begin(), colunas.end(),
                              [&](const Coluna &x) { return it.key() == QLatin1String(x.nome); });
        if (c == colunas.end())
            return QStringLiteral("Unknown column %1.%2").arg(tabela, it.key());
        qint64 n = 0;
        // Integer columns take whole JSON numbers and the rest take strings, so {"id": "5"} fails.
        if (c->inteiro ? !inteiroJson(it.value(), n) : !it.value().isString())
            return QStringLiteral("Invalid value for %1.%2").arg(tabela, it.key());
    }
    return {};
}

QJsonObject usuarioParaResposta(const QJsonObject &u, bool comTemplates)
{
    QJsonObject r;
    // A field the user lacks is inserted as Undefined, which QJsonObject drops, so the field is
    // absent from the reply.
    for (const char *campo : {"code", "name", "registration", "rfid", "bars", "password", "admin"})
        r.insert(QLatin1String(campo), u.value(QLatin1String(campo)));
    // the document the user was registered with; none is no member at all
    for (const char *campo : {"pis", "cpf"})
        if (u.value(QLatin1String(campo)).toDouble() > 0)
            r.insert(QLatin1String(campo), u.value(QLatin1String(campo)));
    if (comTemplates)
        r.insert(QStringLiteral("templates"), u.value(QStringLiteral("templates")).toArray());
    return r;
}

}

// Holds all device state plus the server and its thread; every member from usuario down is read
// and written with mutex held.
struct SimuladorControlID::Impl {
    Opcoes opcoes;
    std::unique_ptr<httplib::Server> servidor;
    std::thread thread;
    int porta = 0;

    mutable std::mutex mutex;
    // Wakes replies held by Silenciar or Gotejar once parando is set.
    std::condition_variable acordar;
    bool parando = false;
    // Safety limit for held replies: their deadline comes from TLimitePar::Prazo(), Marcar is
    // called when a silenced wait reaches it, and LimiteSegurancaAtingido reads it back.
    TLimitePar limite;

    QString usuario = QStringLiteral("admin");
    QString senha = QStringLiteral("admin");
    // Tokens handed out by login; several may be valid at once.
    QStringList sessoes;
    QString afd;
    QString afd671;
    // Lets get_afd with mode=671 fall back to afd until DefinirAFD671 is called.
    bool temAfd671 = false;
    // Generic-object tables by name; a table appears on first use.
    QMap<QString, QList<QJsonObject>> objetos;
    QList<QJsonObject> usuariosRep;   // in code order
    QDateTime dataHora;               // invalid: the computer's time
    QJsonObject empresa{{QStringLiteral("name"), QString()}, {QStringLiteral("address"), QString()},
                        {QStringLiteral("cpf"), 0}, {QStringLiteral("cpf_cnpj"), 0}, {QStringLiteral("cei"), 0}};
    QJsonObject horarioVerao;
    qint64 papel = 0;
    QMap<qint64, QByteArray> fotos;
    // Keyed by route; the entry under the empty key applies to every route that has no entry of
    // its own.
    QMap<QString, Forcado> forcados;
    QList<FalhaUnica> falhasUnicas;
    QMap<QString, int> gotejados;     // route -> ms between bytes
    // When set, load_users wraps the offset around the user count.
    bool paginasEmCirculo = false;
    QList<Requisicao> requisicoes;

    bool idFace() const { return opcoes.personalidade == Personalidade::IdFace; }
    QDateTime agora() const { return dataHora.isValid() ? dataHora : QDateTime::currentDateTime(); }
    bool usuarioExiste(qint64 id) const;

    void atender(const httplib::Request &req, httplib::Response &res);
    void responder(const Requisicao &r, httplib::Response &res);
    bool rotaUsuarios(const Requisicao &r, const QJsonObject &corpo, httplib::Response &res);
    bool rotaAjustes(const Requisicao &r, const QJsonObject &corpo, httplib::Response &res);
    bool rotaFotos(const Requisicao &r, httplib::Response &res);
    bool rotaObjetos(const Requisicao &r, const QJsonObject &corpo, httplib::Response &res);
};

namespace {

void responderJson(httplib::Response &res, const QJsonObject &o)
{
    res.set_content(json(o).toStdString(), "application/json");
}

void responderErro(httplib::Response &res, int status, const QString &texto)
{
    res.status = status;
    responderJson(res, {{QStringLiteral("error"), texto}});
}

}

// The iDFace's people are rows of the users table, matched by id; the time clock's are usuariosRep
// entries, matched by code.
bool SimuladorControlID::Impl::usuarioExiste(qint64 id) const
{
    if (idFace()) {
        for (const QJsonObject &u : objetos.value(QStringLiteral("users")))
            if (u.value(QStringLiteral("id")).toInteger() == id)
                return true;
        return false;
    }
    for (const QJsonObject &u : usuariosRep)
        if (u.value(QStringLiteral("code")).toInteger() == id)
            return true;
    return false;
}

void SimuladorControlID::Impl::atender(const httplib::Request &req, httplib::Response &res)
{
    // Built before locking, since it reads only the request.
    Requisicao r;
    r.metodo = QString::fromStdString(req.method);
    r.rota = QString::fromStdString(req.matches[1]);
    for (const auto &p : req.params)
        r.consulta.insert(QString::fromStdString(p.first), QString::fromStdString(p.second));
    r.corpo = QByteArray::fromStdString(req.body);
    r.tipoConteudo = QString::fromStdString(req.get_header_value("Content-Type"));

    std::unique_lock lock(mutex);
    // Logged before any check, so rejected and forced requests also appear in Requisicoes and
    // count towards aPartirDe.
    requisicoes << r;
    // The device takes its requests as JSON POSTs; a photo goes up as raw bytes and comes
    // down with a GET.
    const QString tipo = r.tipoConteudo.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    const QString tipoEsperado = r.rota == QLatin1String("user_set_image") ? QStringLiteral("application/octet-stream")
                                                                           : QStringLiteral("application/json");
    // A GET is allowed only for user_get_image, else 405; a POST must carry the expected type,
    // else 415.
    if (r.metodo == QLatin1String("GET") ? r.rota != QLatin1String("user_get_image") : tipo != tipoEsperado) {
        res.status = r.metodo == QLatin1String("GET") ? 405 : 415;
        return;
    }
    // The body's "object" member, used to match one-shot failures aimed at a generic-objects
    // table.
    const QString objeto = QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("object")).toString();
    // The first matching one-shot failure answers and is removed, so several queued for one route
    // are used in order; one-shot failures take precedence over forced replies.
    for (qsizetype i = 0; i < falhasUnicas.size(); ++i) {
        const FalhaUnica &u = falhasUnicas.at(i);
        if (u.rota != r.rota || (!u.objeto.isEmpty() && u.objeto != objeto))
            continue;
        res.status = u.status;
        res.set_content(u.corpo.toStdString(), "application/json");
        falhasUnicas.removeAt(i);
        return;
    }
    // A route's own forced reply wins over the catch-all stored under the empty route.
    auto f = forcados.constFind(r.rota);
    if (f == forcados.constEnd())
        f = forcados.constFind(QString());
    // The log already holds this request, so the count is 1-based. With aPartirDe 3, the first two
    // requests of the route are answered normally and the third and later ones are forced.
    // LimparRequisicoes restarts the count.
    const auto vez = std::count_if(requisicoes.cbegin(), requisicoes.cend(),
                                   [&r](const Requisicao &q) { return q.rota == r.rota; });
    if (f != forcados.constEnd() && vez >= f->aPartirDe) {
        if (f->silencio) {
            // wait_until releases the mutex while waiting, so other requests and the test keep
            // running; only a wait that reaches the deadline without Parar is marked.
            if (!acordar.wait_until(lock, TLimitePar::Prazo(), [this] { return parando; }))
                limite.Marcar();
            res.status = 503;
            return;
        }
        res.status = f->status;
        res.set_content(f->corpo.toStdString(), f->tipo.toStdString());
        return;
    }
    responder(r, res);
    const int intervalo = gotejados.value(r.rota);
    // Trickle: the body goes out one byte per interval, then spaces follow. With a 10-byte body
    // and 50 ms, the reply itself takes about half a second.
    if (intervalo > 0) {
        auto corpo = std::make_shared<std::string>(std::move(res.body));
        res.body.clear();
        const std::string tipoResposta = res.get_header_value("Content-Type");
        // The type is moved from the headers to set_content_provider below.
        res.headers.erase("Content-Type");
        // the reply and then blanks, more than any trickle sends before the safety cap: it never
        // ends on its own
        const auto prazo = TLimitePar::Prazo();
        res.set_content_provider(corpo->size() + 1000000, tipoResposta,
                                 [this, corpo, intervalo, prazo](size_t inicio, size_t, httplib::DataSink &sink) {
                                     // Runs after the handler's lock is gone, so it locks again
                                     // only to wait; returning false ends the reply.
                                     std::unique_lock espera(mutex);
                                     if (acordar.wait_for(espera, std::chrono::milliseconds(intervalo),
                                                          [this] { return parando; }))
                                         return false;
                                     espera.unlock();
                                     if (limite.Passou(prazo))
                                         return false;
                                     const char c = inicio < corpo->size() ? (*corpo)[inicio] : ' ';
                                     return sink.write(&c, 1);
                                 });
    }
}

void SimuladorControlID::Impl::responder(const Requisicao &r, httplib::Response &res)
{
    // A body that is not a JSON object reads as an empty object.
    const QJsonObject corpo = QJsonDocument::fromJson(r.corpo).object();

    if (r.rota == QLatin1String("login")) {
        if (corpo.value(QStringLiteral("login")).toString() == usuario
            && corpo.value(QStringLiteral("password")).toString() == senha) {
            QString s;
            for (int i = 0; i < 24; ++i)
                s += QChar(QLatin1Char("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                           [QRandomGenerator::global()->bounded(62)]));
            // Each login adds a new token, and earlier tokens stay valid.
            sessoes << s;
            responderJson(res, {{QStringLiteral("session"), s}});
        } else {
            responderErro(res, 400, QStringLiteral("Invalid login or password"));
        }
        return;
    }

    const QString sessao = r.consulta.value(QStringLiteral("session"));
    // An empty or unknown session fails; session_is_valid reports that instead of refusing the
    // request.
    const bool valida = !sessao.isEmpty() && sessoes.contains(sessao);

    if (r.rota == QLatin1String("session_is_valid")) {
        responderJson(res, {{QStringLiteral("session_is_valid"), valida}});
        return;
    }
    if (!valida) {
        responderErro(res, 401, QStringLiteral("Not logged in"));
        return;
    }

    if (r.rota == QLatin1String("logout")) {
        // Removes every copy of the token; other sessions stay valid.
        sessoes.removeAll(sessao);
        responderJson(res, {});
        return;
    }

    if (r.rota == QLatin1String("get_afd") && !idFace()) {
        const bool modo671 = r.consulta.value(QStringLiteral("mode")) == QLatin1String("671");
        const QString texto = modo671 && temAfd671 ? afd671 : afd;
        QDate data;
        qint64 nsr = 0;
        // initial_date wins over initial_nsr; with neither, the whole AFD is sent.
        if (corpo.contains(QStringLiteral("initial_date"))) {
            const QJsonObject d = corpo.value(QStringLiteral("initial_date")).toObject();
            data = QDate(d.value(QStringLiteral("year")).toInt(), d.value(QStringLiteral("month")).toInt(),
                         d.value(QStringLiteral("day")).toInt());
            // A missing day, month or year reads as 0 and makes the date invalid.
            if (!data.isValid()) {
                responderErro(res, 400, QStringLiteral("Invalid initial_date"));
                return;
            }
        } else if (corpo.contains(QStringLiteral("initial_nsr"))) {
            nsr = corpo.value(QStringLiteral("initial_nsr")).toInteger();
        }
        res.set_content(filtrarAFD(texto, nsr, data).toStdString(), "text/plain");
        return;
    }

    // The first handler that claims the route answers it, and the rest are not called.
    if (rotaUsuarios(r, corpo, res) || rotaAjustes(r, corpo, res) || rotaFotos(r, res) || rotaObjetos(r, corpo, res))
        return;
    res.status = 404;
}

// The time clock's users, keyed by PIS, or by CPF with mode=671.
bool SimuladorControlID::Impl::rotaUsuarios(const Requisicao &r, const QJsonObject &corpo, httplib::Response &res)
{
    static const QStringList rotas = {"load_users", "count_users", "add_users", "update_users", "remove_users"};
    if (!rotas.contains(r.rota))
        return false;
    // The iDFace keeps users as generic objects, so these routes do not exist there.
    if (idFace()) {
        res.status = 404;
        return true;
    }
    const bool modo671 = r.consulta.value(QStringLiteral("mode")) == QLatin1String("671");
    const QString chave = modo671 ? QStringLiteral("cpf") : QStringLiteral("pis");
    // Finds a user's index by a numeric field, or -1 when none matches.
    auto acharPor = [this](const QString &campo, qint64 valor, int ignorar = -1) {
        for (int i = 0; i < usuariosRep.size(); ++i)
            if (i != ignorar && usuariosRep[i].value(campo).toInteger() == valor)
                return i;
        return -1;
    };

    if (r.rota == QLatin1String("load_users")) {
        // Without limit every user is sent, and without offset the list starts at the first user;
        // a non-integer or negative value gives 400.
        qint64 limite = usuariosRep.size(), inicio = 0;
        if (corpo.contains(QStringLiteral("limit")) && !inteiroJson(corpo.value(QStringLiteral("limit")), limite))
            limite = -1;
        if (corpo.contains(QStringLiteral("offset")) && !inteiroJson(corpo.value(QStringLiteral("offset")), inicio))
            inicio = -1;
        if (limite < 0 || inicio < 0) {
            responderErro(res, 400, QStringLiteral("Invalid limit or offset"));
            return true;
        }
        // For example, with 5 users an offset of 7 starts at index 2 instead of giving an empty
        // page.
        if (paginasEmCirculo && !usuariosRep.isEmpty())
            inicio %= usuariosRep.size();
        const bool comTemplates = corpo.value(QStringLiteral("templates")).toBool();
        QJsonArray lista;
        for (qint64 i = inicio; i < usuariosRep.size() && i < inicio + limite; ++i)
            lista.append(usuarioParaResposta(usuariosRep[int(i)], comTemplates));
        responderJson(res, {{QStringLiteral("users"), lista}});
        return true;
    }
    if (r.rota == QLatin1String("count_users")) {
        responderJson(res, {{QStringLiteral("count"), usuariosRep.size()}});
        return true;
    }
    if (r.rota == QLatin1String("remove_users")) {
        QList<qint64> codigos;
        // Every code is checked before any removal, so one unknown code leaves all users in place.
        for (const QJsonValue &v : corpo.value(QStringLiteral("users")).toArray()) {
            qint64 code = 0;
            if (!inteiroJson(v, code) || code <= 0 || acharPor(QStringLiteral("code"), code) < 0) {
                responderErro(res, 400, QStringLiteral("User not found"));
                return true;
            }
            codigos << code;
        }
        for (qint64 code : codigos) {
            // A removed user's photo goes too.
            fotos.remove(code);
            usuariosRep.removeAt(acharPor(QStringLiteral("code"), code));
        }
        responderJson(res, {});
        return true;
    }

    // add_users and update_users: every user checked before any is kept
    if (!corpo.value(QStringLiteral("users")).isArray()) {
        responderErro(res, 400, QStringLiteral("Invalid users"));
        return true;
    }
    // Changes go to a copy, so any error returns before usuariosRep is touched; later users in the
    // same request see the earlier ones.
    QList<QJsonObject> novos = usuariosRep;
    const bool inserir = r.rota == QLatin1String("add_users");
    for (const QJsonValue &v : corpo.value(QStringLiteral("users")).toArray()) {
        const QJsonObject u = v.toObject();
        qint64 documento = 0;
        // The document (PIS, or CPF with mode=671) must be a positive whole number, since it is
        // the key that add and update match on.
        if (!inteiroJson(u.value(chave), documento) || documento <= 0) {
            responderErro(res, 400, modo671 ? QStringLiteral("Invalid CPF") : QStringLiteral("Invalid PIS"));
            return true;
        }
        for (const char *texto : {"name", "bars", "password"})
            if (u.contains(QLatin1String(texto)) && !u.value(QLatin1String(texto)).isString()) {
                responderErro(res, 400, QStringLiteral("Invalid %1").arg(QLatin1String(texto)));
                return true;
            }
        // Index of the user with this document in the copy, or -1 when none.
        int i = -1;
        for (int j = 0; j < novos.size(); ++j)
            if (novos[j].value(chave).toInteger() == documento)
                i = j;
        // Adding an existing document or updating a missing one fails the whole request, for
        // example with "PIS already registered".
        if (inserir && i >= 0) {
            responderErro(res, 400, QStringLiteral("%1 already registered").arg(chave.toUpper()));
            return true;
        }
        if (!inserir && i < 0) {
            responderErro(res, 400, QStringLiteral("User not found"));
            return true;
        }
        // A new user starts from blank defaults; an update starts from the stored record, so
        // fields left out keep their values.
        QJsonObject alvo = inserir ? QJsonObject{{QStringLiteral("name"), QString()}, {QStringLiteral("bars"), QString()},
                                                 {QStringLiteral("password"), QString()}, {QStringLiteral("admin"), false},
                                                 {QStringLiteral("registration"), 0}, {QStringLiteral("rfid"), 0},
                                                 {QStringLiteral("pis"), 0}, {QStringLiteral("cpf"), 0},
                                                 {QStringLiteral("templates"), QJsonArray()}}
                                   : novos[i];
        // Only these fields are copied here. templates, remove_templates and code are handled
        // below, and any other member is ignored.
        for (const char *campo : {"name", "bars", "password", "admin", "registration", "rfid", "pis", "cpf"})
            if (u.contains(QLatin1String(campo)))
                alvo.insert(QLatin1String(campo), u.value(QLatin1String(campo)));
        // the templates sent replace the enrolled ones, an empty list too; without the member
        // they stay
        if (u.contains(QStringLiteral("templates")))
            alvo.insert(QStringLiteral("templates"), u.value(QStringLiteral("templates")).toArray());
        // Applied after templates, so remove_templates wins when both are sent.
        if (u.value(QStringLiteral("remove_templates")).toBool())
            alvo.insert(QStringLiteral("templates"), QJsonArray());
        qint64 code = 0;
        inteiroJson(u.value(QStringLiteral("code")), code);
        // A given positive code must not belong to another user. Without one, an insert takes the
        // largest code plus one (codes 1, 2 and 5 give 6), and an update keeps its code.
        if (code > 0) {
            for (int j = 0; j < novos.size(); ++j)
                if (j != i && novos[j].value(QStringLiteral("code")).toInteger() == code) {
                    responderErro(res, 400, QStringLiteral("Code already in use"));
                    return true;
                }
            alvo.insert(QStringLiteral("code"), code);
        } else if (inserir) {
            qint64 maior = 0;
            for (const QJsonObject &o : novos)
                maior = std::max(maior, o.value(QStringLiteral("code")).toInteger());
            alvo.insert(QStringLiteral("code"), maior + 1);
        }
        if (inserir)
            novos << alvo;
        else
            novos[i] = alvo;
    }
    // Restores code order, which load_users replies in and AdicionarUsuario's sorted insert relies
    // on.
    std::sort(novos.begin(), novos.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("code")).toInteger() < b.value(QStringLiteral("code")).toInteger();
    });
    usuariosRep = novos;
    responderJson(res, {});
    return true;
}

bool SimuladorControlID::Impl::rotaAjustes(const Requisicao &r, const QJsonObject &corpo, httplib::Response &res)
{
    auto momentoDe = [](const QJsonObject &c, QDateTime &saida) {
        // All six fields must be whole numbers from 0 to 9999 and must form a real date and time,
        // so month 13 or hour 25 gives 400.
        qint64 v[6] = {};
        const char *nomes[6] = {"day", "month", "year", "hour", "minute", "second"};
        for (int i = 0; i < 6; ++i)
            if (!inteiroJson(c.value(QLatin1String(nomes[i])), v[i]) || v[i] < 0 || v[i] > 9999)
                return false;
        saida = QDateTime(QDate(int(v[2]), int(v[1]), int(v[0])), QTime(int(v[3]), int(v[4]), int(v[5])));
        return saida.isValid();
    };
    auto dataDe = [](const QJsonValue &v) {
        // Only the date part of each limit is checked, with years from 1 to 9999.
        const QJsonObject o = v.toObject();
        qint64 d = 0, m = 0, a = 0;
        if (!inteiroJson(o.value(QStringLiteral("day")), d) || !inteiroJson(o.value(QStringLiteral("month")), m)
            || !inteiroJson(o.value(QStringLiteral("year")), a) || a > 9999 || a < 1)
            return QDate();
        return QDate(int(a), int(m), int(d));
    };

    // the clock's own routes: the time clock sets and tells a date, the access device Unix seconds
    const QString relogio = idFace() ? QStringLiteral("set_system_time") : QStringLiteral("set_system_date_time");
    if (r.rota == relogio) {
        QDateTime novo;
        if (!momentoDe(corpo, novo)) {
            responderErro(res, 400, QStringLiteral("Invalid date or time"));
            return true;
        }
        // From here on agora() reports this fixed moment rather than the computer's clock.
        dataHora = novo;
        responderJson(res, {});
        return true;
    }
    if (r.rota == QLatin1String("get_system_date_time") && !idFace()) {
        const QDateTime a = agora();
        responderJson(res, {{QStringLiteral("day"), a.date().day()}, {QStringLiteral("month"), a.date().month()},
                            {QStringLiteral("year"), a.date().year()}, {QStringLiteral("hour"), a.time().hour()},
                            {QStringLiteral("minute"), a.time().minute()}, {QStringLiteral("second"), a.time().second()}});
        return true;
    }
    if (r.rota == QLatin1String("system_information") && idFace()) {
        const QDateTime a = agora();
        // The clock's local wall time is read as UTC, so the seconds match its face time.
        const qint64 segundos = QDateTime(a.date(), a.time(), QTimeZone::utc()).toSecsSinceEpoch();
        // Uptime and version are fixed values.
        responderJson(res, {{QStringLiteral("time"), segundos}, {QStringLiteral("uptime"), QJsonObject{{QStringLiteral("days"), 3}}},
                            {QStringLiteral("version"), QStringLiteral("6.13.0")}});
        return true;
    }
    // Every route below exists on the time clock only.
    if (idFace())
        return false;

    if (r.rota == QLatin1String("load_company")) {
        responderJson(res, {{QStringLiteral("company"), empresa}});
        return true;
    }
    if (r.rota == QLatin1String("edit_company")) {
        const QJsonObject c = corpo.value(QStringLiteral("company")).toObject();
        qint64 tipo = 0, n = 0;
        // tipo_doc must be 1 or 2, name and address must be strings, and the three numbers must be
        // non-negative whole numbers.
        bool ok = inteiroJson(c.value(QStringLiteral("tipo_doc")), tipo) && (tipo == 1 || tipo == 2)
                  && c.value(QStringLiteral("name")).isString() && c.value(QStringLiteral("address")).isString();
        for (const char *numero : {"cpf_cnpj", "cei", "cpf"})
            ok = ok && inteiroJson(c.value(QLatin1String(numero)), n) && n >= 0;
        if (!ok) {
            responderErro(res, 400, QStringLiteral("Invalid company"));
            return true;
        }
        // tipo_doc is checked but not stored.
        for (const char *campo : {"name", "address", "cpf", "cpf_cnpj", "cei"})
            empresa.insert(QLatin1String(campo), c.value(QLatin1String(campo)));
        responderJson(res, {});
        return true;
    }
    if (r.rota == QLatin1String("set_system_daylight_saving_time")) {
        const QDate inicio = dataDe(corpo.value(QStringLiteral("start_date_time")));
        const QDate fim = dataDe(corpo.value(QStringLiteral("end_date_time")));
        if (!inicio.isValid() || !fim.isValid() || fim < inicio) {
            responderErro(res, 400, QStringLiteral("Invalid daylight saving time"));
            return true;
        }
        // The body is kept whole and handed back as is by get_system_daylight_saving_time.
        horarioVerao = corpo;
        responderJson(res, {});
        return true;
    }
    if (r.rota == QLatin1String("get_system_daylight_saving_time")) {
        responderJson(res, horarioVerao);
        return true;
    }
    if (r.rota == QLatin1String("set_coil_paper")) {
        qint64 n = 0;
        if (!inteiroJson(corpo.value(QStringLiteral("coil_paper")), n) || n < 0) {
            responderErro(res, 400, QStringLiteral("Invalid coil_paper"));
            return true;
        }
        papel = n;
        responderJson(res, {});
        return true;
    }
    if (r.rota == QLatin1String("get_coil_paper")) {
        responderJson(res, {{QStringLiteral("coil_paper"), papel}});
        return true;
    }
    return false;
}

bool SimuladorControlID::Impl::rotaFotos(const Requisicao &r, httplib::Response &res)
{
    bool ok = false;
    // user_id is parsed once for all three photo routes; ok tells whether it was a number.
    const qint64 id = r.consulta.value(QStringLiteral("user_id")).toLongLong(&ok);
    if (r.rota == QLatin1String("user_set_image")) {
        bool temTempo = false;
        // timestamp must be a number, but its value is not used.
        r.consulta.value(QStringLiteral("timestamp")).toLongLong(&temTempo);
        if (!ok || !temTempo || !usuarioExiste(id)) {
            responderErro(res, 400, QStringLiteral("User not found"));
            return true;
        }
        if (r.corpo.isEmpty()) {
            responderErro(res, 400, QStringLiteral("Empty image"));
            return true;
        }
        // A new photo replaces the previous one for that user.
        fotos.insert(id, r.corpo);
        responderJson(res, {});
        return true;
    }
    if (r.rota == QLatin1String("user_get_image")) {
        if (!ok || !fotos.contains(id)) {
            responderErro(res, 404, QStringLiteral("Image not found"));
            return true;
        }
        res.set_content(fotos.value(id).toStdString(), "image/jpeg");
        return true;
    }
    if (r.rota == QLatin1String("user_list_images")) {
        QJsonArray ids;
        // QMap keeps its keys sorted, so the ids come in ascending order.
        for (auto it = fotos.begin(); it != fotos.end(); ++it)
            ids.append(it.key());
        responderJson(res, {{QStringLiteral("user_ids"), ids}});
        return true;
    }
    return false;
}

// Generic objects: read on both devices, written only on the access device.
bool SimuladorControlID::Impl::rotaObjetos(const Requisicao &r, const QJsonObject &corpo, httplib::Response &res)
{
    static const QStringList rotas = {"load_objects", "create_objects", "modify_objects", "destroy_objects"};
    if (!rotas.contains(r.rota))
        return false;
    if (r.rota != QLatin1String("load_objects") && !idFace()) {
        res.status = 404;
        return true;
    }
    const QString tabela = corpo.value(QStringLiteral("object")).toString();
    if (!esquema().contains(tabela)) {
        responderErro(res, 400, QStringLiteral("Invalid object"));
        return true;
    }
    // Only the condition for this request's table is used; conditions for other tables are
    // ignored.
    const QJsonObject onde = corpo.value(QStringLiteral("where")).toObject().value(tabela).toObject();
    // operator[] creates an empty table on first use, so a write to a table never seeded still
    // works.
    QList<QJsonObject> &linhas = objetos[tabela];

    if (r.rota == QLatin1String("load_objects")) {
        QJsonArray lista;
        for (const QJsonObject &l : linhas)
            if (casa(l, onde))
                lista.append(l);
        // The rows come under the table's own name, as in {"users": [...]}.
        responderJson(res, {{tabela, lista}});
        return true;
    }

    // what the table holds after the change, checked whole before it is kept
    auto verificar = [&](const QList<QJsonObject> &novas) -> QString {
        // Rows lacking the column are skipped. Two rows with the same value fail, as cards {"id":
        // 1, "value": 9} and {"id": 2, "value": 9} would.
        for (const QString &coluna : unicos(tabela)) {
            QSet<qint64> vistos;
            for (const QJsonObject &l : novas) {
                if (!l.contains(coluna))
                    continue;
                const qint64 v = l.value(coluna).toInteger();
                if (vistos.contains(v))
                    return QStringLiteral("UNIQUE constraint failed: %1.%2").arg(tabela, coluna);
                vistos.insert(v);
            }
        }
        // Every other table needs user_id to name a stored user; usuarioExiste looks at the users
        // table as stored, not at novas.
        if (tabela != QLatin1String("users") && tabela != QLatin1String("access_logs"))
            for (const QJsonObject &l : novas)
                if (!usuarioExiste(l.value(QStringLiteral("user_id")).toInteger()))
                    return QStringLiteral("FOREIGN KEY constraint failed");
        return {};
    };

    if (r.rota == QLatin1String("create_objects")) {
        QList<QJsonObject> novas = linhas;
        QJsonArray ids;
        for (const QJsonValue &v : corpo.value(QStringLiteral("values")).toArray()) {
            QJsonObject l = v.toObject();
            QString erro = v.isObject() ? validarValores(tabela, l) : QStringLiteral("Invalid values");
            // Tables whose first schema column is id get the largest id plus one, counting rows
            // added earlier in this request: stored ids 1 and 4 give 5, then 6.
            if (erro.isEmpty() && qstrcmp(esquema().value(tabela).first().nome, "id") == 0
                && !l.contains(QStringLiteral("id"))) {
                qint64 maior = 0;
                for (const QJsonObject &o : novas)
                    maior = std::max(maior, o.value(QStringLiteral("id")).toInteger());
                l.insert(QStringLiteral("id"), maior + 1);
            }
            if (!erro.isEmpty()) {
                responderErro(res, 400, erro);
                return true;
            }
            novas << l;
            // Tables without an id column report the row count after the insert instead.
            ids.append(l.contains(QStringLiteral("id")) ? l.value(QStringLiteral("id")) : QJsonValue(novas.size()));
        }
        // An empty or missing values list is refused.
        const QString erro = ids.isEmpty() ? QStringLiteral("Invalid values") : verificar(novas);
        if (!erro.isEmpty()) {
            responderErro(res, 400, erro);
            return true;
        }
        linhas = novas;
        responderJson(res, {{QStringLiteral("ids"), ids}});
        return true;
    }

    if (r.rota == QLatin1String("modify_objects")) {
        const QJsonObject valores = corpo.value(QStringLiteral("values")).toObject();
        QString erro = corpo.value(QStringLiteral("values")).isObject() ? validarValores(tabela, valores)
                                                                        : QStringLiteral("Invalid values");
        // The id column can never be changed.
        if (erro.isEmpty() && valores.contains(QStringLiteral("id")))
            erro = QStringLiteral("id cannot change");
        QList<QJsonObject> novas = linhas;
        int mudou = 0;
        for (QJsonObject &l : novas) {
            if (!casa(l, onde))
                continue;
            for (auto it = valores.begin(); it != valores.end(); ++it)
                l.insert(it.key(), it.value());
            // Counts matched rows, even where the values leave them unchanged.
            ++mudou;
        }
        // An invalid values object is reported before any uniqueness or key error.
        if (erro.isEmpty())
            erro = verificar(novas);
        if (!erro.isEmpty()) {
            responderErro(res, 400, erro);
            return true;
        }
        linhas = novas;
        responderJson(res, {{QStringLiteral("changes"), mudou}});
        return true;
    }

    // destroy_objects; a person takes its CPF, cards, role and photo along
    QList<qint64> removidos;
    int mudou = 0;
    // Goes backwards, so removeAt does not shift rows still to be visited; an empty where removes
    // every row.
    for (int i = linhas.size() - 1; i >= 0; --i) {
        if (!casa(linhas[i], onde))
            continue;
        removidos << linhas[i].value(QStringLiteral("id")).toInteger();
        linhas.removeAt(i);
        ++mudou;
    }
    if (tabela == QLatin1String("users")) {
        for (const char *dependente : {"c_users", "cards", "user_roles"}) {
            QList<QJsonObject> &d = objetos[QLatin1String(dependente)];
            d.erase(std::remove_if(d.begin(), d.end(), [&](const QJsonObject &l) {
                        return removidos.contains(l.value(QStringLiteral("user_id")).toInteger());
                    }), d.end());
        }
        for (qint64 id : removidos)
            fotos.remove(id);
    }
    responderJson(res, {{QStringLiteral("changes"), mudou}});
    return true;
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
    // Stops any earlier server first; parando is cleared so the new server's held replies are not
    // woken at once.
    Parar();
    {
        std::lock_guard lock(d->mutex);
        d->parando = false;
    }
    if (d->opcoes.https) {
        // A fresh certificate is made for every start.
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
            // A tlsMaximo of 0 keeps OpenSSL's defaults.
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
    // The route name is the capture group that atender reads as matches[1]; GET and POST share the
    // handler, which then checks the method.
    d->servidor->Post(R"(/([A-Za-z0-9_]+)\.fcgi)", handler);
    d->servidor->Get(R"(/([A-Za-z0-9_]+)\.fcgi)", handler);
    // Allows up to 100 requests per kept-alive connection.
    d->servidor->set_keep_alive_max_count(100);
    d->servidor->set_tcp_nodelay(true);

    // A given port binds exactly or fails; 0 lets the system pick, and its choice is recorded.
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
        // Set under the mutex before notify_all, so a waiter cannot miss the wake-up; held replies
        // then end, and stop() and join() do not wait on them.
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
    // No trailing slash, unlike the update simulator.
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
    // Even empty text counts: from now on mode=671 serves afd671.
    d->temAfd671 = true;
}

void SimuladorControlID::AdicionarObjeto(const QString &tabela, const QJsonObject &linha)
{
    std::lock_guard lock(d->mutex);
    // No schema or uniqueness check is made: rows go in exactly as given.
    d->objetos[tabela] << linha;
}

QList<QJsonObject> SimuladorControlID::Objetos(const QString &tabela) const
{
    std::lock_guard lock(d->mutex);
    // Empty for a table never used.
    return d->objetos.value(tabela);
}

void SimuladorControlID::AdicionarRegistroAcesso(const RegistroAcesso &r)
{
    // device_id 1, identifier_id 0 and portal_id 1 are fixed for every log.
    AdicionarObjeto(QStringLiteral("access_logs"),
                    {{QStringLiteral("id"), r.id}, {QStringLiteral("time"), r.time}, {QStringLiteral("event"), r.event},
                     {QStringLiteral("device_id"), 1}, {QStringLiteral("identifier_id"), 0},
                     {QStringLiteral("user_id"), r.userId}, {QStringLiteral("portal_id"), 1}});
}

void SimuladorControlID::AdicionarCpf(qint64 userId, const QJsonValue &cpf)
{
    AdicionarObjeto(QStringLiteral("c_users"), {{QStringLiteral("user_id"), userId}, {QStringLiteral("cpf"), cpf}});
}

void SimuladorControlID::AdicionarUsuario(const QJsonObject &usuario)
{
    std::lock_guard lock(d->mutex);
    const qint64 code = usuario.value(QStringLiteral("code")).toInteger();
    // upper_bound keeps usuariosRep sorted by code and places a new user after any with the same
    // code.
    auto lugar = std::upper_bound(d->usuariosRep.begin(), d->usuariosRep.end(), code,
                                  [](qint64 c, const QJsonObject &o) { return c < o.value(QStringLiteral("code")).toInteger(); });
    d->usuariosRep.insert(lugar, usuario);
}

QList<QJsonObject> SimuladorControlID::Usuarios() const
{
    std::lock_guard lock(d->mutex);
    return d->usuariosRep;
}

void SimuladorControlID::DefinirDataHora(const QDateTime &momento)
{
    std::lock_guard lock(d->mutex);
    d->dataHora = momento;
}

QDateTime SimuladorControlID::DataHora() const
{
    std::lock_guard lock(d->mutex);
    // Returns the computer's current time while no moment is set.
    return d->agora();
}

QJsonObject SimuladorControlID::Empresa() const
{
    std::lock_guard lock(d->mutex);
    return d->empresa;
}

void SimuladorControlID::DefinirEmpresa(const QJsonObject &empresa)
{
    std::lock_guard lock(d->mutex);
    // Merges: only the keys given replace the stored ones.
    for (auto it = empresa.begin(); it != empresa.end(); ++it)
        d->empresa.insert(it.key(), it.value());
}

QJsonObject SimuladorControlID::HorarioVerao() const
{
    std::lock_guard lock(d->mutex);
    return d->horarioVerao;
}

void SimuladorControlID::DefinirHorarioVerao(const QJsonObject &periodo)
{
    std::lock_guard lock(d->mutex);
    d->horarioVerao = periodo;
}

qint64 SimuladorControlID::Papel() const
{
    std::lock_guard lock(d->mutex);
    return d->papel;
}

void SimuladorControlID::DefinirFoto(qint64 userId, const QByteArray &foto)
{
    std::lock_guard lock(d->mutex);
    d->fotos.insert(userId, foto);
}

QByteArray SimuladorControlID::Foto(qint64 userId) const
{
    std::lock_guard lock(d->mutex);
    return d->fotos.value(userId);
}

void SimuladorControlID::ForcarResposta(const QString &rota, int status, const QByteArray &corpo,
                                        const QByteArray &tipoConteudo)
{
    std::lock_guard lock(d->mutex);
    // Applies from the route's first request, since aPartirDe defaults to 1.
    d->forcados.insert(rota, Forcado{false, status, corpo, tipoConteudo});
}

void SimuladorControlID::FalharUmaVez(const QString &rota, int status, const QByteArray &corpo, const QString &objeto)
{
    std::lock_guard lock(d->mutex);
    // Appended, so several failures for the same route are used one per request, in the order
    // given.
    d->falhasUnicas << FalhaUnica{rota, objeto, status, corpo};
}

void SimuladorControlID::Silenciar(const QString &rota, int aPartirDe)
{
    std::lock_guard lock(d->mutex);
    // The silence starts at the route's aPartirDe-th request; earlier requests are answered
    // normally.
    d->forcados.insert(rota, Forcado{true, 0, {}, "application/json", aPartirDe});
}

void SimuladorControlID::Gotejar(const QString &rota, int intervaloMs)
{
    std::lock_guard lock(d->mutex);
    // An interval of 0 or less leaves the route untrickled.
    d->gotejados.insert(rota, intervaloMs);
}

bool SimuladorControlID::LimiteSegurancaAtingido() const
{
    return d->limite.Atingido();
}

void SimuladorControlID::PaginarEmCirculo(bool sim)
{
    std::lock_guard lock(d->mutex);
    d->paginasEmCirculo = sim;
}

void SimuladorControlID::LimparForcados()
{
    std::lock_guard lock(d->mutex);
    // paginasEmCirculo and the request log are left as they are.
    d->forcados.clear();
    d->falhasUnicas.clear();
    d->gotejados.clear();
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
    // Also restarts the per-route count that aPartirDe is compared with.
    d->requisicoes.clear();
}
