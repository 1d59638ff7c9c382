/*
 * Shows the time of one punch read-only: a single TDBEditC bound through DSPontos to the
 * horamarcacao field, in the standard record window with navigation turned off. DSPontos is
 * created here with no data set of its own.
 */
#include "timekeeping/ponto/janela/cadastrorep_gerenciamento_ponto.h"

#include "shell/framework/controles.h"

#include <QFormLayout>

TFCadastroREP_Gerenciamento_Ponto::TFCadastroREP_Gerenciamento_Ponto(QWidget *parent)
    : TFCadastroPadrao(parent)
{
    setObjectName(QStringLiteral("FCadastroREP_Gerenciamento_Ponto"));
    setWindowTitle(QStringLiteral("Cadastro de Ponto"));
    MostrarNavegacao = false;
    DSPontos = new DataSource(this);
    edtHoraMarcacao = new TDBEditC(PainelSuperior);
    edtHoraMarcacao->setObjectName(QStringLiteral("edtHoraMarcacao"));
    edtHoraMarcacao->setDataSource(DSPontos);
    edtHoraMarcacao->setDataField(QStringLiteral("horamarcacao"));
    edtHoraMarcacao->setReadOnly(true);
    auto *form = new QFormLayout(PainelSuperior);
    form->addRow(QStringLiteral("Hora Marcação"), edtHoraMarcacao);
    // One field: the window as small as its buttons allow.
    resize(minimumSizeHint().expandedTo(QSize(320, 0)));
}
