/*
 * Builds and stores the per-day rotation rows of repescalonamento. ErroGeracaoEscala checks the
 * generator's input, PlanoEscala turns it into one entry per date, and GerarEscala writes that
 * plan with two set-based statements: it updates days that already have a row and inserts the
 * rest. GravarDiaEscala stores a single day once ErroDiaEscala accepts it. Both writers take the
 * employee's RecalculoPonto lock inside their transaction, while SqlListaEscalonamento and
 * PeriodosHorarioEscala only read.
 */
#include "timekeeping/ponto/escalonamento.h"

#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"

#include <QSqlQuery>
#include <QStringList>

QString ErroGeracaoEscala(int DiasTrabalhar, int DiasFolga, const QDate &DataInicial, const QDate &DataFinal)
{
    // Both counts at zero would never advance a day; a negative count has no meaning.
    if (DiasTrabalhar < 0 || DiasFolga < 0 || (DiasTrabalhar == 0 && DiasFolga == 0))
        return QStringLiteral("Informe os Dias a Trabalhar e os Dias de Folga: nenhum pode ser negativo e ao menos "
                              "um deve ser maior que zero!");
    if (!DataInicial.isValid() || !DataFinal.isValid())
        return QStringLiteral("Informe uma data Válida!");
    if (DataFinal < DataInicial)
        return QStringLiteral("A Data Final não pode ser anterior à Data Inicial!");
    return {};
}

QList<TDiaEscala> PlanoEscala(const QDate &DataInicial, const QDate &DataFinal, int DiasTrabalhar, int DiasFolga,
                              bool PularDomingo)
{
    QList<TDiaEscala> plano;
    // Invalid input gives an empty plan rather than an error; GerarEscala validates and raises
    // first.
    if (!ErroGeracaoEscala(DiasTrabalhar, DiasFolga, DataInicial, DataFinal).isEmpty())
        return plano;
    QDate d = DataInicial;
    // w and f are the work days and days off left in the current cycle.
    int w = DiasTrabalhar, f = DiasFolga;
    // Example, 2 work and 1 off from a Monday: Monday and Tuesday are work and Wednesday is off.
    // On Thursday both counters are zero, so the reset branch runs without advancing and Thursday
    // opens the next cycle as work. Each date gets one entry.
    while (d <= DataFinal) {
        const bool domingo = PularDomingo && d.dayOfWeek() == Qt::Sunday;
        // A skipped Sunday adds one day off that its own entry uses up, so the cycle resumes on
        // Monday where it stopped. f is at least 1 then, so the reset is never reached on a
        // Sunday.
        if (domingo)
            ++f;
        bool escreveu = true;
        if (w > 0 && !domingo) {
            plano.append({d, false});
            --w;
        } else if (f > 0) {
            plano.append({d, true});
            --f;
        } else {
            // The cycle is over: the same day starts the next one.
            w = DiasTrabalhar;
            f = DiasFolga;
            escreveu = false;
        }
        // A skipped Sunday always advances, also at the start of a cycle.
        if (domingo || (escreveu && !(w == DiasTrabalhar && f == DiasFolga)))
            d = d.addDays(1);
    }
    return plano;
}

int GerarEscala(const QSqlDatabase &db, int CodFuncionario, int CodHorario, const QDate &DataInicial,
                const QDate &DataFinal, int DiasTrabalhar, int DiasFolga, bool PularDomingo)
{
    if (const QString erro = ErroGeracaoEscala(DiasTrabalhar, DiasFolga, DataInicial, DataFinal); !erro.isEmpty())
        Falhar(erro);
    if (CodFuncionario <= 0 || CodHorario <= 0)
        Falhar(QStringLiteral("Informe Todos os Dados!"));
    const QList<TDiaEscala> plano = PlanoEscala(DataInicial, DataFinal, DiasTrabalhar, DiasFolga, PularDomingo);
    // Dates as ISO text and marks as t or f travel as two text arrays that the SQL casts to date[]
    // and boolean[].
    QStringList datas, folgas;
    for (const TDiaEscala &d : plano) {
        datas.append(d.data.toString(Qt::ISODate));
        folgas.append(d.folga ? QStringLiteral("t") : QStringLiteral("f"));
    }
    const QList<QPair<QString, QVariant>> valores{{"datas", ArrayTextos(datas)},
                              {"folgas", ArrayTextos(folgas)},
                              {"func", CodFuncionario},
                              {"hor", CodHorario}};
    // unnest pairs the arrays by position into one plan row per day; both statements reuse this
    // CTE.
    const QString plano_sql = QStringLiteral(
        "plano as (select * from unnest(cast(:datas as date[]), cast(:folgas as boolean[])) as p(data, folga))");
    Transacao t(db);
    TravarTransacao(db, ChaveTrava::RecalculoPonto, CodFuncionario);
    // Days with a row: the first row of the day is changed in place.
    ExecutarConsultaNomeada(
        db,
        QStringLiteral("with %1, alvo as (select distinct on (e.data) e.codrepescalonamento, p.folga "
                       "from repescalonamento e join plano p on p.data = e.data where e.codrepfuncionario = :func "
                       "order by e.data, e.codrepescalonamento) "
                       "update repescalonamento e set codrephorario = :hor, folga = a.folga from alvo a "
                       "where e.codrepescalonamento = a.codrepescalonamento")
            .arg(plano_sql),
        valores);
    // Runs after the update, so it inserts only dates that have no row at all for the employee;
    // trabalharferiado is not set here.
    ExecutarConsultaNomeada(
        db,
        QStringLiteral("with %1 insert into repescalonamento (codrepfuncionario, codrephorario, data, folga) "
                       "select :func, :hor, p.data, p.folga from plano p where not exists (select 1 from "
                       "repescalonamento e where e.codrepfuncionario = :func and e.data = p.data) order by p.data")
            .arg(plano_sql),
        valores);
    t.confirmar();
    // Every planned date counts, whether updated or inserted, so this is the number of days in the
    // range.
    return int(plano.size());
}

