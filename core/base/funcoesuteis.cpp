/*
 * Parses and formats the time, date, telephone and number texts typed into fields. Small readers
 * in the anonymous namespace take only the ASCII digits and bound their values, and the public
 * routines build on them. Time texts become minutes, QTime or "hh:mm" results. Date texts go
 * through a regular expression or fixed positions into QDate. Masks are stripped, or rebuilt by
 * how many characters remain. A failure throws ErroConversao or gives an empty, null or
 * current-time result, depending on the routine; the only state kept between calls is the compiled
 * date pattern.
 */
#include "core/base/funcoesuteis.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {

// Only 0-9: QChar::isDigit also says yes to Arabic-Indic or full-width digits, which
// QString::toInt then reads as 0, and an unreadable time would pass as midnight.
bool digitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A whole number as the user typed it: leading blanks and a sign allowed, nothing after
// the digits.
std::optional<int> inteiro(QStringView t)
{
    // Blanks are allowed only before the sign: "-12" gives -12 and " 7" gives 7. "1 2" is refused
    // at its blank, and "" or a lone "-" give nullopt because no digit follows.
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negativo = t[i] == u'-';
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!digitoAscii(c))
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
        // Any value past one billion is refused, so v never overflows and the cast to int always
        // fits: "9999999999" is refused at its tenth digit.
        if (v > 1000000000LL)
            return std::nullopt;
    }
    return static_cast<int>(negativo ? -v : v);
}

int inteiroConvertido(QStringView t)
{
    const std::optional<int> v = inteiro(t);
    if (!v)
        throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(t.toString()));
    return *v;
}

bool textoEmBranco(QStringView t)
{
    return t.trimmed().isEmpty();
}

// Empty, blank, or an untouched "!99:99" mask.
bool horaEmBranco(QStringView t)
{
    // An empty text has no characters to test and counts as blank. So does "  :  ", while any
    // digit or letter makes the text non-blank.
    for (QChar c : t)
        if (c != u':' && !c.isSpace())
            return false;
    return true;
}

// Total minutes of one operand of SomarSubtrairHoras.
int minutosOperando(const QString &valor, bool somar24)
{
    QStringView v(valor);
    QStringView h, m;
    // Five characters are read as "hh:mm". Any other length is read as "hhh:mm", so "-05:30" gives
    // hours "-05" and minutes "30", and "8:30" gives hours "8:3", which throws.
    if (v.size() == 5) {
        h = v.mid(0, 2);
        m = v.mid(3, 2);
    } else {
        h = v.mid(0, 3);
        m = v.mid(4, 2);
    }
    int horas = inteiroConvertido(h);
    // For example, "01:30" taken as after midnight gives (1 + 24) × 60 + 30 = 1530. A negative
    // hour such as "-01" is left as it is.
    if (somar24 && horas >= 0 && horas <= 12)
        horas += 24;
    int minutos = inteiroConvertido(m);
    // The hours already carry their sign, so the minutes are turned to match it. "-05:30" gives
    // -300 - 30 = -330, and "-00:30" gives -30 even though its hours read as 0.
    if (v.startsWith(u'-'))
        minutos = -minutos;
    return horas * 60 + minutos;
}

QString doisDigitos(long long v)
{
    // Only values under 10 get a leading zero, so 125 hours stays "125".
    return v < 10 ? QLatin1Char('0') + QString::number(v) : QString::number(v);
}

// Date parts of "a<sep>b<sep>c" with an optional time "hh:mm[:ss[.fff]]" after a blank or "T".
bool lerDataHora(QString texto, QChar separador, bool anoPrimeiro, QDateTime &resultado)
{
    texto = texto.trimmed();
    // [0-9] rather than \d: only ASCII digits are read, whatever the pattern options.
    static const QRegularExpression re(QStringLiteral(
        "^([0-9]{1,4})%1([0-9]{1,2})%1([0-9]{1,4})(?:[ T]+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:[.,][0-9]+)?)?)?$"));
    // The static pattern holds only the template. Its %1 is replaced by the escaped separator on
    // every call, so "/" and "-" each get a pattern of their own.
    const QString padrao = re.pattern().arg(QRegularExpression::escape(QString(separador)));
    const QRegularExpressionMatch m = QRegularExpression(padrao).match(texto);
    if (!m.hasMatch())
        return false;
    int dia, mes, ano;
    QString textoAno;
    if (anoPrimeiro) {
        textoAno = m.captured(1);
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
        // The pattern allows up to four digits in each outer group. Whichever group is the day is
        // held here to two digits.
        if (m.captured(3).size() > 2)
            return false;
    } else {
        if (m.captured(1).size() > 2)
            return false;
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        textoAno = m.captured(3);
    }
    ano = textoAno.toInt();
    // One- or two-digit years pivot at 50: "49" gives 2049 and "50" gives 1950. A four-digit year
    // is kept as written.
    if (textoAno.size() <= 2)
        ano += ano < 50 ? 2000 : 1900;
    if (ano < 1 || ano > 9999)
        return false;
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return false;
    QTime hora(0, 0);
    // The time part is optional and absent means midnight. Missing seconds count as 0, and the
    // fraction after "." or "," is matched but never read. A time such as "10:75" fails on
    // isValid.
    if (m.hasCaptured(4) && !m.captured(4).isEmpty()) {
        hora = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!hora.isValid())
            return false;
    }
    resultado = QDateTime(data, hora);
    return true;
}

} // namespace

