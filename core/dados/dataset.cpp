#include "core/dados/dataset.h"

#include "core/base/erros.h"
#include "core/dados/metadados.h"
#include "core/dados/transacao.h"

#include <QDate>
#include <QDateTime>
#include <QCollator>
#include <QLocale>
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
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) { // a cast
                out += QLatin1String("::");
                ++i;
                continue;
            }
            if (i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
                int j = i + 1;
                while (j < n && caractereNome(sql.at(j)))
                    ++j;
                // One server parameter per name, so a repeated name shares its type.
                const QString nome = sql.mid(i + 1, j - i - 1);
                int k = -1;
                for (int m = 0; m < nomes->size(); ++m)
                    if (nomes->at(m).compare(nome, Qt::CaseInsensitive) == 0)
                        k = m;
                if (k < 0) {
                    nomes->append(nome);
                    k = nomes->size() - 1;
                }
                out += QLatin1Char('$') + QString::number(k + 1);
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString rotuloCampo(const Field &f)
{
    return f.displayLabel.isEmpty() ? f.name : f.displayLabel;
}

[[noreturn]] void valorInvalido(const Field &f, const QString &texto)
{
    Falhar(QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(texto, rotuloCampo(f)));
}

double textoParaReal(const Field &f, const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1String("R$")).remove(QLatin1Char(' '));
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        valorInvalido(f, texto);
    return d;
}

int casasDecimais(const QString &formato)
{
    const int p = formato.lastIndexOf(QLatin1Char('.'));
    if (p < 0)
        return -1;
    int n = 0;
    for (int i = p + 1; i < formato.size() && (formato.at(i) == QLatin1Char('0') || formato.at(i) == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

QString agrupar(const QString &inteiro)
{
    QString s = inteiro;
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo)
        s.remove(0, 1);
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + s : s;
}

bool ehNumero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool ehInteiro(const QVariant &v)
{
    return ehNumero(v) && v.metaType().id() != QMetaType::Double && v.metaType().id() != QMetaType::Float;
}

} // namespace

// ---------------------------------------------------------------- RecordView

QVariant RecordView::value(const QString &field) const
{
    const int i = m_ds->fieldIndex(field);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado.").arg(field));
    return m_ds->m_rows.at(m_row).values.at(i);
}

QString RecordView::text(const QString &field) const
{
    const int i = m_ds->fieldIndex(field);
    if (i < 0)
        Falhar(QStringLiteral("Campo %1 não encontrado.").arg(field));
    return DataSet::formatValue(m_ds->field(i), m_ds->m_rows.at(m_row).values.at(i), false);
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
    if (isActive())
        close();
    m_db = db;
}

void DataSet::setSql(const QString &sql)
{
    if (isActive())
        close();
    m_sql = sql;
    m_paramNames.clear();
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
    m_params.insert(name.toLower(), value);
}

QVariant DataSet::param(const QString &name) const
{
    return m_params.value(name.toLower());
}

void DataSet::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    m_updateTable = table;
    m_keyFields = keyFields;
}

void DataSet::setFieldMeta(const QList<FieldMeta> &meta)
{
    m_meta = meta;
    if (!m_fields.isEmpty())
        applyFieldMeta();
}

void DataSet::addCalculatedField(const QString &name, FieldKind kind, const QString &label)
{
    Field f;
    f.name = name;
    f.origin = name;
    f.displayLabel = label.isEmpty() ? name : label;
    f.kind = kind;
    f.calculated = true;
    m_calcDefs.append(f);
}

Field *DataSet::editableField(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields[i];
}

