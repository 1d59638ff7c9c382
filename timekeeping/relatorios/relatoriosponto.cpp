/*
 * Opens the report data module's queries for the time-keeping reports and answers whether any row
 * is left to print. Each Abrir* routine goes through Abrir, which resets the dataset, binds the
 * dates, reopens it and then applies a client-side filter and order. The hour-bank statement takes
 * a longer path. ExtratoBancoHoras opens the employer, then for each code calls SaldoExtratoBH,
 * which reopens QSaldoBancoHoras for that employee and sums it. The same open dataset is then
 * filtered, ordered and printed into one shared document. The remaining helpers give default
 * periods, convert months and read parameter sets and departments straight from the database.
 */
#include "timekeeping/relatorios/relatoriosponto.h"

#include "core/base/erros.h"
#include "core/base/relogio.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/relatorios/modelosrelatorio.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// The employee key field, also the default field of FiltroCodigos; AbrirDadosCliente reads it.
const QString kCod = QStringLiteral("codrepfuncionario");

// Closes, binds, opens, then filters and orders on the client.
bool Abrir(DataSet *q, const QList<QPair<QString, QVariant>> &params, DataSet::FilterFn filtro, const QString &ordem)
{
    // Filter and order are dropped before reopening, so an earlier run's choice never shapes the
    // new rows. The new filter is applied only after open.
    q->close();
    q->clearFilter();
    q->setIndexFieldNames(QString());
    for (const auto &p : params)
        q->setParam(p.first, p.second);
    q->open();
    q->setFilter(std::move(filtro));
    q->setIndexFieldNames(ordem);
    q->first();
    // q->first() leaves the cursor on the first row that passes the filter. The answer is
    // isEmpty() taken after the filter and order are set.
    return !q->isEmpty();
}

