/*
 * Applies the punch grid's corrections: typing in a punch, disregarding one, toggling a day's
 * absence flag, vacation or justification, inserting hours for many employees and days at once,
 * and disregarding duplicate punches in bulk. TCorrecoesPonto works over a TRegistrosPonto and
 * uses its database. Each single-day change opens a transaction and takes the RecalculoPonto lock
 * for the employee. Punch changes first check that the grid's row still matches the stored one
 * (diaAtual). Each then writes repafdregistro3 with a reason row in repmotivoponto, records
 * history and rebuilds the days the punch can move before committing.
 */
#include "timekeeping/ponto/correcoesponto.h"

#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/historico.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>

namespace {
// Module name and table name under which GravarHistorico files every punch change made here.
const QString kModulo = QStringLiteral("Gerenciamento de Ponto");
const QString kPontos = QStringLiteral("repafdregistro3");
} // namespace

// Text for a TResultadoCorrecao::Desatualizado result, where the stored row no longer matches what
// the grid showed and nothing was written.
const QString MensagemDiaDesatualizado =
    QStringLiteral("O dia foi alterado em outra estação de trabalho. Nada foi gravado: os pontos foram recarregados.");

// Uses the employee's first link to a clock, by lowest codvinculorepfuncionario, when that link
// names a clock. Otherwise it takes an active clock before inactive ones, lowest codrep first.
// When codfuncionario > 0 it links the employee to that clock, using his own code as codigonorep.
// Returns 0 only when no clock exists at all.
int EscolherRelogio(const QSqlDatabase &db, int codfuncionario)
{
    QSqlQuery v = ExecutarConsulta(db, QStringLiteral("select coalesce(codrep, 0) from vinculorepfuncionario "
                                                      "where codrepfuncionario = ? order by codvinculorepfuncionario limit 1"),
                                   {codfuncionario});
    // A first link with a null or zero codrep counts as no link, so the fallback runs and inserts
    // another link.
    if (v.next() && v.value(0).toInt() > 0)
        return v.value(0).toInt();
    QSqlQuery r = ExecutarConsulta(db, QStringLiteral("select codrep from rep order by coalesce(ativo, false) desc, codrep limit 1"));
    if (!r.next())
        return 0;
    const int codrep = r.value(0).toInt();
    if (codfuncionario > 0)
        ExecutarConsulta(db, QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                                            "values (?, ?, ?)"),
                         {codrep, codfuncionario, codfuncionario});
    return codrep;
}

