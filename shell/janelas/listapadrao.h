#pragma once
#include "shell/janelas/janelagrade.h"

#include <QPointer>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;

// The list window a register opens from the main menu: its rows in a grid, the buttons new,
// change, delete, search, history, reports, support, contact and exit (F1 to F9, F5 reloads),
// record navigation, a status bar and the user sort order combo.
class TFListaPadrao : public TJanelaGrade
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
    QFrame *PainelRodape = nullptr;
    QToolButton *BtnPrimeiro = nullptr;
    QToolButton *BtnAnterior = nullptr;
    QToolButton *BtnProximo = nullptr;
    QToolButton *BtnUltimo = nullptr;
    QGroupBox *gbOrdenacao = nullptr;
    QStatusBar *StatusBar = nullptr;
    std::array<QLabel *, 4> PainelStatus{};
    // The grid's pop-up menu: "Coluna" and "Ordenação".
    QMenu *PopupLayout = nullptr;
    QAction *EditarLayoutdaGrida1 = nullptr;

    // The register's routines, set by the module that opens the window; each gets the
    // grid's data source. A button whose routine is not set is disabled.
    std::function<void(DataSource *)> AoNovo;
    std::function<void(DataSource *)> AoAlterar;
    std::function<void(DataSource *)> AoExcluir;
    std::function<void(DataSource *)> AoPesquisa;
    std::function<void(DataSource *)> AoHistorico;

    // The text of a status bar panel (0 to 3).
    QString TextoStatus(int painel) const;

    void FormShow() override;
    virtual void IniciaLista();
    virtual void PreencheStatusBar();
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
    void DGListaDblClick() override;
    void DGLista_04DepoisdeOrdenarLista(TColumn &Column) override;

protected:
    void HabilitarRotinas() override;

private:
    // One of the register's routines with the grid's data source.
    void chamar(const std::function<void(DataSource *)> &rotina);
    // The grid's data set moved by one navigation button.
    void mover(void (DataSet::*movimento)());
    // Keeps "Registros : N" right after rows are added, removed or filtered.
    void AtualizarContagemStatus();
    QPointer<DataSet> m_dsContado;
};
