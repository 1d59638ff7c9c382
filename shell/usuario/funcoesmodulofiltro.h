#pragma once
#include "core/dados/filtrosql.h"

#include <QString>
#include <optional>

class DataSet;
class QWidget;
class TDBGridC;

// The column filters of the search window's "Filtro" page: a condition per column added to
// the search statement, which is wrapped as a subquery (its own where clause untouched) and
// opened again; the values are bound.
namespace Usuario {

// What a filter dialog gave: the condition and its words for the applied-filter memo.
struct TFiltroEscolhido {
    TCondicaoFiltro condicao;
    QString linha;
};

// The dialogs by the column's kind; none when cancelled or nothing to filter.
std::optional<TFiltroEscolhido> ChamaFiltroString(const QString &Coluna, const QString &Caption);
std::optional<TFiltroEscolhido> ChamaFiltroInteger(const QString &Coluna, const QString &Caption);
std::optional<TFiltroEscolhido> ChamaFiltroDouble(const QString &Coluna, const QString &Caption);
std::optional<TFiltroEscolhido> ChamaFiltroDate(const QString &Coluna, const QString &Caption);
std::optional<TFiltroEscolhido> ChamaFiltroBoolean(const QString &Coluna, const QString &Caption);

// The column list of the page: one row (campo, caption, tipo) per visible grid column, sorted
// by caption, on the first row.
void MontarListaCampos(DataSet *Query, TDBGridC *Grade);

// The dialog of the column chosen on FormPesquisa's page (its kind says which), then the
// condition added to the search statement and its words to the memo.
void AdicionarFiltro(QWidget *FormPesquisa);
// The search statement as the window opened with it; memo and conditions emptied.
void LimparFiltro(QWidget *FormPesquisa);

// The statement of a search window with one more condition: Parametro (the where clause so
// far, empty or " where ...") grows by it; the parameter name is returned in nomeParametro.
QString AcrescentarCondicao(const QString &SqlOriginal, QString &Parametro, const TCondicaoFiltro &condicao,
                            const QStringList &colunas, QString &nomeParametro);

} // namespace Usuario
