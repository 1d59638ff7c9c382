/*
 * Routes a window's buttons, actions and keys to handlers that all run through Executar, which
 * wraps them in guarded under the window's module and the routine name. Button handlers are stored
 * in m_botoes, so a click and a key reach the same Acao through Acionar. Keys go in m_teclas and
 * are searched newest first. An application-wide event filter, installed in the constructor and
 * removed in the destructor, hands each key press in the window to TratarTecla once, and a key the
 * table names is consumed even when nothing runs.
 */
#include "core/ui/comandosjanela.h"

#include "core/base/erros.h"
#include "core/ui/botaojanela.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
// Shift and the keypad flag do not tell keys of the table apart.
constexpr Qt::KeyboardModifiers kModificadores = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
} // namespace

// Parented to the window, so it is deleted with it. The filter is on the whole application because
// the focused child, not the window, usually receives the key first.
TComandosJanela::TComandosJanela(QWidget *janela, const QString &ModuloErro)
    : QObject(janela)
    , ModuloErro(ModuloErro)
    , m_janela(janela)
{
    qApp->installEventFilter(this);
}

TComandosJanela::~TComandosJanela()
{
    // qApp may already be gone at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TComandosJanela::Executar(const QString &rotina, const std::function<void()> &fn, const QString &modulo)
{
    return guarded(modulo.isEmpty() ? ModuloErro : modulo, QString(), rotina, fn);
}

void TComandosJanela::Ligar(QAbstractButton *b, const QString &rotina, std::function<void()> fn)
{
    // insert replaces any earlier handler stored for the same button.
    m_botoes.insert(b, {rotina, fn});
    // The click looks the handler up when it fires rather than capturing fn, so the key path and
    // the click path share one entry.
    connect(b, &QAbstractButton::clicked, this, [this, b] { Acionar(b); });
}

void TComandosJanela::Ligar(QAction *a, const QString &rotina, std::function<void()> fn)
{
    // Actions keep no table entry; their handler is captured in the connection itself.
    connect(a, &QAction::triggered, this, [this, rotina, fn] { Executar(rotina, fn); });
}

void TComandosJanela::Acionar(QAbstractButton *b)
{
    const auto it = m_botoes.constFind(b);
    if (it == m_botoes.constEnd())
        return;
    const Acao acao = *it; // the handler may rewire or free the window's buttons
    Executar(acao.rotina, acao.fn);
}

void TComandosJanela::CriarBotoes(QWidget *painel, int top, int largura, int altura, const QList<TBotao> &botoes,
                                  TQuando quando)
{
    for (const TBotao &b : botoes) {
        // The routine is the name plus "Click", e.g. "BtnSair" runs as "BtnSairClick".
        const QString nome = QString::fromLatin1(b.nome);
        *b.botao = CriarBotaoJanela(painel, nome, b.caption, b.dica, b.left, top, largura, altura);
        Ligar(*b.botao, nome + QStringLiteral("Click"), b.fn);
        // Qt::Key_unknown means no key; otherwise the bare key, with no modifiers, is registered
        // for the button.
        if (b.tecla != Qt::Key_unknown)
            Tecla(QKeyCombination(b.tecla), *b.botao, quando);
    }
}

void TComandosJanela::Tecla(QKeyCombination k, QAbstractButton *b, TQuando quando)
{
    Entrada e;
    e.tecla = k;
    e.botao = b;
    e.quando = quando;
    m_teclas.append(e);
}

void TComandosJanela::Tecla(QKeyCombination k, const QString &rotina, std::function<void()> fn)
{
    Entrada e;
    e.tecla = k;
    e.acao = {rotina, std::move(fn)};
    m_teclas.append(e);
}

void TComandosJanela::Ignorar(QKeyCombination k)
{
    Entrada e;
    e.tecla = k;
    m_teclas.append(e);
}

const TComandosJanela::Entrada *TComandosJanela::entrada(const QKeyEvent *k) const
{
    // Only Ctrl, Alt and Meta take part in matching, so Shift+F5 and F5 find the same entry.
    const QKeyCombination tecla(k->modifiers() & kModificadores, Qt::Key(k->key()));
    // The search runs from the end, so a key added later overrides an earlier entry for the same
    // combination.
    for (auto e = m_teclas.crbegin(); e != m_teclas.crend(); ++e)
        if (QKeyCombination(e->tecla.keyboardModifiers() & kModificadores, e->tecla.key()) == tecla)
            return &*e;
    return nullptr;
}

bool TComandosJanela::TratarTecla(const QKeyEvent *k)
{
    const Entrada *e = entrada(k);
    if (!e)
        return false;
    if (e->botao) {
        // A key on a hidden SoVisivel button still returns true below, so the key is consumed
        // without running anything.
        if (e->quando == MesmoOculto || !e->botao->isHidden())
            Acionar(e->botao);
    } else if (e->acao.fn) {
        // Copied before running, since the handler may change m_teclas and leave e dangling.
        const Acao acao = e->acao;
        Executar(acao.rotina, acao.fn);
    }
    return true;
}

bool TComandosJanela::eventFilter(QObject *obj, QEvent *e)
{
    // Only key presses reach the table; everything else passes, and so does every key once the
    // window is gone.
    if (e->type() != QEvent::KeyPress || !m_janela || !obj->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(obj);
    // Once per key: at the widget that receives it first (the focused one, or the window).
    if (w != m_janela && !(w == QApplication::focusWidget() && m_janela->isAncestorOf(w)))
        return false;
    // A hidden or disabled window leaves its keys to the controls.
    if (!m_janela->isVisible() || !m_janela->isEnabled())
        return false;
    return TratarTecla(static_cast<QKeyEvent *>(e));
}
