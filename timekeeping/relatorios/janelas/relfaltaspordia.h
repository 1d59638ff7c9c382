#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

class QComboBox;

// "Rel. Faltas por Dia": the days of absence of the chosen employees.
class TFRelFaltasporDia : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelFaltasporDia(QWidget *parent = nullptr);
    static inline QPointer<TFRelFaltasporDia> Instancia;
    QComboBox *lcbIdentificacao = nullptr;

protected:
    void FormShow() override;
    void Confirmar() override;
};
