/*
 * Builds the form of a sort order: its fields from DescricaoOrdenacao, and Panel1, which hosts the
 * list of the order's columns. FormShow builds that list for the current row's codordenacao,
 * FormClose frees it, and DSTabelaStateChange keeps Panel1 disabled while a new order is inserted.
 */
#include "shell/usuario/cadastroordenacao.h"

#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/fabricacampos.h"
#include "shell/usuario/moduloordenacao.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TFCadastroOrdenacao::TFCadastroOrdenacao(QWidget *parent)
    : TFCadastroPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroOrdenacao"), QStringLiteral("Cadastro Ordenação Filtro"), QSize(367, 427));
    MostrarNavegacao = false;
    auto *v = new QVBoxLayout(PainelSuperior);
    v->setContentsMargins(6, 6, 6, 0);
    auto *grade = new QGridLayout;
    v->addLayout(grade);
    const QList<TCampoCadastro> &campos = DescricaoOrdenacao().Campos;
    QList<TControleCampo> feitos;
    for (const TCampoCadastro &c : campos)
        feitos << TFabricaCampos::Criar(c, DSTabela, PainelSuperior);
    // Positions 0, 1 and 2 follow the order of DescricaoOrdenacao().Campos: two edits, then the
    // check box. Reordering that list gives null casts here.
    DBEditC1 = qobject_cast<TDBEditC *>(feitos.at(0).Controle);
    DBEditC1->setObjectName(QStringLiteral("DBEditC1"));
    DBEditC2 = qobject_cast<TDBEditC *>(feitos.at(1).Controle);
    DBEditC2->setObjectName(QStringLiteral("DBEditC2"));
    chkPosicionaInicio = qobject_cast<QCheckBox *>(feitos.at(2).Controle);
    grade->addWidget(feitos.at(0).Titulo, 0, 0);
    grade->addWidget(DBEditC1, 1, 0);
    grade->addWidget(feitos.at(1).Titulo, 0, 1);
    grade->addWidget(DBEditC2, 1, 1);
    // The check box spans both columns under the two edits.
    grade->addWidget(chkPosicionaInicio, 2, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    DBEditC1->setMaximumWidth(70);

    Panel1 = new QFrame(PainelSuperior);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumSize(353, 300);
    v->addWidget(Panel1, 1);
}

TFCadastroOrdenacao::~TFCadastroOrdenacao() = default;

void TFCadastroOrdenacao::FormShow()
{
    TFCadastroPadrao::FormShow();
    // With no dataset the code is 0.
    const int codigo = DSTabela->dataSet() ? DSTabela->dataSet()->value(QStringLiteral("codordenacao")).toInt() : 0;
    // The base FormShow runs first, so the current row is read after it has done its work.
    ModuloCampos_Ordenacao().ChamaListaCampos_Ordenacao(Panel1, codigo, DSTabela, DGListaOrigem);
    // Called once here so Panel1 starts in the state matching the dataset's present state.
    DSTabelaStateChange();
}

void TFCadastroOrdenacao::FormClose()
{
    // Pairs with ChamaListaCampos_Ordenacao in FormShow.
    ModuloCampos_Ordenacao().LiberaListaCampos_Ordenacao();
}

void TFCadastroOrdenacao::DSTabelaStateChange()
{
    TFCadastroPadrao::DSTabelaStateChange();
    // The columns belong to a stored order.
    if (Panel1)
        Panel1->setEnabled(DSTabela->state() != DataSetState::Insert);
}
