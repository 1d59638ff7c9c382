#include "shell/usuario/filtrointeger.h"

#include "core/base/interacao.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TFFiltroInteger::TFFiltroInteger(QWidget *parent)
    : TFFiltroPadrao(parent)
{
    Apresentar(QStringLiteral("FFiltroInteger"), QStringLiteral("Filtrar Valor"), QSize(340, 103));
    DefinirOperadores({QStringLiteral("Maior ou Igual"), QStringLiteral("Menor ou Igual"), QStringLiteral("Maior"),
                       QStringLiteral("Menor"), QStringLiteral("Igual"), QStringLiteral("Diferente")});
    lbCampo = new QLabel(PainelSuperior);
    lbCampo->setObjectName(QStringLiteral("lbCampo"));
    lbCampo->setGeometry(146, 4, 186, 16);
    edtCampo = new QLineEdit(PainelSuperior);
    edtCampo->setObjectName(QStringLiteral("edtCampo"));
    edtCampo->setGeometry(146, 20, 186, 22);
    SomenteTeclas(edtCampo, DigitosFiltro);
    lbCampo->setBuddy(edtCampo);
    DefinirValor(edtCampo);
}

void TFFiltroInteger::FormShow()
{
    lbCampo->setText(Caption);
    edtCampo->clear();
    cbOperador->setFocus();
}

bool TFFiltroInteger::MontarRetorno()
{
    const QString texto = edtCampo->text();
    if (texto.isEmpty())
        return true;
    const auto valor = InteiroDoTexto(texto);
    if (!valor) {
        MostrarAlerta(QStringLiteral("Informe um Número Válido!"), TAPressioneESC);
        edtCampo->setFocus();
        return false;
    }
    Definir(QVariant::fromValue(*valor), texto);
    return true;
}
