/*
 * Reads everything a timekeeping run needs for one period of several employees in a single
 * prepared statement, and answers the day lookups the run makes on that data. TLeitorPeriodo
 * builds the statement once in its constructor. LerVarios binds the period bounds and a batch of
 * per-employee columns, executes the statement, and passes each result row to Preencher. Preencher
 * decodes that row's JSON-array columns into a TDadosPeriodo. TDadosPeriodo then gives the
 * schedule in force on a date, the punches of a day window and the punch moments, measuring times
 * in minutes from the period's first day. The free SQL builders produce the bank conditions the
 * statement embeds, and rep_relatorio reuses SqlSoInforma.
 */
#include "timekeeping/apuracao/dadosperiodo.h"
#include "core/base/documentos.h"
#include "core/base/funcoesuteis.h"
#include "core/dados/consultasql.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/ponto/faltajustificada.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Forward-only because LerVarios walks the result once, in order. It is returned on the heap so
// the constructor can create it after m_pedidos exists.
std::unique_ptr<QSqlQuery> Preparar(const QSqlDatabase &db, const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    PrepararConsulta(*q, sql);
    return q;
}

// A null or non-string value gives an empty string, which parses to an invalid QDate.
QDate Data(const QJsonValue &v)
{
    return QDate::fromString(v.toString(), Qt::ISODate);
}

// One column of the period read: a JSON array of rows (each an array), NULL when empty.
QJsonArray Linhas(const QSqlQuery &q, int coluna)
{
    // A NULL column (no rows) gives an empty string, which fails to parse. It becomes an empty
    // array, so callers' loops simply run zero times.
    return QJsonDocument::fromJson(q.value(coluna).toString().toUtf8()).array();
}

// Bank or accumulated-overtime rows as (value, operation, how many): equal rows come grouped,
// so years of daily rows arrive as a few.
QVector<TLinhaBancoHoras> Agrupadas(const QJsonArray &linhas)
{
    QVector<TLinhaBancoHoras> r;
    for (const QJsonValue &v : linhas) {
        const QJsonArray l = v.toArray();
        TLinhaBancoHoras b;
        b.saldohora = l.at(0).toString();
        b.operacao = l.at(1).toString();
        // The row ["08:00", "+", 3] appends three equal entries, so SomaCreditosDebitos sees each
        // original row. A missing or zero count appends nothing.
        for (int n = l.at(2).toInt(); n > 0; --n)
            r.append(b);
    }
    return r;
}

} // namespace

QString SqlSemBancoNoDia(const QString &b, const QString &bancoEmTodosOsDias)
{
    // With %2 true (every date keeps a bank) the condition is false, and with false it is true.
    // Only with null is banco_de_horas_no_dia called for the row's own employee and date. An empty
    // argument becomes a typed null, so each row is then looked up.
    return QStringLiteral("(case %2 when true then false when false then true "
                          "else not banco_de_horas_no_dia(%1.codrepfuncionario, %1.data) end)")
        .arg(b, bancoEmTodosOsDias.isEmpty() ? QStringLiteral("cast(null as boolean)") : bancoEmTodosOsDias);
}

// A row only informs when its date keeps no bank, or when it is justified and either comes from no
// absence or comes from one that does not discount the bank.
QString SqlSoInforma(const QString &b, const QString &bancoEmTodosOsDias)
{
    // Only a row written by an absence looks its absence up.
    return QStringLiteral("(%2 or (coalesce(%1.justificado, false) and (%1.codrepfaltajustificada is null "
                          "or not coalesce((select x.descontarbancodehoras from repfaltajustificada x "
                          "where x.codrepfaltajustificada = %1.codrepfaltajustificada), false))))")
        .arg(b, SqlSemBancoNoDia(b, bancoEmTodosOsDias));
}

QString SqlBancoEmTodosOsDias(const QString &cod)
{
    // bool_and true gives true and bool_or false gives false. A mix falls off the case with no
    // else and gives null. Example: his own set keeps a bank but one validity period's set does
    // not, so the result is null. A set code with no repparametros row counts as no bank through
    // the left join's coalesce. Periods with a null or zero set are left out.
    return QStringLiteral("(select case when bool_and(s.banco) then true when not bool_or(s.banco) then false end from "
                          "(select coalesce(r.bancohoras_utilizabancodehoras, false) as banco from "
                          "(select f.codrepparametros as c from repfuncionario f where f.codrepfuncionario = %1 "
                          "union all select v.codrepparametros from repfuncionariohorariovigencia v "
                          "where v.codrepfuncionario = %1 and coalesce(v.codrepparametros, 0) <> 0) c "
                          "left join repparametros r on r.codrepparametros = c.c) s)")
        .arg(cod);
}

