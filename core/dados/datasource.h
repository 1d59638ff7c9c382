#pragma once
#include "core/dados/dataset.h"

#include <QObject>
#include <QPointer>

class DataSetModel;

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

    // The rows as a table model, one for every view of this source (grids, lookups, reports).
    DataSetModel *model();

signals:
    void dataSetChanged();
    void stateChanged();
    void currentChanged();
    void fieldChanged(int fieldIndex);
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    void rowsChanged(int first, int last);
    void updateRecord();

private:
    QPointer<DataSet> m_dataSet;
    DataSetModel *m_model = nullptr;
    bool m_autoEdit = true;
};