QString SomarSubtrairHoras(const QString &Hora1, const QString &Hora2, const QString &Operacao)
{
    // A text longer than 6 characters gives an empty result before any parsing, so it never
    // throws.
    if (Hora1.size() > 6 || Hora2.size() > 6)
        return QString();
    // An untouched "!99:99" mask is as empty as an empty text.
    const QString a = horaEmBranco(Hora1) ? QStringLiteral("00:00") : Hora1;
    const QString b = horaEmBranco(Hora2) ? QStringLiteral("00:00") : Hora2;
    // Take "22:00" "-*" "02:00": t1 = 1320 and t2 = (2 + 24) × 60 = 1560, so |1320 - 1560| = 240
    // gives "04:00".
    const bool depoisMeiaNoiteB = Operacao == u"-*";
    const bool depoisMeiaNoiteA = Operacao == u"*-";
    const bool subtrair = Operacao == u"-" || depoisMeiaNoiteA || depoisMeiaNoiteB;
    const int t1 = minutosOperando(a, depoisMeiaNoiteA);
    const int t2 = minutosOperando(b, depoisMeiaNoiteB);
    // Subtraction takes the absolute value, so it is never negative. Addition can still be
    // negative when an operand is, as in "-05:30" + "01:00" = -330 + 60 = -270.
    const int resultado = subtrair ? std::abs(t1 - t2) : t1 + t2;
    const int horas = resultado / 60;
    const int minutos = resultado % 60;
    QString texto;
    // Continuing -270: -270 / 60 = -4 and -270 % 60 = -30, so the sign is written once and the
    // text is "-04:30".
    if (horas < 0 || minutos < 0)
        texto = QStringLiteral("-");
    texto += doisDigitos(std::abs(horas)) + u':' + doisDigitos(std::abs(minutos));
    return texto;
}

int HoraParaMinutos(const QString &Hora)
{
    if (textoEmBranco(Hora))
        return 0;
    const QStringView h(Hora);
    // The positions are fixed and the text is not trimmed. "08:30" gives 510, but "8:30" reads
    // "8:" and "0" and gives 0.
    return inteiro(h.mid(0, 2)).value_or(0) * 60 + inteiro(h.mid(3, 2)).value_or(0);
}

