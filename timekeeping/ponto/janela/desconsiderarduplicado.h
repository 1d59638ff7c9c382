#pragma once
#include "core/ui/janelabase.h"

class DataSet;
class DataSource;
class QLineEdit;
class QPushButton;
class TDBGridC;
class TDBLookupComboBoxC;

// "Desconsiderar Duplicado": the punches of a period that share employee, date and hour, one
// row per group; "&Confirmar" disregards one member of each listed group with a reason.
class TFDesconsiderarDuplicado : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFDesconsiderarDuplicado(QWidget *parent = nullptr);

    DataSet *QPontoDuplicado = nullptr;
    TDBGridC *DGLista = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnFiltrar = nullptr;
    TDBLookupComboBoxC *DBLCMotivo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;

    void FormShow() override;
    void btnFiltrarClick();
    void BtnConfirmarClick();

private:
    DataSource *m_fonte = nullptr;
};
