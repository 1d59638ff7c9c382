#pragma once
#include "shell/janelas/listapadrao.h"

class QLineEdit;
class QPushButton;
class TModuloFaltaJustificada;

// "Lista Falta Justificada": the standard list over one employee's absences that lie wholly
// inside a period ("Filtrar", F9, or choosing the employee), and "Vários Funcionários".
class TFListaREP_Falta_Justificada : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaREP_Falta_Justificada(TModuloFaltaJustificada &modulo, QWidget *parent = nullptr);

    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QAction *VariosFuncionarios1 = nullptr;

    void FormShow() override;
    void IniciaLista() override;
    void btnFiltrarClick();
    void VariosFuncionarios1Click();

private:
    TModuloFaltaJustificada &m_modulo;
};
