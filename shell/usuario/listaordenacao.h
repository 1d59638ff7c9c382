#pragma once
#include "shell/janelas/listapadrao.h"

#include <QPointer>

// The user sort orders of one register: a small tool window over the orders list, without a
// status bar and without an "Ordenação" entry of its own.
class TFListaOrdenacao : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaOrdenacao(QWidget *parent = nullptr);

    QString ModuloOrigem;
    QPointer<TDBGridC> DGListaOrigem;

    void FormShow() override;

protected:
    void HabilitarRotinas() override;
};
