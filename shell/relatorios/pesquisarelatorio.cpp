/*
 * A search window for reports whose Imprimir button sends the chosen row's codrelatorio, or 0 when
 * the search is closed or empty, to AoImprimir; the button is enabled only while AoImprimir is
 * set.
 */
#include "shell/relatorios/pesquisarelatorio.h"

#include <QToolButton>

TFPesquisaRelatorio::TFPesquisaRelatorio(QWidget *parent)
    : TFPesquisaPadrao(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa Relatório"));
}

void TFPesquisaRelatorio::HabilitarRotinas()
{
    TFPesquisaPadrao::HabilitarRotinas();
    BtnImprimir->setEnabled(bool(AoImprimir));
}

void TFPesquisaRelatorio::BtnImprimirClick()
{
    LimparControleAtivo(this);
    if (!AoImprimir)
        return;
    const DataSet *ds = DSPesquisa->dataSet();
    AoImprimir(ds && ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("codrelatorio")).toInt() : 0);
}
