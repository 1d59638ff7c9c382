#pragma once
#include "core/dados/conexao.h"

#include <QSqlDatabase>
#include <QString>

class DataSet;
class QObject;

// The user sort orders of one register (parameter :modulo), as its list and search windows
// offer them: codordenacao, modulo, nomeordenacao, posicionainiciolista.
QString SqlListaOrdenacao();

// QListaOrdenacao: a read-only data set with that query, not yet opened.
DataSet *CriarQueryListaOrdenacao(QObject *dono, const QSqlDatabase &db = DefaultConnection());
