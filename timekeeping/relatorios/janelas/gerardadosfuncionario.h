#pragma once
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>

class QLabel;

// "Gerar Dados Funcionário": the ticked employees' time sheet of a period, then one line of
// their period totals each in a workbook the user saves.
class TFGerarDadosFuncionario : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFGerarDadosFuncionario(QWidget *parent = nullptr);
    static inline QPointer<TFGerarDadosFuncionario> Instancia;

    QLabel *lbStatus = nullptr;

protected:
    void FormShow() override;
    void Confirmar() override;
};
