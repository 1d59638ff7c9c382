/*
 * Builds the form for one column of a sort order: a lookup of the column and a "Decrescente" check
 * box, both bound to DSTabela through TFabricaCampos and placed in a grid on PainelSuperior.
 */
#include "shell/usuario/cadastrocampos_ordenacao.h"

#include "shell/framework/controles.h"
#include "shell/framework/fabricacampos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

TFCadastroCampos_Ordenacao::TFCadastroCampos_Ordenacao(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroCampos_Ordenacao"), QStringLiteral("Campos Ordenação"), QSize(355, 104));
    auto *grade = new QGridLayout(PainelSuperior);
    // VerificaDuplicado makes the factory check the chosen column against the order's other rows.
    const TControleCampo coluna = TFabricaCampos::CriarLista(
        {.Coluna = "campo", .Titulo = "Coluna", .VerificaDuplicado = true}, DSTabela, PainelSuperior);
    Label1 = coluna.Titulo;
    Label1->setObjectName(QStringLiteral("Label1"));
    // The static casts rely on the factory building these control types for a list and a tcCheck
    // field.
    DBLookupComboBoxC1 = static_cast<TDBLookupComboBoxC *>(coluna.Controle);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    DBCheckBox1 = static_cast<QCheckBox *>(
        TFabricaCampos::Criar({.Coluna = "decrescente", .Titulo = "Decrescente", .Tipo = tcCheck}, DSTabela,
                              PainelSuperior)
            .Controle);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    // The caption sits over the lookup, and the check box beside it; only the lookup's column
    // widens.
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(DBLookupComboBoxC1, 1, 0);
    grade->addWidget(DBCheckBox1, 1, 1);
    grade->setColumnStretch(0, 1);
}
