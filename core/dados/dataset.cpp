/*
 * Loads a query's whole result into memory and lets it be browsed, sorted, filtered and edited
 * there. Named parameters are rewritten to $n, and fields come from the result record, the update
 * table's catalogue entry and the calculated-field definitions. Every row lives in m_rows with its
 * current values, its old values and a status. m_view lists the storage rows that pass the filter,
 * in the order in force; m_cur indexes m_view, and m_editStorage names the storage row being
 * edited. An edit goes edit/append → setValue → post, and post either keeps the change cached or
 * hands it to applyUpdates. applyUpdates writes deletes, inserts and updates in one Transacao and
 * settles the row statuses when that transaction reports its outcome. Notices pass through the
 * notify* helpers, so a DataSetBulk can fold them into one.
 */
#include "core/dados/dataset.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/formatacao.h"
#include "core/dados/metadados.h"
#include "core/dados/transacao.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <climits>
#include <memory>

namespace {

bool caractereNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Replaces every ":name" outside quotes, comments and casts with "$n", listing the names.
QString paraPosicional(const QString &sql, QStringList *nomes)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A quoted string or quoted identifier is copied whole, so a ":x" inside it stays text. A
        // doubled quote is an escaped quote, not the end: in 'a'':x' the scan goes on past ''. An
        // unclosed quote copies up to the end.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        // A line comment is copied through its newline, or to the end when there is none.
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n - 1 : j + 1;
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // Both colons of a cast are skipped together, so "x::text" is not read as the
            // parameter "text".
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) { // a cast
                out += QLatin1String("::");
                ++i;
                continue;
            }
            // A name must start with a letter or "_". A colon before anything else, such as ":1",
            // is copied as it is.
            if (i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
                int j = i + 1;
                while (j < n && caractereNome(sql.at(j)))
                    ++j;
                // One server parameter per name, so a repeated name shares its type.
                const QString nome = sql.mid(i + 1, j - i - 1);
                // Example: "a = :id or b = :ID" becomes "a = $1 or b = $1" with nomes = ["id"].
                // Matching ignores case, and the first spelling seen is the one kept.
                int k = -1;
                for (int m = 0; m < nomes->size(); ++m)
                    if (nomes->at(m).compare(nome, Qt::CaseInsensitive) == 0)
                        k = m;
                if (k < 0) {
                    nomes->append(nome);
                    k = nomes->size() - 1;
                }
                out += QLatin1Char('$') + QString::number(k + 1);
                // i stops one short of the name's end because the loop's ++i moves past it.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- RecordView

QVariant RecordView::value(const QString &field) const
{
    // RecordView reads storage row m_row directly, not through the view. A filter therefore sees
    // rows that are not in the view at the moment.
    const int i = m_ds->fieldIndex(field);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado.").arg(field));
    return m_ds->m_rows.at(m_row).values.at(i);
}

QVariant RecordView::value(int field) const
{
    // The index is the field's place in m_fields, where calculated fields follow the query's
    // columns.
    return m_ds->m_rows.at(m_row).values.at(field);
}

QString RecordView::text(const QString &field) const
{
    const int i = m_ds->fieldIndex(field);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado.").arg(field));
    // The text is built by TextoCampo in display form, with the field's format.
    return TextoCampo(m_ds->field(i), m_ds->m_rows.at(m_row).values.at(i), FormaTexto::Exibicao);
}

// ---------------------------------------------------------------- set-up

DataSet::DataSet(QObject *parent, const QSqlDatabase &db)
    : QObject(parent)
    , m_db(db)
{
}

DataSet::~DataSet() = default;

void DataSet::setDatabase(const QSqlDatabase &db)
{
    // The kept prepared statement belongs to the old connection, so it is dropped with it.
    if (isActive())
        close();
    m_prepared.reset();
    m_db = db;
}

void DataSet::setPrepareOnce(bool on)
{
    m_prepareOnce = on;
    // Turning the option off frees the kept statement at once. Turning it on takes effect at the
    // next open.
    if (!on)
        m_prepared.reset();
}

void DataSet::setSql(const QString &sql)
{
    // Any open result belongs to the old text, so it is closed.
    if (isActive())
        close();
    m_prepared.reset();
    m_sql = sql;
    m_paramNames.clear();
    // The names are collected by the same scan that open uses, so setParam can reject an unknown
    // name before the first open. Values already in m_params are kept for the new text.
    paraPosicional(sql, &m_paramNames);
}

bool DataSet::hasParam(const QString &name) const
{
    return m_paramNames.contains(name, Qt::CaseInsensitive);
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    if (!hasParam(name))
        Falhar(QStringLiteral("Parâmetro %1 não encontrado.").arg(name));
    // Values are keyed in lower case, so "ID" and "id" set the same parameter.
    m_params.insert(name.toLower(), value);
}

QVariant DataSet::param(const QString &name) const
{
    // A name never set gives an invalid QVariant, and open binds it as null.
    return m_params.value(name.toLower());
}

void DataSet::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    // Neither the table nor the keys are checked here; open does that against the catalogue.
    m_updateTable = table;
    m_keyFields = keyFields;
}

void DataSet::setFieldMeta(const QList<FieldMeta> &meta)
{
    m_meta = meta;
    // Closed, the meta waits for open, which applies it after building the fields.
    if (!m_fields.isEmpty())
        applyFieldMeta();
}

void DataSet::addCalculatedField(const QString &name, FieldKind kind, const QString &label)
{
    Field f;
    f.name = name;
    // These definitions are appended after the query's columns at each open, with their values
    // held in the row like any other field.
    f.origin = name;
    f.displayLabel = label.isEmpty() ? name : label;
    f.kind = kind;
    f.calculated = true;
    m_calcDefs.append(f);
}

