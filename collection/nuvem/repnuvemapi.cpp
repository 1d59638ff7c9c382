/*
 * Talks to the cloud's REP routes over HTTP and brings their data into the local database. Every
 * route goes through UrlBase and EnderecoRecusado first, so the token is sent only to https or to
 * a loopback http address. TClienteNuvem fixes timeouts, the size ceiling and the headers, and
 * TCaminhada walks cursor-paged routes, handing each page's JSON object to a porPagina callback.
 * Punch import stores each page in its own transaction under the clock's lock and moves
 * rep.ultimonsr_nuvem forward. Adjustment import first maps cloud employees to local ones, then
 * applies each adjustment in its own transaction and moves rep.ultimoidajuste_nuvem only as far as
 * just before the first pending one.
 */
#include "collection/nuvem/repnuvemapi.h"

#include "collection/comprovantes/emailcomprovante.h"
#include "core/base/documentos.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "core/rede/httpcliente.h"
#include "shell/acoes/acoes.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSet>
#include <QTime>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Module name passed to GravarLogErro when a receipt e-mail fails during punch import.
const QString kModulo = QStringLiteral("REP_Comunicacao");
const QString kSemSerie =
    QStringLiteral("A série do coletor não está preenchida (campo Número de Fabricação no cadastro do REP).");
const QString kFalhaConexao = QStringLiteral("Falha de conexão com o servidor da Nuvem: ");
const QString kErroHttp = QStringLiteral("Erro de comunicação HTTP: ");

// A collector route needs the clock's serial and an address the token may go to.
bool ColetorEnderecavel(const QString &serie, const QString &base, QString &erro)
{
    // An empty serial decides alone and the address is not examined. An empty erro means the route
    // can be called.
    erro = serie.isEmpty() ? kSemSerie : TREPNuvemAPI::EnderecoRecusado(base);
    return erro.isEmpty();
}

// Numbers as the messages show them: Brazilian thousands separator, no decimals.
QString Milhar(qint64 n)
{
    // For example, 16777216 becomes "16.777.216".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

// A text of the cloud without NUL, which no text column holds: one such character must not stop
// a run for good.
QString SemNulo(const QJsonValue &v)
{
    // Every NUL is removed, not only the first. A value that is not a string gives an empty text.
    return v.toString().remove(QChar(u'\0'));
}

// A member read as the client reads it: absent or of another kind reads as 0, false or "".
QString Texto(const QJsonObject &o, const QString &k)
{
    const QJsonValue v = o.value(k);
    return v.isString() ? SemNulo(v) : QString();
}
std::optional<qint64> InteiroOpcional(const QJsonObject &o, const QString &k)
{
    const QJsonValue v = o.value(k);
    // Only a JSON number with no fraction and a magnitude of at most 2147483647 counts. 12.5, "12"
    // and 3e9 all give nothing, so a later int() cast cannot overflow.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || std::abs(d) > 2147483647.0)
        return std::nullopt;
    return qint64(d);
}
qint64 Inteiro(const QJsonObject &o, const QString &k)
{
    // A missing or unfit member reads as 0, which callers treat as "none".
    return InteiroOpcional(o, k).value_or(0);
}
bool Booleano(const QJsonObject &o, const QString &k)
{
    // A member that is not a JSON bool reads as false.
    return o.value(k).toBool();
}

QString RazaoDaLinha(const QByteArray &linhaStatus)
{
    // "HTTP/1.1 404 Not Found" -> "Not Found"
    const QList<QByteArray> p = linhaStatus.split(' ');
    // Skips the first two words and the two spaces after them. In "HTTP/1.1 404 Not Found" that is
    // 8 + 3 + 2 = 13, and the text from position 13 is "Not Found". A line with fewer than three
    // words gives an empty reason.
    return p.size() > 2 ? QString::fromLatin1(linhaStatus.mid(p[0].size() + p[1].size() + 2)).trimmed() : QString();
}

// The largest page the cloud serves holds 1,000 items of a few hundred bytes each: 16 MiB
// leaves every item 16 KiB and stops a peer that keeps streaming long before memory runs out.
constexpr qint64 kRespostaMaxima = qint64(16) << 20;

// A request still running after this many seconds is given up: a page is a few hundred
// kilobytes and an AFD upload at most a few megabytes, while a reply that trickles just above
// the least speed would hold the window for hours. padroes.ini [nuvem] tempo_maximo_pedido,
// below ten minutes.
int TempoMaximoPedido()
{
    // An unreadable value, or one outside 1..599, falls back to 300 seconds. For example, "900"
    // gives 300.
    bool ok = false;
    const int s = Padrao(QStringLiteral("nuvem/tempo_maximo_pedido")).trimmed().toInt(&ok);
    return ok && s >= 1 && s < 600 ? s : 300;
}

// One HTTP client per operation, with the standard headers in order.
class TClienteNuvem
{
public:
    // conexaoMs bounds the connection and respostaMs the wait for reply data. The speed window
    // uses the class-wide JanelaVelocidadeMs when it is positive and the read timeout otherwise.
    // Because redirects are not followed, each request, token header included, stays on the
    // address EnderecoRecusado let through.
    TClienteNuvem(const QString &AToken, int conexaoMs, int respostaMs)
    {
        TOpcoesHttp &o = m_http.Opcoes();
        o.TempoConexaoMs = conexaoMs;
        o.TempoLeituraMs = respostaMs;
        o.JanelaVelocidadeMs = TREPNuvemAPI::JanelaVelocidadeMs > 0 ? TREPNuvemAPI::JanelaVelocidadeMs : respostaMs;
        o.TempoTotalMs = TempoMaximoPedido() * 1000;
        o.VerificarCertificado = true;
        o.SeguirRedirecionamentos = false;
        o.CorpoMaximo = kRespostaMaxima;
        o.ArquivoCA = Padrao(QStringLiteral("nuvem/ca"));
        // The token is trimmed, so stray spaces from the register are not sent in the header.
        o.Cabecalhos = {{"X-Rep-Token", AToken.trimmed().toUtf8()},
                        {"Accept", "application/json"},
                        {"User-Agent", "ProntivexREP-Desktop"}};
    }
    // The reply; one cut off or given up carries the cloud client's own text.
    TRespostaHttp Get(const QString &url) { return explicar(m_http.Get(url)); }
    TRespostaHttp Post(const QString &url, const QByteArray &corpo, const TCabecalhosHttp &extras)
    {
        return explicar(m_http.Post(url, corpo, {}, extras));
    }
    // The last request was given up while its reply was still coming: at the time ceiling or
    // below the least speed.
    bool Abandonado() const { return m_abandonado; }

private:
    TRespostaHttp explicar(TRespostaHttp r)
    {
        // Reset on every request, so Abandonado reflects only the latest one.
        m_abandonado = r.Falha == TFalhaHttp::TempoTotalEsgotado || r.Falha == TFalhaHttp::LentoDemais;
        // Only the three failures the client itself causes get new texts. LentoDemais wraps the
        // HTTP client's own text in parentheses, and any other failure keeps its MensagemFalha.
        if (r.Falha == TFalhaHttp::RespostaGrandeDemais)
            r.MensagemFalha = QStringLiteral("a resposta passou de %1 bytes, mais do que uma página da Nuvem comporta, e "
                                             "foi interrompida.")
                                  .arg(Milhar(kRespostaMaxima));
        else if (r.Falha == TFalhaHttp::TempoTotalEsgotado)
            r.MensagemFalha = QStringLiteral("a Nuvem não terminou a resposta em %1 segundo(s) e o pedido foi abandonado.")
                                  .arg(m_http.Opcoes().TempoTotalMs / 1000);
        else if (r.Falha == TFalhaHttp::LentoDemais)
            r.MensagemFalha = QStringLiteral("a Nuvem enviou a resposta devagar demais (%1) e o pedido foi abandonado.")
                                  .arg(r.MensagemFalha);
        return r;
    }
    THttpCliente m_http;
    bool m_abandonado = false;
};

// A walk given up (time ceiling, least speed), told with the clock's name and where the next
// run starts.
QString TextoAbandonado(const QString &erro, const QString &relogio, const QString &continua)
{
    // For example, clock "Portaria" with continua "da NSR 120" ends in "A próxima importação
    // continua depois da NSR 120."
    return QStringLiteral("REP %1: %2 A próxima importação continua depois %3.").arg(relogio, erro, continua);
}

QString TextoStatusResposta(const TRespostaHttp &r)
{
    // The status reason comes from the status line and is used unless the body carries a JSON
    // "message".
    return TREPNuvemAPI::TextoStatus(r.Status, r.Corpo, RazaoDaLinha(r.LinhaStatus));
}

// A body that is a JSON object, or nothing.
std::optional<QJsonObject> ObjetoJson(const QByteArray &corpo)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(corpo, &e);
    // A parse error or a top-level array gives nothing. Callers tell "not an object" apart from
    // "not JSON" only through TCaminhada.
    if (e.error != QJsonParseError::NoError || !d.isObject())
        return std::nullopt;
    return d.object();
}

// One GET of a single-request operation: the reply's JSON object, or nothing and the error
// text (the address refused, the connection, the status, or invalidoJson).
std::optional<QJsonObject> PedirObjeto(const QString &token, const QString &endereco, const QString &invalidoJson,
                                       QString &erro)
{
    // 15 s to connect and 20 s to read, enough for the small single replies of ping and last-NSR.
    TClienteNuvem c(token, 15000, 20000);
    const TRespostaHttp r = c.Get(endereco);
    // Without a transported reply, the client's failure text is used. A reply with any status but
    // 200 is told by TextoStatusResposta, and the body is parsed only after a 200.
    if (!r.Transportou()) {
        erro = kFalhaConexao + r.MensagemFalha;
        return std::nullopt;
    }
    if (r.Status != 200) {
        erro = TextoStatusResposta(r);
        return std::nullopt;
    }
    auto o = ObjetoJson(r.Corpo);
    if (!o)
        erro = invalidoJson;
    return o;
}

// Walks a paged route. For each page porPagina handles the reply and answers false to end
// the walk (a page without items). The error text, empty when the walk ended by the paging
// rule. Every failure text is the walker's own.
struct TCaminhada
{
    // Builds the page URL from the current cursor and page size.
    std::function<QString(qint64 cursor, int limite)> endereco;
    // Name of the member inside "proximo_cursor" that holds the next cursor, such as "apos_nsr" or
    // "apos_id".
    QString chaveCursor;
    qint64 cursor = 0;
    int limite = 200;
    // Turns a non-200 reply into the walk's error text.
    std::function<QString(const TRespostaHttp &)> erroStatus;
    // Receives true when the body is not JSON at all, and false when it is JSON but not an object.
    std::function<QString(bool semJson)> erroJson;
    std::function<bool(const QJsonObject &)> porPagina;

