#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// Fills a data set with rows the program already holds (the columns of a grid offered to
// a user's choice): one select of bound values per row, each column a text of 150. Rows
// shorter than colunas get null for what they lack; no row gives an empty result. The
// column names are the program's own and must be plain identifiers. Opens the data set.
void PreencherListaValores(DataSet *Query, const QStringList &colunas, const QList<QStringList> &linhas);
