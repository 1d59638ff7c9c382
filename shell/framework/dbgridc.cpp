/*
 * Implements TDBGridC, a read-only table view of a DataSource's model seen through ColunasGrade.
 * ColunasGrade is a proxy that maps the grid's visible TColumn entries to field columns and passes
 * row changes on one by one. The grid keeps its current row and the data set's record number in
 * step in both directions, and m_sincronizando stops each direction from triggering the other.
 * Columns are built from the data set's visible fields unless they are set explicitly, and their
 * widths come from field sizes and title widths. Title clicks sort through the _Paginacao object
 * or the data set's index field names, and marker columns draw pictures and toggle boolean fields
 * on a click.
 */
#include "shell/framework/dbgridc.h"

#include "shell/framework/controles.h"
#include "shell/framework/formhelpers.h"
#include "core/base/erros.h"
#include "core/dados/datasetmodel.h"
#include "core/ui/entertabc.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// Suffixes added to a caption to show the sort direction. LimparTitulos removes them again before
// a new sort.
const QString TDBGridC::SetaAsc = QStringLiteral(" \u2193");
const QString TDBGridC::SetaDesc = QStringLiteral(" \u2191");
// Background colour of rows 0, 2, 4 and so on, both in the delegate and in the model's
// BackgroundRole.
const QColor TDBGridC::CorListra = QColor(233, 233, 233);

namespace {

const QString kModulo = QStringLiteral("DBGridC");

// Paints each cell: the stripe or highlight background, black or white text, marker pictures, then
// the _OnDrawColumnCell hook.
class TGradeDelegate : public QStyledItemDelegate
{
public:
    explicit TGradeDelegate(TDBGridC *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selecionada = option.state & QStyle::State_Selected;
        // Selected rows take the palette's highlight colour. Otherwise rows 0, 2, 4 are grey and
        // rows 1, 3, 5 are white, matching ColunasGrade's BackgroundRole.
        const QColor fundo = selecionada ? option.palette.color(QPalette::Highlight)
                                         : (index.row() % 2 == 0 ? TDBGridC::CorListra : QColor(Qt::white));
        p->fillRect(option.rect, fundo);
        QStyleOptionViewItem opt = option;
        // The text colour is fixed, whatever the palette: black normally, white on the highlight.
        opt.palette.setColor(QPalette::Text, selecionada ? QColor(Qt::white) : QColor(Qt::black));
        opt.palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
        QStyledItemDelegate::paint(p, opt, index);
        TColumn *c = m_grid->visibleColumn(index.column());
        if (!c)
            return;
        if (m_grid->ehColunaMarcador(*c)) {
            const DataSet *ds = m_grid->dataSet();
            // The marker value is read straight from the data set, using the view row and the
            // field's index.
            const QVariant v = ds ? ds->valueAt(index.row(), ds->fieldIndex(c->FieldName)) : QVariant();
            const bool verdadeiro = !v.isNull() && v.toBool();
            const QPixmap &img = verdadeiro ? m_grid->_12ImgTrue : m_grid->_13ImgFalse;
            // Both pictures are centred using the width of the true picture. In a cell narrower
            // than the picture, it starts at the cell's left edge.
            const int x = option.rect.left() + std::max(0, (option.rect.width() - m_grid->_12ImgTrue.width()) / 2);
            // The background is filled again so the picture is drawn over a clean cell.
            p->fillRect(option.rect, fundo);
            p->drawPixmap(std::max(x, option.rect.left()), option.rect.top(), img);
        }
        // The hook runs after all other painting, with the cell's rectangle, its row and its
        // column.
        if (m_grid->_OnDrawColumnCell) {
            guarded(kModulo, QString(), QStringLiteral("DrawColumnCell"),
                    [&] { m_grid->_OnDrawColumnCell(p, option.rect, index.row(), *c); });
        }
    }

private:
    TDBGridC *m_grid;
};

} // namespace

// ---------------------------------------------------------------- columns

// The data source's model (one column per field) seen through the grid's Columns(): their
// order, visibility and titles, the stripes, and an empty text in marker cells (drawn with
// pictures). Row changes pass through one by one.
class ColunasGrade : public QAbstractProxyModel
{
public:
    explicit ColunasGrade(TDBGridC *grid)
        : QAbstractProxyModel(grid)
        , m_grid(grid)
    {
    }

