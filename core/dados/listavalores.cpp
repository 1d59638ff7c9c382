/*
 * Builds a union-all select with one bound parameter per cell, so the values the program holds
 * become rows without ever becoming SQL text.
 */
#include "core/dados/listavalores.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"

#include <QRegularExpression>

void PreencherListaValores(DataSet *Query, const QStringList &colunas, const QList<QStringList> &linhas)
{
    // Column names are the only text that enters the SQL, so they must be lowercase identifiers. A
    // null data set or an empty column list raises.
    static const QRegularExpression identificador(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!Query || colunas.isEmpty())
        Falhar(QStringLiteral("Lista de valores sem colunas."));
    for (const QString &c : colunas)
        if (!identificador.match(c).hasMatch())
            Falhar(QStringLiteral("Nome de coluna inválido: %1").arg(c));

    QStringList selects;
    // With no rows, one select of nulls followed by "where false" keeps the column shape and
    // returns zero rows. Parameters are named by row and column: row 2, column 0 is :v2_0.
    for (int i = 0; i < std::max<qsizetype>(1, linhas.size()); ++i) {
        QStringList partes;
        for (int j = 0; j < colunas.size(); ++j) {
            const QString valor = linhas.isEmpty() ? QStringLiteral("null")
                                                   : QStringLiteral(":v%1_%2").arg(i).arg(j);
            partes << QStringLiteral("cast(%1 as varchar(150)) as %2").arg(valor, colunas.at(j));
        }
        selects << QStringLiteral("select ") + partes.join(QStringLiteral(", "));
    }
    QString sql = selects.join(QStringLiteral(" union all "));
    if (linhas.isEmpty())
        sql += QStringLiteral(" where false");
    Query->close();
    Query->setSql(sql);
    for (int i = 0; i < linhas.size(); ++i)
        for (int j = 0; j < colunas.size(); ++j)
            Query->setParam(QStringLiteral("v%1_%2").arg(i).arg(j),
                            j < linhas.at(i).size() ? QVariant(linhas.at(i).at(j)) : QVariant(QMetaType(QMetaType::QString)));
    Query->open();
}
