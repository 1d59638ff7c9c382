/*
 * Builds a group box holding one radio button per item, in order. Each button is registered in a
 * QButtonGroup with its position as its id, so ItemIndex, setItemIndex and botao all use item
 * positions. Only idClicked is connected, so OnClick runs when the user clicks a button but not
 * when code checks one.
 */
#include "shell/janelas/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &itens, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_grupo(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), this);
        m_grupo->addButton(b, i);
        layout->addWidget(b);
    }
    connect(m_grupo, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            OnClick();
    });
}

int TRadioGroup::ItemIndex() const
{
    return m_grupo->checkedId();
}

void TRadioGroup::setItemIndex(int indice)
{
    // An index with no matching button is ignored, and the current choice stays as it was.
    if (QAbstractButton *b = m_grupo->button(indice))
        b->setChecked(true);
}

QRadioButton *TRadioGroup::botao(int indice) const
{
    return qobject_cast<QRadioButton *>(m_grupo->button(indice));
}

int TRadioGroup::count() const
{
    return m_grupo->buttons().size();
}
