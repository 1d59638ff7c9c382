#pragma once
#include "core/base/progresso.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QPointer>
#include <functional>

class QComboBox;

// Fills a combo with a list's rows (text of campoTexto, code of campoCodigo as item data).
void PreencherCombo(QComboBox *combo, DataSet *lista, const QString &campoCodigo, const QString &campoTexto);

// "Faltas por Período": the absences of the time sheet, printed by the time-sheet driver.
class TFRelFaltasporPeriodo : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelFaltasporPeriodo(QWidget *parent = nullptr);
    static inline QPointer<TFRelFaltasporPeriodo> Instancia;

    QCheckBox *chkImprimirSimplificado = nullptr;
    QCheckBox *chkNaoRecalcularPontos = nullptr;
    QComboBox *lcbIdentificacao = nullptr;
    QLabel *lblstatus = nullptr;

protected:
    void FormShow() override;
    void Confirmar() override;

private:
    // The run's progress text in the status label.
    TProgresso Progresso();
};
