#include "shell/relatorios/selecionaorientacao.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton *botao(QWidget *pai, const QString &nome, const QString &caption, const QString &dica, bool paisagem)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(caption);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(pai->style()->standardIcon(QStyle::SP_FileIcon));
    // The page drawn upright or lying down.
    b->setIconSize(paisagem ? QSize(64, 48) : QSize(48, 64));
    b->setMinimumSize(120, 110);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

TFSelecionaOrientacao::TFSelecionaOrientacao(QWidget *parent)
    : TJanelaBase(QStringLiteral("FSelecionaOrientacao"), parent, BordaFerramenta)
{
    Apresentar(QStringLiteral("FSelecionaOrientacao"), QStringLiteral("Orientação de Impressão"), QSize(270, 130));
    CentralizarAoMostrar = true;
    auto *h = new QHBoxLayout(this);
    BtnRetrato = botao(this, QStringLiteral("BtnRetrato"), QStringLiteral("Retrato"), QStringLiteral("F9"), false);
    BtnPaisagem = botao(this, QStringLiteral("BtnPaisagem"), QStringLiteral("Paisagem"), QStringLiteral("F10"), true);
    h->addWidget(BtnRetrato);
    h->addWidget(BtnPaisagem);
    Comandos->Ligar(BtnRetrato, QStringLiteral("BtnRetratoClick"), [this] {
        orientacao = 0;
        Fechar();
    });
    Comandos->Ligar(BtnPaisagem, QStringLiteral("BtnPaisagemClick"), [this] {
        orientacao = 1;
        Fechar();
    });
    Comandos->Tecla(QKeyCombination(Qt::Key_F9), BtnRetrato);
    Comandos->Tecla(QKeyCombination(Qt::Key_F10), BtnPaisagem);
}

void TFSelecionaOrientacao::FormShow()
{
    orientacao = 0;
    BtnRetrato->setFocus();
}
