#include "simuladornuvem.h"
#include "../limitepar.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Compact JSON, the form every reply body here takes.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Error bodies always take the form {"message": mensagem}.
SimuladorNuvem::Resposta erro(int status, const QString &mensagem)
{
    SimuladorNuvem::Resposta r;
    r.status = status;
    r.corpo = json({{QStringLiteral("message"), mensagem}});
    return r;
}

SimuladorNuvem::Resposta ok(const QJsonObject &o, int status = 200)
{
    SimuladorNuvem::Resposta r;
    r.status = status;
    r.corpo = json(o);
    return r;
}

// Used for the status line when a Resposta brings no reason of its own; any code not listed gets
// "Unknown".
QByteArray razaoPadrao(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 423: return "Locked";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    }
    return "Unknown";
}

// Reads from fd until the predicate holds, the peer closes or 10 s pass without a byte.
bool lerMais(int fd, QByteArray &buf)
{
    // Waits at most 10 s for data, then makes a single recv of up to 64 KiB and appends it; a
    // timeout, a poll error, a closed peer or a recv error all return false, and callers loop
    // until they have enough bytes.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0)
        return false;
    char bloco[65536];
    const ssize_t n = ::recv(fd, bloco, sizeof bloco, 0);
    if (n <= 0)
        return false;
    buf.append(bloco, n);
    return true;
}

// Sends until every byte is out and gives up silently on an error or a zero return; MSG_NOSIGNAL
// makes a peer that has hung up produce an error return instead of a SIGPIPE that would end the
// process.
void escreverTudo(int fd, const QByteArray &dados)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::send(fd, dados.constData() + feito, size_t(dados.size() - feito), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        feito += n;
    }
}

// Compares trimmed entries case-insensitively; a ping with no "endpoints" array allows no named
// endpoint.
bool temEndpoint(const QJsonObject &ping, const QString &nome)
{
    for (const QJsonValue &v : ping.value(QStringLiteral("endpoints")).toArray())
        if (v.toString().trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A non-negative whole number of the query, or def when absent; false when unreadable.
bool inteiroConsulta(const SimuladorNuvem::Requisicao &r, const QString &chave, qint64 def, qint64 &valor)
{
    // A key counts as present even with an empty value, so "apos_nsr=" fails to parse and is
    // rejected rather than taking the default; a negative value is rejected too, and with a
    // repeated key only the first occurrence is read.
    bool presente = false;
    for (const auto &c : r.consulta)
        presente = presente || c.first == chave;
    if (!presente) {
        valor = def;
        return true;
    }
    bool ok = false;
    valor = r.Consulta(chave).toLongLong(&ok);
    return ok && valor >= 0;
}

} // namespace

// Exact, case-sensitive key match on the first pair; an absent key gives an empty string.
QString SimuladorNuvem::Requisicao::Consulta(const QString &chave) const
{
    for (const auto &c : consulta)
        if (c.first == chave)
            return c.second;
    return {};
}

// Header names match case-insensitively, as HTTP requires; the first header with that name wins,
// and an absent one gives an empty array.
QByteArray SimuladorNuvem::Requisicao::Cabecalho(const QByteArray &nome) const
{
    for (const auto &c : cabecalhos)
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0)
            return c.second;
    return {};
}

// The mutex guards the data that both the tests and the server thread touch; escuta, parar and
// porta are only changed by Iniciar and Parar while the thread is not running.
struct SimuladorNuvem::Impl {
    int escuta = -1;
    // The stop pipe: Parar writes to [1], while laco and the trickling loop poll [0] to break out.
    int parar[2] = {-1, -1};
    int porta = 0;
    std::thread thread;
    mutable std::mutex mutex;

