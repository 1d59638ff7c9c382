#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

// "Horários de Funcionário": the weekly schedule of the chosen employees.
class TFRelHorarioFuncionario : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelHorarioFuncionario(QWidget *parent = nullptr);
    static inline QPointer<TFRelHorarioFuncionario> Instancia;

protected:
    void FormShow() override;
    void Confirmar() override;
};
