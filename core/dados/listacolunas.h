#pragma once
#include "core/dados/conexao.h"

#include <QSqlDatabase>

class DataSet;
class QObject;

// QListaColunas of the search window's "Filtro" page: the grid's columns as rows of campo,
// caption and tipo (texts of 150), sorted by caption. It starts as one empty row; the column
// list routine of the filters gives it the grid's columns.
DataSet *CriarQueryListaColunas(QObject *dono, const QSqlDatabase &db = DefaultConnection());
