/*
 * Creates the read-only column list, owned by dono. Its select yields one row of three empty
 * varchar(150) texts, kept sorted by caption.
 */
#include "core/dados/listacolunas.h"

#include "core/dados/dataset.h"

DataSet *CriarQueryListaColunas(QObject *dono, const QSqlDatabase &db)
{
    auto *q = new DataSet(dono, db);
    q->setObjectName(QStringLiteral("QListaColunas"));
    q->setSql(QStringLiteral("select cast('' as varchar(150)) as campo, cast('' as varchar(150)) as caption, "
                             "cast('' as varchar(150)) as tipo"));
    q->setIndexFieldNames(QStringLiteral("caption"));
    q->setReadOnly(true);
    return q;
}
