#include "timekeeping/ponto/registrosponto.h"

#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/base/errorlog.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/base/relogio.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/dados/postosconexao.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "timekeeping/apuracao/cadastrosapuracao.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"
#include "timekeeping/ponto/calculardiaponto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>

// Defined before the statements below that are built from it.
const QString kCondicaoDonoPontos = QStringLiteral("(r.pis = :pis OR r.codrepfuncionario = :coddono)");

namespace {


QString texto(const QSqlRecord &r, const QString &c)
{
    const int i = r.indexOf(c);
    return i < 0 || r.isNull(i) ? QString() : r.value(i).toString();
}

bool marca(const QSqlRecord &r, const QString &c)
{
    const int i = r.indexOf(c);
    return i >= 0 && !r.isNull(i) && r.value(i).toBool();
}

int inteiro(const QSqlRecord &r, const QString &c)
{
    const int i = r.indexOf(c);
    return i < 0 || r.isNull(i) ? 0 : r.value(i).toInt();
}

TConfiguracaoPonto lerConfiguracao(const QSqlRecord &r)
{
    TConfiguracaoPonto c;
    c.gerenciarextrasefaltas = marca(r, QStringLiteral("gerenciarextrasefaltas"));
    c.calculohoranoturnagerenciamentopontos = marca(r, QStringLiteral("calculohoranoturnagerenciamentopontos"));
    c.exibirjustificativapontolista = marca(r, QStringLiteral("exibirjustificativapontolista"));
    c.naoperguntarsedesejarecalcularpontos = marca(r, QStringLiteral("naoperguntarsedesejarecalcularpontos"));
    c.mesatualcomopadrao = marca(r, QStringLiteral("mesatualcomopadrao"));
    c.exibirfiltroidentificacao = marca(r, QStringLiteral("exibirfiltroidentificacao"));
    c.naoexibirbotaomarcarcomofalta = marca(r, QStringLiteral("naoexibirbotaomarcarcomofalta"));
    c.naopermitirgerenciardiaferias = marca(r, QStringLiteral("naopermitirgerenciardiaferias"));
    c.naoabonardiatodomarcarcomotrabalhado = r.value(QStringLiteral("naoabonardiatodomarcarcomotrabalhado")).isNull()
        || marca(r, QStringLiteral("naoabonardiatodomarcarcomotrabalhado"));
    c.enviaracertofolhapgtoauto = marca(r, QStringLiteral("enviaracertofolhapgtoauto"));
    return c;
}

TFuncionarioPonto lerFuncionarioPonto(const QSqlRecord &r)
{
    TFuncionarioPonto f;
    f.codrepfuncionario = inteiro(r, QStringLiteral("codrepfuncionario"));
    f.nome = texto(r, QStringLiteral("nome"));
    f.pis = texto(r, QStringLiteral("pis")).trimmed();
    f.codrephorario = inteiro(r, QStringLiteral("codrephorario"));
    f.codrepparametros = inteiro(r, QStringLiteral("codrepparametros"));
    f.dataadmissao = r.value(QStringLiteral("dataadmissao")).toDate();
    f.contrato = TContrato::DoCadastro(f.dataadmissao, r.value(QStringLiteral("datademissao")).toDate(),
                                       marca(r, QStringLiteral("demitido")));
    return f;
}

TParametrosPonto lerParametros(const QSqlRecord &r)
{
    TParametrosPonto p;
    p.codrepparametros = inteiro(r, QStringLiteral("codrepparametros"));
    p.extra_antesperiodo1 = marca(r, QStringLiteral("extra_antesperiodo1"));
    p.extra_antesperiodo2 = marca(r, QStringLiteral("extra_antesperiodo2"));
    p.extra_minutosparacontar = inteiro(r, QStringLiteral("extra_minutosparacontar"));
    p.faltas_contarfaltasapartir = inteiro(r, QStringLiteral("faltas_contarfaltasapartir"));
    p.feriado_exibirsomenteponto = marca(r, QStringLiteral("feriado_exibirsomenteponto"));
    p.feriado_usarcargahorariasemfalta = marca(r, QStringLiteral("feriado_usarcargahorariasemfalta"));
    p.compensacao_compensarfaltaeextramesmodia = marca(r, QStringLiteral("compensacao_compensarfaltaeextramesmodia"));
    p.espelho_mostrardsrdescontar = marca(r, QStringLiteral("espelho_mostrardsrdescontar"));
    p.dsr_somarhoras = texto(r, QStringLiteral("dsr_somarhoras"));
    p.dsr_ultimodiadasemana = texto(r, QStringLiteral("dsr_ultimodiadasemana"));
    p.folgatrabalhadacomobh = marca(r, QStringLiteral("folgatrabalhadacomobh"));
    p.folgatrabalhadacomnormaleextra = marca(r, QStringLiteral("folgatrabalhadacomnormaleextra"));
    p.naoexibirdesconsiderados = marca(r, QStringLiteral("naoexibirdesconsiderados"));
    p.bancohoras_utilizabancodehoras = marca(r, QStringLiteral("bancohoras_utilizabancodehoras"));
    return p;
}

// The debits of "Descontar do Banco de Horas" absences among the bank rows b (joined to their
// absence as x), as [date, saldohora, operacao]; the time sheet counts them as the day's debit.
const QString kDebitosDaFalta = QStringLiteral(
    "select json_agg(json_build_array(b.data, b.saldohora, b.operacao) order by b.data, b.codrepbancodehoras) "
    "from repbancodehoras b join repfaltajustificada x on x.codrepfaltajustificada = b.codrepfaltajustificada "
    "and x.descontarbancodehoras ");

// The owner of a punch, shared by the day query and the rebuild's read so that both see the
// same punches. One punch per minute: a recorded one before a disregarded one, then the oldest
// (with kPontosOrdem).
QString selecaoPontos(const QString &dono)
{
    return QStringLiteral("SELECT DISTINCT ON (r.datamarcacao, r.horamarcacao) r.codrepafdregistro3, r.codrep, "
                          "r.codrepfuncionario, r.nsr, r.datamarcacao, r.horamarcacao, r.pis, r.tipo, "
                          "r.datamarcacao + CAST(r.horamarcacao AS time) AS datahora "
                          "FROM repafdregistro3 r "
                          "WHERE r.horamarcacao ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' AND ")
           + dono + u' ';
}
// With the "D" filter.
const QString kPontosSelecao = selecaoPontos(kCondicaoDonoPontos)
                               + QStringLiteral("AND (NOT CAST(:desc AS boolean) OR r.tipo IS DISTINCT FROM 'D') ");
const QString kPontosOrdem =
    QStringLiteral("ORDER BY r.datamarcacao, r.horamarcacao, (r.tipo = 'D') NULLS FIRST, r.codrepafdregistro3");

// Everything the rebuild of a group of employees' period reads, in one statement (the period,
// the punches' period, the codes, then the keys of the schedules, parameter sets and settings
// rows the caller holds already, bound in this order): a row per employee in the order of the
// codes, each column a JSON value of what one query per table gave. The employee's punches are
// found as DefinirDonoPontos says, through the same indexes. The holidays, schedules, parameter
// sets and settings the group needs come once, on the first row. A schedule, parameter set or
// settings row comes as [key, row], the key the row's version (where it lies and the
// transaction that wrote it: any change gives another), the row null when the caller named that
// key: it holds that very row. Validity periods and rotation rows reach from four days before the
// period to two days after it, the punches (bound) from four days before it to three days after
// it: a day's minutes are decided from those (TJanelasPeriodo).
const QString kLeituraPeriodo =
    QStringLiteral(
        "with p as (select x.cod, x.ordem, cast(? as date) as d1, cast(? as date) as d2, cast(? as date) as m1, "
        "cast(? as date) as m2 from unnest(cast(? as integer[])) with ordinality as x(cod, ordem)), "
        "k as (select cast(? as text[]) as horarios, cast(? as text[]) as parametros, "
        "cast(? as text[]) as configuracoes), "
        "f as (select p.ordem, f.codrepfuncionario, f.nome, f.pis, f.codrephorario, f.codrepparametros, f.dataadmissao, "
        "f.datademissao, f.demitido, "
        "case when coalesce(pis_armazenado(f.pis), '') ~ '^0*$' then null else pis_armazenado(f.pis) end as dono "
        "from p join repfuncionario f on f.codrepfuncionario = p.cod), "
        "v as (select v.codrephorario, v.codrepparametros from p join repfuncionariohorariovigencia v "
        "on v.codrepfuncionario = p.cod and v.datainicio <= p.d2 + 2 and coalesce(v.datafim, date '5000-01-01') >= p.d1 - 4), "
        "e as (select e.codrephorario from p join repescalonamento e on e.codrepfuncionario = p.cod "
        "and e.data between p.d1 - 4 and p.d2 + 2) "
        "select case when f.codrepfuncionario is null then null else row_to_json(f) end, "
        "(select json_agg(json_build_array(v.datainicio, v.datafim, coalesce(v.codrephorario, 0), "
        "coalesce(v.codrepparametros, 0)) order by v.datainicio desc, v.codrepfuncionariohorariovigencia desc) "
        "from repfuncionariohorariovigencia v where v.codrepfuncionario = p.cod "
        "and v.datainicio <= p.d2 + 2 and coalesce(v.datafim, date '5000-01-01') >= p.d1 - 4), "
        "(select json_agg(json_build_array(e.data, coalesce(e.codrephorario, 0), coalesce(e.folga, false), "
        "coalesce(e.trabalharferiado, false)) "
        "order by e.codrepescalonamento desc) from repescalonamento e where e.codrepfuncionario = p.cod "
        "and e.data between p.d1 - 4 and p.d2 + 2), "
        "(select json_agg(distinct x.data) from repferias x where x.codrepfuncionario = p.cod "
        "and x.data between p.d1 and p.d2), "
        "(select json_agg(distinct x.data) from repdiafalta x where x.codrepfuncionario = p.cod "
        "and x.data between p.d1 and p.d2 and x.falta), "
        "case when p.ordem = 1 then (select json_agg(json_build_array(coalesce(x.dia, 0), coalesce(x.mes, 0), "
        "coalesce(x.ano, 0), coalesce(x.descricao, '')) order by x.codrepferiado) from repferiado x) end, "
        "(select json_agg(json_build_array(fj.periodoinicial, fj.periodofinal, coalesce(j.descricao, ''), "
        "coalesce(fj.descontarbancodehoras, false), coalesce(fj.abonardiatodo, false), coalesce(fj.horaabonar, '')) "
        "order by fj.codrepfaltajustificada) from repfaltajustificada fj "
        "left join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
        "where fj.codrepfuncionario = p.cod and fj.periodoinicial <= p.d2 and fj.periodofinal >= p.d1), "
        "case when p.ordem = 1 then (select json_agg(json_build_array(x.v, case when x.v = any(k.horarios) then null "
        "else row_to_json(h) end)) from k, rephorario h cross join lateral (select h.ctid::text || h.xmin::text as v) x "
        "where h.codrephorario in (select codrephorario from f union select codrephorario from v "
        "union select codrephorario from e)) end, "
        "case when p.ordem = 1 then (select json_agg(json_build_array(x.v, case when x.v = any(k.parametros) then null "
        "else row_to_json(r) end)) from k, repparametros r cross join lateral (select r.ctid::text || r.xmin::text as v) x "
        "where r.codrepparametros in (select codrepparametros from f union select codrepparametros from v)) end, "
        "case when p.ordem = 1 then (select json_build_array(x.v, case when x.v = any(k.configuracoes) then null "
        "else row_to_json(c) end) from k, repconfiguracao c cross join lateral (select c.ctid::text || c.xmin::text as v) x "
        "order by c.codrepconfiguracao limit 1) end, "
        "(select json_agg(json_build_array(m.codrepafdregistro3, m.datamarcacao, m.horamarcacao, m.tipo) "
        "order by m.datamarcacao, m.horamarcacao) from (")
    + selecaoPontos(QStringLiteral("(r.pis = f.dono OR r.codrepfuncionario = f.codrepfuncionario)"))
    + QStringLiteral("AND r.datamarcacao BETWEEN p.m1 AND p.m2 ") + kPontosOrdem
    + QStringLiteral(") m), (") + kDebitosDaFalta
    + QStringLiteral("where b.codrepfuncionario = p.cod and b.data between p.d1 and p.d2) "
                     "from p left join f on f.ordem = p.ordem order by p.ordem");

// A row of row_to_json as the record the readers of a table row take.
QSqlRecord registroJson(const QJsonObject &o)
{
    QSqlRecord r;
    for (auto it = o.begin(); it != o.end(); ++it) {
        QSqlField campo(it.key());
        campo.setValue(it->isNull() || it->isUndefined() ? QVariant() : it->toVariant());
        r.append(campo);
    }
    return r;
}

QJsonArray arrayJson(const QVariant &v)
{
    return v.isNull() ? QJsonArray() : QJsonDocument::fromJson(v.toString().toUtf8()).array();
}

QDate dataJson(const QJsonValue &v)
{
    return QDate::fromString(v.toString(), Qt::ISODate);
}


// A day record as a row of the batch, in the order of colunasInsercao(); an empty text is NULL.
void acrescentarRegistro(TLoteColunas &lote, const TRegistroPonto &r)
{
    const auto texto = [&lote](const QString &t) { t.isEmpty() ? lote.Nulo() : lote.Texto(t); };
    const auto logico = [&lote](bool b) { lote.Texto(b ? u"true" : u"false"); };
    lote.Data(r.data).Texto(r.dia).Inteiro(r.codrepfuncionario);
    logico(r.abonar);
    texto(r.justificativaabono);
    texto(r.faltas);
    texto(r.extras);
    texto(r.normal);
    texto(r.dsr);
    logico(r.trabalha);
    logico(false);
    logico(r.naoenviarfaltabancohoras);
    for (int i = 0; i < 10; ++i) {
        texto(r.ponto[i]);
        r.codponto[i] > 0 ? lote.Inteiro(r.codponto[i]) : lote.Nulo();
        texto(r.tipo[i]);
        logico(r.repetido[i]);
    }
    lote.FimLinha();
}

QStringList colunasInsercao()
{
    QStringList c{"data", "dia", "codrepfuncionario", "abonar", "justificativaabono", "faltas", "extras",
                  "normal", "dsr", "trabalha", "ferias", "naoenviarfaltabancohoras"};
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("ponto%1").arg(i) << QStringLiteral("codponto%1").arg(i) << QStringLiteral("tipo%1").arg(i)
          << QStringLiteral("repetido%1").arg(i);
    return c;
}

} // namespace

