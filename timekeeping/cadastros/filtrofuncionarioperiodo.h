#pragma once
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBLookupComboBoxC;
class TFListaPadrao;

// The filter row of the lists over one employee's period: "Funcionário", "Inicial", "Final" and
// "Filtrar" (F9, running filtrar; "Sair" takes F10); the caller adds its own controls to Linha
// and places Painel.
struct TFiltroFuncionarioPeriodo
{
    QWidget *Painel = nullptr;
    QHBoxLayout *Linha = nullptr;
    TDBLookupComboBoxC *Funcionario = nullptr;
    QLineEdit *Inicial = nullptr;
    QLineEdit *Final = nullptr;
    QPushButton *Filtrar = nullptr;
};

TFiltroFuncionarioPeriodo CriarFiltroFuncionarioPeriodo(TFListaPadrao *lista, int larguraFuncionario,
                                                        const std::function<void()> &filtrar);
