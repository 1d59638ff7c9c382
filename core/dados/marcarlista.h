#pragma once
#include "core/dados/dataset.h"

// A pick list's "mark all": posts a pending edit, sets coluna of every row shown (rows a filter
// hides stay as they are) to valor in one bulk edit, so the views hear of it once, and ends on
// row linhaFinal (1 the first; clamped to the rows there are).
void DefinirEmTodas(DataSet &ds, const QString &coluna, const QVariant &valor, int linhaFinal = 1);
