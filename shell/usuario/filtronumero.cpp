/*
 * Shared numeric filter dialog. The constructor sets the operators, restricts the value edit to
 * the given keys and keeps the reader. On confirm, MontarRetorno passes the typed text through the
 * reader and hands the result to Definir.
 */
#include "shell/usuario/filtronumero.h"

#include "core/base/interacao.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TFFiltroNumero::TFFiltroNumero(QWidget *parent, const QString &nome, const QString &teclas, Leitor leitor)
    : TFFiltroPadrao(parent),
      m_leitor(std::move(leitor))
{
    Apresentar(nome, QStringLiteral("Filtrar Valor"), QSize(340, 103));
    DefinirOperadores({QStringLiteral("Maior ou Igual"), QStringLiteral("Menor ou Igual"), QStringLiteral("Maior"),
                       QStringLiteral("Menor"), QStringLiteral("Igual"), QStringLiteral("Diferente")});
    lbCampo = new QLabel(PainelSuperior);
    lbCampo->setObjectName(QStringLiteral("lbCampo"));
    lbCampo->setGeometry(146, 4, 186, 16);
    edtCampo = new QLineEdit(PainelSuperior);
    edtCampo->setObjectName(QStringLiteral("edtCampo"));
    edtCampo->setGeometry(146, 20, 186, 22);
    SomenteTeclas(edtCampo, teclas);
    lbCampo->setBuddy(edtCampo);
    DefinirValor(edtCampo);
}

void TFFiltroNumero::FormShow()
{
    lbCampo->setText(Caption);
    edtCampo->clear();
    cbOperador->setFocus();
}

bool TFFiltroNumero::MontarRetorno()
{
    const QString texto = edtCampo->text();
    // An empty value is not an error: the dialog closes with Retorno still empty, so no filter is
    // added.
    if (texto.isEmpty())
        return true;
    const std::optional<QVariant> valor = m_leitor(texto);
    // The key filter does not stop pasted text, so the reader is the real check. Returning false
    // keeps the dialog open with focus back on the edit.
    if (!valor) {
        MostrarAlerta(QStringLiteral("Informe um Número Válido!"), TAPressioneESC);
        edtCampo->setFocus();
        return false;
    }
    // The bound value is the reader's result, while the memo shows the text exactly as typed.
    Definir(*valor, texto);
    return true;
}
