#include "shell/usuario/listaordenacao.h"

#include "shell/framework/dbgridc.h"

#include <QAction>
#include <QStatusBar>

TFListaOrdenacao::TFListaOrdenacao(QWidget *parent)
    : TFListaPadrao(parent)
{
    setWindowFlags(BordaFerramenta);
    Apresentar(QStringLiteral("FListaOrdenacao"), QStringLiteral("Lista Ordenação Filtro"), QSize(544, 438));
    CentralizarAoMostrar = true;
    StatusBar->hide();
    Ordenao1->setVisible(false);
    Ordenao1->setEnabled(false);
}

void TFListaOrdenacao::HabilitarRotinas()
{
    TFListaPadrao::HabilitarRotinas();
    Ordenao1->setEnabled(false);
}

void TFListaOrdenacao::FormShow()
{
    // A tool window of its own size, not the work area of a register's list.
    TJanelaGrade::FormShow();
    IniciaLista();
}