void DefinirDonoPontos(DataSet &q, const QString &pis, int codfuncionario)
{
    q.setParam(QStringLiteral("pis"), PisDono(pis));
    q.setParam(QStringLiteral("coddono"), codfuncionario);
}

QVariant PisDono(const QString &pis)
{
    return SemPIS(pis) ? QVariant(QMetaType(QMetaType::QString)) : QVariant(PISArmazenado(pis));
}

QString TrechosDeDatas(const QVector<QDate> &datas)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QStringList trechos;
    for (qsizetype i = 0; i < datas.size();) {
        qsizetype j = i;
        while (j + 1 < datas.size() && datas[j + 1] == datas[j].addDays(1))
            ++j;
        trechos << (j == i ? datas[i].toString(formato)
                           : datas[i].toString(formato) + QStringLiteral(" a ") + datas[j].toString(formato));
        i = j + 1;
    }
    return trechos.join(QStringLiteral(", "));
}

QString MensagemSemHorario(const QString &nome, const QVector<QDate> &datas)
{
    return QStringLiteral("Funcionário(a) ") + nome + QStringLiteral(" sem horário em vigor em ") + TrechosDeDatas(datas)
           + QStringLiteral(": as marcações desses dias constam sem cálculo de horas até que um horário "
                            "seja vinculado a eles.");
}