    void setSourceModel(QAbstractItemModel *fonte) override
    {
        // Setting the same model again is skipped, so no needless reset happens.
        if (sourceModel() == fonte)
            return;
        // The whole switch sits inside one reset, so the view never sees rows or connections from
        // two models at once.
        beginResetModel();
        if (sourceModel())
            disconnect(sourceModel(), nullptr, this, nullptr);
        QAbstractProxyModel::setSourceModel(fonte);
        if (fonte) {
            // Each row signal of the source is repeated with the same row range. Proxy columns
            // come from the grid, so no column range is passed on.
            connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
            connect(fonte, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
            connect(fonte, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [this](const QModelIndex &, int a, int b) { beginInsertRows(QModelIndex(), a, b); });
            connect(fonte, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
            connect(fonte, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [this](const QModelIndex &, int a, int b) { beginRemoveRows(QModelIndex(), a, b); });
            connect(fonte, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
            connect(fonte, &QAbstractItemModel::rowsAboutToBeMoved, this,
                    [this](const QModelIndex &, int a, int b, const QModelIndex &, int destino) {
                        beginMoveRows(QModelIndex(), a, b, QModelIndex(), destino);
                    });
            connect(fonte, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
            connect(fonte, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &de, const QModelIndex &ate, const QList<int> &papeis) {
                        // A change in any source cell is widened to whole rows across every
                        // visible column. A change in row 3, field column 5, repaints proxy row 3,
                        // columns 0 to n-1.
                        const int colunas = columnCount();
                        if (colunas > 0 && de.isValid() && ate.isValid())
                            emit dataChanged(index(de.row(), 0), index(ate.row(), colunas - 1), papeis);
                    });
        }
        endResetModel();
    }

    // An empty reset, used when columns change, so views ask for columnCount and headers again.
    void recarregar()
    {
        beginResetModel();
        endResetModel();
    }
    void tituloMudou()
    {
        // Only the titles changed, so headers are refreshed without resetting the rows.
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // One proxy row for each source row; the model is flat, with no children.
        return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The column count follows the grid's visible columns, not the source's fields.
        return parent.isValid() ? 0 : m_grid->visibleColumnCount();
    }
    QModelIndex mapToSource(const QModelIndex &proxy) const override
    {
        if (!proxy.isValid() || !sourceModel())
            return {};
        // A column whose field is not in the data set asks the source for column -1.
        return sourceModel()->index(proxy.row(), m_grid->fieldIndexOfViewColumn(proxy.column()));
    }
    QModelIndex mapFromSource(const QModelIndex &fonte) const override
    {
        if (!fonte.isValid())
            return {};
        // A linear search: the first visible column showing that field wins.
        for (int v = 0; v < columnCount(); ++v)
            if (m_grid->fieldIndexOfViewColumn(v) == fonte.column())
                return index(fonte.row(), v);
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Odd record numbers (rows 1, 3, 5 ...) are grey, the others white.
        if (role == Qt::BackgroundRole)
            return index.row() % 2 == 0 ? TDBGridC::CorListra : QColor(Qt::white);
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        const TColumn *c = m_grid->visibleColumn(index.column());
        if (!c)
            return {};
        // Marker cells show no text; the delegate draws their picture.
        if (role == Qt::DisplayRole && m_grid->ehColunaMarcador(*c))
            return {};
        const QModelIndex fonte = mapToSource(index);
        if (!fonte.isValid())
            return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant();
        return sourceModel()->data(fonte, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return role == Qt::DisplayRole ? QVariant() : QAbstractProxyModel::headerData(section, orientation, role);
        const TColumn *c = m_grid->visibleColumn(section);
        if (!c)
            return {};
        if (role == Qt::DisplayRole)
            return c->Caption;
        // A title is bold when its column is the sorted one.
        if (role == Qt::FontRole) {
            QFont f = m_grid->horizontalHeader()->font();
            f.setBold(c->TitleBold);
            return f;
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Valid cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    TDBGridC *m_grid;
};

// ---------------------------------------------------------------- grid

TDBGridC::TDBGridC(QWidget *parent)
    : QTableView(parent)
    , m_model(new ColunasGrade(this))
{
    setModel(m_model);
    setItemDelegate(new TGradeDelegate(this));
    // One whole row is selected at a time, and cells are never edited in place.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    // Rows are the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        // A title click sorts only when _01OrdenaPorTitulo is set.
        if (!_01OrdenaPorTitulo)
            return;
        guarded(kModulo, dataSet() ? dataSet()->objectName() : QString(), QStringLiteral("TitleClick"),
                [&] { OrdenarColuna(secao); });
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &atual, const QModelIndex &) {
        // Skipped while the grid is moving its own selection, so a sync does not move the data set
        // back.
        if (m_sincronizando || !atual.isValid() || !dataSet() || !dataSet()->isActive())
            return;
        guarded(kModulo, dataSet()->objectName(), QStringLiteral("CellClick"), [&] {
            m_sincronizando = true;
            try {
                // Record numbers start at 1, so view row 0 is record 1.
                dataSet()->moveTo(atual.row() + 1);
            } catch (...) {
                // The flag is cleared on a failure too; otherwise every later sync would be
                // skipped.
                m_sincronizando = false;
                throw;
            }
            m_sincronizando = false;
        });
        // If the data set ended up on another record, the selection goes back to it.
        sincronizarLinha();
    });
}

void TDBGridC::setDataSource(DataSource *ds)
{
    // The old source's signals are disconnected so it no longer drives this grid.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = ds;
    // The model first: it takes a reset before the grid looks at the new columns.
    m_model->setSourceModel(ds ? ds->model() : nullptr);
    if (ds) {
        // A reset or a new data set rebuilds the automatic columns and selects the current record
        // again.
        auto estrutura = [this] {
            gerarColunas();
            sincronizarLinha();
        };
        connect(ds, &DataSource::rowsReset, this, estrutura);
        connect(ds, &DataSource::dataSetChanged, this, estrutura);
        connect(ds, &DataSource::currentChanged, this, &TDBGridC::sincronizarLinha);
        // When the source is destroyed, the proxy drops its model.
        connect(ds, &QObject::destroyed, this, [this] { m_model->setSourceModel(nullptr); });
    }
    gerarColunas();
    sincronizarLinha();
}

void TDBGridC::setColumns(const QList<TColumn> &columns)
{
    m_columns = columns;
    // An empty list switches back to columns built from the data set's fields.
    m_colunasAutomaticas = columns.isEmpty();
    colunasAlteradas();
}

void TDBGridC::colunasAlteradas()
{
    // The reset comes first, so the view has the new column count before widths are set.
    m_model->recarregar();
    const DataSet *ds = dataSet();
    // A display width counts digits (as the design's grids did): the average letter is narrower
    // than a digit in most fonts and codes, dates and times were cut off with "...".
    const int largura = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QFont negrito = horizontalHeader()->font();
    negrito.setBold(true); // the sorted column's title is bold and gets an arrow
    const QFontMetrics fmTitulo(negrito);
    for (int v = 0; v < visibleColumnCount(); ++v) {
        const TColumn *c = visibleColumn(v);
        int w = c->Width;
        // A column is never narrower than its title, bold and with its arrow: a width given in
        // pixels for one font cut "Horas Noturnas" in another.
        QString titulo = c->Caption;
        if (!titulo.endsWith(SetaAsc) && !titulo.endsWith(SetaDesc))
            titulo += SetaAsc;
        // The minimum is the bold title with an arrow, plus 12 pixels. For example, a title
        // measuring 90 pixels gives 102.
        const int minimo = fmTitulo.horizontalAdvance(titulo) + 12;
        if (w <= 0 && ds) {
            if (const Field *f = ds->findField(c->FieldName))
                w = std::max((f->displayWidth > 0 ? f->displayWidth : std::clamp(f->size, 6, 40)) * largura + 8, minimo);
        } else if (w > 0) {
            w = std::max(w, minimo);
        }
        // A column with no width and no matching field keeps the view's default width.
        if (w > 0)
            setColumnWidth(v, w);
    }
    sincronizarLinha();
}

void TDBGridC::gerarColunas()
{
    const DataSet *ds = dataSet();
    // With columns set by hand, or no fields, only the titles are refreshed.
    if (!m_colunasAutomaticas || !ds || ds->fieldCount() == 0) {
        m_model->tituloMudou();
        return;
    }
    QStringList nomes;
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->field(i).visible)
            nomes << ds->field(i).name;
    QStringList atuais;
    for (const auto &c : m_columns)
        atuais << c.FieldName;
    // The same field list keeps the current columns, with their widths and sort arrows.
    if (nomes == atuais)
        return;
    m_columns.clear();
    for (const auto &n : nomes) {
        const Field &f = ds->fieldByName(n);
        // The display label is used as the caption; an empty label falls back to the field name.
        m_columns.append({f.name, f.displayLabel.isEmpty() ? f.name : f.displayLabel, 0, true, false});
    }
    colunasAlteradas();
}

int TDBGridC::visibleColumnCount() const
{
    int n = 0;
    for (const auto &c : m_columns)
        if (c.Visible)
            ++n;
    return n;
}

// Only visible entries are counted. With columns [A hidden, B, C], view column 0 is B.
TColumn *TDBGridC::visibleColumn(int viewColumn)
{
    if (viewColumn < 0)
        return nullptr;
    int n = 0;
    for (auto &c : m_columns) {
        if (!c.Visible)
            continue;
        if (n == viewColumn)
            return &c;
        ++n;
    }
    return nullptr;
}

int TDBGridC::fieldIndexOfViewColumn(int viewColumn) const
{
    TColumn *c = const_cast<TDBGridC *>(this)->visibleColumn(viewColumn);
    const DataSet *ds = dataSet();
    return c && ds ? ds->fieldIndex(c->FieldName) : -1;
}

void TDBGridC::sincronizarLinha()
{
    const DataSet *ds = dataSet();
    // Skipped while already syncing, when the data set is closed, when there is no current record
    // (recNo below 1), or when there are no columns.
    if (m_sincronizando || !ds || !ds->isActive() || ds->recNo() < 1 || m_model->columnCount() == 0)
        return;
    const int linha = ds->recNo() - 1;
    // Already on the record's row, so the selection is left alone.
    if (currentIndex().isValid() && currentIndex().row() == linha)
        return;
    m_sincronizando = true;
    // The current column is kept, so moving between records does not jump back to the first cell.
    const int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(linha, std::max(0, coluna)));
    m_sincronizando = false;
}

bool TDBGridC::ehColunaMarcador(const TColumn &c) const
{
    // A column is a marker only when the flag, the field list and both pictures are all set.
    if (!_10UsaCampoMarcador || _11CampoMarcador.isEmpty() || _12ImgTrue.isNull() || _13ImgFalse.isNull())
        return false;
    // _11CampoMarcador lists field names separated by commas.
    return ListaString(_11CampoMarcador, QLatin1Char(',')).contains(c.FieldName);
}

void TDBGridC::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_pressionada = indexAt(e->position().toPoint());
    // The cell clicked is in view already: the list does not roll, sideways or up, to show it
    // whole a moment later, and the row stays under the pointer for the next click.
    const bool rolar = hasAutoScroll();
    // Auto-scroll is off only during the press and is restored right after it.
    setAutoScroll(false);
    QTableView::mousePressEvent(e);
    setAutoScroll(rolar);
}

void TDBGridC::mouseReleaseEvent(QMouseEvent *e)
{
    guarded(kModulo, dataSet() ? dataSet()->objectName() : QString(), QStringLiteral("MouseUp"), [&] {
        DataSet *ds = dataSet();
        if (_10UsaCampoMarcador && !_11CampoMarcador.isEmpty() && ds && ds->isActive() && e->button() == Qt::LeftButton) {
            // The mark of the cell clicked, not of whatever row is current: a release below the
            // rows, or away from the cell pressed, toggles nothing.
            const QModelIndex sob = indexAt(e->position().toPoint());
            const TColumn *c = sob.isValid() && m_pressionada == sob ? visibleColumn(sob.column()) : nullptr;
            if (c) {
                // The data set moves to the clicked row before its field is toggled.
                if (ds->recNo() != sob.row() + 1)
                    ds->moveTo(sob.row() + 1);
                for (const QString &nome : ListaString(_11CampoMarcador, QLatin1Char(','))) {
                    if (nome != c->FieldName)
                        continue;
                    if (!ds->isEditing())
                        ds->edit();
                    const QVariant v = ds->value(nome);
                    // Null or false becomes true, and true becomes false.
                    ds->setValue(nome, !(!v.isNull() && v.toBool()));
                }
            }
            // applyUpdates and the hook run on every left release in a marker grid, whether or not
            // a mark changed.
            if (_11ApplyAposMarcador)
                ds->applyUpdates();
            if (_OnDepoisExecutarMarcador)
                _OnDepoisExecutarMarcador();
        }
    });
    // The pressed cell is cleared so the next release starts fresh.
    if (e->button() == Qt::LeftButton)
        m_pressionada = QPersistentModelIndex();
    QTableView::mouseReleaseEvent(e);
    if (_OnMouseUP)
        guarded(kModulo, QString(), QStringLiteral("MouseUp"), [&] { _OnMouseUP(e); });
}

void TDBGridC::ConfirmarCom(QAbstractButton *botao)
{
    m_confirmar = botao;
    // Tells TEnterTabC whether the grid keeps Enter for itself: true only while a button is set.
    TEnterTabC::DeixarEnterAoControle(this, botao != nullptr);
}

void TDBGridC::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only a plain Enter, or the keypad Enter, is handled, and only while a button is set.
    if (enter && !(e->modifiers() & ~Qt::KeypadModifier) && m_confirmar) {
        // A confirm button not offered now (disabled, hidden) leaves Enter doing nothing.
        e->accept();
        if (m_confirmar->isEnabled() && m_confirmar->isVisible())
            m_confirmar->click();
        return;
    }
    QTableView::keyPressEvent(e);
}

