#pragma once
#include "core/dados/consultahistorico.h"
#include "shell/janelas/janelagrade.h"

#include <functional>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TRadioGroup;

// The history window of a register: its rows by period, user and record, and the text of one.
class TFHistoricoPadrao : public TJanelaGrade
{
    Q_OBJECT
public:
    explicit TFHistoricoPadrao(QWidget *parent = nullptr);
    ~TFHistoricoPadrao() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabRegistros = nullptr;
    QGroupBox *gbPesquisa = nullptr;
    QLineEdit *edtFiltro = nullptr;
    QGroupBox *gbPeriodo = nullptr;
    QDateEdit *dtInicial = nullptr;
    QDateEdit *dtFinal = nullptr;
    QToolButton *btnFiltroData = nullptr;
    TRadioGroup *rgUsuario = nullptr;
    TRadioGroup *rgFiltroRegistro = nullptr;
    DataSource *dsHistoricoRegistro = nullptr;

    int codigoultimaordenacao = 0;

    // Asks for the authorization that "Todos" of " Filtro Usuário " needs (an administrator's).
    std::function<bool()> Autorizar;

    virtual void VisualizaHistorico();
    void DGListaDblClick() override;
    virtual void edtFiltroChange();
    void FormClose() override {}
    void FormShow() override;
    virtual void FiltrarHistoricoRegistro();
    virtual void btnFiltroDataClick();
    virtual void rgUsuarioClick();
    virtual void rgTipoRegistroClick();
    virtual void rgFiltroRegistroClick();

private:
    // Every column in sight: the window grows to the grid's width (up to the screen's) and
    // the record's name column gives up what is still missing.
    void ajustarColunas();
};
