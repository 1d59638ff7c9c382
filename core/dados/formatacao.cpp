/*
 * Converts field values between QVariant and the text forms of FormaTexto, and orders two values.
 * TextoCampo turns a stored value into text, with helpers for Booleans and reals. ValorDoTexto
 * parses typed text by field kind and raises through Falhar on text the field cannot take.
 * ConverterValor brings a value of any type to the type the field keeps, and hands strings to
 * ValorDoTexto. CompararValores orders values with nulls first, which is also how the history
 * detects changed fields.
 */
#include "core/dados/formatacao.h"

#include "core/base/erros.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <climits>

namespace {

// Raises through Falhar with the text as given and the field's label. It never returns, so callers
// need no value after it.
[[noreturn]] void valorInvalido(const Field &f, const QString &texto)
{
    Falhar(QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(texto, f.label()));
}

// Reads a real in Brazilian form and raises on anything else. For example, "R$ 1.234,56" loses
// "R$" and blanks to become "1.234,56", then "1234,56", then "1234.56", and reads as 1234.56. A
// text without a comma keeps its points, so "10.5" reads as 10.5.
double textoParaReal(const Field &f, const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1String("R$")).remove(QLatin1Char(' '));
    // Once there is a comma, it is the decimal mark and every point is a thousands point, so the
    // points must go before the comma turns into one.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        valorInvalido(f, texto);
    return d;
}

