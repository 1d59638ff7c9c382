#pragma once
#include "shell/janelas/janelacadastro.h"

#include <functional>

// The small confirm-or-cancel register window of child records and settings.
class TFCadastroBasicoPadrao : public TJanelaCadastro
{
    Q_OBJECT
public:
    explicit TFCadastroBasicoPadrao(QWidget *parent = nullptr);
    ~TFCadastroBasicoPadrao() override;

    // CodigoPai and CampoPai (TJanelaRegistro): the parent record of the child record shown.

    // The child register's table and key (for the duplicate test) and its save and cancel,
    // set by the module that opens the window. Confirmar runs the required-field and
    // duplicate checks and then AoGravar(ListaChamada); Cancelar runs AoCancelar, which
    // cancels the edit and closes the window.
    QString Tabela;
    QString CampoCodigo;
    std::function<void(DataSource *ListaChamada)> AoGravar;
    std::function<void()> AoCancelar;

    void BtnConfirmarClick() override;
    void BtnCancelarClick() override;
    void FormShow() override;
};
