/*
 * Holds the SQL behind the time-keeping reports and pick lists. The constructor creates one
 * writable DataSet over the time-sheet results, owned through a unique_ptr, and many read-only
 * DataSets made by consulta as children of this QObject; it only sets each one's SQL text. The SQL
 * is built from shared fragments: Pontos for the ten punch slots, HorarioDoDia and
 * NomeHorarioDoDia for the schedule in force, SqlPontos for the day-record reports, and
 * SqlDiaDeFalta for an absence day. The datasets are opened by their users after binding
 * parameters such as :d1 and :d2. AbrirEmitente and AbrirConfiguracoes read the issuer data and
 * the configuration flags on demand.
 */
#include "timekeeping/relatorios/dmrep_relatorios.h"

#include "core/dados/registroemitente.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/base/erros.h"
#include "core/dados/dataset.h"
#include "timekeeping/engine/tipos.h"

#include <QSqlQuery>

namespace {

// The punch slots of a day record as 5-character texts, each with its kind (tipoN: a
// disregarded punch is printed by none of the reports).
QString Pontos(const char *alias, bool semDesconsiderados)
{
    // Each slot i from 1 to 10 adds two columns, its kind and its time; for alias rg and i = 3
    // with semDesconsiderados, the time is "cast(case when rg.tipo3 = 'D' then '' else rg.ponto3
    // end as varchar(5)) as ponto3".
    QStringList l;
    for (int i = 1; i <= 10; ++i) {
        l << QStringLiteral("%1.tipo%2").arg(QLatin1String(alias)).arg(i);
        const QString p = QStringLiteral("%1.ponto%2").arg(QLatin1String(alias)).arg(i);
        if (semDesconsiderados)
            l << QStringLiteral("cast(case when %1.tipo%2 = 'D' then '' else %3 end as varchar(5)) as ponto%2")
                     .arg(QLatin1String(alias))
                     .arg(i)
                     .arg(p);
        else
            l << QStringLiteral("cast(%1 as varchar(5)) as ponto%2").arg(p).arg(i);
    }
    // Joined with ", " and with no comma at either end, so the text drops into the middle of a
    // select list.
    return l.join(QStringLiteral(", "));
}

// The schedule a day-record report names for the day of alias rg: the one in force that day
// (horario_vigente, the day records' rule), or on semRegistro for a row without a record. A
// record of a date without any keeps its row (its punches are shown): NomeHorarioDoDia.
QString HorarioDoDia(const QString &semRegistro)
{
    // The caller's query must alias the employee f and the day record rg. For a row without a
    // record, rg.data is null and semRegistro supplies the date; for example cast(:d1 as date)
    // gives the schedule in force on the period's first day. Being a left join, a day without a
    // schedule keeps its row with null rh columns.
    return QStringLiteral("left join rephorario rh on rh.codrephorario = "
                          "horario_vigente(f.codrepfuncionario, coalesce(rg.data, %1)) ")
        .arg(semRegistro);
}

QString NomeHorarioDoDia()
{
    // The name of the schedule joined as rh, or, where none was found, the text of
    // kSemHorarioEmVigor, placed as it stands between SQL quotes.
    return QStringLiteral("coalesce(rh.identificacao, '%1')").arg(kSemHorarioEmVigor);
}

// The day-record reports: every employee with a schedule, his department and the day records
// the join admits (a record of a date without a schedule too). The dates sit in the join, so an
// employee without a record in the period still shows once (with no punch, under the schedule
// in force on the first day) and no record of another date comes along.
QString SqlPontos(const QString &condicaoData, bool semDesconsiderados)
{
    // %1 receives the punch columns, %2 the date condition, placed in the on clause and not in the
    // where, and %3 the schedule name. The where clause keeps an employee only if a schedule was
    // found or a record exists. The text ends with a space so that callers can append their order
    // by.
    return QStringLiteral(
               "select f.codrepfuncionario, f.nome as funcionario, f.codrepdepartamento, rd.descricao as departamento, "
               "%3 as horario, cast(to_char(rg.datahorainsercao, 'DD/MM/YYYY') as varchar(10)) as "
               "datahorainsercao, cast(to_char(rg.data, 'DD/MM/YYYY') as varchar(10)) as data, rg.data as dataordem, "
               "rg.dia, %1, rg.horasnoturnas, rg.horasnormais "
               "from repfuncionario f "
               "left join repgerenciamentodeponto rg on rg.codrepfuncionario = f.codrepfuncionario and %2 "
               "left join repdepartamento rd on rd.codrepdepartamento = f.codrepdepartamento ")
               .arg(Pontos("rg", semDesconsiderados), condicaoData, NomeHorarioDoDia())
           + HorarioDoDia(QStringLiteral("cast(:d1 as date)"))
           + QStringLiteral("where (rh.codrephorario is not null or rg.codrepgerenciamentodeponto is not null) ");
}

// The schedule times of every weekday, for the printed sheet.
QString ColunasHorario()
{
    // There are seven day kinds (NomeTipoDia of 0 to 6) with four entry and exit pairs each,
    // giving 56 columns in the order ent1, sai1, ent2 and so on per day.
    QStringList c;
    for (int d = 0; d < 7; ++d)
        for (int k = 1; k <= 4; ++k)
            c << QStringLiteral("h.%1ent%2").arg(NomeTipoDia(d)).arg(k) << QStringLiteral("h.%1sai%2").arg(NomeTipoDia(d)).arg(k);
    return c.join(QStringLiteral(", "));
}

} // namespace