QString MensagemForaDasVigencias(const QString &nome, const QVector<QDate> &datas, const QString &horario)
{
    return QStringLiteral("Funcionário(a) %1 sem vigência de horário em %2: esses dias foram calculados pelo horário "
                          "do cadastro, \"%3\".")
        .arg(nome, TrechosDeDatas(datas), horario);
}

TRegistrosPonto::TRegistrosPonto(const QSqlDatabase &db)
    : m_db(db)
{
}

QSqlDatabase TRegistrosPonto::Banco() const
{
    return m_db.isValid() ? m_db : DefaultConnection();
}

// ------------------------------------------------------------------ settings and lookups

TConfiguracaoPonto TRegistrosPonto::Configuracao()
{
    const QSqlDatabase db = Banco();
    // The single settings row exists from here on.
    ExecutarConsulta(db, QStringLiteral("insert into repconfiguracao (codrepconfiguracao) "
                                "select nextval(pg_get_serial_sequence('repconfiguracao', 'codrepconfiguracao')) "
                                "where not exists (select 1 from repconfiguracao)"));
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select * from repconfiguracao order by codrepconfiguracao limit 1"));
    return q.next() ? lerConfiguracao(q.record()) : TConfiguracaoPonto{};
}

TParametrosPonto TRegistrosPonto::Parametros(int codrepparametros)
{
    QSqlQuery q = ExecutarConsulta(Banco(), QStringLiteral("select * from repparametros where codrepparametros = ?"),
                           {codrepparametros});
    return q.next() ? lerParametros(q.record()) : TParametrosPonto{};
}

TFuncionarioPonto TRegistrosPonto::Funcionario(int codfuncionario)
{
    QSqlQuery q = ExecutarConsulta(Banco(),
                           QStringLiteral("select codrepfuncionario, nome, pis, codrephorario, codrepparametros, "
                                          "dataadmissao, datademissao, demitido from repfuncionario where codrepfuncionario = ?"),
                           {codfuncionario});
    return q.next() ? lerFuncionarioPonto(q.record()) : TFuncionarioPonto{};
}

const THorario *TRegistrosPonto::horario(int codrephorario)
{
    auto it = m_horarios.find(codrephorario);
    if (it == m_horarios.end()) {
        QSqlQuery q = ExecutarConsulta(Banco(), QStringLiteral("select * from rephorario where codrephorario = ?"),
                               {codrephorario});
        it = m_horarios.insert(codrephorario, q.next() ? std::optional<THorario>(LerHorario(q.record())) : std::nullopt);
    }
    return it->has_value() ? &**it : nullptr;
}

QVector<TVigencia> TRegistrosPonto::vigencias(int codfuncionario, const QDate &de, const QDate &ate)
{
    return LerVigencias(Banco(), codfuncionario, de, ate);
}

QVector<TVigencia> LerVigencias(const QSqlDatabase &db, int codfuncionario, const QDate &de, const QDate &ate)
{
    return LerVigencias(db, QVector<int>{codfuncionario}, de, ate).value(codfuncionario);
}

QHash<int, QVector<TVigencia>> LerVigencias(const QSqlDatabase &db, const QVector<int> &funcionarios, const QDate &de,
                                            const QDate &ate)
{
    QSqlQuery q = ExecutarConsulta(db,
                           QStringLiteral("select codrepfuncionario, datainicio, datafim, coalesce(codrephorario, 0), "
                                          "coalesce(codrepparametros, 0) from repfuncionariohorariovigencia "
                                          "where codrepfuncionario = any(cast(? as integer[])) and datainicio <= ? "
                                          "and coalesce(datafim, date '5000-01-01') >= ? "
                                          "order by codrepfuncionario, datainicio desc, codrepfuncionariohorariovigencia desc"),
                           {ArrayCodigos(funcionarios), ate, de});
    QHash<int, QVector<TVigencia>> v;
    while (q.next())
        v[q.value(0).toInt()].append({q.value(1).toDate(), q.value(2).toDate(), q.value(3).toInt(), q.value(4).toInt()});
    return v;
}

int TRegistrosPonto::HorarioVigente(int codfuncionario, int horarioPadrao, const QDate &data)
{
    return VigenteEm(vigencias(codfuncionario, data, data), data, horarioPadrao, TCampoVigencia::Horario);
}

int TRegistrosPonto::ParametroVigente(int codfuncionario, int parametroPadrao, const QDate &data)
{
    return VigenteEm(vigencias(codfuncionario, data, data), data, parametroPadrao, TCampoVigencia::Parametros);
}

std::optional<TRegistrosPonto::TEscalaDoDia> TRegistrosPonto::escalaDoDia(int codfuncionario, const QDate &data)
{
    QSqlQuery q = ExecutarConsulta(Banco(),
                           QStringLiteral("select coalesce(codrephorario, 0), coalesce(folga, false), "
                                          "coalesce(trabalharferiado, false) from "
                                          "repescalonamento where codrepfuncionario = ? and data = ? "
                                          "order by codrepescalonamento limit 1"),
                           {codfuncionario, data});
    if (!q.next())
        return std::nullopt;
    return TEscalaDoDia{q.value(0).toInt(), q.value(1).toBool(), q.value(2).toBool()};
}

void TRegistrosPonto::CarregarHorarioDia(int codfuncionario, int horarioPadrao, const QDate &data)
{
    m_horarios.clear();
    int cod = HorarioVigente(codfuncionario, horarioPadrao, data);
    const std::optional<TEscalaDoDia> escala = escalaDoDia(codfuncionario, data);
    if (escala && escala->codrephorario > 0)
        cod = escala->codrephorario;
    const THorario *h = horario(cod);
    m_horarioDia = h ? std::optional<THorario>(*h) : std::nullopt;
    const THorarioTipoDia &dia = h ? h->Dia(data) : THorarioTipoDia{};
    CargaHorariaDia = dia.chcan;
    CargaHorariaFeriado = h ? h->Feriado().chcan : QString();
    TrabalhaNoDia = escala ? !escala->folga : dia.trabalha;
    m_escalaDiaTrabalho = escala && !escala->folga;
    m_escalaTrabalharFeriado = m_escalaDiaTrabalho && escala->trabalharferiado;
}

// ------------------------------------------------------------------ punches

QString TRegistrosPonto::SqlPontosCadastrados()
{
    // From data1 at hora1 up to, not including, data2 at hora2: where the next day begins.
    return kPontosSelecao
           + QStringLiteral("AND r.datamarcacao BETWEEN :data1 AND :data2 "
                            "AND r.datamarcacao + CAST(r.horamarcacao AS time) >= :data1 + CAST(:hora1 AS time) "
                            "AND r.datamarcacao + CAST(r.horamarcacao AS time) < :data2 + CAST(:hora2 AS time) ")
           + kPontosOrdem;
}

void TRegistrosPonto::CarregarPontos(const QDate &data, const QString &, DataSet *Query, int codfuncionario)
{
    const TFuncionarioPonto f = Funcionario(codfuncionario);
    CarregarHorarioDia(codfuncionario, f.codrephorario, data);
    const TParametrosPonto p = Parametros(ParametroVigente(codfuncionario, f.codrepparametros, data));
    Query->close();

    const TFaixaDia dia = FaixaPontos(codfuncionario, data);
    for (const QString &a : dia.avisos)
        adicionarMensagem(a);
    const qint64 inicio = dia.inicio, fim = dia.fim;
    Query->setParam(QStringLiteral("data1"), QDate::fromJulianDay(inicio / 1440));
    Query->setParam(QStringLiteral("hora1"), MinutosParaTexto(static_cast<int>(inicio % 1440)));
    Query->setParam(QStringLiteral("data2"), QDate::fromJulianDay(fim / 1440));
    Query->setParam(QStringLiteral("hora2"), MinutosParaTexto(static_cast<int>(fim % 1440)));
    DefinirDonoPontos(*Query, f.pis, codfuncionario);
    Query->setParam(QStringLiteral("desc"), p.naoexibirdesconsiderados);
}

