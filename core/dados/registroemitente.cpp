/*
 * Builds the query for the first employer row and reads that row through ExecutarConsulta.
 */
#include "core/dados/registroemitente.h"

#include "core/dados/consultasql.h"

QString SqlEmitente()
{
    return QStringLiteral(
        "select e.*, v.crt, c.nomecidade, c.uf, c.codigomunicipio, r.nomeregime,"
        " 1058 as codpais, cast('BRASIL' as varchar(20)) as nomepais, cast('' as varchar(20)) as iest"
        " from emitente e"
        " left join vcrtemitente v on v.codemitente = e.codemitente"
        " left join cidade c on c.codcidade = e.codcidade"
        " left join regimetributario r on r.codregime = e.codregime"
        " order by e.codemitente limit 1");
}

QSqlRecord LerEmitente(const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsulta(db, SqlEmitente(), {}, QStringLiteral("Erro ao ler o emitente"));
    // With no row, the returned QSqlRecord has no fields, so isEmpty() tells callers the employer
    // is missing.
    return q.next() ? q.record() : QSqlRecord();
}
