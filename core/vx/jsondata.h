#pragma once
#include "core/base/erros.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

// The framework's own JSON values and parser. Unlike QJsonDocument it keeps every member
// of a repeated name, reads unquoted member names, and gives numbers and texts the forms
// the entity JSON uses (whole numbers as 64-bit integers, 15 significant digits).
namespace vx {

class EJsonBrException : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
};

enum class TJsonTypeKind { jtkUndefined, jtkObject, jtkArray };

// Deeper nesting than this fails the parse: texts from the network cannot exhaust the stack.
inline constexpr int ProfundidadeMaximaJson = 256;

// A parsed JSON object or array. Values are a Null QVariant, bool, qint64, double, QString
// or a nested TJsonData (QVariant::fromValue). Copies share their arrays until written.
class TJsonData
{
public:
    TJsonData() = default;                  // Init: undefined
    explicit TJsonData(const QString &AJson); // Init(AJson): undefined when the parse fails
    static TJsonData InitFrom(const QVariantList &AValues);

    void Init();
    void Clear() { Init(); }
    // Appends an element; an undefined value becomes an array. On an object: EJsonBrException.
    void AddValue(const QVariant &AValue);
    // Appends a member (an existing one of that name stays); an undefined value becomes an
    // object. On an array: EJsonBrException.
    void AddNameValue(const QString &AName, const QVariant &AValue);

    // True only when the text starts with an object or an array (what follows is ignored).
    // A failed parse leaves the value undefined.
    bool FromJson(const QString &AJson);

    TJsonTypeKind Kind() const { return FVKind; }
    int Count() const { return static_cast<int>(FValues.size()); }
    // First member of exactly that name; -1 when none or not an object.
    int NameIndex(const QString &AName) const;
    const QStringList &Names() const { return FNames; }
    const QVariantList &Values() const { return FValues; }

    // Objects "{}" or {"a":1, "b":2}; arrays "[]" or [1, 2]; undefined "null".
    QString ToJson() const;

    // Member access by name (case included): the first member's value, Null when absent.
    QVariant Valor(const QString &AName) const;
    // Replaces the first member of the name or appends one. An empty name: EJsonBrException.
    void DefinirValor(const QString &AName, const QVariant &AValue);

private:
    TJsonTypeKind FVKind = TJsonTypeKind::jtkUndefined;
    QStringList FNames;
    QVariantList FValues;
    friend class TJsonParser;
};

// ---- Value encoders ----
// The text as a JSON string: control characters, '"' and '\' escaped, everything else as is.
QString StringToJson(const QString &AText);
// A value as JSON: nested data, null, quoted dates ("null" when empty), true/false, whole
// numbers, other numbers in the 15-digit form, texts (and any other content, as its text)
// through StringToJson.
QString ValueToJson(const QVariant &AValue);
// A number in the JSON form ("." separator).
QString NumeroJson(double valor);

// The variant holding JSON data, and the way back (nullptr when it holds none).
QVariant JsonVariant(const TJsonData &dados);
const TJsonData *DadosJson(const QVariant &v);
// Member access on a variant: reading gives Null when it holds no object or no such member;
// writing needs JSON data in the variant ("Unexpected Value[] access").
QVariant MembroJson(const QVariant &v, const QString &AName);
void DefinirMembroJson(QVariant &v, const QString &AName, const QVariant &AValue);
// The type code of a value in the error texts of the JSON mapping.
int CodigoTipoVariante(const QVariant &v);

} // namespace vx

Q_DECLARE_METATYPE(vx::TJsonData)