int SlotDaColuna(const QString &coluna)
{
    // Anchored, so only ponto1..ponto10 and exibirponto1..exibirponto10 match: "exibirponto10"
    // gives 10, while "ponto0", "ponto11" or "xponto1" give 0.
    static const QRegularExpression re(QStringLiteral("^(exibir)?ponto([1-9]|10)$"));
    const QRegularExpressionMatch m = re.match(coluna);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

QString MensagemPontoDigitado(const QString &hora, const QDate &linha, const TPontoDigitado &p)
{
    const QString data = linha.toString(QStringLiteral("dd/MM/yyyy"));
    // A repeat names the date of the punch already stored, or the row's own date when that date is
    // unknown.
    if (p.repetido)
        return QStringLiteral("Já existe uma marcação às %1 em %2.")
            .arg(hora, (p.existente.isValid() ? p.existente : linha).toString(QStringLiteral("dd/MM/yyyy")));
    // Otherwise the hour fits no slot of this row and belongs to p.dia.
    return QStringLiteral("A hora %1 informada no dia %2 pertence ao dia %3.")
        .arg(hora, data, p.dia.toString(QStringLiteral("dd/MM/yyyy")));
}

// For 15/03, the current month gives 01/03–31/03, and otherwise it gives 01/02 to the last day of
// February. Stepping back one day from a first day gives each month's true length.
TPeriodo PeriodoPadrao(const QDate &hoje, bool mesAtual)
{
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    if (mesAtual)
        return {primeiro, primeiro.addMonths(1).addDays(-1)};
    return {primeiro.addMonths(-1), primeiro.addDays(-1)};
}

// Keeps a reference to registros, which must therefore outlive this object. Every query here runs
// on the connection registros.Banco() returns.
TCorrecoesPonto::TCorrecoesPonto(TRegistrosPonto &registros)
    : m_registros(registros)
    , m_db(registros.Banco())
{
}

// Returns a default TDiaGrade when the row no longer exists. Types are trimmed, so padded stored
// values compare equal to the grid's.
TDiaGrade TCorrecoesPonto::LerDia(int codrepgerenciamentodeponto)
{
    QSqlQuery q = ExecutarConsulta(m_db, QStringLiteral("select * from repgerenciamentodeponto where codrepgerenciamentodeponto = ?"),
                                   {codrepgerenciamentodeponto});
    TDiaGrade d;
    if (!q.next())
        return d;
    d.codrepgerenciamentodeponto = codrepgerenciamentodeponto;
    d.data = q.value(QStringLiteral("data")).toDate();
    for (int i = 0; i < 10; ++i) {
        d.ponto[i] = q.value(QStringLiteral("ponto%1").arg(i + 1)).toString();
        d.codponto[i] = q.value(QStringLiteral("codponto%1").arg(i + 1)).toInt();
        d.tipo[i] = q.value(QStringLiteral("tipo%1").arg(i + 1)).toString().trimmed();
        d.repetido[i] = q.value(QStringLiteral("repetido%1").arg(i + 1)).toBool();
    }
    return d;
}

// Must run inside the caller's open transaction. The lock comes first, so the comparison and the
// writes after it see no concurrent recalculation of this employee. The shown types are trimmed
// the way LerDia trims them, so padding alone never makes a row look changed. A row code of 0 is
// never current.
bool TCorrecoesPonto::diaAtual(int codfuncionario, const TDiaGrade &dia)
{
    TravarTransacao(m_db, ChaveTrava::RecalculoPonto, codfuncionario);
    TDiaGrade mostrado = dia;
    for (QString &t : mostrado.tipo)
        t = t.trimmed();
    return dia.codrepgerenciamentodeponto > 0 && LerDia(dia.codrepgerenciamentodeponto) == mostrado;
}

// Reads the punch as it is stored now and files it in history with the given operation type.
void TCorrecoesPonto::historico(int codponto, int tipo)
{
    DataSet ds(nullptr, m_db);
    ds.setSql(QStringLiteral("select * from repafdregistro3 where codrepafdregistro3 = :cod"));
    ds.setParam(QStringLiteral("cod"), codponto);
    ds.open();
    GravarHistorico(ds, kModulo, kPontos, tipo, 0, codponto);
}

// Rebuilds at least two days on either side of the row's date, widened to whatever
// DiasMovidosPeloPonto reports for the punch's own date. For example, a punch on the 10th of a row
// dated the 11th covers no less than the 9th to the 13th.
void TCorrecoesPonto::reconstruir(int codfuncionario, const QDate &data, const QDate &dataPonto)
{
    // A punch more or less can move where the days around it begin, further than its row's
    // neighbours where pairs run from day to day: every day it can move is rebuilt.
    const auto [de, ate] = DiasMovidosPeloPonto(dataPonto.isValid() ? dataPonto : data);
    if (!m_registros.RecalcularPontos(codfuncionario, std::min(de, data.addDays(-2)), std::max(ate, data.addDays(2))))
        Falhar(QStringLiteral("Os pontos do dia %1 não puderam ser recalculados.").arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
}

TResultadoCorrecao TCorrecoesPonto::InserirPonto(int codfuncionario, const TDiaGrade &dia, const QString &hora,
                                                 int codmotivo, QString *recusa)
{
    const QTime t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid())
        Falhar(QStringLiteral("Hora Informada Não é Válida!"));
    // Read before the transaction opens; only its PIS is used, in the insert below.
    const TFuncionarioPonto f = m_registros.Funcionario(codfuncionario);
    Transacao tr(m_db);
    if (!diaAtual(codfuncionario, dia))
        return TResultadoCorrecao::Desatualizado;
    // Stored where the row shows it, read under the lock.
    const TPontoDigitado posicao = m_registros.PontoDigitado(codfuncionario, dia.data, t.hour() * 60 + t.minute());
    if (!posicao.data.isValid()) {
        if (recusa)
            *recusa = MensagemPontoDigitado(t.toString(QStringLiteral("HH:mm")), dia.data, posicao);
        return TResultadoCorrecao::OutroDia;
    }
    // Choosing a clock may insert a clock link; it happens inside this transaction, so an early
    // return rolls it back.
    const int codrep = EscolherRelogio(m_db, codfuncionario);
    if (codrep <= 0)
        return TResultadoCorrecao::SemRelogio;
    // Typed punches are tipo 'I' and are stored on posicao.data, which can be the day before or
    // after the grid row.
    QSqlQuery i = ExecutarConsulta(
        m_db,
        QStringLiteral("insert into repafdregistro3 (codrep, codrepfuncionario, datamarcacao, horamarcacao, pis, tipo) "
                       "values (?, ?, ?, ?, ?, 'I') returning codrepafdregistro3"),
        {codrep, codfuncionario, posicao.data,
         t.toString(QStringLiteral("HH:mm")), PISArmazenado(f.pis)});
    i.next();
    const int codponto = i.value(0).toInt();
    // Here codrepgerenciamentodeponto holds the punch's code, not a grid row's code; the reason is
    // linked to the punch.
    ExecutarConsulta(m_db, QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                                          "values (?, ?, 'I')"),
                     {codmotivo, codponto});
    // History is recorded before the rebuild. The rebuild covers both the row's date and the date
    // the punch was stored on.
    historico(codponto, thInsercao);
    reconstruir(codfuncionario, dia.data, posicao.data);
    tr.confirmar();
    return TResultadoCorrecao::Feito;
}