    QString Executar(TClienteNuvem &c)
    {
        // A size below 1, such as a LimitePaginaPadrao of 0 when the ping lacked it, becomes 200.
        if (limite < 1)
            limite = 200;
        for (;;) {
            // Each pass fetches one page. The loop ends on a transport failure, a non-200 status,
            // a body that is no object, porPagina answering false, or ProximaPagina refusing to
            // advance. Only the first three return error text.
            const TRespostaHttp r = c.Get(endereco(cursor, limite));
            if (!r.Transportou())
                return kErroHttp + r.MensagemFalha;
            if (r.Status != 200)
                return erroStatus(r);
            QJsonParseError e;
            const QJsonDocument d = QJsonDocument::fromJson(r.Corpo, &e);
            if (e.error != QJsonParseError::NoError || !d.isObject())
                return erroJson(e.error != QJsonParseError::NoError);
            const QJsonObject o = d.object();
            if (!porPagina(o))
                return {};
            qint64 proximo = 0;
            // The next request uses the cursor ProximaPagina returned, not one computed from the
            // items.
            if (!TREPNuvemAPI::ProximaPagina(o, chaveCursor, cursor, limite, proximo))
                return {};
            cursor = proximo;
        }
    }
};

// The active clocks with a token (ACodRep <= 0) or that active clock, with the cursor column.
struct TRelogioNuvem
{
    // codrep through url come from the first four selected columns, and ultimo from the fifth, the
    // cursor column the caller names.
    int codrep;
    QString descricao, token, url;
    int ultimo;
};
QList<TRelogioNuvem> LerRelogiosNuvem(const QSqlDatabase &db, int ACodRep, const QString &colunasCursor)
{
    const QString colunas = QStringLiteral("SELECT codrep, descricao, token, url_api, %1 ").arg(colunasCursor);
    // With a given code the token is not required here. An active clock without a token is still
    // returned, and its Ping then fails with the "token não informado" text.
    QSqlQuery q = ACodRep <= 0
                      ? ExecutarConsulta(db, colunas + QStringLiteral("FROM rep WHERE ativo = TRUE AND token IS NOT NULL "
                                                                      "AND TRIM(token) <> '' ORDER BY codrep"))
                      : ExecutarConsulta(db, colunas + QStringLiteral("FROM rep WHERE codrep = ? AND ativo = TRUE"), {ACodRep});
    QList<TRelogioNuvem> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toInt()});
    return r;
}

// The employee look-up with its statements prepared once and its answers kept for the run.
class TLocalizadorFuncionario
{
public:
    explicit TLocalizadorFuncionario(const QSqlDatabase &db)
        : m_db(db)
    {
    }
    // codigo 0 means no employee was found.
    struct Achado {
        int codigo = 0;
        QString pis; // as registered, trimmed
    };
    Achado Localizar(const QString &cpf, const QString &pis, const QString &matricula, const QString &nome)
    {
        // The four inputs are joined with U+001F, so ("12", "3") and ("1", "23") make different
        // keys.
        const QString chave = cpf + u'\x1f' + pis + u'\x1f' + matricula + u'\x1f' + nome;
        auto it = m_cache.constFind(chave);
        // Misses are cached as well (codigo 0), so a person not found is not searched for again
        // during the run.
        if (it != m_cache.cend())
            return *it;
        Achado a = buscar(cpf, pis, matricula, nome);
        m_cache.insert(chave, a);
        return a;
    }

private:
    // Not-dismissed employees (demitido false or NULL) first, then the newest.
    static QString Sql(const QString &condicao)
    {
        // Several matches give one row: a not-dismissed employee before a dismissed one, then the
        // highest code.
        return QStringLiteral("SELECT codrepfuncionario, COALESCE(pis, '') FROM repfuncionario WHERE %1 "
                              "ORDER BY COALESCE(demitido, false) ASC, codrepfuncionario DESC LIMIT 1")
            .arg(condicao);
    }
    Achado primeiro(const QString &sql, const QVariant &valor)
    {
        // A query with no row leaves codigo 0 and an empty PIS.
        QSqlQuery q = ExecutarConsulta(m_db, sql, {valor});
        Achado a;
        if (q.next()) {
            a.codigo = q.value(0).toInt();
            a.pis = q.value(1).toString().trimmed();
        }
        return a;
    }
    Achado buscar(const QString &cpf, const QString &pis, const QString &matricula, const QString &nome)
    {
        // A document of zeros names nobody: it would give the punch to whoever is registered so.
        const QString c = Digitos(cpf);
        // The searches go in order: CPF, PIS, registration number, name. Each runs only when the
        // previous one found nobody. CPF and PIS are compared as digits on both sides, so
        // "123.456.789-09" matches a stored "12345678909".
        if (!SemPIS(c)) {
            Achado a = primeiro(Sql(QStringLiteral("regexp_replace(cpf, '[^0-9]', '', 'g') = ?")), c);
            if (a.codigo > 0)
                return a;
        }
        const QString p = Digitos(pis);
        if (!SemPIS(p)) {
            Achado a = primeiro(Sql(QStringLiteral("regexp_replace(pis, '[^0-9]', '', 'g') = ?")), p);
            if (a.codigo > 0)
                return a;
        }
        // The registration number is compared exactly after trimming the input only.
        const QString m = matricula.trimmed();
        if (!m.isEmpty()) {
            Achado a = primeiro(Sql(QStringLiteral("matricula = ?")), m);
            if (a.codigo > 0)
                return a;
        }
        const QString n = nome.trimmed();
        // A name of three characters or fewer is never tried.
        if (n.size() > 3) {
            // A name names an employee only when nobody else bears it.
            QSqlQuery q = ExecutarConsulta(m_db,
                                           QStringLiteral("SELECT MIN(codrepfuncionario), COUNT(*), MIN(COALESCE(pis, '')) "
                                                          "FROM repfuncionario WHERE UPPER(TRIM(nome)) = UPPER(?)"),
                                           {n});
            // Exactly one bearer is required: two employees with the same upper-cased, trimmed
            // name give no match.
            if (q.next() && q.value(1).toInt() == 1)
                return {q.value(0).toInt(), q.value(2).toString().trimmed()};
        }
        return {};
    }

    QSqlDatabase m_db;
    QHash<QString, Achado> m_cache;
};

// What a stored punch holds, to tell the same punch sent again from another one that arrives
// under its number.
struct TMarcacaoGravada
{
    QDate Data;
    QString Hora;
    int Funcionario = 0; // 0: none found
    // The PIS and CPF that name the punch's person, as compared (IdentificadorComparavel).
    QStringList Identificadores;
    // Same day and time, and not two known employees that differ and share no PIS or CPF: an
    // employee dismissed and registered again under a new code keeps his punches.
    bool Igual(const TMarcacaoGravada &o) const
    {
        // Date and time must match exactly. Hora is compared as text, so "08:00" and "08:00:00"
        // differ.
        if (Data != o.Data || Hora != o.Hora)
            return false;
        // If either side has no known employee, or both name the same one, the same moment is
        // enough.
        if (Funcionario <= 0 || o.Funcionario <= 0 || Funcionario == o.Funcionario)
            return true;
        return std::any_of(Identificadores.cbegin(), Identificadores.cend(),
                           [&](const QString &i) { return o.Identificadores.contains(i); });
    }
    // Empty and repeated forms are dropped, and the order of the inputs is kept.
    static QStringList Comparaveis(std::initializer_list<QString> textos)
    {
        QStringList r;
        for (const QString &t : textos)
            if (const QString c = IdentificadorComparavel(t); !c.isEmpty() && !r.contains(c))
                r << c;
        return r;
    }
    // "15/01/2025 08:00, ANA LIMA" (the employee's code when he has no name here).
    QString Descricao(const QSqlDatabase &db) const
    {
        // Runs one query per call and is used only to word an occurrence.
        QString quem = QStringLiteral("sem funcionário");
        if (Funcionario > 0) {
            QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT nome FROM repfuncionario WHERE codrepfuncionario = ?"),
                                           {Funcionario});
            quem = q.next() && !q.value(0).toString().trimmed().isEmpty() ? q.value(0).toString().trimmed()
                                                                           : QStringLiteral("funcionário %1").arg(Funcionario);
        }
        return QStringLiteral("%1 %2, %3").arg(Data.toString(QStringLiteral("dd/MM/yyyy")), Hora, quem);
    }
};

// The date and time of a cloud punch: "yyyy-mm-ddThh:mm..." read by position.
bool LerMomento(const QString &t, QDate &data, QString &hora)
{
    // At least "yyyy-mm-ddThh:mm" is needed, 16 characters. Only the positions are read and the
    // separators are not checked. "2025-01-15T08:00:00-03:00" gives 15/01/2025 and "08:00", while
    // "2025-02-30T08:00" fails on the date.
    if (t.size() < 16)
        return false;
    bool a = false, m = false, d = false;
    const int ano = t.mid(0, 4).toInt(&a), mes = t.mid(5, 2).toInt(&m), dia = t.mid(8, 2).toInt(&d);
    if (!a || !m || !d)
        return false;
    data = QDate(ano, mes, dia);
    hora = t.mid(11, 5);
    return data.isValid() && QTime::fromString(hora, QStringLiteral("HH:mm")).isValid();
}

// The identifier stored with a cloud punch, in the punch table's form: the one the cloud gave
// it, whoever it names (the employee is known by his code): the digits of its PIS, else of its
// CPF, a number that names someone before one of zeros; the first that fits the column's 12
// characters. Empty and false when something was given but nothing fits.
bool PisDaMarcacao(const QString &pisNuvem, const QString &cpfNuvem, QString &pis)
{
    pis.clear();
    bool algum = false;
    const QString p = Digitos(pisNuvem), c = Digitos(cpfNuvem);
    // Candidates go in order: the PIS if it names someone, the CPF if it names someone, then the
    // PIS and the CPF as given. For example, a PIS of 13 digits with an 11-digit CPF stores the
    // CPF's digits.
    for (const QString &d : {SemPIS(p) ? QString() : p, SemPIS(c) ? QString() : c, p, c}) {
        if (d.isEmpty())
            continue;
        algum = true;
        if (d.size() <= 12) {
            pis = PISArmazenado(d);
            return true;
        }
    }
    // When nothing was given, the result is true with an empty pis. When every candidate was
    // longer than 12, it is false and the caller reports it.
    return !algum;
}

