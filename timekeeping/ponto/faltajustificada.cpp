/*
 * Works out the hours a justified absence stands for and writes its hour-bank movements.
 * HorasAbonarPeriodo walks the period day by day and takes the schedule in force on each day,
 * reading each schedule's weekly flags and workloads only once. CotaDiariaAbono splits the hours
 * to excuse evenly over the days, and GravarMovimentosFalta uses that share to change each day's
 * first movement and to add a movement on days that have none. The linked-movement functions count
 * and delete only rows whose employee matches the absence's. RecusasSemBancoDeHoras checks, in one
 * statement for many employees, whether every covered day and the debit day keep an hour bank.
 */
#include "timekeeping/ponto/faltajustificada.h"

#include "core/base/funcoesuteis.h"
#include "core/dados/consultasql.h"
#include "timekeeping/ponto/bancodehoras.h"
#include "timekeeping/ponto/diaponto.h"

#include <QHash>
#include <QSqlQuery>
#include <array>

namespace {

// Column prefixes of rephorario, Sunday first, so index i matches dayOfWeek() % 7, where Qt's
// Sunday (7) becomes 0.
const std::array<const char *, 7> kDias{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};

// Work flag and workload of each weekday (Sunday first) of one schedule.
struct TSemanaHorario
{
    std::array<bool, 7> trabalha{};
    std::array<QString, 7> carga;
};

// Reads one schedule's fourteen columns as one row: position 2*i holds day i's work flag and 2*i+1
// its workload, with nulls coalesced to false and empty. An unknown code leaves every day off.
TSemanaHorario lerSemana(const QSqlDatabase &db, int codrephorario)
{
    QString colunas;
    for (const char *d : kDias)
        colunas += QStringLiteral("coalesce(%1, false), coalesce(%1chcan, ''), ").arg(QLatin1String(d));
    // Drops the trailing ", " that the loop leaves.
    colunas.chop(2);
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select %1 from rephorario where codrephorario = ?").arg(colunas),
                                   {codrephorario});
    TSemanaHorario s;
    if (q.next())
        for (int i = 0; i < 7; ++i) {
            s.trabalha[i] = q.value(2 * i).toBool();
            s.carga[i] = q.value(2 * i + 1).toString();
        }
    return s;
}

// Reads the two characters from position de as a number and accepts only ASCII digits. For
// "08:30", de 0 gives 8 and de 3 gives 30. A short, blank or non-digit pair throws ErroConversao
// naming the whole text.
int digitos(const QString &texto, int de)
{
    const QString parte = texto.mid(de, 2);
    bool ok = parte.size() == 2 && parte[0].isDigit() && parte[1].isDigit() && parte[0].unicode() < 128
        && parte[1].unicode() < 128;
    const int v = ok ? parte.toInt(&ok) : 0;
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é uma hora válida").arg(texto));
    return v;
}

// The weekday label of a date in SQL, as DiaSemana gives it.
const QString kDiaSql = QStringLiteral("(array['Dom','Seg','Ter','Qua','Qui','Sex','Sab'])[extract(dow from d)::int + 1]");

} // namespace

