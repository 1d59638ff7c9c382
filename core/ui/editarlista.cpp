#include "core/ui/editarlista.h"

#include <QCheckBox>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFEditarLista::TFEditarLista(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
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
    EdtFonte->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdtFonte));
    v->addWidget(EdtFonte);
    CBNegrito = new QCheckBox(QStringLiteral("Negrito"), this);
    CBNegrito->setObjectName(QStringLiteral("CBNegrito"));
    v->addWidget(CBNegrito);
    btnLimparXXX = new QPushButton(QStringLiteral("Restaurar Padrão"), this);
    btnLimparXXX->setObjectName(QStringLiteral("btnLimparXXX"));
    btnLimparXXX->setAutoDefault(false);
    v->addWidget(btnLimparXXX);
    connect(EdtFonte, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(btnLimparXXX, &QPushButton::clicked, this, [this] {
        Restaurar = true;
        accept();
    });
    resize(164, 381);
}

void TFEditarLista::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    clCampos->setFocus();
}
