/*
 * Converts entities, entity lists and string lists to JSON text and back, walking each entity's
 * MapaVx property table. For writing, ObjectToJson skips secret properties, recurses into object
 * and list properties, sends array properties through the DynArray encoders and sends other values
 * through ValorParaJson and then ValueToJson. For reading, JsonToObject parses the text into
 * TJsonData, and ToObject matches each member name with FindProperty. Atribuir then converts the
 * member's value according to the property's type, and an exception thrown there is reported
 * through Falhar with the property's name.
 */
#include "core/vx/jsonbr.h"

#include "core/vx/jsonutils.h"

namespace vx {

namespace {

template<class Lista, class F>
QString Array(const Lista &valores, F &&elemento)
{
    // The elements are joined by ", " inside brackets, so the integers 1 and 2 give "[1, 2]".
    if (valores.isEmpty())
        return QStringLiteral("[]");
    QString r = QStringLiteral("[");
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0)
            r += QLatin1String(", ");
        r += elemento(valores.at(i));
    }
    return r + QLatin1Char(']');
}

// The value of a property as it is rendered in JSON (objects, lists and arrays apart).
QVariant ValorParaJson(const PropriedadeVx &p, const TvxEntidade &e)
{
    // An enumeration is written as its ordinal number, taken from the accessor and not from the
    // visited value.
    if (p.Tipo() == TipoVx::Enumeracao)
        return QVariant::fromValue<qint64>(p.Acessor().Ordinal(e));
    QVariant r;
    p.Visitar(e, [&](const auto &v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (EhNullableVx<V>) {
            using T = typename V::Tipo;
            // An unset nullable becomes an empty variant, which ValueToJson writes as null.
            if (!v.FHasValue)
                r = QVariant();
            else if constexpr (std::is_same_v<T, QDate> || std::is_same_v<T, QTime> || std::is_same_v<T, QDateTime>) {
                // the empty date is NULL wherever it is written, held or not
                const QString t = DateTimeToJsonText(true, v.FValue);
                // DateTimeToJsonText returning empty text is the signal for the empty date.
                r = t.isEmpty() ? QVariant() : QVariant(t);
            } else
                r = v.ToVariant();
        } else if constexpr (std::is_same_v<V, QDate> || std::is_same_v<V, QTime> || std::is_same_v<V, QDateTime>) {
            const QString t = DateTimeToJsonText(true, v);
            r = t.isEmpty() ? QVariant() : QVariant(t);
        } else if constexpr (std::is_same_v<V, TBlob>) {
            // A blob is written as its bytes string, the same form Atribuir reads back through
            // ToStringBytes.
            r = v.ToBytesString();
        } else if constexpr (std::is_same_v<V, QVariant>) {
            r = v;
        } else {
            // Any other type is wrapped as it is, and ValueToJson chooses its encoding.
            r = QVariant::fromValue(v);
        }
    });
    return r;
}

// The array properties' JSON, written unquoted.
QString ArrayParaJson(const PropriedadeVx &p, const TvxEntidade &e)
{
    switch (p.Tipo()) {
    // The array types handled here must match EhArray, because ObjectToJson calls this function
    // only when EhArray is true. Currency arrays are written as doubles.
    case TipoVx::ArrayTexto: return TJsonBrObject::DynArrayStringToJson(p.Ref<QStringList>(e));
    case TipoVx::ArrayInteiro: return TJsonBrObject::DynArrayIntegerToJson(p.Ref<QList<qint32>>(e));
    case TipoVx::ArrayInteiro64: return TJsonBrObject::DynArrayIntegerToJson(p.Ref<QList<qint64>>(e));
    case TipoVx::ArrayDouble: return TJsonBrObject::DynArrayDoubleToJson(p.Ref<QList<double>>(e));
    case TipoVx::ArrayCurrency: return TJsonBrObject::DynArrayDoubleToJson(p.Ref<QList<Currency>>(e));
    default: return QStringLiteral("[]");
    }
}

bool EhArray(TipoVx t)
{
    return t == TipoVx::ArrayTexto || t == TipoVx::ArrayInteiro || t == TipoVx::ArrayInteiro64
        || t == TipoVx::ArrayDouble || t == TipoVx::ArrayCurrency;
}