void DataSet::applyFieldMeta()
{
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
    if (isActive())
        return;
    // The catalogue is read first: a forward-only query must be read to its end before
    // the connection runs anything else.
    std::shared_ptr<const InfoTabela> tabela;
    if (!m_updateTable.isEmpty()) {
        tabela = MetadadosTabela(m_db, m_updateTable);
        if (!tabela)
            Falhar(QStringLiteral("Tabela %1 não encontrada no banco de dados.").arg(m_updateTable));
        for (const auto &k : m_keyFields)
            if (!tabela->coluna(k))
                Falhar(QStringLiteral("Coluna %1 não encontrada na tabela %2.").arg(k, m_updateTable));
    }

    QStringList ordem;
    const QString texto = sqlWithPositionalParams(&ordem);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(texto))
        Falhar(QStringLiteral("Erro ao abrir %1: %2").arg(objectName(), q.lastError().text()));
    for (const auto &n : ordem)
        q.addBindValue(m_params.value(n.toLower()));
    if (!q.exec())
        Falhar(QStringLiteral("Erro ao abrir %1: %2").arg(objectName(), q.lastError().text()));

    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField sf = rec.field(i);
        Field f;
        f.name = sf.name();
        f.origin = f.name;
        f.displayLabel = f.name;
        f.kind = fieldKindFromPgOid(sf.typeID());
        if (f.kind == FieldKind::Unknown)
            f.kind = fieldKindFromMetaType(sf.metaType());
        if (f.kind == FieldKind::String && sf.length() > 0)
            f.size = sf.length();
        if (tabela) {
            const ColunaTabela *c = tabela->coluna(f.name);
            f.updatable = c != nullptr;
            f.readOnly = c == nullptr;
            if (c && f.kind == FieldKind::String && f.size == 0) {
                static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
                const auto m = re.match(c->tipo);
                if (m.hasMatch())
                    f.size = m.captured(1).toInt();
            }
        }
        m_fieldIndex.insert(f.name.toLower(), m_fields.size());
        m_fields.append(f);
    }
    const int nConsulta = m_fields.size();
    for (const auto &c : m_calcDefs) {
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
        resolveSort();
    } catch (const ErroPrx &) {
        m_indexFieldNames.clear(); // a kept order naming a field this query lacks
        m_sortFields.clear();
    }
    rebuildView(-1);
    setCurrent(m_view.isEmpty() ? -1 : 0);
    m_bof = true;
    emit stateChanged();
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_cur = -1;
    m_editStorage = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    emit rowsReset();
    emit stateChanged();
    emit currentChanged();
}

void DataSet::refresh()
{
    requireActive();
    if (isEditing())
        cancel();
    QVariantList chave;
    const int storage = storageOfCurrent();
    if (storage >= 0 && !m_keyFields.isEmpty())
        chave = keyOf(storage);
    const int rec = recNo();
    close();
    open();
    bool achou = false;
    if (!chave.isEmpty())
        achou = locate(m_keyFields.join(QLatin1Char(';')), chave);
    if (!achou && rec > 0)
        moveTo(std::min(rec, recordCount()));
}

// ---------------------------------------------------------------- state and navigation

void DataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void DataSet::requireActive() const
{
    if (!isActive())
        Falhar(QStringLiteral("Operação não permitida: %1 está fechado.").arg(objectName()));
}

void DataSet::checkedPostIfEditing()
{
    if (isEditing())
        post();
}