TFaixaDia TRegistrosPonto::FaixaPontos(int codfuncionario, const QDate &data)
{
    const TDatasFuncionario d = DatasFuncionarios({codfuncionario}, data, data).value(codfuncionario);
    TFaixaDia f = FaixaDoDia(data, d.datas ? d.datas : TLeitorDatasJanela([](const QDate &) { return TDataJanela{}; }),
                             d.marcas);
    f.horarios = {}; // its schedules went with the read
    return f;
}

TPontoDigitado TRegistrosPonto::PontoDigitado(int codfuncionario, const QDate &data, int minuto)
{
    const TDatasFuncionario d = DatasFuncionarios({codfuncionario}, data.addDays(-2), data.addDays(2)).value(codfuncionario);
    if (!d.datas)
        return {};
    return PosicionarPontoDigitado(data, minuto, d.datas, d.marcas);
}

void TRegistrosPonto::adicionarMensagem(const QString &linha)
{
    // Each line once, however many days repeat it.
    if (!MensagemHorario.contains(linha))
        MensagemHorario += linha + QLatin1Char('\r');
}

// ------------------------------------------------------------------ rebuild

struct TRegistrosPonto::TComandosRecalculo
{
    explicit TComandosRecalculo(const QSqlDatabase &db)
        : leitura(db)
        , gravacao(db)
        , trava(db, ChaveTrava::RecalculoPonto)
    {
        leitura.setForwardOnly(true);
        PrepararConsulta(leitura, kLeituraPeriodo);
        const TLoteColunas lote = TLoteColunas::DaTabela(db, QStringLiteral("repgerenciamentodeponto"),
                                                         colunasInsercao(), QStringLiteral("Erro no comando"));
        PrepararConsulta(gravacao,
                         QStringLiteral("with apagados as (delete from repgerenciamentodeponto where "
                                        "codrepfuncionario = any(cast(? as integer[])) and data between ? and ?) ")
                             + lote.SqlInsercao(QStringLiteral("repgerenciamentodeponto"), QString()),
                         QStringLiteral("Erro no comando"));
    }
    QSqlQuery leitura, gravacao;
    TravaPreparada trava;
};

TRegistrosPonto::~TRegistrosPonto() = default;

namespace {

struct TEscala
{
    int codrephorario = 0;
    bool folga = false;
    bool trabalharferiado = false;
};

struct TFeriado
{
    int dia, mes, ano;
    QString descricao;
};

struct TFalta
{
    QDate de, ate;
    TFaltaJustificadaPonto j;
};

// One employee's row of the group's read.
struct TLeituraFuncionario
{
    int codigo = 0;
    TFuncionarioPonto f;
    QVector<TVigencia> vig;
    QHash<QDate, TEscala> escalas;
    QSet<QDate> ferias, diasFalta;
    QVector<TFalta> faltas;
    QVector<TPontoMarcado> todos, semD; // semD: without the disregarded ones
    QHash<QDate, int> debitos;          // the absences' debits of each day (kDebitosDaFalta)
};

// The minutes of each day's absence debits, from what kDebitosDaFalta gives.
QHash<QDate, int> debitosPorDia(const QVariant &json)
{
    QHash<QDate, QVector<TLinhaBancoHoras>> linhas;
    for (const QJsonValue &v : arrayJson(json)) {
        const QJsonArray a = v.toArray();
        TLinhaBancoHoras b;
        b.saldohora = a.at(1).toString();
        b.operacao = a.at(2).toString().trimmed();
        b.faltaDescontaBanco = true;
        linhas[dataJson(a.at(0))].append(b);
    }
    QHash<QDate, int> r;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        r.insert(it.key(), MinutosDebitoFalta(it.value()));
    return r;
}

QVector<int> semRepetidos(const QVector<int> &lista)
{
    QVector<int> r;
    QSet<int> vistos;
    for (int c : lista)
        if (!vistos.contains(c)) {
            vistos.insert(c);
            r.append(c);
        }
    return r;
}

TLeituraFuncionario lerFuncionario(const QSqlQuery &leitura, int codigo)
{
    TLeituraFuncionario l;
    l.codigo = codigo;
    if (!leitura.isNull(0))
        l.f = lerFuncionarioPonto(registroJson(QJsonDocument::fromJson(leitura.value(0).toString().toUtf8()).object()));
    for (const QJsonValue &v : arrayJson(leitura.value(1))) {
        const QJsonArray a = v.toArray();
        l.vig.append({dataJson(a.at(0)), dataJson(a.at(1)), a.at(2).toInt(), a.at(3).toInt()});
    }
    for (const QJsonValue &v : arrayJson(leitura.value(2))) { // the first row of a day wins
        const QJsonArray a = v.toArray();
        l.escalas.insert(dataJson(a.at(0)), {a.at(1).toInt(), a.at(2).toBool(), a.at(3).toBool()});
    }
    for (const QJsonValue &v : arrayJson(leitura.value(3)))
        l.ferias.insert(dataJson(v));
    for (const QJsonValue &v : arrayJson(leitura.value(4)))
        l.diasFalta.insert(dataJson(v));
    for (const QJsonValue &v : arrayJson(leitura.value(6))) {
        const QJsonArray a = v.toArray();
        l.faltas.append({dataJson(a.at(0)), dataJson(a.at(1)),
                         {a.at(2).toString(), a.at(3).toBool(), a.at(4).toBool(), a.at(5).toString()}});
    }
    for (const QJsonValue &v : arrayJson(leitura.value(10))) {
        const QJsonArray a = v.toArray();
        TPontoMarcado p;
        p.codrepafdregistro3 = a.at(0).toInt();
        p.datamarcacao = dataJson(a.at(1));
        p.horamarcacao = a.at(2).toString();
        p.minuto = MinutosDoDia(p.horamarcacao).value_or(0);
        p.tipo = a.at(3).toString().trimmed();
        l.todos.append(p);
        // A recorded punch wins its minute, so the list without "D" is the full list less its "D" rows.
        if (p.tipo != u"D")
            l.semD.append(p);
    }
    l.debitos = debitosPorDia(leitura.value(11));
    return l;
}

// A date of the employee as the day rule reads it; horario gives a schedule by its code.
template <class F>
TDataJanela dataJanela(const TLeituraFuncionario &l, const QDate &D, const F &horario)
{
    TDataJanela x;
    x.vigente = horario(VigenteEm(l.vig, D, l.f.codrephorario, TCampoVigencia::Horario));
    if (const auto e = l.escalas.constFind(D); e != l.escalas.constEnd()) {
        x.temEscala = true;
        x.folga = e->folga;
        x.daEscala = e->codrephorario > 0 ? horario(e->codrephorario) : nullptr;
    }
    return x;
}

// The moments of the punches that pair (the list without the disregarded ones, one per minute).
QVector<qint64> marcasDe(const QVector<TPontoMarcado> &semD)
{
    QVector<qint64> r;
    r.reserve(semD.size());
    for (const TPontoMarcado &p : semD)
        r.append(p.momento());
    return r;
}

} // namespace

bool TRegistrosPonto::RecalcularPontos(int codfuncionario, const QDate &d1, const QDate &d2)
{
    return !RecalcularGrupo({codfuncionario}, d1, d2).isEmpty();
}

