#include "shell/dadosemitente.h"

#include "core/dados/dataset.h"
#include "core/dados/registroemitente.h"

DataSet *CriarTabEmitente(QObject *dono)
{
    auto *tab = new DataSet(dono);
    tab->setObjectName(QStringLiteral("TabEmitente"));
    tab->setSql(SqlEmitente());
    tab->setUpdateTable(QStringLiteral("emitente"), {QStringLiteral("codemitente")});
    tab->setCachedUpdates(true);
    // The city is checked by its control; the regime only by the data set (its lookup is optional).
    FieldMeta cidade;
    cidade.name = QStringLiteral("codcidade");
    cidade.required = true;
    FieldMeta regime;
    regime.name = QStringLiteral("codregime");
    regime.required = true;
    tab->setFieldMeta({cidade, regime});
    return tab;
}

int CodigoEmitenteCadastrado(const QSqlDatabase &db)
{
    const QSqlRecord r = LerEmitente(db);
    return r.isEmpty() ? 0 : r.value(QStringLiteral("codemitente")).toInt();
}