Field *DataSet::editableField(const QString &name)
{
    const int i = fieldIndex(name);
    // The pointer is into m_fields, which open rebuilds: it is valid only until the next open.
    return i < 0 ? nullptr : &m_fields[i];
}

void DataSet::applyFieldMeta()
{
    // Entries naming no field are skipped. Label, width and boolean display change only when the
    // entry sets them. Visible, required, format and secret are always overwritten.
    for (const auto &m : m_meta) {
        const int i = fieldIndex(m.name);
        if (i < 0)
            continue;
        Field &f = m_fields[i];
        if (!m.label.isEmpty())
            f.displayLabel = m.label;
        if (m.width > 0)
            f.displayWidth = m.width;
        f.visible = m.visible;
        // Meta can make a field read-only but never writable. A column absent from the update
        // table stays read-only whatever the meta says.
        f.readOnly = f.readOnly || m.readOnly;
        f.required = m.required;
        f.displayFormat = m.displayFormat;
        f.secret = m.secret;
        if (!m.booleanDisplay.isEmpty())
            f.booleanDisplay = m.booleanDisplay;
    }
}

int DataSet::fieldIndex(const QString &name) const
{
    // The index is keyed in lower case, so every lookup by name ignores case.
    return m_fieldIndex.value(name.toLower(), -1);
}

const Field *DataSet::findField(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields.at(i);
}

const Field &DataSet::fieldByName(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado em %2.").arg(name, objectName()));
    return m_fields.at(i);
}

// ---------------------------------------------------------------- open / close

QString DataSet::sqlWithPositionalParams(QStringList *order) const
{
    return paraPosicional(m_sql, order);
}

void DataSet::open()
{
    // An open data set is not re-queried; refresh does that.
    if (isActive())
        return;
    // The catalogue is read first: a forward-only query must be read to its end before
    // the connection runs anything else.
    std::shared_ptr<const InfoTabela> tabela;
    if (!m_updateTable.isEmpty()) {
        tabela = MetadadosTabela(m_db, m_updateTable);
        // Every key field must be a column of the update table, or the open fails before the query
        // runs.
        if (!tabela)
            Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(m_updateTable));
        for (const auto &k : m_keyFields)
            if (!tabela->coluna(k))
                Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(k, m_updateTable));
    }

    QStringList ordem;
    const QString texto = sqlWithPositionalParams(&ordem);
    std::optional<QSqlQuery> local;
    // The kept statement is reused only when prepare-once is on, one exists and the rewritten text
    // is unchanged. Otherwise a fresh one is prepared locally and, under prepare-once, moved into
    // m_prepared, so q below refers to whichever applies.
    if (!m_prepareOnce || !m_prepared || m_preparedText != texto) {
        QSqlQuery &nova = local.emplace(m_db);
        nova.setForwardOnly(true);
        // Numeric columns arrive as double rather than as text.
        nova.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!nova.prepare(texto))
            FalharConsulta(nova, QStringLiteral("Erro ao abrir ") + objectName());
        if (m_prepareOnce) {
            m_prepared = std::make_unique<QSqlQuery>(std::move(nova));
            m_preparedText = texto;
            local.reset();
        }
    }
    QSqlQuery &q = local ? *local : *m_prepared;
    // Values are bound in the order of first appearance, matching the $1, $2, … written by
    // paraPosicional. A parameter never set binds as null.
    for (int i = 0; i < ordem.size(); ++i)
        q.bindValue(i, m_params.value(ordem.at(i).toLower()));
    if (!q.exec()) {
        try {
            FalharConsulta(q, QStringLiteral("Erro ao abrir ") + objectName());
        } catch (...) {
            // A kept statement that failed is prepared again next time (the server may have lost it).
            if (!local)
                m_prepared.reset();
            throw;
        }
    }
    // The result goes once read; a statement kept stays prepared.
    struct Fim {
        QSqlQuery &q;
        ~Fim() { q.finish(); }
    } fim{q};

    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField sf = rec.field(i);
        Field f;
        f.name = sf.name();
        f.origin = f.name;
        f.displayLabel = f.name;
        // The kind comes from the PostgreSQL type oid when known, and otherwise from the driver's
        // metatype.
        f.kind = fieldKindFromPgOid(sf.typeID());
        if (f.kind == FieldKind::Unknown)
            f.kind = fieldKindFromMetaType(sf.metaType());
        if (f.kind == FieldKind::String && sf.length() > 0)
            f.size = sf.length();
        if (tabela) {
            const ColunaTabela *c = tabela->coluna(f.name);
            // A column the update table lacks (an expression, a joined column) is neither written
            // nor editable.
            f.updatable = c != nullptr;
            f.readOnly = c == nullptr;
            if (c && f.kind == FieldKind::String && f.size == 0) {
                // The length comes from the catalogue's declared type: "character varying(40)"
                // gives 40.
                static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
                const auto m = re.match(c->tipo);
                if (m.hasMatch())
                    f.size = m.captured(1).toInt();
            }
        }
        // A name repeated in the result maps to its last column.
        m_fieldIndex.insert(f.name.toLower(), m_fields.size());
        m_fields.append(f);
    }
    const int nConsulta = m_fields.size();
    for (const auto &c : m_calcDefs) {
        // A calculated field named like a query column is dropped, so the query's column wins.
        if (m_fieldIndex.contains(c.name.toLower()))
            continue;
        m_fieldIndex.insert(c.name.toLower(), m_fields.size());
        m_fields.append(c);
    }
    applyFieldMeta();

    m_rows.clear();
    m_deleted.clear();
    while (q.next()) {
        Row r;
        r.values.resize(m_fields.size());
        for (int i = 0; i < nConsulta; ++i)
            r.values[i] = q.value(i);
        for (int i = nConsulta; i < m_fields.size(); ++i)
            if (m_fields.at(i).kind == FieldKind::Boolean)
                r.values[i] = false;
        r.old = r.values;
        m_rows.append(std::move(r));
    }
    m_state = DataSetState::Browse;
    m_editStorage = -1;
    m_cur = -1;
    try {
        // Index field names are resolved strictly. A kept order naming a field this query lacks is
        // cleared rather than failing the open.
        m_sortFields = resolveSort(m_indexFieldNames, false);
    } catch (const ErroPrx &) {
        m_indexFieldNames.clear(); // a kept order naming a field this query lacks
        m_sortFields.clear();
    }
    // The default order skips names it cannot find, so it never fails.
    m_defaultSortFields = resolveSort(m_defaultOrder, true);
    rebuildView(-1);
    setCurrent(m_view.isEmpty() ? -1 : 0);
    // setCurrent clears the flags, so bof is raised afterwards: a fresh open sits at the start.
    m_bof = true;
    notifyState();
}