void DataSet::rebuildView(int keepStorageRow)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_filter && i != m_editStorage && !m_filter(RecordView(this, i)))
            continue;
        m_view.append(i);
    }
    if (!m_sortFields.isEmpty()) {
        std::stable_sort(m_view.begin(), m_view.end(), [this](int a, int b) {
            for (const auto &[campo, desc] : m_sortFields) {
                const QVariant &va = m_rows.at(a).values.at(campo);
                const QVariant &vb = m_rows.at(b).values.at(campo);
                int c = compareValues(va, vb, true);
                if (c == 0)
                    c = compareValues(va, vb, false);
                if (c != 0)
                    return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    int novo = -1;
    if (keepStorageRow >= 0)
        novo = m_view.indexOf(keepStorageRow);
    if (novo < 0 && !m_view.isEmpty())
        novo = std::clamp(m_cur, 0, int(m_view.size()) - 1);
    m_cur = -1;
    emit rowsReset();
    setCurrent(novo);
}

void DataSet::setCurrent(int viewIndex)
{
    m_cur = viewIndex;
    m_bof = m_cur <= 0;
    m_eof = m_cur < 0 || m_cur >= m_view.size() - 1;
    emit currentChanged();
}

void DataSet::first()
{
    requireActive();
    checkedPostIfEditing();
    setCurrent(m_view.isEmpty() ? -1 : 0);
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
    if (recNo < 1 || recNo > m_view.size())
        return false;
    if (recNo - 1 == m_cur)
        return true;
    checkedPostIfEditing();
    setCurrent(recNo - 1);
    return true;
}

// ---------------------------------------------------------------- values

QVariant DataSet::value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        Falhar(QStringLiteral("Campo inexistente em %1.").arg(objectName()));
    const int s = storageOfCurrent();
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
    return s < 0 ? QVariant() : m_rows.at(s).old.at(i);
}

QString DataSet::text(const QString &name) const
{
    return formatValue(fieldByName(name), value(name), false);
}

QString DataSet::editText(const QString &name) const
{
    return formatValue(fieldByName(name), value(name), true);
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
        Falhar(QStringLiteral("O campo %1 não pode ser modificado.").arg(rotuloCampo(f)));
    const QVariant novo = convertValue(f, v);
    QVariant &atual = m_rows[m_editStorage].values[i];
    if (atual.isNull() == novo.isNull() && compareValues(atual, novo, false) == 0 && atual.metaType() == novo.metaType())
        return;
    atual = novo;
    emit fieldChanged(i);
    emit rowChanged(m_cur);
}

void DataSet::setText(const QString &name, const QString &text)
{
    setValue(name, parseText(fieldByName(name), text));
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
    return formatValue(m_fields.at(fieldIndex), valueAt(row, fieldIndex), false);
}

// ---------------------------------------------------------------- text forms

QString DataSet::formatValue(const Field &f, const QVariant &v, bool forEdit)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (f.kind) {
    case FieldKind::Boolean: {
        const QStringList partes = f.booleanDisplay.split(QLatin1Char(';'));
        const bool b = v.toBool();
        if (partes.size() >= 2)
            return b ? partes.at(0) : partes.at(1);
        return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::LargeInt:
        return QString::number(v.toLongLong());
    case FieldKind::Float: case FieldKind::Currency: {
        const double d = v.toDouble();
        int casas = casasDecimais(f.displayFormat);
        if (f.kind == FieldKind::Currency && casas < 0)
            casas = 2;
        if (casas < 0 || forEdit) {
            QString s = casas < 0 ? QString::number(d, 'g', 15) : QString::number(d, 'f', casas);
            return s.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        const QString s = QString::number(d, 'f', casas);
        const int p = s.indexOf(QLatin1Char('.'));
        QString inteiro = p < 0 ? s : s.left(p);
        const QString dec = p < 0 ? QString() : s.mid(p + 1);
        QString r = agrupar(inteiro) + (dec.isEmpty() ? QString() : QLatin1Char(',') + dec);
        return f.kind == FieldKind::Currency ? QStringLiteral("R$ ") + r : r;
    }
    case FieldKind::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FieldKind::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::Blob:
        return forEdit ? QString() : QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QVariant DataSet::parseText(const Field &f, const QString &text)
{
    const QString t = text.trimmed();
    if (isTextKind(f.kind) || f.kind == FieldKind::Unknown)
        return text;
    if (t.isEmpty())
        return {};
    switch (f.kind) {
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::LargeInt: {
        bool ok = false;
        const qlonglong n = QString(t).remove(QLatin1Char('.')).toLongLong(&ok);
        if (!ok || (f.kind != FieldKind::LargeInt && (n < INT_MIN || n > INT_MAX)))
            valorInvalido(f, text);
        return f.kind == FieldKind::LargeInt ? QVariant(n) : QVariant(int(n));
    }
    case FieldKind::Float: case FieldKind::Currency:
        return textoParaReal(f, t);
    case FieldKind::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            Falhar(QStringLiteral("'%1' não é uma data válida.").arg(text));
        return d;
    }
    case FieldKind::DateTime: {
        for (const char *fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
            if (dt.isValid())
                return dt;
        }
        Falhar(QStringLiteral("'%1' não é uma data e hora válida.").arg(text));
    }
    case FieldKind::Time: {
        for (const char *fmt : {"HH:mm:ss", "HH:mm"}) {
            const QTime h = QTime::fromString(t, QString::fromLatin1(fmt));
            if (h.isValid())
                return h;
        }
        Falhar(QStringLiteral("'%1' não é uma hora válida.").arg(text));
    }
    case FieldKind::Boolean: {
        const QString l = t.toLower();
        const QStringList partes = f.booleanDisplay.toLower().split(QLatin1Char(';'));
        if (l == QLatin1String("true") || l == QLatin1String("1") || l == QLatin1String("s")
            || l == QLatin1String("sim") || (partes.size() >= 2 && l == partes.at(0)))
            return true;
        if (l == QLatin1String("false") || l == QLatin1String("0") || l == QLatin1String("n")
            || l == QLatin1String("não") || l == QLatin1String("nao") || (partes.size() >= 2 && l == partes.at(1)))
            return false;
        valorInvalido(f, text);
    }
    case FieldKind::Blob:
        return text.toUtf8();
    default:
        return text;
    }
}

QVariant DataSet::convertValue(const Field &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QString)
        return parseText(f, v.toString());
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        if (v.toDate().isNull())
            return {};
        break;
    case QMetaType::QTime:
        if (v.toTime().isNull())
            return {};
        break;
    case QMetaType::QDateTime: {
        // A wall-clock moment the local zone skips (daylight saving) is invalid but not
        // empty: the driver would write it as NULL.
        const QDateTime dt = v.toDateTime();
        if (dt.isNull())
            return {};
        if (!dt.isValid())
            Falhar(QStringLiteral("'%1' não é uma data e hora válida.")
                       .arg(dt.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                            + dt.time().toString(QStringLiteral("HH:mm:ss"))));
        break;
    }
    default:
        break;
    }
    bool ok = true;
    switch (f.kind) {
    case FieldKind::String: case FieldKind::Memo: case FieldKind::Unknown:
        return v.toString();
    case FieldKind::SmallInt: case FieldKind::Integer: {
        // Through 64 bits, so a value beyond 32 bits is refused rather than wrapped.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || n < INT_MIN || n > INT_MAX
            || (v.metaType().id() == QMetaType::Double && double(n) != v.toDouble()))
            valorInvalido(f, v.toString());
        return int(n);
    }
    case FieldKind::LargeInt: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            valorInvalido(f, v.toString());
        return n;
    }
    case FieldKind::Float: case FieldKind::Currency: {
        const double d = v.toDouble(&ok);
        if (!ok)
            valorInvalido(f, v.toString());
        return d;
    }
    case FieldKind::Date:
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.metaType().id() != QMetaType::QDate)
            valorInvalido(f, v.toString());
        return v;
    case FieldKind::DateTime:
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.metaType().id() != QMetaType::QDateTime)
            valorInvalido(f, v.toString());
        return v;
    case FieldKind::Time:
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (v.metaType().id() != QMetaType::QTime)
            valorInvalido(f, v.toString());
        return v;
    case FieldKind::Boolean:
        if (v.metaType().id() == QMetaType::Bool)
            return v;
        if (ehNumero(v))
            return v.toLongLong() != 0;
        valorInvalido(f, v.toString());
    case FieldKind::Blob:
        return v.toByteArray();
    }
    return v;
}

