#pragma once
#include <QAbstractTableModel>
#include <QPointer>

class DataSet;
class DataSource;

// The visible rows of a DataSource's data set as a table: one column per field, in field
// order. It follows the data set row by row (insert, remove, move, change), and resets only
// when the data set does (open, close, refresh, sort, filter). Grids, lookup combos and
// reports view the same model (DataSource::model()).
//
// Roles: DisplayRole the field's display text (FormaTexto::Exibicao), EditRole the value,
// TextAlignmentRole right for numbers; the horizontal header gives the display labels.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSource *source, QObject *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    DataSet *dataSet() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void reiniciar();
    void linhasMudaram(int first, int last);

    QPointer<DataSource> m_source;
    // What the views were last told: the data set may differ in between (inside one of its
    // operations, or a bulk edit) and a view must never see more rows than announced.
    int m_linhas = 0;
    int m_colunas = 0;
};
