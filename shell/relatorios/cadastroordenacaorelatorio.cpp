/*
 * Builds the report-sort form on the standard cadastro base: a lookup for the column stored in
 * campo and, beside it, a check box bound to decrescente that marks descending order.
 */
#include "shell/relatorios/cadastroordenacaorelatorio.h"

#include "shell/framework/controles.h"
#include "shell/framework/fabricacampos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

TFCadastroOrdenacaoRelatorio::TFCadastroOrdenacaoRelatorio(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroOrdenacaoRelatorio"), QStringLiteral("Ordenação"), QSize(355, 104));
    auto *g = new QGridLayout(PainelSuperior);
    const TControleCampo coluna =
        TFabricaCampos::CriarLista({.Coluna = "campo", .Titulo = "Campo"}, DSTabela, PainelSuperior);
    QLabel *titulo = coluna.Titulo;
    DBLookupComboBoxC1 = static_cast<TDBLookupComboBoxC *>(coluna.Controle);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    // Only the factory's control is placed; its title label is not added to the grid, and the
    // control is cast to QCheckBox without a check for the tcCheck field.
    chkDecrescente = static_cast<QCheckBox *>(
        TFabricaCampos::Criar({.Coluna = "decrescente", .Titulo = "Decrescente", .Tipo = tcCheck}, DSTabela,
                              PainelSuperior)
            .Controle);
    chkDecrescente->setObjectName(QStringLiteral("chkDecrescente"));
    g->addWidget(titulo, 0, 0);
    g->addWidget(DBLookupComboBoxC1, 1, 0);
    g->addWidget(chkDecrescente, 1, 1);
    // Column 0 takes the extra width, so the check box keeps its own size.
    g->setColumnStretch(0, 1);
}