    QMap<QString, QJsonObject> tokens;
    QList<QJsonObject> marcacoes;
    QList<QJsonObject> funcionarios;
    QList<QJsonObject> ajustes;
    struct Coletor {
        qint64 ultimoNsr = 0;
        bool aprovado = false;
        QString formato;
        QString ultimoAfdEm;
        QList<QJsonObject> marcacoes;
        QList<QByteArray> afds;
    };
    // Keyed by series; value() on an unknown series yields a default collector (NSR 0, not
    // approved) without inserting one, while operator[] inserts.
    QMap<QString, Coletor> coletores;
    QList<QJsonObject> ajustesRecebidos;
    // Received adjustments get ids 9001, 9002 and so on, in the order they are accepted.
    qint64 proximoIdAjuste = 9001;
    // Keyed either by "METHOD path" or by path alone; queued answers are used up one per request,
    // while forced ones last until LimparRoteiro.
    QMap<QString, QList<Resposta>> filas;
    QMap<QString, Resposta> forcados;
    QList<Requisicao> requisicoes;
    std::function<void(const Requisicao &, int)> aoReceber;
    // Shared by every connection: once any trickle reaches the cap, LimiteSegurancaAtingido stays
    // true.
    TLimitePar limite;

    void laco();
    void atender(int fd);
    Resposta responder(const Requisicao &r);
    Resposta rota(const Requisicao &r);
    static Resposta pagina(QList<QJsonObject> itens, const QString &chaveItem, const QString &chaveCursor,
                           const QString &matriz, const Requisicao &r);
};

// Cursor paging: the items are taken by value and sorted by chaveItem, then those with a key above
// the cursor are returned, at most limit of them. Example: nsr 1..5, apos_nsr=2, limit=2 returns 3
// and 4, and since 5 remains, proximo_cursor is {apos_nsr:4}; the next call returns 5 with a null
// cursor. Items lacking the key read as 0 and are never returned, and "total" counts only this
// page.
SimuladorNuvem::Resposta SimuladorNuvem::Impl::pagina(QList<QJsonObject> itens, const QString &chaveItem,
                                                      const QString &chaveCursor, const QString &matriz,
                                                      const Requisicao &r)
{
    qint64 cursor = 0, limite = 200;
    if (!inteiroConsulta(r, chaveCursor, 0, cursor))
        return erro(400, QStringLiteral("Parâmetro %1 inválido.").arg(chaveCursor));
    if (!inteiroConsulta(r, QStringLiteral("limit"), 200, limite))
        return erro(400, QStringLiteral("Parâmetro limit inválido."));
    // limit=0 falls back to 200, and anything above 1000 is cut to 1000; the ping's limit members
    // are not consulted here.
    if (limite < 1)
        limite = 200;
    limite = std::min<qint64>(limite, 1000);
    std::sort(itens.begin(), itens.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        return a.value(chaveItem).toInteger() < b.value(chaveItem).toInteger();
    });
    QJsonArray escolhidos;
    bool mais = false;
    qint64 ultimo = cursor;
    for (const QJsonObject &i : std::as_const(itens)) {
        if (i.value(chaveItem).toInteger() <= cursor)
            continue;
        // The cursor is only offered when an item beyond the limit actually exists, so a page that
        // takes exactly the last items ends with a null cursor.
        if (escolhidos.size() >= limite) {
            mais = true;
            break;
        }
        escolhidos.append(i);
        ultimo = i.value(chaveItem).toInteger();
    }
    QJsonObject o{{QStringLiteral("total"), escolhidos.size()},
                  {QStringLiteral("limite"), limite},
                  {QStringLiteral("proximo_cursor"),
                   mais ? QJsonValue(QJsonObject{{chaveCursor, ultimo}}) : QJsonValue(QJsonValue::Null)},
                  {matriz, escolhidos}};
    return ok(o);
}

// Called with the mutex held. The more specific "METHOD path" key is tried before the bare path. A
// queued entry marked normal still produces the route's regular answer but carries its gotejarMs,
// which lets a test trickle a real reply once.
SimuladorNuvem::Resposta SimuladorNuvem::Impl::responder(const Requisicao &r)
{
    for (const QString &chave : {r.metodo + u' ' + r.caminho, r.caminho}) {
        auto f = filas.find(chave);
        if (f != filas.end() && !f->isEmpty()) {
            const Resposta x = f->takeFirst();
            if (!x.normal)
                return x;
            Resposta propria = rota(r);
            propria.gotejarMs = x.gotejarMs;
            return propria;
        }
    }
    for (const QString &chave : {r.metodo + u' ' + r.caminho, r.caminho})
        if (forcados.contains(chave))
            return forcados.value(chave);
    return rota(r);
}

