#pragma once
#include <QString>

class DataSource;
class QWidget;
class TDBDateEditC;
class TDBGridC;

// What the windows that choose employees for a period share: the pick-list grid (the name and
// the "marcado" marker column, read-only, a click in the marker column toggling it in the
// list only) and the period's date edits.
TDBGridC *CriarGradeFuncionarios(QWidget *pai, DataSource *lista, const QString &tituloNome, int larguraNome);
TDBDateEditC *CriarCampoData(QWidget *pai, const QString &nome);