QVariant Data(const QDate &d)
{
    // An invalid date is bound as a null value of type QDate, not as an invalid date.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace

// An empty list gives an empty FilterFn, which Abrir hands to setFilter as no filter. For codes
// {3, 7}, a row whose field is 7 passes. Rows with 5 or with a null field are rejected.
DataSet::FilterFn FiltroCodigos(const QList<int> &codigos, const QString &campo)
{
    if (codigos.isEmpty())
        return {};
    // The set is built once and copied into the filter, so each row check is a lookup. The filter
    // outlives this call.
    const QSet<int> conjunto(codigos.begin(), codigos.end());
    return [conjunto, campo](const RecordView &r) {
        const QVariant v = r.value(campo);
        return !v.isNull() && conjunto.contains(v.toInt());
    };
}

// The punches are read slot by slot, and tipos.value(i) gives an empty kind when tipos is shorter
// than pontos. For example, pontos {"08:00","12:00","13:00"} with tipos {"","D"} gives "08:00
// 13:00". The first punch HoraEmBranco rejects ends the list, and any later slots are dropped.
QString TextoPontos(const QStringList &pontos, const QStringList &tipos)
{
    QStringList usados;
    for (int i = 0; i < pontos.size(); ++i) {
        // A disregarded punch is no punch of the day.
        if (tipos.value(i).trimmed() == QLatin1String("D"))
            continue;
        const QString p = pontos.at(i).trimmed();
        if (HoraEmBranco(p))
            break;
        usados << p;
    }
    return usados.isEmpty() ? QStringLiteral("FUNCIONÁRIO NÃO POSSUI PONTOS") : usados.join(QLatin1Char(' '));
}

QDate VesperaDoMes(const QDate &data)
{
    // Day 1 of the month, less one day: any day of March gives the last day of February, leap
    // years included.
    return QDate(data.year(), data.month(), 1).addDays(-1);
}

QDate InicioMesAnterior(const QDate &hoje)
{
    // On the 31st of March, addMonths(-1) clamps to February's last day. Day 1 is then taken, so
    // the start is still the first of February.
    const QDate d = hoje.addMonths(-1);
    return QDate(d.year(), d.month(), 1);
}

QDate FimMesAnterior(const QDate &hoje)
{
    // The last day of the previous month, the same day VesperaDoMes gives.
    return VesperaDoMes(hoje);
}

bool AbrirEscalaRevezamento(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos)
{
    return Abrir(dm.QEscaladeRevezamento, {{"d1", Data(d1)}, {"d2", Data(d2)}}, FiltroCodigos(codigos),
                 QStringLiteral("codrepfuncionario,data"));
}

bool AbrirFaltasJustificadas(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos)
{
    return Abrir(dm.QFaltasJustificadas, {{"d1", Data(d1)}, {"d2", Data(d2)}}, FiltroCodigos(codigos),
                 QStringLiteral("codrepfuncionario,periodoinicial"));
}

bool AbrirFerias(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos, bool reduzido)
{
    // The reduced query is left in its own row order, with no client ordering.
    if (reduzido)
        return Abrir(dm.QFeriasSimplificada, {{"d1", Data(d1)}, {"d2", Data(d2)}}, FiltroCodigos(codigos), QString());
    return Abrir(dm.QRelFerias, {{"d1", Data(d1)}, {"d2", Data(d2)}}, FiltroCodigos(codigos),
                 QStringLiteral("codrepfuncionario,data"));
}

bool AbrirHorarioFuncionario(TDMREP_Relatorios &dm, const QList<int> &codigos)
{
    return Abrir(dm.QRelHorario, {}, FiltroCodigos(codigos), QStringLiteral("codrepfuncionario"));
}

bool AbrirPontosManuais(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos)
{
    return Abrir(dm.QRelPontoManual, {{"d1", Data(d1)}, {"d2", Data(d2)}}, FiltroCodigos(codigos),
                 QStringLiteral("codrepfuncionario,datamarcacao,horamarcacao"));
}

bool AbrirPontoPorDia(TDMREP_Relatorios &dm, const QDate &dia, const QList<int> &codigos)
{
    // Only d1 is bound for this query; the single day is the whole period.
    return Abrir(dm.QPontoPorDia, {{"d1", Data(dia)}}, FiltroCodigos(codigos), QStringLiteral("funcionario"));
}

bool AbrirPontoPorPeriodo(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos)
{
    // By the date itself (its "dd/MM/yyyy" text would put 01/02 before 31/01).
    return Abrir(dm.qPontoPorPeriodo, {{"d1", Data(d1)}, {"d2", Data(d2)}}, FiltroCodigos(codigos),
                 QStringLiteral("dataordem,funcionario"));
}

bool AbrirPontoPorDepartamento(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2,
                               const QList<int> &departamentos)
{
    // Here the codes are departments, so the filter tests codrepdepartamento, not the employee.
    return Abrir(dm.QPontoPorDepartamento, {{"d1", Data(d1)}, {"d2", Data(d2)}},
                 FiltroCodigos(departamentos, QStringLiteral("codrepdepartamento")),
                 QStringLiteral("departamento,codrepdepartamento,funcionario,codrepfuncionario,dataordem"));
}

bool AbrirFaltasPorDepartamento(TDMREP_Relatorios &dm, const TFiltroFaltasDepartamento &f)
{
    const QSet<QString> justificativas(f.justificativas.begin(), f.justificativas.end());
    // f and the set are captured by value because the filter runs later, on each row.
    auto filtro = [f, justificativas](const RecordView &r) {
        // A justification matches only when its description text is equal to a ticked one.
        if (!justificativas.isEmpty() && !justificativas.contains(r.text(QStringLiteral("descricaojustificativa"))))
            return false;
        // Every absence that overlaps the period.
        const QDate pi = r.value(QStringLiteral("periodoinicial")).toDate();
        const QDate pf = r.value(QStringLiteral("periodofinal")).toDate();
        // For a period of days 10..20, an absence of days 5..12 passes because it ends on or after
        // 10 and starts by 20. An absence of days 1..5 fails because both its dates fall before
        // 10.
        if (!((pi >= f.inicial || pf >= f.inicial) && (pi <= f.final || pf <= f.final)))
            return false;
        auto chave = [&r](const char *campo, int valor) {
            // A key of zero or less puts no limit on its field.
            return valor <= 0 || r.value(QString::fromLatin1(campo)).toInt() == valor;
        };
        return chave("codrepdepartamento", f.departamento) && chave("codrepfuncionario", f.funcionario)
               && chave("codrepidentificacao", f.identificacao);
    };
    // No parameters are bound, so every absence is fetched and the period itself is applied only
    // by the filter.
    return Abrir(dm.qFaltasPorDepartamento, {}, filtro, QString());
}

bool AbrirFaltasPorDia(TDMREP_Relatorios &dm, const QDate &d1, const QDate &d2, const QList<int> &codigos)
{
    // A day after today is no absence yet.
    return Abrir(dm.qFaltasPorPeriodoNovo, {{"d1", Data(d1)}, {"d2", Data(UltimoDiaEncerrado(d2))}}, FiltroCodigos(codigos), QString());
}

bool AbrirDadosCliente(TDMREP_Relatorios &dm, TSituacaoFuncionario situacao, int funcionario)
{
    auto filtro = [situacao, funcionario](const RecordView &r) {
        const bool demitido = r.value(QStringLiteral("demitido")).toBool();
        if (situacao == TSituacaoFuncionario::Ativos && demitido)
            return false;
        if (situacao == TSituacaoFuncionario::Demitidos && !demitido)
            return false;
        // funcionario <= 0 keeps every employee of the chosen situation.
        return funcionario <= 0 || r.value(kCod).toInt() == funcionario;
    };
    return Abrir(dm.qDadosCliente, {}, filtro, QString());
}

bool AbrirAniversariantes(TDMREP_Relatorios &dm)
{
    // qFiltraMes is opened too, but whether it has rows is not part of the answer.
    Abrir(dm.qFiltraMes, {}, {}, QString());
    return Abrir(dm.qAniversariantes, {}, {}, QString());
}

bool AbrirFiltraAniversariante(TDMREP_Relatorios &dm, int mes)
{
    // A month outside 1..12 goes to Falhar before any parameter is bound.
    if (mes < 1 || mes > 12)
        Falhar(QStringLiteral("Informe um mês de 1 a 12!"));
    return Abrir(dm.qFiltraAniversariante, {{"mes_desejado", mes}}, {}, QString());
}

int LerMes(const QString &texto)
{
    const QString t = texto.trimmed();
    // "1" and " 07 " are accepted. "013" fails the length check, "+1" fails the digit check, and
    // "00" reaches the range check and gives 0.
    if (t.isEmpty() || t.size() > 2)
        return 0;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    const int mes = t.toInt();
    return mes >= 1 && mes <= 12 ? mes : 0;
}

QString NomeMes(int mes)
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // mes indexes the table from 1, so 1 gives "Janeiro"; out of range gives an empty string.
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

// ---- Hour-bank statement ----

namespace {

// Credits and debits of signed hour texts: a leading "-" is a debit.
QString CreditosMenosDebitos(const QStringList &valores)
{
    QString creditos = QStringLiteral("00:00"), debitos = QStringLiteral("00:00");
    for (const QString &v : valores) {
        const QString t = v.trimmed();
        if (t.startsWith(QLatin1Char('-')))
            debitos = SomaHoras(debitos, t.mid(1));
        else
            creditos = SomaHoras(creditos, t);
    }
    // Credits and debits are summed apart, each from "00:00", and then combined with "-".
    return SomaHoras(creditos, debitos, QStringLiteral("-"));
}

} // namespace

TSaldoExtratoBH SaldoExtratoBH(TDMREP_Relatorios &dm, const TOpcoesExtratoBH &o, int codfuncionario)
{
    DataSet *q = dm.QSaldoBancoHoras;
    TSaldoExtratoBH s;
    // Opened for one employee with no client filter or order, so every fetched row is summed.
    // ExtratoBancoHoras sets its own filter on this dataset afterwards.
    s.temLinhas = Abrir(q, {{"d1", Data(o.inicial)}, {"d2", Data(o.final)}, {"cod", codfuncionario},
                            {"codunico", true}, {"usainicial", true}},
                        {}, QString());
    QString creditos = QStringLiteral("00:00"), debitos = QStringLiteral("00:00");
    // The rows are read by index, which leaves the cursor where Abrir put it.
    for (int i = 0; i < q->recordCount(); ++i) {
        // A movement that only informs (an excused absence's, or a debit with no bank to go to)
        // is listed but moves nothing.
        TLinhaBancoHoras b;
        b.justificado = q->valueAt(i, q->fieldIndex(QStringLiteral("justificado"))).toBool();
        b.faltaDescontaBanco = q->valueAt(i, q->fieldIndex(QStringLiteral("faltadescontabanco"))).toBool();
        b.semBanco = q->valueAt(i, q->fieldIndex(QStringLiteral("sembanco"))).toBool();
        if (SoInforma(b))
            continue;
        const QString valor = q->valueAt(i, q->fieldIndex(QStringLiteral("saldohora"))).toString();
        // Any operation other than "+" counts as a debit. Every '-' is removed from its value so
        // the sign is not counted twice.
        if (q->valueAt(i, q->fieldIndex(QStringLiteral("operacao"))).toString() == QLatin1String("+"))
            creditos = SomaHoras(creditos, valor);
        else
            debitos = SomaHoras(debitos, QString(valor).remove(QLatin1Char('-')));
    }
    s.soma = SomaHoras(creditos, debitos, QStringLiteral("-"));
    // With a zeroed bank, the prior balance is "00:00" and the total is the period's sum.
    if (o.zerado) {
        s.anterior = QStringLiteral("00:00");
        s.total = s.soma;
    } else {
        // With no callback set, the prior balance is "00:00".
        s.anterior = o.saldoAnterior ? o.saldoAnterior(codfuncionario) : QStringLiteral("00:00");
        // Going through CreditosMenosDebitos lets a negative sum or prior balance, written with a
        // leading "-", count as a debit.
        s.total = CreditosMenosDebitos({s.soma, s.anterior});
    }
    return s;
}

namespace {

// The employees whose parameter set counts the bank from its initial date (the prior balance
// then covers "Calcular de" to "Calcular até"; otherwise every row up to "Calcular até").
QSet<int> BancoDesdeDataInicial(const QSqlDatabase &db, const QList<int> &codigos)
{
    // All codes go as one array parameter, matched with any(). The join drops employees with no
    // parameter set, and a null flag counts as off.
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select f.codrepfuncionario from repfuncionario f "
                                                  "join repparametros p on p.codrepparametros = f.codrepparametros "
                                                  "where f.codrepfuncionario = any(cast(? as integer[])) "
                                                  "and coalesce(p.utilizardatainicialbh, false)"),
                                   {ArrayCodigos(codigos)});
    QSet<int> r;
    while (q.next())
        r.insert(q.value(0).toInt());
    return r;
}

} // namespace

