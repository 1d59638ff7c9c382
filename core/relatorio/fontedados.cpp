/*
 * Puts a DataSet and rows held in memory behind one reading interface, read by row index and field
 * index. FonteDataSet passes each call on to the data set it refers to, and reports no rows while
 * that data set is inactive. FonteLinhas keeps its own field list and rows. After the fields are
 * set, indexar builds a lowercase name index once.
 */
#include "core/relatorio/fontedados.h"

#include "core/dados/dataset.h"

namespace rel {

int FonteDataSet::linhas() const
{
    return m_ds.isActive() ? m_ds.recordCount() : 0;
}

int FonteDataSet::indiceCampo(const QString &nome) const
{
    return m_ds.fieldIndex(nome);
}

const Field &FonteDataSet::campo(int indice) const
{
    return m_ds.field(indice);
}

QVariant FonteDataSet::valor(int linha, int indice) const
{
    return m_ds.valueAt(linha, indice);
}

int FonteDataSet::linhaAtual() const
{
    // The data set's record number less one, held at 0 or above: record number 3 gives row 2, and
    // 0 gives row 0.
    return qMax(0, m_ds.recNo() - 1);
}

FonteLinhas::FonteLinhas(const QStringList &nomes, QVector<QVariantList> linhas)
    : m_linhas(std::move(linhas))
{
    for (int c = 0; c < nomes.size(); ++c) {
        Field f;
        f.name = nomes.at(c);
        // A column stays String unless it has a non-null value of a known kind. A column that is
        // all null, or missing from every row, stays String.
        f.kind = FieldKind::String;
        for (const QVariantList &l : std::as_const(m_linhas)) {
            if (c < l.size() && l.at(c).isValid() && !l.at(c).isNull()) {
                const FieldKind k = fieldKindFromMetaType(l.at(c).metaType());
                f.kind = k == FieldKind::Unknown ? FieldKind::String : k;
                break;
            }
        }
        m_campos.append(f);
    }
    indexar();
}

FonteLinhas::FonteLinhas(const QList<Field> &campos, QVector<QVariantList> linhas)
    : m_campos(campos), m_linhas(std::move(linhas))
{
    indexar();
}

void FonteLinhas::indexar()
{
    // Names that differ only in case map to the last such column, since insert overwrites the
    // earlier entry.
    for (int c = 0; c < m_campos.size(); ++c)
        m_indice.insert(m_campos.at(c).name.toLower(), c);
}

int FonteLinhas::indiceCampo(const QString &nome) const
{
    return m_indice.value(nome.toLower(), -1);
}

QVariant FonteLinhas::valor(int linha, int indice) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return {};
    const QVariantList &l = m_linhas.at(linha);
    // A row shorter than the field list gives an invalid QVariant for the columns it lacks.
    return indice >= 0 && indice < l.size() ? l.at(indice) : QVariant();
}

} // namespace rel
