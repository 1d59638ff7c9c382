#pragma once
#include "shell/framework/cadastro.h"
#include "core/dados/datasource.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QFrame;
class QMenu;
class QToolButton;
class QKeyEvent;
class TEnterTabC;
class PreVisualizacaoTeclas;

// The register window of every register with a list: the edited record on the upper panel,
// Confirmar/Cancelar (or Sair once saved), Suporte and the walk through the calling list.
class TFCadastroPadrao : public QDialog, public TJanelaRegistro
{
    Q_OBJECT
public:
    explicit TFCadastroPadrao(QWidget *parent = nullptr);
    ~TFCadastroPadrao() override;

    QWidget *PainelSuperior = nullptr;
    QFrame *PainelInferior = nullptr;
    QToolButton *BtnConfirmar = nullptr;
    QToolButton *BtnCancelar = nullptr;
    QToolButton *BtnSair = nullptr;
    QToolButton *BtnSuporte = nullptr;
    QToolButton *BtnPrimeiro = nullptr;
    QToolButton *BtnAnterior = nullptr;
    QToolButton *BtnProximo = nullptr;
    QToolButton *BtnUltimo = nullptr;
    TEnterTabC *EnterTabC1 = nullptr;
    DataSource *DSTabela = nullptr;
    QMenu *PopupLayout = nullptr;

    // The register's save and cancel, set by the module that opens the window. With them
    // Confirmar saves and closes (true), a navigation button first saves a pending edit
    // without closing (false), Cancelar cancels and closes.
    std::function<void(bool FecharCadastro)> AoGravar;
    std::function<void()> AoCancelar;

    virtual void BtnSuporteClick();
    virtual void BtnConfirmarClick();
    virtual void BtnCancelarClick();
    virtual void BtnPrimeiroClick();
    virtual void BtnAnteriorClick();
    virtual void BtnProximoClick();
    virtual void BtnUltimoClick();
    virtual void FormShow();
    virtual void NavegacaoDesabilitar();
    virtual void NavegacaoHabilitar();
    virtual void NavegacaoPrimeiro();
    virtual void NavegacaoAnterior();
    virtual void NavegacaoProximo();
    virtual void NavegacaoUltimo();
    virtual void DSTabelaStateChange();
    // True when the key was used.
    virtual bool FormKeyDown(QKeyEvent *Key);
    virtual void HabilitaBotoesNavegacao(bool Value);
    virtual void BtnSairClick();

    // Shows the navigation buttons when the window opens (a register without them says false).
    bool MostrarNavegacao = true;

    // Closes the window the program's way (its border and Alt+F4 cannot).
    void Fechar();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void navegar(const QString &rotina, void (DataSet::*mover)());
    PreVisualizacaoTeclas *m_teclas = nullptr;
};
