#pragma once
#include "shell/framework/cadastro.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/formhelpers.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QKeyEvent;
class TDBGridC;
class TDBLookupComboBoxC;
class PreVisualizacaoTeclas;
struct TColumn;

// The search window: a simple search in the columns of the current order, an advanced search
// in every visible column, column filters, user sort orders, printing, and the choice of a
// row whose code goes back to the caller (codigo, 0 for none).
class TFPesquisaPadrao : public QDialog, public TJanelaRegistro
{
    Q_OBJECT
public:
    explicit TFPesquisaPadrao(QWidget *parent = nullptr);
    ~TFPesquisaPadrao() override;

    QMenu *PopupMenu1 = nullptr;
    QAction *EditarLista1 = nullptr;
    QAction *Ordenao1 = nullptr;
    QFrame *Panel2 = nullptr;
    TDBGridC *DGLista = nullptr;
    QFrame *Panel1 = nullptr;
    QTabWidget *PcTipoPesquisa = nullptr;
    QWidget *TabPesquisaSimples = nullptr;
    QWidget *TabPesquisaAvancada = nullptr;
    QWidget *TabFiltro = nullptr;
    QLabel *lbPesquisaSimples = nullptr;
    QLineEdit *edtPesquisaSimples = nullptr;
    QLineEdit *edtPesquisaAvancada = nullptr;
    TDBLookupComboBoxC *dblOrdenacao = nullptr;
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
    DataSet *QListaOrdenacao = nullptr;
    DataSource *DSListaOrdenacao = nullptr;
    DataSet *QListaColunas = nullptr;
    DataSource *DSListaColunas = nullptr;

    int CodigoUltimaOrdenacao = 0;
    std::array<TParametroC, 21> Parametros{};
    QString SqlOriginal;
    QString parametro;

    // The register's new and change, set by the module that opens the window (DSPesquisa).
    std::function<void(DataSource *)> AoNovo;
    std::function<void(DataSource *)> AoAlterar;

    virtual void FormShow();
    virtual void IniciaLista();
    virtual void FormClose();
    virtual bool FormKeyDown(QKeyEvent *Key);
    virtual void BtnConfirmaClick();
    virtual void BtnPesquisarClick();
    virtual void BtnNovoClick();
    virtual void BtnAlterarClick();
    virtual void BtnImprimirClick();
    virtual void DGListaDblClick();
    virtual void edtPesquisaSimplesChange();
    virtual void PcTipoPesquisaChange();
    virtual void btnAdicionarFiltroClick();
    virtual void btnLimparFiltroClick();
    virtual void DGLista_04DepoisdeOrdenarLista(TColumn &Column);
    virtual void EditarLista1Click();
    virtual void Ordenao1Click();
    virtual void dblOrdenacao_OnChange();
    virtual void MudaLabelPesquisar();
    virtual bool AplicaOrdenacaoTitulo();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;
    void reject() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

    void executar(const QString &rotina, const std::function<void()> &fn);

private:
    PreVisualizacaoTeclas *m_teclas = nullptr;
    bool m_fechado = false;
};
