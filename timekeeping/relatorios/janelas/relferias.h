#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

// "Férias Por Período": the vacation days of the period, or with "Exibir Reduzido" each
// vacation once.
class TFRelFerias : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelFerias(QWidget *parent = nullptr);
    static inline QPointer<TFRelFerias> Instancia;
    QCheckBox *cbReduzido = nullptr;

protected:
    void Confirmar() override;
};
