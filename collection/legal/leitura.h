#pragma once
#include <QString>

// Column helpers of the fixed-width readers.

// Text of `largura` columns from column `inicio` (counted from 1): empty when the line ends
// before it, shorter when the line ends inside it.
inline QString Coluna(const QString &linha, int inicio, int largura)
{
    return linha.mid(inicio - 1, largura);
}

// Record type in column 10, or a null character when the line is shorter.
inline QChar TipoDaLinha(const QString &linha)
{
    return linha.size() >= 10 ? linha.at(9) : QChar();
}

// A trailer count (9 columns from `inicio`) as a whole number; raises EKpErro naming the file,
// the line and the record type when it is not one.
int ContagemDoTrailer(const QString &linha, int inicio, int tipo, const QString &arquivo, int numeroLinha);