QString HorasAbonarPeriodo(const QSqlDatabase &db, int Duracao, const QDate &DataInicial, int CodFuncionario)
{
    // A non-positive duration or a missing start yields the empty total, the same result as a
    // period with no working day.
    if (Duracao <= 0 || !DataInicial.isValid())
        return {};
    QSqlQuery f = ExecutarConsulta(db, QStringLiteral("select coalesce(codrephorario, 0) from repfuncionario "
                                                      "where codrepfuncionario = ?"),
                                   {CodFuncionario});
    // The employee's own schedule, which is 0 when the row is missing or the column is null; it is
    // handed to VigenteEm for each day.
    const int proprio = f.next() ? f.value(0).toInt() : 0;
    // The end is inclusive: Duracao 3 from a Monday ends on Wednesday.
    const QDate fim = DataInicial.addDays(Duracao - 1);
    const QVector<TVigencia> vigencias = LerVigencias(db, CodFuncionario, DataInicial, fim);
    // Caches schedules by code, so each schedule is read from the database once however many days
    // use it.
    QHash<int, TSemanaHorario> semanas;
    QString total;
    for (QDate d = DataInicial; d <= fim; d = d.addDays(1)) {
        const int cod = VigenteEm(vigencias, d, proprio, TCampoVigencia::Horario);
        // A day with no schedule in force adds nothing.
        if (cod <= 0)
            continue;
        auto s = semanas.find(cod);
        if (s == semanas.end())
            s = semanas.insert(cod, lerSemana(db, cod));
        // Sunday (Qt 7) becomes 0 and Monday stays 1, matching kDias.
        const int i = d.dayOfWeek() % 7;
        if (s->trabalha[i])
            total = SomarSubtrairHoras(total, s->carga[i], QStringLiteral("+"));
    }
    return total;
}

// The hours are parsed before the duration is checked, so malformed hours throw even when the
// duration is also bad.
QString CotaDiariaAbono(const QString &horaabonar, int duracao)
{
    const int minutos = digitos(horaabonar, 0) * 60 + digitos(horaabonar, 3);
    if (duracao <= 0)
        throw ErroConversao(QStringLiteral("Duração inválida: %1").arg(duracao));
    // q is the floored share and r2 twice the remainder, so comparing r2 with duracao tests the
    // remainder against half without fractions. Example: 510 minutes ("08:30") over 4 days gives q
    // 127 and r2 4, equal to 4 with q odd, so q becomes 128 and the result is "02:08". Over 3 days
    // the split is exact: 170 gives "02:50".
    int q = minutos / duracao;
    const int r2 = 2 * (minutos % duracao);
    // ABNT NBR 5891: above the half goes up, an exact half to the even neighbour.
    if (r2 > duracao || (r2 == duracao && q % 2 == 1))
        ++q;
    // Hours are padded to two digits but not capped, so a share of 100 hours or more prints three
    // digits.
    return QStringLiteral("%1:%2").arg(q / 60, 2, 10, QLatin1Char('0')).arg(q % 60, 2, 10, QLatin1Char('0'));
}

int OpcoesMarcadasFalta(const TFaltaJustificada &f)
{
    // Each ticked flag counts 1, so the result runs from 0 to 4.
    return int(f.abonardiatodo) + int(f.marcarcomotrabalhada) + int(f.descontarbancodehoras) + int(f.naoabonarnoturna);
}

bool ExisteMovimentoNoDia(const QSqlDatabase &db, int codrepfuncionario, const QDate &data)
{
    return ExecutarConsulta(db, QStringLiteral("select 1 from repbancodehoras where codrepfuncionario = ? and data = ? limit 1"),
                            {codrepfuncionario, data})
        .next();
}

