/*
 * A confirm-or-cancel register window. Confirmar runs LimparControleAtivo, then stops at the first
 * failed check before handing the calling list to AoGravar. Cancelar runs LimparControleAtivo and
 * hands over to AoCancelar.
 */
#include "shell/janelas/cadastrobasicopadrao.h"

#include "shell/framework/formhelpers.h"

TFCadastroBasicoPadrao::TFCadastroBasicoPadrao(QWidget *parent)
    // The error log names the base window; its keys press the buttons even while hidden.
    : TJanelaCadastro(QStringLiteral("FCadastroBasicoPadrao"), TComandosJanela::MesmoOculto, parent)
{
    Apresentar(QStringLiteral("FCadastroBasicoPadrao"), QStringLiteral("Cadastro Básico Padrão"), QSize(366, 230));
}

TFCadastroBasicoPadrao::~TFCadastroBasicoPadrao() = default;

void TFCadastroBasicoPadrao::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    // Checks run only when there is a save handler, in this order: the required fields, then an
    // existing record for CampoCodigo under CampoPai in Tabela.
    if (!AoGravar)
        return;
    if (!VerificaCamposObrigatorios(this))
        return;
    if (!VerificaRegistroExistente(Tabela, CampoCodigo, CampoPai, this))
        return;
    AoGravar(ListaChamada);
}

void TFCadastroBasicoPadrao::BtnCancelarClick()
{
    LimparControleAtivo(this);
    if (AoCancelar)
        AoCancelar();
}

void TFCadastroBasicoPadrao::FormShow()
{
    AtivarDicas(this);
    FocarPrimeiroControle(this, PainelSuperior);
}