void DataSet::close()
{
    if (!isActive())
        return;
    // Rows and pending changes are dropped; deletions and edits that were cached but never applied
    // are lost.
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_cur = -1;
    m_editStorage = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    notifyReset();
    notifyState();
    notifyCurrent();
}

void DataSet::refresh()
{
    requireActive();
    // An edit in progress is cancelled, not posted.
    if (isEditing())
        cancel();
    QVariantList chave;
    const int storage = storageOfCurrent();
    // The key is taken before close, because close drops the rows.
    if (storage >= 0 && !m_keyFields.isEmpty())
        chave = keyOf(storage);
    const int rec = recNo();
    // One reset for the views, not a close and an open.
    DataSetBulk lote(*this);
    close();
    open();
    bool achou = false;
    if (!chave.isEmpty())
        achou = locate(m_keyFields.join(QLatin1Char(';')), chave);
    if (!achou && rec > 0)
        moveTo(std::min(rec, recordCount()));
}

void DataSet::setDefaultOrder(const QString &names)
{
    m_defaultOrder = names;
    // Before the first open there are no fields to resolve; open resolves the names then.
    m_defaultSortFields = m_fields.isEmpty() ? SortFields() : resolveSort(names, true);
    // The view is re-sorted only while no index field names are resolved.
    if (isActive() && m_sortFields.isEmpty()) {
        checkedPostIfEditing();
        rebuildView(storageOfCurrent());
    }
}

// ---------------------------------------------------------------- bulk edits and signals

void DataSet::beginBulk()
{
    // Calls nest. Only the outermost one clears the pending flags; INT_MAX and -1 mark an empty
    // range.
    if (m_bulk++ > 0)
        return;
    m_bulkReset = m_bulkResort = m_bulkCurrent = m_bulkState = false;
    m_bulkFirst = INT_MAX;
    m_bulkLast = -1;
}

void DataSet::endBulk()
{
    // An unbalanced end is ignored, and only the outermost end emits.
    if (m_bulk <= 0 || --m_bulk > 0)
        return;
    const bool mudou = m_bulkReset || m_bulkResort || m_bulkLast >= 0;
    if (m_bulkResort && isActive()) {
        // The counter is already zero here, so rebuildView emits directly.
        rebuildView(storageOfCurrent()); // emits the reset and the current row
    } else {
        if (m_bulkReset || m_bulkResort)
            emit rowsReset();
        else if (m_bulkLast >= 0)
            emit rowsChanged(m_bulkFirst, std::min(m_bulkLast, int(m_view.size()) - 1));
        if (m_bulkCurrent || mudou)
            emit currentChanged();
    }
    if (m_bulkState)
        emit stateChanged();
}

DataSetBulk::~DataSetBulk()
{
    try {
        m_ds.endBulk();
    } catch (...) {
        // The receivers of the closing notice guard themselves; nothing may leave a destructor.
    }
}

void DataSet::notifyReset()
{
    if (m_bulk > 0)
        m_bulkReset = true;
    else
        emit rowsReset();
}

void DataSet::notifyRowsChanged(int first, int last)
{
    // An empty or reversed range is ignored. A row not in the view comes as -1 and so sends
    // nothing.
    if (first < 0 || last < first)
        return;
    if (m_bulk > 0) {
        m_bulkFirst = std::min(m_bulkFirst, first);
        m_bulkLast = std::max(m_bulkLast, last);
    } else {
        emit rowsChanged(first, last);
    }
}

void DataSet::notifyCurrent()
{
    if (m_bulk > 0)
        m_bulkCurrent = true;
    else
        emit currentChanged();
}

void DataSet::notifyState()
{
    if (m_bulk > 0)
        m_bulkState = true;
    else
        emit stateChanged();
}

void DataSet::viewInsert(int row, int storageRow)
{
    // The position is clamped to 0…size, so any value lands inside the view.
    row = std::clamp(row, 0, int(m_view.size()));
    if (m_bulk > 0) {
        // Inside a batch, per-row signals are replaced by the final reset.
        m_bulkReset = true;
        m_view.insert(row, storageRow);
        return;
    }
    emit rowAboutToBeInserted(row);
    m_view.insert(row, storageRow);
    emit rowInserted(row);
}

void DataSet::viewRemoveStorage(int storageRow)
{
    const int v = m_view.indexOf(storageRow);
    if (v >= 0 && m_bulk == 0)
        emit rowAboutToBeRemoved(v);
    m_rows.remove(storageRow);
    if (v >= 0)
        m_view.remove(v);
    // Storage rows above the removed one shift down, so every view entry past it is lowered to
    // keep naming the same row. Example: removing storage 2 from the view [5, 2, 3] leaves [4, 2].
    for (int &x : m_view)
        if (x > storageRow)
            --x;
    // A row hidden by the filter goes without any signal.
    if (v < 0)
        return;
    if (m_bulk > 0)
        m_bulkReset = true;
    else
        emit rowRemoved(v);
}