struct TRegistrosPonto::TResultadoGrupo
{
    QVector<int> reconstruidos;
    QStringList avisos;
    // Employees left out with the error: one refused for his rows, or a group given up whole.
    struct TFalha
    {
        QVector<int> codigos;
        std::exception_ptr erro;
        bool grupo = false;
    };
    QVector<TFalha> falhas;
    // Why the connection is gone, when it is: the group is to be rebuilt on another.
    QString conexaoPerdida;
};

// What the read of a group gave: a row per employee in the order of the codes, and what the
// group shares.
struct TRegistrosPonto::TLeituraGrupo
{
    QVector<TLeituraFuncionario> funcionarios;
    QVector<TFeriado> feriados;
    QHash<int, TParametrosPonto> parametros;
    TConfiguracaoPonto configuracao;
};

namespace {

// Attempts of a group refused only for the moment (falhaPassageira).
constexpr int kTentativasRecalculo = 3;

// The refusal a new transaction gets past: the group's transaction chosen as a deadlock's victim
// (another session locked an employee's day records, then asked for his lock while the group
// waited for those rows); once it is rolled back the other session goes on and ends. Its
// read-committed transactions meet no serialization failure, and no lock_timeout is set for
// them; a cancel (a user's, or statement_timeout) is the caller's to see.
bool falhaPassageira(const QString &sqlstate)
{
    return sqlstate == u"40P01";
}

// Another station's work on the same records: a deadlock (once its attempts are spent), a
// serialization failure or a lock not available (where an administrator set a lock_timeout for
// the role), neither of which the read-committed rebuild runs again.
bool outraEstacao(const QString &sqlstate)
{
    return falhaPassageira(sqlstate) || sqlstate == u"40001" || sqlstate == u"55P03";
}

// Failures that no employee's own rows explain: rebuilding each employee alone would only meet
// them again, and the group is given up once.
bool falhaDoGrupo(const QString &sqlstate)
{
    return outraEstacao(sqlstate) || sqlstate == u"57014";
}

// Why a group was given up, in the program's words (call inside a catch block).
QString motivoDoGrupo()
{
    const QString sqlstate = CodigoExcecaoAtual();
    if (outraEstacao(sqlstate))
        return QStringLiteral("outra estação alterava os mesmos registros");
    if (sqlstate == u"57014")
        return QStringLiteral("o servidor cancelou o recálculo (tempo limite ou pedido de cancelamento)");
    return QStringLiteral("a conexão com o banco de dados foi perdida");
}

// The statements kept on a connection that was opened anew since are gone.
bool comandoInexistente(const QString &sqlstate)
{
    return sqlstate == u"26000";
}

// After a failure: the connection itself is gone (ended by the server, the network or an
// administrator), not only the statement.
bool conexaoPerdida(const QSqlDatabase &db)
{
    return !db.isOpen();
}

} // namespace

QVector<int> TRegistrosPonto::RecalcularGrupo(const QVector<int> &codigos, const QDate &d1, const QDate &d2)
{
    const int total = static_cast<int>(d1.daysTo(d2)) + 1;
    const TResultadoGrupo r = reconstruirGrupo(codigos, d1, d2, [&](qsizetype, int dias) {
        if (Progresso)
            Progresso(dias, total,
                      QStringLiteral("Pontos do dia ") + d1.addDays(dias - 1).toString(QStringLiteral("dd/MM/yyyy")));
    });
    for (const QString &a : r.avisos)
        MostrarAlerta(a, TAPressioneESC);
    if (!r.reconstruidos.isEmpty() && Progresso)
        Progresso(-1, total, QString()); // done: the window hides its bar
    return r.reconstruidos;
}

TRegistrosPonto::TLeituraGrupo TRegistrosPonto::lerGrupo(TComandosRecalculo &c, const QVector<int> &codigos,
                                                         const QDate &d1, const QDate &d2)
{
    m_horarios.clear();
    // The caches stay small: a schedule or set changed many times starts them afresh.
    const auto limitar = [](auto &cache) {
        if (cache.size() > 64)
            cache.clear();
    };
    limitar(m_cacheHorarios);
    limitar(m_cacheParametros);
    limitar(m_cacheConfiguracao);
    // A day's minutes are decided from the punches four days before it to three after it.
    const QVariantList valores{d1, d2, d1.addDays(-4), d2.addDays(3), ArrayCodigos(codigos),
                               ArrayTextos(m_cacheHorarios.keys()), ArrayTextos(m_cacheParametros.keys()),
                               ArrayTextos(m_cacheConfiguracao.keys())};
    for (const QVariant &v : valores)
        c.leitura.addBindValue(v);
    ExecutarConsulta(c.leitura);

    // A row per employee in the order of the codes; what the group shares on the first.
    QSqlQuery &leitura = c.leitura;
    TLeituraGrupo g;
    g.funcionarios.reserve(codigos.size());
    QJsonArray horarios, parametrosLidos;
    QVariant configuracao;
    while (g.funcionarios.size() < codigos.size() && leitura.next()) {
        if (g.funcionarios.isEmpty()) {
            for (const QJsonValue &v : arrayJson(leitura.value(5))) {
                const QJsonArray l = v.toArray();
                g.feriados.append({l.at(0).toInt(), l.at(1).toInt(), l.at(2).toInt(), l.at(3).toString()});
            }
            horarios = arrayJson(leitura.value(7));
            parametrosLidos = arrayJson(leitura.value(8));
            configuracao = leitura.value(9);
        }
        g.funcionarios.append(lerFuncionario(leitura, codigos[g.funcionarios.size()]));
    }
    leitura.finish();

    // Every schedule the period names, found or not: none is asked again.
    for (const TLeituraFuncionario &l : std::as_const(g.funcionarios)) {
        m_horarios.insert(l.f.codrephorario, std::nullopt);
        for (const TVigencia &v : l.vig)
            m_horarios.insert(v.codrephorario, std::nullopt);
        for (const TEscala &e : l.escalas)
            m_horarios.insert(e.codrephorario, std::nullopt);
    }
    for (const QJsonValue &v : std::as_const(horarios)) {
        const QJsonArray l = v.toArray();
        const QString chave = l.at(0).toString();
        if (!l.at(1).isNull())
            m_cacheHorarios.insert(chave, LerHorario(registroJson(l.at(1).toObject())));
        if (const auto it = m_cacheHorarios.constFind(chave); it != m_cacheHorarios.cend())
            m_horarios.insert(it->codrephorario, *it);
    }
    for (const QJsonValue &v : std::as_const(parametrosLidos)) {
        const QJsonArray l = v.toArray();
        const QString chave = l.at(0).toString();
        if (!l.at(1).isNull())
            m_cacheParametros.insert(chave, lerParametros(registroJson(l.at(1).toObject())));
        if (const auto it = m_cacheParametros.constFind(chave); it != m_cacheParametros.cend())
            g.parametros.insert(it->codrepparametros, *it);
    }
    // The settings row is created when there is none.
    if (configuracao.isNull()) {
        g.configuracao = Configuracao();
    } else {
        const QJsonArray l = QJsonDocument::fromJson(configuracao.toString().toUtf8()).array();
        const QString chave = l.at(0).toString();
        if (!l.at(1).isNull())
            m_cacheConfiguracao.insert(chave, lerConfiguracao(registroJson(l.at(1).toObject())));
        g.configuracao = m_cacheConfiguracao.value(chave);
    }
    return g;
}

