/*
 * Presents the visible rows of a DataSource's data set to Qt item views, turning each row signal
 * the source relays into the matching begin/end call of QAbstractTableModel. The counts m_linhas
 * and m_colunas change only at a reset or just before an end call, so rowCount and columnCount
 * always report what views were told, even while the data set already differs. Cell values,
 * alignment and header labels are read straight from the data set through valueAt and field,
 * bounded by those counts.
 */
#include "core/dados/datasetmodel.h"

#include "core/dados/datasource.h"
#include "core/dados/formatacao.h"

DataSetModel::DataSetModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    // Without a source, reiniciar sets zero rows and columns and no signal ever arrives, so the
    // model stays empty.
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, &DataSetModel::reiniciar);
        connect(source, &DataSource::rowsReset, this, &DataSetModel::reiniciar);
        connect(source, &DataSource::rowAboutToBeInserted, this, [this](int r) {
            beginInsertRows(QModelIndex(), r, r);
        });
        connect(source, &DataSource::rowInserted, this, [this](int) {
            // The count grows before endInsertRows, because views query the model during that call
            // and must see the new row.
            ++m_linhas;
            endInsertRows();
        });
        connect(source, &DataSource::rowAboutToBeRemoved, this, [this](int r) {
            beginRemoveRows(QModelIndex(), r, r);
        });
        connect(source, &DataSource::rowRemoved, this, [this](int) {
            --m_linhas;
            endRemoveRows();
        });
        // Qt counts the destination before the row leaves its place, so a row going from 2 to its
        // final index 5 is passed as destination 6, while a move from 5 to 2 passes 2 unchanged.
        connect(source, &DataSource::rowAboutToBeMoved, this, [this](int de, int para) {
            // Qt counts the destination before the row leaves its place.
            beginMoveRows(QModelIndex(), de, de, QModelIndex(), para > de ? para + 1 : para);
        });
        connect(source, &DataSource::rowMoved, this, [this](int, int) { endMoveRows(); });
        connect(source, &DataSource::rowsChanged, this, &DataSetModel::linhasMudaram);
    }
    // Run once here so the counts match a data set that is already open when the model is made.
    reiniciar();
}

DataSet *DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataSetModel::reiniciar()
{
    beginResetModel();
    const DataSet *ds = dataSet();
    // An inactive data set shows no rows, but its fields (kept after close) still give the
    // columns.
    m_linhas = ds && ds->isActive() ? ds->recordCount() : 0;
    m_colunas = ds ? ds->fieldCount() : 0;
    endResetModel();
}

void DataSetModel::linhasMudaram(int first, int last)
{
    // Clamps the range to the announced rows: a change to rows 5..9 while views know of 8 rows
    // becomes 5..7, and a range wholly outside them is dropped.
    first = std::max(first, 0);
    last = std::min(last, m_linhas - 1);
    if (first > last || m_colunas == 0)
        return;
    emit dataChanged(index(first, 0), index(last, m_colunas - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colunas;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const DataSet *ds = dataSet();
    // The column bound also checks fieldCount, since the data set's fields can change before the
    // reset that updates m_colunas arrives.
    if (!ds || !index.isValid() || index.row() >= m_linhas || index.column() >= std::min(m_colunas, ds->fieldCount()))
        return {};
    const Field &f = ds->field(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return TextoCampo(f, ds->valueAt(index.row(), index.column()), FormaTexto::Exibicao);
    case Qt::EditRole:
        return ds->valueAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return isNumericKind(f.kind) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const DataSet *ds = dataSet();
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !ds || section < 0
        || section >= std::min(m_colunas, ds->fieldCount()))
        return {};
    return ds->field(section).label();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
