#pragma once
#include "shell/janelas/janelagrade.h"

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

// The search window: a simple search in the columns of the current order, an advanced search
// in every visible column, column filters, user sort orders, printing, and the choice of a
// row whose code goes back to the caller (codigo, 0 for none).
class TFPesquisaPadrao : public TJanelaGrade
{
    Q_OBJECT
public:
    explicit TFPesquisaPadrao(QWidget *parent = nullptr);
    ~TFPesquisaPadrao() override;

    // The grid's pop-up menu: "Colunas" and "Ordenação".
    QMenu *PopupMenu1 = nullptr;
    QAction *EditarLista1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel1 = nullptr;
    QTabWidget *PcTipoPesquisa = nullptr;
    QWidget *TabPesquisaSimples = nullptr;
    QWidget *TabPesquisaAvancada = nullptr;
    QWidget *TabFiltro = nullptr;
    QLabel *lbPesquisaSimples = nullptr;
    QLineEdit *edtPesquisaSimples = nullptr;
    QLineEdit *edtPesquisaAvancada = nullptr;
    TDBLookupComboBoxC *DBLookupComboBoxC1 = nullptr;
    QToolButton *btnAdicionarFiltro = nullptr;
    QToolButton *btnLimparFiltro = nullptr;
    QPlainTextEdit *mFiltroAplicado = nullptr;
    QToolButton *BtnPesquisar = nullptr;
    QToolButton *BtnConfirma = nullptr;
    QToolButton *BtnAlterar = nullptr;
    QToolButton *BtnNovo = nullptr;
    QToolButton *BtnImprimir = nullptr;

    DataSource *DSPesquisa = nullptr;
    DataSet *QListaColunas = nullptr;
    DataSource *DSListaColunas = nullptr;

    QString SqlOriginal;
    QString parametro;

    // The register's new and change, set by the module that opens the window (DSPesquisa).
    std::function<void(DataSource *)> AoNovo;
    std::function<void(DataSource *)> AoAlterar;

    void FormShow() override;
    virtual void IniciaLista();
    void FormClose() override;
    virtual void BtnConfirmaClick();
    virtual void BtnPesquisarClick();
    virtual void BtnNovoClick();
    virtual void BtnAlterarClick();
    virtual void BtnImprimirClick();
    void DGListaDblClick() override;
    virtual void edtPesquisaSimplesChange();
    virtual void PcTipoPesquisaChange();
    virtual void btnAdicionarFiltroClick();
    virtual void btnLimparFiltroClick();
    void DGLista_04DepoisdeOrdenarLista(TColumn &Column) override;
    virtual void MudaLabelPesquisar();
    virtual bool AplicaOrdenacaoTitulo();

protected:
    void HabilitarRotinas() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    // One of the register's routines with DSPesquisa.
    void chamar(const std::function<void(DataSource *)> &rotina);
    // Without an order the simple search has no column: the calling list's order, or the
    // grid's first column, is taken so that typing searches at once.
    void escolherColunaPesquisa();
};