QString ErroDiaEscala(bool Folga, bool TrabalharFeriado, int CodHorario)
{
    // Day off and holiday work exclude each other; a day off may have no schedule, but a work day
    // needs one.
    if (Folga && TrabalharFeriado)
        return QStringLiteral("Não é possível marcar o dia como Folga e Trabalhar Feriado simultaneamente!");
    if (!Folga && CodHorario <= 0)
        return QStringLiteral("Informe um Horário para Vincular!");
    return {};
}

QString DiaSemanaEscala(const QDate &d)
{
    static const QStringList nomes{"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday); modulo 7 makes Sunday 0 for this Sunday-first
    // list.
    return d.isValid() ? nomes.at(d.dayOfWeek() % 7) : QString();
}

QString SqlListaEscalonamento()
{
    // Bound by name: :codrepfuncionario, :data1, :data2. Every date of the range yields a line,
    // joined to the day's lowest-coded row when there is one. extract(dow) is 0 on Sunday, hence
    // the +1 for the 1-based array.
    return QStringLiteral(
        "select e.codrepescalonamento, cast(:codrepfuncionario as integer) as codrepfuncionario, f.nome, "
        "cast(g as date) as dia, to_char(g, 'DD/MM/YYYY') as data, "
        "(array['Domingo','Segunda','Terça','Quarta','Quinta','Sexta','Sábado'])[cast(extract(dow from g) as integer) + 1] as diasemana, "
        "e.codrephorario, case when e.codrepescalonamento is null then null when e.folga then 'Sim' else 'Não' end "
        "as folga, case when e.codrepescalonamento is null then null when e.trabalharferiado then 'Sim' else 'Não' "
        "end as trabalharferiado, coalesce(e.folga, false) as folgadia "
        "from generate_series(cast(:data1 as date), cast(:data2 as date), interval '1 day') g "
        "left join repfuncionario f on f.codrepfuncionario = :codrepfuncionario "
        "left join lateral (select * from repescalonamento re where re.codrepfuncionario = :codrepfuncionario "
        "and re.data = cast(g as date) order by re.codrepescalonamento limit 1) e on true "
        "order by g");
}

QStringList PeriodosHorarioEscala(const QSqlDatabase &db, int CodHorario, const QDate &Dia)
{
    static const QStringList prefixos{"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};
    // Six empty texts, returned as they are for a schedule code of zero or less, an invalid date
    // or no matching schedule row.
    QStringList r(6);
    if (CodHorario <= 0 || !Dia.isValid())
        return r;
    // A Wednesday (dayOfWeek 3) selects the columns quartaent1 through quartasai3.
    const QString p = prefixos.at(Dia.dayOfWeek() % 7);
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("select %1ent1, %1sai1, %1ent2, %1sai2, %1ent3, %1sai3 from rephorario where codrephorario = ?")
                .arg(p),
        {CodHorario});
    if (q.next())
        for (int i = 0; i < 6; ++i)
            r[i] = q.value(i).toString();
    return r;
}

int GravarDiaEscala(const QSqlDatabase &db, int Codigo, int CodFuncionario, const QDate &Dia, int CodHorario,
                    bool Folga, bool TrabalharFeriado)
{
    if (const QString erro = ErroDiaEscala(Folga, TrabalharFeriado, CodHorario); !erro.isEmpty())
        Falhar(erro);
    if (CodFuncionario <= 0 || !Dia.isValid())
        Falhar(QStringLiteral("Informe Todos os Dados!"));
    // A day off without a schedule writes a typed null into codrephorario.
    const QVariant horario = CodHorario > 0 ? QVariant(CodHorario) : QVariant(QMetaType(QMetaType::Int));
    Transacao t(db);
    TravarTransacao(db, ChaveTrava::RecalculoPonto, CodFuncionario);
    int codigo = Codigo;
    if (codigo <= 0) {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select min(codrepescalonamento) from repescalonamento "
                                                          "where codrepfuncionario = ? and data = ?"),
                                       {CodFuncionario, Dia});
        // min() over no rows yields null, toInt turns that into 0, and the else branch then
        // inserts a new row.
        codigo = q.next() ? q.value(0).toInt() : 0;
    }
    if (codigo > 0) {
        ExecutarConsulta(db, QStringLiteral("update repescalonamento set codrephorario = ?, folga = ?, "
                                            "trabalharferiado = ? where codrepescalonamento = ?"),
                         {horario, Folga, TrabalharFeriado, codigo});
    } else {
        QSqlQuery q = ExecutarConsulta(
            db, QStringLiteral("insert into repescalonamento (codrepfuncionario, codrephorario, data, folga, "
                               "trabalharferiado) values (?, ?, ?, ?, ?) returning codrepescalonamento"),
            {CodFuncionario, horario, Dia, Folga, TrabalharFeriado});
        codigo = q.next() ? q.value(0).toInt() : 0;
    }
    t.confirmar();
    return codigo;
}
