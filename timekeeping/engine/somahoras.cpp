/*
 * Parses and formats the time sheet's texts in whole minutes. HoraSimples is a fast path that both
 * SomaHorasMinutos and MinutosDoDia try first. SomaHorasMinutos reads loose durations, counting
 * unreadable parts as 0, and clamps the result with limitar. MinutosDoDia reads a time of day
 * strictly and rejects anything out of range. MinutosParaTexto serves -9999..9999 from a table
 * that FormatarMinutos fills once on first use, and builds any other text when it is asked for.
 */
#include "timekeeping/engine/somahoras.h"

#include <QVarLengthArray>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

bool Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whole number of a trimmed part; std::nullopt when it is not one. Long hour texts are
// capped so that minute arithmetic cannot overflow.
std::optional<long long> numeroInteiro(QStringView parte)
{
    // Once the value reaches 100000000, later digits are still checked but no longer added:
    // "1234567890" reads as 123456789, so the later × 60 cannot overflow.
    parte = parte.trimmed();
    if (parte.isEmpty())
        return std::nullopt;
    long long valor = 0;
    for (QChar c : parte) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (valor < 100000000LL)
            valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

int limitar(long long minutos)
{
    // With every result within ±INT_MAX/2, SomaHoras can add or subtract any two of them without
    // overflowing int.
    if (minutos > INT_MAX / 2)
        return INT_MAX / 2;
    if (minutos < -(INT_MAX / 2))
        return -(INT_MAX / 2);
    return static_cast<int>(minutos);
}

} // namespace

int HoraSimples(QStringView t)
{
    // Only the shape is checked, so "99:99" gives 99 × 60 + 99 = 6039.
    if (t.size() != 5 || t[2] != u':' || !Digito(t[0]) || !Digito(t[1]) || !Digito(t[3]) || !Digito(t[4]))
        return -1;
    return ((t[0].unicode() - u'0') * 10 + (t[1].unicode() - u'0')) * 60 + (t[3].unicode() - u'0') * 10
           + (t[4].unicode() - u'0');
}

bool HoraEmBranco(QStringView texto)
{
    // Up to two blanks, a colon, up to two blanks (only the forms an untouched mask leaves).
    const qsizetype n = texto.size();
    if (n == 0)
        return true;
    if (n > 5)
        return false;
    return texto == u":" || texto == u" :" || texto == u"  :" || texto == u"  : " || texto == u"  :  ";
}

int SomaHorasMinutos(QStringView valor)
{
    if (const int simples = HoraSimples(valor); simples >= 0)
        return simples;
    if (valor.isEmpty() || valor == u"  :  ")
        return 0;
    bool negativo = false;
    // The value without its "-" signs, wherever they were written.
    QVarLengthArray<QChar, 32> limpo;
    // Any "-" anywhere makes the value negative, and several do not cancel: "--01:00" and "01:-00"
    // are both -60.
    for (QChar c : valor) {
        if (c == u'-')
            negativo = true;
        else
            limpo.append(c);
    }
    const QStringView texto(limpo.constData(), limpo.size());
    long long minutos = 0;
    const qsizetype doisPontos = texto.indexOf(u':');
    if (doisPontos < 0) {
        // A bare number is hours: "8" is 480.
        minutos = numeroInteiro(texto).value_or(0) * 60;
    } else {
        // Only the two characters after the first colon are minutes: "01:30:45" is 90 and "1:305"
        // is 90. "ab:30" is 30, because the unreadable hours count as 0.
        minutos = numeroInteiro(texto.left(doisPontos)).value_or(0) * 60
                  + numeroInteiro(texto.mid(doisPontos + 1, 2)).value_or(0);
    }
    return limitar(negativo ? -minutos : minutos);
}

