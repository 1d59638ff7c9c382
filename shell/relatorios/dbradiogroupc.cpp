/*
 * Binds a TRadioGroup to one text field through a FieldLink. Reading the field chooses the item
 * whose caption equals its value, a state change enables the group only while the link is active
 * and writable, and a click writes the chosen caption back.
 */
#include "shell/relatorios/dbradiogroupc.h"

#include "core/base/erros.h"
#include "shell/framework/bindings.h"

#include <QButtonGroup>
#include <QRadioButton>

TDBRadioGroupC::TDBRadioGroupC(const QString &caption, const QStringList &itens, DataSource *ds, const QString &campo,
                               QWidget *parent)
    : TRadioGroup(caption, itens, parent)
    , m_itens(itens)
    , m_link(new FieldLink(this))
{
    m_link->onRead = [this] {
        const int i = m_itens.indexOf(m_link->value().toString());
        if (i >= 0) {
            setItemIndex(i);
            return;
        }
        // A value that is no item: none chosen.
        QButtonGroup *grupo = count() > 0 ? botao(0)->group() : nullptr;
        if (!grupo)
            return;
        grupo->setExclusive(false);
        for (int b = 0; b < count(); ++b)
            botao(b)->setChecked(false);
        grupo->setExclusive(true);
    };
    m_link->onState = [this] { setEnabled(m_link->active() && !m_link->readOnly()); };
    OnClick = [this] {
        guarded(QStringLiteral("TDBRadioGroupC"), m_link->fieldName(), QStringLiteral("Click"), [&] {
            const int i = ItemIndex();
            // With no item chosen, or when the link refuses to edit, onRead puts the shown choice
            // back to the field's value.
            if (i < 0 || !m_link->edit()) {
                m_link->onRead();
                return;
            }
            m_link->setValue(m_itens.at(i));
        });
    };
    // Data source and field are set after the handlers are in place.
    m_link->setDataSource(ds);
    m_link->setFieldName(campo);
}