// ---------------------------------------------------------------- state and navigation

void DataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    notifyState();
}

void DataSet::requireActive() const
{
    if (!isActive())
        Falhar(QStringLiteral("Operação não permitida: %1 está fechado.").arg(objectName()));
}

void DataSet::checkedPostIfEditing()
{
    // Every move posts the edit first. A refused post raises and leaves the cursor where it was.
    if (isEditing())
        post();
}

// The view's order: the sort fields (case-insensitive first), then the row's place in storage,
// so that equal rows keep the query's order and every row has exactly one place.
bool DataSet::lessInOrder(int a, int b) const
{
    for (const auto &[campo, desc] : activeOrder()) {
        const QVariant &va = m_rows.at(a).values.at(campo);
        const QVariant &vb = m_rows.at(b).values.at(campo);
        // Texts equal when case is ignored ("abc", "ABC") are then ordered by the case-sensitive
        // comparison. Only fully equal rows reach the storage tiebreak, which gives std::sort the
        // strict order it needs.
        int c = CompararValores(va, vb, true);
        if (c == 0)
            c = CompararValores(va, vb, false);
        if (c != 0)
            return desc ? c > 0 : c < 0;
    }
    return a < b;
}

void DataSet::rebuildView(int keepStorageRow)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        // The row being edited stays visible even when the filter rejects it.
        if (m_filter && i != m_editStorage && !m_filter(RecordView(this, i)))
            continue;
        m_view.append(i);
    }
    if (!activeOrder().isEmpty())
        std::sort(m_view.begin(), m_view.end(), [this](int a, int b) { return lessInOrder(a, b); });
    int novo = -1;
    if (keepStorageRow >= 0)
        novo = m_view.indexOf(keepStorageRow);
    // When the kept row is gone, the cursor keeps its old place, cut to the view.
    if (novo < 0 && !m_view.isEmpty())
        novo = std::clamp(m_cur, 0, int(m_view.size()) - 1);
    // m_cur is cleared before the reset, so receivers never see an index from the old view.
    m_cur = -1;
    notifyReset();
    setCurrent(novo);
}

// Moves a posted row to its place in the order in force (the current row stays on its row).
void DataSet::placeInOrder(int storageRow)
{
    if (activeOrder().isEmpty())
        return;
    // Inside a batch, one full re-sort at the end replaces the moves.
    if (m_bulk > 0) {
        m_bulkResort = true;
        return;
    }
    const int n = m_view.size();
    const int de = m_cur >= 0 && m_cur < n && m_view.at(m_cur) == storageRow ? m_cur : m_view.indexOf(storageRow);
    if (de < 0)
        return;
    // Its place among the other rows, which are in order.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int meio = (lo + hi) / 2;
        // The search runs over the other n−1 rows, skipping the moved one: index meio is view
        // position meio before de and meio+1 from de on. Example: view [A, C, D, B] with B at de =
        // 3: meio = 1 looks at C, not less, so hi = 1; meio = 0 looks at A, less, so lo = 1; para
        // = 1.
        if (lessInOrder(m_view.at(meio < de ? meio : meio + 1), storageRow))
            lo = meio + 1;
        else
            hi = meio;
    }
    const int para = lo;
    if (para == de)
        return;
    int atual = m_cur;
    // The cursor follows its row. Example: de = 0, para = 3, cursor 2: the row before it moved
    // past it, so the cursor becomes 1.
    if (atual == de)
        atual = para;
    else if (de < atual && atual <= para)
        --atual;
    else if (para <= atual && atual < de)
        ++atual;
    emit rowAboutToBeMoved(de, para);
    m_view.remove(de);
    m_view.insert(para, storageRow);
    emit rowMoved(de, para);
    setCurrent(atual);
}

void DataSet::setCurrent(int viewIndex)
{
    m_cur = viewIndex;
    // As in a "while not Eof do ... Next" loop: reaching the last row is not the end yet;
    // only a move past it (or last()) is. An empty set is at both ends.
    m_bof = m_cur < 0;
    m_eof = m_cur < 0;
    notifyCurrent();
}

void DataSet::setCurrentStorage(int storageRow, int hint)
{
    int v = -1;
    // The hint also covers a row that was moved: a stale hint falls back to searching.
    if (hint >= 0 && hint < m_view.size() && m_view.at(hint) == storageRow)
        v = hint; // the usual case: nothing moved, and no search of a long list
    else if (storageRow >= 0)
        v = m_view.indexOf(storageRow);
    // A row no longer in the view leaves the cursor at its old index, cut to the view's last row.
    setCurrent(v >= 0 ? v : std::min(m_cur, int(m_view.size()) - 1));
}

void DataSet::first()
{
    requireActive();
    checkedPostIfEditing();
    setCurrent(m_view.isEmpty() ? -1 : 0);
    // bof is set after setCurrent, which clears it. Likewise eof in last.
    m_bof = true;
}

void DataSet::last()
{
    requireActive();
    checkedPostIfEditing();
    setCurrent(m_view.size() - 1);
    m_eof = true;
}