bool OperacaoBancoValida(const QString &op)
{
    // Compared as stored, without trimming.
    return !(op.isEmpty() || op == QLatin1String("  :  ") || op == QLatin1String(" : ") || op == QLatin1String(":"));
}

int TDadosPeriodo::Vigente(const QDate &data, int padrao, bool horario) const
{
    // horario chooses which code of the validity periods is read: the schedule or the parameter
    // set. padrao goes to VigenteEm as its fallback.
    return VigenteEm(vigencias, data, padrao, horario ? TCampoVigencia::Horario : TCampoVigencia::Parametros);
}

bool TDadosPeriodo::PeloCadastro(const QDate &data) const
{
    // A fallback of 0 makes a zero result mean no period gave the date a schedule code. An
    // employee with no validity periods always gets false.
    return !vigencias.isEmpty() && VigenteEm(vigencias, data, 0, TCampoVigencia::Horario) == 0;
}

const THorario *TDadosPeriodo::HorarioDoDia(const QDate &data, const TCadastrosApuracao &cad, bool *escalaSemHorario) const
{
    if (escalaSemHorario)
        *escalaSemHorario = false;
    // A rest day of the rotation never supplies a schedule. A working day whose code is not
    // registered sets the flag and falls through to the one in force.
    if (const auto e = escalas.constFind(data); e != escalas.cend() && !e->folga) {
        if (const THorario *h = cad.Horario(e->codrephorario))
            return h;
        if (escalaSemHorario)
            *escalaSemHorario = true;
    }
    // The employee's registered schedule code is the fallback when no validity period names one.
    return cad.Horario(Vigente(data, funcionario.codrephorario, true));
}

QStringList TDadosPeriodo::PontosDoDia(const TFaixaDia &dia, const QDate &data, QVector<int> *dias) const
{
    // Instants count from the period's first day.
    const qint64 base = MinutoAbsoluto(inicio, 0);
    // dia.inicio and dia.fim are absolute minutes. Subtracting base puts them in the unit of
    // pontos, giving the half-open range [de, ate).
    const int de = static_cast<int>(dia.inicio - base);
    const int ate = static_cast<int>(dia.fim - base);
    QStringList r;
    // pontos is sorted by instant in Preencher, so a binary search finds the first punch at or
    // after de.
    auto it = std::lower_bound(pontos.cbegin(), pontos.cend(), de,
                               [](const TPontoLido &p, int v) { return p.instante < v; });
    std::optional<int> ultimo; // the day before the period has negative instants
    for (; it != pontos.cend() && it->instante < ate; ++it) {
        if (it->desconsiderado)
            continue; // a disregarded punch never pairs
        // Equal only once ultimo holds a value. Punches are sorted, so a repeat is always next to
        // the kept one.
        if (it->instante == ultimo)
            continue; // one punch per date and time
        if (dia.Repetido(base + it->instante))
            continue; // read twice: it counts once
        ultimo = it->instante;
        r << it->hora;
        if (dias) { // the date's own minutes from 0; those of the day before below it
            // The punch's minutes from data's midnight, turned into a floored day offset. Example:
            // period starts 1 Mar, data is 3 Mar, and a punch at 2 Mar 23:00 has instant 2820.
            // relativo is 2820 − 2880 = −60, and −((1439+60)/1440) = −1. A punch at 3 Mar 00:30
            // gives 30, which is day 0.
            const int relativo = it->instante - static_cast<int>(inicio.daysTo(data)) * 1440;
            dias->append(relativo >= 0 ? relativo / 1440 : -((1439 - relativo) / 1440));
        }
    }
    return r;
}

