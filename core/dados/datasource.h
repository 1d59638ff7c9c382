#pragma once
#include "core/dados/dataset.h"

#include <QObject>
#include <QPointer>

// Points controls and grids at a DataSet; they listen here, so the data set can be swapped.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr, DataSet *dataSet = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *ds);

    // Typing in a bound control of a browsing data set puts it in edit state.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    DataSetState state() const { return m_dataSet ? m_dataSet->state() : DataSetState::Inactive; }
    bool isEditing() const { return m_dataSet && m_dataSet->isEditing(); }

signals:
    void dataSetChanged();
    void stateChanged();
    void currentChanged();
    void fieldChanged(int fieldIndex);
    void rowsReset();
    void rowChanged(int row);
    void updateRecord();

private:
    QPointer<DataSet> m_dataSet;
    bool m_autoEdit = true;
};
