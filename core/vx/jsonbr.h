#pragma once
#include "core/vx/jsondata.h"
#include "core/vx/mapa.h"

#include <memory>

// Entities, lists of entities and string lists to JSON text and back, walking the mapping
// tables. Objects written from properties have no blanks; arrays put ", " between elements.
namespace vx {

class TJsonBrObject
{
public:
    // ---- Writing ----
    // {"key":value,...} in declaration order; with AStoreClassName a first "ClassName"
    // member. nullptr gives "null".
    static QString ObjectToJson(const TvxEntidade *AObject, bool AStoreClassName);
    // "[]" or [{...}, {...}]
    static QString ObjectToJson(const ListaVx &AObject, bool AStoreClassName);
    // "[]" or ["a", "b"]
    static QString ObjectToJson(const QStringList &AObject);

    // ---- Reading ----
    // False for nullptr or a text that is not a JSON object or array (true for "null",
    // which changes nothing).
    static bool JsonToObject(TvxEntidade *AObject, const QString &AJson);
    static bool JsonToObject(ListaVx *AObject, const QString &AJson);
    static bool JsonToObject(QStringList *AObject, const QString &AJson);
    // A new list with one new entity per element; nullptr when the text is no JSON array or
    // an element does not apply.
    template<class T>
    static std::unique_ptr<TObjectList<T>> JsonToObjectList(const QString &AJson)
    {
        TJsonData dados;
        if (!dados.FromJson(AJson) || dados.Kind() != TJsonTypeKind::jtkArray)
            return nullptr;
        auto lista = std::make_unique<TObjectList<T>>();
        if (!ToObject(dados, lista.get()))
            return nullptr;
        return lista;
    }

    // Parsed data into an object: an object's members go to the properties FindProperty
    // gives (in input order; members without a property are skipped); a value a property
    // cannot take raises "Erro no SetValue() da propriedade [name]" CR LF and the reason.
    // Arrays fill lists (appending) and string lists (replacing). False when the kinds do
    // not meet.
    static bool ToObject(const TJsonData &dados, TvxEntidade *AObject);
    static bool ToObject(const TJsonData &dados, ListaVx *AObject);
    static bool ToObject(const TJsonData &dados, QStringList *AObject);

    // ---- Value encoders ----
    static QString StringToJson(const QString &AText) { return vx::StringToJson(AText); }
    static QString ValueToJson(const QVariant &AValue) { return vx::ValueToJson(AValue); }
    static QString DynArrayStringToJson(const QStringList &AValue);
    static QString DynArrayIntegerToJson(const QList<qint32> &AValue);
    static QString DynArrayIntegerToJson(const QList<qint64> &AValue);
    static QString DynArrayDoubleToJson(const QList<double> &AValue);
    static QString DynArrayDoubleToJson(const QList<Currency> &AValue);
    // The text parsed (undefined JSON data when it is no object or array), or an array of the
    // values, inside a variant.
    static QVariant JsonVariant(const QString &AJson);
    static QVariant JsonVariant(const QVariantList &AValues);
};

// The facade the rest of the program calls.
class TJsonBr
{
public:
    static QString ObjectToJsonString(const TvxEntidade *AObject, bool AStoreClassName = false)
    {
        return TJsonBrObject::ObjectToJson(AObject, AStoreClassName);
    }
    static QString ObjectListToJsonString(const ListaVx &AObjectList, bool AStoreClassName = false)
    {
        return TJsonBrObject::ObjectToJson(AObjectList, AStoreClassName);
    }
    // Invalid JSON leaves the object as it was, without an error.
    static void JsonToObject(const QString &AJson, TvxEntidade *AObject)
    {
        TJsonBrObject::JsonToObject(AObject, AJson);
    }
    template<class T>
    static std::unique_ptr<TObjectList<T>> JsonToObjectList(const QString &AJson)
    {
        return TJsonBrObject::JsonToObjectList<T>(AJson);
    }
};

} // namespace vx