QVector<qint64> TDadosPeriodo::Marcas() const
{
    const qint64 base = MinutoAbsoluto(inicio, 0);
    QVector<qint64> r;
    r.reserve(pontos.size());
    // Disregarded punches are skipped. So are those whose time does not parse, which Preencher
    // placed at minute 0. An instant equal to the last kept one is added once.
    for (const TPontoLido &p : pontos)
        if (!p.desconsiderado && MinutosDoDia(p.hora) && (r.isEmpty() || r.last() != base + p.instante))
            r.append(base + p.instante);
    return r;
}

// The result columns by index are: 0 ordinality, 1 validity periods, 2 punches, 3 absences, 4
// vacations, 5 rotation days, 6 bank rows, 7 absence days, 8 stored rows, 9 the balance of the day
// before, 10 prior bank rows, 11 prior overtime rows. Preencher reads them by these numbers, so
// any column added or moved must be changed in both places. The two date placeholders come first,
// then the batch arrays. The punch union also drops a row both branches find.
TLeitorPeriodo::TLeitorPeriodo(const QSqlDatabase &db)
    : m_db(db),
      m_pedidos({"cod", "pis", "bhde", "bhate", "extraantes"}, {"integer", "text", "date", "date", "date"})
{
    // Everything of the periods of several employees in one statement, a row per employee:
    // each column is a JSON array of the rows of one table.
    qPeriodo = Preparar(db, QStringLiteral(
        "with p as materialized (select x.*, cast(? as date) as ini, cast(? as date) as fim, ")
        // whether all the employee's parameter sets keep a bank, or none does (null: it depends
        // on the day), once for him: the day's set is looked up only where it varies
        + SqlBancoEmTodosOsDias(QStringLiteral("x.cod")) + QStringLiteral(" as banco from ")
        + m_pedidos.Fonte(QStringLiteral("x"), QString()) + QStringLiteral(") "
        "select p.ordinality, "
        // validity periods (the weekly rest looks a week back; the last day's minutes are
        // decided with the two days after), latest start first
        "(select json_agg(json_build_array(v.datainicio, coalesce(v.datafim, date '5000-01-01'), "
        "coalesce(v.codrephorario, 0), coalesce(v.codrepparametros, 0)) "
        "order by v.datainicio desc, v.codrepfuncionariohorariovigencia desc) "
        "from repfuncionariohorariovigencia v where v.codrepfuncionario = p.cod and v.datainicio <= p.fim + 2 "
        "and coalesce(v.datafim, date '5000-01-01') >= p.ini - 7), "
        // punches by code, or by the PIS in the punch table's form; two branches so that each
        // finds its rows through its own index; a day's minutes are decided from the punches
        // four days before it to three after it
        "(select json_agg(json_build_array(r.datamarcacao, r.horamarcacao, r.tipo) "
        "order by r.datamarcacao, r.horamarcacao) from ("
        "select datamarcacao, horamarcacao, tipo from repafdregistro3 "
        "where datamarcacao between p.ini - 4 and p.fim + 3 and codrepfuncionario = p.cod "
        "union select datamarcacao, horamarcacao, tipo from repafdregistro3 "
        "where pis = p.pis "
        "and datamarcacao between p.ini - 4 and p.fim + 3) r), "
        "(select json_agg(json_build_array(f.periodoinicial, f.periodofinal, j.descricao, "
        "coalesce(f.abonardiatodo, false), coalesce(f.marcarcomotrabalhada, false), "
        "coalesce(f.naoabonarnoturna, false), coalesce(f.descontarbancodehoras, false), f.horaabonar, "
        "f.horanoturnaabonar, f.duracao) order by f.codrepfaltajustificada) "
        "from repfaltajustificada f left join repjustificativas j on j.codrepjustificativas = f.codrepjustificativas "
        "where f.codrepfuncionario = p.cod and f.periodoinicial <= p.fim and f.periodofinal >= p.ini), "
        "(select json_agg(distinct x.data) from repferias x where x.codrepfuncionario = p.cod "
        "and x.data between p.ini - 7 and p.fim), "
        "(select json_agg(json_build_array(x.data, coalesce(x.codrephorario, 0), coalesce(x.folga, false), "
        "coalesce(x.trabalharferiado, false)) order by x.data, x.codrepescalonamento) "
        "from repescalonamento x where x.codrepfuncionario = p.cod and x.data between p.ini - 4 and p.fim + 2), "
        "(select json_agg(json_build_array(b.data, b.codrepbancodehoras, b.saldohora, b.operacao, b.motivo, "
        "coalesce(b.justificado, false), coalesce(b.geradoautomaticamente, false), "
        "coalesce(b.acertofolhapagamento, false), coalesce(b.calcularcomoht, false), "
        "coalesce(b.naoexibircalculobh, false), coalesce(fj.descontarbancodehoras, false), ")
        + SqlSemBancoNoDia(QStringLiteral("b"), QStringLiteral("p.banco")) + QStringLiteral(") "
        "order by b.data, b.codrepbancodehoras) "
        "from repbancodehoras b left join repfaltajustificada fj on fj.codrepfaltajustificada = b.codrepfaltajustificada "
        "where b.codrepfuncionario = p.cod and b.data between p.ini and p.fim), "
        "(select json_agg(distinct x.data) from repdiafalta x where x.codrepfuncionario = p.cod "
        "and x.data between p.ini and p.fim and x.falta), "
        // stored rows, six days before the period on
        "(select json_agg(json_build_array(a.codreprelapuracaoponto, a.data, a.ht, a.hn, a.fa, a.ex, a.ch, a.bh, "
        "a.faltaexibir, a.extraexibir, a.horasabonadas, a.ajustebancodehoras, a.datacalculo) "
        "order by a.data, a.codreprelapuracaoponto) "
        "from reprelapuracaoponto a where a.codrepfuncionario = p.cod and a.data between p.ini - 6 and p.fim), "
        // the final balance stored for the day before
        "(select json_build_array(s.saldoacumulado) from repsaldodehoras s where s.codrepfuncionario = p.cod "
        "and s.datasaldo = p.ini - 1 order by s.codrepsaldodehoras limit 1), "
        "(select json_agg(json_build_array(b.saldohora, b.operacao, b.n)) from (select b.saldohora, b.operacao, "
        "count(*) as n from repbancodehoras b where b.codrepfuncionario = p.cod and p.bhate is not null "
        "and b.data <= p.bhate and (p.bhde is null or b.data >= p.bhde) and not ")
        // years of rows
        + SqlSoInforma(QStringLiteral("b"), QStringLiteral("p.banco"))
        + QStringLiteral(" group by 1, 2) b), "
        "(select json_agg(json_build_array(e.valor, e.operacao, e.n)) from (select valor, operacao, "
        "count(*) as n from repextraacumulado where codrepfuncionario = p.cod and p.extraantes is not null "
        "and data < p.extraantes group by 1, 2) e) "
        "from p order by p.ordinality"));
}