const TJsonData &ExigirDados(const QVariant &v)
{
    const TJsonData *d = DadosJson(v);
    // A value that is not JSON data, such as a text member that reached an object property, throws
    // with that value's type code, giving "JSONBrVariantData.Data(258<>JSONVariant)".
    if (!d)
        throw EJsonBrException(QStringLiteral("JSONBrVariantData.Data(%1<>JSONVariant)").arg(CodigoTipoVariante(v)));
    return *d;
}

// An array property from a JSON value: a text list takes each element's text; otherwise the
// value's text, without brackets and quotes, is split at commas.
template<class Elemento, class F>
QList<Elemento> LerArray(const QVariant &v, F &&converter)
{
    QList<Elemento> r;
    // The value is flattened to text and all brackets and quotes are removed before splitting at
    // commas, so "[1, 2]" yields "1" and "2". A text element that contains a comma becomes two
    // elements. Text that is empty after trimming gives an empty list.
    QString texto = VarParaTexto(v);
    texto.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"'));
    if (texto.trimmed().isEmpty())
        return r;
    for (const QString &item : texto.split(QLatin1Char(',')))
        r.append(converter(item.trimmed()));
    return r;
}

// Objects and lists are filled in place, and only when the accessor returns an existing instance.
// A null enumeration leaves the property as it is. Nullable properties go through
// SetNullableFromVariant. Every other property is converted by its visited C++ type.
void Atribuir(const PropriedadeVx &p, TvxEntidade &e, const QVariant &valor)
{
    switch (p.Tipo()) {
    case TipoVx::Objeto:
        // When the object exists, a member that is not JSON data, null included, makes ExigirDados
        // throw.
        if (TvxEntidade *o = p.Acessor().Objeto(e))
            TJsonBrObject::ToObject(ExigirDados(valor), o);
        return;
    case TipoVx::Lista:
        if (ListaVx *l = p.Acessor().Lista(e))
            TJsonBrObject::ToObject(ExigirDados(valor), l);
        return;
    case TipoVx::Enumeracao:
        if (!EhNulo(valor))
            p.Acessor().DefinirOrdinal(e, VarParaInt64(valor));
        return;
    default:
        break;
    }
    if (p.IsNullable()) {
        p.SetNullableFromVariant(e, valor);
        return;
    }
    p.Visitar(e, [&](auto &v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, qint32> || std::is_same_v<V, qint64>) {
            // A value that reads as empty text leaves the integer unchanged instead of setting it
            // to zero.
            if (VarParaTexto(valor).isEmpty())
                return;
            if constexpr (std::is_same_v<V, qint32>)
                v = VarParaInt32(valor);
            else
                v = VarParaInt64(valor);
        } else if constexpr (std::is_same_v<V, QString>) {
            v = VarParaTexto(valor);
        } else if constexpr (std::is_same_v<V, bool>) {
            v = VarParaBool(valor);
        } else if constexpr (std::is_same_v<V, QDate> || std::is_same_v<V, QTime> || std::is_same_v<V, QDateTime>) {
            const QDateTime d = EhNulo(valor) ? QDateTime() : JsonTextToDateTime(VarParaTexto(valor));
            // Null gives an invalid QDateTime, so QDate becomes invalid and QTime becomes empty
            // through the DataVazia test.
            if constexpr (std::is_same_v<V, QDate>)
                v = d.date();
            else if constexpr (std::is_same_v<V, QTime>)
                v = DataVazia(d) ? QTime() : d.time();
            else
                v = d;
        } else if constexpr (std::is_same_v<V, double>) {
            // Null gives zero for double and a default Currency for Currency.
            v = EhNulo(valor) ? 0.0 : VarParaDouble(valor);
        } else if constexpr (std::is_same_v<V, Currency>) {
            v = EhNulo(valor) ? Currency() : VarParaCurrency(valor);
        } else if constexpr (std::is_same_v<V, QVariant>) {
            v = valor;
        } else if constexpr (std::is_same_v<V, TBlob>) {
            v.ToStringBytes(VarParaTexto(valor));
        } else if constexpr (std::is_same_v<V, QStringList>) {
            const TJsonData *d = DadosJson(valor);
            // A parsed JSON array keeps each text element as it is and writes any other element as
            // JSON text, so ["a", 1] gives "a" and "1". Any other value falls back to comma
            // splitting.
            if (d && d->Kind() == TJsonTypeKind::jtkArray) {
                QStringList r;
                for (const QVariant &x : d->Values())
                    r.append(x.typeId() == QMetaType::QString ? x.toString() : ValueToJson(x));
                v = r;
            } else {
                v = LerArray<QString>(valor, [](const QString &t) { return t; });
            }
        } else if constexpr (std::is_same_v<V, QList<qint32>>) {
            v = LerArray<qint32>(valor, [](const QString &t) { return VarParaInt32(t); });
        } else if constexpr (std::is_same_v<V, QList<qint64>>) {
            v = LerArray<qint64>(valor, [](const QString &t) { return VarParaInt64(t); });
        } else if constexpr (std::is_same_v<V, QList<double>> || std::is_same_v<V, QList<Currency>>) {
            using E = typename V::value_type;
            v = LerArray<E>(valor, [](const QString &t) {
                double d = 0;
                bool ok = false;
                // Uses the C locale, so "1.5" parses whatever the system locale is. An element
                // that does not parse throws EInvalidCast.
                d = QLocale::c().toDouble(t, &ok);
                if (!ok)
                    throw EInvalidCast();
                if constexpr (std::is_same_v<E, double>)
                    return d;
                else
                    return Currency::FromDouble(d);
            });
        }
    });
}

} // namespace

