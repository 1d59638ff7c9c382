#pragma once
#include "shell/janelas/janelacadastro.h"

#include <functional>

class QMenu;

// The register window of every register with a list: the edited record on the upper panel,
// Confirmar/Cancelar (or Sair once saved), Suporte and the walk through the calling list.
class TFCadastroPadrao : public TJanelaCadastro
{
    Q_OBJECT
public:
    explicit TFCadastroPadrao(QWidget *parent = nullptr);
    ~TFCadastroPadrao() override;

    QToolButton *BtnSair = nullptr;
    QToolButton *BtnPrimeiro = nullptr;
    QToolButton *BtnAnterior = nullptr;
    QToolButton *BtnProximo = nullptr;
    QToolButton *BtnUltimo = nullptr;
    QMenu *PopupLayout = nullptr;

    // The register's save and cancel, set by the module that opens the window. With them
    // Confirmar saves and closes (true), a navigation button first saves a pending edit
    // without closing (false), Cancelar cancels and closes.
    std::function<void(bool FecharCadastro)> AoGravar;
    std::function<void()> AoCancelar;

    void BtnConfirmarClick() override;
    void BtnCancelarClick() override;
    virtual void BtnPrimeiroClick();
    virtual void BtnAnteriorClick();
    virtual void BtnProximoClick();
    virtual void BtnUltimoClick();
    void FormShow() override;
    virtual void NavegacaoDesabilitar();
    virtual void NavegacaoHabilitar();
    virtual void NavegacaoPrimeiro();
    virtual void NavegacaoAnterior();
    virtual void NavegacaoProximo();
    virtual void NavegacaoUltimo();
    virtual void DSTabelaStateChange();
    virtual void HabilitaBotoesNavegacao(bool Value);
    virtual void BtnSairClick();

    // Shows the navigation buttons when the window opens (a register without them says false).
    bool MostrarNavegacao = true;

private:
    void antesDeNavegar();
    // Only while browsing: moves the calling list and loads the record of its new row.
    void navegar(const QString &rotina, void (DataSet::*mover)());
};
