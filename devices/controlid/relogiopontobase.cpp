#include "devices/controlid/relogiopontobase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <limits>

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

bool Inteiro(const QJsonValue &valor, const QString &campo, qint64 &saida, qint64 minimo, qint64 maximo)
{
    auto foraDoIntervalo = [&](const QString &texto) {
        return ERangeError(QStringLiteral("O campo \"%1\" da resposta do relógio de ponto traz um valor fora do "
                                          "intervalo aceito: %2.").arg(campo, texto));
    };
    if (valor.isDouble()) {
        const double d = valor.toDouble();
        if (std::floor(d) != d)
            throw ERangeError(QStringLiteral("O campo \"%1\" da resposta do relógio de ponto não traz um número "
                                             "inteiro: %2.").arg(campo, QString::number(d, 'g', 17)));
        // compared as doubles first: converting a double beyond 64 bits is undefined
        if (!(d >= double(minimo) && d <= double(maximo)) || std::fabs(d) > double(kMaiorInteiro))
            throw foraDoIntervalo(QString::number(d, 'g', 17));
        const qint64 v = qint64(d);
        if (v < minimo || v > maximo)
            throw foraDoIntervalo(QString::number(v));
        saida = v;
        return true;
    }
    if (!valor.isString())
        return false;
    const QString texto = valor.toString().trimmed();
    int i = texto.startsWith(QLatin1Char('-')) || texto.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i >= texto.size())
        return false;
    for (int j = i; j < texto.size(); ++j)
        if (!texto.at(j).isDigit() || texto.at(j).unicode() > 0x7f)
            return false;
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    if (!ok || v < minimo || v > maximo)
        throw foraDoIntervalo(texto);
    saida = v;
    return true;
}

QString Documento(const QJsonValue &valor, const QString &campo)
{
    if (valor.isDouble()) {
        qint64 v = 0;
        Inteiro(valor, campo, v, 0, kMaiorInteiro);
        return QString::number(v);
    }
    return ValorTexto(valor);
}

}

namespace {

QJsonObject objetoJson(const QString &texto, bool &ok)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    ok = erro.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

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

// "012.345.678-90" held here and 12345678900 read from the clock are the same document.
bool mesmoDocumento(const QString &a, const QString &b)
{
    return a == b || (temDigito(a) && temDigito(b) && TCJson::Digitos(a) == TCJson::Digitos(b));
}

}

TCUsuario *TCUsuarios::Localizar(const TCUsuario &vUsuario) const
{
    for (TCUsuario *u : *this) {
        const bool mesmoPis = !u->pis.trimmed().isEmpty() && !vUsuario.pis.trimmed().isEmpty()
                              && mesmoDocumento(u->pis, vUsuario.pis);
        const bool mesmoCpf = !u->CPF.trimmed().isEmpty() && !vUsuario.CPF.trimmed().isEmpty()
                              && mesmoDocumento(u->CPF, vUsuario.CPF);
        const bool mesmoCodigo = u->code > 0 && vUsuario.code > 0 && u->code == vUsuario.code;
        if (mesmoPis || mesmoCpf || mesmoCodigo)
            return u;
    }
    return nullptr;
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
        || (!vUsuario.CPF.trimmed().isEmpty() && !mesmoDocumento(u->CPF, vUsuario.CPF)))
        vigual = false;
    return true;
}

void TCUsuarios::FromJSON(const QString &StrJSON)
{
    bool ok = false;
    const QJsonObject raiz = objetoJson(StrJSON, ok);
    if (!ok)
        return;
    const QJsonArray lista = raiz.value(QStringLiteral("users")).toArray();
    for (const QJsonValue &item : lista) {
        if (!item.isObject())
            continue;
        const QJsonObject o = item.toObject();
        TCUsuario *u = New();
        u->name = TCJson::ValorTexto(o.value(QStringLiteral("name")));
        u->pis = TCJson::Documento(o.value(QStringLiteral("pis")), QStringLiteral("pis"));
        u->password = TCJson::ValorTexto(o.value(QStringLiteral("password")));
        u->bars = TCJson::ValorTexto(o.value(QStringLiteral("bars")));
        u->Matricula = TCJson::ValorTexto(o.value(QStringLiteral("registration")));
        qint64 n = 0;
        if (TCJson::Inteiro(o.value(QStringLiteral("code")), QStringLiteral("code"), n)
            || TCJson::Inteiro(o.value(QStringLiteral("id")), QStringLiteral("id"), n))
            u->code = n;
        else
            u->code = 0;
        const QJsonValue admin = o.value(QStringLiteral("admin"));
        u->admin = admin.isBool() ? admin.toBool()
                   : admin.isDouble() ? admin.toDouble() != 0
                   : admin.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        u->rfid = TCJson::Inteiro(o.value(QStringLiteral("rfid")), QStringLiteral("rfid"), n) ? n : 0;
        if (o.contains(QStringLiteral("cpf")))
            u->CPF = TCJson::Documento(o.value(QStringLiteral("cpf")), QStringLiteral("cpf"));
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
    const QJsonObject raiz = objetoJson(StrJSON, ok);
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
    const QJsonObject raiz = objetoJson(StrJSON, ok);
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
