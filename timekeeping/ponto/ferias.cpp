/*
 * Stores vacation days as one repferias row per employee and day, skipping days that are already
 * stored. kDiasLivres lists the free days of a period and serves both the search for the first
 * free day and the insert, which writes all free days in a single statement. GravarFeriasPeriodo
 * wraps that insert in a transaction under the employee's recalculation lock.
 */
#include "timekeeping/ponto/ferias.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"

#include <QSqlQuery>

namespace {

// The days of the period without a row of the employee.
const QString kDiasLivres = QStringLiteral(
    "select cast(g as date) as d from generate_series(cast(:d1 as date), cast(:d2 as date), interval '1 day') g "
    "where not exists (select 1 from repferias f where f.codrepfuncionario = :func and f.data = cast(g as date))");

} // namespace

QString ErroPeriodoFerias(const QDate &DataInicial, const QDate &DataFinal)
{
    if (!DataInicial.isValid() || !DataFinal.isValid())
        return QStringLiteral("Informe Uma data válida!");
    // A one-day period, whose start equals its end, is valid.
    if (DataFinal < DataInicial)
        return QStringLiteral("O Período Final não pode ser anterior ao Período Inicial!");
    return {};
}

void ValidarPeriodoFerias(const QDate &DataInicial, const QDate &DataFinal)
{
    if (const QString erro = ErroPeriodoFerias(DataInicial, DataFinal); !erro.isEmpty())
        Falhar(erro);
}

QDate PrimeiroDiaLivreFerias(const QSqlDatabase &db, int CodFuncionario, const QDate &DataInicial,
                             const QDate &DataFinal)
{
    // Applies the same checks as ErroPeriodoFerias but answers with an invalid date instead of a
    // message.
    if (!DataInicial.isValid() || !DataFinal.isValid() || DataFinal < DataInicial)
        return {};
    QSqlQuery q = ExecutarConsultaNomeada(db, QStringLiteral("select min(d) from (%1) livres").arg(kDiasLivres),
                                          {{"d1", DataInicial}, {"d2", DataFinal}, {"func", CodFuncionario}});
    // min over no rows is null, which converts to an invalid date when every day is taken.
    return q.next() ? q.value(0).toDate() : QDate();
}

TDiasFerias GravarDiasFerias(const QSqlDatabase &db, int CodFuncionario, const QDate &DataInicial,
                             const QDate &DataFinal, int CodPrimeiro)
{
    // Example: for days 1 to 5 with days 2 and 3 already stored, rows go to days 1, 4 and 5, and
    // day 1 takes CodPrimeiro when it is positive.
    ValidarPeriodoFerias(DataInicial, DataFinal);
    // The drawn code goes to the first day; the others draw theirs from the sequence in day order.
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("insert into repferias (codrepferias, codrepfuncionario, periodoinicial, periodofinal, data) "
                       "select case when n = 1 and :primeiro > 0 then :primeiro "
                       "else nextval('repferias_codrepferias_seq') end, :func, :d1, :d2, d "
                       "from (select d, row_number() over (order by d) as n from (%1) livres) dias order by d "
                       "returning codrepferias, data")
            .arg(kDiasLivres),
        {{"primeiro", CodPrimeiro}, {"func", CodFuncionario}, {"d1", DataInicial}, {"d2", DataFinal}});
    TDiasFerias r;
    QDate ultimo;
    while (q.next()) {
        ++r.gravados;
        // Keeps the code of the latest date seen, so the result does not depend on the order in
        // which returning yields rows.
        if (!ultimo.isValid() || q.value(1).toDate() > ultimo) {
            ultimo = q.value(1).toDate();
            r.ultimoCodigo = q.value(0).toInt();
        }
    }
    return r;
}

TDiasFerias GravarFeriasPeriodo(const QSqlDatabase &db, int CodFuncionario, const QDate &DataInicial,
                                const QDate &DataFinal)
{
    // Validating first raises before the transaction or the lock is taken.
    ValidarPeriodoFerias(DataInicial, DataFinal);
    Transacao t(db);
    // The lock is keyed by the employee and taken inside the transaction, before the free days are
    // read.
    TravarTransacao(db, ChaveTrava::RecalculoPonto, CodFuncionario);
    const TDiasFerias r = GravarDiasFerias(db, CodFuncionario, DataInicial, DataFinal);
    t.confirmar();
    return r;
}