// A reason as stored: trimmed, its letters a to z in capitals and every other character as it
// stands, blank as the default reason, cut to the column's 80 characters.
QString TextoMotivo(const QString &motivo)
{
    QString m = motivo.trimmed();
    // Only ASCII letters are raised, so "motivo já" becomes "MOTIVO Já". Accented letters are
    // matched through ChaveMotivo instead.
    for (QChar &c : m)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    if (m.isEmpty())
        m = QStringLiteral("AJUSTE IMPORTADO DA NUVEM");
    // The default reason applies only to blank input, and the cut to 80 comes last.
    return m.left(80);
}

// Reasons are told apart upper-cased in full, accents too: "Já desconsiderada" finds a reason
// typed "JÁ DESCONSIDERADA".
QString ChaveMotivo(const QString &motivo)
{
    // Keys are made from TextoMotivo's result, so a stored reason and a typed one compare on the
    // same upper-cased, trimmed form.
    return motivo.trimmed().toUpper();
}

} // namespace

QString TextoComOcorrencias(QString Texto, const QStringList &Ocorrencias, const QString &Titulo)
{
    // Nothing is added when the list is empty. Otherwise a blank line, the title and one
    // occurrence per line follow, all CR LF.
    if (!Ocorrencias.isEmpty())
        Texto += QStringLiteral("\r\n\r\n") + Titulo + QStringLiteral("\r\n") + Ocorrencias.join(QStringLiteral("\r\n"));
    return Texto;
}

