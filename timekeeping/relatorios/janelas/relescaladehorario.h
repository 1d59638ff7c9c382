#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

// "Rel. Escala de Revezamento": a period and the employees.
class TFRelescaladehorario : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelescaladehorario(QWidget *parent = nullptr);
    static inline QPointer<TFRelescaladehorario> Instancia;

protected:
    void Confirmar() override;
};