QString TJsonBrObject::ObjectToJson(const TvxEntidade *AObject, bool AStoreClassName)
{
    // A null entity pointer writes the JSON literal null.
    if (!AObject)
        return QStringLiteral("null");
    const MapaVx &mapa = AObject->Mapa();
    QString r = QStringLiteral("{");
    if (AStoreClassName)
        r += QLatin1String("\"ClassName\":") + StringToJson(mapa.NomeClasse()) + QLatin1Char(',');
    for (const PropriedadeVx &p : mapa.Propriedades()) {
        // Secret properties are skipped entirely, both key and value.
        if (p.IsSecreto())
            continue;
        r += p.PrefixoJson();
        switch (p.Tipo()) {
        case TipoVx::Objeto:
            // The accessor takes a non-const entity, hence the const_cast; the entity is only read
            // here.
            r += ObjectToJson(p.Acessor().Objeto(const_cast<TvxEntidade &>(*AObject)), AStoreClassName);
            break;
        case TipoVx::Lista:
            r += ObjectToJson(*p.Acessor().Lista(const_cast<TvxEntidade &>(*AObject)), AStoreClassName);
            break;
        default:
            r += EhArray(p.Tipo()) ? ArrayParaJson(p, *AObject) : vx::ValueToJson(ValorParaJson(p, *AObject));
            break;
        }
        r += QLatin1Char(',');
    }
    // Removes the comma after the last member. When no member is written, the text stays "{" and
    // the result is "{}".
    if (r.endsWith(QLatin1Char(',')))
        r.chop(1);
    return r + QLatin1Char('}');
}

QString TJsonBrObject::ObjectToJson(const ListaVx &AObject, bool AStoreClassName)
{
    if (AObject.Count() == 0)
        return QStringLiteral("[]");
    QString r = QStringLiteral("[");
    for (int i = 0; i < AObject.Count(); ++i) {
        if (i > 0)
            r += QLatin1String(", ");
        r += ObjectToJson(AObject.Item(i), AStoreClassName);
    }
    return r + QLatin1Char(']');
}

QString TJsonBrObject::ObjectToJson(const QStringList &AObject)
{
    return DynArrayStringToJson(AObject);
}

bool TJsonBrObject::JsonToObject(TvxEntidade *AObject, const QString &AJson)
{
    if (!AObject)
        return false;
    // The literal null counts as success and leaves the entity untouched.
    if (AJson.trimmed() == QLatin1String("null"))
        return true;
    TJsonData dados;
    // Parsing fails for malformed text and for any root that is not an object or an array.
    if (!dados.FromJson(AJson))
        return false;
    return ToObject(dados, AObject);
}