// Checks run in a fixed order: an unknown path gives 404 and a known path with another method
// gives 405, both before the token is looked at; then come 401 for the token, 403 for the endpoint
// and 403 for writing.
SimuladorNuvem::Resposta SimuladorNuvem::Impl::rota(const Requisicao &r)
{
    struct Rota {
        const char *metodo;
        const char *caminho;
        const char *endpoint; // empty: any valid token
        bool escrita;
    };
    static const Rota rotas[] = {
        {"GET", "/api/rep/ping", "", false},
        {"GET", "/api/rep/marcacoes", "marcacoes", false},
        {"GET", "/api/rep/coletor/ultimo-nsr", "afd", false},
        {"POST", "/api/rep/afd", "afd", true},
        {"GET", "/api/rep/funcionarios", "funcionarios", false},
        {"GET", "/api/rep/ajustes", "ajustes", false},
        {"POST", "/api/rep/ajustes", "ajustes-enviar", true},
        {"GET", "/api/rep/marcacoes-coletor", "marcacoes-coletor", false},
    };
    const Rota *achada = nullptr;
    bool caminhoConhecido = false;
    for (const Rota &x : rotas) {
        if (r.caminho != QLatin1String(x.caminho))
            continue;
        caminhoConhecido = true;
        if (r.metodo == QLatin1String(x.metodo))
            achada = &x;
    }
    if (!caminhoConhecido)
        return erro(404, QStringLiteral("Rota não encontrada."));
    if (!achada)
        return erro(405, QStringLiteral("Método não permitido."));

    // The token is read from the X-Rep-Token header; a missing one or one never added through
    // AdicionarToken gets 401.
    const QString token = QString::fromUtf8(r.Cabecalho("X-Rep-Token"));
    if (token.isEmpty() || !tokens.contains(token))
        return erro(401, QStringLiteral("Token inválido ou revogado."));
    const QJsonObject ping = tokens.value(token);
    const QString endpoint = QString::fromLatin1(achada->endpoint);
    if (!endpoint.isEmpty() && !temEndpoint(ping, endpoint))
        return erro(403, QStringLiteral("Endpoint \"%1\" não liberado para este token.").arg(endpoint));
    if (achada->escrita && !ping.value(QStringLiteral("escrita_liberada")).toBool())
        return erro(403, QStringLiteral("Escrita não liberada para esta empresa."));

    // Answers with the token's own ping object; a servidor_em that is present but empty, as
    // PingPadrao leaves it, is filled with the current local time in ISO form on each call.
    if (r.caminho == u"/api/rep/ping") {
        QJsonObject p = ping;
        if (p.contains(QStringLiteral("servidor_em")) && p.value(QStringLiteral("servidor_em")).toString().isEmpty())
            p.insert(QStringLiteral("servidor_em"), QDateTime::currentDateTime().toString(Qt::ISODate));
        return ok(p);
    }
    if (r.caminho == u"/api/rep/marcacoes")
        return pagina(marcacoes, QStringLiteral("nsr"), QStringLiteral("apos_nsr"), QStringLiteral("marcacoes"), r);
    if (r.caminho == u"/api/rep/funcionarios")
        return pagina(funcionarios, QStringLiteral("id"), QStringLiteral("apos_id"), QStringLiteral("funcionarios"), r);
    if (r.caminho == u"/api/rep/ajustes" && r.metodo == u"GET")
        return pagina(ajustes, QStringLiteral("id"), QStringLiteral("apos_id"), QStringLiteral("ajustes"), r);

    const QString serie = r.Consulta(QStringLiteral("serie"));
    if (r.caminho == u"/api/rep/marcacoes-coletor") {
        if (serie.isEmpty())
            return erro(400, QStringLiteral("Parâmetro serie obrigatório."));
        // An unknown series pages over an empty list and gets an empty page rather than an error;
        // this list pages on nsr_origem instead of nsr.
        return pagina(coletores.value(serie).marcacoes, QStringLiteral("nsr_origem"), QStringLiteral("apos_nsr_origem"),
                      QStringLiteral("marcacoes"), r);
    }
    if (r.caminho == u"/api/rep/coletor/ultimo-nsr") {
        if (serie.isEmpty())
            return erro(400, QStringLiteral("Parâmetro serie obrigatório."));
        // "conhecido" tells a series never set apart from one still at default values, since
        // value() inserts nothing.
        const bool conhecido = coletores.contains(serie);
        const Coletor c = coletores.value(serie);
        return ok({{QStringLiteral("serie"), serie},
                   {QStringLiteral("ultimo_nsr"), c.ultimoNsr},
                   {QStringLiteral("conhecido"), conhecido},
                   {QStringLiteral("aprovado"), c.aprovado},
                   {QStringLiteral("formato"), c.formato},
                   {QStringLiteral("ultimo_afd_em"),
                    c.ultimoAfdEm.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.ultimoAfdEm)}});
    }
    if (r.caminho == u"/api/rep/afd") {
        // The series in the query must equal the X-Rep-Serie header, and both must be given.
        if (serie.isEmpty() || QString::fromUtf8(r.Cabecalho("X-Rep-Serie")) != serie)
            return erro(400, QStringLiteral("Série ausente ou diferente de X-Rep-Serie."));
        if (r.corpo.isEmpty())
            return erro(400, QStringLiteral("AFD vazio."));
        // The size cap comes from the token's ping and is 2097152 bytes when the ping has none; a
        // body larger than that gets 413.
        const qint64 maximo = ping.value(QStringLiteral("afd_bytes_maximo")).toInteger(2097152);
        if (r.corpo.size() > maximo)
            return erro(413, QStringLiteral("AFD de %1 bytes acima de %2.").arg(r.corpo.size()).arg(maximo));
        // operator[] creates an unapproved collector on its first upload, so an unknown series
        // receives 202 and is "conhecido" from then on; the file is stored even while approval is
        // pending.
        Coletor &c = coletores[serie];
        c.afds.append(r.corpo);
        c.ultimoAfdEm = QDateTime::currentDateTime().toString(Qt::ISODate);
        if (!c.aprovado)
            return ok({{QStringLiteral("estado"), QStringLiteral("aguardando_aprovacao")}}, 202);
        // Taken in: the collector's last NSR is the highest punch record of the file.
        for (const QByteArray &linha : r.corpo.split('\n')) {
            bool lido = false;
            // The first nine bytes of each line are read as a number; for example, a line starting
            // "000000123" counts as 123. Lines that do not parse, 0 and 999999999 or more are
            // ignored, and the last NSR only ever rises.
            const qint64 nsr = linha.left(9).toLongLong(&lido);
            if (lido && nsr > 0 && nsr < 999999999)
                c.ultimoNsr = std::max(c.ultimoNsr, nsr);
        }
        return ok({{QStringLiteral("estado"), QStringLiteral("ingerido")}});
    }
    // POST /api/rep/ajustes
    const QJsonDocument doc = QJsonDocument::fromJson(r.corpo);
    if (!doc.isObject())
        return erro(400, QStringLiteral("Corpo não é um objeto JSON."));
    QJsonObject a = doc.object();
    // Lowercased first, so "INCLUSAO" is accepted as well.
    const QString tipo = a.value(QStringLiteral("tipo")).toString().toLower();
    if (tipo != u"inclusao" && tipo != u"desconsideracao" && tipo != u"observacao")
        return erro(400, QStringLiteral("Tipo de ajuste inválido."));
    // Must match the "id" of an employee added through AdicionarFuncionario; a missing
    // funcionario_id reads as 0.
    const qint64 func = a.value(QStringLiteral("funcionario_id")).toInteger();
    const bool funcionarioExiste = std::any_of(funcionarios.cbegin(), funcionarios.cend(), [&](const QJsonObject &f) {
        return f.value(QStringLiteral("id")).toInteger() == func;
    });
    if (!funcionarioExiste)
        return erro(400, QStringLiteral("funcionario_id %1 desconhecido.").arg(func));
    // A repeated non-empty referencia_externa returns the id already given, with status 200, and
    // stores nothing new; a new adjustment gets 201.
    const QString ref = a.value(QStringLiteral("referencia_externa")).toString();
    if (!ref.isEmpty())
        for (const QJsonObject &x : std::as_const(ajustesRecebidos))
            if (x.value(QStringLiteral("referencia_externa")).toString() == ref)
                return ok({{QStringLiteral("ajuste"), QJsonObject{{QStringLiteral("id"), x.value(QStringLiteral("id"))},
                                                                  {QStringLiteral("estado"), QStringLiteral("pendente")}}}});
    // The stored object keeps every member the client sent, plus the new id.
    a.insert(QStringLiteral("id"), proximoIdAjuste++);
    ajustesRecebidos.append(a);
    return ok({{QStringLiteral("ajuste"), QJsonObject{{QStringLiteral("id"), a.value(QStringLiteral("id"))},
                                                      {QStringLiteral("estado"), QStringLiteral("pendente")}}}},
              201);
}

