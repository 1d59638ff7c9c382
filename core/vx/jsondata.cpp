/*
 * Parses JSON text into TJsonData, which holds a kind and parallel lists of names and values, and
 * writes TJsonData and plain variants back to JSON text. TJsonParser moves a cursor over a view of
 * the text, and nested objects and arrays are stored as variants that hold their own TJsonData.
 * EscreverValor recognises those variants through DadosJson and writes them recursively through
 * EscreverDados. The free helpers read and change members of variant-held data; a change works on
 * a copy that replaces the variant.
 */
#include "core/vx/jsondata.h"

#include "core/vx/jsonutils.h"
#include "core/vx/tipos.h"

#include <QLocale>
#include <cmath>

namespace vx {

namespace {

// JSON data turns into its text wherever a value is read as text.
[[maybe_unused]] const bool kConversorRegistrado = QMetaType::registerConverter<TJsonData, QString>(&TJsonData::ToJson);

// Declared ahead because writing a value and writing data call each other for nested content.
void EscreverValor(const QVariant &v, QString &saida);

void EscreverDados(const TJsonData &d, QString &saida)
{
    switch (d.Kind()) {
    case TJsonTypeKind::jtkUndefined:
        // Undefined data, such as the result of a failed parse, writes as null.
        saida += QLatin1String("null");
        return;
    case TJsonTypeKind::jtkObject:
        saida += QLatin1Char('{');
        for (int i = 0; i < d.Count(); ++i) {
            if (i > 0)
                saida += QLatin1String(", ");
            saida += StringToJson(d.Names().at(i));
            saida += QLatin1Char(':');
            EscreverValor(d.Values().at(i), saida);
        }
        saida += QLatin1Char('}');
        return;
    case TJsonTypeKind::jtkArray:
        saida += QLatin1Char('[');
        for (int i = 0; i < d.Count(); ++i) {
            if (i > 0)
                saida += QLatin1String(", ");
            EscreverValor(d.Values().at(i), saida);
        }
        saida += QLatin1Char(']');
        return;
    }
}

void EscreverValor(const QVariant &v, QString &saida)
{
    if (const TJsonData *d = DadosJson(v)) {
        EscreverDados(*d, saida);
        return;
    }
    saida += ValueToJson(v);
}

} // namespace

// ---- Parser ----

class TJsonParser
{
public:
    // FJson is a view, so the QString passed in must outlive the parser; FromJson keeps its
    // argument alive for the whole parse.
    explicit TJsonParser(const QString &json) : FJson(json), FIndex(0), FJsonLength(json.size()) {}

    // The first value, which must be an object or an array.
    bool Raiz(TJsonData &saida)
    {
        PularBrancos();
        // Empty or blank-only text has no root value and fails.
        if (FIndex >= FJsonLength)
            return false;
        const QChar c = FJson[FIndex];
        if (c != u'{' && c != u'[')
            return false;
        // The root counts as depth 1.
        return Composto(saida, 1);
    }

private:
    QStringView FJson;
    qsizetype FIndex; // position of the next character (0-based here)
    qsizetype FJsonLength;

    void PularBrancos()
    {
        // Every character with a code of 32 or below counts as a blank, control characters
        // included.
        while (FIndex < FJsonLength && FJson[FIndex].unicode() <= 32)
            ++FIndex;
    }

    bool Composto(TJsonData &saida, int profundidade)
    {
        // Each nested object or array adds one to the depth, so nesting deeper than
        // ProfundidadeMaximaJson fails instead of recursing further.
        if (profundidade > ProfundidadeMaximaJson)
            return false;
        const bool objeto = FJson[FIndex] == u'{';
        const QChar fim = objeto ? u'}' : u']';
        ++FIndex;
        // Clears the output so a reused TJsonData keeps no earlier names or values.
        saida = TJsonData();
        saida.FVKind = objeto ? TJsonTypeKind::jtkObject : TJsonTypeKind::jtkArray;
        PularBrancos();
        // Handles {} and [] before the loop, which otherwise requires at least one value.
        if (FIndex < FJsonLength && FJson[FIndex] == fim) {
            ++FIndex;
            return true;
        }
        for (;;) {
            if (objeto) {
                QString nome;
                if (!NomeMembro(nome))
                    return false;
                saida.FNames.append(nome);
            }
            QVariant valor;
            if (!Valor(valor, profundidade))
                return false;
            saida.FValues.append(valor);
            PularBrancos();
            if (FIndex >= FJsonLength)
                return false;
            // After each value the next character must close the container or be a comma. In
            // "[1,]" the loop then asks Valor to read ']', which fails.
            const QChar c = FJson[FIndex++];
            if (c == fim)
                return true;
            if (c != u',')
                return false;
        }
    }