bool TREPNuvemPing::TemEndpoint(const QString &ANome) const
{
    // Endpoints is a comma list, and each item is trimmed and compared without case, so "
    // Marcacoes" matches "marcacoes".
    const QStringList itens = Endpoints.split(u',');
    for (const QString &i : itens)
        if (i.trimmed().compare(ANome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TREPNuvemAPI::UrlBase(const QString &AUrlApi)
{
    QString b = AUrlApi;
    // Characters below 33, such as spaces and control characters, are stripped from both ends. An
    // empty value then takes the default from padroes.ini.
    while (!b.isEmpty() && b.front().unicode() < 33)
        b.remove(0, 1);
    while (!b.isEmpty() && b.back().unicode() < 33)
        b.chop(1);
    if (b.isEmpty())
        b = Padrao(QStringLiteral("nuvem/url_api")).trimmed();
    auto semBarras = [&] {
        while (b.endsWith(u'/'))
            b.chop(1);
    };
    semBarras();
    // Trailing slashes and every repeated "/api/rep" suffix go, so a base ending in
    // "/api/rep/api/rep/" loses both suffixes and the slash. The routes add "/api/rep/..." back.
    while (b.endsWith(QStringLiteral("/api/rep"), Qt::CaseInsensitive)) {
        b.chop(8);
        semBarras();
    }
    return b;
}

QString TREPNuvemAPI::EnderecoRecusado(const QString &ABase)
{
    // StrictMode makes a malformed address invalid. Only https with a host, or http to "localhost"
    // or a loopback IP, passes. An empty base or any other scheme gets the refusal text, and a
    // host that is a name gives a null QHostAddress, which is not loopback.
    const QUrl u(ABase, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (u.isValid() && !u.host().isEmpty()) {
        if (esquema == u"https")
            return {};
        const QHostAddress ip(u.host());
        if (esquema == u"http" && (u.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || ip.isLoopback()))
            return {};
    }
    return QStringLiteral("O endereço da API da Nuvem \"%1\" não é aceito: o Token só é enviado por https, ou por http "
                          "a este computador.")
        .arg(ABase);
}

QString TREPNuvemAPI::TextoStatus(int AStatus, const QByteArray &ACorpo, const QString &ARazao)
{
    // The reason from the status line is used unless the trimmed body is a JSON object with a
    // non-blank "message".
    QString detalhe = ARazao;
    if (!ACorpo.trimmed().isEmpty())
        if (const auto o = ObjetoJson(ACorpo.trimmed())) {
            const QString m = Texto(*o, QStringLiteral("message"));
            if (!m.trimmed().isEmpty())
                detalhe = m;
        }
    // The 405, 423 and 429 texts leave the detail out.
    switch (AStatus) {
    case 400:
        return QStringLiteral("Pedido malformado (HTTP 400): %1").arg(detalhe);
    case 401:
        return QStringLiteral("Falha de autenticação (HTTP 401): %1\r\nConfira o token de 48 caracteres. Repetir a chamada "
                              "não resolve — e são só 10 falhas por minuto antes do IP ficar travado por 60 segundos.")
            .arg(detalhe);
    case 403:
        return QStringLiteral("Acesso negado (HTTP 403): %1\r\nConfira em /ponto/configuração do Prontivex Online se a \"API "
                              "do Prontivex-Desktop\" está ativa e se este endpoint está marcado no token.")
            .arg(detalhe);
    case 405:
        return QStringLiteral("Este servidor do Prontivex não publica esta rota (HTTP 405). Normalmente é uma versão da API "
                              "anterior ao recurso — confirme com a Tavinor se já foi publicada em produção.");
    case 413:
        return QStringLiteral("Lote acima do limite aceito (HTTP 413): %1").arg(detalhe);
    case 423:
        return QStringLiteral("Servidor da Nuvem em manutenção (HTTP 423). Tente novamente mais tarde.");
    case 429:
        return QStringLiteral("Limite de requisições atingido (HTTP 429). Aguarde o tempo indicado pelo servidor "
                              "(Retry-After) antes de tentar de novo.");
    }
    return QStringLiteral("Erro retornado pela Nuvem (HTTP %1): %2").arg(AStatus).arg(detalhe);
}

bool TREPNuvemAPI::ProximaPagina(const QJsonObject &AResposta, const QString &AChaveCursor, qint64 ACursorUsado,
                                 qint64 ALimitePedido, qint64 &AProximoCursor)
{
    // The walk stops when "proximo_cursor" is not an object, when its key is missing or not a
    // fitting integer, or when it does not pass the cursor just used. That last case would fetch
    // the same page again.
    const QJsonValue p = AResposta.value(QStringLiteral("proximo_cursor"));
    if (!p.isObject())
        return false;
    const auto proximo = InteiroOpcional(p.toObject(), AChaveCursor);
    if (!proximo || *proximo <= ACursorUsado)
        return false;
    // A missing total reads as 0 and ends the walk. The reply's own "limite" wins over the size
    // asked for, so limite 200 with total 150 ends the walk, while 200 and 200 goes on.
    const qint64 total = Inteiro(AResposta, QStringLiteral("total"));
    const qint64 limite = InteiroOpcional(AResposta, QStringLiteral("limite")).value_or(ALimitePedido);
    if (total < limite)
        return false;
    AProximoCursor = *proximo;
    return true;
}

bool TREPNuvemAPI::ColunaExiste(const QSqlDatabase &AConexao, const QString &ATabela, const QString &ACampo)
{
    // Looks up table and column by name in information_schema, so no row means the migration has
    // not run.
    QSqlQuery q = ExecutarConsulta(AConexao,
                                   QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_name = ? AND "
                                                  "column_name = ? LIMIT 1"),
                                   {ATabela, ACampo});
    return q.next();
}

QString TREPNuvemAPI::MigracoesNuvemPendentes(const QSqlDatabase &AConexao)
{
    // Several columns share one label, and a label already listed is not checked again. Label 0058
    // appears once even when all three of its columns are missing.
    static const struct {
        const char *tabela, *campo, *rotulo;
    } colunas[] = {
        {"rep", "token", "0051 (rep.token, rep.url_api)"},
        {"rep", "url_api", "0051 (rep.token, rep.url_api)"},
        {"rep", "ultimonsr_nuvem", "0057 (rep.ultimonsr_nuvem)"},
        {"rep", "ultimoidajuste_nuvem", "0058 (ajustes da Nuvem e timer do AFD)"},
        {"repmotivoponto", "idajuste_nuvem", "0058 (ajustes da Nuvem e timer do AFD)"},
        {"repconfiguracao", "afd_nuvem_enviar_automatico", "0058 (ajustes da Nuvem e timer do AFD)"},
        {"repmotivoponto", "enviado_nuvem_em", "0059 (marcação de ajuste já enviado)"},
    };
    QStringList linhas;
    for (const auto &c : colunas) {
        const QString linha = QStringLiteral("  - ") + QString::fromUtf8(c.rotulo);
        if (!linhas.contains(linha) && !ColunaExiste(AConexao, QString::fromLatin1(c.tabela), QString::fromLatin1(c.campo)))
            linhas << linha;
    }
    return linhas.join(QStringLiteral("\r\n"));
}

bool TREPNuvemAPI::AlertarMigracoesPendentes(const QSqlDatabase &AConexao)
{
    const QString lista = MigracoesNuvemPendentes(AConexao);
    if (lista.isEmpty())
        return true;
    // The false answer makes callers stop before queries that need these columns.
    MostrarAlerta(QStringLiteral("Este banco ainda não recebeu as migrations da integração com a Nuvem:\r\n\r\n") + lista
                      + QStringLiteral("\r\n\r\nAplique-as (pasta C:\\Desenvolvimento\\Migration) e repita a operação."),
                  TAPressioneESC);
    return false;
}

bool TREPNuvemAPI::Ping(const QString &AToken, const QString &AUrlApi, TREPNuvemPing &APing, QString &AErroMsg)
{
    // The reset means any member missing from the reply keeps the type's default.
    APing = TREPNuvemPing();
    AErroMsg.clear();
    if (AToken.trimmed().isEmpty()) {
        AErroMsg = QStringLiteral("O Token de integração da Nuvem não foi informado!");
        return false;
    }
    const QString base = UrlBase(AUrlApi);
    AErroMsg = EnderecoRecusado(base);
    if (!AErroMsg.isEmpty())
        return false;
    const auto o = PedirObjeto(AToken, base + QStringLiteral("/api/rep/ping"),
                               QStringLiteral("A resposta de /api/rep/ping não é um JSON válido."), AErroMsg);
    if (!o)
        return false;
    // tem checks presence only. A member that is present but of another kind reads as 0, false or
    // "".
    auto tem = [&](const char *k) { return o->contains(QLatin1String(k)); };
    if (tem("ok"))
        APing.Ok = Booleano(*o, QStringLiteral("ok"));
    if (tem("empresa_id"))
        APing.EmpresaId = qint32(Inteiro(*o, QStringLiteral("empresa_id")));
    if (tem("escopo"))
        APing.Escopo = Texto(*o, QStringLiteral("escopo"));
    QStringList endpoints;
    // Items that are not strings are skipped. The list is stored joined by commas, which
    // TemEndpoint splits again.
    for (const QJsonValue &v : o->value(QStringLiteral("endpoints")).toArray())
        if (v.isString())
            endpoints << SemNulo(v);
    APing.Endpoints = endpoints.join(u',');
    if (tem("limite_pagina_padrao"))
        APing.LimitePaginaPadrao = qint32(Inteiro(*o, QStringLiteral("limite_pagina_padrao")));
    if (tem("limite_pagina_maximo"))
        APing.LimitePaginaMaximo = qint32(Inteiro(*o, QStringLiteral("limite_pagina_maximo")));
    if (tem("limite_minuto"))
        APing.LimiteMinuto = qint32(Inteiro(*o, QStringLiteral("limite_minuto")));
    if (tem("janela_dias_maxima"))
        APing.JanelaDiasMaxima = qint32(Inteiro(*o, QStringLiteral("janela_dias_maxima")));
    if (tem("afd_formato_aceito"))
        APing.AfdFormatoAceito = Texto(*o, QStringLiteral("afd_formato_aceito"));
    if (tem("afd_bytes_maximo")) {
        // Only a whole number a file size can be converts; anything else reads as 0, for which
        // the upload takes its own limit.
        const QJsonValue v = o->value(QStringLiteral("afd_bytes_maximo"));
        const double d = v.isDouble() ? v.toDouble() : 0;
        // The upper bound is 2^53, past which a double no longer holds every whole number.
        // Non-finite, fractional and negative values become 0.
        APing.AfdBytesMaximo = std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= 9007199254740992.0 ? qint64(d) : 0;
    }
    if (tem("escrita_liberada"))
        APing.EscritaLiberada = Booleano(*o, QStringLiteral("escrita_liberada"));
    if (tem("servidor_em"))
        APing.ServidorEm = Texto(*o, QStringLiteral("servidor_em"));
    return true;
}

bool TREPNuvemAPI::TestarToken(const QString &AToken, const QString &AUrlApi, QString &ARetornoMsg)
{
    TREPNuvemPing p;
    if (!Ping(AToken, AUrlApi, p, ARetornoMsg))
        return false;
    // A valid token without "marcacoes" still returns false, with a warning that lists the
    // endpoints it has.
    if (!p.TemEndpoint(QStringLiteral("marcacoes"))) {
        ARetornoMsg = QStringLiteral("Atenção: o Token é válido para a Empresa ID %1, mas o endpoint \"marcacoes\" NÃO está "
                                     "marcado!\r\nEndpoints liberados: %2\r\n\r\nPara importar marcações, acesse o painel web "
                                     "Prontivex em /ponto/configuração e marque a permissão \"marcacoes\" para este token.")
                          .arg(p.EmpresaId)
                          .arg(p.Endpoints);
        return false;
    }
    // The AFD upload shows as released only with escrita_liberada and the "afd" endpoint. The lot
    // size shown is LoteAfd's answer for AfdBytesMaximo, the same limit EnviarAFD applies.
    ARetornoMsg =
        QStringLiteral("Conexão com a Nuvem API realizada com sucesso!\r\nEmpresa ID: %1 | Escopo: %2\r\nEndpoints liberados: "
                       "%3\r\nLimite por página: %4 (máximo %5) | Limite por minuto: %6\r\nEnvio de AFD: %7 | Leiaute aceito: "
                       "%8 | Lote máximo: %9 bytes\r\nHora do servidor: %10")
            .arg(QString::number(p.EmpresaId), p.Escopo, p.Endpoints, QString::number(p.LimitePaginaPadrao),
                 QString::number(p.LimitePaginaMaximo), QString::number(p.LimiteMinuto),
                 p.EscritaLiberada && p.TemEndpoint(QStringLiteral("afd")) ? QStringLiteral("liberado")
                                                                           : QStringLiteral("NÃO liberado"),
                 p.AfdFormatoAceito, Milhar(TREPNuvemPing::LoteAfd(p.AfdBytesMaximo)))
            .arg(p.ServidorEm);
    return true;
}

bool TREPNuvemAPI::ConsultarUltimoNSRColetor(const QString &AToken, const QString &AUrlApi, const QString &ASerie,
                                             int &AUltimoNSR, bool &AConhecido, bool &AAprovado, QString &AFormato,
                                             QString &AUltimoAfdEm, QString &AErroMsg)
{
    // All outputs are cleared first, so a failed call leaves zeros and empty texts.
    AUltimoNSR = 0;
    AConhecido = AAprovado = false;
    AFormato.clear();
    AUltimoAfdEm.clear();
    AErroMsg.clear();
    const QString serie = ASerie.trimmed();
    const QString base = UrlBase(AUrlApi);
    if (!ColetorEnderecavel(serie, base, AErroMsg))
        return false;
    // The serial is percent-encoded into the query string, so spaces or "&" in it do not split the
    // parameter.
    const auto o = PedirObjeto(AToken,
                               base + QStringLiteral("/api/rep/coletor/ultimo-nsr?serie=")
                                   + QString::fromLatin1(QUrl::toPercentEncoding(serie)),
                               QStringLiteral("A resposta de /api/rep/coletor/ultimo-nsr não é um JSON válido."), AErroMsg);
    if (!o)
        return false;
    // A missing or unfit ultimo_nsr reads as 0, the same as a collector with no AFD yet.
    AUltimoNSR = int(Inteiro(*o, QStringLiteral("ultimo_nsr")));
    AConhecido = Booleano(*o, QStringLiteral("conhecido"));
    AAprovado = Booleano(*o, QStringLiteral("aprovado"));
    AFormato = Texto(*o, QStringLiteral("formato"));
    AUltimoAfdEm = Texto(*o, QStringLiteral("ultimo_afd_em"));
    return true;
}

bool TREPNuvemAPI::EnviarAFD(const QString &AToken, const QString &AUrlApi, const QString &ASerie,
                             const QString &AArquivoAFD, qint64 ABytesMaximo, int &AStatusHttp, QString &AMensagem)
{
    AStatusHttp = 0;
    AMensagem.clear();
    const QString serie = ASerie.trimmed();
    if (serie.isEmpty()) {
        AMensagem = kSemSerie;
        return false;
    }
    if (!QFileInfo(AArquivoAFD).isFile()) {
        AMensagem = QStringLiteral("Arquivo AFD não encontrado: ") + AArquivoAFD;
        return false;
    }
    // The size is checked against the limit before any byte is read, so a file that is too big is
    // never loaded.
    const qint64 limite = TREPNuvemPing::LoteAfd(ABytesMaximo);
    QFile f(AArquivoAFD);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível abrir o arquivo AFD %1: %2").arg(AArquivoAFD, f.errorString()));
    const qint64 tamanho = f.size();
    if (tamanho == 0) {
        AMensagem = QStringLiteral("O arquivo AFD está vazio — nada a enviar.");
        return false;
    }
    if (tamanho > limite) {
        AMensagem = QStringLiteral("O arquivo AFD tem %1 bytes e o limite aceito pela Nuvem é %2 bytes.\r\nColete do relógio "
                                   "em faixas de NSR menores. Não junte dois downloads num envio só — o contrato pede um POST "
                                   "por download do aparelho.")
                        .arg(Milhar(tamanho), Milhar(limite));
        return false;
    }
    // The whole file is read into memory, which is at most the limit checked above.
    const QByteArray corpo = f.readAll();
    f.close();
    // The address is checked after the file, so a file problem is reported first.
    const QString base = UrlBase(AUrlApi);
    AMensagem = EnderecoRecusado(base);
    if (!AMensagem.isEmpty())
        return false;
    // Two minutes to read, for a reply that comes after the cloud ingests the whole upload.
    TClienteNuvem c(AToken, 20000, 120000);
    const TRespostaHttp r = c.Post(base + QStringLiteral("/api/rep/afd?serie=") + QString::fromLatin1(QUrl::toPercentEncoding(serie)),
                                   corpo, {{"Content-Type", "text/plain"}, {"X-Rep-Serie", serie.toUtf8()}});
    if (!r.Transportou()) {
        AMensagem = kFalhaConexao + r.MensagemFalha;
        return false;
    }
    AStatusHttp = r.Status;
    if (r.Status == 200) {
        AMensagem = QStringLiteral("AFD de %1 bytes enviado e ingerido pela Nuvem.").arg(Milhar(tamanho));
        return true;
    }
    // 202 also counts as success: the file was received but is held until the series is approved.
    if (r.Status == 202) {
        AMensagem = QStringLiteral("AFD recebido e GUARDADO pela Nuvem (HTTP 202), aguardando aprovação do coletor.\r\nNada se "
                                   "perdeu, mas nenhuma marcação entra enquanto um administrador não aprovar a série ")
                    + serie + QStringLiteral(" na tela do Prontivex Online.") + QStringLiteral("\r\n")
                    + QStringLiteral("Não adianta reenviar o arquivo: mesmo arquivo gera o mesmo 202.");
        return true;
    }
    AMensagem = TextoStatusResposta(r);
    return false;
}

QByteArray TREPNuvemAPI::CorpoAjuste(const QString &ATipo, int AFuncionarioIdNuvem, const QString &AData,
                                     const QString &AHora, const QString &AMotivo, const QString &AReferenciaExterna,
                                     int ANSR, const QString &AColetorSerie)
{
    // Written by hand: the members go in this order, and every character outside 32..127 as
    // a \u escape (QJsonDocument sorts members and writes UTF-8).
    auto texto = [](const QString &s) {
        QByteArray r = "\"";
        for (QChar c : s) {
            const ushort u = c.unicode();
            if (u == '"' || u == '\\')
                r += '\\' + QByteArray(1, char(u));
            else if (u < 32 || u > 127)
                r += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
            else
                r += char(u);
        }
        return r + '"';
    };
    // The members go in this order: tipo, funcionario_id, motivo, then referencia_externa when
    // given, then the members of the type.
    QList<QPair<QByteArray, QByteArray>> m;
    m.append({"tipo", texto(ATipo)});
    m.append({"funcionario_id", QByteArray::number(AFuncionarioIdNuvem)});
    m.append({"motivo", texto(AMotivo)});
    if (!AReferenciaExterna.isEmpty())
        m.append({"referencia_externa", texto(AReferenciaExterna)});
    // The type is compared lower-cased, but "tipo" keeps the caller's spelling. A removal with a
    // collector serial sends coletor_serie and nsr_origem, and one without sends nsr. Any type
    // other than inclusion and removal sends only data.
    const QString tipo = ATipo.toLower();
    if (tipo == u"inclusao") {
        m.append({"data", texto(AData)});
        m.append({"hora", texto(AHora)});
    } else if (tipo == u"desconsideracao") {
        if (!AColetorSerie.trimmed().isEmpty()) {
            m.append({"coletor_serie", texto(AColetorSerie.trimmed())});
            m.append({"nsr_origem", QByteArray::number(ANSR)});
        } else {
            m.append({"nsr", QByteArray::number(ANSR)});
        }
    } else {
        m.append({"data", texto(AData)});
    }
    QByteArray r = "{";
    for (const auto &p : m) {
        // r holds only "{" before the first pair, so every pair but the first gets a comma before
        // it.
        if (r.size() > 1)
            r += ',';
        r += '"' + p.first + "\":" + p.second;
    }
    return r + '}';
}

bool TREPNuvemAPI::EnviarAjusteNuvem(const QString &AToken, const QString &AUrlApi, const QString &ATipo,
                                     int AFuncionarioIdNuvem, const QString &AData, const QString &AHora,
                                     const QString &AMotivo, const QString &AReferenciaExterna, int ANSR,
                                     const QString &AColetorSerie, int &AIdAjusteNuvem, int &AStatusHttp,
                                     QString &AMensagem)
{
    AIdAjusteNuvem = AStatusHttp = 0;
    AMensagem.clear();
    const QString tipo = ATipo.toLower();
    // The type is checked case-insensitively, and CorpoAjuste receives it as given.
    if (tipo != u"inclusao" && tipo != u"desconsideracao" && tipo != u"observacao") {
        AMensagem = QStringLiteral("Tipo de ajuste \"%1\" inválido. Use inclusao, desconsideracao ou observacao.").arg(ATipo);
        return false;
    }
    const QString base = UrlBase(AUrlApi);
    AMensagem = EnderecoRecusado(base);
    if (!AMensagem.isEmpty())
        return false;
    TClienteNuvem c(AToken, 20000, 45000);
    const TRespostaHttp r =
        c.Post(base + QStringLiteral("/api/rep/ajustes"),
               CorpoAjuste(ATipo, AFuncionarioIdNuvem, AData, AHora, AMotivo, AReferenciaExterna, ANSR, AColetorSerie),
               {{"Content-Type", "application/json"}});
    if (!r.Transportou()) {
        AMensagem = kFalhaConexao + r.MensagemFalha;
        return false;
    }
    AStatusHttp = r.Status;
    // A 405 gets its own text instead of the generic one from TextoStatus.
    if (r.Status == 405) {
        AMensagem = QStringLiteral("O Prontivex Online desta empresa ainda não aceita o envio de ajustes (HTTP 405). O "
                                   "endpoint POST /api/rep/ajustes não está publicado — fale com a Tavinor antes de insistir.");
        return false;
    }
    // 200 means the adjustment already existed and 201 that it was created. The id comes from
    // "ajuste"."id" and is 0 when that is missing or not an object.
    if (r.Status == 200 || r.Status == 201) {
        if (const auto o = ObjetoJson(r.Corpo); o && o->value(QStringLiteral("ajuste")).isObject())
            AIdAjusteNuvem = int(Inteiro(o->value(QStringLiteral("ajuste")).toObject(), QStringLiteral("id")));
        AMensagem = (r.Status == 200 ? QStringLiteral("Ajuste já existia na Nuvem (id %1) — reenvio sem duplicar.")
                                     : QStringLiteral("Ajuste criado na Nuvem (id %1), aguardando aprovação lá."))
                        .arg(AIdAjusteNuvem);
        return true;
    }
    AMensagem = TextoStatusResposta(r);
    return false;
}

int TREPNuvemAPI::ProximoCodigoMarcacao(const QSqlDatabase &db)
{
    // The code is taken from the sequence before the INSERT, so the caller knows it for receipts
    // and for the reason link. It is 0 if the query returns no row.
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT nextval('repafdregistro3_codrepafdregistro3_seq') AS novo_id"));
    return q.next() ? q.value(0).toInt() : 0;
}

bool TREPNuvemAPI::MarcacaoExiste(const QSqlDatabase &db, int ACodRep, int ANSR)
{
    // Looks up the clock's punch by its cloud number, not by the device NSR column.
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("SELECT 1 FROM repafdregistro3 WHERE codrep = ? AND nsr_nuvem = ? LIMIT 1"),
                                   {ACodRep, ANSR});
    return q.next();
}

int TREPNuvemAPI::LocalizarFuncionario(const QSqlDatabase &db, const QString &ACpf, const QString &APis,
                                       const QString &AMatricula, const QString &ANome)
{
    // A new localizer is made on each call, so nothing is cached between calls.
    return TLocalizadorFuncionario(db).Localizar(ACpf, APis, AMatricula, ANome).codigo;
}

// ---- Punch import ----------------------------------------------------------------------

bool TREPNuvemAPI::ImportarMarcacoesNuvem(int ACodRep, const QSqlDatabase &db)
{
    if (!AlertarMigracoesPendentes(db))
        return false;
    const QList<TRelogioNuvem> relogios =
        LerRelogiosNuvem(db, ACodRep, QStringLiteral("COALESCE(ultimonsr_nuvem, 0) AS ultimonsr"));
    // A given clock that was not found gets a plain alert. When no clock has a token, the user is
    // offered the REP register, opened through the action registry only if that action is there.
    if (relogios.isEmpty()) {
        if (ACodRep > 0) {
            MostrarAlerta(QStringLiteral("O Relógio de Ponto (REP) selecionado não está ativo ou não foi encontrado."));
        } else if (MostrarAlerta(QStringLiteral("Nenhum Relógio de Ponto (REP) possui o Token da Nuvem API configurado.\r\n"
                                                "Deseja abrir o Cadastro de REP para vincular o Token agora?"),
                                 TASimNao)) {
            if (const auto cadastro = Acoes::Obter<Acoes::Rotina>(Acoes::RepChamaCadastro))
                cadastro(nullptr);
        }
        return false;
    }
    if (!MostrarAlerta(QStringLiteral("Deseja sincronizar as marcações da Nuvem API para %1 relógio(s) configurado(s)?")
                           .arg(relogios.size()),
                       TASimNao))
        return false;
    TCarregandoAberto progresso(QStringLiteral("Conectando à API da Nuvem..."));
    QStringList ocorrencias;
    int processados = 0, total = 0;
    // Each clock is handled on its own: a failed ping, a missing endpoint or a failed sync adds an
    // occurrence and the loop goes on.
    for (const TRelogioNuvem &r : relogios) {
        TextoCarregando(QStringLiteral("Importando do REP \"%1\" (NSR > %2)...").arg(r.descricao).arg(r.ultimo));
        TREPNuvemPing ping;
        QString erro;
        if (!Ping(r.token, r.url, ping, erro)) {
            ocorrencias << QStringLiteral("REP %1: %2").arg(r.descricao, erro);
        } else if (ping.TemEndpoint(QStringLiteral("marcacoes"))) {
            int qtd = 0, final = 0;
            // The ping's default page size is used. TCaminhada turns a value below 1 into 200.
            const bool ok = SincronizarREP(r.codrep, r.descricao, r.token, r.url, r.ultimo, qtd, final, erro,
                                           ping.LimitePaginaPadrao, &ocorrencias, db);
            // The pages stored before an error stay stored: they count.
            total += qtd;
            if (ok) {
                ++processados;
            } else if (!erro.isEmpty()) {
                // A refused reply's text names the clock already.
                const QString prefixo = QStringLiteral("REP %1: ").arg(r.descricao);
                ocorrencias << (erro.startsWith(prefixo) ? erro : prefixo + erro);
            }
        } else {
            ocorrencias << QStringLiteral("REP %1: o token não tem o endpoint \"marcacoes\" marcado (liberados: %2). Marque a "
                                          "permissão em /ponto/configuração no Prontivex Online.")
                               .arg(r.descricao, ping.Endpoints);
        }
    }
    progresso.Fechar();
    // Every clock not processed ended with an error, which its occurrence tells.
    const int comErro = int(relogios.size()) - processados;
    MostrarAlerta(TextoComOcorrencias(QStringLiteral("Sincronização Nuvem API Concluída!\r\nRelógios Processados: %1 de %2\r\n")
                                          .arg(processados)
                                          .arg(relogios.size())
                                      + (comErro > 0 ? QStringLiteral("Relógios com Erro: %1\r\n").arg(comErro) : QString())
                                      + QStringLiteral("Marcações Importadas: %1").arg(total),
                                  ocorrencias));
    // True when at least one clock synced to the end.
    return processados > 0;
}

bool TREPNuvemAPI::SincronizarREP(int ACodRep, const QString &ADescricao, const QString &AToken, const QString &AUrlApi,
                                  int AUltimoNSRAno, int &AQtdImportadas, int &AUltimoNSRFinal, QString &AErroMsg,
                                  int ALimitePagina, QStringList *AOcorrencias, const QSqlDatabase &db)
{
    AQtdImportadas = 0;
    AUltimoNSRFinal = AUltimoNSRAno;
    AErroMsg.clear();
    if (AToken.trimmed().isEmpty()) {
        AErroMsg = QStringLiteral("Token da API não configurado para o REP ") + ADescricao;
        return false;
    }
    const QString base = UrlBase(AUrlApi);
    AErroMsg = EnderecoRecusado(base);
    if (!AErroMsg.isEmpty())
        return false;
    // Occurrences go to the list only when the caller passed one, each prefixed with the clock's
    // name.
    auto ocorrencia = [&](const QString &t) {
        if (AOcorrencias)
            *AOcorrencias << QStringLiteral("REP %1: %2").arg(ADescricao, t);
    };

    // Receipts: any failure reading the settings switches them off for this run.
    bool comprovantes = false;
    QDateTime aPartir;
    try {
        // Only the first configuration row by code is read. With no row, receipts stay off.
        QSqlQuery c = ExecutarConsulta(db, QStringLiteral("SELECT COALESCE(email_enviar_automatico, false), "
                                                          "envio_comprovante_a_partir_data_hora FROM repconfiguracao "
                                                          "ORDER BY codrepconfiguracao LIMIT 1"));
        if (c.next()) {
            comprovantes = c.value(0).toBool();
            aPartir = c.value(1).toDateTime();
        }
    } catch (...) {
        comprovantes = false;
    }

    TLocalizadorFuncionario localizador(db);
    // Prepared once and bound again for every punch in every page.
    QSqlQuery inserir(db);
    PrepararConsulta(inserir,
                     QStringLiteral("INSERT INTO repafdregistro3 (codrepafdregistro3, codrep, codrepfuncionario, nsr_nuvem, "
                                    "datamarcacao, horamarcacao, pis, tipo, datahorainsercao, tipomobile, imeidispositivo) "
                                    "VALUES (:codrepafdregistro3, :codrep, :codrepfuncionario, :nsr_nuvem, :datamarcacao, "
                                    ":horamarcacao, :pis, :tipo, :datahorainsercao, :tipomobile, :imeidispositivo)"));
    // The largest cloud NSR seen on any page, including re-sent and unreadable punches, so the
    // next run does not ask for them again.
    qint64 maior = AUltimoNSRAno;
    TClienteNuvem cliente(AToken, 20000, 45000);
    TCaminhada c;
    c.endereco = [&](qint64 cursor, int limite) {
        return base + QStringLiteral("/api/rep/marcacoes?apos_nsr=%1&limit=%2").arg(cursor).arg(limite);
    };
    c.chaveCursor = QStringLiteral("apos_nsr");
    c.cursor = AUltimoNSRAno;
    c.limite = ALimitePagina;
    c.erroStatus = [&](const TRespostaHttp &r) {
        // A 429 tells the wait from Retry-After when the header is there, and a generic wait
        // otherwise.
        if (r.Status == 429) {
            const QString espera = QString::fromLatin1(r.Cabecalho("Retry-After")).trimmed();
            return QStringLiteral("Limite de requisições atingido (HTTP 429) para o REP ") + ADescricao + u'.'
                   + (espera.isEmpty() ? QStringLiteral(" Aguarde alguns instantes antes de sincronizar de novo.")
                                       : QStringLiteral(" Aguarde ") + espera
                                             + QStringLiteral(" segundo(s) antes de sincronizar de novo."));
        }
        return QStringLiteral("REP %1: %2").arg(ADescricao, TextoStatusResposta(r));
    };
    c.erroJson = [](bool semJson) {
        return semJson ? QStringLiteral("Resposta da API da Nuvem não é um JSON válido.")
                       : QStringLiteral("Formato de resposta JSON inesperado (envelope não é objeto).");
    };
    c.porPagina = [&](const QJsonObject &o) {
        const QJsonArray itens = o.value(QStringLiteral("marcacoes")).toArray();
        // An empty or missing "marcacoes" ends the walk without an error.
        if (itens.isEmpty())
            return false;
        // Receipts go once the page's punches are committed, outside the clock's turn.
        QList<QPair<int, QDateTime>> recibos;
        // The clock's punch writers (AFD import, collection, another workstation's import)
        // take turns: what the page finds stored stays so until its own punches are in.
        Transacao t(db);
        // The lock is keyed by clock, so other writers of this clock's punches wait until this
        // page commits.
        TravarTransacao(db, ChaveTrava::GravacaoMarcacoes, ACodRep);
        // The page's cloud numbers already stored for the clock, with what they hold.
        QStringList nsrs;
        // Numbers are collected as text and sent as one array parameter cast to integer[], so a
        // single query covers the whole page.
        for (const QJsonValue &v : itens)
            if (const auto n = InteiroOpcional(v.toObject(), QStringLiteral("nsr")))
                nsrs << QString::number(*n);
        // Each with the PIS it was stored under and its employee's PIS and CPF.
        QMultiHash<qint64, TMarcacaoGravada> gravadas;
        QSqlQuery g = ExecutarConsulta(db, QStringLiteral("SELECT r.nsr_nuvem, r.datamarcacao, r.horamarcacao, "
                                                          "COALESCE(r.codrepfuncionario, 0), r.pis, f.pis, f.cpf "
                                                          "FROM repafdregistro3 r LEFT JOIN repfuncionario f "
                                                          "ON f.codrepfuncionario = r.codrepfuncionario "
                                                          "WHERE r.codrep = ? AND r.nsr_nuvem = ANY(CAST(? AS integer[]))"),
                                       {ACodRep, ArrayTextos(nsrs)});
        // QMultiHash, because one number may already hold two punches kept side by side.
        while (g.next())
            gravadas.insert(g.value(0).toLongLong(),
                            {g.value(1).toDate(), g.value(2).toString(), g.value(3).toInt(),
                             TMarcacaoGravada::Comparaveis(
                                 {g.value(4).toString(), g.value(5).toString(), g.value(6).toString()})});
        for (const QJsonValue &v : itens) {
            if (!v.isObject()) {
                ocorrencia(QStringLiteral("item da Nuvem que não é um objeto JSON, ignorado: %1")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))));
                continue;
            }
            const QJsonObject m = v.toObject();
            // An item without a fitting "nsr" is skipped without an occurrence, and it does not
            // move the cursor.
            const auto nsr = InteiroOpcional(m, QStringLiteral("nsr"));
            if (!nsr)
                continue;
            maior = std::max(maior, *nsr);
            const QList<TMarcacaoGravada> mesmas = gravadas.values(*nsr);
            QDate data;
            QString hora;
            const QString momento = Texto(m, QStringLiteral("ocorrido_em_local"));
            if (!LerMomento(momento, data, hora)) {
                // An unreadable moment is reported only when nothing is stored under that number.
                // If something is, the item is taken as a re-send.
                if (mesmas.isEmpty())
                    ocorrencia(QStringLiteral("marcação NSR %1 com data e hora \"%2\" ilegíveis — não gravada.")
                                   .arg(*nsr)
                                   .arg(momento));
                continue;
            }
            const QString cpf = Texto(m, QStringLiteral("cpf")), pisNuvem = Texto(m, QStringLiteral("pis"));
            const auto func = localizador.Localizar(cpf, pisNuvem, Texto(m, QStringLiteral("matricula")),
                                                    Texto(m, QStringLiteral("nome")));
            const TMarcacaoGravada chegou{data, hora, func.codigo,
                                          TMarcacaoGravada::Comparaveis({func.pis, pisNuvem, cpf})};
            // A re-sent punch is skipped and not counted.
            if (std::any_of(mesmas.cbegin(), mesmas.cend(), [&](const TMarcacaoGravada &x) { return x.Igual(chegou); }))
                continue;
            // The same number on another punch: neither is dropped, and the user learns it.
            if (!mesmas.isEmpty())
                ocorrencia(QStringLiteral("marcação NSR %1 da Nuvem (%2) tem o número de outra já gravada (%3): as "
                                          "duas ficam gravadas.")
                               .arg(QString::number(*nsr), chegou.Descricao(db), mesmas.first().Descricao(db)));
            QString pis;
            // A punch whose identifier does not fit is still stored, with a NULL PIS.
            if (!PisDaMarcacao(pisNuvem, cpf, pis))
                ocorrencia(QStringLiteral("marcação NSR %1 gravada sem PIS: \"%2\" não cabe nos 12 caracteres do campo.")
                               .arg(*nsr)
                               .arg(pisNuvem.trimmed().isEmpty() ? cpf.trimmed() : pisNuvem.trimmed()));
            const int cod = ProximoCodigoMarcacao(db);
            inserir.bindValue(QStringLiteral(":codrepafdregistro3"), cod);
            inserir.bindValue(QStringLiteral(":codrep"), ACodRep);
            // A typed null Int stores NULL for an employee not found.
            inserir.bindValue(QStringLiteral(":codrepfuncionario"),
                              func.codigo > 0 ? QVariant(func.codigo) : QVariant(QMetaType(QMetaType::Int)));
            inserir.bindValue(QStringLiteral(":nsr_nuvem"), int(*nsr));
            inserir.bindValue(QStringLiteral(":datamarcacao"), data);
            inserir.bindValue(QStringLiteral(":horamarcacao"), hora);
            inserir.bindValue(QStringLiteral(":pis"), pis.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pis));
            inserir.bindValue(QStringLiteral(":tipo"), QStringLiteral("B"));
            inserir.bindValue(QStringLiteral(":datahorainsercao"), QDateTime::currentDateTime());
            inserir.bindValue(QStringLiteral(":tipomobile"), QStringLiteral("API"));
            // The device name is trimmed and cut to 20 characters.
            inserir.bindValue(QStringLiteral(":imeidispositivo"), Texto(m, QStringLiteral("equipamento_nome")).trimmed().left(20));
            ExecutarConsulta(inserir);
            // Added to gravadas, so a second copy of this punch later in the same page is taken as
            // a re-send.
            gravadas.insert(*nsr, chegou);
            ++AQtdImportadas;
            // A receipt is queued only when receipts are on and the employee is known.
            if (comprovantes && func.codigo > 0)
                recibos.append({cod, QDateTime(data, QTime::fromString(hora, QStringLiteral("HH:mm")))});
        }
        // Committed before any e-mail, so a slow or failing send cannot undo the page or hold the
        // clock's lock.
        t.confirmar();
        for (const auto &[cod, quando] : std::as_const(recibos)) {
            // A punch dated before the configured starting moment gets no receipt.
            if (aPartir.isValid() && aPartir > quando)
                continue;
            // A failed receipt is logged and the next one is tried. The punches are already
            // committed.
            try {
                QString msg;
                TREPEmailComprovante::EnviarComprovanteIndividual(cod, msg, db);
            } catch (...) {
                GravarLogErro(kModulo, QStringLiteral("repafdregistro3"), QStringLiteral("EnviarEmailComprovanteNuvemAPI"),
                              TextoExcecaoAtual(), false);
            }
        }
        return true;
    };
    AErroMsg = c.Executar(cliente);
    // Saved even when the walk ended in error, because every page before the error is committed.
    // The UPDATE runs outside those page transactions.
    if (maior > AUltimoNSRAno) {
        ExecutarConsulta(db, QStringLiteral("UPDATE rep SET ultimonsr_nuvem = ? WHERE codrep = ?"), {int(maior), ACodRep});
        AUltimoNSRFinal = int(maior);
    }
    // A walk given up gets the clock's name and the NSR the next run starts after.
    if (cliente.Abandonado())
        AErroMsg = TextoAbandonado(AErroMsg, ADescricao, QStringLiteral("da NSR %1").arg(AUltimoNSRFinal));
    return AErroMsg.isEmpty();
}