void DataSet::next()
{
    requireActive();
    checkedPostIfEditing();
    // On the last row, or in an empty view where m_cur is −1, the cursor stays put and only eof is
    // raised. A "while not Eof" loop thus handles the last row once, then stops.
    if (m_cur < m_view.size() - 1) {
        setCurrent(m_cur + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive();
    checkedPostIfEditing();
    if (m_cur > 0) {
        setCurrent(m_cur - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool DataSet::moveTo(int recNo)
{
    requireActive();
    // Record numbers start at 1. A number out of range returns false and leaves the cursor alone.
    if (recNo < 1 || recNo > m_view.size())
        return false;
    // Asking for the current row neither posts nor notifies.
    if (recNo - 1 == m_cur)
        return true;
    // Posting may move the edited row to its sorted place: go to the row asked for, wherever
    // it is then.
    const int destino = m_view.at(recNo - 1);
    checkedPostIfEditing();
    setCurrentStorage(destino, recNo - 1);
    return true;
}

// ---------------------------------------------------------------- values

QVariant DataSet::value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        Falhar(QStringLiteral("Campo inexistente em %1.").arg(objectName()));
    const int s = storageOfCurrent();
    // With no current row, as in an empty view, the value is an invalid QVariant.
    return s < 0 ? QVariant() : m_rows.at(s).values.at(fieldIndex);
}

QVariant DataSet::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado em %2.").arg(name, objectName()));
    return value(i);
}

QVariant DataSet::oldValue(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado em %2.").arg(name, objectName()));
    const int s = storageOfCurrent();
    // These are the values as read or as last applied. An appended row's old values are all null.
    return s < 0 ? QVariant() : m_rows.at(s).old.at(i);
}

QString DataSet::text(const QString &name) const
{
    return TextoCampo(fieldByName(name), value(name), FormaTexto::Exibicao);
}

QString DataSet::editText(const QString &name) const
{
    return TextoCampo(fieldByName(name), value(name), FormaTexto::Edicao);
}

void DataSet::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado em %2.").arg(name, objectName()));
    setValue(i, v);
}

void DataSet::setValue(int i, const QVariant &v)
{
    requireActive();
    if (!isEditing())
        Falhar(QStringLiteral("%1 não está em modo de edição ou inserção.").arg(objectName()));
    const Field &f = m_fields.at(i);
    if (f.readOnly)
        Falhar(QStringLiteral("O campo %1 não pode ser modificado.").arg(f.label()));
    const QVariant novo = ConverterValor(f, v);
    // The value goes to the row being edited, which may not be the cursor row.
    QVariant &atual = m_rows[m_editStorage].values[i];
    // A value already equal, with the same nullness and type, changes nothing and sends no
    // signals.
    if (atual.isNull() == novo.isNull() && CompararValores(atual, novo, false) == 0 && atual.metaType() == novo.metaType())
        return;
    atual = novo;
    // fieldChanged is not emitted inside a batch, and it is not sent later either.
    if (m_bulk == 0)
        emit fieldChanged(i);
    // When the row is filtered out, linha is −1 and the notice is dropped.
    const int linha = storageOfCurrent() == m_editStorage ? m_cur : m_view.indexOf(m_editStorage);
    notifyRowsChanged(linha, linha);
}

void DataSet::setText(const QString &name, const QString &text)
{
    setValue(name, ValorDoTexto(fieldByName(name), text));
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= m_view.size() || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    return m_rows.at(m_view.at(row)).values.at(fieldIndex);
}

QString DataSet::displayTextAt(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    return TextoCampo(m_fields.at(fieldIndex), valueAt(row, fieldIndex), FormaTexto::Exibicao);
}

// ---------------------------------------------------------------- editing

void DataSet::readDefaults(Row &row)
{
    if (m_updateTable.isEmpty())
        return;
    const auto tabela = MetadadosTabela(m_db, m_updateTable);
    if (!tabela)
        return;
    QStringList expressoes;
    QList<int> campos;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (!f.updatable)
            continue;
        const ColunaTabela *c = tabela->coluna(f.name);
        // Only writable fields whose column has a default are read. Non-updatable fields keep
        // their nulls.
        if (c && !c->padrao.isEmpty()) {
            expressoes << c->padrao; // from the catalogue, never from user data
            campos << i;
        }
    }
    if (expressoes.isEmpty())
        return;
    QSqlQuery q(m_db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    // All defaults run in one SELECT on the server at append time, so an expression such as
    // nextval is consumed even if the insert is then cancelled.
    if (!q.exec(QStringLiteral("SELECT ") + expressoes.join(QLatin1String(", "))) || !q.next())
        Falhar(QStringLiteral("Erro ao obter os valores padrão de %1: %2").arg(m_updateTable, q.lastError().text()));
    for (int k = 0; k < campos.size(); ++k)
        row.values[campos.at(k)] = ConverterValor(m_fields.at(campos.at(k)), q.value(k));
}

void DataSet::append()
{
    requireActive();
    if (m_readOnly)
        Falhar(QStringLiteral("%1 é somente leitura.").arg(objectName()));
    checkedPostIfEditing();
    Row r;
    r.values.resize(m_fields.size());
    // Null old values make the insert write every writable column.
    r.old.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).calculated && m_fields.at(i).kind == FieldKind::Boolean)
            r.values[i] = false;
    // Defaults are filled now, because the INSERT sends every writable column, nulls included, and
    // a null sent would override the server's default.
    readDefaults(r);
    r.status = Status::Inserted;
    m_rows.append(r);
    m_backup = r;
    m_editStorage = m_rows.size() - 1;
    // The new row goes at the end of the view whatever the order. Posting moves it to its place.
    viewInsert(m_view.size(), m_editStorage);
    setCurrent(m_view.size() - 1);
    m_eof = true;
    setState(DataSetState::Insert);
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_readOnly)
        Falhar(QStringLiteral("%1 é somente leitura.").arg(objectName()));
    const int s = storageOfCurrent();
    if (s < 0)
        Falhar(QStringLiteral("Não há registro para alterar."));
    // The whole row, status and old values included, is kept for cancel.
    m_backup = m_rows.at(s);
    m_editStorage = s;
    setState(DataSetState::Edit);
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    m_refusals.clear();
    // Receivers of updateRecord veto by calling refuseValue. The first refusal is raised and the
    // edit stays open.
    emit updateRecord();
    if (!m_refusals.isEmpty()) {
        const QString recusa = m_refusals.first();
        m_refusals.clear();
        Falhar(recusa);
    }
    Row &r = m_rows[m_editStorage];
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        // A required field fails when null, or when it is text and empty.
        if (f.required && (r.values.at(i).isNull() || (isTextKind(f.kind) && r.values.at(i).toString().isEmpty())))
            Falhar(QStringLiteral("O campo %1 deve ser informado.").arg(f.label()));
    }
    // Editing a row marks it Modified only when some value differs from the one read. An inserted
    // or already modified row keeps its status.
    if (m_state == DataSetState::Edit && r.status == Status::Unchanged) {
        for (int i = 0; i < m_fields.size(); ++i) {
            const QVariant &a = r.values.at(i), &b = r.old.at(i);
            if (a.isNull() != b.isNull() || CompararValores(a, b, false) != 0) {
                r.status = Status::Modified;
                break;
            }
        }
    }
    if (!m_cached) {
        // applyUpdates posts again with m_cached set, so this branch is not reached twice.
        applyUpdates(); // posts through the path that restores the edit on failure
        return;
    }
    const int postada = m_editStorage;
    // The edit ends before the move, so the re-sort treats the row like any other.
    m_editStorage = -1;
    placeInOrder(postada);
    setState(DataSetState::Browse);
}

