/*
 * Turns Enter into a Tab-like move between the owner form's controls, through an application event
 * filter installed only while EnterAsTab is on. The filter takes plain Enter or Return on the form
 * or its focused widget, skips controls flagged with DeixarEnterAoControle, and hands the key to
 * DoEnterAsTab under guarded. DoEnterAsTab either clicks a focused action button or moves the
 * focus to the control found by proximoControle, which follows the focus chain and passes over the
 * small tool buttons.
 */
#include "core/ui/entertabc.h"

#include "core/base/erros.h"
#include "core/ui/botaojanela.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

TEnterTabC::TEnterTabC(QObject *owner)
    : QObject(owner)
{
    auto *w = qobject_cast<QWidget *>(owner);
    // A top-level widget or any QDialog is accepted; otherwise Falhar raises with the owner
    // message before FForm is set.
    if (!w || !(w->isWindow() || qobject_cast<QDialog *>(w)))
        Falhar(QStringLiteral("\"Owner\" do componente KpEnterTab deve ser do tipo TForm"));
    FForm = w;
}

TEnterTabC::~TEnterTabC()
{
    // Removed only if installed, and it is installed only while FEnterAsTab is true.
    if (FEnterAsTab && qApp)
        qApp->removeEventFilter(this);
}

void TEnterTabC::setEnterAsTab(bool valor)
{
    // Setting the same value returns early, so the filter is never installed twice or removed when
    // absent.
    if (valor == FEnterAsTab)
        return;
    FEnterAsTab = valor;
    if (valor)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TEnterTabC::BotaoDeAcao(const QWidget *w)
{
    // QCheckBox and QRadioButton are not push buttons; a plain tool button is a field's helper.
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const TBotaoJanela *>(w);
}

namespace {
// Kept as a dynamic property on the control, so no list of controls is needed, and an unset
// property reads as false.
const char *const kEnterProprio = "prxEnterDoControle";
}

void TEnterTabC::DeixarEnterAoControle(QWidget *controle, bool deixar)
{
    if (controle)
        controle->setProperty(kEnterProprio, deixar);
}

bool TEnterTabC::EnterDoControle(const QWidget *controle)
{
    return controle && controle->property(kEnterProprio).toBool();
}

QWidget *TEnterTabC::proximoControle(QWidget *AForm, QWidget *atual) const
{
    // Tab's own rules (tab stops, visible, enabled, no focus proxy), the helpers left out.
    QWidget *inicio = atual ? atual : AForm;
    // Walks the focus chain from the focused widget, or from the form when nothing has focus, and
    // stops after one full lap back to the start; the result is null when no control qualifies.
    for (QWidget *w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy() || w->window() != AForm
            || !w->isVisibleTo(AForm) || !w->isEnabled() || (atual && atual->focusProxy() == w))
            continue;
        // Tool buttons are passed over unless they are TBotaoJanela, which derives from
        // QToolButton.
        if (qobject_cast<QToolButton *>(w) && !BotaoDeAcao(w))
            continue;
        return w;
    }
    return nullptr;
}

bool TEnterTabC::DoEnterAsTab(QWidget *AForm, int key)
{
    if (!AForm || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    QWidget *atual = AForm->focusWidget();
    // With AllowDefault off, a focused button is treated like a field and Enter moves past it.
    if (auto *botao = qobject_cast<QAbstractButton *>(atual); botao && AllowDefault && BotaoDeAcao(botao)) {
        botao->click();
        return true;
    }
    QWidget *proximo = proximoControle(AForm, atual);
    // With nowhere to go the key still counts as used, so it is not passed on.
    if (!proximo)
        return true;
    // A keyboard move, as Tab's: the styles then draw the focus mark of buttons and boxes.
    AForm->setAttribute(Qt::WA_KeyboardFocusChange);
    proximo->setFocus(Qt::TabFocusReason);
    // Landing on BotaoConfirmar clicks it in the same press; if it is disabled, the focus only
    // moves there.
    if (BotaoConfirmar && proximo == BotaoConfirmar && AllowDefault && BotaoConfirmar->isEnabled())
        BotaoConfirmar->click();
    return true;
}

bool TEnterTabC::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !FForm)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    // Enter with Ctrl, Alt or Meta passes through untouched; Shift does not stop the handling.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto *w = qobject_cast<QWidget *>(obj);
    // Only the form itself or its focused widget handles the press, so it is handled once even
    // though the filter sees it at several widgets.
    if (!w || w->window() != FForm || (w != FForm->focusWidget() && w != FForm) || EnterDoControle(w))
        return false;
    bool usada = false;
    // An exception in DoEnterAsTab leaves usada false, so the key goes on to the control.
    guarded(QStringLiteral("TEnterTabC"), QString(), QStringLiteral("DoEnterAsTab"),
            [&] { usada = DoEnterAsTab(FForm, k->key()); });
    return usada;
}
