/*
 * Employee list that adds a "Demitir" button and a grid-menu entry opening the dismissed-employees
 * dialog. Both actions first make sure the module's data objects exist. Afterwards they refresh
 * the grid's data set so the change shows, then update the status bar.
 */
#include "timekeeping/cadastros/listarep_funcionario.h"

#include "core/base/interacao.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/cadastros/funcionariodemitido.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QMenu>
#include <QToolButton>

TFListaREP_Funcionario::TFListaREP_Funcionario(TREP_Funcionario &modulo, QWidget *parent)
    : TFListaPadrao(parent)
    , m_modulo(modulo)
{
    LigarListaPadrao(this, modulo);
    Comandos->CriarBotoes(PainelBotoes, 2, 57, 57,
                          {{&BtnDemitir, "BtnDemitir", QStringLiteral("Demitir"), QString(), 521,
                            [this] { BtnDemitirClick(); }}});
    FuncionariosDemitidos1 = PopupLayout->addAction(QStringLiteral("Funcionários Demitidos"));
    FuncionariosDemitidos1->setObjectName(QStringLiteral("FuncionariosDemitidos1"));
    Comandos->Ligar(FuncionariosDemitidos1, QStringLiteral("FuncionariosDemitidos1Click"),
                    [this] { FuncionariosDemitidos1Click(); });
}

void TFListaREP_Funcionario::BtnDemitirClick()
{
    DataSet *l = DGLista->dataSet();
    // Without an open, non-empty data set there is no current row to take the code from, so
    // nothing happens.
    if (!l || !l->isActive() || l->isEmpty())
        return;
    if (!MostrarAlerta(QStringLiteral("Deseja Demitir o Funcionário?"), TASimNao))
        return;
    m_modulo.CriarDM();
    // The current row's value in the module's key column is the code handed to QDemitir. The
    // refresh that follows reloads the list.
    m_modulo.DMREP_Funcionario()->QDemitir(l->value(m_modulo.CampoCodigo()).toInt());
    l->refresh();
    PreencheStatusBar();
}

void TFListaREP_Funcionario::FuncionariosDemitidos1Click()
{
    m_modulo.CriarDM();
    TFFuncionarioDemitido janela(*m_modulo.DMREP_Funcionario(), this);
    // exec is modal, so the refresh below runs only after the dialog closes.
    janela.exec();
    // Readmitted employees come back to the list.
    if (DataSet *l = DGLista->dataSet(); l && l->isActive())
        l->refresh();
    PreencheStatusBar();
}