TResultadoCorrecao TCorrecoesPonto::DesconsiderarPonto(int codfuncionario, const TDiaGrade &dia, int slot, int codmotivo)
{
    // Slots are 1-based, as SlotDaColuna returns them; codponto <= 0 means no stored punch stands
    // behind the cell.
    if (slot < 1 || slot > 10)
        Falhar(QStringLiteral("A coluna escolhida não é um ponto."));
    const int codponto = dia.codponto[slot - 1];
    if (codponto <= 0)
        Falhar(QStringLiteral("Não há ponto nesta célula."));
    Transacao tr(m_db);
    if (!diaAtual(codfuncionario, dia))
        return TResultadoCorrecao::Desatualizado;
    DataSet ds(nullptr, m_db);
    ds.setSql(QStringLiteral("select * from repafdregistro3 where codrepafdregistro3 = :cod"));
    ds.setParam(QStringLiteral("cod"), codponto);
    ds.setUpdateTable(kPontos, {QStringLiteral("codrepafdregistro3")});
    ds.setCachedUpdates(true);
    ds.open();
    // The punch was removed since the grid was loaded, so it is treated like a changed day.
    if (ds.isEmpty())
        return TResultadoCorrecao::Desatualizado;
    ExecutarConsulta(m_db, QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                                          "values (?, ?, 'D')"),
                     {codmotivo, codponto});
    // With cached updates, the edit stays in the dataset until applyUpdates. The history therefore
    // already sees tipo 'D', and the punch's date is read before the write.
    ds.edit();
    ds.setValue(QStringLiteral("tipo"), QStringLiteral("D"));
    ds.post();
    GravarHistorico(ds, kModulo, kPontos, thAlteracao, 0, codponto);
    const QDate dataPonto = ds.value(QStringLiteral("datamarcacao")).toDate();
    ds.applyUpdates();
    reconstruir(codfuncionario, dia.data, dataPonto);
    tr.confirmar();
    return TResultadoCorrecao::Feito;
}

// Toggles the day's absence mark. With no repdiafalta record it inserts one with falta true;
// otherwise it flips the first record, so true becomes false. The grid rows of that date get
// naoenviarfaltabancohoras set to the same value, which is also returned.
bool TCorrecoesPonto::MarcarComoFalta(int codfuncionario, const QDate &data)
{
    Transacao tr(m_db);
    TravarTransacao(m_db, ChaveTrava::RecalculoPonto, codfuncionario);
    QSqlQuery q = ExecutarConsulta(m_db, QStringLiteral("select coddiafalta, coalesce(falta, false) from repdiafalta "
                                                        "where data = ? and codrepfuncionario = ? order by coddiafalta limit 1"),
                                   {data, codfuncionario});
    const bool tinha = q.next();
    // A null falta reads as false through coalesce, so the first toggle on such a record sets it
    // to true.
    const bool falta = !(tinha && q.value(1).toBool());
    if (tinha)
        ExecutarConsulta(m_db, QStringLiteral("update repdiafalta set falta = ? where coddiafalta = ?"), {falta, q.value(0)});
    else
        ExecutarConsulta(m_db, QStringLiteral("insert into repdiafalta (data, codrepfuncionario, falta) values (?, ?, true)"),
                         {data, codfuncionario});
    ExecutarConsulta(m_db, QStringLiteral("update repgerenciamentodeponto set naoenviarfaltabancohoras = ? "
                                          "where codrepfuncionario = ? and data = ?"),
                     {falta, codfuncionario, data});
    tr.confirmar();
    return falta;
}

