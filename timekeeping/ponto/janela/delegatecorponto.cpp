/*
 * Colours each cell of the punch grid. The delegate walks the view's index back through any proxy
 * models to the DataSetModel, reads the row's dia, faltas, extras, ferias,
 * naoenviarfaltabancohoras and the ten tipo/repetido fields, and asks MudaCor for the colours of
 * the cell's field. The background always comes from MudaCor; the text colour is replaced only
 * when MudaCor returns one.
 */
#include "timekeeping/ponto/janela/delegatecorponto.h"

#include "core/dados/dataset.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/datasource.h"
#include "timekeeping/ponto/calculardiaponto.h"

#include <QAbstractProxyModel>

void TDelegateCorPonto::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The grid of the window sees the data set through its column proxy.
    QModelIndex origem = index;
    // Unwraps any number of proxy layers, so the row and column used below are the data set's own.
    while (const auto *p = qobject_cast<const QAbstractProxyModel *>(origem.model()))
        origem = p->mapToSource(origem);
    if (!origem.isValid())
        return;
    const auto *modelo = qobject_cast<const DataSetModel *>(origem.model());
    const DataSet *ds = modelo ? modelo->dataSet() : nullptr;
    // Leaves the default style when the model is not a DataSetModel, the data set is closed, or
    // the column lies beyond the data set's fields.
    if (!ds || !ds->isActive() || origem.column() >= ds->fieldCount())
        return;
    const int linha = origem.row();
    const auto valor = [&](const QString &campo) {
        const int i = ds->fieldIndex(campo);
        // A field missing from the query reads as an empty QVariant, so its string is empty and
        // its bool false.
        return i < 0 ? QVariant() : ds->valueAt(linha, i);
    };
    TLinhaCor l;
    l.dia = valor(QStringLiteral("dia")).toString();
    l.faltas = valor(QStringLiteral("faltas")).toString();
    l.extras = valor(QStringLiteral("extras")).toString();
    l.ferias = valor(QStringLiteral("ferias")).toBool();
    l.naoenviarfaltabancohoras = valor(QStringLiteral("naoenviarfaltabancohoras")).toBool();
    for (int i = 0; i < 10; ++i) {
        l.tipo[i] = valor(QStringLiteral("tipo%1").arg(i + 1)).toString();
        l.repetido[i] = valor(QStringLiteral("repetido%1").arg(i + 1)).toBool();
    }
    const TCoresCelula c = MudaCor(ds->field(origem.column()).name, l);
    const auto cor = [](const TCor &k) { return QColor(k.r, k.g, k.b); };
    option->backgroundBrush = QBrush(cor(c.fundo));
    if (c.fonte) {
        option->palette.setColor(QPalette::Text, cor(*c.fonte));
        // HighlightedText too, so a selected cell keeps its punch colour.
        option->palette.setColor(QPalette::HighlightedText, cor(*c.fonte));
    }
}