int DataSet::compareValues(const QVariant &a, const QVariant &b, bool ci)
{
    const bool na = a.isNull() || !a.isValid();
    const bool nb = b.isNull() || !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (ehNumero(a) && ehNumero(b)) {
        if (ehInteiro(a) && ehInteiro(b)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QDate && tb == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if ((ta == QMetaType::QDateTime || ta == QMetaType::QDate) && (tb == QMetaType::QDateTime || tb == QMetaType::QDate)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QTime && tb == QMetaType::QTime)
        return a.toTime() < b.toTime() ? -1 : (a.toTime() > b.toTime() ? 1 : 0);
    if (ta == QMetaType::Bool && tb == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray() ? 0 : (a.toByteArray() < b.toByteArray() ? -1 : 1);
    if (ci) {
        // Brazilian collation: "Álcool" sorts with the a's, not after "z".
        static const QCollator colacao = [] {
            QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int c = colacao.compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int c = a.toString().compare(b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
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
        if (c && !c->padrao.isEmpty()) {
            expressoes << c->padrao; // from the catalogue, never from user data
            campos << i;
        }
    }
    if (expressoes.isEmpty())
        return;
    QSqlQuery q(m_db);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(QStringLiteral("SELECT ") + expressoes.join(QLatin1String(", "))) || !q.next())
        Falhar(QStringLiteral("Erro ao obter os valores padrão de %1: %2").arg(m_updateTable, q.lastError().text()));
    for (int k = 0; k < campos.size(); ++k)
        row.values[campos.at(k)] = convertValue(m_fields.at(campos.at(k)), q.value(k));
}

void DataSet::append()
{
    requireActive();
    if (m_readOnly)
        Falhar(QStringLiteral("%1 é somente leitura.").arg(objectName()));
    checkedPostIfEditing();
    Row r;
    r.values.resize(m_fields.size());
    r.old.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).calculated && m_fields.at(i).kind == FieldKind::Boolean)
            r.values[i] = false;
    readDefaults(r);
    r.status = Status::Inserted;
    m_rows.append(r);
    m_backup = r;
    m_editStorage = m_rows.size() - 1;
    m_view.append(m_editStorage);
    emit rowsReset();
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
    m_backup = m_rows.at(s);
    m_editStorage = s;
    setState(DataSetState::Edit);
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    emit updateRecord();
    Row &r = m_rows[m_editStorage];
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.required && (r.values.at(i).isNull() || (isTextKind(f.kind) && r.values.at(i).toString().isEmpty())))
            Falhar(QStringLiteral("O campo %1 deve ser informado.").arg(rotuloCampo(f)));
    }
    if (m_state == DataSetState::Edit && r.status == Status::Unchanged) {
        for (int i = 0; i < m_fields.size(); ++i) {
            const QVariant &a = r.values.at(i), &b = r.old.at(i);
            if (a.isNull() != b.isNull() || compareValues(a, b, false) != 0) {
                r.status = Status::Modified;
                break;
            }
        }
    }
    if (!m_cached) {
        applyUpdates(); // posts through the path that restores the edit on failure
        return;
    }
    m_editStorage = -1;
    setState(DataSetState::Browse);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    const int s = m_editStorage;
    m_editStorage = -1;
    if (m_state == DataSetState::Insert) {
        m_rows.remove(s);
        const int cur = m_cur;
        m_view.removeAll(s);
        for (int &v : m_view)
            if (v > s)
                --v;
        m_state = DataSetState::Browse;
        emit rowsReset();
        setCurrent(m_view.isEmpty() ? -1 : std::clamp(cur - 1, 0, int(m_view.size()) - 1));
        emit stateChanged();
        return;
    }
    m_rows[s] = m_backup;
    m_state = DataSetState::Browse;
    emit rowChanged(m_cur);
    emit currentChanged();
    emit stateChanged();
}