QHash<int, TRegistrosPonto::TDatasFuncionario> TRegistrosPonto::DatasFuncionarios(const QVector<int> &lista,
                                                                                  const QDate &de, const QDate &ate)
{
    QHash<int, TDatasFuncionario> r;
    const QVector<int> codigos = semRepetidos(lista);
    if (codigos.isEmpty())
        return r;
    TComandosRecalculo c(Banco());
    for (qsizetype k = 0; k < codigos.size(); k += kFuncionariosPorGrupo) {
        const TLeituraGrupo g = lerGrupo(c, codigos.mid(k, kFuncionariosPorGrupo), de, ate);
        // The group's schedules, kept with its readers.
        auto horarios = std::make_shared<QHash<int, THorario>>();
        for (auto it = m_horarios.cbegin(); it != m_horarios.cend(); ++it)
            if (it->has_value())
                horarios->insert(it.key(), **it);
        for (const TLeituraFuncionario &l : g.funcionarios) {
            if (l.f.codrepfuncionario <= 0)
                continue; // no such employee
            TDatasFuncionario d;
            d.nome = l.f.nome;
            d.marcas = marcasDe(l.semD);
            TLeituraFuncionario datas; // what the rule reads of him
            datas.f.codrephorario = l.f.codrephorario;
            datas.vig = l.vig;
            datas.escalas = l.escalas;
            d.datas = [horarios, datas = std::move(datas)](const QDate &D) {
                return dataJanela(datas, D, [&](int cod) {
                    const auto it = horarios->constFind(cod);
                    return it == horarios->cend() ? nullptr : &*it;
                });
            };
            r.insert(l.codigo, std::move(d));
        }
    }
    return r;
}

bool TRegistrosPonto::calcularFuncionario(const TLeituraGrupo &g, qsizetype k, const QDate &d1, const QDate &d2,
                                          TLoteColunas &lote, QStringList &avisos, const TAvanco &avanco)
{
    const TLeituraFuncionario &l = g.funcionarios[k];
    const TFuncionarioPonto &f = l.f;
    // Without a schedule on any day of the period he is named; his punches are still kept. A code
    // of nobody is named the same way, and has nothing to rebuild.
    bool comHorario = false;
    for (QDate D = d1; D <= d2 && !comHorario; D = D.addDays(1))
        comHorario = horario(VigenteEm(l.vig, D, f.codrephorario, TCampoVigencia::Horario)) != nullptr;
    if (!comHorario)
        avisos << QStringLiteral("Funcionário(a) ") + f.nome + QStringLiteral(" Sem Horário Vinculado!");
    if (f.codrepfuncionario <= 0)
        return false;
    MensagemHorario.clear();
    const QDate hoje = Hoje();
    QVector<QDate> semHorario; // the dates without a schedule that hold punches
    const TConfiguracaoPonto &cfg = g.configuracao;
    const auto parametrosDe = [&](int cod) -> const TParametrosPonto & {
        static const TParametrosPonto nenhum;
        const auto it = g.parametros.constFind(cod);
        return it == g.parametros.cend() ? nenhum : *it;
    };
    const auto &feriados = g.feriados;
    const TJanelasPeriodo janelas(
        d1, d2, [&](const QDate &D) { return dataJanela(l, D, [this](int cod) { return horario(cod); }); },
        marcasDe(l.semD));
    int passo = 0;
    for (QDate D = d1; D <= d2; D = D.addDays(1), ++passo) {
        const TParametrosPonto &par = parametrosDe(VigenteEm(l.vig, D, f.codrepparametros, TCampoVigencia::Parametros));
        const auto escala = l.escalas.constFind(D);
        const bool temEscala = escala != l.escalas.constEnd();
        const TFaixaDia &janela = janelas.Dia(D);
        for (const QString &a : janela.avisos)
            adicionarMensagem(a);
        // A date without any schedule in force computes nothing, but keeps its punches.
        QVector<TPontoMarcado> pontos = PontosDaJanela(par.naoexibirdesconsiderados ? l.semD : l.todos, janela);
        for (TPontoMarcado &p : pontos) // shown, counted once
            p.repetido = p.tipo != u"D" && janela.Repetido(p.momento());
        if (!janela.temHorario && !pontos.isEmpty())
            semHorario << D;
        if (janela.temHorario || !pontos.isEmpty()) {
            const THorario *h = janela.temHorario ? janela.horarios.dia : nullptr;
            TDiaPonto dia;
            dia.data = D;
            dia.horario = h;
            dia.porVir = !JornadaEncerrada(D, FimDaJornada(D, janela), PontosQueContam(pontos), hoje);
            dia.semHorario = !h;
            dia.CargaHorariaDia = h ? h->Dia(D).chcan : QString();
            dia.CargaHorariaFeriado = h ? h->Feriado().chcan : QString();
            dia.TrabalhaNoDia = janela.trabalha;
            dia.escalaDiaTrabalho = temEscala && !escala->folga;
            dia.escalaTrabalharFeriado = dia.escalaDiaTrabalho && escala->trabalharferiado;
            dia.ferias = l.ferias.contains(D);
            for (const TFeriado &fe : std::as_const(feriados))
                if (fe.dia == D.day() && fe.mes == D.month() && (fe.ano <= 0 || fe.ano == D.year())) {
                    dia.feriado = fe.descricao;
                    break;
                }
            dia.foraDoContrato = f.contrato.ForaDoContrato(D);
            for (const TFalta &fa : l.faltas)
                if (D >= fa.de && D <= fa.ate) {
                    dia.justificativa = fa.j;
                    if (fa.j.descontarbancodehoras)
                        dia.justificativa->debitoBanco = l.debitos.value(D);
                    break;
                }
            dia.pontos = pontos;

            TRegistroPonto reg;
            reg.data = D;
            reg.dia = DiaSemana(D, QStringLiteral("T")).left(3);
            reg.codrepfuncionario = l.codigo;
            reg.naoenviarfaltabancohoras = l.diasFalta.contains(D);
            CalcularDiaPonto(dia, par, cfg, reg, TModoCalculo::CalcularDia);
            acrescentarRegistro(lote, reg);
        }
        if (avanco)
            avanco(k, passo + 1);
    }
    if (!MensagemHorario.isEmpty())
        avisos << MensagemHorario;
    if (!semHorario.isEmpty())
        avisos << MensagemSemHorario(f.nome, semHorario);
    return true;
}

void TRegistrosPonto::gravarGrupo(TComandosRecalculo &c, const QVector<int> &reconstruidos, const QDate &d1,
                                  const QDate &d2, const TLoteColunas &lote)
{
    if (reconstruidos.isEmpty())
        return;
    QSqlQuery &gravacao = c.gravacao;
    gravacao.addBindValue(ArrayCodigos(reconstruidos));
    gravacao.addBindValue(d1);
    gravacao.addBindValue(d2);
    for (const QVariant &v : lote.Arrays())
        gravacao.addBindValue(v);
    ExecutarConsulta(gravacao, QStringLiteral("Erro no comando"));
    gravacao.finish();
}

TRegistrosPonto::TResultadoGrupo TRegistrosPonto::reconstruirUmaVez(TComandosRecalculo &c, const QVector<int> &codigos,
                                                                    const QDate &d1, const QDate &d2,
                                                                    const TAvanco &avanco)
{
    const QSqlDatabase db = Banco();
    // The employees' locks come before the read, and the write ends the transaction: a punch
    // or a correction another workstation writes for them meanwhile either is in what this
    // reads or waits for this write, and rebuilds after it.
    Transacao t(db);
    c.trava.Travar(codigos);
    const TLeituraGrupo g = lerGrupo(c, codigos, d1, d2);
    // Each employee's days into one batch. The messages wait for the write: a group that fails
    // shows none of them.
    TLoteColunas lote = TLoteColunas::DaTabela(db, QStringLiteral("repgerenciamentodeponto"), colunasInsercao(),
                                               QStringLiteral("Erro no comando"));
    TResultadoGrupo r;
    for (qsizetype k = 0; k < g.funcionarios.size(); ++k)
        if (calcularFuncionario(g, k, d1, d2, lote, r.avisos, avanco))
            r.reconstruidos.append(g.funcionarios[k].codigo);
    // Delete and insert, under the locks taken before the read.
    gravarGrupo(c, r.reconstruidos, d1, d2, lote);
    t.confirmar();
    return r;
}

