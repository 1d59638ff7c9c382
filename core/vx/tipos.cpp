/*
 * Provides the framework's scalar conversions: a Currency type that stores whole ten-thousandths,
 * dates as day counts from 30/12/1899, text forms of dates and numbers, strict integer and number
 * parsing, and the VarPara* family that turns a QVariant into each stored kind. The VarPara*
 * functions test in the same order (null, bool, integer, floating, date, text) and raise
 * EInvalidCast for anything they cannot convert. DataHoraParaDias and DiasParaDataHora link dates
 * and numbers, so a date variant converts to a number and a number to a date.
 */
#include "core/vx/tipos.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vx {

namespace {

// Day zero of the day count: 1.5 stands for 31/12/1899 12:00.
const QDate kDiaZero(1899, 12, 30);
constexpr qint64 kMsDia = 86400000;

} // namespace

Currency Currency::FromDouble(double valor)
{
    // Four decimal places: 1.23456 scales to 12345.6, rounds to 12346 and stands for 1.2346. The
    // bounds reject values whose scaled form would not fit in qint64, such as 1e15.
    const double escalado = std::round(valor * 10000.0);
    if (!std::isfinite(escalado) || escalado >= 9.2233720368547758e18 || escalado < -9.2233720368547758e18)
        throw EInvalidCast();
    Currency c;
    c.Bruto = static_cast<qint64>(escalado);
    return c;
}

double DataHoraParaDias(const QDateTime &d)
{
    // An empty date maps to 0, which DiasParaDataHora maps back to an empty date.
    if (DataVazia(d))
        return 0;
    const qint64 dias = kDiaZero.daysTo(d.date());
    // A date-time without a valid time counts as midnight.
    const QTime t = d.time().isValid() ? d.time() : QTime(0, 0);
    const double fracao = static_cast<double>(t.msecsSinceStartOfDay()) / kMsDia;
    // Before the zero day the fraction still counts forward from midnight.
    return dias >= 0 ? dias + fracao : dias - fracao;
}

