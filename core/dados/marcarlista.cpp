/*
 * Sets one column to the same value on every row of the data set and posts each row, then moves to
 * linhaFinal clamped to the existing rows.
 */
#include "core/dados/marcarlista.h"

#include <algorithm>

void DefinirEmTodas(DataSet &ds, const QString &coluna, const QVariant &valor, int linhaFinal)
{
    if (ds.isEditing())
        ds.post();
    DataSetBulk lote(ds);
    const int n = ds.recordCount();
    for (int linha = 1; linha <= n; ++linha) {
        ds.moveTo(linha);
        ds.edit();
        ds.setValue(coluna, valor);
        ds.post();
    }
    if (n > 0)
        ds.moveTo(std::clamp(linhaFinal, 1, n));
}
