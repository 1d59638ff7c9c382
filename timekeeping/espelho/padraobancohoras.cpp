/*
 * Reads the hour-bank defaults from the parameter set with the lowest code, failing through Falhar
 * when the query cannot run.
 */
#include "timekeeping/espelho/padraobancohoras.h"

#include "core/base/erros.h"

#include <QSqlError>
#include <QSqlQuery>

namespace espelho {

PadraoBancoHoras LerPadraoBancoHoras(const QSqlDatabase &db)
{
    PadraoBancoHoras p;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select utilizardatainicialbh, bh_datbancoinicialpadrao from repparametros "
                               "order by codrepparametros limit 1")))
        Falhar(QStringLiteral("Não foi possível ler os parâmetros: %1").arg(q.lastError().text()));
    // With no parameter set, p stays as constructed: false and an invalid date.
    if (q.next()) {
        p.utilizardatainicialbh = q.value(0).toBool();
        p.bh_datbancoinicialpadrao = q.value(1).toDate();
    }
    return p;
}

} // namespace espelho
