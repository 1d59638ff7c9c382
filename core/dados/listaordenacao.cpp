/*
 * Gives the sort-order query and a read-only data set built on it, owned by dono. The data set is
 * returned unopened, with :modulo left for the caller to bind.
 */
#include "core/dados/listaordenacao.h"

#include "core/dados/dataset.h"

QString SqlListaOrdenacao()
{
    return QStringLiteral("SELECT codordenacao, modulo, nomeordenacao, posicionainiciolista FROM ordenacao "
                          "where modulo =:modulo and tipo = 'ordenacao'");
}

DataSet *CriarQueryListaOrdenacao(QObject *dono, const QSqlDatabase &db)
{
    auto *q = new DataSet(dono, db);
    q->setObjectName(QStringLiteral("QListaOrdenacao"));
    q->setSql(SqlListaOrdenacao());
    q->setReadOnly(true);
    return q;
}
