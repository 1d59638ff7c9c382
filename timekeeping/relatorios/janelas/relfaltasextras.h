#pragma once
#include "timekeeping/relatorios/janelas/relbancohora.h"

#include <QPointer>

// "Rel. Faltas, Extras e Saldo Banco De Horas": absences, overtime and the bank balance,
// printed by the time-sheet driver.
class TFRelFaltaExtra : public TFRelatorioPonto
{
    Q_OBJECT
public:
    explicit TFRelFaltaExtra(QWidget *parent = nullptr);
    static inline QPointer<TFRelFaltaExtra> Instancia;

    QCheckBox *chkIgnorar = nullptr;
    TGrupoBancoHoras bh;
    QCheckBox *chExibirSomenteSaldo = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *lbStatus = nullptr;

protected:
    void FormShow() override;
    void Confirmar() override;
};
