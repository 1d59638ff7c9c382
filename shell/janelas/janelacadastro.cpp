/*
 * Builds the frame the register windows share and fixes their Tab order. The constructor stacks
 * the two panels, creates the three buttons with their keys and blocks Esc and Alt+F4. Every show
 * the program makes itself places the tab-focusable buttons of PainelInferior after the last field
 * of PainelSuperior.
 */
#include "shell/janelas/janelacadastro.h"

#include "core/ui/suporte.h"

#include <QFrame>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TJanelaCadastro::TJanelaCadastro(const QString &ModuloErro, TComandosJanela::TQuando teclas, QWidget *parent)
    : TJanelaBase(ModuloErro, parent,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint)
{
    SoFechaPeloPrograma = true;
    CentralizarAoMostrar = true;
    QVBoxLayout *layout = PilhaSemMargem(this);
    PainelSuperior = EmpilharPainel(layout, QStringLiteral("PainelSuperior"));
    PainelInferior = EmpilharPainel(layout, QStringLiteral("PainelInferior"), 56);
    UsarEnterComoTab();
    DSTabela = new DataSource(this);
    DSTabela->setObjectName(QStringLiteral("DSTabela"));

    Comandos->CriarBotoes(PainelInferior, 4, 57, 49, {
        {&BtnConfirmar, "BtnConfirmar", QStringLiteral("Confirmar"), QStringLiteral("F9"), 8, [this] { BtnConfirmarClick(); }, Qt::Key_F9},
        {&BtnCancelar, "BtnCancelar", QStringLiteral("Cancelar"), QStringLiteral("F10"), 65, [this] { BtnCancelarClick(); }, Qt::Key_F10},
        {&BtnSuporte, "BtnSuporte", QStringLiteral("Suporte"), QStringLiteral("F7"), 122, [this] { BtnSuporteClick(); }, Qt::Key_F7},
    }, teclas);
    Comandos->Ignorar(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
    Comandos->Ignorar(QKeyCombination(Qt::Key_Escape));
}

void TJanelaCadastro::BtnSuporteClick()
{
    LimparControleAtivo(this);
    AbrirSuporte();
}

void TJanelaCadastro::showEvent(QShowEvent *e)
{
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored. Only the program's own show reorders, which catches fields added before each show.
    if (!e->spontaneous())
        ordenarTabulacao();
    TJanelaBase::showEvent(e);
}

void TJanelaCadastro::ordenarTabulacao()
{
    QWidget *ultimo = nullptr;
    // Walks the focus chain once around, from the next widget back to the window, and keeps the
    // last tab-focusable widget inside PainelSuperior. With no such field, the order is left as it
    // is.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (PainelSuperior->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            ultimo = w;
    if (!ultimo)
        return;
    // The buttons from left to right (Sair shares Cancelar's place).
    QList<QWidget *> botoes = PainelInferior->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // stable_sort keeps creation order for buttons at the same x, such as Sair and Cancelar.
    std::stable_sort(botoes.begin(), botoes.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    for (QWidget *b : botoes) {
        if (!(b->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget::setTabOrder(ultimo, b);
        ultimo = b;
    }
}
