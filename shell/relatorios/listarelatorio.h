#pragma once
#include "shell/janelas/listapadrao.h"

#include <QPointer>

// The user reports of one register: a tool window over the reports list whose "Relatório"
// prints the current report.
class TFListaRelatorio : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaRelatorio(QWidget *parent = nullptr);

    QString ModuloRelatorio;
    QPointer<TDBGridC> DGListaModulo;
    // Prints a report by its code (0 when the list is empty); "Relatório" is disabled without it.
    std::function<void(int)> AoImprimir;

    void FormShow() override;
    void BtnRelatorioClick() override;

protected:
    void HabilitarRotinas() override;
};