namespace {

bool horaTextoEmBranco(const QString &Hora)
{
    return textoEmBranco(Hora) || Hora == u"  :  :  " || Hora == u"  :  ";
}

// The time of a non-blank typed text; a five-character text is taken at its last second (as if
// ":59" followed it). Read in place: the legal files read one for every punch.
std::optional<QTime> lerHoraTexto(const QString &Hora)
{
    int v[3] = {0, 0, 0};
    int partes = 0;
    // The trimmed text is split at ":". Each part must be one or two ASCII digits, and a fourth
    // part is refused.
    for (const QStringView parte : QStringView(Hora).trimmed().tokenize(u':')) {
        const QStringView p = parte.trimmed();
        if (partes == 3 || p.isEmpty() || p.size() > 2)
            return std::nullopt;
        for (QChar c : p) {
            if (!digitoAscii(c))
                return std::nullopt;
            v[partes] = v[partes] * 10 + (c.unicode() - u'0');
        }
        ++partes;
    }
    // This length is that of the untrimmed text. "08:30" gets v[2] = 59 and becomes 08:30:59,
    // while a five-character text with three parts, such as "1:2:3", is refused.
    if (Hora.size() == 5) {
        if (partes == 3)
            return std::nullopt;
        v[partes++] = 59;
    }
    // A lone hour is refused. A non-five-character text with two parts, such as "8:5", gets 0
    // seconds (08:05:00).
    if (partes < 2)
        return std::nullopt;
    const QTime t(v[0], v[1], v[2]);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

QTime TextoParaHora(const QString &Hora)
{
    if (horaTextoEmBranco(Hora))
        return QTime::currentTime();
    return lerHoraTexto(Hora).value_or(QTime::currentTime());
}

QDateTime DataComHora(const QString &Hora, const QDateTime &Data)
{
    // A blank text means "now"; an unreadable one is an error, never the current time,
    // which would put an invented time into the caller's record.
    std::optional<QTime> t;
    if (horaTextoEmBranco(Hora))
        t = QTime::currentTime();
    else
        t = lerHoraTexto(Hora);
    if (!t || !Data.date().isValid())
        throw ErroConversao(QStringLiteral("Hora inválida: ") + Hora);
    // The time is rebuilt to drop its milliseconds. The date and the time spec are kept from Data.
    return QDateTime(Data.date(), QTime(t->hour(), t->minute(), t->second(), 0), Data.timeSpec());
}

QString FormatarHora(const QString &Texto)
{
    const QString t = Texto.trimmed();
    // Nothing is checked: "8" gives "8:", and "08305" gives "08:30".
    return t.mid(0, 2) + u':' + t.mid(2, 2);
}

QDate TextoParaData(const QString &Texto)
{
    const QString t = Texto.trimmed();
    const QStringView v(t);
    // The day, month and year sit at fixed positions 0-1, 2-3 and 4-7 of the trimmed text. A
    // missing or non-numeric part reads as 0, so the date is null.
    const int dia = inteiro(v.mid(0, 2)).value_or(0);
    const int mes = inteiro(v.mid(2, 2)).value_or(0);
    const int ano = inteiro(v.mid(4, 4)).value_or(0);
    if (ano < 1 || ano > 9999)
        return QDate();
    const QDate d(ano, mes, dia);
    return d.isValid() ? d : QDate();
}

QString FormatarDataHora(const QString &Texto)
{
    if (textoEmBranco(Texto) || Texto == u"  /  /    ")
        return QString();
    QDateTime dt;
    // The year-first form with "-" is tried first, then the day-first form with "/". Seconds, when
    // present, are dropped by the output format.
    if (!lerDataHora(Texto, u'-', true, dt) && !lerDataHora(Texto, u'/', false, dt))
        return QString();
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

bool ValidaData(const QString &Texto)
{
    if (Texto == u"  /  /    ")
        return false;
    // Slashes are removed anywhere, so "dd/mm/yyyy" and "ddmmyyyy" reach the same eight
    // characters. Six characters are put in the 1900s.
    const QString digitos = QString(Texto).remove(u'/');
    QString texto;
    if (digitos.size() == 6)
        texto = digitos.mid(0, 2) + u'/' + digitos.mid(2, 2) + QStringLiteral("/19") + digitos.mid(4, 2);
    else if (digitos.size() == 8)
        texto = digitos.mid(0, 2) + u'/' + digitos.mid(2, 2) + u'/' + digitos.mid(4, 4);
    else
        return false;
    // This check runs on the characters that are left, so a letter or a blank anywhere makes the
    // text false.
    for (QChar c : digitos)
        if (!digitoAscii(c))
            return false;
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // Only a text that the same format writes back identically passes.
    return d.isValid() && d.toString(QStringLiteral("dd/MM/yyyy")) == texto;
}

bool SoDigitos(QStringView Texto)
{
    for (QChar c : Texto)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    // An empty text has no non-digit, so it is refused here.
    return !Texto.isEmpty();
}

QString RemoverMascara(const QString &Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto) {
        switch (c.unicode()) {
        // Only these separators are dropped; letters and any other characters stay in the result.
        case u'.': case u' ': case u',': case u'-': case u'/': case u'(': case u')':
            break;
        default:
            r.append(c);
        }
    }
    return r;
}

QString MascaraTelefone(const QString &Texto)
{
    const QString d = RemoverMascara(Texto);
    // The count is of the characters left after RemoverMascara, letters included. With 8 or 9 of
    // them the area code is shown as "(  )".
    switch (d.size()) {
    case 8:
        return QStringLiteral("(  )") + d.mid(0, 4) + u'-' + d.mid(4, 4);
    case 9:
        return QStringLiteral("(  )") + d.mid(0, 5) + u'-' + d.mid(5, 4);
    case 10:
        return u'(' + d.mid(0, 2) + u')' + d.mid(2, 4) + u'-' + d.mid(6, 4);
    case 11:
        return u'(' + d.mid(0, 2) + u')' + d.mid(2, 5) + u'-' + d.mid(7, 4);
    default:
        return Texto;
    }
}

void MascaraTelefone(QString &Valor, bool EmEdicao)
{
    if (EmEdicao)
        Valor = MascaraTelefone(Valor);
}

QString FloatParaTextoPonto(double Valor)
{
    // The C locale always writes "." whatever the user's locale. The 'g' format with 15
    // significant digits drops trailing zeros, so 2.0 gives "2".
    return QLocale::c().toString(Valor, 'g', 15);
}

