/*
 * Creates the data set that edits the emitente row with cached updates, and reads the code of the
 * employer already registered.
 */
#include "shell/cadastros/dadosemitente.h"

#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "shell/conexao.h"

#include <QSqlError>
#include <QSqlQuery>

DataSet *CriarTabEmitente(QObject *dono)
{
    auto *tab = new DataSet(dono);
    tab->setObjectName(QStringLiteral("TabEmitente"));
    tab->setSql(TDMConexao::SqlTabEmitente());
    tab->setUpdateTable(QStringLiteral("emitente"), {QStringLiteral("codemitente")});
    tab->setCachedUpdates(true);
    // The city is checked by its control; the regime only by the data set (its lookup is optional).
    FieldMeta cidade;
    cidade.name = QStringLiteral("codcidade");
    cidade.required = true;
    FieldMeta regime;
    regime.name = QStringLiteral("codregime");
    regime.required = true;
    // Both codcidade and codregime are marked required in the data set's field metadata.
    tab->setFieldMeta({cidade, regime});
    return tab;
}

int CodigoEmitenteCadastrado(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select codemitente from emitente order by codemitente limit 1")))
        Falhar(q.lastError().text());
    // With several rows the lowest codemitente is returned; with none, 0. A query error goes to
    // Falhar with the driver's message.
    return q.next() ? q.value(0).toInt() : 0;
}