// Serves one request per connection. A request line without method, target and version gets no
// answer. '+' becomes a space before percent-decoding the query. The body is read up to
// Content-Length, and a missing or unreadable length means an empty body.
void SimuladorNuvem::Impl::atender(int fd)
{
    QByteArray buf;
    qsizetype fim = -1;
    // Reads until the blank line that ends the headers; a peer that stays silent for 10 s or
    // closes first is dropped without an answer.
    while ((fim = buf.indexOf("\r\n\r\n")) < 0)
        if (!lerMais(fd, buf))
            return;
    // Lines are split at '\n' only; trimmed later strips the trailing '\r'.
    const QList<QByteArray> linhas = buf.left(fim).split('\n');
    const QList<QByteArray> partes = linhas.value(0).trimmed().split(' ');
    if (partes.size() < 3)
        return;
    Requisicao r;
    r.metodo = QString::fromLatin1(partes[0]);
    const QByteArray alvo = partes[1];
    const qsizetype q = alvo.indexOf('?');
    r.caminho = QString::fromLatin1(q < 0 ? alvo : alvo.left(q));
    if (q >= 0)
        for (const QByteArray &par : alvo.mid(q + 1).split('&')) {
            if (par.isEmpty())
                continue;
            const qsizetype e = par.indexOf('=');
            QByteArray k = e < 0 ? par : par.left(e), v = e < 0 ? QByteArray() : par.mid(e + 1);
            k.replace('+', ' ');
            v.replace('+', ' ');
            r.consulta.append({QUrl::fromPercentEncoding(k), QUrl::fromPercentEncoding(v)});
        }
    qint64 tamanho = 0;
    for (int i = 1; i < linhas.size(); ++i) {
        const QByteArray l = linhas[i].trimmed();
        const qsizetype p = l.indexOf(':');
        if (p <= 0)
            continue;
        r.cabecalhos.append({l.left(p).trimmed(), l.mid(p + 1).trimmed()});
    }
    tamanho = r.Cabecalho("Content-Length").toLongLong();
    // Answers the interim 100 Continue before reading the body, because a client that sent Expect
    // waits for it before sending.
    if (r.Cabecalho("Expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        escreverTudo(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    r.corpo = buf.mid(fim + 4);
    while (r.corpo.size() < tamanho)
        if (!lerMais(fd, r.corpo))
            return;
    // Bytes beyond Content-Length are discarded.
    r.corpo.truncate(tamanho);

    // The request is recorded and its answer chosen under the lock; the callback is copied out so
    // it can run after the write with the lock released.
    Resposta x;
    std::function<void(const Requisicao &, int)> aviso;
    {
        std::lock_guard lock(mutex);
        requisicoes.append(r);
        x = responder(r);
        aviso = aoReceber;
    }
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(x.status) + ' '
                       + (x.razao.isEmpty() ? razaoPadrao(x.status) : x.razao) + "\r\n";
    if (!x.tipo.isEmpty())
        saida += "Content-Type: " + x.tipo + "\r\n";
    for (const auto &c : std::as_const(x.cabecalhos))
        saida += c.first + ": " + c.second + "\r\n";
    // a trickled body is followed by blanks, more than any trickle sends before the safety cap:
    // it never ends on its own
    const qsizetype brancos = x.gotejarMs > 0 ? 1000000 : 0;
    // Every reply closes the connection; when trickling, the declared length covers the body plus
    // the 1000000 blanks.
    saida += "Content-Length: " + QByteArray::number(x.corpo.size() + brancos) + "\r\nConnection: close\r\n\r\n";
    if (x.gotejarMs <= 0) {
        escreverTudo(fd, saida + x.corpo);
    } else {
        escreverTudo(fd, saida);
        // Each byte waits gotejarMs on the stop pipe; the loop ends when Parar signals, when the
        // cap passes (which also records it) or when the client has gone. At 50 ms a byte, 60 s
        // sends about 1200 bytes, far short of the declared length.
        const auto prazo = TLimitePar::Prazo();
        for (qsizetype i = 0;; ++i) {
            const char c = i < x.corpo.size() ? x.corpo[i] : ' ';
            pollfd espera{parar[0], POLLIN, 0};
            if (poll(&espera, 1, x.gotejarMs) != 0 || limite.Passou(prazo) || ::send(fd, &c, 1, MSG_NOSIGNAL) != 1)
                return;
        }
    }
    // Reached only after an answer that was not trickled.
    if (aviso)
        aviso(r, x.status);
}

// Connections are served strictly one after another, so a slow or trickled answer holds back every
// other client. A failed poll, such as one cut short by a signal, is simply retried.
void SimuladorNuvem::Impl::laco()
{
    for (;;) {
        pollfd p[2] = {{escuta, POLLIN, 0}, {parar[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0)
            continue;
        // Any event on the stop pipe ends the thread; the byte is never read, so the pipe stays
        // readable.
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int c = ::accept(escuta, nullptr, nullptr);
        if (c < 0)
            continue;
        atender(c);
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }
}

SimuladorNuvem::SimuladorNuvem()
    : d(std::make_unique<Impl>())
{
}

SimuladorNuvem::~SimuladorNuvem()
{
    Parar();
}

// Parar runs first, so calling Iniciar again replaces the old socket and thread. The socket binds
// to loopback only, and with port 0 getsockname reads back the port the system chose. The thread
// is started last, once every descriptor it uses exists.
bool SimuladorNuvem::Iniciar(quint16 porta)
{
    Parar();
    d->escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d->escuta < 0)
        return false;
    int um = 1;
    ::setsockopt(d->escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(porta);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(d->escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(d->escuta, 64) != 0
        || ::getsockname(d->escuta, reinterpret_cast<sockaddr *>(&a), &n) != 0 || ::pipe2(d->parar, O_CLOEXEC) != 0) {
        ::close(d->escuta);
        d->escuta = -1;
        return false;
    }
    d->porta = ntohs(a.sin_port);
    d->thread = std::thread([this] { d->laco(); });
    return true;
}

// Does nothing when not running. The byte wakes both laco and any trickle in progress, and the
// join comes before the descriptors are closed so the thread never polls a closed one. Stored data
// and recorded requests survive a stop.
void SimuladorNuvem::Parar()
{
    if (d->escuta < 0)
        return;
    const char c = 'x';
    [[maybe_unused]] const ssize_t w = ::write(d->parar[1], &c, 1);
    if (d->thread.joinable())
        d->thread.join();
    ::close(d->escuta);
    ::close(d->parar[0]);
    ::close(d->parar[1]);
    d->escuta = -1;
    d->porta = 0;
}

bool SimuladorNuvem::LimiteSegurancaAtingido() const
{
    return d->limite.Atingido();
}

quint16 SimuladorNuvem::Porta() const
{
    return quint16(d->porta);
}

QString SimuladorNuvem::Endereco() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Porta());
}

// servidor_em is left empty so that each ping reports the current time; the paging and per-minute
// limits are only echoed to the client, not enforced here.
QJsonObject SimuladorNuvem::PingPadrao(int empresaId, const QStringList &endpoints, bool escritaLiberada)
{
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("empresa_id"), empresaId},
            {QStringLiteral("escopo"), QStringLiteral("empresa")},
            {QStringLiteral("endpoints"), QJsonArray::fromStringList(endpoints)},
            {QStringLiteral("limite_pagina_padrao"), 200},
            {QStringLiteral("limite_pagina_maximo"), 1000},
            {QStringLiteral("limite_minuto"), 300},
            {QStringLiteral("janela_dias_maxima"), 400},
            {QStringLiteral("afd_formato_aceito"), QStringLiteral("671")},
            {QStringLiteral("afd_bytes_maximo"), 2097152},
            {QStringLiteral("escrita_liberada"), escritaLiberada},
            {QStringLiteral("servidor_em"), QString()}};
}

