#include "timekeeping/engine/somahoras.h"

#include <QVarLengthArray>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Whole number of a trimmed part; std::nullopt when it is not one. Long hour texts are
// capped so that minute arithmetic cannot overflow.
std::optional<long long> numeroInteiro(QStringView parte)
{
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
    if (minutos > INT_MAX / 2)
        return INT_MAX / 2;
    if (minutos < -(INT_MAX / 2))
        return -(INT_MAX / 2);
    return static_cast<int>(minutos);
}

} // namespace

bool HoraEmBranco(QStringView texto)
{
    return texto.isEmpty() || texto == u":" || texto == u" :" || texto == u"  :" || texto == u"  : "
           || texto == u"  :  ";
}

int SomaHorasMinutos(QStringView valor)
{
    if (valor.isEmpty() || valor == u"  :  ")
        return 0;
    bool negativo = false;
    // The value without its "-" signs, wherever they were written.
    QVarLengthArray<QChar, 32> limpo;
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
        minutos = numeroInteiro(texto).value_or(0) * 60;
    } else {
        minutos = numeroInteiro(texto.left(doisPontos)).value_or(0) * 60
                  + numeroInteiro(texto.mid(doisPontos + 1, 2)).value_or(0);
    }
    return limitar(negativo ? -minutos : minutos);
}

QString MinutosParaTexto(int minutos)
{
    const long long absoluto = std::llabs(static_cast<long long>(minutos));
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, minutos < 0 ? "-%.2lld:%.2lld" : "%.2lld:%.2lld",
                                absoluto / 60, absoluto % 60);
    return QString::fromLatin1(buf, n);
}

QString SomaHoras(const QString &valor1, const QString &valor2, const QString &operacao)
{
    const int a = SomaHorasMinutos(valor1);
    const int b = SomaHorasMinutos(valor2);
    return MinutosParaTexto(operacao == u"-" ? a - b : a + b);
}

QString StrZero(int iNumero, int iComp, int negativo)
{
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
    texto = texto.trimmed();
    if (HoraEmBranco(texto))
        return std::nullopt;
    int partes[3] = {0, 0, 0};
    int quantas = 0;
    int digitos = 0;
    for (QChar c : texto) {
        if (c == u':') {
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
    if (fimMinutos - p1 - 1 != 2 || (p2 >= 0 && texto.size() - p2 - 1 != 2))
        return std::nullopt;
    if (partes[0] > 23 || partes[1] > 59 || partes[2] > 59)
        return std::nullopt;
    return partes[0] * 60 + partes[1];
}
