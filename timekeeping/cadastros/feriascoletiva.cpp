#include "timekeeping/cadastros/feriascoletiva.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "timekeeping/cadastros/gradefuncionarios.h"
#include "timekeeping/cadastros/rep_ferias.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/relatorios/janelas/janelarelatorio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFFeriasColetiva::TFFeriasColetiva(TModuloFerias &modulo, QWidget *parent)
    : TJanelaBase(QStringLiteral("Férias Coletiva"), parent, Qt::Tool)
    , m_modulo(modulo)
{
    CentralizarAoMostrar = true;
    Apresentar(QStringLiteral("FFeriasColetiva"), QStringLiteral("Férias Coletiva"), QSize(560, 560));
    // The data module is created before the grid, because the grid below is bound to that module's
    // lookup list data source.
    REP_Funcionario().CriarDM();
    auto *g = new QGridLayout(this);

    auto *periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto *hp = new QHBoxLayout(periodo);
    hp->addWidget(new QLabel(QStringLiteral("Inicial"), periodo));
    dtpInicial = CriarEditData(periodo, "dtpInicial");
    hp->addWidget(dtpInicial);
    hp->addWidget(new QLabel(QStringLiteral("Final"), periodo));
    dtpFinal = CriarEditData(periodo, "dtpFinal");
    hp->addWidget(dtpFinal);
    hp->addStretch(1);
    g->addWidget(periodo, 0, 0, 1, 2);

    auto *pesquisa = new QGroupBox(QStringLiteral("Pesquisar Funcionário"), this);
    auto *gp = new QGridLayout(pesquisa);
    edtPesquisa = new QLineEdit(pesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    gp->addWidget(edtPesquisa, 0, 0, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("Filtrar Cargo"), pesquisa), 1, 0);
    DBLCCargo = new TDBLookupComboBoxC(pesquisa);
    DBLCCargo->setObjectName(QStringLiteral("DBLCCargo"));
    DBLCCargo->setMinimumWidth(240);
    gp->addWidget(DBLCCargo, 1, 1);
    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar Todos"), pesquisa);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    gp->addWidget(chkSelecionarTodos, 2, 0, 1, 2);
    g->addWidget(pesquisa, 1, 0, 1, 2);

    // The grid sits in row 2, the only row given stretch at the end, so it takes the window's
    // spare height.
    DGListaFuncionario = CriarGradeFuncionarios(this, REP_Funcionario().DMREP_Funcionario()->DSListaLoockupREP_Funcionario,
                                                QStringLiteral("Nome"), 380);
    g->addWidget(DGListaFuncionario, 2, 0, 1, 2);
    BtnConfirmar = CriarBotaoDialogo(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"));
    BtnSair = CriarBotaoDialogo(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QStringLiteral("F8"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnSair);
    g->addLayout(botoes, 3, 0, 1, 2);
    g->setRowStretch(2, 1);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    Comandos->Ligar(BtnSair, QStringLiteral("BtnSairClick"), [this] { reject(); });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnConfirmar);
    DGListaFuncionario->ConfirmarCom(BtnConfirmar);
    Comandos->Tecla(QKeyCombination(Qt::Key_F8), BtnSair);
    UsarEnterComoTab();
    // The search edit and the select-all box act on the shared REP_Funcionario list, and the
    // position lookup narrows that list by CodCargo.
    LigarPesquisaFuncionarios(edtPesquisa, chkSelecionarTodos);
    FiltrarFuncionariosPor(DBLCCargo, &TFiltroListaFuncionario::CodCargo);
}

void TFFeriasColetiva::FormShow()
{
    // The position list is fetched by action name; when no action of that name is found, the
    // lookup is left unfilled and the window still opens.
    if (const auto lista = Acoes::Obter<Acoes::ListaLookup>(QStringLiteral("cFuncoesModuloREP_Cargo.Lista")))
        lista(DBLCCargo);
    // The pick list is reopened on every show.
    REP_Funcionario().DMREP_Funcionario()->AbrirListaLoockup();
}

void TFFeriasColetiva::FormClose()
{
    // An empty filter resets the shared pick list, so a position chosen here does not stay applied
    // after the window closes.
    REP_Funcionario().DMREP_Funcionario()->FiltrarListaLoockup({});
}

void TFFeriasColetiva::BtnConfirmarClick()
{
    // If either date does not parse, the user gets an alert and nothing is written.
    const QDate d1 = LerEditData(dtpInicial), d2 = LerEditData(dtpFinal);
    if (!d1.isValid() || !d2.isValid()) {
        MostrarAlerta(QStringLiteral("Informe Uma data válida!"), TAPressioneESC);
        return;
    }
    // The ticked codes are read from the data module rather than from the grid; an empty list
    // stops here with an alert.
    const QList<int> marcados = REP_Funcionario().DMREP_Funcionario()->FuncionariosMarcados();
    if (marcados.isEmpty()) {
        MostrarAlerta(QStringLiteral("Selecione Pelo menos um Funcionário!"), TAPressioneESC);
        return;
    }
    // When GravarColetivas returns false, the window stays open with its period and ticks intact.
    if (m_modulo.GravarColetivas(ListaChamada, marcados, d1, d2))
        accept();
}