bool TJsonBrObject::JsonToObject(ListaVx *AObject, const QString &AJson)
{
    if (!AObject)
        return false;
    if (AJson.trimmed() == QLatin1String("null"))
        return true;
    TJsonData dados;
    if (!dados.FromJson(AJson))
        return false;
    return ToObject(dados, AObject);
}

bool TJsonBrObject::JsonToObject(QStringList *AObject, const QString &AJson)
{
    if (!AObject)
        return false;
    if (AJson.trimmed() == QLatin1String("null"))
        return true;
    TJsonData dados;
    if (!dados.FromJson(AJson))
        return false;
    return ToObject(dados, AObject);
}

bool TJsonBrObject::ToObject(const TJsonData &dados, TvxEntidade *AObject)
{
    // Only a JSON object can fill an entity; an array or undefined data returns false.
    if (!AObject || dados.Kind() != TJsonTypeKind::jtkObject)
        return false;
    const MapaVx &mapa = AObject->Mapa();
    for (int i = 0; i < dados.Count(); ++i) {
        // Members with no matching property are ignored. A repeated name assigns in input order,
        // so the last value wins.
        const PropriedadeVx *p = mapa.FindProperty(dados.Names().at(i));
        if (!p)
            continue;
        try {
            Atribuir(*p, *AObject, dados.Values().at(i));
        } catch (const std::exception &ex) {
            // The exception is reported through Falhar with the property name, "\r\n" and what()
            // from the exception.
            Falhar(QStringLiteral("Erro no SetValue() da propriedade [%1]\r\n%2")
                       .arg(p->Nome(), QString::fromUtf8(ex.what())));
        }
    }
    return true;
}

bool TJsonBrObject::ToObject(const TJsonData &dados, ListaVx *AObject)
{
    if (!AObject || dados.Kind() != TJsonTypeKind::jtkArray)
        return false;
    for (const QVariant &elemento : dados.Values()) {
        // An element that is not JSON data, such as a bare number, throws before any item is
        // created for it.
        const TJsonData &item = ExigirDados(elemento);
        // The item is appended before it is filled. On an exception or a false result only this
        // last item is removed, so items filled from earlier elements stay in the list.
        TvxEntidade *novo = AObject->NovoItem();
        bool ok = false;
        try {
            ok = ToObject(item, novo);
        } catch (...) {
            AObject->RemoverUltimo();
            throw;
        }
        if (!ok) {
            AObject->RemoverUltimo();
            return false;
        }
    }
    return true;
}

bool TJsonBrObject::ToObject(const TJsonData &dados, QStringList *AObject)
{
    if (!AObject || dados.Kind() != TJsonTypeKind::jtkArray)
        return false;
    // Unlike the entity list, the string list is replaced rather than appended to.
    AObject->clear();
    for (const QVariant &elemento : dados.Values())
        AObject->append(VarParaTexto(elemento));
    return true;
}

QString TJsonBrObject::DynArrayStringToJson(const QStringList &AValue)
{
    return Array(AValue, [](const QString &s) { return vx::StringToJson(s); });
}

QString TJsonBrObject::DynArrayIntegerToJson(const QList<qint32> &AValue)
{
    return Array(AValue, [](qint32 i) { return QString::number(i); });
}

QString TJsonBrObject::DynArrayIntegerToJson(const QList<qint64> &AValue)
{
    return Array(AValue, [](qint64 i) { return QString::number(i); });
}

QString TJsonBrObject::DynArrayDoubleToJson(const QList<double> &AValue)
{
    return Array(AValue, [](double d) { return NumeroJson(d); });
}

QString TJsonBrObject::DynArrayDoubleToJson(const QList<Currency> &AValue)
{
    return Array(AValue, [](Currency c) { return NumeroJson(c.ToDouble()); });
}

QVariant TJsonBrObject::JsonVariant(const QString &AJson)
{
    // Text that does not parse gives undefined JSON data, which is written as null.
    return vx::JsonVariant(TJsonData(AJson));
}

QVariant TJsonBrObject::JsonVariant(const QVariantList &AValues)
{
    return vx::JsonVariant(TJsonData::InitFrom(AValues));
}

} // namespace vx