rel::Documento ExtratoBancoHoras(TDMREP_Relatorios &dm, const TOpcoesExtratoBH &o, const QList<int> &codigos)
{
    // The employer is opened once before the loop, for the header of every template.
    dm.AbrirEmitente();
    rel::Documento doc;
    auto data = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    // The prior balance's period as it was counted; none when the bank starts at zero.
    const bool comAnterior = !o.zerado && !o.ate.trimmed().isEmpty();
    // The query runs only when the "Anterior" line is shown, since otherwise its text is never
    // used.
    const QSet<int> desdeInicial = comAnterior ? BancoDesdeDataInicial(dm.db(), codigos) : QSet<int>();
    for (int cod : codigos) {
        // SaldoExtratoBH reopens QSaldoBancoHoras for this code, and Abrir clears filter and
        // order. That is why both are set after the call, on the same open rows.
        const TSaldoExtratoBH s = SaldoExtratoBH(dm, o, cod);
        if (!s.temLinhas)
            continue;
        DataSet *q = dm.QSaldoBancoHoras;
        // The rows that move the bank, by date; zero and empty values add nothing.
        q->setFilter([](const RecordView &r) {
            const QString v = r.text(QStringLiteral("saldohora"));
            return v != QLatin1String("00:00") && !v.isEmpty();
        });
        q->setIndexFieldNames(QStringLiteral("data,operacao"));
        // The template is made after the dataset is filtered and ordered, so it reads it in that
        // state.
        rel::Relatorio r = modelos::frxrprRelBancoHoras(dm);
        r.DefinirVariavel(QStringLiteral("SOMA"), s.soma);
        r.DefinirVariavel(QStringLiteral("ANTERIOR"), s.anterior);
        r.DefinirVariavel(QStringLiteral("TOTAL"), s.total);
        r.DefinirVariavel(QStringLiteral("INICIAL"), data(o.inicial));
        r.DefinirVariavel(QStringLiteral("FINAL"), data(o.final));
        r.DefinirVariavel(QStringLiteral("INICIALA"), o.de);
        r.DefinirVariavel(QStringLiteral("FINALA"), o.ate);
        rel::Caixa &anterior = r.Objeto(QStringLiteral("anteriorperiodo"));
        anterior.visivel = comAnterior;
        // The line names "até [FINALA]" when the employee's set does not count from its initial
        // date or "Calcular de" was left empty. Otherwise the template's own text stays.
        if (!desdeInicial.contains(cod) || o.de.trimmed().isEmpty())
            anterior.texto = QStringLiteral("Anterior : até [FINALA]");
        // Each employee signs his statement: its pages are numbered on their own.
        r.Preparar(doc, rel::Numeracao::Reiniciar);
    }
    // When the list is empty or no employee has rows, the document stays empty.
    return doc;
}

