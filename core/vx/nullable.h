#pragma once
#include "core/vx/tipos.h"

#include <cstddef>
#include <type_traits>

namespace vx {

// The nine kinds a column that may hold NULL is declared with.
template<class T>
inline constexpr bool EhTipoNullable =
    std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_same_v<T, qint32>
    || std::is_same_v<T, qint64> || std::is_same_v<T, double> || std::is_same_v<T, Currency>
    || std::is_same_v<T, QDate> || std::is_same_v<T, QTime> || std::is_same_v<T, QDateTime>;

// A value or none, copied like a plain value. Zero-filled it has no value.
template<class T>
class Nullable
{
    static_assert(EhTipoNullable<T>, "Nullable<T> só existe para QString, bool, qint32, qint64, "
                                     "double, Currency, QDate, QTime e QDateTime");

public:
    using Tipo = T;
    T FValue{};             // the default of T whenever there is no value
    bool FHasValue = false;

    Nullable() = default;
    Nullable(const T &valor) : FValue(valor), FHasValue(true) {}
    // Assigning nullptr clears; any other pointer is refused at compile time (a pointer would
    // otherwise turn into a bool).
    Nullable(std::nullptr_t) {}
    template<class P>
        requires(!std::is_same_v<T, QString>)
    Nullable(P *) = delete;

    // A Null variant gives no value. Otherwise the variant's own kind must fit T: whole
    // numbers fit every number and date, other numbers and dates fit Double, Currency and
    // the dates, a Boolean only bool, a text only QString. Anything else: EInvalidCast.
    static Nullable Create(const QVariant &valor);

    bool HasValue() const { return FHasValue; }
    const T &Value() const { return FValue; }
    T GetValueOrDefault() const { return FHasValue ? FValue : T{}; }
    T GetValueOrDefault(const T &padrao) const { return FHasValue ? FValue : padrao; }

    // Two empty records are equal; an empty one equals nothing else.
    bool Equals(const Nullable &outro) const
    {
        if (!FHasValue || !outro.FHasValue)
            return FHasValue == outro.FHasValue;
        if constexpr (std::is_same_v<T, QDateTime>)
            // wall-clock fields: a moment the summer-time change skips still compares
            return FValue.date() == outro.FValue.date() && FValue.time() == outro.FValue.time();
        else
            return FValue == outro.FValue;
    }

    // "Null" when empty, else the value's text (VarParaTexto).
    QString ToString() const
    {
        return FHasValue ? VarParaTexto(ToVariant()) : QStringLiteral("Null");
    }

    // A Null variant of T's type when empty, else the value.
    QVariant ToVariant() const
    {
        if (!FHasValue)
            return QVariant(QMetaType::fromType<T>());
        return QVariant::fromValue(FValue);
    }

    explicit operator T() const { return FValue; }

    void Clear()
    {
        FHasValue = false;
        FValue = T{};
    }

    friend bool operator==(const Nullable &a, const Nullable &b) { return a.Equals(b); }
    friend bool operator!=(const Nullable &a, const Nullable &b) { return !a.Equals(b); }
};

template<class T>
Nullable<T> Nullable<T>::Create(const QVariant &valor)
{
    Nullable r;
    if (EhNulo(valor))
        return r;
    if constexpr (std::is_same_v<T, QString>) {
        if (valor.typeId() != QMetaType::QString)
            throw EInvalidCast();
        r = valor.toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (valor.typeId() != QMetaType::Bool)
            throw EInvalidCast();
        r = valor.toBool();
    } else if constexpr (std::is_same_v<T, qint32> || std::is_same_v<T, qint64>) {
        if (!EhInteiro(valor))
            throw EInvalidCast();
        if constexpr (std::is_same_v<T, qint32>)
            r = VarParaInt32(valor);
        else
            r = VarParaInt64(valor);
    } else {
        if (!EhInteiro(valor) && !EhFlutuante(valor) && !EhDataVariante(valor))
            throw EInvalidCast();
        if constexpr (std::is_same_v<T, double>)
            r = VarParaDouble(valor);
        else if constexpr (std::is_same_v<T, Currency>)
            r = VarParaCurrency(valor);
        else if constexpr (std::is_same_v<T, QDateTime>)
            r = VarParaDataHora(valor);
        else if constexpr (std::is_same_v<T, QDate>)
            r = VarParaDataHora(valor).date();
        else
            r = VarParaDataHora(valor).time();
    }
    return r;
}

} // namespace vx
