#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// Text helpers of the RWTech drivers.
QString ApenasDigitos(const QString &Texto);
// Shorter texts are filled in front with Caractere; longer ones keep their first Largura characters.
QString CompletarEsquerda(const QString &Texto, int Largura, QChar Caractere);
// Blanks and control characters trimmed, then filled in front with "0" (or cut) to Largura.
QString ZerosEsquerda(const QString &Texto, int Largura);
// A text for a fixed ASCII field of the clock: accents dropped ("JOÃO" -> "JOAO"), other
// characters outside ASCII as "?", cut to Largura bytes and filled up with zero bytes.
QByteArray TextoCampoASCII(const QString &Texto, int Largura);
// What the clock gives back of a text written with TextoCampoASCII: the same folding and
// cut, up to the first zero byte. A register value whose copy on the clock reads like this is
// the same value.
QString TextoNoRelogio(const QString &Texto, int Largura);
