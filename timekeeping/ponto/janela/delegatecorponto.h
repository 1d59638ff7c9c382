#pragma once
#include <QStyledItemDelegate>

// Paints the punch grid's cells with MudaCor: the text colour of the cell's field and the
// background of its row. Works on a view whose model is a DataSetModel of the grid query.
class TDelegateCorPonto : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