void TCorrecoesPonto::DefinirFerias(int codfuncionario, const QDate &data, bool ferias)
{
    Transacao tr(m_db);
    TravarTransacao(m_db, ChaveTrava::RecalculoPonto, codfuncionario);
    // A one-day vacation record (start = end = data). The not-exists guard makes a repeated call
    // add no duplicate. Removal deletes only records whose data column is this date, not longer
    // ranges that cover it.
    if (ferias)
        ExecutarConsulta(m_db, QStringLiteral("insert into repferias (codrepfuncionario, periodoinicial, periodofinal, data) "
                                              "select ?, ?, ?, ? where not exists (select 1 from repferias "
                                              "where codrepfuncionario = ? and data = ?)"),
                         {codfuncionario, data, data, data, codfuncionario, data});
    else
        ExecutarConsulta(m_db, QStringLiteral("delete from repferias where codrepfuncionario = ? and data = ?"),
                         {codfuncionario, data});
    ExecutarConsulta(m_db, QStringLiteral("update repgerenciamentodeponto set ferias = ? where codrepfuncionario = ? and data = ?"),
                     {ferias, codfuncionario, data});
    tr.confirmar();
}

void TCorrecoesPonto::DefinirAbono(int codfuncionario, const QDate &data, bool abonar, const QStringList &retiradas)
{
    // After a rebuild of the day that is under way, never on the records it replaces.
    Transacao tr(m_db);
    TravarTransacao(m_db, ChaveTrava::RecalculoPonto, codfuncionario);
    // nullif turns a missing or blank description into null, so coalesce keeps the row's current
    // text instead of blanking it.
    if (abonar)
        // The justification the rebuild would show: that of the first absence covering the day.
        ExecutarConsulta(m_db, QStringLiteral("update repgerenciamentodeponto g set abonar = true, justificativaabono = "
                                              "coalesce(nullif((select coalesce(j.descricao, '') from repfaltajustificada fj "
                                              "left join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
                                              "where fj.codrepfuncionario = g.codrepfuncionario and g.data between "
                                              "fj.periodoinicial and fj.periodofinal order by fj.codrepfaltajustificada limit 1), ''), "
                                              "g.justificativaabono) where g.codrepfuncionario = ? and g.data = ?"),
                         {codfuncionario, data});
    else
        // The texts of the absences just removed go with them; any other (a holiday's) stays.
        ExecutarConsulta(m_db, QStringLiteral("update repgerenciamentodeponto set abonar = false, justificativaabono = "
                                              "case when justificativaabono <> '' and justificativaabono = "
                                              "any(cast(? as text[])) then null else justificativaabono end "
                                              "where codrepfuncionario = ? and data = ?"),
                         {ArrayTextos(retiradas), codfuncionario, data});
    tr.confirmar();
}

QStringList HorasInvalidas(const QList<THorasDia> &dias)
{
    // Returns the hours exactly as given, untrimmed, so the message quotes what was typed.
    QStringList r;
    for (const THorasDia &d : dias)
        for (const QString &h : d.horas)
            if (!QTime::fromString(h.trimmed(), QStringLiteral("HH:mm")).isValid())
                r << h;
    return r;
}