// A token added again replaces its earlier ping.
void SimuladorNuvem::AdicionarToken(const QString &token, const QJsonObject &ping)
{
    std::lock_guard lock(d->mutex);
    d->tokens.insert(token, ping);
}

void SimuladorNuvem::AdicionarMarcacao(const QJsonObject &marcacao)
{
    std::lock_guard lock(d->mutex);
    d->marcacoes.append(marcacao);
}

void SimuladorNuvem::AdicionarFuncionario(const QJsonObject &funcionario)
{
    std::lock_guard lock(d->mutex);
    d->funcionarios.append(funcionario);
}

void SimuladorNuvem::AdicionarAjuste(const QJsonObject &ajuste)
{
    std::lock_guard lock(d->mutex);
    d->ajustes.append(ajuste);
}

// Overwrites the status fields but keeps the collector's punches and received AFDs.
void SimuladorNuvem::DefinirColetor(const QString &serie, qint64 ultimoNsr, bool aprovado, const QString &formato,
                                    const QString &ultimoAfdEm)
{
    std::lock_guard lock(d->mutex);
    Impl::Coletor &c = d->coletores[serie];
    c.ultimoNsr = ultimoNsr;
    c.aprovado = aprovado;
    c.formato = formato;
    c.ultimoAfdEm = ultimoAfdEm;
}