void DataSet::remove()
{
    requireActive();
    if (m_readOnly)
        Falhar(QStringLiteral("%1 é somente leitura.").arg(objectName()));
    if (m_state == DataSetState::Insert) {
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
    if (linha.status != Status::Inserted)
        m_deleted.append(linha);
    m_rows.remove(s);
    m_view.removeAll(s);
    for (int &v : m_view)
        if (v > s)
            --v;
    emit rowsReset();
    setCurrent(m_view.isEmpty() ? -1 : std::min(cur, int(m_view.size()) - 1));
    if (!m_cached && linha.status != Status::Inserted) {
        try {
            applyUpdates();
        } catch (...) {
            m_deleted.removeAll(linha);
            m_rows.insert(s, linha);
            for (int &v : m_view)
                if (v >= s)
                    ++v;
            m_view.insert(std::clamp(cur, 0, int(m_view.size())), s);
            emit rowsReset();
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
        valores << row.old.at(i);
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(IdentificadorSql(tabela->nome), cond.join(QLatin1String(" AND "))));
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        Falhar(QStringLiteral("Erro ao excluir de %1: %2").arg(m_updateTable, q.lastError().text()));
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
        if (!insert) {
            const QVariant &a = row.values.at(i), &b = row.old.at(i);
            if (a.isNull() == b.isNull() && compareValues(a, b, false) == 0)
                continue;
        }
        colunas << IdentificadorSql(tabela->coluna(f.name)->nome);
        campos << i;
    }
    if (campos.isEmpty() && !insert)
        return;
    QStringList retorno;
    QList<int> camposRetorno;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).updatable && !m_fields.at(i).calculated) {
            retorno << IdentificadorSql(tabela->coluna(m_fields.at(i).name)->nome);
            camposRetorno << i;
        }
    QString texto;
    QVariantList valores;
    for (int i : campos)
        valores << row.values.at(i);
    if (insert) {
        QStringList marcas;
        for (int k = 0; k < campos.size(); ++k)
            marcas << QStringLiteral("?");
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
        Falhar(QStringLiteral("Erro ao gravar em %1: %2").arg(m_updateTable, q.lastError().text()));
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        Falhar(QStringLiteral("Erro ao gravar em %1: %2").arg(m_updateTable, q.lastError().text()));
    if (!retorno.isEmpty()) {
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
    auto restaurar = [self, antes, backup, storageEditado, postou]() {
        if (!self || !postou || !self->isActive() || storageEditado >= self->m_rows.size())
            return;
        self->m_backup = backup;
        self->m_editStorage = storageEditado;
        int v = self->m_view.indexOf(storageEditado);
        if (v < 0) {
            self->m_view.append(storageEditado);
            v = self->m_view.size() - 1;
            emit self->rowsReset();
        }
        self->setCurrent(v);
        self->setState(antes);
    };
    if (m_updateTable.isEmpty()) {
        bool precisa = !m_deleted.isEmpty();
        for (const auto &r : m_rows)
            if (r.status == Status::Inserted)
                precisa = true;
        for (const auto &r : m_rows) {
            if (r.status != Status::Modified)
                continue;
            for (int i = 0; i < m_fields.size(); ++i)
                if (!m_fields.at(i).calculated && compareValues(r.values.at(i), r.old.at(i), false) != 0)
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
        Transacao::aoConcluir(m_db, [self, restaurar, substituidos](bool ok) {
            if (!self)
                return;
            if (!ok) {
                for (const auto &[linha, valores] : std::as_const(*substituidos)) {
                    if (linha >= self->m_rows.size())
                        continue;
                    self->m_rows[linha].values = valores;
                    const int v = self->m_view.indexOf(linha);
                    if (v >= 0)
                        emit self->rowChanged(v);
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
        registrado = true;
        if (!m_updateTable.isEmpty()) {
            for (const auto &r : m_deleted)
                writeDelete(r);
            for (int i = 0; i < m_rows.size(); ++i) {
                Row &r = m_rows[i];
                if (r.status == Status::Unchanged)
                    continue;
                Row devolvida = r;
                writeRow(r, r.status == Status::Inserted, &devolvida);
                if (devolvida.values != r.values) {
                    substituidos->append({i, r.values});
                    r.values = devolvida.values;
                    const int v = m_view.indexOf(i);
                    if (v >= 0)
                        emit rowChanged(v);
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
    for (const auto &r : m_deleted) {
        Row d = r;
        m_rows.append(d);
    }
    m_deleted.clear();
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
    const QStringList nomes = fields.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    if (nomes.size() != values.size())
        Falhar(QStringLiteral("Locate: número de campos e de valores diferente."));
    QList<int> idx;
    QVariantList procurados;
    for (int k = 0; k < nomes.size(); ++k) {
        const Field &f = fieldByName(nomes.at(k).trimmed());
        idx << fieldIndex(f.name);
        if (isTextKind(f.kind)) {
            procurados << (values.at(k).isNull() ? QVariant() : QVariant(values.at(k).toString()));
            continue;
        }
        try {
            procurados << convertValue(f, values.at(k));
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
            if (a.isNull() || b.isNull()) {
                igual = a.isNull() && b.isNull();
            } else if (isTextKind(m_fields.at(idx.at(k)).kind)) {
                const auto cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                igual = parcial ? a.toString().startsWith(b.toString(), cs) : a.toString().compare(b.toString(), cs) == 0;
            } else {
                igual = compareValues(a, b, false) == 0;
            }
        }
        if (igual) {
            if (v != m_cur) {
                checkedPostIfEditing();
                setCurrent(v);
            }
            return true;
        }
    }
    return false;
}

void DataSet::resolveSort()
{
    QList<QPair<int, bool>> campos;
    const QStringList partes = m_indexFieldNames.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto &p : partes) {
        const QStringList t = p.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.isEmpty())
            continue;
        const int i = fieldIndex(t.at(0));
        if (i < 0)
            Falhar(QStringLiteral("Campo %1 não encontrado em %2.").arg(t.at(0), objectName()));
        const bool desc = t.size() > 1 && t.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        campos.append({i, desc});
    }
    m_sortFields = campos;
}

void DataSet::setIndexFieldNames(const QString &names)
{
    const QString anterior = m_indexFieldNames;
    m_indexFieldNames = names;
    if (m_fields.isEmpty())
        return; // resolved when the data set opens
    try {
        resolveSort();
    } catch (...) {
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
        checkedPostIfEditing();
        rebuildView(storageOfCurrent());
    }
}