// Codes with no repfuncionario row are simply absent from the result, and repeated codes collapse
// into one key. Nullable codes read as 0 and horista reads as false.
QHash<int, TFuncionarioApuracao> TLeitorPeriodo::Funcionarios(const QVector<int> &codigos)
{
    QSqlQuery q = ExecutarConsulta(m_db, QStringLiteral(
        "select f.codrepfuncionario, f.nome, f.matricula, f.pis, f.ctps, f.dataadmissao, "
        "coalesce(f.codrephorario, 0), coalesce(f.codrepparametros, 0), coalesce(f.horista, false), "
        "c.descricao, d.descricao, f.datademissao, coalesce(f.demitido, false) from repfuncionario f "
        "left join repcargo c on c.codrepcargo = f.codrepcargo "
        "left join repdepartamento d on d.codrepdepartamento = f.codrepdepartamento "
        "where f.codrepfuncionario = any(cast(? as integer[]))"),
        {ArrayCodigos(codigos)});
    QHash<int, TFuncionarioApuracao> r;
    while (q.next()) {
        TFuncionarioApuracao f;
        f.codrepfuncionario = q.value(0).toInt();
        f.nome = q.value(1).toString();
        f.matricula = q.value(2).toString();
        f.pis = q.value(3).toString();
        f.ctps = q.value(4).toString();
        f.dataadmissao = q.value(5).toDate();
        f.codrephorario = q.value(6).toInt();
        f.codrepparametros = q.value(7).toInt();
        f.horista = q.value(8).toBool();
        f.cargo = q.value(9).toString();
        f.departamento = q.value(10).toString();
        // The contract is built from the admission date, the dismissal date and the dismissed
        // flag.
        f.contrato = TContrato::DoCadastro(f.dataadmissao, q.value(11).toDate(), q.value(12).toBool());
        r.insert(f.codrepfuncionario, f);
    }
    return r;
}

