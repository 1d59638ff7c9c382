#pragma once
#include "core/dados/dataset.h"

#include <QString>
#include <QStringList>

class DataSource;
class TDBGridC;

// The search of the list, search and history windows: a local filter on the rows in memory.
// The typed text is matched literally (an apostrophe, "%" or "_" is just a character) and
// without regard to case, against each field's display text.

enum ModoPesquisa { PesquisaSimples = 0, PesquisaAvancada = 1 };

// The words of an advanced search: separated by "*" and blanks; "|ana paula|" is one word
// ("||" inside quotes is a "|"). Empty words (as in "a**b") are kept.
QStringList PalavrasPesquisa(const QString &Texto);

// The field names of an order such as "nome DESC , codigo": "nome", "codigo".
QStringList CamposOrdenacao(const QString &IndexFieldNames);

// A row passes the simple search when one of campos holds Texto; the advanced one when every
// non-empty word is held by one of campos.
DataSet::FilterFn FiltroPesquisa(const QStringList &campos, const QString &Texto, int Modo);

// Sets the filter on Fonte's data set. Simple: the fields of its current order (without one:
// "Selecione uma Coluna a ser Pesquisada!" and every row shown); advanced: the grid's visible
// columns. Empty text shows every row. Failures are logged and shown.
void PesquisaFiltrarLista(TDBGridC *Grade, DataSource *Fonte, const QString &Texto, int Modo);

// Same, with the visible columns named (windows whose grid is not a TDBGridC).
void PesquisaFiltrarLista(const QStringList &colunasVisiveis, DataSource *Fonte, const QString &Texto,
                          int Modo);
