#pragma once
#include "core/dados/datasource.h"
#include "core/ui/janelabase.h"
#include "shell/framework/cadastro.h"

class QFrame;
class QToolButton;

// What the two register windows share: the edited record's controls on PainelSuperior over
// the 56-pixel PainelInferior with Confirmar (F9), Cancelar (F10) and Suporte (F7); Enter as
// Tab through the fields and then the buttons; DSTabela, which the form routines look for;
// Esc and Alt+F4 close nothing, nor does the window's border: only its buttons do.
class TJanelaCadastro : public TJanelaBase, public TJanelaRegistro
{
    Q_OBJECT
public:
    // teclas: whether F9/F10/F7 press their button only while it is shown, or always.
    TJanelaCadastro(const QString &ModuloErro, TComandosJanela::TQuando teclas, QWidget *parent = nullptr);

    QWidget *PainelSuperior = nullptr;
    QFrame *PainelInferior = nullptr;
    QToolButton *BtnConfirmar = nullptr;
    QToolButton *BtnCancelar = nullptr;
    QToolButton *BtnSuporte = nullptr;
    DataSource *DSTabela = nullptr;

    virtual void BtnSuporteClick();
    virtual void BtnConfirmarClick() = 0;
    virtual void BtnCancelarClick() = 0;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Enter walks the fields before the buttons, whatever the order they were made in.
    void ordenarTabulacao();
};
