#pragma once
#include "core/base/erros.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

// Value kinds and conversions shared by the entity framework: the fixed-point Currency,
// the day-count form of dates, the text of a value and the variant conversions whose
// failure is an invalid cast.
namespace vx {

// 64-bit fixed point with four decimals (amounts of money).
struct Currency
{
    qint64 Bruto = 0; // the value times 10,000

    // Rounded to four decimals, halves away from zero; a value outside the range throws.
    static Currency FromDouble(double valor);
    double ToDouble() const { return static_cast<double>(Bruto) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.Bruto == b.Bruto; }
    friend bool operator!=(Currency a, Currency b) { return a.Bruto != b.Bruto; }
};

// A value that cannot take the kind asked for. The message never quotes the value: it may
// be a certificate or a password.
class EInvalidCast : public ErroPrx
{
public:
    EInvalidCast() : ErroPrx(QStringLiteral("Conversão de tipo inválida")) {}
    using ErroPrx::ErroPrx;
};

// ---- Dates ----
// A date or moment "with no value" (the zero of the stored forms) is a QDate/QTime/QDateTime
// without a date. A local moment the summer-time change skips is invalid for Qt but keeps
// its date and time, so it is not empty.
inline bool DataVazia(const QDate &d) { return !d.isValid(); }
inline bool DataVazia(const QTime &t) { return !t.isValid(); }
inline bool DataVazia(const QDateTime &d) { return !d.date().isValid(); }

// Days since 30 December 1899 with the time of day as fraction (how spreadsheets and
// older peers count dates). 0 is the empty moment both ways.
double DataHoraParaDias(const QDateTime &d);
QDateTime DiasParaDataHora(double dias);

// The fixed Brazilian texts: "dd/MM/yyyy", "HH:mm:ss", and "dd/MM/yyyy HH:mm:ss" (the date
// alone at midnight). Empty for an empty value.
QString TextoData(const QDate &d);
QString TextoHora(const QTime &t);
QString TextoDataHora(const QDateTime &d);

// ---- Numbers ----
// Fifteen significant digits in the shortest of fixed or scientific form ("12", "0.5",
// "1E20", "1.5E-7"), with the decimal separator given. Not finite values give "null".
QString NumeroGeral(double valor, QChar separadorDecimal = QLatin1Char('.'));
// The user-facing text of a number: decimal comma, no grouping.
inline QString NumeroTexto(double valor) { return NumeroGeral(valor, QLatin1Char(',')); }
// A decimal text with "." or "," as separator; false when it is no number.
bool LerNumero(QStringView texto, double &valor);
// A whole number: optional sign and digits only, nothing else; false otherwise.
bool LerInteiro(QStringView texto, qint64 &valor);

// ---- Variants ----
// A Null value: an empty variant or a typed one holding no value (a NULL column).
inline bool EhNulo(const QVariant &v) { return !v.isValid() || v.isNull(); }
bool EhInteiro(const QVariant &v);   // any integer type
bool EhFlutuante(const QVariant &v); // float, double, Currency
bool EhDataVariante(const QVariant &v); // QDate, QTime, QDateTime

// The text of a value: "" for Null, "True"/"False", numbers with decimal comma, dates in
// the fixed Brazilian forms, JSON values as their JSON text.
QString VarParaTexto(const QVariant &v);

// Lenient conversions (texts are read, Booleans count as 1/0, dates as day counts). A value
// that does not convert, Null included, throws EInvalidCast.
qint64 VarParaInt64(const QVariant &v);
qint32 VarParaInt32(const QVariant &v);
double VarParaDouble(const QVariant &v);
Currency VarParaCurrency(const QVariant &v);
bool VarParaBool(const QVariant &v);
// Dates as they are, numbers as day counts; anything else throws EInvalidCast.
QDateTime VarParaDataHora(const QVariant &v);

} // namespace vx

Q_DECLARE_METATYPE(vx::Currency)