    static bool InicioNome(QChar c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
    }
    static bool ParteNome(QChar c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    }

    bool NomeMembro(QString &nome)
    {
        PularBrancos();
        if (FIndex >= FJsonLength)
            return false;
        if (FJson[FIndex] == u'"') {
            if (!Texto(nome))
                return false;
            PularBrancos();
            if (FIndex >= FJsonLength || FJson[FIndex] != u':')
                return false;
            ++FIndex;
            return true;
        }
        // An unquoted name starts with a letter, '_' or '$' and continues with letters, digits or
        // '_'.
        if (!InicioNome(FJson[FIndex]))
            return false;
        const qsizetype inicio = FIndex++;
        while (FIndex < FJsonLength && ParteNome(FJson[FIndex]))
            ++FIndex;
        // an unquoted name is followed directly by its separator
        if (FIndex >= FJsonLength || (FJson[FIndex] != u':' && FJson[FIndex] != u'='))
            return false;
        // Both ':' and '=' end an unquoted name, so {a:1} and {a=1} each give a member named "a".
        nome = FJson.mid(inicio, FIndex - inicio).toString();
        ++FIndex;
        return true;
    }

    static int Hex(QChar c)
    {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        if (c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        return -1;
    }

    // At the opening quote. A "\u" without four hexadecimal digits, a backslash at the end
    // or a missing closing quote fail.
    bool Texto(QString &saida)
    {
        ++FIndex;
        saida.clear();
        // inicio marks the start of the current run of plain characters, which is copied in one
        // piece at a quote or a backslash.
        qsizetype inicio = FIndex;
        while (FIndex < FJsonLength) {
            const QChar c = FJson[FIndex];
            if (c == u'"') {
                saida += FJson.mid(inicio, FIndex - inicio);
                ++FIndex;
                return true;
            }
            if (c != u'\\') {
                ++FIndex;
                continue;
            }
            saida += FJson.mid(inicio, FIndex - inicio);
            ++FIndex;
            if (FIndex >= FJsonLength)
                return false;
            const QChar e = FJson[FIndex++];
            switch (e.unicode()) {
            case u'b': saida += QChar(u'\b'); break;
            case u'f': saida += QChar(u'\f'); break;
            case u'n': saida += QChar(u'\n'); break;
            case u'r': saida += QChar(u'\r'); break;
            case u't': saida += QChar(u'\t'); break;
            case u'u': {
                if (FIndex + 4 > FJsonLength)
                    return false;
                int codigo = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = Hex(FJson[FIndex + k]);
                    if (h < 0)
                        return false;
                    codigo = codigo * 16 + h;
                }
                FIndex += 4;
                // Each escape adds one UTF-16 unit, so a surrogate pair needs two escapes in a
                // row.
                saida += QChar(static_cast<char16_t>(codigo));
                break;
            }
            default:
                saida += e;
                break;
            }
            // The next plain run starts after the escape sequence.
            inicio = FIndex;
        }
        return false;
    }

    static bool ParteNumero(QChar c)
    {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e';
    }

