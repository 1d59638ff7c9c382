/*
 * Builds a modal tool window holding a list, a font size field that takes digits only, a bold
 * check box and a restore button; reading and applying the values is left to the caller. Enter in
 * the size field accepts the dialog. The restore button sets Restaurar and accepts, wired through
 * Comandos like the other windows' buttons.
 */
#include "core/ui/editarlista.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFEditarLista::TFEditarLista(QWidget *parent)
    : TJanelaBase(QStringLiteral("FEditarLista"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FEditarLista"));
    setWindowTitle(QStringLiteral("Alterar Coluna"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    clCampos = new QListWidget(this);
    clCampos->setObjectName(QStringLiteral("clCampos"));
    v->addWidget(clCampos, 1);
    v->addWidget(new QLabel(QStringLiteral("Tamanho da Fonte"), this));
    EdtFonte = new QLineEdit(this);
    EdtFonte->setObjectName(QStringLiteral("EdtFonte"));
    // "\\d*" allows only digits and also an empty field, so the caller may find no size at all.
    EdtFonte->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdtFonte));
    v->addWidget(EdtFonte);
    CBNegrito = new QCheckBox(QStringLiteral("Negrito"), this);
    CBNegrito->setObjectName(QStringLiteral("CBNegrito"));
    v->addWidget(CBNegrito);
    btnLimparXXX = CriarBotaoDialogo(this, QStringLiteral("btnLimparXXX"), QStringLiteral("Restaurar Padrão"));
    v->addWidget(btnLimparXXX);
    connect(EdtFonte, &QLineEdit::returnPressed, this, &QDialog::accept);
    // Restaurar is set before accept, so it is already true when the caller reads the result.
    Comandos->Ligar(btnLimparXXX, QStringLiteral("btnLimparXXXClick"), [this] {
        Restaurar = true;
        accept();
    });
    resize(164, 381);
}

void TFEditarLista::FormShow()
{
    // The list takes the focus on show, so keys go to it rather than to the size field.
    clCampos->setFocus();
}