// A condition on a time-sheet result row under alias: the day has a workload, no vacation or
// holiday text, and blank first four punches.
QString SqlDiaDeFalta(const QString &alias)
{
    // A blank text is what an empty mask leaves (":", "  :  ", ...).
    const auto branco = [&alias](const QString &coluna) {
        // Spaces and colons are removed and NULL becomes empty, so NULL, ":" and "  :  " all count
        // as blank.
        return QStringLiteral("coalesce(replace(replace(%1.%2, ' ', ''), ':', ''), '') = ''").arg(alias, coluna);
    };
    // Example: ch '08:00', feriasferiado NULL and ponto1 to ponto4 all '  :  ' make an absence. A
    // ch that is NULL, blank or '00:00' never does, and neither does a day with any punch among
    // the first four.
    return QStringLiteral("not %1 and %2.ch <> '00:00' and coalesce(trim(%2.feriasferiado), '') = '' and %3 and %4 and %5 and %6")
        .arg(branco(QStringLiteral("ch")), alias, branco(QStringLiteral("ponto1")), branco(QStringLiteral("ponto2")),
             branco(QStringLiteral("ponto3")), branco(QStringLiteral("ponto4")));
}

// QApuracao goes with its unique_ptr; the datasets made by consulta are children of this object
// and are destroyed with it.
TDMREP_Relatorios::~TDMREP_Relatorios() = default;

