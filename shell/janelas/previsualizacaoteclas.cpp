/*
 * Gives a window a key preview by filtering the events of the whole application. The filter is
 * installed on qApp when the object is built and removed when it is destroyed. Each key press is
 * passed to the handler once: at the window, or at the focused widget inside it, and only while
 * the window is visible and enabled. A true answer stops the key. The second constructor runs
 * FormKeyDown through guarded, and usada stays false if FormKeyDown fails.
 */
#include "shell/janelas/previsualizacaoteclas.h"

#include "core/base/erros.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// The window is the parent, so this filter is deleted along with it.
PreVisualizacaoTeclas::PreVisualizacaoTeclas(QWidget *janela, std::function<bool(QKeyEvent *)> tratar)
    : QObject(janela)
    , m_janela(janela)
    , m_tratar(std::move(tratar))
{
    qApp->installEventFilter(this);
}

PreVisualizacaoTeclas::PreVisualizacaoTeclas(QWidget *janela, const QString &modulo,
                                             std::function<bool(QKeyEvent *)> FormKeyDown)
    : PreVisualizacaoTeclas(janela, [modulo, FormKeyDown = std::move(FormKeyDown)](QKeyEvent *k) {
        bool usada = false;
        guarded(modulo, QString(), QStringLiteral("FormKeyDown"), [&] { usada = FormKeyDown(k); });
        return usada;
    })
{
}

PreVisualizacaoTeclas::~PreVisualizacaoTeclas()
{
    // qApp may already be gone when this object is destroyed late.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool PreVisualizacaoTeclas::eventFilter(QObject *obj, QEvent *e)
{
    // m_janela becomes null once the window is destroyed, and keys then pass through untouched.
    if (e->type() != QEvent::KeyPress || !m_janela || !m_tratar || !obj->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(obj);
    // Once per key: at the widget that receives it first (the focused one, or the window).
    if (w != m_janela && !(w == QApplication::focusWidget() && m_janela->isAncestorOf(w)))
        return false;
    if (!m_janela->isVisible() || !m_janela->isEnabled())
        return false;
    return m_tratar(static_cast<QKeyEvent *>(e));
}
