/*
 * Decides whether a date is a holiday from table repferiado in two ways: one SQL query per date,
 * or rows read once into TFeriados and tested in memory with RegraFeriado. Both count all matching
 * rows and keep the description of the lowest code.
 */
#include "shell/cadastros/feriado.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QSqlQuery>

#include <stdexcept>

namespace {
// A null value is reported as not converted; otherwise toInt sets ok according to whether the
// conversion worked.
int inteiro(const QVariant &v, bool *ok)
{
    if (v.isNull()) {
        *ok = false;
        return 0;
    }
    return v.toInt(ok);
}
} // namespace

bool RegraFeriado(const QVariant &dia, const QVariant &mes, const QVariant &ano, const QDate &data)
{
    if (!data.isValid())
        return false;
    bool okDia = false, okMes = false, okAno = false;
    const int d = inteiro(dia, &okDia);
    const int m = inteiro(mes, &okMes);
    if (!okDia || !okMes || d != data.day() || m != data.month())
        return false;
    const int a = inteiro(ano, &okAno);
    // The year is optional. An unconvertible year or one of zero or less matches every year. For
    // example, ano 0 with 25/12 matches each Christmas, while ano 2030 matches only that year.
    return !okAno || a <= 0 || a == data.year();
}

TConsultaFeriado ConsultarFeriado(const QSqlDatabase &db, const QDate &data)
{
    TConsultaFeriado r;
    if (!data.isValid())
        return r;
    // count(*) over () is computed before limit 1, so the single returned row carries the total
    // number of matches alongside the lowest-coded description.
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select count(*) over () as qtd, rf.descricao from repferiado rf "
                                                  "where rf.dia = ? and rf.mes = ? "
                                                  "and (coalesce(rf.ano, 0) <= 0 or rf.ano = ?) "
                                                  "order by rf.codrepferiado limit 1"),
                                   {data.day(), data.month(), data.year()});
    if (q.next()) {
        r.Quantidade = q.value(0).toInt();
        r.Descricao = q.value(1).toString();
    }
    return r;
}

// Rows go into a local list that is moved in only after the loop, so a raising query leaves the
// earlier m_linhas in place.
void TFeriados::Carregar(const QSqlDatabase &db)
{
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select dia, mes, ano, descricao from repferiado order by codrepferiado"));
    QList<Linha> linhas;
    while (q.next())
        linhas.append({q.value(0), q.value(1), q.value(2), q.value(3).toString()});
    m_linhas = std::move(linhas);
}

TConsultaFeriado TFeriados::Consultar(const QDate &data) const
{
    TConsultaFeriado r;
    for (const Linha &l : m_linhas) {
        if (!RegraFeriado(l.dia, l.mes, l.ano, data))
            continue;
        // Counts every match but takes the description only from the first one; rows are ordered
        // by code, mirroring the SQL variant.
        if (r.Quantidade++ == 0)
            r.Descricao = l.descricao;
    }
    return r;
}