namespace {

// "hh:mm" written digit by digit: no printf and no locale on the day's hot path.
QString FormatarMinutos(int minutos)
{
    // The value is widened before llabs, so INT_MIN has a magnitude too. The text is written
    // backwards from the buffer's end: 5 gives "00:05" and 6000 gives "100:00".
    unsigned long long absoluto = static_cast<unsigned long long>(std::llabs(static_cast<long long>(minutos)));
    char16_t buf[32];
    char16_t *fim = buf + 32;
    char16_t *p = fim;
    const unsigned long long m = absoluto % 60;
    unsigned long long h = absoluto / 60;
    *--p = static_cast<char16_t>(u'0' + m % 10);
    *--p = static_cast<char16_t>(u'0' + m / 10);
    *--p = u':';
    int digitos = 0;
    do {
        *--p = static_cast<char16_t>(u'0' + h % 10);
        h /= 10;
        ++digitos;
    } while (h > 0);
    if (digitos < 2)
        *--p = u'0';
    if (minutos < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), fim - p);
}

// The texts of every duration a day or a month usually holds, made once and shared.
constexpr int kCache = 9999;

const QString *TextosProntos()
{
    // A function-local static, so the 19999 texts are built once, on the first call.
    static const QString *const tabela = [] {
        auto *t = new QString[2 * kCache + 1];
        for (int m = -kCache; m <= kCache; ++m)
            t[m + kCache] = FormatarMinutos(m);
        return t;
    }();
    return tabela;
}

} // namespace

QString MinutosParaTexto(int minutos)
{
    // The offset maps -9999 to index 0 and 0 to index 9999.
    if (minutos >= -kCache && minutos <= kCache)
        return TextosProntos()[minutos + kCache];
    return FormatarMinutos(minutos);
}

QString SomaHoras(const QString &valor1, const QString &valor2, const QString &operacao)
{
    const int a = SomaHorasMinutos(valor1);
    const int b = SomaHorasMinutos(valor2);
    return MinutosParaTexto(operacao == u"-" ? a - b : a + b);
}

QString StrZero(int iNumero, int iComp, int negativo)
{
    // A negative number with iComp above 2 gives up one zero so that the sign counts in the width:
    // (-5, 3) gives "-05". (5, 3, 1) gives "-005", and (123, 2) gives "123", as nothing is ever
    // cut.
    if (iComp == 1)
        iComp = 2;
    const QString digitos = QString::number(std::llabs(static_cast<long long>(iNumero)));
    if (iNumero < 0 || negativo == 1) {
        qsizetype zeros = iComp - digitos.size();
        if (iNumero < 0 && iComp > 2)
            --zeros;
        return QLatin1Char('-') + QString(qMax<qsizetype>(zeros, 0), QLatin1Char('0')) + digitos;
    }
    return digitos.rightJustified(iComp, QLatin1Char('0'));
}

std::optional<int> MinutosDoDia(QStringView texto)
{
    if (const int simples = HoraSimples(texto); simples >= 0) {
        // The fast path still rejects hours from 24 and a minute tens digit above 5: "24:00" and
        // "12:60" are invalid.
        if (simples >= 24 * 60 || texto[3] > u'5')
            return std::nullopt;
        return simples;
    }
    texto = texto.trimmed();
    if (HoraEmBranco(texto))
        return std::nullopt;
    int partes[3] = {0, 0, 0};
    int quantas = 0;
    int digitos = 0;
    for (QChar c : texto) {
        if (c == u':') {
            // A colon with no digit before it, or a third colon, is invalid; each part holds at
            // most two digits.
            if (digitos == 0 || quantas == 2)
                return std::nullopt;
            ++quantas;
            digitos = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || ++digitos > 2)
            return std::nullopt;
        partes[quantas] = partes[quantas] * 10 + (c.unicode() - u'0');
    }
    if (digitos == 0 || quantas < 1)
        return std::nullopt;
    // Minutes and seconds are written with two digits; the hour may have one.
    const qsizetype p1 = texto.indexOf(u':');
    const qsizetype p2 = texto.indexOf(u':', p1 + 1);
    const qsizetype fimMinutos = p2 < 0 ? texto.size() : p2;
    // Minutes, and seconds when present, need exactly two digits, while the hour may have one:
    // "7:05" is 425, and "7:5" is invalid. Seconds are checked, then dropped.
    if (fimMinutos - p1 - 1 != 2 || (p2 >= 0 && texto.size() - p2 - 1 != 2))
        return std::nullopt;
    if (partes[0] > 23 || partes[1] > 59 || partes[2] > 59)
        return std::nullopt;
    return partes[0] * 60 + partes[1];
}
