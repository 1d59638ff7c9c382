#pragma once
#include "shell/framework/cadastro.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/formhelpers.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QStatusBar;
class QToolButton;
class QKeyEvent;
class TDBGridC;
class TDBLookupComboBoxC;
class PreVisualizacaoTeclas;
struct TColumn;

// The list window a register opens from the main menu: its rows in a grid, the buttons new,
// change, delete, search, history, reports, support, contact and exit (F1 to F9, F5 reloads),
// record navigation, a status bar and the user sort order combo.
class TFListaPadrao : public QDialog, public TJanelaRegistro
{
    Q_OBJECT
public:
    explicit TFListaPadrao(QWidget *parent = nullptr);
    ~TFListaPadrao() override;

    QFrame *PainelBotoes = nullptr;
    QToolButton *BtnNovo = nullptr;
    QToolButton *BtnAlterar = nullptr;
    QToolButton *BtnApagar = nullptr;
    QToolButton *BtnPesquisa = nullptr;
    QToolButton *BtnHistorico = nullptr;
    QToolButton *BtnRelatorio = nullptr;
    QToolButton *BtnSuporte = nullptr;
    QToolButton *BtnContato = nullptr;
    QToolButton *BtnSair = nullptr;
    QFrame *PainelLista = nullptr;
    TDBGridC *DGLista = nullptr;
    QFrame *PainelRodape = nullptr;
    QToolButton *BtnPrimeiro = nullptr;
    QToolButton *BtnAnterior = nullptr;
    QToolButton *BtnProximo = nullptr;
    QToolButton *BtnUltimo = nullptr;
    QGroupBox *gbOrdenacao = nullptr;
    TDBLookupComboBoxC *dblOrdenacao = nullptr;
    QStatusBar *StatusBar = nullptr;
    std::array<QLabel *, 4> PainelStatus{};
    QMenu *PopupLayout = nullptr;
    QAction *EditarLayoutdaGrida1 = nullptr;
    QAction *Ordenao1 = nullptr;
    DataSet *QListaOrdenacao = nullptr;
    DataSource *DSListaOrdenacao = nullptr;

    // Parameters for the list query, 1 to 20 (index 0 unused).
    std::array<TParametroC, 21> Parametros{};
    int CodigoUltimaOrdenacao = 0;

    // The register's routines, set by the module that opens the window; each gets the
    // grid's data source.
    std::function<void(DataSource *)> AoNovo;
    std::function<void(DataSource *)> AoAlterar;
    std::function<void(DataSource *)> AoExcluir;
    std::function<void(DataSource *)> AoPesquisa;
    std::function<void(DataSource *)> AoHistorico;

    // The text of a status bar panel (0 to 3).
    QString TextoStatus(int painel) const;

    virtual void FormShow();
    virtual void FormClose();
    virtual void IniciaLista();
    virtual void PreencheStatusBar();
    virtual bool FormKeyDown(QKeyEvent *Key);
    virtual void BtnNovoClick();
    virtual void BtnAlterarClick();
    virtual void BtnApagarClick();
    virtual void BtnPesquisaClick();
    virtual void BtnHistoricoClick();
    virtual void BtnRelatorioClick();
    virtual void BtnSuporteClick();
    virtual void BtnContatoClick();
    virtual void BtnSairClick();
    virtual void BtnPrimeiroClick();
    virtual void BtnAnteriorClick();
    virtual void BtnProximoClick();
    virtual void BtnUltimoClick();
    virtual void DgListaDblClick();
    virtual void DGLista_04DepoisdeOrdenarLista(TColumn &Column);
    virtual void EditarLayoutdaGrida1Click();
    virtual void Ordenao1Click();
    virtual void dblOrdenacao_OnChange();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;
    void reject() override;

    // Runs a handler the way every slot does: errors logged and shown.
    void executar(const QString &rotina, const std::function<void()> &fn);

private:
    // Keeps "Registros : N" right after rows are added, removed or filtered.
    void AtualizarContagemStatus();
    QPointer<DataSet> m_dsContado;

    PreVisualizacaoTeclas *m_teclas = nullptr;
    bool m_fechado = false;
};

// The SQL of the user sort orders offered to a register's list and search windows.
QString SqlListaOrdenacao();

// The sort-order query of a list or search window (its parameter modulo set before opening),
// listed in dblOrdenacao by name, keyed by code.
DataSet *CriarListaOrdenacao(QObject *dono, TDBLookupComboBoxC *dblOrdenacao, DataSource *&DSListaOrdenacao);

// The order chosen in dblOrdenacao applied to the grid, from its first row when that order
// says so.
void AplicarOrdenacaoEscolhida(DataSet *QListaOrdenacao, TDBLookupComboBoxC *dblOrdenacao, TDBGridC *Grade,
                               int &CodigoUltimaOrdenacao);