// Counts the '0' or '#' characters that follow the format's last point; "#,##0.00" gives 2 and
// "0." gives 0. A format with no point gives -1, meaning no fixed decimals.
int casasDecimais(const QString &formato)
{
    const int p = formato.lastIndexOf(QLatin1Char('.'));
    if (p < 0)
        return -1;
    int n = 0;
    for (int i = p + 1; i < formato.size() && (formato.at(i) == QLatin1Char('0') || formato.at(i) == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

// Inserts a point every three digits counting from the right, keeping a leading minus out of the
// count: "-1234567" becomes "1.234.567" and then "-1.234.567". The loop stops before position 0,
// so "123" gets no point.
QString agrupar(const QString &inteiro)
{
    QString s = inteiro;
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo)
        s.remove(0, 1);
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + s : s;
}

QString numeroComVirgula(double d)
{
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Only the listed integer and floating types count as numbers. A numeric string does not, so it is
// compared as text.
bool ehNumero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Lets CompararValores compare two integers as qlonglong, so large values are not rounded through
// double.
bool ehInteiro(const QVariant &v)
{
    return ehNumero(v) && v.metaType().id() != QMetaType::Double && v.metaType().id() != QMetaType::Float;
}

// With booleanDisplay "Sim;Não", true shows "Sim" and false shows "Não" in Exibicao and Edicao.
// With fewer than two parts, and always in Historico, the text is "True"/"False".
QString textoBooleano(const Field &f, bool b, FormaTexto forma)
{
    if (forma != FormaTexto::Historico) {
        const QStringList partes = f.booleanDisplay.split(QLatin1Char(';'));
        if (partes.size() >= 2)
            return b ? partes.at(0) : partes.at(1);
    }
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Historico ignores the display format. Otherwise the decimals come from displayFormat, and
// Currency without a point in its format uses 2. For 1234.5 with two places, Edicao gives
// "1234,50" and Exibicao gives "1.234,50", or "R$ 1.234,50" for Currency.
QString textoReal(const Field &f, double d, FormaTexto forma)
{
    if (forma == FormaTexto::Historico)
        return numeroComVirgula(d);
    int casas = casasDecimais(f.displayFormat);
    if (f.kind == FieldKind::Currency && casas < 0)
        casas = 2;
    if (casas < 0)
        return numeroComVirgula(d);
    // The 'f' form always writes a point and no grouping, whatever the locale, so splitting on the
    // point below is reliable.
    const QString s = QString::number(d, 'f', casas);
    if (forma == FormaTexto::Edicao)
        return QString(s).replace(QLatin1Char('.'), QLatin1Char(','));
    const int p = s.indexOf(QLatin1Char('.'));
    const QString inteiro = p < 0 ? s : s.left(p);
    const QString dec = p < 0 ? QString() : s.mid(p + 1);
    const QString r = agrupar(inteiro) + (dec.isEmpty() ? QString() : QLatin1Char(',') + dec);
    return f.kind == FieldKind::Currency ? QStringLiteral("R$ ") + r : r;
}

} // namespace

// A null or invalid value is empty text in every form, before any kind-specific handling.
QString TextoCampo(const Field &f, const QVariant &v, FormaTexto forma)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (forma == FormaTexto::Historico) {
        // A text field cleared to "" is the same as one never filled.
        if (isTextKind(f.kind) && v.toString().isEmpty())
            return {};
        // Checked before the kind switch, so a secret field of any kind is masked in the history.
        if (f.secret)
            return QString::fromLatin1(TextoCampoSecreto);
    }
    switch (f.kind) {
    case FieldKind::Boolean:
        return textoBooleano(f, v.toBool(), forma);
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::LargeInt:
        // Integers are plain digits, with no thousands points in any form.
        return QString::number(v.toLongLong());
    case FieldKind::Float: case FieldKind::Currency:
        return textoReal(f, v.toDouble(), forma);
    case FieldKind::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FieldKind::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Exibicao shows "(BLOB)" and Edicao shows nothing; Historico uses toString, although the
    // history text skips blob fields.
    case FieldKind::Blob:
        if (forma == FormaTexto::Exibicao)
            return QStringLiteral("(BLOB)");
        if (forma == FormaTexto::Edicao)
            return {};
        return v.toString();
    default:
        return v.toString();
    }
}

// Text and Unknown kinds keep the text exactly as typed, surrounding blanks included. Other kinds
// are trimmed, and a blank text gives a null value instead of raising.
QVariant ValorDoTexto(const Field &f, const QString &text)
{
    const QString t = text.trimmed();
    if (isTextKind(f.kind) || f.kind == FieldKind::Unknown)
        return text;
    if (t.isEmpty())
        return {};
    switch (f.kind) {
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::LargeInt: {
        bool ok = false;
        // Points are thousands points, so "1.234" reads as 1234. Outside int range only LargeInt
        // accepts the value; the other kinds get an int so the variant's type matches the field.
        const qlonglong n = QString(t).remove(QLatin1Char('.')).toLongLong(&ok);
        if (!ok || (f.kind != FieldKind::LargeInt && (n < INT_MIN || n > INT_MAX)))
            valorInvalido(f, text);
        return f.kind == FieldKind::LargeInt ? QVariant(n) : QVariant(int(n));
    }
    case FieldKind::Float: case FieldKind::Currency:
        return textoParaReal(f, t);
    case FieldKind::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            Falhar(QStringLiteral("'%1' não é uma data válida.").arg(text));
        return d;
    }
    case FieldKind::DateTime: {
        // Formats are tried from most to least precise; a date without a time reads as midnight.
        for (const char *fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
            if (dt.isValid())
                return dt;
        }
        Falhar(QStringLiteral("'%1' não é uma data e hora válida.").arg(text));
    }
    case FieldKind::Time: {
        for (const char *fmt : {"HH:mm:ss", "HH:mm"}) {
            const QTime h = QTime::fromString(t, QString::fromLatin1(fmt));
            if (h.isValid())
                return h;
        }
        Falhar(QStringLiteral("'%1' não é uma hora válida.").arg(text));
    }
    // Matching ignores case and accepts the usual yes/no words plus the two parts of
    // booleanDisplay. Any other text raises, so the switch never falls into Blob.
    case FieldKind::Boolean: {
        const QString l = t.toLower();
        const QStringList partes = f.booleanDisplay.toLower().split(QLatin1Char(';'));
        if (l == QLatin1String("true") || l == QLatin1String("1") || l == QLatin1String("s")
            || l == QLatin1String("sim") || (partes.size() >= 2 && l == partes.at(0)))
            return true;
        if (l == QLatin1String("false") || l == QLatin1String("0") || l == QLatin1String("n")
            || l == QLatin1String("não") || l == QLatin1String("nao") || (partes.size() >= 2 && l == partes.at(1)))
            return false;
        valorInvalido(f, text);
    }
    case FieldKind::Blob:
        // Text given for a blob is stored as its UTF-8 bytes.
        return text.toUtf8();
    default:
        return text;
    }
}

// A null or invalid value stays null. Strings go through ValorDoTexto, so "1.234" for an integer
// field becomes 1234. An empty date, time or date-time becomes null before the kind is considered.
QVariant ConverterValor(const Field &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QString)
        return ValorDoTexto(f, v.toString());
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        if (v.toDate().isNull())
            return {};
        break;
    case QMetaType::QTime:
        if (v.toTime().isNull())
            return {};
        break;
    case QMetaType::QDateTime: {
        // A wall-clock moment the local zone skips (daylight saving) is invalid but not
        // empty: the driver would write it as NULL.
        const QDateTime dt = v.toDateTime();
        if (dt.isNull())
            return {};
        if (!dt.isValid())
            Falhar(QStringLiteral("'%1' não é uma data e hora válida.")
                       .arg(dt.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                            + dt.time().toString(QStringLiteral("HH:mm:ss"))));
        break;
    }
    default:
        break;
    }
    bool ok = true;
    switch (f.kind) {
    case FieldKind::String: case FieldKind::Memo: case FieldKind::Unknown:
        return v.toString();
    case FieldKind::SmallInt: case FieldKind::Integer: {
        // Through 64 bits, so a value beyond 32 bits is refused rather than wrapped.
        const qlonglong n = v.toLongLong(&ok);
        // A double with a fraction is refused because the integer, turned back into a double, no
        // longer equals it.
        if (!ok || n < INT_MIN || n > INT_MAX
            || (v.metaType().id() == QMetaType::Double && double(n) != v.toDouble()))
            valorInvalido(f, v.toString());
        return int(n);
    }
    case FieldKind::LargeInt: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            valorInvalido(f, v.toString());
        return n;
    }
    case FieldKind::Float: case FieldKind::Currency: {
        const double d = v.toDouble(&ok);
        if (!ok)
            valorInvalido(f, v.toString());
        return d;
    }
    case FieldKind::Date:
        // A date field keeps only the date of a date-time; any type other than a date or date-time
        // raises.
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.metaType().id() != QMetaType::QDate)
            valorInvalido(f, v.toString());
        return v;
    case FieldKind::DateTime:
        // A date put into a date-time field becomes that day at midnight.
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.metaType().id() != QMetaType::QDateTime)
            valorInvalido(f, v.toString());
        return v;
    case FieldKind::Time:
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (v.metaType().id() != QMetaType::QTime)
            valorInvalido(f, v.toString());
        return v;
    case FieldKind::Boolean:
        if (v.metaType().id() == QMetaType::Bool)
            return v;
        // Any nonzero number is true.
        if (ehNumero(v))
            return v.toLongLong() != 0;
        // valorInvalido never returns, so this case does not fall through into Blob.
        valorInvalido(f, v.toString());
    case FieldKind::Blob:
        return v.toByteArray();
    }
    // Kinds not handled above keep the value unchanged.
    return v;
}

