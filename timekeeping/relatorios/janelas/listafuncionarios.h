#pragma once
#include <QList>
#include <QString>

#include "shell/acoes/acoes.h"

class DataSet;
class QLineEdit;

// The report windows' hold on the employee pick list of the employee module (one list for the
// whole program, with its local mark "marcado").
DataSet *ListaFuncionarios();
// Opens or refreshes it (the marks start clear), unfiltered, in edit state so that a click on
// the marker ticks.
void AbrirListaFuncionarios();
// Moves to the first employee whose name begins with the edit's text, any case.
void LocalizarFuncionario(QLineEdit *edit);
// Every row shown ticked or cleared.
void MarcarTodosFuncionarios(bool marcado);
// Only that group's employees shown (every employee for a code below 1).
void FiltrarIdentificacao(int codigo);
void DesligarFiltroFuncionarios();
// The ticked codes among the rows shown, in list order.
QList<int> FuncionariosMarcados();
// The list as the time-sheet run chooses from it: every row, the rows the filter shows, the ticks.
Acoes::EscolhaEspelho EscolhaFuncionarios();