TMovimentosFalta GravarMovimentosFalta(const QSqlDatabase &db, const TFaltaJustificada &f, bool enviaracertofolhapgtoauto)
{
    // A one-day absence uses only its start day, ignores periodofinal and takes the whole
    // horaabonar as the balance.
    const bool umDia = f.duracao == 1;
    const QDate d1 = f.periodoinicial;
    const QDate d2 = umDia ? f.periodoinicial : f.periodofinal;
    // Falhar raises, so nothing is written unless both ends are valid.
    if (!d1.isValid() || !d2.isValid())
        Falhar(QStringLiteral("Informe o Período Inicial e o Período Final!"));
    // CotaDiariaAbono may throw ErroConversao here, for malformed hours or a non-positive
    // duration, before any statement runs.
    const QString saldo = umDia ? f.horaabonar : CotaDiariaAbono(f.horaabonar, f.duracao);
    // A changed movement: whole-day excuses go unpaid, hour-bank debits to the payroll; else kept.
    const QString acertoAlterado = !enviaracertofolhapgtoauto ? QStringLiteral("false")
        : f.abonardiatodo                                     ? QStringLiteral("false")
        : f.descontarbancodehoras                             ? QStringLiteral("true")
                                                              : QStringLiteral("b.acertofolhapagamento");
    // For newly inserted rows, a one-day absence sends the debit to the payroll under the same
    // conditions as a changed row. A longer absence follows the hour-bank option alone.
    const bool acertoNovo = umDia ? (enviaracertofolhapgtoauto && !f.abonardiatodo && f.descontarbancodehoras)
                                  : f.descontarbancodehoras;
    // A typed null lets coalesce keep each row's existing motivo, so only a one-day absence with a
    // justification text overwrites it.
    const QVariant motivo = umDia && !f.justificativa.isEmpty() ? QVariant(f.justificativa) : QVariant(QMetaType(QMetaType::QString));

    // In the update below, distinct on (data) ordered by data, codrepbancodehoras picks the lowest
    // code of each day. acertoAlterado is spliced into the text, either as a literal or as the
    // row's own column. Changed rows are justified unless the hour bank is debited.
    TMovimentosFalta r;
    // The first movement of each day is changed in place, with its own day's weekday.
    QSqlQuery u = ExecutarConsultaNomeada(
        db,
        QStringLiteral("update repbancodehoras b set saldohora = :saldo, operacao = '-', justificado = :justificado, "
                       "geradoautomaticamente = false, acertofolhapagamento = %1, "
                       "motivo = coalesce(:motivo, b.motivo), codrepfaltajustificada = :falta, "
                       "dia = (array['Dom','Seg','Ter','Qua','Qui','Sex','Sab'])[extract(dow from b.data)::int + 1] "
                       "from (select distinct on (data) codrepbancodehoras from repbancodehoras "
                       "where codrepfuncionario = :func and data between :d1 and :d2 "
                       "order by data, codrepbancodehoras) p where b.codrepbancodehoras = p.codrepbancodehoras")
            .arg(acertoAlterado),
        {{"saldo", saldo}, {"justificado", !f.descontarbancodehoras}, {"motivo", motivo},
         {"falta", f.codrepfaltajustificada}, {"func", f.codrepfuncionario}, {"d1", d1}, {"d2", d2}});
    // One per day that already had a movement.
    r.alterados = u.numRowsAffected();
    // Runs after the update. Its not exists clause skips every day that has any movement, so each
    // day of the period ends with one linked row, changed or added, and the added rows are always
    // justified.
    QSqlQuery i = ExecutarConsultaNomeada(
        db,
        QStringLiteral("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, justificado, "
                       "geradoautomaticamente, acertofolhapagamento, codrepfaltajustificada) "
                       "select :func, d, %1, :saldo, '-', true, false, :acerto, :falta "
                       "from (select cast(g as date) as d from generate_series(cast(:d1 as date), cast(:d2 as date), "
                       "interval '1 day') g) dias "
                       "where not exists (select 1 from repbancodehoras b where b.codrepfuncionario = :func "
                       "and b.data = dias.d) order by d")
            .arg(kDiaSql),
        {{"func", f.codrepfuncionario}, {"saldo", saldo}, {"acerto", acertoNovo},
         {"falta", f.codrepfaltajustificada}, {"d1", d1}, {"d2", d2}});
    r.inseridos = i.numRowsAffected();
    return r;
}

// A key an older program handed out again may name movements of another employee's absence:
// only the absence's own employee's movements are its.
int MovimentosVinculados(const QSqlDatabase &db, int codrepfaltajustificada)
{
    // Counts only the movements with this key that belong to the absence's own employee. The
    // result is 0 once the absence row is gone, because the join then finds nothing.
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select count(*) from repbancodehoras b join repfaltajustificada f "
                                                      "on f.codrepfaltajustificada = b.codrepfaltajustificada "
                                                      "and f.codrepfuncionario = b.codrepfuncionario "
                                                      "where b.codrepfaltajustificada = ?"),
                                   {codrepfaltajustificada});
    return q.next() ? q.value(0).toInt() : 0;
}