void DataSet::refuseValue(const QString &message)
{
    m_refusals.append(message);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    const int s = m_editStorage;
    m_editStorage = -1;
    if (m_state == DataSetState::Insert) {
        const int cur = m_cur;
        viewRemoveStorage(s);
        m_state = DataSetState::Browse;
        // The cursor goes to the row before the cancelled insert, or to the first row.
        setCurrent(m_view.isEmpty() ? -1 : std::clamp(cur - 1, 0, int(m_view.size()) - 1));
        notifyState();
        return;
    }
    // The backup restores values, old values and status together.
    m_rows[s] = m_backup;
    m_state = DataSetState::Browse;
    const int v = storageOfCurrent() == s ? m_cur : m_view.indexOf(s);
    notifyRowsChanged(v, v);
    notifyCurrent();
    notifyState();
}

void DataSet::remove()
{
    requireActive();
    if (m_readOnly)
        Falhar(QStringLiteral("%1 é somente leitura.").arg(objectName()));
    if (m_state == DataSetState::Insert) {
        // Deleting a row that was never posted only cancels it.
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    const int s = storageOfCurrent();
    if (s < 0)
        Falhar(QStringLiteral("Não há registro para excluir."));
    const Row linha = m_rows.at(s);
    const int cur = m_cur;
    // An inserted row not yet written only leaves memory; any other row waits in m_deleted for a
    // DELETE.
    if (linha.status != Status::Inserted)
        m_deleted.append(linha);
    viewRemoveStorage(s);
    setCurrent(m_view.isEmpty() ? -1 : std::min(cur, int(m_view.size()) - 1));
    if (!m_cached && linha.status != Status::Inserted) {
        try {
            applyUpdates();
        } catch (...) {
            // On a failed write the row returns to its storage index, the entries at or past it
            // shift up again, and it takes its old view position and the cursor.
            m_deleted.removeAll(linha);
            m_rows.insert(s, linha);
            for (int &v : m_view)
                if (v >= s)
                    ++v;
            viewInsert(cur, s);
            setCurrent(m_view.indexOf(s));
            throw;
        }
    }
}

bool DataSet::updatesPending() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).status != Status::Unchanged && !(m_state == DataSetState::Insert && i == m_editStorage))
            return true;
    return false;
}

QVariantList DataSet::keyOf(int storageRow) const
{
    QVariantList l;
    for (const auto &k : m_keyFields) {
        const int i = fieldIndex(k);
        // A key field the result lacks gives null.
        l << (i < 0 ? QVariant() : m_rows.at(storageRow).values.at(i));
    }
    return l;
}

void DataSet::writeDelete(const Row &row)
{
    const auto tabela = MetadadosTabela(m_db, m_updateTable);
    QStringList cond;
    QVariantList valores;
    for (const auto &k : m_keyFields) {
        const int i = fieldIndex(k);
        if (i < 0)
            Falhar(QStringLiteral("Campo chave %1 não encontrado em %2.").arg(k, objectName()));
        cond << IdentificadorSql(tabela->coluna(k)->nome) + QStringLiteral(" = ?");
        // Old values identify the row, so a key changed in memory but not yet written still finds
        // the stored row.
        valores << row.old.at(i);
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(IdentificadorSql(tabela->nome), cond.join(QLatin1String(" AND "))));
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        FalharConsulta(q, QStringLiteral("Erro ao excluir de ") + m_updateTable);
    // A DELETE that touched nothing means the row is gone, and that raises.
    if (q.numRowsAffected() == 0)
        Falhar(QStringLiteral("O registro de %1 não foi encontrado para exclusão: pode ter sido excluído por outro usuário.").arg(m_updateTable));
}

