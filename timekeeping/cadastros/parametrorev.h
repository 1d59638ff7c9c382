#pragma once
#include "core/ui/janelabase.h"
#include "timekeeping/cadastros/cadastroescalonamento.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDBLookupComboBoxC;
class TModuloEscalonamento;

// "Parâmetro": fills an employee's period with a cycle of work days and days off, optionally
// keeping every Sunday off outside the cycle.
class TFParametroRev : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFParametroRev(TModuloEscalonamento &modulo, QWidget *parent = nullptr);

    QLineEdit *edtDiasTrabalhar = nullptr;
    QLineEdit *edtDiasFolga = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    TDBLookupComboBoxC *DBLCFuncionario = nullptr;
    TDBLookupComboBoxC *DBLCHorario = nullptr;
    TGrupoPeriodos Periodos;
    QCheckBox *chkPularDomingo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    void FormShow() override;
    void BtnConfirmarClick();

private:
    TModuloEscalonamento &m_modulo;
};
