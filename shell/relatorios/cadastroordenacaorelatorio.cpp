#include "shell/relatorios/cadastroordenacaorelatorio.h"

#include "shell/framework/bindings.h"
#include "shell/framework/controles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

TFCadastroOrdenacaoRelatorio::TFCadastroOrdenacaoRelatorio(QWidget *parent)
    : TFCadastroBasicoPadrao(parent)
{
    Apresentar(QStringLiteral("FCadastroOrdenacaoRelatorio"), QStringLiteral("Ordenação"), QSize(355, 104));
    auto *g = new QGridLayout(PainelSuperior);
    auto *titulo = new QLabel(QStringLiteral("Campo"), PainelSuperior);
    DBLookupComboBoxC1 = new TDBLookupComboBoxC(PainelSuperior);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    DBLookupComboBoxC1->setDataSource(DSTabela);
    DBLookupComboBoxC1->setDataField(QStringLiteral("campo"));
    DBLookupComboBoxC1->setKeyField(QStringLiteral("campo"));
    DBLookupComboBoxC1->setListField(QStringLiteral("caption"));
    DBLookupComboBoxC1->set_02Titulo(titulo);
    titulo->setBuddy(DBLookupComboBoxC1);
    chkDecrescente = new QCheckBox(QStringLiteral("Decrescente"), PainelSuperior);
    chkDecrescente->setObjectName(QStringLiteral("chkDecrescente"));
    new CheckBinding(chkDecrescente, DSTabela, QStringLiteral("decrescente"));
    g->addWidget(titulo, 0, 0);
    g->addWidget(DBLookupComboBoxC1, 1, 0);
    g->addWidget(chkDecrescente, 1, 1);
    g->setColumnStretch(0, 1);
}