// ---- Adjustments from the cloud -----------------------------------------------------------

bool TREPNuvemAPI::CarregarDeParaFuncionarios(const QString &AToken, const QString &AUrlApi, QHash<int, int> *ADePara,
                                              int &AQtdNaoResolvidos, QString &AErroMsg, int ALimitePagina,
                                              const QSqlDatabase &db)
{
    AQtdNaoResolvidos = 0;
    AErroMsg.clear();
    // A null map pointer is refused before any request.
    if (!ADePara) {
        AErroMsg = QStringLiteral("Dicionário de de-para não foi criado.");
        return false;
    }
    ADePara->clear();
    const QString base = UrlBase(AUrlApi);
    AErroMsg = EnderecoRecusado(base);
    if (!AErroMsg.isEmpty())
        return false;
    TLocalizadorFuncionario localizador(db);
    TClienteNuvem cliente(AToken, 20000, 45000);
    TCaminhada c;
    // The cursor starts at 0, so the whole employee list is read each time.
    c.endereco = [&](qint64 cursor, int limite) {
        return base + QStringLiteral("/api/rep/funcionarios?apos_id=%1&limit=%2").arg(cursor).arg(limite);
    };
    c.chaveCursor = QStringLiteral("apos_id");
    c.limite = ALimitePagina;
    c.erroStatus = [](const TRespostaHttp &r) { return TextoStatusResposta(r); };
    c.erroJson = [](bool) { return QStringLiteral("A resposta de /api/rep/funcionarios não é um JSON válido."); };
    // Always answers true, so only ProximaPagina ends this walk.
    c.porPagina = [&](const QJsonObject &o) {
        for (const QJsonValue &v : o.value(QStringLiteral("funcionarios")).toArray()) {
            // An item that is no object names nobody: counted among those without a match.
            if (!v.isObject()) {
                ++AQtdNaoResolvidos;
                continue;
            }
            const QJsonObject f = v.toObject();
            const auto id = InteiroOpcional(f, QStringLiteral("id"));
            // An object without a fitting "id" is skipped and not counted as unresolved.
            if (!id)
                continue;
            const int local = localizador
                                  .Localizar(Texto(f, QStringLiteral("cpf")), Texto(f, QStringLiteral("pis")),
                                             Texto(f, QStringLiteral("matricula")), Texto(f, QStringLiteral("nome")))
                                  .codigo;
            // Several cloud ids may map to the same local employee.
            if (local > 0)
                ADePara->insert(int(*id), local);
            else
                ++AQtdNaoResolvidos;
        }
        return true;
    };
    AErroMsg = c.Executar(cliente);
    return AErroMsg.isEmpty();
}

