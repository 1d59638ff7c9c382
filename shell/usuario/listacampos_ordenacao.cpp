/*
 * Builds the child list of an order's columns. It is the standard list grid with a narrow panel of
 * two arrow buttons beside it. Their clicks reach the AoSubir and AoDescer callbacks through
 * Comandos, with the grid's data source. The buttons are enabled at each show only when the
 * matching callback is set, so the owner must fill the callbacks before showing the window.
 */
#include "shell/usuario/listacampos_ordenacao.h"

#include "core/ui/comandosjanela.h"
#include "core/ui/janelabase.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelagrade.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TFListaCampos_Ordenacao::TFListaCampos_Ordenacao(QWidget *parent)
    : TFListaBasicoPadrao(parent)
{
    setObjectName(QStringLiteral("TFListaCampos_Ordenacao"));
    setWindowTitle(QStringLiteral("Campos Ordenação"));
    resize(353, 300);
    DGLista->_01OrdenaPorTitulo = false; // the columns keep their place order

    // The grid with a narrow white panel on its right holding the two moves.
    PainelDireito = new QFrame(PainelLista);
    PainelDireito->setObjectName(QStringLiteral("PainelDireito"));
    PainelDireito->setFixedWidth(31);
    PainelDireito->setStyleSheet(QStringLiteral("QFrame#PainelDireito { background: white; }"));
    auto *botoes = new QVBoxLayout(PainelDireito);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(0);
    auto botao = [&](const QString &nome, Qt::ArrowType seta, const QString &dica) {
        auto *b = new QToolButton(PainelDireito);
        b->setObjectName(nome);
        b->setArrowType(seta);
        b->setToolTip(dica);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        botoes->addWidget(b);
        return b;
    };
    BtnSubir = botao(QStringLiteral("BtnSubir"), Qt::UpArrow, QStringLiteral("Subir"));
    BtnDescer = botao(QStringLiteral("BtnDescer"), Qt::DownArrow, QStringLiteral("Descer"));
    // The grid is taken out of PainelLista's vertical layout and put back inside a horizontal row
    // with the panel. Stretch 1 gives the grid all the width the fixed 31-pixel panel leaves. The
    // cast requires the base window to have given PainelLista a QVBoxLayout.
    auto *pilha = static_cast<QVBoxLayout *>(PainelLista->layout());
    pilha->removeWidget(DGLista);
    auto *linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    linha->addWidget(DGLista, 1);
    linha->addWidget(PainelDireito);
    pilha->addLayout(linha);

    Comandos->Ligar(BtnSubir, QStringLiteral("BtnSubirClick"), [this] { BtnSubirClick(); });
    Comandos->Ligar(BtnDescer, QStringLiteral("BtnDescerClick"), [this] { BtnDescerClick(); });
}

void TFListaCampos_Ordenacao::FormShow()
{
    TFListaBasicoPadrao::FormShow();
    // This is checked at each show rather than in the constructor, because the owner assigns the
    // callbacks after creating the window.
    HabilitarSe(BtnSubir, bool(AoSubir));
    HabilitarSe(BtnDescer, bool(AoDescer));
}

void TFListaCampos_Ordenacao::BtnSubirClick()
{
    // With no callback set, the click does nothing.
    if (AoSubir)
        AoSubir(DGLista->dataSource());
}

void TFListaCampos_Ordenacao::BtnDescerClick()
{
    if (AoDescer)
        AoDescer(DGLista->dataSource());
}
