#pragma once
#include "shell/janelas/radiogroup.h"

class DataSource;
class FieldLink;

// A radio group bound to a text field whose values are the items' captions ("Retrato",
// "Paisagem"): the item of the field's value is chosen (none for another value) and a click
// writes its caption.
class TDBRadioGroupC : public TRadioGroup
{
    Q_OBJECT
public:
    TDBRadioGroupC(const QString &caption, const QStringList &itens, DataSource *ds, const QString &campo,
                   QWidget *parent = nullptr);
    FieldLink *link() const { return m_link; }

private:
    QStringList m_itens;
    FieldLink *m_link;
};
