#pragma once
#include "core/dados/campo.h"
#include "core/dados/conexao.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };
using LocateOptions = int;

class DataSet;

// Read access to one row, for filters.
class RecordView
{
public:
    RecordView(const DataSet *ds, int storageRow) : m_ds(ds), m_row(storageRow) {}
    QVariant value(const QString &field) const;
    QVariant value(int field) const; // by index (DataSet::fieldIndex), for a filter run on many rows
    QString text(const QString &field) const;

private:
    const DataSet *m_ds;
    int m_row;
};

// SQL with ":name" parameters (bound as values), rows held in memory, a current row, edit
// states, old values and cached updates written on a declared update table and key.
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr, const QSqlDatabase &db = DefaultConnection());
    ~DataSet() override;

    QSqlDatabase database() const { return m_db; }
    void setDatabase(const QSqlDatabase &db);

    // SQL and parameters. Changing the SQL keeps the values of parameters of the same name.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    QStringList paramNames() const { return m_paramNames; }
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QVariant &value); // raises for an unknown name
    QVariant param(const QString &name) const;

    // Where post/delete are written. Fields that are not columns of this table are read-only.
    void setUpdateTable(const QString &table, const QStringList &keyFields);
    QString updateTable() const { return m_updateTable; }
    QStringList keyFields() const { return m_keyFields; }
    // With cached updates (the default) changes wait for applyUpdates(); without, post() and
    // remove() write at once.
    void setCachedUpdates(bool on) { m_cached = on; }
    bool cachedUpdates() const { return m_cached; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }
    // The statement prepared at the first open and run again at each later one (a data set
    // opened over and over with other parameters); off: prepared at every open.
    void setPrepareOnce(bool on);

    // Field metadata (labels, widths, ...) by name, applied at every open.
    void setFieldMeta(const QList<FieldMeta> &meta);
    // A local column (the check-box "marcado" of pick lists), false/null on every row.
    void addCalculatedField(const QString &name, FieldKind kind = FieldKind::Boolean,
                            const QString &label = QString());

    void open();
    void close();
    // Runs the query again, keeps sort and filter, and returns to the same key (or row number).
    void refresh();

    // The order while no index field names are set ("codcidade": a list in key order). Rows
    // read, inserted or edited take their place in it; empty keeps the query's order.
    void setDefaultOrder(const QString &names);
    QString defaultOrder() const { return m_defaultOrder; }

    // Bulk edits (marking every row of a pick list): between beginBulk() and endBulk() no row,
    // field, current-row or state signal is sent and posted rows are not re-sorted; the
    // outermost endBulk() sends one notice of what changed. Pairs may nest.
    void beginBulk();
    void endBulk();
    bool inBulk() const { return m_bulk > 0; }
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // Fields (kept after close, so bindings can still look at them).
    int fieldCount() const { return m_fields.size(); }
    const Field &field(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    const Field *findField(const QString &name) const;
    const Field &fieldByName(const QString &name) const; // raises when absent
    Field *editableField(const QString &name);            // to adjust metadata after open

    // Navigation over the visible rows (after filter and sort). recNo is 1-based, 0 when empty.
    int recordCount() const { return m_view.size(); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int recNo() const { return m_cur + 1; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int recNo);

    // Values of the current row.
    QVariant value(const QString &name) const;
    QVariant value(int fieldIndex) const;
    QVariant oldValue(const QString &name) const; // as read from the database
    bool isNull(const QString &name) const { return value(name).isNull(); }
    QString text(const QString &name) const;       // display text
    QString editText(const QString &name) const;   // text an edit control shows
    void setValue(const QString &name, const QVariant &value);
    void setValue(int fieldIndex, const QVariant &value);
    void setText(const QString &name, const QString &text); // parses the field's text forms

    // Values of any visible row (0-based), for grids.
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;

    // Editing.
    void append();
    void edit();
    void post();
    void cancel();
    void remove(); // the current row; written at once without cached updates
    void applyUpdates();
    void cancelUpdates();
    bool updatesPending() const;

    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = 0);
    bool locate(const QString &field, const QVariant &value, LocateOptions options = 0)
    {
        return locate(field, QVariantList{value}, options);
    }

    // In-memory order: "nome DESC , codigo" (ASC when not said). Empty for the query's order.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const { return m_indexFieldNames; }

    using FilterFn = std::function<bool(const RecordView &)>;
    void setFilter(FilterFn filter);
    void clearFilter() { setFilter({}); }
    bool isFiltered() const { return bool(m_filter); }

    // A control that could not write its pending text during updateRecord reports it here;
    // post() then raises it (the first one), after every control had its turn.
    void refuseValue(const QString &message);

signals:
    void stateChanged();
    void currentChanged();
    void fieldChanged(int fieldIndex);
    // The visible rows, by their 0-based index in the view. A reset (open, close, refresh,
    // sort, filter, cancelUpdates, a bulk edit that added, removed or re-sorted rows) says
    // nothing of what was there before; the others come in pairs around one row's change.
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowAboutToBeMoved(int from, int to); // to: the row's index once moved
    void rowMoved(int from, int to);
    void rowsChanged(int first, int last);    // values of these rows changed
    void updateRecord(); // before post: controls write pending text (refuseValue on failure)

private:
    friend class RecordView;
    enum class Status { Unchanged, Modified, Inserted };
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> old;
        Status status = Status::Unchanged;
        bool operator==(const Row &) const = default;
    };

    using SortFields = QList<QPair<int, bool>>; // field, descending

    void setState(DataSetState s);
    void requireActive() const;
    void rebuildView(int keepStorageRow);
    void setCurrent(int viewIndex);
    void setCurrentStorage(int storageRow, int hint = -1); // hint: where it probably is
    const SortFields &activeOrder() const { return m_sortFields.isEmpty() ? m_defaultSortFields : m_sortFields; }
    bool lessInOrder(int storageA, int storageB) const;
    void placeInOrder(int storageRow);
    // Changes of the view with their signals (or, in a bulk edit, a note for endBulk).
    void viewInsert(int row, int storageRow);
    void viewRemoveStorage(int storageRow); // drops the storage row and its view entry
    void notifyReset();
    void notifyRowsChanged(int first, int last);
    void notifyCurrent();
    void notifyState();
    void checkedPostIfEditing();
    QVariantList keyOf(int storageRow) const;
    int storageOfCurrent() const { return m_cur >= 0 && m_cur < m_view.size() ? m_view.at(m_cur) : -1; }
    void readDefaults(Row &row);
    void writeRow(const Row &row, bool insert, Row *returned);
    void writeDelete(const Row &row);
    void applyFieldMeta();
    SortFields resolveSort(const QString &names, bool ignoreMissing) const;
    QString sqlWithPositionalParams(QStringList *order) const;

    QSqlDatabase m_db;
    QString m_sql;
    QStringList m_paramNames;
    QHash<QString, QVariant> m_params; // by lower-case name
    QString m_updateTable;
    QStringList m_keyFields;
    bool m_cached = true;
    bool m_readOnly = false;
    bool m_prepareOnce = false;
    std::unique_ptr<QSqlQuery> m_prepared; // with m_prepareOnce, for m_preparedText
    QString m_preparedText;
    QList<FieldMeta> m_meta;
    QList<Field> m_calcDefs;

    QList<Field> m_fields;
    QHash<QString, int> m_fieldIndex;
    QVector<Row> m_rows;
    QVector<Row> m_deleted;
    QVector<int> m_view;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    Row m_backup;      // the row as it was when edit/append began
    int m_editStorage = -1;
    QString m_indexFieldNames;
    SortFields m_sortFields;
    QString m_defaultOrder;
    SortFields m_defaultSortFields;
    FilterFn m_filter;
    QStringList m_refusals; // collected during updateRecord

    int m_bulk = 0;
    bool m_bulkReset = false;
    bool m_bulkResort = false;
    bool m_bulkCurrent = false;
    bool m_bulkState = false;
    int m_bulkFirst = INT_MAX;
    int m_bulkLast = -1;
};

// Keeps a data set in a bulk edit for the guard's lifetime.
class DataSetBulk
{
public:
    explicit DataSetBulk(DataSet &ds) : m_ds(ds) { m_ds.beginBulk(); }
    ~DataSetBulk();
    DataSetBulk(const DataSetBulk &) = delete;
    DataSetBulk &operator=(const DataSetBulk &) = delete;

private:
    DataSet &m_ds;
};