    bool Numero(QVariant &saida)
    {
        const qsizetype inicio = FIndex;
        // Collects signs, digits, dots and exponent letters greedily. A run such as "1-2" is taken
        // whole, both parses then reject it, and the value fails.
        while (FIndex < FJsonLength && ParteNumero(FJson[FIndex]))
            ++FIndex;
        const QStringView run = FJson.mid(inicio, FIndex - inicio);
        qint64 i = 0;
        // Integer parsing is tried first, so whatever LerInteiro accepts, such as "12", becomes a
        // qint64, while "1.5" falls through to a double.
        if (LerInteiro(run, i)) {
            saida = QVariant::fromValue<qint64>(i);
            return true;
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(run, &ok);
        // A run that the C locale cannot read, or one whose result is not finite, fails.
        if (!ok || !std::isfinite(d))
            return false;
        saida = d;
        return true;
    }

    bool Palavra(QLatin1String resto)
    {
        // Compares only the letters after the first one, which Valor has already stepped past.
        if (FJson.mid(FIndex, resto.size()) != resto)
            return false;
        FIndex += resto.size();
        return true;
    }

    bool Valor(QVariant &saida, int profundidade)
    {
        PularBrancos();
        if (FIndex >= FJsonLength)
            return false;
        const QChar c = FJson[FIndex];
        if (c == u'"') {
            QString t;
            if (!Texto(t))
                return false;
            saida = t;
            return true;
        }
        if (c == u'-' || (c >= u'0' && c <= u'9'))
            return Numero(saida);
        if (c == u'[' || c == u'{') {
            TJsonData d;
            if (!Composto(d, profundidade + 1))
                return false;
            // Nested data is wrapped in a variant so that it sits in FValues like a scalar.
            saida = JsonVariant(d);
            return true;
        }
        // Steps past the first letter before matching the rest of true, false or null. Any other
        // character fails.
        ++FIndex;
        if (c == u't' && Palavra(QLatin1String("rue"))) {
            saida = true;
            return true;
        }
        if (c == u'f' && Palavra(QLatin1String("alse"))) {
            saida = false;
            return true;
        }
        if (c == u'n' && Palavra(QLatin1String("ull"))) {
            saida = QVariant();
            return true;
        }
        return false;
    }
};

// ---- TJsonData ----

TJsonData::TJsonData(const QString &AJson)
{
    // A parse failure is not reported here; the data is left undefined.
    FromJson(AJson);
}

TJsonData TJsonData::InitFrom(const QVariantList &AValues)
{
    TJsonData d;
    d.FVKind = TJsonTypeKind::jtkArray;
    // Builds an array directly from the values, with no parsing and no names.
    d.FValues = AValues;
    return d;
}

void TJsonData::Init()
{
    FVKind = TJsonTypeKind::jtkUndefined;
    FNames.clear();
    FValues.clear();
}

void TJsonData::AddValue(const QVariant &AValue)
{
    // Undefined data becomes an array on the first value; adding a value to an object throws.
    if (FVKind == TJsonTypeKind::jtkObject)
        throw EJsonBrException(QStringLiteral("AddValue() over object"));
    FVKind = TJsonTypeKind::jtkArray;
    FValues.append(AValue);
}

void TJsonData::AddNameValue(const QString &AName, const QVariant &AValue)
{
    if (FVKind == TJsonTypeKind::jtkArray)
        throw EJsonBrException(QStringLiteral("AddNameValue(%1) over array").arg(AName));
    FVKind = TJsonTypeKind::jtkObject;
    FNames.append(AName);
    FValues.append(AValue);
}

bool TJsonData::FromJson(const QString &AJson)
{
    // Parses into a temporary so that a failure leaves no half-filled data. On failure the object
    // is reset to undefined instead.
    TJsonData lido;
    TJsonParser parser(AJson);
    if (!parser.Raiz(lido)) {
        Init();
        return false;
    }
    *this = std::move(lido);
    return true;
}

int TJsonData::NameIndex(const QString &AName) const
{
    // Returns -1 for anything but an object. With a repeated name it returns the first match.
    if (FVKind != TJsonTypeKind::jtkObject)
        return -1;
    return static_cast<int>(FNames.indexOf(AName));
}

QString TJsonData::ToJson() const
{
    QString saida;
    EscreverDados(*this, saida);
    return saida;
}

QVariant TJsonData::Valor(const QString &AName) const
{
    const int i = NameIndex(AName);
    // An absent name gives an empty variant, the same as a member whose value is null.
    return i < 0 ? QVariant() : FValues.at(i);
}

void TJsonData::DefinirValor(const QString &AName, const QVariant &AValue)
{
    // An empty name throws. An existing name is overwritten in place; a new one is appended at the
    // end.
    if (AName.isEmpty())
        throw EJsonBrException(QStringLiteral("Unexpected Value['']"));
    const int i = NameIndex(AName);
    if (i >= 0)
        FValues[i] = AValue;
    else
        AddNameValue(AName, AValue);
}

// ---- Encoders ----

QString StringToJson(const QString &AText)
{
    // Text with no control character, quote or backslash is only wrapped in quotes.
    bool limpo = true;
    for (QChar c : AText) {
        if (c.unicode() < 32 || c == u'"' || c == u'\\') {
            limpo = false;
            break;
        }
    }
    if (limpo)
        return QLatin1Char('"') + AText + QLatin1Char('"');
    QString r;
    r.reserve(AText.size() + 8);
    r += QLatin1Char('"');
    static const char kHex[] = "0123456789ABCDEF";
    for (QChar c : AText) {
        switch (c.unicode()) {
        case u'\b': r += QLatin1String("\\b"); break;
        case u'\t': r += QLatin1String("\\t"); break;
        case u'\n': r += QLatin1String("\\n"); break;
        case u'\f': r += QLatin1String("\\f"); break;
        case u'\r': r += QLatin1String("\\r"); break;
        case u'"': r += QLatin1String("\\\""); break;
        case u'\\': r += QLatin1String("\\\\"); break;
        default:
            if (c.unicode() < 32) {
                r += QLatin1String("\\u00");
                r += QLatin1Char(kHex[c.unicode() >> 4]);
                r += QLatin1Char(kHex[c.unicode() & 15]);
            } else {
                r += c;
            }
        }
    }
    r += QLatin1Char('"');
    return r;
}

QString NumeroJson(double valor)
{
    // The decimal separator is always '.', as JSON requires.
    return NumeroGeral(valor, QLatin1Char('.'));
}

QString ValueToJson(const QVariant &AValue)
{
    // JSON data is checked first, so a nested object or array is written as JSON and not as a
    // quoted string.
    if (const TJsonData *d = DadosJson(AValue))
        return d->ToJson();
    if (EhNulo(AValue))
        return QStringLiteral("null");
    switch (AValue.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: {
        QString t;
        if (AValue.typeId() == QMetaType::QDate)
            t = DateTimeToJsonText(true, AValue.toDate());
        else if (AValue.typeId() == QMetaType::QTime)
            t = DateTimeToJsonText(true, AValue.toTime());
        else
            t = DateTimeToJsonText(true, AValue.toDateTime());
        // A date or time whose text is blank is written as null.
        return t.trimmed().isEmpty() ? QStringLiteral("null") : QLatin1Char('"') + t + QLatin1Char('"');
    }
    case QMetaType::Bool:
        return AValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Float:
    case QMetaType::Double:
        return NumeroJson(AValue.toDouble());
    case QMetaType::QString:
        return StringToJson(AValue.toString());
    default:
        break;
    }
    // A variant that wraps another variant is unwrapped and encoded recursively.
    if (AValue.typeId() == qMetaTypeId<QVariant>())
        return ValueToJson(AValue.value<QVariant>());
    // ULongLong is converted separately so values above the qint64 range keep their digits.
    if (EhInteiro(AValue))
        return AValue.typeId() == QMetaType::ULongLong ? QString::number(AValue.toULongLong())
                                                       : QString::number(AValue.toLongLong());
    if (AValue.typeId() == qMetaTypeId<Currency>())
        return NumeroJson(AValue.value<Currency>().ToDouble());
    // Other contents as JSON text, so that what is written always reads back.
    return StringToJson(AValue.canConvert<QString>() ? AValue.toString() : QString());
}

QVariant JsonVariant(const TJsonData &dados)
{
    return QVariant::fromValue(dados);
}

const TJsonData *DadosJson(const QVariant &v)
{
    // Only an exact TJsonData metatype matches; any other content gives nullptr.
    if (v.metaType() != QMetaType::fromType<TJsonData>())
        return nullptr;
    return static_cast<const TJsonData *>(v.constData());
}

QVariant MembroJson(const QVariant &v, const QString &AName)
{
    const TJsonData *d = DadosJson(v);
    return d ? d->Valor(AName) : QVariant();
}

void DefinirMembroJson(QVariant &v, const QString &AName, const QVariant &AValue)
{
    const TJsonData *d = DadosJson(v);
    if (!d)
        throw EJsonBrException(QStringLiteral("Unexpected Value[] access"));
    // DadosJson gives read-only access, so the member is changed on a copy and the variant is
    // replaced with that copy.
    TJsonData novo = *d;
    novo.DefinirValor(AName, AValue);
    v = JsonVariant(novo);
}

int CodigoTipoVariante(const QVariant &v)
{
    // variant type codes: null 1, double 5, boolean 11, int64 20, text 258
    if (EhNulo(v))
        return 1;
    // Checked before typeId so that variant-held JSON data gets its own code.
    if (DadosJson(v))
        return 271;
    switch (v.typeId()) {
    case QMetaType::Bool: return 11;
    case QMetaType::QString: return 258;
    case QMetaType::Double: case QMetaType::Float: return 5;
    default: break;
    }
    if (EhInteiro(v))
        return 20;
    // Types not listed above report 0.
    return 0;
}

} // namespace vx