TRegistrosPonto::TResultadoGrupo TRegistrosPonto::reconstruirGrupo(const QVector<int> &lista, const QDate &d1,
                                                                   const QDate &d2, const TAvanco &avanco)
{
    // Each employee once: a code named twice would get his days twice.
    const QVector<int> codigos = semRepetidos(lista);
    if (codigos.isEmpty())
        return {};
    const QSqlDatabase db = Banco();
    // Inside a transaction of the caller (a correction of the grid) this rebuild prepares its
    // own statements, as kept ones that fail there would end the caller's transaction, and runs
    // once: after a failure the server takes nothing more in that transaction.
    if (Transacao::ativa(db)) {
        TComandosRecalculo proprios(db);
        return reconstruirUmaVez(proprios, codigos, d1, d2, avanco);
    }
    bool prepararDeNovo = true;
    for (int tentativa = 1;; ++tentativa) {
        // The statements are prepared once per connection and kept.
        if (!m_comandos || m_conexaoComandos != db.connectionName()) {
            m_comandos = std::make_unique<TComandosRecalculo>(db);
            m_conexaoComandos = db.connectionName();
        }
        try {
            return reconstruirUmaVez(*m_comandos, codigos, d1, d2, avanco);
        } catch (const ErroBanco &e) {
            if (comandoInexistente(e.codigo()) && prepararDeNovo) {
                // The connection was opened anew since: prepared again, once.
                prepararDeNovo = false;
                m_comandos.reset();
                --tentativa;
                continue;
            }
            if (!falhaPassageira(e.codigo()) || tentativa >= kTentativasRecalculo)
                throw;
        }
    }
}

TRegistrosPonto::TResultadoGrupo TRegistrosPonto::reconstruirOuCadaUm(const QVector<int> &grupo, const QDate &d1,
                                                                      const QDate &d2, const TAvanco &avanco)
{
    const QSqlDatabase db = Banco();
    // The group (from employee de on) given up whole, for a cause none of its rows explains.
    const auto todosFalham = [&](qsizetype de, TResultadoGrupo r) {
        r.falhas.append({grupo.mid(de), std::current_exception(), true});
        if (conexaoPerdida(db))
            r.conexaoPerdida = TextoExcecaoAtual();
        return r;
    };
    try {
        return reconstruirGrupo(grupo, d1, d2, avanco);
    } catch (...) {
        // Inside a caller's transaction the server takes nothing more after a failure.
        if (Transacao::ativa(db))
            throw;
        if (conexaoPerdida(db) || falhaDoGrupo(CodigoExcecaoAtual()))
            return todosFalham(0, {});
        if (grupo.size() == 1) {
            TResultadoGrupo r;
            r.falhas.append({grupo, std::current_exception(), false});
            return r;
        }
    }
    // The group failed whole: each employee again on his own, so that only the one that fails
    // is left out.
    TResultadoGrupo r;
    for (qsizetype j = 0; j < grupo.size(); ++j) {
        try {
            const TResultadoGrupo um =
                reconstruirGrupo({grupo[j]}, d1, d2, [&](qsizetype, int dias) { avanco ? avanco(j, dias) : void(); });
            r.reconstruidos += um.reconstruidos;
            r.avisos += um.avisos;
        } catch (...) {
            if (conexaoPerdida(db) || falhaDoGrupo(CodigoExcecaoAtual()))
                return todosFalham(j, std::move(r));
            r.falhas.append({{grupo[j]}, std::current_exception(), false});
        }
    }
    return r;
}

QStringList TRegistrosPonto::nomesFuncionarios(const QVector<int> &codigos)
{
    QHash<int, QString> nomes;
    // Named by their codes when the names cannot be read (the connection lost): the failure
    // itself is what is reported.
    try {
        QSqlQuery q = ExecutarConsulta(Banco(),
                                       QStringLiteral("select codrepfuncionario, nome from repfuncionario "
                                                      "where codrepfuncionario = any(cast(? as integer[]))"),
                                       {ArrayCodigos(codigos)});
        while (q.next())
            nomes.insert(q.value(0).toInt(), q.value(1).toString());
    } catch (...) {
    }
    QStringList r;
    for (const int cod : codigos)
        r << nomes.value(cod);
    return r;
}

QStringList TRegistrosPonto::TFalhaRecalculo::Nomes() const
{
    QStringList r;
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const QString nome = nomes.value(i);
        r << (nome.isEmpty() ? QStringLiteral("Código %1").arg(codigos[i]) : nome);
    }
    return r;
}

QString TRegistrosPonto::TFalhaRecalculo::Texto() const
{
    const QStringList n = Nomes();
    if (!grupo)
        return n.join(QStringLiteral(", ")) + QStringLiteral(" - ") + motivo;
    return QStringLiteral("Os pontos de %1 %2 não foram recalculados porque %3; recalcule-os novamente: %4")
        .arg(n.size())
        .arg(n.size() == 1 ? QStringLiteral("funcionário") : QStringLiteral("funcionários"), motivo,
             n.join(QStringLiteral(", ")));
}

QString TRegistrosPonto::TFalhaRecalculo::TextoRegistro() const
{
    return Nomes().join(QStringLiteral(", ")) + QStringLiteral(": ") + registro;
}

TFalhasRecalculo::TFalhasRecalculo(const QString &modulo, const QString &tabela, const QString &rotina)
    : m_modulo(modulo)
    , m_tabela(tabela)
    , m_rotina(rotina)
{
}

TRegistrosPonto::TAvisoFalha TFalhasRecalculo::Aviso()
{
    return [this](const TRegistrosPonto::TFalhaRecalculo &f) {
        m_linhas << f.Texto();
        GravarLogErro(m_modulo, m_tabela, m_rotina, f.TextoRegistro(), false);
    };
}

QString TFalhasRecalculo::Texto() const
{
    return m_linhas.join(QStringLiteral("\n\n"));
}