QDateTime DiasParaDataHora(double dias)
{
    // Rejects non-finite values and counts beyond three million days, roughly 8,200 years either
    // way.
    if (!std::isfinite(dias) || std::fabs(dias) > 3.0e6)
        throw EInvalidCast();
    // 0 gives an empty QDateTime, not 30/12/1899 at midnight.
    if (dias == 0)
        return {};
    const double inteiro = std::trunc(dias);
    // The fraction is taken as an absolute value. -1.25 gives day -1 and 6 hours, that is
    // 29/12/1899 06:00, which DataHoraParaDias turns back into -1.25.
    qint64 ms = std::llround(std::fabs(dias - inteiro) * kMsDia);
    qint64 dia = static_cast<qint64>(inteiro);
    // Rounding can reach a full day: 0.9999999999 rounds to 86400000 ms, so the value rolls over
    // to 31/12/1899 00:00.
    if (ms >= kMsDia) {
        ms -= kMsDia;
        dia += dias >= 0 ? 1 : -1;
    }
    return QDateTime(kDiaZero.addDays(dia), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

QString TextoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TextoHora(const QTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString TextoDataHora(const QDateTime &d)
{
    if (DataVazia(d))
        return {};
    const QTime t = d.time();
    // Midnight, or no valid time, prints the date alone. 12:00 prints as "31/12/1899 12:00:00".
    if (!t.isValid() || t.msecsSinceStartOfDay() == 0)
        return TextoData(d.date());
    return TextoData(d.date()) + QLatin1Char(' ') + TextoHora(t);
}

QString NumeroGeral(double valor, QChar separadorDecimal)
{
    // NaN and the infinities print as "null".
    if (!std::isfinite(valor))
        return QStringLiteral("null");
    if (valor == 0)
        return QStringLiteral("0");
    char buf[40];
    // 15 significant digits, which sets how many digits the later branches can show.
    std::snprintf(buf, sizeof buf, "%.14e", valor); // d.dddddddddddddde±x, correctly rounded
    const char *p = buf;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    QString digitos;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digitos.append(QLatin1Char(*p));
    const int expoente = std::atoi(p + 1);
    // Trailing zeros are dropped, so 1200 leaves the digits "12" with exponent 3.
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);

    QString r;
    if (negativo)
        r.append(QLatin1Char('-'));
    // Exponent form at 15 or above, or below -4, using the given separator: 1.5e20 gives "1.5E20"
    // and 1e-5 gives "1E-5".
    if (expoente >= 15 || expoente < -4) {
        r.append(digitos.at(0));
        if (digitos.size() > 1)
            r.append(separadorDecimal).append(QStringView(digitos).mid(1));
        r.append(QLatin1Char('E')).append(QString::number(expoente));
    } else if (expoente < 0) {
        r.append(QLatin1Char('0')).append(separadorDecimal);
        r.append(QString(-expoente - 1, QLatin1Char('0'))).append(digitos);
    } else if (digitos.size() <= expoente + 1) {
        r.append(digitos).append(QString(expoente + 1 - digitos.size(), QLatin1Char('0')));
    } else {
        // Otherwise the separator goes after exponent+1 digits: 3.25 (digits 325, exponent 0)
        // gives "3", the separator, then "25".
        r.append(QStringView(digitos).left(expoente + 1)).append(separadorDecimal);
        r.append(QStringView(digitos).mid(expoente + 1));
    }
    return r;
}

bool LerInteiro(QStringView texto, qint64 &valor)
{
    qsizetype i = 0;
    bool negativo = false;
    // At most one leading sign. Spaces anywhere make the text fail.
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    // An empty text, or a sign on its own, is not a number.
    if (i >= texto.size())
        return false;
    quint64 v = 0;
    // The negative limit is one larger, so -9223372036854775808 still parses.
    const quint64 limite = negativo ? quint64(std::numeric_limits<qint64>::max()) + 1
                                    : quint64(std::numeric_limits<qint64>::max());
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const quint64 d = c - u'0';
        // Checked before multiplying: it holds exactly when v*10+d would exceed the limit, so
        // nothing can wrap.
        if (v > (limite - d) / 10)
            return false;
        v = v * 10 + d;
    }
    valor = negativo ? static_cast<qint64>(0 - v) : static_cast<qint64>(v);
    return true;
}

bool LerNumero(QStringView texto, double &valor)
{
    const QString t = texto.trimmed().toString();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The C locale is tried first, with "." as the decimal separator.
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        QString ponto = t;
        ponto.replace(QLatin1Char(','), QLatin1Char('.'));
        // Only when that read fails is one comma tried as the decimal separator, and only if the
        // text holds exactly one comma and no point.
        if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
            v = QLocale::c().toDouble(ponto, &ok);
    }
    // Texts that parse to an infinity or NaN are refused.
    if (!ok || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

bool EhInteiro(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EhFlutuante(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
        || v.typeId() == qMetaTypeId<Currency>();
}

bool EhDataVariante(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime
        || v.typeId() == QMetaType::QDateTime;
}

namespace {

QDateTime DataHoraDe(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? QDateTime(v.toDate(), QTime(0, 0)) : QDateTime();
    case QMetaType::QTime:
        // A bare time is placed on day zero, so its day count is just the fraction of the day.
        return v.toTime().isValid() ? QDateTime(kDiaZero, v.toTime()) : QDateTime();
    default:
        return v.toDateTime();
    }
}

} // namespace

QString VarParaTexto(const QVariant &v)
{
    if (EhNulo(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        // Booleans print capitalised as "True" or "False".
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: case QMetaType::Float:
        return NumeroTexto(v.toDouble());
    case QMetaType::QDate:
        return TextoData(v.toDate());
    case QMetaType::QTime:
        return TextoHora(v.toTime());
    case QMetaType::QDateTime:
        return TextoDataHora(v.toDateTime());
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Currency>())
        return NumeroTexto(v.value<Currency>().ToDouble());
    if (EhInteiro(v))
        return v.typeId() == QMetaType::ULongLong ? QString::number(v.toULongLong())
                                                  : QString::number(v.toLongLong());
    // Types with no text conversion give an empty text.
    return v.canConvert<QString>() ? v.toString() : QString();
}

qint64 VarParaInt64(const QVariant &v)
{
    if (EhNulo(v))
        throw EInvalidCast();
    // A Boolean gives 1 or 0.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::ULongLong) {
        // An unsigned value above the qint64 maximum raises rather than wrapping.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw EInvalidCast();
        return static_cast<qint64>(v.toULongLong());
    }
    if (EhInteiro(v))
        return v.toLongLong();
    double d = 0;
    if (EhFlutuante(v))
        d = v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>().ToDouble() : v.toDouble();
    else if (EhDataVariante(v))
        d = DataHoraParaDias(DataHoraDe(v));
    else if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        qint64 i = 0;
        // Text is first read as an exact integer, so large values keep every digit. Only if that
        // fails is it read as a number and rounded.
        if (LerInteiro(t, i))
            return i;
        if (!LerNumero(t, d))
            throw EInvalidCast();
    } else
        throw EInvalidCast();
    // Halves go to the even neighbour, as the stored forms round.
    const double r = std::nearbyint(d);
    // Rejects roundings that fall outside the qint64 range.
    if (!std::isfinite(r) || r >= 9.2233720368547758e18 || r < -9.2233720368547758e18)
        throw EInvalidCast();
    return static_cast<qint64>(r);
}

qint32 VarParaInt32(const QVariant &v)
{
    const qint64 i = VarParaInt64(v);
    // Values outside qint32 raise EInvalidCast rather than being truncated.
    if (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
        throw EInvalidCast();
    return static_cast<qint32>(i);
}

double VarParaDouble(const QVariant &v)
{
    if (EhNulo(v))
        throw EInvalidCast();
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().ToDouble();
    // A Boolean gives 1 or 0.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (EhInteiro(v) || EhFlutuante(v))
        return v.toDouble();
    // Dates become day counts, so a QDate of 31/12/1899 gives 1.
    if (EhDataVariante(v))
        return DataHoraParaDias(DataHoraDe(v));
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (LerNumero(v.toString(), d))
            return d;
    }
    // Unparsable text and every other type raise EInvalidCast rather than returning 0.
    throw EInvalidCast();
}

Currency VarParaCurrency(const QVariant &v)
{
    // A Currency variant is passed through directly, avoiding a round trip through double.
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    return Currency::FromDouble(VarParaDouble(v));
}

bool VarParaBool(const QVariant &v)
{
    if (EhNulo(v))
        throw EInvalidCast();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Any nonzero number is true, including 0.0001.
    if (EhInteiro(v) || EhFlutuante(v))
        return VarParaDouble(v) != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        // "true" and "false" in any case come first, then numbers: "2" is true and "0.0" is false.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (LerNumero(t, d))
            return d != 0;
    }
    throw EInvalidCast();
}

QDateTime VarParaDataHora(const QVariant &v)
{
    if (EhNulo(v))
        throw EInvalidCast();
    if (EhDataVariante(v))
        return DataHoraDe(v);
    // Numbers are day counts: 2.5 gives 01/01/1900 12:00.
    if (EhInteiro(v) || EhFlutuante(v))
        return DiasParaDataHora(VarParaDouble(v));
    // A text variant is not parsed here, so it raises EInvalidCast.
    throw EInvalidCast();
}

} // namespace vx
