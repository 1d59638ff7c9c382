/*
 * Writes dates, times and date-times as the JSON date texts and reads them back. Each writer
 * builds its text from the date and time fields; a date alone is taken at midnight and a time
 * alone on 30/12/1899. The reader tries four fixed layouts in turn through Leitura, which takes
 * each number from its fixed position through Numero.
 */
#include "core/vx/jsonutils.h"

#include "core/vx/tipos.h"

namespace vx {

QString DateTimeToJsonText(bool Iso, const QDateTime &Value)
{
    if (DataVazia(Value))
        return {};
    // Fields, not toString(): a local moment the summer-time change skips keeps its text.
    QString r = Value.date().toString(Iso ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("dd/MM/yyyy"));
    const QTime t = Value.time();
    // A moment at midnight is written as its date alone; "12:30:00" is appended after a blank.
    if (t.isValid() && t.msecsSinceStartOfDay() != 0)
        r += QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    return r;
}

QString DateTimeToJsonText(bool Iso, const QDate &Value)
{
    // Midnight, so the text carries no time part.
    return Value.isValid() ? DateTimeToJsonText(Iso, QDateTime(Value, QTime(0, 0))) : QString();
}

QString DateTimeToJsonText(bool Iso, const QTime &Value)
{
    return Value.isValid() ? DateTimeToJsonText(Iso, QDateTime(QDate(1899, 12, 30), Value)) : QString();
}

namespace {

// The number at 1-based position pos, len characters: a sign and digits, nothing else.
bool Numero(const QString &t, int pos, int len, int &valor)
{
    // Positions are 1-based: pos 6 with len 2 needs at least 7 characters.
    if (t.size() < pos - 1 + len)
        return false;
    qint64 v = 0;
    // The bound keeps the cast to int in range.
    if (!LerInteiro(QStringView(t).mid(pos - 1, len), v) || v < -99999 || v > 99999)
        return false;
    valor = static_cast<int>(v);
    return true;
}

QDateTime Leitura(const QString &t, int pAno, int pMes, int pDia, bool comHora)
{
    int ano = 0, mes = 0, dia = 0, h = 0, m = 0, s = 0;
    if (!Numero(t, pAno, 4, ano) || !Numero(t, pMes, 2, mes) || !Numero(t, pDia, 2, dia))
        return {};
    // Both dated layouts are 10 characters plus one separator, so hour, minute and second always
    // sit at 12, 15 and 18.
    if (comHora && (!Numero(t, 12, 2, h) || !Numero(t, 15, 2, m) || !Numero(t, 18, 2, s)))
        return {};
    // Rejects year 0 and the negative years the sign allows.
    if (ano < 1 || !QDate::isValid(ano, mes, dia) || !QTime::isValid(h, m, s))
        return {};
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s));
}

} // namespace

QDateTime JsonTextToDateTime(const QString &Text)
{
    // A 10-character date-only text fails this reading, being too short for the hour, and passes
    // the next one.
    QDateTime r = Leitura(Text, 1, 6, 9, true);
    if (DataVazia(r))
        r = Leitura(Text, 1, 6, 9, false);
    if (DataVazia(r))
        r = Leitura(Text, 7, 4, 1, true);
    if (DataVazia(r))
        r = Leitura(Text, 7, 4, 1, false);
    return r;
}

} // namespace vx