bool TREPNuvemAPI::ImportarAjustesNuvem(int ACodRep, const QSqlDatabase &db)
{
    if (!AlertarMigracoesPendentes(db))
        return false;
    const QList<TRelogioNuvem> relogios =
        LerRelogiosNuvem(db, ACodRep, QStringLiteral("COALESCE(ultimoidajuste_nuvem, 0) AS ultimoid"));
    // Unlike punch import, no confirmation is asked before the run.
    if (relogios.isEmpty()) {
        MostrarAlerta(QStringLiteral("Nenhum Relógio de Ponto (REP) possui o Token da Nuvem API configurado."));
        return false;
    }
    TCarregandoAberto progresso;
    QStringList ocorrencias;
    int processados = 0, total = 0;
    for (const TRelogioNuvem &r : relogios) {
        TextoCarregando(QStringLiteral("Importando ajustes do REP \"%1\"...").arg(r.descricao));
        TREPNuvemPing ping;
        QString erro;
        if (!Ping(r.token, r.url, ping, erro)) {
            ocorrencias << QStringLiteral("REP %1: %2").arg(r.descricao, erro);
        } else if (!ping.TemEndpoint(QStringLiteral("ajustes"))) {
            ocorrencias << QStringLiteral("REP %1: o token não tem o endpoint \"ajustes\" marcado (liberados: %2). Marque a "
                                          "permissão em /ponto/configuração no Prontivex Online.")
                               .arg(r.descricao, ping.Endpoints);
        } else if (!ping.TemEndpoint(QStringLiteral("funcionarios"))) {
            ocorrencias << QStringLiteral("REP %1: o token não tem o endpoint \"funcionarios\" marcado (liberados: %2). Ele é "
                                          "necessário para casar as pessoas dos ajustes de inclusão.")
                               .arg(r.descricao, ping.Endpoints);
        } else {
            QHash<int, int> dePara;
            int naoResolvidos = 0;
            // The map is loaded again for each clock, with that clock's token. On failure the
            // clock is skipped.
            if (!CarregarDeParaFuncionarios(r.token, r.url, &dePara, naoResolvidos, erro, ping.LimitePaginaPadrao, db)) {
                ocorrencias << QStringLiteral("REP %1: falha ao carregar o de-para de funcionários: %2").arg(r.descricao, erro);
                continue;
            }
            if (naoResolvidos > 0)
                ocorrencias << QStringLiteral("REP %1: %2 funcionário(s) da Nuvem não têm correspondente no cadastro local. "
                                              "Ajuste de inclusão para eles fica pendente.")
                                   .arg(r.descricao)
                                   .arg(naoResolvidos);
            int qtd = 0, final = 0;
            // Applied adjustments are added to the total only when the clock's walk ends without
            // error.
            if (SincronizarAjustesREP(r.codrep, r.descricao, r.token, r.url, r.ultimo, dePara, qtd, final, ocorrencias,
                                      erro, ping.LimitePaginaPadrao, db)) {
                total += qtd;
                ++processados;
            } else if (!erro.isEmpty()) {
                ocorrencias << erro;
            }
        }
    }
    progresso.Fechar();
    MostrarAlerta(TextoComOcorrencias(QStringLiteral("Importação de ajustes da Nuvem concluída.\r\nRelógios processados: %1\r\n"
                                                "Ajustes aplicados: %2")
                                     .arg(processados)
                                     .arg(total),
                                 ocorrencias));
    return processados > 0;
}