void DataSet::writeRow(const Row &row, bool insert, Row *returned)
{
    const auto tabela = MetadadosTabela(m_db, m_updateTable);
    QStringList colunas;
    QList<int> campos;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (!f.updatable || f.calculated)
            continue;
        // An update sends only columns whose value differs from the old one. When nothing differs,
        // no statement runs.
        if (!insert) {
            const QVariant &a = row.values.at(i), &b = row.old.at(i);
            if (a.isNull() == b.isNull() && CompararValores(a, b, false) == 0)
                continue;
        }
        colunas << IdentificadorSql(tabela->coluna(f.name)->nome);
        campos << i;
    }
    if (campos.isEmpty() && !insert)
        return;
    QStringList retorno;
    QList<int> camposRetorno;
    // RETURNING reads back every writable column, so values set by the server (defaults, triggers)
    // come into the row.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).updatable && !m_fields.at(i).calculated) {
            retorno << IdentificadorSql(tabela->coluna(m_fields.at(i).name)->nome);
            camposRetorno << i;
        }
    QString texto;
    QVariantList valores;
    // Values follow the "?" order: the SET values first, then the keys from the old values.
    for (int i : campos)
        valores << row.values.at(i);
    if (insert) {
        QStringList marcas;
        for (int k = 0; k < campos.size(); ++k)
            marcas << QStringLiteral("?");
        // An insert with no writable column uses DEFAULT VALUES.
        texto = campos.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(IdentificadorSql(tabela->nome))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(IdentificadorSql(tabela->nome), colunas.join(QLatin1String(", ")), marcas.join(QLatin1String(", ")));
    } else {
        QStringList sets;
        for (const auto &c : colunas)
            sets << c + QStringLiteral(" = ?");
        QStringList cond;
        for (const auto &k : m_keyFields) {
            const int i = fieldIndex(k);
            if (i < 0)
                Falhar(QStringLiteral("Campo chave %1 não encontrado em %2.").arg(k, objectName()));
            cond << IdentificadorSql(tabela->coluna(k)->nome) + QStringLiteral(" = ?");
            valores << row.old.at(i);
        }
        if (cond.isEmpty())
            Falhar(QStringLiteral("%1 não tem campo chave para gravar as alterações.").arg(objectName()));
        texto = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(IdentificadorSql(tabela->nome), sets.join(QLatin1String(", ")), cond.join(QLatin1String(" AND ")));
    }
    if (!retorno.isEmpty())
        texto += QStringLiteral(" RETURNING ") + retorno.join(QLatin1String(", "));
    QSqlQuery q(m_db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(texto))
        FalharConsulta(q, QStringLiteral("Erro ao gravar em ") + m_updateTable);
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        FalharConsulta(q, QStringLiteral("Erro ao gravar em ") + m_updateTable);
    if (!retorno.isEmpty()) {
        // An UPDATE that matched no row returns nothing, and that is raised as a missing row.
        if (!q.next())
            Falhar(QStringLiteral("O registro de %1 não foi encontrado para alteração: pode ter sido excluído por outro usuário.").arg(m_updateTable));
        for (int k = 0; k < camposRetorno.size(); ++k)
            returned->values[camposRetorno.at(k)] = q.value(k);
    }
}

void DataSet::applyUpdates()
{
    requireActive();
    const DataSetState antes = m_state;
    const Row backup = m_backup;
    const int storageEditado = m_editStorage;
    bool postou = false;
    if (isEditing()) {
        const bool cached = m_cached;
        // With m_cached set, post only posts and does not call back here.
        m_cached = true; // post only; this routine writes
        try {
            post();
        } catch (...) {
            m_cached = cached;
            throw;
        }
        m_cached = cached;
        postou = true;
    }
    if (!updatesPending())
        return;

    QPointer<DataSet> self(this);
    // restaurar puts the posted row back into edit, in its former state, so the user can fix it
    // and post again. A data set destroyed meanwhile (the QPointer) or a storage index no longer
    // present ends it without effect.
    auto restaurar = [self, antes, backup, storageEditado, postou]() {
        if (!self || !postou || !self->isActive() || storageEditado >= self->m_rows.size())
            return;
        self->m_backup = backup;
        self->m_editStorage = storageEditado;
        int v = self->m_view.indexOf(storageEditado);
        if (v < 0) {
            v = self->m_view.size();
            self->viewInsert(v, storageEditado);
        }
        self->setCurrent(v);
        self->setState(antes);
    };
    if (m_updateTable.isEmpty()) {
        // Without an update table, only real changes fail: rows added or deleted, or differences
        // in non-calculated fields. Changes to calculated fields alone go through.
        bool precisa = !m_deleted.isEmpty();
        for (const auto &r : m_rows)
            if (r.status == Status::Inserted)
                precisa = true;
        for (const auto &r : m_rows) {
            if (r.status != Status::Modified)
                continue;
            for (int i = 0; i < m_fields.size(); ++i)
                if (!m_fields.at(i).calculated && CompararValores(r.values.at(i), r.old.at(i), false) != 0)
                    precisa = true;
        }
        if (precisa) {
            restaurar();
            Falhar(QStringLiteral("%1 não tem tabela de atualização definida.").arg(objectName()));
        }
    }

    // Values read back by a write that is then rolled back must not stay: a retry would take
    // them for changes of ours and write them over what others saved meanwhile.
    auto substituidos = std::make_shared<QList<QPair<int, QVector<QVariant>>>>();
    bool registrado = false;
    try {
        Transacao t(m_db);
        // Statuses are settled in this callback rather than after confirmar, with ok telling the
        // outcome. On failure, values read back are undone and the edit restored. On success, each
        // row becomes unchanged with old set to its values, except a row still being inserted.
        Transacao::aoConcluir(m_db, [self, restaurar, substituidos](bool ok) {
            if (!self)
                return;
            if (!ok) {
                for (const auto &[linha, valores] : std::as_const(*substituidos)) {
                    if (linha >= self->m_rows.size())
                        continue;
                    self->m_rows[linha].values = valores;
                    const int v = self->m_view.indexOf(linha);
                    self->notifyRowsChanged(v, v);
                }
                restaurar();
                return;
            }
            for (auto &r : self->m_rows) {
                if (r.status == Status::Unchanged)
                    continue;
                if (self->m_state == DataSetState::Insert && &r == &self->m_rows[self->m_editStorage])
                    continue;
                r.status = Status::Unchanged;
                r.old = r.values;
            }
            self->m_deleted.clear();
        });
        // From here the callback does the restoring on failure; before this, the catch does.
        // Either way, restaurar runs once.
        registrado = true;
        if (!m_updateTable.isEmpty()) {
            for (const auto &r : m_deleted)
                writeDelete(r);
            // The storage-to-view map is built on the first row that changed, avoiding one indexOf
            // per row.
            QVector<int> naVista; // view index of each row, made when first needed
            for (int i = 0; i < m_rows.size(); ++i) {
                Row &r = m_rows[i];
                if (r.status == Status::Unchanged)
                    continue;
                Row devolvida = r;
                writeRow(r, r.status == Status::Inserted, &devolvida);
                // Only rows the server changed are recorded, so that a rollback can put back the
                // values sent.
                if (devolvida.values != r.values) {
                    substituidos->append({i, r.values});
                    r.values = devolvida.values;
                    if (naVista.isEmpty()) {
                        naVista.fill(-1, m_rows.size());
                        for (int v = 0; v < m_view.size(); ++v)
                            naVista[m_view.at(v)] = v;
                    }
                    notifyRowsChanged(naVista.at(i), naVista.at(i));
                }
            }
        }
        t.confirmar();
    } catch (...) {
        if (!registrado)
            restaurar();
        throw;
    }
}

