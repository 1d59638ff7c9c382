/*
 * Builds the paper-quantity dialog: a label, a digits-only edit and the buttons from TDialogoREP.
 * Each showing resets the edit to a selected "0", so typing replaces it.
 */
#include "collection/selecionaqtdpapel.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFSelecionaQtdPapel::TFSelecionaQtdPapel(QWidget *parent)
    : TDialogoREP(QStringLiteral("FSelecionaQtdPapel"), QStringLiteral("Quantidade de Papel"), parent)
{
    auto *pilha = new QVBoxLayout(this);
    pilha->addWidget(new QLabel(QStringLiteral("Quantidade de Papel"), this));
    edtQTDPapel = new QLineEdit(this);
    edtQTDPapel->setObjectName(QStringLiteral("edtQTDPapel"));
    // The pattern also accepts an empty text. It allows no sign and sets no length limit.
    edtQTDPapel->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtQTDPapel));
    pilha->addWidget(edtQTDPapel);
    CriarBotoes(pilha);
}

void TFSelecionaQtdPapel::FormShow()
{
    edtQTDPapel->setText(QStringLiteral("0"));
    edtQTDPapel->selectAll();
    edtQTDPapel->setFocus();
}
