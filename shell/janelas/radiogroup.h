#pragma once
#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons read and set by item index (-1 when none is chosen).
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &itens, QWidget *parent = nullptr);

    int ItemIndex() const;
    // Sets the item without calling OnClick.
    void setItemIndex(int indice);
    QRadioButton *botao(int indice) const;
    int count() const;

    // Called when the user picks an item.
    std::function<void()> OnClick;

private:
    QButtonGroup *m_grupo;
};
