/*
 * Declares the dismissed-employees window. It keeps the TDMREP_Funcionario by reference for its
 * whole life, so the data module must outlive the window.
 */
#pragma once
#include "core/ui/janelabase.h"

class QAction;
class QMenu;
class QToolButton;
class TDBGridC;
class TDMREP_Funcionario;

// "Funcionários Demitidos": the dismissed employees, with "Readmitir" in the grid's menu.
class TFFuncionarioDemitido : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFFuncionarioDemitido(TDMREP_Funcionario &dm, QWidget *parent = nullptr);

    TDBGridC *DGLista = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *Readmitir1 = nullptr;
    QToolButton *BtnPrimeiro = nullptr;
    QToolButton *BtnAnterior = nullptr;
    QToolButton *BtnProximo = nullptr;
    QToolButton *BtnUltimo = nullptr;

    void FormShow() override;
    void Readmitir1Click();

private:
    TDMREP_Funcionario &m_dm;
};
