#pragma once
#include "shell/janelas/listapadrao.h"

class QLineEdit;
class QPushButton;
class TModuloFerias;

// "Lista Férias": one line per vacation day of an employee between two dates ("Filtrar", F9),
// "Excluir" over all the listed days or the current one, and "Coletiva".
class TFListaREP_Ferias : public TFListaPadrao
{
    Q_OBJECT
public:
    explicit TFListaREP_Ferias(TModuloFerias &modulo, QWidget *parent = nullptr);
    ~TFListaREP_Ferias() override;

    TDBLookupComboBoxC *DBLookupComboBox1 = nullptr;
    QLineEdit *dtpInicial = nullptr;
    QLineEdit *dtpFinal = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnColetiva = nullptr;

    void FormShow() override;
    void IniciaLista() override;
    void btnFiltrarClick();
    void btnColetivaClick();

private:
    TModuloFerias &m_modulo;
};