void DataSet::cancelUpdates()
{
    if (!isActive())
        return;
    if (isEditing())
        cancel();
    // Deleted rows come back at the end of storage; the rebuild then gives them their place in the
    // order in force.
    for (const auto &r : m_deleted) {
        Row d = r;
        m_rows.append(d);
    }
    m_deleted.clear();
    // The loop runs backwards so that removing an inserted row does not move rows still to be
    // visited.
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        Row &r = m_rows[i];
        if (r.status == Status::Inserted) {
            m_rows.remove(i);
            continue;
        }
        r.values = r.old;
        r.status = Status::Unchanged;
    }
    rebuildView(-1);
}

// ---------------------------------------------------------------- locate, sort, filter

bool DataSet::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    requireActive();
    // Field names may be separated by ";" or ",".
    const QStringList nomes = fields.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    if (nomes.size() != values.size())
        Falhar(QStringLiteral("Locate: número de campos e de valores diferente."));
    QList<int> idx;
    QVariantList procurados;
    for (int k = 0; k < nomes.size(); ++k) {
        const Field &f = fieldByName(nomes.at(k).trimmed());
        idx << fieldIndex(f.name);
        // Text fields compare as strings. Other values are converted to the field's kind, and a
        // value that will not convert means no match rather than an error.
        if (isTextKind(f.kind)) {
            procurados << (values.at(k).isNull() ? QVariant() : QVariant(values.at(k).toString()));
            continue;
        }
        try {
            procurados << ConverterValor(f, values.at(k));
        } catch (const ErroPrx &) {
            return false;
        }
    }
    const bool ci = options & LocateCaseInsensitive;
    const bool parcial = options & LocatePartialKey;
    for (int v = 0; v < m_view.size(); ++v) {
        const Row &r = m_rows.at(m_view.at(v));
        bool igual = true;
        for (int k = 0; k < idx.size() && igual; ++k) {
            const QVariant &a = r.values.at(idx.at(k));
            const QVariant &b = procurados.at(k);
            // A null matches only a null.
            if (a.isNull() || b.isNull()) {
                igual = a.isNull() && b.isNull();
            } else if (isTextKind(m_fields.at(idx.at(k)).kind)) {
                const auto cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                // Partial means prefix: "jo" with case ignored finds "João".
                igual = parcial ? a.toString().startsWith(b.toString(), cs) : a.toString().compare(b.toString(), cs) == 0;
            } else {
                igual = CompararValores(a, b, false) == 0;
            }
        }
        if (igual) {
            // The first matching row in view order wins. Finding the current row neither posts nor
            // moves.
            if (v != m_cur) {
                const int achada = m_view.at(v);
                checkedPostIfEditing(); // may move the edited row
                setCurrentStorage(achada, v);
            }
            return true;
        }
    }
    return false;
}

DataSet::SortFields DataSet::resolveSort(const QString &names, bool ignoreMissing) const
{
    SortFields campos;
    // Example: "nome desc, codigo" gives (nome, descending), (codigo, ascending). Any second word
    // but DESC means ascending.
    const QStringList partes = names.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto &p : partes) {
        const QStringList t = p.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.isEmpty())
            continue;
        const int i = fieldIndex(t.at(0));
        if (i < 0) {
            if (ignoreMissing)
                continue;
            Falhar(QStringLiteral("Campo %1 não encontrado em %2.").arg(t.at(0), objectName()));
        }
        const bool desc = t.size() > 1 && t.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        campos.append({i, desc});
    }
    return campos;
}

void DataSet::setIndexFieldNames(const QString &names)
{
    const QString anterior = m_indexFieldNames;
    m_indexFieldNames = names;
    // Before the first open the names are only stored, and open resolves them.
    if (m_fields.isEmpty())
        return; // resolved when the data set opens
    try {
        m_sortFields = resolveSort(names, false);
    } catch (...) {
        // An unknown name keeps the previous order, both the names and the resolved fields.
        m_indexFieldNames = anterior;
        throw;
    }
    if (isActive()) {
        checkedPostIfEditing();
        rebuildView(storageOfCurrent());
    }
}

void DataSet::setFilter(FilterFn filter)
{
    m_filter = std::move(filter);
    if (isActive()) {
        // The edit is posted before the filter applies, so the filter sees the posted values.
        checkedPostIfEditing();
        rebuildView(storageOfCurrent());
    }
}
