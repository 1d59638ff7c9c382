/*
 * Shapes texts for the clock's fixed fields: digit filtering, padding or cutting at the front,
 * zero filling after trimming, and ASCII folding. TextoNoRelogio folds a text and reads it back,
 * which shows what a field will hold on the clock.
 */
#include "devices/rwtech/textosrwtech.h"

#include "core/base/documentos.h"

#include "devices/model/rotinasbytes.h"

QString ApenasDigitos(const QString &Texto)
{
    return Digitos(Texto);
}

QString CompletarEsquerda(const QString &Texto, int Largura, QChar Caractere)
{
    if (Texto.size() < Largura)
        return QString(Largura - Texto.size(), Caractere) + Texto;
    // A text at or over the width is cut, so "12345" at width 3 gives "123".
    return Texto.left(Largura);
}

QString ZerosEsquerda(const QString &Texto, int Largura)
{
    int ini = 0;
    int fim = Texto.size();
    while (ini < fim && Texto.at(ini).unicode() <= 0x20)
        ++ini;
    while (fim > ini && Texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return CompletarEsquerda(Texto.mid(ini, fim - ini), Largura, QLatin1Char('0'));
}

QByteArray TextoCampoASCII(const QString &Texto, int Largura)
{
    QString simples;
    // NFD splits "Ã" into "A" plus a combining tilde, and dropping non-spacing marks keeps only
    // the "A".
    for (QChar c : Texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            simples += c;
    QByteArray r;
    TextoParaBytesASCII(simples.left(Largura), Largura, r);
    return r;
}

QString TextoNoRelogio(const QString &Texto, int Largura)
{
    return BytesParaTexto(TextoCampoASCII(Texto, Largura));
}
