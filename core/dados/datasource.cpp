/*
 * Relays every signal of the current data set under the source's own name, so bound controls and
 * the model keep their connections when the data set is swapped. Each swap, including the data set
 * being destroyed, is announced with dataSetChanged.
 */
#include "core/dados/datasource.h"

#include "core/dados/datasetmodel.h"

DataSource::DataSource(QObject *parent, DataSet *dataSet)
    : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(DataSet *ds)
{
    // Setting the same data set again does nothing, so the constructor's call with no data set
    // emits nothing.
    if (m_dataSet == ds)
        return;
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = ds;
    if (ds) {
        connect(ds, &DataSet::stateChanged, this, &DataSource::stateChanged);
        connect(ds, &DataSet::currentChanged, this, &DataSource::currentChanged);
        connect(ds, &DataSet::fieldChanged, this, &DataSource::fieldChanged);
        connect(ds, &DataSet::rowsReset, this, &DataSource::rowsReset);
        connect(ds, &DataSet::rowAboutToBeInserted, this, &DataSource::rowAboutToBeInserted);
        connect(ds, &DataSet::rowInserted, this, &DataSource::rowInserted);
        connect(ds, &DataSet::rowAboutToBeRemoved, this, &DataSource::rowAboutToBeRemoved);
        connect(ds, &DataSet::rowRemoved, this, &DataSource::rowRemoved);
        connect(ds, &DataSet::rowAboutToBeMoved, this, &DataSource::rowAboutToBeMoved);
        connect(ds, &DataSet::rowMoved, this, &DataSource::rowMoved);
        connect(ds, &DataSet::rowsChanged, this, &DataSource::rowsChanged);
        connect(ds, &DataSet::updateRecord, this, &DataSource::updateRecord);
        // Listeners learn of the deletion through dataSetChanged; the model then resets to no rows
        // and columns.
        connect(ds, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            emit dataSetChanged();
        });
    }
    emit dataSetChanged();
}

DataSetModel *DataSource::model()
{
    // Created on first use and parented to the source, so every caller gets the same model.
    if (!m_model)
        m_model = new DataSetModel(this, this);
    return m_model;
}
