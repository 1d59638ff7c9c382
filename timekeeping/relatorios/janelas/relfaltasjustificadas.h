/*
 * Declares the justified-absences window, which keeps the base window's FormShow and overrides
 * only Confirmar.
 */
#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

// "Faltas Justificadas": a period and the employees.
class TFRelFaltasJustificadas : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelFaltasJustificadas(QWidget *parent = nullptr);
    static inline QPointer<TFRelFaltasJustificadas> Instancia;

protected:
    void Confirmar() override;
};
