#include "devices/controlid/relogiopontobase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace TCJson {

QByteArray Texto(const QString &valor)
{
    QString r;
    r.reserve(valor.size() + 2);
    r += QLatin1Char('"');
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': r += QLatin1String("\\\""); break;
        case u'\\': r += QLatin1String("\\\\"); break;
        case u'\n': r += QLatin1String("\\n"); break;
        case u'\r': r += QLatin1String("\\r"); break;
        case u'\t': r += QLatin1String("\\t"); break;
        case u'\b': r += QLatin1String("\\b"); break;
        case u'\f': r += QLatin1String("\\f"); break;
        default:
            if (u < 0x20 || u == 0x2028 || u == 0x2029)
                r += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                r += c;
        }
    }
    r += QLatin1Char('"');
    return r.toUtf8();
}

QByteArray Digitos(const QString &valor)
{
    QByteArray r;
    for (const QChar c : valor)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += char(c.unicode());
    int i = 0;
    while (i < r.size() - 1 && r.at(i) == '0')
        ++i;
    r = r.mid(i);
    return r.isEmpty() ? QByteArray("0") : r;
}

QString ValorTexto(const QJsonValue &valor)
{
    switch (valor.type()) {
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Bool:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // A whole number is kept digit for digit: through a double, one of 16 digits or more
        // would come back altered (a registration of 17 digits, for one).
        const qint64 inteiro = valor.toInteger(0);
        if (inteiro != 0 || valor.toInteger(1) == 0)
            return QString::number(inteiro);
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

namespace {

// A number as JSON writes it: an optional sign, digits, then an optional fraction and exponent.
// semFracao: digits alone.
bool numeroJson(QByteArrayView t, bool &semFracao)
{
    static const QRegularExpression numero(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    const QRegularExpressionMatch m = numero.match(QString::fromLatin1(t));
    semFracao = m.hasMatch() && m.capturedLength(1) == 0 && m.capturedLength(2) == 0;
    return m.hasMatch();
}

// Whether the reader keeps a number token of a reply digit for digit. It holds a whole number
// of up to 64 bits as written, and a double otherwise, which would turn one written with a
// fraction or an exponent beyond 2^53 into a nearby whole number.
bool lidoExato(const QByteArray &numero)
{
    bool semFracao = false;
    if (!numeroJson(numero, semFracao))
        return true;
    bool ok = false;
    if (semFracao) {
        numero.toLongLong(&ok);
        return ok;
    }
    const double d = numero.toDouble(&ok);
    return ok && std::fabs(d) < double(kMaiorInteiro);
}

// The reply with the numbers the reader would not keep exactly between quotes, as they were
// written. Texts are copied as they are, escapes included.
QByteArray numerosGrandesComoTexto(const QByteArray &json)
{
    QByteArray r;
    r.reserve(json.size());
    bool emTexto = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (emTexto) {
            r += c;
            if (c == '\\' && i + 1 < json.size())
                r += json.at(++i);
            else if (c == '"')
                emTexto = false;
            continue;
        }
        emTexto = c == '"';
        if (c != '-' && !(c >= '0' && c <= '9')) {
            r += c;
            continue;
        }
        qsizetype fim = i + 1;
        while (fim < json.size() && QByteArrayView("0123456789.eE+-").contains(json.at(fim)))
            ++fim;
        const QByteArray numero = json.mid(i, fim - i);
        r += lidoExato(numero) ? numero : '"' + numero + '"';
        i = fim - 1;
    }
    return r;
}

ERangeError foraDoIntervalo(const QString &campo, const QString &texto)
{
    return ERangeError(QStringLiteral("O campo \"%1\" da resposta do relógio de ponto traz um valor fora do intervalo "
                                      "aceito: %2.").arg(campo, texto));
}

ERangeError naoInteiro(const QString &campo, const QString &texto)
{
    return ERangeError(QStringLiteral("O campo \"%1\" da resposta do relógio de ponto não traz um número inteiro: %2.")
                           .arg(campo, texto));
}

// A number read as a double (written with a fraction or an exponent): exact below 2^53.
qint64 inteiroDeDouble(double d, const QString &campo, const QString &texto)
{
    if (std::floor(d) != d)
        throw naoInteiro(campo, texto);
    if (!(std::fabs(d) < double(kMaiorInteiro)))
        throw foraDoIntervalo(campo, texto);
    return qint64(d);
}

// A number written with a fraction or an exponent, as text. One no double holds reads as 0
// with the flag down: an exponent below the doubles' range is a fraction too small for them,
// any other is a number too large.
qint64 inteiroDeTextoReal(const QByteArray &numero, const QString &campo, const QString &texto)
{
    bool ok = false;
    const double d = numero.toDouble(&ok);
    if (ok)
        return inteiroDeDouble(d, campo, texto);
    const qsizetype e = numero.toLower().indexOf('e');
    if (e >= 0 && numero.mid(e + 1).startsWith('-'))
        throw naoInteiro(campo, texto);
    throw foraDoIntervalo(campo, texto);
}

}

QJsonObject Objeto(const QString &texto, bool *ok)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(numerosGrandesComoTexto(texto.toUtf8()), &erro);
    if (ok)
        *ok = erro.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

bool Inteiro(const QJsonValue &valor, const QString &campo, qint64 &saida, qint64 minimo, qint64 maximo)
{
    qint64 v = 0;
    QString texto;
    if (valor.isDouble()) {
        if (valor.toVariant().metaType().id() == QMetaType::LongLong) {
            v = valor.toInteger();
            texto = QString::number(v);
        } else {
            texto = QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
            v = inteiroDeDouble(valor.toDouble(), campo, texto);
        }
    } else if (valor.isString()) {
        // also a number the reader was given as text because it would not keep it exactly
        texto = valor.toString().trimmed();
        const QByteArray latim = texto.toLatin1();
        bool semFracao = false;
        if (!numeroJson(latim, semFracao))
            return false;
        bool ok = true;
        v = semFracao ? latim.toLongLong(&ok) : inteiroDeTextoReal(latim, campo, texto);
        if (!ok)
            throw foraDoIntervalo(campo, texto);
    } else {
        return false;
    }
    if (v < minimo || v > maximo)
        throw foraDoIntervalo(campo, texto);
    saida = v;
    return true;
}

qint64 InteiroExigido(const QJsonValue &valor, const QString &campo, qint64 minimo, qint64 maximo)
{
    if (valor.isUndefined() || valor.isNull())
        throw ERangeError(QStringLiteral("O campo \"%1\" falta na resposta do relógio de ponto.").arg(campo));
    qint64 v = 0;
    if (!Inteiro(valor, campo, v, minimo, maximo))
        throw naoInteiro(campo, ValorTexto(valor));
    return v;
}

void ExigirTexto(const QJsonValue &valor, const QString &campo, bool mostrarValor)
{
    if (valor.isArray()) {
        for (const QJsonValue &v : valor.toArray())
            ExigirTexto(v, campo, mostrarValor);
        return;
    }
    if (!valor.isString() || !valor.toString().contains(QChar::ReplacementCharacter))
        return;
    QString m = QStringLiteral("O campo \"%1\" da resposta do relógio de ponto traz bytes que não são texto UTF-8").arg(campo);
    if (mostrarValor)
        m += QStringLiteral(": ") + valor.toString();
    throw ERangeError(m + QLatin1Char('.'));
}

QString Documento(const QJsonValue &valor, const QString &campo)
{
    ExigirTexto(valor, campo);
    if (valor.isString()) {
        // a text keeps its own form (a mask, leading zeros, digits beyond 64 bits), unless it
        // is a number written with a fraction or an exponent that no whole number reads exactly
        const QByteArray t = valor.toString().trimmed().toLatin1();
        bool semFracao = false;
        if (!numeroJson(t, semFracao) || semFracao || lidoExato(t))
            return valor.toString();
    } else if (!valor.isDouble()) {
        return ValorTexto(valor);
    }
    qint64 v = 0;
    Inteiro(valor, campo, v, 0);
    return QString::number(v);
}

}

namespace {

QJsonValue membro(const QJsonObject &o, const QString &nome)
{
    if (!o.contains(nome))
        throw ERelogioPontoC(QStringLiteral("Membro \"%1\" não encontrado na resposta do relógio de ponto.").arg(nome));
    return o.value(nome);
}

QJsonObject membroObjeto(const QJsonObject &o, const QString &nome)
{
    const QJsonValue v = membro(o, nome);
    if (!v.isObject())
        throw ERelogioPontoC(QStringLiteral("Membro \"%1\" não encontrado na resposta do relógio de ponto.").arg(nome));
    return v.toObject();
}

int membroInteiro(const QJsonObject &o, const QString &nome)
{
    qint64 v = 0;
    if (!TCJson::Inteiro(membro(o, nome), nome, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        throw EConvertError(QStringLiteral("O membro \"%1\" da resposta do relógio de ponto não é um número inteiro.").arg(nome));
    return int(v);
}

QDate dataDe(const QJsonObject &o)
{
    const int dia = membroInteiro(o, QStringLiteral("day"));
    const int mes = membroInteiro(o, QStringLiteral("month"));
    const int ano = membroInteiro(o, QStringLiteral("year"));
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        throw EConvertError(QStringLiteral("'%1/%2/%3' não é uma data válida.").arg(dia).arg(mes).arg(ano));
    return d;
}

QByteArray dataJson(const QDateTime &dt)
{
    const QDate d = dt.date();
    return "{\"year\":" + QByteArray::number(d.year()) + ",\"month\":" + QByteArray::number(d.month())
           + ",\"day\":" + QByteArray::number(d.day()) + "}";
}

QString semPontuacao(QString s)
{
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('/'));
    return s;
}

}

namespace {

bool temDigito(const QString &s)
{
    for (const QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// A document as the number it is ("012.345.678-90" held here and 12345678900 read from the
// clock are one); none when it holds no digit or only zeros, which name nobody.
QByteArray numeroDocumento(const QString &s)
{
    if (!temDigito(s))
        return {};
    const QByteArray d = TCJson::Digitos(s);
    return d == "0" ? QByteArray() : d;
}

}

TCUsuario *TCUsuarios::Localizar(const TCUsuario &vUsuario) const
{
    // A document names its person wherever it stands in the list: the PIS, else the CPF.
    const QByteArray pis = numeroDocumento(vUsuario.pis);
    const QByteArray cpf = numeroDocumento(vUsuario.CPF);
    if (!pis.isEmpty())
        for (TCUsuario *u : *this)
            if (numeroDocumento(u->pis) == pis)
                return u;
    if (!cpf.isEmpty())
        for (TCUsuario *u : *this)
            if (numeroDocumento(u->CPF) == cpf)
                return u;
    // The code names the same person only when she is the one sought (MesmaPessoa): a user of
    // the clock with another PIS or CPF under that code, or with none and another name, is
    // someone else.
    if (vUsuario.code <= 0)
        return nullptr;
    for (TCUsuario *u : *this) {
        if (u->code != vUsuario.code)
            continue;
        return MesmaPessoa(Comparada(vUsuario), Comparada(*u)) ? u : nullptr;
    }
    return nullptr;
}

TPessoaComparada TCUsuarios::Comparada(const TCUsuario &u)
{
    return {u.pis, u.CPF, u.name};
}

bool TCUsuarios::DocumentoDivergente(const TCUsuario &a, const TCUsuario &b)
{
    return ::DocumentoDivergente(Comparada(a), Comparada(b));
}

bool TCUsuarios::Cadastrado(const TCUsuario &vUsuario, bool &vigual) const
{
    vigual = true;
    const TCUsuario *u = Localizar(vUsuario);
    if (!u)
        return false;
    if (u->name != vUsuario.name || u->rfid != vUsuario.rfid || u->bars != vUsuario.bars
        || u->code != vUsuario.code || u->Matricula != vUsuario.Matricula
        || u->password != vUsuario.password || u->admin != vUsuario.admin
        || (!vUsuario.CPF.trimmed().isEmpty() && numeroDocumento(u->CPF) != numeroDocumento(vUsuario.CPF)))
        vigual = false;
    return true;
}

void TCUsuarios::FromJSON(const QString &StrJSON)
{
    bool ok = false;
    const QJsonObject raiz = TCJson::Objeto(StrJSON, &ok);
    if (!ok)
        return;
    const QJsonArray lista = raiz.value(QStringLiteral("users")).toArray();
    for (const QJsonValue &item : lista) {
        if (!item.isObject())
            continue;
        const QJsonObject o = item.toObject();
        TCUsuario *u = New();
        // a value no field can hold is noted on its user, who is then not taken as read
        const auto ler = [u](const auto &passo) {
            try {
                passo();
            } catch (const ERangeError &e) {
                u->ValoresIlegiveis << e.Mensagem();
            }
        };
        // texts with bytes that were no UTF-8 are named (never the password's value)
        for (const char *texto : {"name", "password", "bars", "registration", "templates"})
            ler([&] {
                TCJson::ExigirTexto(o.value(QLatin1String(texto)), QLatin1String(texto), qstrcmp(texto, "password") != 0);
            });
        u->name = TCJson::ValorTexto(o.value(QStringLiteral("name")));
        ler([&] { u->pis = TCJson::Documento(o.value(QStringLiteral("pis")), QStringLiteral("pis")); });
        u->password = TCJson::ValorTexto(o.value(QStringLiteral("password")));
        u->bars = TCJson::ValorTexto(o.value(QStringLiteral("bars")));
        u->Matricula = TCJson::ValorTexto(o.value(QStringLiteral("registration")));
        // a code or a card is never negative: such a value is no code and no card
        ler([&] {
            qint64 n = 0;
            if (TCJson::Inteiro(o.value(QStringLiteral("code")), QStringLiteral("code"), n, 0)
                || TCJson::Inteiro(o.value(QStringLiteral("id")), QStringLiteral("id"), n, 0))
                u->code = n;
        });
        const QJsonValue admin = o.value(QStringLiteral("admin"));
        u->admin = admin.isBool() ? admin.toBool()
                   : admin.isDouble() ? admin.toDouble() != 0
                   : admin.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        ler([&] {
            qint64 n = 0;
            if (TCJson::Inteiro(o.value(QStringLiteral("rfid")), QStringLiteral("rfid"), n, 0))
                u->rfid = n;
        });
        if (o.contains(QStringLiteral("cpf")))
            ler([&] { u->CPF = TCJson::Documento(o.value(QStringLiteral("cpf")), QStringLiteral("cpf")); });
        if (o.contains(QStringLiteral("templates"))) {
            const QJsonValue t = o.value(QStringLiteral("templates"));
            QStringList pedacos;
            if (t.isArray()) {
                for (const QJsonValue &e : t.toArray())
                    pedacos += TCJson::ValorTexto(e).split(QLatin1Char(','));
            } else {
                pedacos = TCJson::ValorTexto(t).split(QLatin1Char(','));
            }
            for (const QString &p : pedacos)
                if (!p.trimmed().isEmpty())
                    u->templates.New()->Digital = p;
        }
    }
}

QString TCUsuarios::ToJson(bool p671) const
{
    if (isEmpty())
        return {};
    QByteArray r = "{\"users\":[";
    bool primeiro = true;
    for (const TCUsuario *u : *this) {
        if (!primeiro)
            r += ',';
        primeiro = false;
        r += "{\"admin\":";
        r += u->admin ? "true" : "false";
        r += ",\"bars\":" + TCJson::Texto(u->bars);
        r += ",\"code\":" + QByteArray::number(u->code);
        r += ",\"name\":" + TCJson::Texto(u->name);
        r += ",\"password\":" + TCJson::Texto(u->password);
        if (p671)
            r += ",\"cpf\":" + TCJson::Digitos(u->CPF.trimmed());
        else
            r += ",\"pis\":" + TCJson::Digitos(u->pis.trimmed());
        r += ",\"rfid\":" + QByteArray::number(u->rfid);
        r += ",\"registration\":" + TCJson::Digitos(u->Matricula.trimmed());
        r += ",\"templates\":[";
        bool primeiroT = true;
        for (const TCTemplate *t : u->templates) {
            if (!primeiroT)
                r += ',';
            primeiroT = false;
            r += TCJson::Texto(t->Digital);
        }
        r += "]}";
    }
    r += "]}";
    return QString::fromUtf8(r);
}

void TCEmpregador::FromJSON(const QString &StrJSON)
{
    bool ok = false;
    const QJsonObject raiz = TCJson::Objeto(StrJSON, &ok);
    if (!ok)
        throw ERelogioPontoC(QStringLiteral("Resposta inválida do relógio de ponto (não é um objeto JSON)."));
    const QJsonObject c = membroObjeto(raiz, QStringLiteral("company"));
    Nome = TCJson::ValorTexto(membro(c, QStringLiteral("name")));
    Endereco = TCJson::ValorTexto(membro(c, QStringLiteral("address")));
    CPF = TCJson::ValorTexto(membro(c, QStringLiteral("cpf")));
    CNPJCPF = TCJson::ValorTexto(membro(c, QStringLiteral("cpf_cnpj")));
    CEI = TCJson::ValorTexto(membro(c, QStringLiteral("cei")));
}

QString TCEmpregador::ToJson() const
{
    const QString documento = semPontuacao(CNPJCPF);
    QByteArray r = "{\"company\": {\"tipo_doc\": ";
    r += documento.size() == 14 ? "1" : "2";
    r += ",\"cpf_cnpj\": " + TCJson::Digitos(documento);
    r += ",\"cei\": " + TCJson::Digitos(CEI.trimmed());
    r += ",\"cpf\": " + TCJson::Digitos(semPontuacao(CPF));
    r += ",\"name\": " + TCJson::Texto(Nome);
    r += ",\"address\": " + TCJson::Texto(Endereco);
    r += "}}";
    return QString::fromUtf8(r);
}

void TCHorarioVerao::FromJSON(const QString &StrJSON)
{
    bool ok = false;
    const QJsonObject raiz = TCJson::Objeto(StrJSON, &ok);
    if (!ok)
        throw ERelogioPontoC(QStringLiteral("Resposta inválida do relógio de ponto (não é um objeto JSON)."));
    DataInicial = QDateTime(dataDe(membroObjeto(raiz, QStringLiteral("start_date_time"))), QTime(0, 0));
    DataFinal = QDateTime(dataDe(membroObjeto(raiz, QStringLiteral("end_date_time"))), QTime(0, 0));
}

QString TCHorarioVerao::ToJson() const
{
    return QString::fromUtf8("{\"start_date_time\": " + dataJson(DataInicial) + ",\"end_date_time\": "
                             + dataJson(DataFinal) + "}");
}
