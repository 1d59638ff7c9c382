#include "core/ui/teclascampo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

class TTabNoTexto : public QObject
{
public:
    explicit TTabNoTexto(QPlainTextEdit *campo)
        : QObject(campo), m_campo(campo)
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_campo || e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Ctrl+Tab would otherwise reach the tabs around the field and change the page.
        if (k->key() != Qt::Key_Tab || k->modifiers() != Qt::ControlModifier)
            return false;
        if (!m_campo->isReadOnly())
            m_campo->insertPlainText(QStringLiteral("\t"));
        return true;
    }

private:
    QPlainTextEdit *m_campo;
};

class TMascaraDoInicio : public QObject
{
public:
    TMascaraDoInicio(QLineEdit *campo, QChar branco)
        : QObject(campo), m_campo(campo), m_branco(branco)
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_campo)
            return false;
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent *>(e)->text();
            if (!t.isEmpty() && t.at(0).isPrint() && !m_campo->hasSelectedText())
                posicionar();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // The press put the cursor where the pointer fell; in an empty field the text
            // starts at the first position, and so does the cursor shown.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && vazio() && !m_campo->hasSelectedText())
                m_campo->setCursorPosition(0);
        }
        return false;
    }

private:
    // Only separators of the mask: nothing typed yet.
    bool vazio() const
    {
        const QString t = m_campo->text();
        return std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    }
    void posicionar()
    {
        if (vazio()) {
            m_campo->setCursorPosition(0);
            return;
        }
        const QString mostrado = m_campo->displayText();
        if (m_campo->cursorPosition() < mostrado.size())
            return;
        const int livre = mostrado.indexOf(m_branco);
        m_campo->setCursorPosition(livre < 0 ? 0 : livre);
    }

    QLineEdit *m_campo;
    QChar m_branco;
};

} // namespace

void TabMudaFoco(QPlainTextEdit *campo)
{
    campo->setTabChangesFocus(true);
    campo->installEventFilter(new TTabNoTexto(campo));
}

void DefinirMascara(QLineEdit *campo, const QString &mascara)
{
    campo->setInputMask(mascara);
    // The character the mask shows in a blank position: after ";", a space when none is given.
    const qsizetype ponto = mascara.lastIndexOf(QLatin1Char(';'));
    const QChar branco = ponto >= 0 && ponto + 1 < mascara.size() ? mascara.at(ponto + 1) : QLatin1Char(' ');
    campo->installEventFilter(new TMascaraDoInicio(campo, branco));
}