int InserirMultiplosDias(const QSqlDatabase &db, const QList<int> &funcionarios, const QList<THorasDia> &dias,
                         int codrep, int codmotivo, QStringList *recusas)
{
    // Every hour is checked before anything is read or written, so one bad hour inserts nothing.
    const QStringList invalidas = HorasInvalidas(dias);
    if (!invalidas.isEmpty())
        Falhar(invalidas.first() + QStringLiteral(" não é uma hora válida!"));
    // The period spans only days that carry hours; no such day, or no employees, returns 0 without
    // touching the database.
    QDate de, ate;
    for (const THorasDia &d : dias)
        if (!d.horas.isEmpty()) {
            de = de.isValid() ? std::min(de, d.data) : d.data;
            ate = ate.isValid() ? std::max(ate, d.data) : d.data;
        }
    if (!de.isValid() || funcionarios.isEmpty())
        return 0;
    // Each hour stored where the row of its day shows it, each employee's hours placed in turn
    // among his punches and those placed before them.
    TRegistrosPonto registros(db);
    const QVector<int> codigos(funcionarios.cbegin(), funcionarios.cend());
    // Reads two extra days on each side, so hours near midnight can be placed on a neighbouring
    // day.
    QHash<int, TRegistrosPonto::TDatasFuncionario> lidos =
        registros.DatasFuncionarios(codigos, de.addDays(-2), ate.addDays(2));
    TLoteColunas lote({QStringLiteral("cod"), QStringLiteral("data"), QStringLiteral("hora")},
                      {QStringLiteral("integer"), QStringLiteral("date"), QStringLiteral("text")});
    QStringList fora;
    QSet<int> feitos;
    for (const int cod : funcionarios) {
        const auto f = lidos.find(cod);
        if (f == lidos.end() || feitos.contains(cod))
            continue; // no such employee, or named twice
        feitos.insert(cod);
        for (const THorasDia &d : dias)
            for (const QString &h : d.horas) {
                const QTime t = QTime::fromString(h.trimmed(), QStringLiteral("HH:mm"));
                const QString hora = t.toString(QStringLiteral("HH:mm"));
                const int minuto = t.hour() * 60 + t.minute();
                const TPontoDigitado p = PosicionarPontoDigitado(d.data, minuto, f->datas, f->marcas);
                if (!p.data.isValid()) {
                    fora << f->nome + QStringLiteral(": ") + MensagemPontoDigitado(hora, d.data, p);
                    continue;
                }
                const qint64 m = MinutoAbsoluto(p.data, minuto);
                // Each placed hour joins the sorted list of the employee's punches. A later hour
                // in the same call that matches it is then refused as a repeat.
                f->marcas.insert(std::lower_bound(f->marcas.begin(), f->marcas.end(), m), m);
                lote.Inteiro(cod).Data(p.data).Texto(hora);
                lote.FimLinha();
            }
    }
    // One refused hour cancels the whole batch. The reasons, each prefixed with the employee's
    // name, go to recusas when it is given; otherwise Falhar gets them.
    if (!fora.isEmpty()) {
        if (!recusas)
            Falhar(QStringLiteral("Nenhuma hora foi inserida:\n") + fora.join(u'\n'));
        *recusas = fora;
        return 0;
    }
    if (lote.Quantidade() == 0)
        return 0;
    QList<QPair<QString, QVariant>> valores = lote.Valores(QStringLiteral("p"));
    // With codmotivo <= 0, the reason rows get a typed null motive.
    valores << QPair<QString, QVariant>(QStringLiteral("codrep"), codrep)
            << QPair<QString, QVariant>(QStringLiteral("motivo"), codmotivo > 0 ? QVariant(codmotivo) : QVariant(QMetaType(QMetaType::Int)));
    // Punches in the order of the design's loops: employee by name, day, hour; each reason row
    // refers to its own punch through RETURNING.
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("with novos as (insert into repafdregistro3 (codrep, codrepfuncionario, pis, datamarcacao, "
                       "horamarcacao, tipo) select cast(:codrep as integer), e.codrepfuncionario, "
                       "pis_armazenado(e.pis), p.data, p.hora, 'I' "
                       "from %1 join repfuncionario e on e.codrepfuncionario = p.cod "
                       "order by e.nome, e.codrepfuncionario, p.ordinality returning codrepafdregistro3), "
                       "motivos as (insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                       "select cast(:motivo as integer), codrepafdregistro3, 'I' from novos returning 1) "
                       "select count(*) from motivos")
            .arg(lote.Fonte(QStringLiteral("p"), QStringLiteral("p"))),
        valores);
    // Counts reason rows, one per inserted punch, so it equals the number of punches inserted.
    return q.next() ? q.value(0).toInt() : 0;
}

