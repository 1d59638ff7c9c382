#pragma once
#include "core/relatorio/documento.h"

#include <QStringList>

// The texts of the boxes named nome in a laid-out report, page after page.
inline QStringList Textos(const rel::Documento &d, const QString &nome)
{
    QStringList l;
    for (int p = 0; p < d.paginas(); ++p)
        for (const rel::ItemPagina *i : d.itens(p, nome))
            l << i->texto;
    return l;
}
