#pragma once
#include "shell/janelas/listapadrao.h"
#include "timekeeping/ponto/bancodehoras.h"

class QLineEdit;
class QPushButton;
class TModuloBancoDeHoras;

// "Lista Banco de Horas": one employee's movements of a period ("Filtrar", F9) with their sums
// ("Total de Horas", "Positivo", "Negativo"); credits in green, debits in red.
class TFListaREP_Banco_de_Horas : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaREP_Banco_de_Horas(TModuloBancoDeHoras &modulo, QWidget *parent = nullptr);

    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QLineEdit *edtTotalHoras = nullptr;
    QLineEdit *edtPositivo = nullptr;
    QLineEdit *edtNegativo = nullptr;

    void FormShow() override;
    void btnFiltrarClick();
    // Closes the window and the list query.
    void BtnSairClick() override;

private:
    void mostrarSaldo(const TSaldoBancoHoras &s);
    TModuloBancoDeHoras &m_modulo;
};