void TRegistrosPonto::RecalcularFuncionarios(const QVector<int> &lista, const QDate &d1, const QDate &d2,
                                             const TAvisoFalha &falha)
{
    const QVector<int> codigos = semRepetidos(lista);
    QVector<QVector<int>> grupos;
    for (qsizetype i = 0; i < codigos.size(); i += kFuncionariosPorGrupo)
        grupos.append(codigos.mid(i, kFuncionariosPorGrupo));
    if (grupos.isEmpty())
        return;
    const QSqlDatabase db = Banco();
    const qsizetype total = codigos.size();
    const int dias = static_cast<int>(d1.daysTo(d2)) + 1;
    // Employees computed and employees written, each told once and in the list's order: a group
    // run again (its connection lost, or employee by employee) does not tell its employees
    // twice, and an employee counts as written once his group's transaction has committed.
    qsizetype calculados = 0, gravados = 0;
    const auto informar = [&](qsizetype c, qsizetype g) {
        if (c <= calculados && g <= gravados)
            return true;
        calculados = std::max(calculados, c);
        gravados = std::max(gravados, g);
        return !Progresso
               || Progresso(gravados, total,
                            QStringLiteral("Pontos dos funcionários: %1 de %2 calculados, %3 gravados")
                                .arg(calculados)
                                .arg(total)
                                .arg(gravados));
    };
    // What a group left, on this thread in the list's order. False: the listener asks the run
    // to stop.
    const auto concluir = [&](qsizetype i, const TResultadoGrupo &r) {
        for (const QString &a : r.avisos)
            MostrarAlerta(a, TAPressioneESC);
        for (const TResultadoGrupo::TFalha &g : r.falhas) {
            if (!falha)
                std::rethrow_exception(g.erro);
            TFalhaRecalculo f;
            f.codigos = g.codigos;
            f.grupo = g.grupo;
            try {
                std::rethrow_exception(g.erro);
            } catch (...) {
                f.motivo = g.grupo ? motivoDoGrupo() : MotivoExcecaoAtual();
                f.registro = TextoExcecaoAtual();
            }
            f.nomes = nomesFuncionarios(g.codigos);
            falha(f);
        }
        return informar(i * kFuncionariosPorGrupo + grupos[i].size(), gravados + r.reconstruidos.size());
    };
    // Group i on the rebuilder r, each employee told as his days are computed.
    const auto executar = [&](TRegistrosPonto &r, qsizetype i, const TExecucaoLadoALado::TAndamento &andamento) {
        const qsizetype inicio = i * kFuncionariosPorGrupo;
        return r.reconstruirOuCadaUm(grupos[i], d1, d2, [&](qsizetype k, int dia) {
            if (dia == dias)
                andamento([&informar, &gravados, n = inicio + k + 1] { return informar(n, gravados); });
        });
    };
    const auto desfecho = [&concluir](qsizetype i, TResultadoGrupo feito) -> TExecucaoLadoALado::TEntrega {
        return [&concluir, i, feito = std::move(feito)] { return concluir(i, feito); };
    };

    TExecucaoLadoALado execucao(grupos.size());
    // On this connection a lost connection fails the group's employees, as any other failure.
    execucao.ExecutarAqui = [&](qsizetype i, const TExecucaoLadoALado::TAndamento &andamento) {
        return desfecho(i, executar(*this, i, andamento));
    };
    const auto registrar = [](const QString &texto) {
        GravarLogErro(QStringLiteral("Gerenciamento de Ponto"), QStringLiteral("repgerenciamentodeponto"),
                      QStringLiteral("RecalcularFuncionarios"), texto, false);
    };
    execucao.PostoRecusado = [&](const QString &motivo) {
        registrar(QStringLiteral("Conexão adicional do recálculo recusada: ") + motivo);
    };
    execucao.PostoPerdido = [&](const QString &motivo) {
        registrar(QStringLiteral("Conexão adicional do recálculo perdida; os grupos dela seguem nas outras: ") + motivo);
    };
    // One group, or inside a caller's transaction, whose locks other connections would wait
    // for: on this connection. Otherwise side by side: groups hold disjoint employees and each
    // takes its locks in ascending order, so none waits on another in a circle.
    if (grupos.size() > 1 && !Transacao::ativa(db)) {
        // The settings row the groups read exists first, so that no two create it.
        Configuracao();
        // On an extra connection a lost connection tells nothing of the group: it runs again on
        // another connection, and only that attempt's outcome is told.
        abrirConexoes(execucao, std::min<qsizetype>(kConexoesRecalculo, grupos.size()),
                      [&](TRegistrosPonto &r, qsizetype i, const TExecucaoLadoALado::TAndamento &andamento) {
                          TResultadoGrupo feito = executar(r, i, andamento);
                          if (!feito.conexaoPerdida.isEmpty())
                              throw ErroPostoPerdido(feito.conexaoPerdida);
                          return desfecho(i, std::move(feito));
                      });
    }
    execucao.Executar();
    if (Progresso)
        Progresso(-1, total, QString());
}

namespace {

// A rebuilder on a worker's own connection; made, used and ended on the worker's thread.
class TPostoRecalculo : public TExecucaoLadoALado::TPosto
{
public:
    using TTarefa = std::function<TExecucaoLadoALado::TEntrega(TRegistrosPonto &, qsizetype,
                                                               const TExecucaoLadoALado::TAndamento &)>;
    TPostoRecalculo(const QSqlDatabase &con, const TTarefa &tarefa) : m_r(con), m_tarefa(tarefa) {}
    TExecucaoLadoALado::TEntrega Executar(qsizetype tarefa, const TExecucaoLadoALado::TAndamento &andamento) override
    {
        return m_tarefa(m_r, tarefa, andamento);
    }

private:
    TRegistrosPonto m_r;
    TTarefa m_tarefa;
};

} // namespace

void TRegistrosPonto::abrirConexoes(TExecucaoLadoALado &execucao, int desejadas, const TTarefaConexao &tarefa)
{
    try {
        AbrirPostosConexao(execucao, Banco(), desejadas, [&tarefa](const QSqlDatabase &con) {
            return std::make_unique<TPostoRecalculo>(con, tarefa);
        });
    } catch (...) {
        // Without them the groups run on this connection, slower; the log says why.
        GravarLogErro(QStringLiteral("Gerenciamento de Ponto"), QStringLiteral("repgerenciamentodeponto"),
                      QStringLiteral("RecalcularFuncionarios"), TextoExcecaoAtual(), false);
    }
}

int TRegistrosPonto::DebitoDaFalta(int codfuncionario, const QDate &data)
{
    QSqlQuery q = ExecutarConsulta(Banco(), kDebitosDaFalta + QStringLiteral("where b.codrepfuncionario = ? and b.data = ?"),
                                   {codfuncionario, data});
    return q.next() ? debitosPorDia(q.value(0)).value(data) : 0;
}

QSet<int> TRegistrosPonto::FuncionariosComPeriodoCompleto(const QVector<int> &codigos, const QDate &d1, const QDate &d2)
{
    QSqlQuery q = ExecutarConsulta(Banco(),
                                   QStringLiteral("select g.codrepfuncionario from repgerenciamentodeponto g "
                                                  "join repfuncionario f on f.codrepfuncionario = g.codrepfuncionario "
                                                  "where g.codrepfuncionario = any(cast(? as integer[])) "
                                                  "and g.data >= ? and g.data <= ? group by g.codrepfuncionario "
                                                  "having count(distinct g.data) = ?"),
                                   {ArrayCodigos(codigos), d1, d2, d1.daysTo(d2) + 1});
    QSet<int> r;
    while (q.next())
        r.insert(q.value(0).toInt());
    return r;
}

std::optional<TTotaisPonto> TRegistrosPonto::SomarFaltasExtras(const QDate &data1, const QDate &data2, int cod)
{
    if (!Configuracao().gerenciarextrasefaltas)
        return std::nullopt;
    const QSqlDatabase db = Banco();
    const TFuncionarioPonto f = Funcionario(cod);
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select coalesce(faltas, ''), coalesce(extras, ''), coalesce(normal, ''), "
                                              "coalesce(dsr, '') from repgerenciamentodeponto where codrepfuncionario = ? "
                                              "and data between ? and ? order by data, codrepgerenciamentodeponto"),
                           {cod, data1, data2});
    QVector<TTotaisDia> dias;
    while (q.next())
        dias.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), {}});
    // The absences' debits of the days that keep a bank: they are in the bank's month total.
    QSqlQuery d = ExecutarConsulta(db, kDebitosDaFalta + QStringLiteral("where b.codrepfuncionario = ? and b.data between ? and ? "
                                                                        "and banco_de_horas_no_dia(b.codrepfuncionario, b.data)"),
                                   {cod, data1, data2});
    int debito = 0;
    if (d.next())
        for (const int m : debitosPorDia(d.value(0)))
            debito += m;
    const TTotaisDia s = ::SomarFaltasExtras(dias, Parametros(ParametroVigente(cod, f.codrepparametros, data2)), debito);
    TTotaisPonto t;
    t.totalfalta = s.faltas;
    t.totalextra = s.extras;
    t.totalnormal = s.normal;
    t.totaldsr = s.dsr;
    t.total = s.total;
    // On the record of the period's last day, whatever rows the grid holds.
    ExecutarConsulta(db, QStringLiteral("update repgerenciamentodeponto set totalfalta = ?, totalextra = ?, totalnormal = ?, "
                                "totaldsr = ?, total = ? where codrepgerenciamentodeponto = (select "
                                "codrepgerenciamentodeponto from repgerenciamentodeponto where codrepfuncionario = ? "
                                "and data between ? and ? order by data desc, codrepgerenciamentodeponto desc limit 1)"),
             {t.totalfalta, t.totalextra, t.totalnormal.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : t.totalnormal,
              t.totaldsr.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : t.totaldsr, t.total, cod, data1, data2});
    if (MostrarTotais)
        MostrarTotais(t);
    return t;
}
