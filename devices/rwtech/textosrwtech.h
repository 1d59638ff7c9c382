#pragma once
#include <QChar>
#include <QString>

// Text helpers of the RWTech drivers.
QString ApenasDigitos(const QString &Texto);
// Shorter texts are filled in front with Caractere; longer ones keep their first Largura characters.
QString CompletarEsquerda(const QString &Texto, int Largura, QChar Caractere);
// Blanks and control characters trimmed, then filled in front with "0" (or cut) to Largura.
QString ZerosEsquerda(const QString &Texto, int Largura);