std::optional<TFuncionarioApuracao> TLeitorPeriodo::Funcionario(int codigo)
{
    // nullopt when the code has no employee.
    const QHash<int, TFuncionarioApuracao> r = Funcionarios({codigo});
    auto it = r.constFind(codigo);
    return it == r.cend() ? std::nullopt : std::optional<TFuncionarioApuracao>(*it);
}

TDadosPeriodo TLeitorPeriodo::Ler(const TFuncionarioApuracao &f, const QDate &inicio, const QDate &fim,
                                  const TSaldosAnteriores &saldos)
{
    // A one-request LerVarios. The pointer to f is only used during the call.
    return LerVarios({{&f, saldos}}, inicio, fim).value(0);
}

QVector<TDadosPeriodo> TLeitorPeriodo::LerVarios(const QVector<TPedidoLeitura> &pedidos, const QDate &inicio,
                                                 const QDate &fim)
{
    QVector<TDadosPeriodo> r;
    // No requests means no statement is run.
    if (pedidos.isEmpty())
        return r;
    // The batch is a member reused by every read, so the previous employees are cleared first.
    m_pedidos.Limpar();
    for (const TPedidoLeitura &p : pedidos) {
        m_pedidos.Inteiro(p.funcionario->codrepfuncionario);
        // An empty or all-zero PIS matches nothing.
        SemPIS(p.funcionario->pis) ? m_pedidos.Nulo() : m_pedidos.Texto(PISArmazenado(p.funcionario->pis));
        m_pedidos.Data(p.saldos.bancoDe).Data(p.saldos.bancoAte).Data(p.saldos.extraAntes).FimLinha();
    }
    QSqlQuery &q = *qPeriodo;
    // Placeholders 0 and 1 are the two casts in p. The batch arrays follow from 2 on, in
    // m_pedidos' column order.
    q.bindValue(0, inicio);
    q.bindValue(1, fim);
    const QVariantList arrays = m_pedidos.Arrays();
    for (int i = 0; i < arrays.size(); ++i)
        q.bindValue(2 + i, arrays[i]);
    ExecutarConsulta(q);
    r.reserve(pedidos.size());
    // Rows come back ordered by ordinality, which is request order. If rows run out, the remaining
    // periods keep only the employee and the bounds.
    for (const TPedidoLeitura &p : pedidos) {
        TDadosPeriodo d;
        d.funcionario = *p.funcionario;
        d.inicio = inicio;
        d.fim = fim;
        if (q.next())
            Preencher(d, q);
        r.append(std::move(d));
    }
    return r;
}

