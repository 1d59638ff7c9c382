#pragma once
#include <QList>
#include <QString>

class DataSet;

// The employee pick list every report window shows (codrepfuncionario, nome, marcado,
// codrepparametros, codrepidentificacao): one list for the whole program, so ticks made in
// one window are there in the next.
DataSet *ListaFuncionarios();
// Opens or refreshes it, by name, and puts it in edit state (a click on the marker ticks).
void AbrirListaFuncionarios();
// Moves to the first employee whose name begins with texto, any case.
void LocalizarFuncionario(const QString &texto);
// Every row (filter off) ticked or cleared.
void MarcarTodosFuncionarios(bool marcado);
// The ticked codes among the rows in view, in list order.
QList<int> FuncionariosMarcados();