int ExcluirMovimentosVinculados(const QSqlDatabase &db, int codrepfaltajustificada)
{
    // Uses the same join condition as MovimentosVinculados, so it deletes exactly the rows that
    // function counts and returns how many went.
    return ExecutarConsulta(db, QStringLiteral("delete from repbancodehoras b using repfaltajustificada f "
                                               "where b.codrepfaltajustificada = ? "
                                               "and f.codrepfaltajustificada = b.codrepfaltajustificada "
                                               "and f.codrepfuncionario = b.codrepfuncionario"),
                            {codrepfaltajustificada})
        .numRowsAffected();
}

void InserirMovimentoDebito(const QSqlDatabase &db, const TFaltaJustificada &f)
{
    // Writes a single row on the debit day with the whole horaabonar, not a daily share,
    // subtracted and justified; acertofolhapagamento and geradoautomaticamente are left unset
    // here.
    ExecutarConsulta(db,
                     QStringLiteral("insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, "
                                    "justificado, codrepfaltajustificada) values (?, ?, ?, ?, '-', true, ?)"),
                     {f.codrepfuncionario, f.diadescontarbh, DiaSemana(f.diadescontarbh, QString()), f.horaabonar,
                      f.codrepfaltajustificada});
}

bool FaltaCobreDia(const QSqlDatabase &db, int codrepfuncionario, const QDate &data)
{
    // Both ends of the period are inclusive.
    return ExecutarConsulta(db, QStringLiteral("select 1 from repfaltajustificada where codrepfuncionario = ? "
                                               "and ? between periodoinicial and periodofinal limit 1"),
                            {codrepfuncionario, data})
        .next();
}

QString RecusaSemBancoDeHoras(const QSqlDatabase &db, const TFaltaJustificada &f)
{
    // Runs the multi-employee query for this employee alone and keeps its only line.
    const QStringList r = RecusasSemBancoDeHoras(db, f, {f.codrepfuncionario});
    return r.isEmpty() ? QString() : r.first();
}

QStringList RecusasSemBancoDeHoras(const QSqlDatabase &db, const TFaltaJustificada &f, const QList<int> &funcionarios)
{
    if (!f.descontarbancodehoras || !f.periodoinicial.isValid() || funcionarios.isEmpty())
        return {};
    // A missing end, or one not later than the start, limits the check to the start day.
    const QDate fim = f.periodofinal.isValid() && f.periodofinal > f.periodoinicial ? f.periodofinal : f.periodoinicial;
    // An empty debit day is stored as 30/12/1899: no day of its own.
    const QVariant debito = f.diadescontarbh.isValid() && f.diadescontarbh.year() > 1899
                                ? QVariant(f.diadescontarbh)
                                : QVariant(QMetaType(QMetaType::QDate));
    // For each employee, returns the earliest day, among the period's days and the debit day, on
    // which banco_de_horas_no_dia is false. A null debit day is filtered out, and a null result
    // means every day keeps a bank. The codes are passed as one integer array.
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("select f.nome, (select min(d) from (select cast(g as date) as d from generate_series("
                       "cast(? as date), cast(? as date), interval '1 day') g union all select cast(? as date)) x "
                       "where x.d is not null and not banco_de_horas_no_dia(f.codrepfuncionario, x.d)) as dia "
                       "from repfuncionario f where f.codrepfuncionario = any(cast(? as integer[])) "
                       "order by f.nome, f.codrepfuncionario"),
        {f.periodoinicial, fim, debito, ArrayCodigos(funcionarios)});
    QStringList r;
    // An employee with a null day passes and gets no line; an unknown code returns no row at all.
    while (q.next())
        if (!q.isNull(1))
            r << MensagemSemBancoDeHoras(QStringLiteral("descontar do Banco de Horas"), q.value(0).toString().trimmed(),
                                         q.value(1).toDate());
    return r;
}
