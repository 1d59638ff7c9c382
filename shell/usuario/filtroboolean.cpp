/*
 * Boolean filter dialog. The inherited operator label and combo are hidden and a checkbox takes
 * their place, so confirming always produces a condition on the column: true when checked, false
 * when not.
 */
#include "shell/usuario/filtroboolean.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

TFFiltroBoolean::TFFiltroBoolean(QWidget *parent)
    : TFFiltroPadrao(parent)
{
    Apresentar(QStringLiteral("FFiltroBoolean"), QStringLiteral("Filtrar Opção"), QSize(260, 103));
    lbOperador->hide();
    cbOperador->hide();
    chCampo = new QCheckBox(PainelSuperior);
    chCampo->setObjectName(QStringLiteral("chCampo"));
    chCampo->setGeometry(8, 16, 240, 22);
}

void TFFiltroBoolean::FormShow()
{
    chCampo->setText(Caption);
    chCampo->setFocus();
}

bool TFFiltroBoolean::MontarRetorno()
{
    const bool marcado = chCampo->isChecked();
    // Unlike Definir, the operator comes from the checkbox rather than the combo, so an unchecked
    // box still yields a Falso condition; the value is left empty.
    Retorno = TCondicaoFiltro{Coluna, marcado ? TOperadorFiltro::Verdadeiro : TOperadorFiltro::Falso, {}, false};
    LinhaFiltro = Caption + QLatin1Char(' ') + (marcado ? QStringLiteral("Sim") : QStringLiteral("Não"));
    return true;
}