bool TREPNuvemAPI::SincronizarAjustesREP(int ACodRep, const QString &ADescricao, const QString &AToken,
                                         const QString &AUrlApi, int AUltimoIdAjuste, const QHash<int, int> &ADePara,
                                         int &AQtdAplicados, int &AUltimoIdFinal, QStringList &AOcorrencias,
                                         QString &AErroMsg, int ALimitePagina, const QSqlDatabase &db)
{
    AQtdAplicados = 0;
    AUltimoIdFinal = AUltimoIdAjuste;
    AErroMsg.clear();
    const QString base = UrlBase(AUrlApi);
    AErroMsg = EnderecoRecusado(base);
    if (!AErroMsg.isEmpty())
        return false;
    // maior is the largest id seen, and menorPendente the smallest id left pending, if any.
    qint64 maior = AUltimoIdAjuste;
    std::optional<qint64> menorPendente;

    // The reasons by their upper-cased text (the lowest code of each), read once.
    QHash<QString, int> motivos;
    {
        // Ordered by code with a contains check, so each reason key keeps its lowest code.
        QSqlQuery m = ExecutarConsulta(db, QStringLiteral("SELECT codrepmotivo, COALESCE(motivo, '') FROM repmotivo "
                                                          "ORDER BY codrepmotivo"));
        while (m.next()) {
            const QString k = ChaveMotivo(m.value(1).toString());
            if (!motivos.contains(k))
                motivos.insert(k, m.value(0).toInt());
        }
    }
    // Looks in the reasons read at the start, then in those inserted by this adjustment's
    // transaction, and otherwise inserts a new reason with the next sequence value.
    auto codigoMotivo = [&](const QString &texto, QHash<QString, int> &novos) {
        const QString m = TextoMotivo(texto);
        const QString k = ChaveMotivo(m);
        if (motivos.contains(k))
            return motivos.value(k);
        if (novos.contains(k))
            return novos.value(k);
        QSqlQuery s = ExecutarConsulta(db, QStringLiteral("SELECT nextval('repmotivo_codrepmotivo_seq') AS novo_id"));
        const int cod = s.next() ? s.value(0).toInt() : 0;
        ExecutarConsulta(db, QStringLiteral("INSERT INTO repmotivo (codrepmotivo, motivo) VALUES (?, ?)"), {cod, m});
        novos.insert(k, cod);
        return cod;
    };

    TClienteNuvem cliente(AToken, 20000, 45000);
    TCaminhada c;
    c.endereco = [&](qint64 cursor, int limite) {
        return base + QStringLiteral("/api/rep/ajustes?apos_id=%1&limit=%2").arg(cursor).arg(limite);
    };
    c.chaveCursor = QStringLiteral("apos_id");
    c.cursor = AUltimoIdAjuste;
    c.limite = ALimitePagina;
    c.erroStatus = [&](const TRespostaHttp &r) { return QStringLiteral("REP %1: %2").arg(ADescricao, TextoStatusResposta(r)); };
    c.erroJson = [](bool) { return QStringLiteral("A resposta de /api/rep/ajustes não é um JSON válido."); };
    c.porPagina = [&](const QJsonObject &o) {
        const QJsonValue matriz = o.value(QStringLiteral("ajustes"));
        for (const QJsonValue &v : matriz.toArray()) {
            if (!v.isObject()) {
                AOcorrencias << QStringLiteral("REP %1: item da Nuvem que não é um objeto JSON, ignorado: %2")
                                    .arg(ADescricao,
                                         QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)));
                continue;
            }
            const QJsonObject a = v.toObject();
            const auto idLido = InteiroOpcional(a, QStringLiteral("id"));
            if (!idLido)
                continue;
            const int id = int(*idLido);
            // The largest id is raised before any skip, so applied, unknown-type and invalid
            // adjustments never hold the cursor back. Only pending ones do.
            maior = std::max<qint64>(maior, id);
            // An adjustment already linked to a reason is skipped. That makes it safe to read
            // again the ones after a pending id.
            if (ExecutarConsulta(db, QStringLiteral("SELECT 1 FROM repmotivoponto WHERE idajuste_nuvem = ? LIMIT 1"), {id}).next())
                continue;
            const QString tipo = Texto(a, QStringLiteral("tipo")), data = Texto(a, QStringLiteral("data")),
                          hora = Texto(a, QStringLiteral("hora")), serie = Texto(a, QStringLiteral("evento_coletor_serie"));
            const int funcNuvem = int(Inteiro(a, QStringLiteral("funcionario_id")));
            const int nsr = int(Inteiro(a, QStringLiteral("evento_nsr")));
            // For example, if 101–103 are applied, 104 is pending and 105 is applied, the saved
            // cursor is 103. The next run reads from 104 and skips 105 here.
            auto pendente = [&](const QString &texto) {
                AOcorrencias << texto;
                menorPendente = std::min<qint64>(menorPendente.value_or(id), id);
            };
            QString tipoLocal;
            // The type is chosen by prefix, case-insensitively, so "inclusao" and "inclusão" both
            // give I. An unknown type is reported but not pending, so the cursor passes it.
            if (tipo.startsWith(QStringLiteral("inclus"), Qt::CaseInsensitive))
                tipoLocal = QStringLiteral("I");
            else if (tipo.startsWith(QStringLiteral("descons"), Qt::CaseInsensitive))
                tipoLocal = QStringLiteral("D");
            if (tipoLocal.isEmpty()) {
                AOcorrencias << QStringLiteral("Ajuste %1 do REP %2: tipo \"%3\" (%4 %5) não tem equivalente no Gerenciamento "
                                               "de Ponto — registrado aqui e não aplicado.")
                                    .arg(QString::number(id), ADescricao, tipo, data, hora);
                continue;
            }
            // One adjustment, one transaction: the punch, its type and the reason link land
            // together or not at all.
            Transacao t(db);
            // Taken before the punch look-up, so the punch found or inserted cannot change before
            // the reason link lands.
            TravarTransacao(db, ChaveTrava::GravacaoMarcacoes, ACodRep);
            QHash<QString, int> motivosNovos;
            int marcacao = 0;
            QString tipoAtual;
            if (tipoLocal == u"D") {
                // An NSR below 1 means the cloud has not numbered the punch yet, so the adjustment
                // stays pending.
                if (nsr < 1) {
                    pendente(QStringLiteral("Ajuste %1 do REP %2: a marcação ainda não tem NSR emitido na Nuvem (batida sem "
                                            "vínculo). Fica pendente para a próxima importação.")
                                 .arg(id)
                                 .arg(ADescricao));
                    continue;
                }
                // Without a collector the number is the cloud's own, which its punch route gave.
                QSqlQuery p = serie.trimmed().isEmpty()
                                  ? ExecutarConsulta(db, QStringLiteral("SELECT codrepafdregistro3, tipo FROM repafdregistro3 "
                                                                        "WHERE codrep = ? AND nsr_nuvem = ? LIMIT 1"),
                                                     {ACodRep, nsr})
                                  : ExecutarConsulta(db, QStringLiteral("SELECT r3.codrepafdregistro3, r3.tipo FROM "
                                                                        "repafdregistro3 r3 INNER JOIN rep r ON r.codrep = "
                                                                        "r3.codrep WHERE TRIM(r.numerofabricacao) = ? AND "
                                                                        "r3.nsr = ? LIMIT 1"),
                                                     {serie.trimmed(), nsr});
                if (!p.next()) {
                    pendente(QStringLiteral("Ajuste %1 do REP %2: a marcação NSR %3 ainda não foi importada para cá. Fica "
                                            "pendente — importe as marcações primeiro.")
                                 .arg(id)
                                 .arg(ADescricao)
                                 .arg(nsr));
                    continue;
                }
                marcacao = p.value(0).toInt();
                tipoAtual = p.value(1).toString().trimmed();
                // A punch already marked D keeps its type. The reason link is still written, and
                // the type UPDATE is skipped because the types match.
                if (tipoAtual == u"D")
                    AOcorrencias << QStringLiteral("Ajuste %1 do REP %2: a marcação NSR %3 já está como \"%4\" aqui. Motivo da "
                                                   "Nuvem registrado, marcação intocada.")
                                        .arg(QString::number(id), ADescricao, QString::number(nsr), tipoAtual);
            } else {
                // A cloud employee missing from the map holds the cursor, so this and the later
                // adjustments are read again next run.
                if (!ADePara.contains(funcNuvem)) {
                    pendente(QStringLiteral("Ajuste %1 do REP %2: o funcionário %3 da Nuvem não foi encontrado no cadastro "
                                            "local (%4 %5). Cadastre-o e importe de novo — até lá os ajustes seguintes ficam "
                                            "esperando.")
                                 .arg(QString::number(id), ADescricao, QString::number(funcNuvem), data, hora));
                    continue;
                }
                const int func = ADePara.value(funcNuvem);
                QDate dia;
                const QString h = hora.trimmed().left(5);
                // The date is read by position as yyyy-mm-dd. The hour is only trimmed and cut to
                // five characters, so "08:00:00" becomes "08:00", and only its length is checked.
                if (func > 0 && data.size() >= 10) {
                    bool a1 = false, a2 = false, a3 = false;
                    dia = QDate(data.mid(0, 4).toInt(&a1), data.mid(5, 2).toInt(&a2), data.mid(8, 2).toInt(&a3));
                }
                if (dia.isValid() && h.size() == 5) {
                    QSqlQuery pf = ExecutarConsulta(db, QStringLiteral("SELECT COALESCE(pis, '') AS pis FROM repfuncionario "
                                                                       "WHERE codrepfuncionario = ?"),
                                                    {func});
                    // The employee's PIS in stored form, cut to the 12 characters of the column.
                    const QString pis = pf.next() ? PISArmazenado(pf.value(0).toString()).left(12) : QString();
                    marcacao = ProximoCodigoMarcacao(db);
                    if (marcacao > 0)
                        ExecutarConsulta(db,
                                         QStringLiteral("INSERT INTO repafdregistro3 (codrepafdregistro3, codrep, "
                                                        "codrepfuncionario, datamarcacao, horamarcacao, pis, tipo, "
                                                        "datahorainsercao, tipomobile) VALUES (?, ?, ?, ?, ?, ?, 'I', ?, 'API')"),
                                         {marcacao, ACodRep, func, dia, h, pis, QDateTime::currentDateTime()});
                }
                // A bad date or hour, or a sequence that gave no code, is reported but not
                // pending.
                if (marcacao <= 0) {
                    AOcorrencias << QStringLiteral("Ajuste %1 do REP %2: inclusão com data \"%3\" ou hora \"%4\" inválida — não "
                                                   "aplicada.")
                                        .arg(QString::number(id), ADescricao, data, hora);
                    continue;
                }
                tipoAtual = QStringLiteral("I");
            }
            const int motivo = codigoMotivo(Texto(a, QStringLiteral("motivo")), motivosNovos);
            // The type changes only when it differs, such as B to D. A new inclusion already has
            // I.
            if (tipoAtual != tipoLocal)
                ExecutarConsulta(db, QStringLiteral("UPDATE repafdregistro3 SET tipo = ? WHERE codrepafdregistro3 = ?"),
                                 {tipoLocal, marcacao});
            ExecutarConsulta(db,
                             QStringLiteral("INSERT INTO repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo, "
                                            "idajuste_nuvem) VALUES (?, ?, ?, ?)"),
                             {motivo, marcacao, tipoLocal, id});
            t.confirmar();
            // Reasons made in this transaction are reused only once it has committed.
            motivos.insert(motivosNovos);
            ++AQtdAplicados;
        }
        // A reply without an "ajustes" array ends the walk without an error.
        return matriz.isArray();
    };
    AErroMsg = c.Executar(cliente);
    // The cursor is saved just before the smallest pending id, or at the largest id seen, and
    // never below the starting value. With start 100, largest 110 and pending 104, it is 103.
    qint64 final = menorPendente ? *menorPendente - 1 : maior;
    final = std::max<qint64>(final, AUltimoIdAjuste);
    AUltimoIdFinal = int(final);
    if (final > AUltimoIdAjuste)
        ExecutarConsulta(db, QStringLiteral("UPDATE rep SET ultimoidajuste_nuvem = ? WHERE codrep = ?"), {int(final), ACodRep});
    if (cliente.Abandonado())
        AErroMsg = TextoAbandonado(AErroMsg, ADescricao, QStringLiteral("do ajuste %1").arg(final));
    return AErroMsg.isEmpty();
}

