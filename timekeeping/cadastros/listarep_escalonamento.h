#pragma once
#include "shell/janelas/listapadrao.h"

class QLineEdit;
class QPushButton;
class TModuloEscalonamento;

// "Lista Escalonamento": every day of one employee's period ("Exibir", F2, writes nothing); a
// click on "Cód. Horário" edits the day; "Parâmetro" fills the period with a cycle. Days off are
// drawn in green.
class TFListaREP_Escalonamento : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaREP_Escalonamento(TModuloEscalonamento &modulo, QWidget *parent = nullptr);

    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnExibir = nullptr;
    QPushButton *btnParametro = nullptr;

    void FormShow() override;
    void IniciaLista() override;
    void btnExibirClick();
    void btnParametroClick();

private:
    TModuloEscalonamento &m_modulo;
};
