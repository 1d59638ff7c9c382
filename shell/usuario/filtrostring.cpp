/*
 * Text filter dialog offering Igual, Diferente and Contém over a free text edit. Confirming with
 * text builds a condition with semCaixa set; an empty edit closes the dialog without one.
 */
#include "shell/usuario/filtrostring.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TFFiltroString::TFFiltroString(QWidget *parent)
    : TFFiltroPadrao(parent)
{
    Apresentar(QStringLiteral("FFiltroString"), QStringLiteral("Filtrar Texto"), QSize(428, 103));
    DefinirOperadores({QStringLiteral("Igual"), QStringLiteral("Diferente"), QStringLiteral("Contém")});
    lbCampo = new QLabel(PainelSuperior);
    lbCampo->setObjectName(QStringLiteral("lbCampo"));
    lbCampo->setGeometry(146, 4, 274, 16);
    edtcampo = new QLineEdit(PainelSuperior);
    edtcampo->setObjectName(QStringLiteral("edtcampo"));
    edtcampo->setGeometry(146, 20, 274, 22);
    lbCampo->setBuddy(edtcampo);
    DefinirValor(edtcampo);
}

void TFFiltroString::FormShow()
{
    lbCampo->setText(Caption);
    edtcampo->clear();
    cbOperador->setFocus();
}

bool TFFiltroString::MontarRetorno()
{
    const QString texto = edtcampo->text();
    // The typed text serves as both the bound value and the memo words, and semCaixa is passed as
    // true whichever operator is chosen.
    if (!texto.isEmpty())
        Definir(texto, texto, true);
    return true;
}