void SimuladorNuvem::AdicionarMarcacaoColetor(const QString &serie, const QJsonObject &marcacao)
{
    std::lock_guard lock(d->mutex);
    d->coletores[serie].marcacoes.append(marcacao);
}

// rota is either "METHOD path" or a bare path; each call appends one answer to that key's queue.
void SimuladorNuvem::Enfileirar(const QString &rota, const Resposta &r)
{
    std::lock_guard lock(d->mutex);
    d->filas[rota].append(r);
}

// Replaces any earlier forced answer for the same key.
void SimuladorNuvem::Forcar(const QString &rota, const Resposta &r)
{
    std::lock_guard lock(d->mutex);
    d->forcados.insert(rota, r);
}

void SimuladorNuvem::LimparRoteiro()
{
    std::lock_guard lock(d->mutex);
    d->filas.clear();
    d->forcados.clear();
}

// An unknown series gives an empty list.
QList<QByteArray> SimuladorNuvem::AFDsRecebidos(const QString &serie) const
{
    std::lock_guard lock(d->mutex);
    return d->coletores.value(serie).afds;
}

QList<QJsonObject> SimuladorNuvem::AjustesRecebidos() const
{
    std::lock_guard lock(d->mutex);
    return d->ajustesRecebidos;
}

QList<SimuladorNuvem::Requisicao> SimuladorNuvem::Requisicoes() const
{
    std::lock_guard lock(d->mutex);
    return d->requisicoes;
}

// Each entry is "METHOD path" without its query.
QStringList SimuladorNuvem::Caminhos() const
{
    std::lock_guard lock(d->mutex);
    QStringList r;
    for (const Requisicao &x : std::as_const(d->requisicoes))
        r << x.metodo + u' ' + x.caminho;
    return r;
}

void SimuladorNuvem::LimparRequisicoes()
{
    std::lock_guard lock(d->mutex);
    d->requisicoes.clear();
}

// The callback runs on the server thread, outside the lock, once per answer written in full.
void SimuladorNuvem::AoReceber(std::function<void(const Requisicao &, int)> f)
{
    std::lock_guard lock(d->mutex);
    d->aoReceber = std::move(f);
}
