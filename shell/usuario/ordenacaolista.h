#pragma once
#include <QString>

class DataSet;
class TDBGridC;
class TDBLookupComboBoxC;

// Applying a user sort order to a list or search window's grid.
namespace Usuario {

// The register's orders into Combo (Query: the window's QListaOrdenacao with :modulo); the
// order CodigoUltimaOrdenacao, when there is one and it still exists, chosen and applied. An
// order that no longer exists leaves the combo empty, the list in its own order and
// CodigoUltimaOrdenacao 0.
void CarregarOrdenacao(const QString &Modulo, DataSet *Query, TDBLookupComboBoxC *Combo, int &CodigoUltimaOrdenacao,
                       TDBGridC *Grade);

// The order chosen in Combo applied to Grade's data set (in memory), the list placed on its
// first (PosicionaInicio) or last row; CodigoUltimaOrdenacao becomes the order's code. Columns
// of the order the data set no longer has are left out; an order without columns changes
// nothing.
void MontarOrdenacao(bool PosicionaInicio, TDBLookupComboBoxC *Combo, TDBGridC *Grade, int &CodigoUltimaOrdenacao);

} // namespace Usuario
