#pragma once
#include "core/dados/definicaorelatorio.h"
#include "core/relatorio/relatorio.h"

class DataSet;
class QWidget;
class TDBGridC;

// Printing of the user reports and of a search window's grid, laid out on the report layer
// (core/relatorio) and shown in its preview, from which the user prints or saves a PDF.
// In Usuario: the windows' hook of the same name (ganchosjanelas.h) calls these.
namespace Usuario {

// Height of a printed row for a font size: 17.00787402 at 10, in proportion otherwise.
double AlturaLinhaRelatorio(int tamanhoFonte);

// A user report over the rows of Dados (the print statement): its title with the employer's
// name, date and time, the column titles on every page, one row per record (shaded every
// other row when zebrado), the totals after the last row and "k de N" at each page's foot.
rel::Relatorio MontarRelatorioUsuario(const TDefinicaoRelatorio &def, const DataSet &Dados,
                                      const QString &RazaoSocial);

// What a grid shows, its visible columns as wide as on screen; TextoFiltro ("Filtro Aplicado:
// ...") under the rows when not empty.
rel::Relatorio MontarRelatorioGrade(TDBGridC &Grade, const QString &Titulo, const QString &TextoFiltro,
                                    rel::Orientacao Orientacao, const QString &RazaoSocial);

// Asks the report's filters, prepares its statement from the report list's module grid and
// shows the preview. "Não Existe Relatório Para Ser Impresso!" without a report.
void ImprimirRelatorio(int CodigoRelatorio);

// Asks the orientation and previews what the grid shows.
void ImprimirGrade(TDBGridC *Grade, const QString &Titulo, const QString &TextoPesquisa, const QString &TextoFiltro);

} // namespace Usuario