// An invalid connection falls back to DefaultConnection(); every dataset below uses m_db.
TDMREP_Relatorios::TDMREP_Relatorios(QObject *parent, const QSqlDatabase &db)
    : QObject(parent)
    , m_db(db.isValid() ? db : DefaultConnection())
{
    setObjectName(QStringLiteral("DMREP_Relatorios"));

    // This is the only dataset without a parent and the only one that is not set read-only.
    QApuracao = std::make_unique<DataSet>(nullptr, m_db);
    // The day's schedule is the one vigencia_no_dia returns when its code is positive, else the
    // employee's registered schedule; its 56 time columns come from ColunasHorario. :codigos is
    // bound as an integer array, and :d1 to :d2 is inclusive. The final order key keeps the order
    // of several rows of one date fixed.
    QApuracao->setSql(QStringLiteral("select a.*, %1, h.codrephorario as codhorariodia, f.horista, f.observacao, i.descricao as identificacao "
                                     "from reprelapuracaoponto a "
                                     "join repfuncionario f on f.codrepfuncionario = a.codrepfuncionario "
                                     "left join lateral vigencia_no_dia(a.codrepfuncionario, a.data) v on true "
                                     "left join rephorario h on h.codrephorario = "
                                     "coalesce(case when v.codrephorario > 0 then v.codrephorario end, f.codrephorario) "
                                     "left join repidentificacao i on i.codrepidentificacao = f.codrepidentificacao "
                                     "where a.codrepfuncionario = any(cast(:codigos as integer[])) and a.data between :d1 and :d2 "
                                     "order by a.codrepfuncionario, a.data, a.dia, a.codreprelapuracaoponto")
                          .arg(ColunasHorario()));
    // Writes go to reprelapuracaoponto, with each row identified by codreprelapuracaoponto.
    QApuracao->setUpdateTable(QStringLiteral("reprelapuracaoponto"), {QStringLiteral("codreprelapuracaoponto")});
    // A run opens it for every group of employees.
    QApuracao->setPrepareOnce(true);

    // Only rotation days that have a schedule (a positive code) or are a day off are listed. The
    // inner join leaves out rows whose employee has no repfuncionario row.
    QEscaladeRevezamento = consulta(
        "QEscaladeRevezamento",
        "select re.codrepescalonamento, re.codrepfuncionario, re.codrephorario, re.data, re.folga, "
        "re.trabalharferiado, rh.p1entrada, rh.p1saida, rh.p2entrada, rh.p2saida, rh.p3entrada, rh.p3saida, "
        "rf.nome as funcionario "
        "from repescalonamento re left join rephorario rh on rh.codrephorario = re.codrephorario "
        "inner join repfuncionario rf on rf.codrepfuncionario = re.codrepfuncionario "
        "where re.data >= cast(:d1 as date) and re.data <= cast(:d2 as date) "
        "and (re.codrephorario > 0 or re.folga = true) order by rf.nome, re.data");

    // A justified absence is listed only when both its first and its last day fall within :d1 to
    // :d2.
    QFaltasJustificadas = consulta(
        "QFaltasJustificadas",
        "select fj.*, j.descricao as justificativa, f.nome as funcionario, f.matricula, f.pis "
        "from repfaltajustificada fj "
        "inner join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
        "inner join repfuncionario f on f.codrepfuncionario = fj.codrepfuncionario "
        "where fj.periodoinicial between cast(:d1 as date) and cast(:d2 as date) "
        "and fj.periodofinal between cast(:d1 as date) and cast(:d2 as date) "
        "order by f.nome, fj.periodoinicial");

    // Vacations are chosen by their record date rf.data, not by the period they cover.
    QRelFerias = consulta("QRelFerias",
                          "select rf.codrepferias, rf.codrepfuncionario, rf.data, rf.periodoinicial, rf.periodofinal, "
                          "f.nome as funcionario from repferias rf "
                          "inner join repfuncionario f on f.codrepfuncionario = rf.codrepfuncionario "
                          "where rf.data >= cast(:d1 as date) and rf.data <= cast(:d2 as date) "
                          "order by f.nome, rf.data");

    // Example with :d1 = the 10th and :d2 = the 20th: a vacation from the 1st to the 30th passes
    // (30 ≥ 10 and 1 ≤ 20), and its dias is 30 − 1 = 29. Distinct merges identical rows.
    QFeriasSimplificada = consulta(
        "QFeriasSimplificada",
        "select distinct rf.periodoinicial, rf.periodofinal, rf.codrepfuncionario, "
        "(rf.periodofinal - rf.periodoinicial) as dias, f.nome from repferias rf "
        "inner join repfuncionario f on f.codrepfuncionario = rf.codrepfuncionario "
        "where (rf.periodoinicial >= cast(:d1 as date) or rf.periodofinal >= cast(:d1 as date)) "
        "and (rf.periodoinicial <= cast(:d2 as date) or rf.periodofinal <= cast(:d2 as date)) "
        "order by f.nome, rf.periodoinicial");

    // Every employee with a registered schedule, with all of that schedule's columns; the inner
    // join drops employees without one.
    QRelHorario = consulta("QRelHorario",
                           "select f.codrepfuncionario, f.nome as funcionario, rh.* from repfuncionario f "
                           "inner join rephorario rh on rh.codrephorario = f.codrephorario order by f.nome");

    // Only :d1 is bound, and it serves both as the day in the join and as the schedule date of an
    // employee with no record.
    QPontoPorDia = consulta("QPontoPorDia",
                            SqlPontos(QStringLiteral("rg.data = cast(:d1 as date)"), false) + "order by f.nome")
                       ;
    // An employee with no record in the period still yields one row with a null date, under the
    // schedule in force on :d1.
    qPontoPorPeriodo = consulta(
        "qPontoPorPeriodo",
        SqlPontos(QStringLiteral("rg.data between cast(:d1 as date) and cast(:d2 as date)"), false)
            + "order by f.nome, rg.data");

    // Only punches of kind 'I' are listed. The motive is reached through repmotivoponto, whose
    // codrepgerenciamentodeponto holds the punch's code, so a punch without a motive is left out.
    QRelPontoManual = consulta(
        "QRelPontoManual",
        "select r3.codrepafdregistro3, r3.codrep, r3.horamarcacao, r3.datamarcacao, r3.codrepfuncionario, "
        "f.nome as funcionario, r3.tipo, m.motivo, f.nome, f.matricula, f.pis "
        "from repafdregistro3 r3 "
        "inner join repmotivoponto mp on mp.codrepgerenciamentodeponto = r3.codrepafdregistro3 "
        "inner join repmotivo m on m.codrepmotivo = mp.codrepmotivo "
        "inner join repfuncionario f on f.codrepfuncionario = r3.codrepfuncionario "
        "where r3.tipo = 'I' and r3.datamarcacao between cast(:d1 as date) and cast(:d2 as date) "
        "order by f.nome, r3.datamarcacao, r3.horamarcacao");

    // A value of four characters ("0130") is read as hours and minutes.
    const QString saldo = QStringLiteral(
        "cast(case when length(b.saldohora) = 4 then substr(b.saldohora, 1, 2) || ':' || substr(b.saldohora, 3, 2) "
        "else b.saldohora end as varchar(6))");
    // A debit's sign is its operation's column: its value is printed without one.
    QSaldoBancoHoras = consulta(
        "QSaldoBancoHoras",
        "select b.codrepbancodehoras, b.codrepfuncionario, b.data, b.dia, "
        "cast(case when trim(b.operacao) = '-' then ltrim(" + saldo + ", '-') else " + saldo
            + " end as varchar(6)) as saldohora, b.operacao, b.motivo, b.justificado, f.nome, "
              "coalesce(fj.descontarbancodehoras, false) as faltadescontabanco, "
              "not banco_de_horas_no_dia(b.codrepfuncionario, b.data) as sembanco, "
              "(select a.soma from repafdt a where a.codrepfuncionario = b.codrepfuncionario and a.data = b.data "
              "order by a.codrepafdt limit 1) as total "
              "from repbancodehoras b inner join repfuncionario f on f.codrepfuncionario = b.codrepfuncionario "
              "left join repfaltajustificada fj on fj.codrepfaltajustificada = b.codrepfaltajustificada "
              "where (case when cast(:codunico as boolean) then b.codrepfuncionario = cast(:cod as integer) "
              "else coalesce(" + saldo + ", '') <> '00:00' end) "
              "and (case when cast(:usainicial as boolean) then cast(b.data as date) between cast(:d1 as date) and "
              "cast(:d2 as date) else cast(b.data as date) <= cast(:d2 as date) end) "
              "and trim(b.operacao) not in (':', '') "
              "order by b.operacao desc, b.data");

    // An employee's days under one schedule in force make one group: a change of schedule
    // within the period starts a new one, headed by the schedule of its days.
    QPontoPorDepartamento = consulta(
        "QPontoPorDepartamento",
        "select f.codrepfuncionario, f.nome as funcionario, f.codrepdepartamento, rd.descricao as departamento, "
            + NomeHorarioDoDia()
            + " as horario, f.codrepfuncionario || '/' || coalesce(rh.codrephorario, 0) as funcionariohorario, "
              "cast(to_char(rg.data, 'DD/MM/YYYY') as varchar(10)) as data, "
              "rg.data as dataordem, rg.dia, "
            + Pontos("rg", true)
            + ", rg.horasnoturnas, rg.horasnormais "
              "from repgerenciamentodeponto rg "
              "inner join repfuncionario f on f.codrepfuncionario = rg.codrepfuncionario "
              "inner join repdepartamento rd on rd.codrepdepartamento = f.codrepdepartamento "
            + HorarioDoDia(QStringLiteral("rg.data"))
            + "where rg.data >= cast(:d1 as date) and rg.data <= cast(:d2 as date) "
              "order by rd.descricao, f.nome, rg.data");

    // There is no date filter: every justified absence of every employee who has a department,
    // sorted by department, name, start and justification.
    qFaltasPorDepartamento = consulta(
        "qFaltasPorDepartamento",
        "select fj.periodoinicial, fj.periodofinal, fj.duracao, fj.horaabonar, j.descricao as descricaojustificativa, "
        "f.codrepfuncionario, f.nome, f.codrepdepartamento, rd.descricao, f.codrepidentificacao "
        "from repfaltajustificada fj "
        "inner join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
        "inner join repfuncionario f on f.codrepfuncionario = fj.codrepfuncionario "
        "inner join repdepartamento rd on rd.codrepdepartamento = f.codrepdepartamento "
        "left join repidentificacao ri on ri.codrepidentificacao = f.codrepidentificacao "
        "order by rd.descricao, f.nome, fj.periodoinicial, j.descricao");

    // A day is listed once when either source marks it: a result row that meets SqlDiaDeFalta, or
    // a repdiafalta row with falta true. With bool_or, a repdiafalta row with falta false does not
    // cancel a result row that counts as an absence.
    qFaltasPorPeriodoNovo = consulta(
        "qFaltasPorPeriodoNovo",
        "select u.codrepfuncionario, u.data, f.nome from ("
        "select a.codrepfuncionario, a.data, true as falta from reprelapuracaoponto a "
        "where a.data between cast(:d1 as date) and cast(:d2 as date) and "
            + SqlDiaDeFalta(QStringLiteral("a"))
            + " union all select d.codrepfuncionario, d.data, coalesce(d.falta, false) from repdiafalta d "
              "where d.data between cast(:d1 as date) and cast(:d2 as date)) u "
              "inner join repfuncionario f on f.codrepfuncionario = u.codrepfuncionario "
              "group by u.codrepfuncionario, u.data, f.nome having bool_or(u.falta) order by f.nome, u.data");

    // Left joins: an employee without a position, department or city (0 means none) is still listed.
    qDadosCliente = consulta(
        "qDadosCliente",
        "select f.codrepfuncionario, f.nome, f.cpf, f.matricula, f.pis, f.datanascimento, f.dataadmissao, "
        "f.datademissao, f.logradouro, f.bairro, f.cep, f.telefone1, c.nomecidade, c.uf, rc.descricao as cargo, "
        "rd.descricao as departamento, rh.identificacao as horario, "
        "cast(case when f.demitido then 'Demitido' else 'Ativo' end as varchar(10)) as situacao, "
        "coalesce(f.demitido, false) as demitido "
        "from repfuncionario f left join repcargo rc on rc.codrepcargo = f.codrepcargo "
        "left join repdepartamento rd on rd.codrepdepartamento = f.codrepdepartamento "
        "left join rephorario rh on rh.codrephorario = f.codrephorario "
        "left join cidade c on c.codcidade = f.codcidade order by f.nome");

    // A first entry with a null code and an empty name, then every employee. Both branches cast
    // the name to varchar(65) so the union has one type, and NULL names sort first.
    qListaFuncionario = consulta("qListaFuncionario",
                                 "select cast(null as integer) as codrepfuncionario, cast('' as varchar(65)) as nome "
                                 "union all select codrepfuncionario, cast(nome as varchar(65)) from repfuncionario "
                                 "order by nome nulls first");

    // The birthday of this year (29/02 falls on 28/02 in other years) and its "DD/MM" text.
    const QString aniversario = QStringLiteral(
        "cast(f.datanascimento + (cast(extract(year from current_date) - extract(year from f.datanascimento) as "
        "integer) * interval '1 year') as date) as aniversario, "
        "cast(lpad(cast(extract(day from f.datanascimento) as integer) || '/' || "
        "lpad(cast(extract(month from f.datanascimento) as integer)::text, 2, '0'), 5, '0') as varchar(5)) as diames");
    // Active employees (demitido not true) born in the current month. Example: a birth on 5 March
    // gives lpad('5/03', 5, '0') = '05/03'. Within one month, sorting by diames follows the day.
    qAniversariantes = consulta(
        "qAniversariantes",
        "select f.codrepfuncionario, f.nome, f.datanascimento, " + aniversario
            + " from repfuncionario f where coalesce(f.demitido, false) = false "
              "and extract(month from f.datanascimento) = extract(month from current_date) order by diames, f.nome");
    // A single row holding the current month as an integer, for example 3 in March.
    qFiltraMes = consulta("qFiltraMes", "select cast(extract(month from current_date) as integer) as mes");
    // Unlike qAniversariantes, dismissed employees are included, and the month comes from
    // :mes_desejado.
    qFiltraAniversariante = consulta(
        "qFiltraAniversariante",
        "select f.codrepfuncionario, f.nome, f.datanascimento, " + aniversario
            + " from repfuncionario f where extract(month from f.datanascimento) = cast(:mes_desejado as integer) "
              "order by diames, f.nome");

    // The union adds an entry (0, '') that sorts first because its description is empty; the union
    // also removes duplicate rows.
    qListaIdentificacao = consulta("qListaIdentificacao",
                                   "select ri.codrepidentificacao, ri.descricao from repidentificacao ri union "
                                   "select 0, cast('' as varchar(50)) order by descricao");
    // The same empty entry with code 0, cast to the departments' varchar(60).
    qListaDepartamento = consulta("qListaDepartamento",
                                  "select rd.codrepdepartamento, rd.descricao from repdepartamento rd union "
                                  "select 0, cast('' as varchar(60)) order by descricao");
    // The same empty entry with code 0, cast to varchar(80), sorted among the names.
    qListaFuncionariosRel = consulta("qListaFuncionariosRel",
                                     "select f.codrepfuncionario, f.nome from repfuncionario f union "
                                     "select 0, cast('' as varchar(80)) order by nome");
    // Unlike the lists above, this one has no empty entry.
    qListaJustificativas = consulta("qListaJustificativas",
                                    "select j.codrepjustificativas, j.descricao from repjustificativas j "
                                    "order by j.descricao");
    // The issuer's query comes from SqlEmitente; AbrirEmitente runs it.
    frxdbEmitente = consulta("frxdbEmitente", SqlEmitente());
}