// A null or invalid value sorts before any other value, and two of them are equal.
int CompararValores(const QVariant &a, const QVariant &b, bool ci)
{
    const bool na = a.isNull() || !a.isValid();
    const bool nb = b.isNull() || !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    // Two integers compare exactly as qlonglong. If either is floating, both become double, so 2
    // and 2.0 are equal.
    if (ehNumero(a) && ehNumero(b)) {
        if (ehInteiro(a) && ehInteiro(b)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QDate && tb == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    // A date paired with a date-time becomes midnight of that day through toDateTime.
    if ((ta == QMetaType::QDateTime || ta == QMetaType::QDate) && (tb == QMetaType::QDateTime || tb == QMetaType::QDate)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QTime && tb == QMetaType::QTime)
        return a.toTime() < b.toTime() ? -1 : (a.toTime() > b.toTime() ? 1 : 0);
    // false sorts before true.
    if (ta == QMetaType::Bool && tb == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray() ? 0 : (a.toByteArray() < b.toByteArray() ? -1 : 1);
    // Mixed types that reach this point, such as a number against a string, compare as text. The
    // collator is built once and ignores case.
    if (ci) {
        // Brazilian collation: "Álcool" sorts with the a's, not after "z".
        static const QCollator colacao = [] {
            QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int c = colacao.compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Case-sensitive comparison by UTF-16 code units, so "B" sorts before "a".
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