QModelIndex TDBGridC::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    const QModelIndex novo = QTableView::moveCursor(acao, modificadores);
    if (acao != MoveNext && acao != MovePrevious)
        return novo;
    // Tab and Shift+Tab walk the cells only where a cell is picked alone (the punch grid), and
    // never round from the last cell to the first: there, and in a list of whole rows, they go
    // on to the next field instead of keeping the keyboard in the grid for good.
    if (selectionBehavior() == SelectRows)
        return {};
    const QModelIndex atual = currentIndex();
    if (!novo.isValid() || !atual.isValid())
        return novo;
    const auto antes = [this](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row()
                                  : horizontalHeader()->visualIndex(a.column()) < horizontalHeader()->visualIndex(b.column());
    };
    // From the last cell, the base call wraps to the first cell. antes(last, first) is false, so
    // an invalid index is returned and the focus moves on.
    return (acao == MoveNext ? antes(atual, novo) : antes(novo, atual)) ? novo : QModelIndex();
}

void TDBGridC::LimparTitulos()
{
    for (auto &c : m_columns) {
        c.TitleBold = false;
        // Arrows and bold are removed from every column, so only one title ever shows a direction.
        c.Caption.remove(SetaAsc, Qt::CaseInsensitive);
        c.Caption.remove(SetaDesc, Qt::CaseInsensitive);
    }
    m_model->tituloMudou();
}

