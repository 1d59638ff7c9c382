/*
 * A fixed-size, centred tool window for the report list, shown without the history button; its
 * Relatório button passes the current row's codrelatorio, or 0, to AoImprimir.
 */
#include "shell/relatorios/listarelatorio.h"

#include "shell/framework/dbgridc.h"

#include <QToolButton>

TFListaRelatorio::TFListaRelatorio(QWidget *parent)
    : TFListaPadrao(parent)
{
    setWindowFlags(BordaFerramenta);
    Apresentar(QStringLiteral("FListaRelatorio"), QStringLiteral("Lista Relatório"), QSize(700, 480));
    CentralizarAoMostrar = true;
    BtnHistorico->hide();
}

void TFListaRelatorio::HabilitarRotinas()
{
    TFListaPadrao::HabilitarRotinas();
    // Set after the base's enabling, so this overrides whatever state the base gave the button.
    BtnRelatorio->setEnabled(bool(AoImprimir));
}

void TFListaRelatorio::FormShow()
{
    // A tool window of its own size, not the work area of a register's list.
    TJanelaGrade::FormShow();
    IniciaLista();
}

void TFListaRelatorio::BtnRelatorioClick()
{
    LimparControleAtivo(this);
    if (!AoImprimir)
        return;
    const DataSet *ds = DGLista->dataSet();
    AoImprimir(ds && ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("codrelatorio")).toInt() : 0);
}
