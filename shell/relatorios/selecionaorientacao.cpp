/*
 * A small dialog asks for the print orientation through two buttons, Retrato (F9) and Paisagem
 * (F10), each with a drawn page icon. A choice stores 0 or 1 in orientacao and closes the window.
 * FormShow resets it to 0 each time the window is shown, so closing without choosing means
 * upright; the caller reads orientacao after exec.
 */
#include "shell/relatorios/selecionaorientacao.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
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
    // The page drawn upright or lying down, with a few lines of text.
    const QSize tamanho = paisagem ? QSize(64, 46) : QSize(46, 64);
    QPixmap folha(tamanho);
    folha.fill(Qt::transparent);
    {
        // The painter lives in its own scope so it has finished drawing before the pixmap becomes
        // the icon.
        QPainter p(&folha);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(Qt::white);
        // One pixel smaller, so the right and bottom edges of the outline fall inside the pixmap.
        p.drawRect(QRect(QPoint(0, 0), tamanho - QSize(1, 1)));
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 2));
        // Lines every 7 from y = 10, stopping 6 short of the bottom: 7 lines upright (10 to 52)
        // and 5 lying down (10 to 38).
        for (int y = 10; y < tamanho.height() - 6; y += 7)
            p.drawLine(6, y, tamanho.width() - 7, y);
    }
    b->setIcon(QIcon(folha));
    b->setIconSize(tamanho);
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
    // Each showing starts from upright, with focus on its button.
    orientacao = 0;
    BtnRetrato->setFocus();
}