void TDBGridC::Ordenar(const QString &Campo)
{
    const QLocale local;
    for (int v = 0; v < visibleColumnCount(); ++v) {
        // The field name is matched case-insensitively. The first visible column that matches is
        // sorted; hidden columns are never sorted by name.
        if (local.toUpper(visibleColumn(v)->FieldName) == local.toUpper(Campo)) {
            OrdenarColuna(v);
            return;
        }
    }
}

void TDBGridC::OrdenarColuna(int viewColumn)
{
    TColumn *c = visibleColumn(viewColumn);
    if (!c)
        return;
    if (_03AntesdeOrdenarLista)
        _03AntesdeOrdenarLista(*c);
    // The hook may change the columns, so the column is looked up again before use.
    c = visibleColumn(viewColumn);
    if (!c)
        return;
    LimparTitulos();
    if (_Paginacao) {
        const DataSet *ds = dataSet();
        const Field *f = ds ? ds->findField(c->FieldName) : nullptr;
        // The field's origin, when it has one, names the sort column; otherwise the field name is
        // used.
        const QString origem = f && !f->origin.isEmpty() ? f->origin : c->FieldName;
        QString ordem;
        // Any order other than this column ascending gives ascending. Clicking "Nome" gives "Nome
        // ASC", then "Nome DESC", then ascending again.
        if (_Paginacao->CampoOrdenacao() != origem + QStringLiteral(" ASC")) {
            c->Caption += SetaAsc;
            ordem = origem + QStringLiteral(" ASC");
        } else {
            c->Caption += SetaDesc;
            ordem = origem + QStringLiteral(" DESC");
        }
        const QString titulo = c->Caption;
        _Paginacao->setTextoCampoOrdenado(titulo);
        _Paginacao->setCampoOrdenacao(ordem);
        // The list goes back to page 1 and is reopened in the new order.
        _Paginacao->setPaginaAtual(1);
        _Paginacao->AbrirLista();
        // After the reopen, the first column whose caption carries the new arrow is made bold.
        for (auto &col : m_columns)
            if (col.Caption == titulo) {
                col.TitleBold = true;
                break;
            }
    } else {
        DataSet *ds = dataSet();
        if (!ds)
            Falhar(QStringLiteral("A grade não tem conjunto de dados para ordenar."));
        QString ordem;
        if (ds->indexFieldNames() != c->FieldName + QStringLiteral(" ASC")) {
            c->Caption += SetaAsc;
            ordem = c->FieldName + QStringLiteral(" ASC");
        } else {
            c->Caption += SetaDesc;
            ordem = c->FieldName + QStringLiteral(" DESC");
        }
        c->TitleBold = true;
        // The data set orders its rows by this text, for example "Nome DESC".
        ds->setIndexFieldNames(ordem);
    }
    m_model->tituloMudou();
    if (_09DBLookupOrdenacao)
        _09DBLookupOrdenacao->setKeyValue(0);
    c = visibleColumn(viewColumn);
    if (_04DepoisdeOrdenarLista && c)
        _04DepoisdeOrdenarLista(*c);
}
