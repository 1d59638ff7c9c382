#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

// "Relatório Pontos Manuais": a period and the employees.
class TFRelPontosManuais : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelPontosManuais(QWidget *parent = nullptr);
    static inline QPointer<TFRelPontosManuais> Instancia;

protected:
    void Confirmar() override;
};
