#pragma once
#include "shell/janelas/listapadrao.h"

class TREP_Funcionario;

// "Lista Funcionário": the standard list with "Demitir" and, in the grid's menu,
// "Funcionários Demitidos".
class TFListaREP_Funcionario : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaREP_Funcionario(TREP_Funcionario &modulo, QWidget *parent = nullptr);

    QToolButton *BtnDemitir = nullptr;
    QAction *FuncionariosDemitidos1 = nullptr;

    void BtnDemitirClick();
    void FuncionariosDemitidos1Click();

private:
    TREP_Funcionario &m_modulo;
};
