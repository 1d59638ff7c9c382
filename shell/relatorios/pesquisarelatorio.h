#pragma once
#include "shell/janelas/pesquisapadrao.h"

#include <QPointer>

// The search of the user reports of one register; "Imprimir" prints the chosen report.
class TFPesquisaRelatorio : public TFPesquisaPadrao
{
    Q_OBJECT
public:
    explicit TFPesquisaRelatorio(QWidget *parent = nullptr);

    QString ModuloRelatorio;
    QPointer<TDBGridC> DGListaModulo;
    std::function<void(int)> AoImprimir;

    void BtnImprimirClick() override;

protected:
    void HabilitarRotinas() override;
};