// chavesListadas are punch codes; each stands for its group of punches with the same employee,
// date and hour. One call marks as 'D' at most one punch per group holding two or more not-'D'
// punches: the one with the highest code. Codes 10, 11 and 12 lose 12, and 10 and 11 stay
// duplicates. Returns how many were marked.
int DesconsiderarDuplicados(const QSqlDatabase &db, const QList<int> &chavesListadas, int codmotivo)
{
    if (chavesListadas.isEmpty())
        return 0;
    TLoteColunas chaves({QStringLiteral("cod")}, {QStringLiteral("integer")});
    for (int c : chavesListadas) {
        chaves.Inteiro(c);
        chaves.FimLinha();
    }
    const QString grupos = QStringLiteral(
        "(select distinct g.codrepfuncionario, g.datamarcacao, g.horamarcacao from %1 "
        "join repafdregistro3 g on g.codrepafdregistro3 = k.cod)").arg(chaves.Fonte(QStringLiteral("k"), QStringLiteral("k")));
    Transacao tr(db);
    // Every member of the listed groups is locked first; the next statement sees what another
    // station committed meanwhile.
    ExecutarConsultaNomeada(db,
                            QStringLiteral("select r.codrepafdregistro3 from repafdregistro3 r join %1 g using "
                                           "(codrepfuncionario, datamarcacao, horamarcacao) order by 1 for update of r")
                                .arg(grupos),
                            chaves.Valores(QStringLiteral("k")));
    // The same key list is bound again, because the update statement rebuilds the groups from it.
    QList<QPair<QString, QVariant>> valores = chaves.Valores(QStringLiteral("k"));
    valores << QPair<QString, QVariant>(QStringLiteral("motivo"), codmotivo);
    QSqlQuery q = ExecutarConsultaNomeada(
        db,
        QStringLiteral("with alvo as (select distinct on (r.codrepfuncionario, r.datamarcacao, r.horamarcacao) "
                       "r.codrepafdregistro3 from repafdregistro3 r join %1 g using (codrepfuncionario, datamarcacao, "
                       "horamarcacao) where r.tipo is distinct from 'D' and exists (select 1 from repafdregistro3 o "
                       "where o.codrepfuncionario = r.codrepfuncionario and o.datamarcacao = r.datamarcacao "
                       "and o.horamarcacao = r.horamarcacao and o.codrepafdregistro3 <> r.codrepafdregistro3 "
                       "and o.tipo is distinct from 'D') "
                       "order by r.codrepfuncionario, r.datamarcacao, r.horamarcacao, r.codrepafdregistro3 desc), "
                       "feitos as (update repafdregistro3 r set tipo = 'D' from alvo "
                       "where r.codrepafdregistro3 = alvo.codrepafdregistro3 returning r.codrepafdregistro3), "
                       "motivos as (insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                       "select cast(:motivo as integer), codrepafdregistro3, 'D' from feitos returning 1) "
                       "select count(*) from motivos")
            .arg(grupos),
        valores);
    const int n = q.next() ? q.value(0).toInt() : 0;
    tr.confirmar();
    return n;
}

QString SqlPontosDuplicados()
{
    // One row per duplicate group, the lowest punch code of each (ascending tiebreak), between :d1
    // and :d2. DesconsiderarDuplicados marks the highest code, so a pair keeps its listed punch.
    return QStringLiteral(
        "SELECT DISTINCT ON (r.codrepfuncionario, r.datamarcacao, r.horamarcacao) r.horamarcacao, r.datamarcacao, "
        "r.codrepfuncionario, r.codrepafdregistro3, f.nome FROM repafdregistro3 r "
        "INNER JOIN repfuncionario f ON f.codrepfuncionario = r.codrepfuncionario "
        "WHERE r.tipo IS DISTINCT FROM 'D' AND r.datamarcacao BETWEEN :d1 AND :d2 AND EXISTS (SELECT 1 FROM "
        "repafdregistro3 o WHERE o.tipo IS DISTINCT FROM 'D' AND o.codrepafdregistro3 <> r.codrepafdregistro3 "
        "AND o.datamarcacao = r.datamarcacao AND o.horamarcacao = r.horamarcacao "
        "AND o.codrepfuncionario = r.codrepfuncionario) "
        "ORDER BY r.codrepfuncionario, r.datamarcacao, r.horamarcacao, r.codrepafdregistro3");
}

QString SqlPontosDesconsiderados()
{
    // Disregarded punches with their reasons between :d1 and :d2. A punch with several reason rows
    // appears once per reason. kCondicaoDonoPontos is joined to the text after "and ".
    return QStringLiteral(
        "select r.datamarcacao, r.horamarcacao, r.pis, m.motivo from repafdregistro3 r "
        "inner join repmotivoponto mp on mp.codrepgerenciamentodeponto = r.codrepafdregistro3 "
        "inner join repmotivo m on m.codrepmotivo = mp.codrepmotivo where r.tipo = 'D' and ")
        + kCondicaoDonoPontos
        + QStringLiteral(" and r.datamarcacao >= :d1 and r.datamarcacao <= :d2 order by r.datamarcacao, r.horamarcacao");
}