DataSet *TDMREP_Relatorios::consulta(const char *nome, const QString &sql)
{
    // Parented to this object, so it is freed with it.
    auto *ds = new DataSet(this, m_db);
    // The name is the field's name, which lets a dataset be found by objectName.
    ds->setObjectName(QString::fromLatin1(nome));
    ds->setSql(sql);
    // Every dataset made here is read-only; only QApuracao has an update table.
    ds->setReadOnly(true);
    return ds;
}

void TDMREP_Relatorios::AbrirEmitente()
{
    // Closing first makes open run the query again, so issuer data changed since the last call is
    // read anew.
    frxdbEmitente->close();
    frxdbEmitente->open();
}

void TDMREP_Relatorios::AbrirConfiguracoes()
{
    // Only the first configuration row by code is read.
    QSqlQuery q = ExecutarConsulta(m_db, QStringLiteral("select imprimiroitopontosespelho, utilizarespelhosemanal, "
                                                        "naoexibirdescricaofaltanoespelho, utilizarcalculodebhcomoht "
                                                        "from repconfiguracao order by codrepconfiguracao limit 1"));
    // With no row, ha is false and every flag below is false; a NULL column also reads as false.
    const bool ha = q.next();
    imprimiroitopontosespelho = ha && q.value(0).toBool();
    utilizarespelhosemanal = ha && q.value(1).toBool();
    naoexibirdescricaofaltanoespelho = ha && q.value(2).toBool();
    utilizarcalculodebhcomoht = ha && q.value(3).toBool();
}
