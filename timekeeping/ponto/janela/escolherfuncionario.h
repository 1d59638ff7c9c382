#pragma once
#include "core/ui/janelabase.h"

class DataSet;
class DataSource;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDBGridC;
class TDBLookupComboBoxC;

// "Funcionário": the employees of the summary mirror, ticked in the shared pick list, which it
// leaves filtered to the ticked ones when confirmed ("Confirmar") and unfiltered otherwise. It
// writes the punch window's confirmado.
class TFEscolherFuncionario : public TJanelaBase
{
    Q_OBJECT
public:
    TFEscolherFuncionario(bool &confirmado, QWidget *parent = nullptr);

    QLineEdit *edtPesquisa = nullptr;
    TDBLookupComboBoxC *DBLCDepartamento = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    TDBGridC *DGListaFuncionario = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    // Hidden: only opens the pick list.
    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick();
    void BtnCancelarClick();

private:
    bool &m_confirmado;
    DataSet *QListaDepartamento = nullptr;
    DataSource *dsListaDepartamento = nullptr;
};
