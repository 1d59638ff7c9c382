#include "core/dados/datasource.h"

DataSource::DataSource(QObject *parent, DataSet *dataSet)
    : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(DataSet *ds)
{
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
        connect(ds, &DataSet::rowChanged, this, &DataSource::rowChanged);
        connect(ds, &DataSet::updateRecord, this, &DataSource::updateRecord);
        connect(ds, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            emit dataSetChanged();
        });
    }
    emit dataSetChanged();
}
