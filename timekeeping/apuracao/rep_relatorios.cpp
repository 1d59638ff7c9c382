/*
 * Sets up the time-sheet driver's data. The constructor gives QApuracao a query over the stored
 * report rows of one employee and date range, joined with the employee, their schedule times and
 * identification. The caller binds :codrepfuncionario, :d1 and :d2. AbrirConfiguracoes loads four
 * print flags from the first settings row.
 */
#include "timekeeping/apuracao/rep_relatorios.h"
#include "timekeeping/engine/tipos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The employee's schedule times of every weekday, for the printed sheet.
QString ColunasHorario()
{
    QStringList c;
    // Seven weekdays times four entry/exit pairs give 56 columns, named from NomeTipoDia(d), e.g.
    // h.<day>ent1, h.<day>sai1.
    for (int d = 0; d < 7; ++d)
        for (int k = 1; k <= 4; ++k)
            c << QStringLiteral("h.%1ent%2").arg(NomeTipoDia(d)).arg(k) << QStringLiteral("h.%1sai%2").arg(NomeTipoDia(d)).arg(k);
    return c.join(QStringLiteral(", "));
}

} // namespace

TDMREP_Relatorios::TDMREP_Relatorios(const QSqlDatabase &db)
    : QApuracao(std::make_unique<DataSet>(nullptr, db)),
      m_db(db)
{
    QApuracao->setSql(QStringLiteral("select a.*, %1, f.horista, f.observacao, i.descricao as identificacao "
                                     "from reprelapuracaoponto a "
                                     "join repfuncionario f on f.codrepfuncionario = a.codrepfuncionario "
                                     "left join rephorario h on h.codrephorario = f.codrephorario "
                                     "left join repidentificacao i on i.codrepidentificacao = f.codrepidentificacao "
                                     "where a.codrepfuncionario = :codrepfuncionario and a.data between :d1 and :d2 "
                                     "order by a.codrepfuncionario, a.data, a.dia, a.codreprelapuracaoponto")
                          .arg(ColunasHorario()));
    // Edits through QApuracao go back to reprelapuracaoponto, keyed by codreprelapuracaoponto.
    QApuracao->setUpdateTable(QStringLiteral("reprelapuracaoponto"), {QStringLiteral("codreprelapuracaoponto")});
}

void TDMREP_Relatorios::AbrirConfiguracoes()
{
    QSqlQuery q(m_db);
    // The lowest codrepconfiguracao wins. A failing query throws with the driver's text.
    if (!q.exec(QStringLiteral("select imprimiroitopontosespelho, utilizarespelhosemanal, "
                               "naoexibirdescricaofaltanoespelho, utilizarcalculodebhcomoht "
                               "from repconfiguracao order by codrepconfiguracao limit 1")))
        throw ErroPrx(q.lastError().text());
    // With no settings row, all four flags become false.
    const bool ha = q.next();
    imprimiroitopontosespelho = ha && q.value(0).toBool();
    utilizarespelhosemanal = ha && q.value(1).toBool();
    naoexibirdescricaofaltanoespelho = ha && q.value(2).toBool();
    utilizarcalculodebhcomoht = ha && q.value(3).toBool();
}
