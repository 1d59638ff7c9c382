#pragma once
class QWidget;
class TDBGridC;

// The per-user layout of the list, child-list and search windows: each grid's columns
// (order, widths, titles, visibility), font size, bold mark and sort text, and the window's
// user sort order in force, stored for the logged-in user when the window closes and given
// back when it opens.
namespace Usuario {

// Stores the layout of Form (its object name) for the logged-in user: one row for the window
// and one for each grid bound to a data set. Failures are logged and shown.
void SalvaConfiguracaoFormulario(QWidget *Form, int CodigoUltimaOrdenacao);

// Gives Form's grids what the user stored; CodigoUltimaOrdenacao gets the stored sort order
// (unchanged when nothing is stored). A grid whose data set has not opened yet takes its
// columns when it first opens. Stored columns that are not ours are left out: the grid keeps
// its design. Failures are logged and shown.
void CarregaConfiguracaoFormulario(QWidget *Form, int &CodigoUltimaOrdenacao);

// The column chooser: visibility of the titled columns, font size and bold; "Restaurar Padrão"
// brings back the data set's own columns and the grid's design font.
void ConfigurarColunasGrade(TDBGridC *Grade);

} // namespace Usuario
