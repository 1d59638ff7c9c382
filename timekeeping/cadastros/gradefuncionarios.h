#pragma once
#include <QString>

class DataSource;
class QCheckBox;
class QLineEdit;
class QWidget;
class TDBLookupComboBoxC;
struct TFiltroListaFuncionario;
class TDBDateEditC;
class TDBGridC;

// What the windows that choose employees for a period share: the pick-list grid (the name and
// the "marcado" marker column, read-only, a click in the marker column toggling it in the
// list only) and the period's date edits.
TDBGridC *CriarGradeFuncionarios(QWidget *pai, DataSource *lista, const QString &tituloNome, int larguraNome);
TDBDateEditC *CriarCampoData(QWidget *pai, const QString &nome);

// The search edit moves the pick list to the first name that begins with its text; the box
// ticks or unticks every row the list shows.
void LigarPesquisaFuncionarios(QLineEdit *pesquisa, QCheckBox *selecionarTodos);

// Choosing in the lookup shows only the pick list's employees with that code in the filter's
// field (a code below 1: everyone); ticks of the rows hidden stay.
void FiltrarFuncionariosPor(TDBLookupComboBoxC *lookup, int TFiltroListaFuncionario::*campo);
