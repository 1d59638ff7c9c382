#pragma once
#include "core/dados/campo.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DataSet;

namespace rel {

// The rows a report reads. The master band walks them in order; any other band sees one row
// (see Relatorio). Rows are read by index: the data set's own cursor never moves.
class FonteDados
{
public:
    virtual ~FonteDados() = default;
    virtual int linhas() const = 0;
    virtual int indiceCampo(const QString &nome) const = 0; // case ignored; -1 when absent
    virtual const Field &campo(int indice) const = 0;
    virtual QVariant valor(int linha, int indice) const = 0;
    // The row a band outside the master band shows when this is a side source.
    virtual int linhaAtual() const { return 0; }
};

// The visible rows of a data set (after its filter and order), its field labels and formats.
class FonteDataSet : public FonteDados
{
public:
    explicit FonteDataSet(const DataSet &ds) : m_ds(ds) {}
    int linhas() const override;
    int indiceCampo(const QString &nome) const override;
    const Field &campo(int indice) const override;
    QVariant valor(int linha, int indice) const override;
    int linhaAtual() const override;

private:
    const DataSet &m_ds;
};

// Rows held in memory. Each column's kind comes from its first non-null value unless the
// fields are given.
class FonteLinhas : public FonteDados
{
public:
    FonteLinhas(const QStringList &nomes, QVector<QVariantList> linhas);
    FonteLinhas(const QList<Field> &campos, QVector<QVariantList> linhas);
    int linhas() const override { return m_linhas.size(); }
    int indiceCampo(const QString &nome) const override;
    const Field &campo(int indice) const override { return m_campos.at(indice); }
    QVariant valor(int linha, int indice) const override;

private:
    void indexar();
    QList<Field> m_campos;
    QVector<QVariantList> m_linhas;
    QHash<QString, int> m_indice;
};

} // namespace rel