TPadraoBH LerPadraoBH(const QSqlDatabase &db, int codrepparametros)
{
    // The same code is bound to both placeholders. With 0 the first set by code is read; with 5,
    // only set 5.
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select coalesce(utilizardatainicialbh, false), bh_datbancoinicialpadrao "
                                                  "from repparametros where ? <= 0 or codrepparametros = ? "
                                                  "order by codrepparametros limit 1"),
                                   {codrepparametros, codrepparametros});
    TPadraoBH p;
    // With no row, the defaults stay: false and an invalid date.
    if (q.next()) {
        p.utilizardatainicialbh = q.value(0).toBool();
        p.datainicial = q.value(1).toDate();
    }
    return p;
}

int ParametroDoFuncionario(const QSqlDatabase &db, int codfuncionario)
{
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("select coalesce(codrepparametros, 0) from repfuncionario where codrepfuncionario = ?"),
        {codfuncionario});
    // An employee without a parameter set gives 0, as does an unknown code. LerPadraoBH then reads
    // the first set.
    return q.next() ? q.value(0).toInt() : 0;
}

QList<int> FuncionariosDosDepartamentos(const QSqlDatabase &db, const QList<int> &departamentos)
{
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select codrepfuncionario, codrepdepartamento from repfuncionario "
                                                      "where coalesce(demitido, false) = false order by nome"));
    const QSet<int> deps(departamentos.begin(), departamentos.end());
    QList<int> codigos;
    while (q.next())
        if (deps.isEmpty() || deps.contains(q.value(1).toInt()))
            codigos << q.value(0).toInt();
    return codigos;
}
