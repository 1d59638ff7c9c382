#pragma once
#include "core/ui/janelabase.h"

class DataSource;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDBGridC;
class TDBLookupComboBoxC;
class TModuloFerias;

// "Férias Coletiva": one vacation period for every ticked employee, the pick list optionally
// narrowed to one position.
class TFFeriasColetiva : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFFeriasColetiva(TModuloFerias &modulo, QWidget *parent = nullptr);

    DataSource *ListaChamada = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    TDBLookupComboBoxC *DBLCCargo = nullptr;
    QCheckBox *chkSelecionarTodos = nullptr;
    TDBGridC *DGListaFuncionario = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnSair = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BtnConfirmarClick();

private:
    TModuloFerias &m_modulo;
};