// One employee's row of the period read.
void TLeitorPeriodo::Preencher(TDadosPeriodo &d, const QSqlQuery &q)
{
    // The column numbers below follow the statement's select list.
    const QDate inicio = d.inicio, fim = d.fim;

    for (const QJsonValue &v : Linhas(q, 1)) {
        const QJsonArray l = v.toArray();
        // Kept in the statement's order, latest start first.
        d.vigencias.append({Data(l.at(0)), Data(l.at(1)), l.at(2).toInt(), l.at(3).toInt()});
    }

    for (const QJsonValue &v : Linhas(q, 2)) {
        const QJsonArray l = v.toArray();
        const QDate dm = Data(l.at(0));
        const QString hora = l.at(1).toString().trimmed();
        const std::optional<int> m = MinutosDoDia(hora);
        // An unreadable time still reaches the day so that the day stops the run.
        const int instante = static_cast<int>(inicio.daysTo(dm)) * 1440 + m.value_or(0);
        // A type of "D" marks the punch as disregarded.
        d.pontos.append({instante, hora, l.at(2).toString().trimmed() == QLatin1String("D")});
    }
    // The statement orders by the stored text, and unreadable times sit at minute 0, so the
    // numeric order is rebuilt here. The stable sort keeps the statement's order among equal
    // instants.
    std::stable_sort(d.pontos.begin(), d.pontos.end(),
                     [](const TPontoLido &a, const TPontoLido &b) { return a.instante < b.instante; });

    for (const QJsonValue &v : Linhas(q, 3)) {
        const QJsonArray l = v.toArray();
        TJustificativa j;
        j.descricao = l.at(2).toString();
        j.abonardiatodo = l.at(3).toBool();
        j.marcarcomotrabalhada = l.at(4).toBool();
        j.naoabonarnoturna = l.at(5).toBool();
        j.descontarbancodehoras = l.at(6).toBool();
        j.horaabonar = l.at(7).toString();
        j.horanoturnaabonar = l.at(8).toString();
        if (j.descontarbancodehoras) {
            // Each day's share, as the absence's movements were written.
            const QDate de = Data(l.at(0)), ate = Data(l.at(1));
            // Example: an absence from 1 to 5 Mar with no positive duracao gives 5 days. The
            // max(1, …) guards an end date before the start.
            const int duracao = l.at(9).toInt() > 0 ? l.at(9).toInt() : int(de.daysTo(ate)) + 1;
            try {
                j.debitoDia = SomaHorasMinutos(CotaDiariaAbono(j.horaabonar, std::max(1, duracao)));
            } catch (const ErroConversao &) { // hours that are no time: its movements as they stand
            }
        }
        // Clipped to the period. Where absences overlap, the first in code order keeps the day.
        for (QDate x = std::max(Data(l.at(0)), inicio); x <= std::min(Data(l.at(1)), fim); x = x.addDays(1))
            if (!d.justificativas.contains(x))
                d.justificativas.insert(x, j);
    }

    for (const QJsonValue &v : Linhas(q, 4))
        d.ferias.insert(Data(v));

    for (const QJsonValue &v : Linhas(q, 5)) {
        const QJsonArray l = v.toArray();
        const QDate x = Data(l.at(0));
        // The days before and after the period only bound its days.
        if (x >= inicio && x <= fim)
            d.possuiEscalonamento = true;
        // The first row of a date, in code order, is kept.
        if (!d.escalas.contains(x))
            d.escalas.insert(x, {l.at(1).toInt(), l.at(2).toBool(), l.at(3).toBool()});
    }

    for (const QJsonValue &v : Linhas(q, 6)) {
        const QJsonArray l = v.toArray();
        TLinhaBancoHoras b;
        b.codrepbancodehoras = l.at(1).toInt();
        b.saldohora = l.at(2).toString();
        b.operacao = l.at(3).toString().trimmed();
        b.motivo = l.at(4).toString();
        b.justificado = l.at(5).toBool();
        b.geradoautomaticamente = l.at(6).toBool(); // NULL: a row entered by hand
        b.acertofolhapagamento = l.at(7).toBool();
        b.calcularcomoht = l.at(8).toBool();
        b.naoexibircalculobh = l.at(9).toBool();
        b.faltaDescontaBanco = l.at(10).toBool();
        b.semBanco = l.at(11).toBool();
        // Grouped by date, each date's rows in code order.
        d.banco[Data(l.at(0))].append(b);
    }

    for (const QJsonValue &v : Linhas(q, 7))
        d.diasFalta.insert(Data(v));

    for (const QJsonValue &v : Linhas(q, 8)) {
        const QJsonArray l = v.toArray();
        const QDate x = Data(l.at(1));
        // Only the lowest-coded row of each date is kept, the same row the totals update in
        // rep_relatorio targets.
        if (d.gravadas.contains(x))
            continue;
        TLinhaGravada g;
        g.codigo = l.at(0).toInt();
        g.data = x;
        g.ht = l.at(2).toString();
        g.hn = l.at(3).toString();
        g.fa = l.at(4).toString();
        g.ex = l.at(5).toString();
        g.ch = l.at(6).toString();
        g.bh = l.at(7).toString();
        g.faltaexibir = l.at(8).toString();
        g.extraexibir = l.at(9).toString();
        g.horasabonadas = l.at(10).toString();
        g.ajustebancodehoras = l.at(11).toString();
        g.datacalculo = Data(l.at(12));
        d.gravadas.insert(x, g);
    }

    // NULL when no balance row exists for the day before, and then saldoGuardado stays empty. A
    // stored NULL saldoacumulado arrives as [null], so the optional is set with an empty string.
    if (!q.isNull(9))
        d.saldoGuardado = Linhas(q, 9).at(0).toString();
    // These rows were already filtered in SQL, leaving out those that only inform.
    d.bancoAnterior = Agrupadas(Linhas(q, 10));
    d.extraAnterior = Agrupadas(Linhas(q, 11));
}