// ---- Collector check ----------------------------------------------------------------------

bool TREPNuvemAPI::ConferirMarcacoesColetor(const QString &AToken, const QString &AUrlApi, const QString &ASerie,
                                            int &AQtdNuvem, int &AQtdSoNaNuvem, int &AQtdSemVinculo,
                                            QStringList &AOcorrencias, QString &AErroMsg, int ALimitePagina,
                                            const QSqlDatabase &db)
{
    AQtdNuvem = AQtdSoNaNuvem = AQtdSemVinculo = 0;
    AErroMsg.clear();
    const QString serie = ASerie.trimmed();
    const QString base = UrlBase(AUrlApi);
    if (!ColetorEnderecavel(serie, base, AErroMsg))
        return false;
    // Prepared once and bound for each cloud punch. It matches the trimmed manufacturing number on
    // any clock and the device NSR.
    QSqlQuery existe(db);
    PrepararConsulta(existe, QStringLiteral("SELECT 1 FROM repafdregistro3 r3 INNER JOIN rep r ON r.codrep = r3.codrep "
                                            "WHERE TRIM(r.numerofabricacao) = ? AND r3.nsr = ? LIMIT 1"));
    TClienteNuvem cliente(AToken, 20000, 45000);
    TCaminhada c;
    const QString serieUrl = QString::fromLatin1(QUrl::toPercentEncoding(serie));
    // The cursor starts at 0, so the collector's whole cloud history is compared each time.
    c.endereco = [&](qint64 cursor, int limite) {
        return base + QStringLiteral("/api/rep/marcacoes-coletor?serie=") + serieUrl
               + QStringLiteral("&apos_nsr_origem=%1&limit=%2").arg(cursor).arg(limite);
    };
    c.chaveCursor = QStringLiteral("apos_nsr_origem");
    c.limite = ALimitePagina;
    c.erroStatus = [](const TRespostaHttp &r) { return TextoStatusResposta(r); };
    c.erroJson = [](bool) { return QStringLiteral("A resposta de /api/rep/marcacoes-coletor não é um JSON válido."); };
    c.porPagina = [&](const QJsonObject &o) {
        for (const QJsonValue &v : o.value(QStringLiteral("marcacoes")).toArray()) {
            if (!v.isObject()) {
                AOcorrencias << QStringLiteral("Coletor %1: item da Nuvem que não é um objeto JSON, ignorado: %2")
                                    .arg(serie, QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)));
                continue;
            }
            const QJsonObject m = v.toObject();
            // Every object item is counted, even one without a fitting nsr_origem, which then
            // reads as 0.
            ++AQtdNuvem;
            const int nsr = int(Inteiro(m, QStringLiteral("nsr_origem")));
            const QString momento = Texto(m, QStringLiteral("ocorrido_em_local"));
            // A punch without a link is reported and is still checked against the local punches
            // below.
            if (Texto(m, QStringLiteral("estado")).compare(QStringLiteral("sem_vinculo"), Qt::CaseInsensitive) == 0) {
                ++AQtdSemVinculo;
                AOcorrencias << QStringLiteral("Coletor %1 NSR %2 (%3): a Nuvem recebeu a batida mas não sabe de quem é — o "
                                               "documento não casou com nenhum funcionário lá.")
                                    .arg(serie, QString::number(nsr), momento);
            }
            existe.bindValue(0, serie);
            existe.bindValue(1, nsr);
            ExecutarConsulta(existe);
            if (!existe.next()) {
                ++AQtdSoNaNuvem;
                AOcorrencias << QStringLiteral("Coletor %1 NSR %2 (%3 %4): existe na Nuvem e NÃO existe aqui. Recolha o AFD do "
                                               "relógio outra vez.")
                                    .arg(serie, QString::number(nsr), momento, Texto(m, QStringLiteral("nome")));
            }
        }
        // Always answers true, so only ProximaPagina ends this walk.
        return true;
    };
    AErroMsg = c.Executar(cliente);
    return AErroMsg.isEmpty();
}
