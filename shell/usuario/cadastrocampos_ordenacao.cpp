#include "shell/usuario/cadastrocampos_ordenacao.h"

#include "shell/framework/bindings.h"
#include "shell/framework/controles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

TFCadastroCampos_Ordenacao::TFCadastroCampos_Ordenacao(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroCampos_Ordenacao"), QStringLiteral("Campos Ordenação"), QSize(355, 104));
    auto *grade = new QGridLayout(PainelSuperior);
    Label1 = new QLabel(QStringLiteral("Coluna"), PainelSuperior);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBoxC1 = new TDBLookupComboBoxC(PainelSuperior);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    DBLookupComboBoxC1->setDataSource(DSTabela);
    DBLookupComboBoxC1->setDataField(QStringLiteral("campo"));
    DBLookupComboBoxC1->setKeyField(QStringLiteral("campo"));
    DBLookupComboBoxC1->setListField(QStringLiteral("caption"));
    DBLookupComboBoxC1->set_02Titulo(Label1);
    DBLookupComboBoxC1->_04VerificaDuplicado = true;
    Label1->setBuddy(DBLookupComboBoxC1);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Decrescente"), PainelSuperior);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    new CheckBinding(DBCheckBox1, DSTabela, QStringLiteral("decrescente"));
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(DBLookupComboBoxC1, 1, 0);
    grade->addWidget(DBCheckBox1, 1, 1);
    grade->setColumnStretch(0, 1);
}
