#pragma once
#include "core/ui/janelabase.h"

class QBoxLayout;
class QPushButton;

// The small dialogs of the communication module that ask one value for the clocks: a tool
// window centred on the desktop, Enter as Tab, and the buttons "Suporte" (the remote-support
// tool), "Cancelar" and "Confirmar".
class TDialogoREP : public TJanelaBase
{
    Q_OBJECT
public:
    TDialogoREP(const QString &nome, const QString &titulo, QWidget *parent = nullptr);

    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnSuporte = nullptr;

protected:
    // Adds the buttons' row below what the dialog laid out; call at the end of its constructor.
    void CriarBotoes(QBoxLayout *pilha);
};
