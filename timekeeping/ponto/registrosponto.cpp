#include "timekeeping/ponto/registrosponto.h"

#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "timekeeping/apuracao/cadastrosapuracao.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/ponto/calculardiaponto.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

// Defined before the statements below that are built from it.
const QString kCondicaoDonoPontos = QStringLiteral("(r.pis = :pis OR r.codrepfuncionario = :codsempis)");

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
    return p;
}

// The owner of a punch and the "D" filter, shared by the day query and the period query so
// that both see the same punches. One punch per minute: a recorded one before a disregarded one,
// then the oldest.
const QString kPontosSelecao = QStringLiteral(
    "SELECT DISTINCT ON (r.datamarcacao, r.horamarcacao) r.codrepafdregistro3, r.codrep, r.codrepfuncionario, "
    "r.nsr, r.datamarcacao, r.horamarcacao, r.pis, r.tipo, "
    "r.datamarcacao + CAST(r.horamarcacao AS time) AS datahora "
    "FROM repafdregistro3 r "
    "WHERE r.horamarcacao ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' AND ") + kCondicaoDonoPontos
    + QStringLiteral(" AND (NOT CAST(:desc AS boolean) OR r.tipo IS DISTINCT FROM 'D') ");
const QString kPontosOrdem =
    QStringLiteral("ORDER BY r.datamarcacao, r.horamarcacao, (r.tipo = 'D') NULLS FIRST, r.codrepafdregistro3");


QJsonValue jsonTexto(const QString &t)
{
    return t.isEmpty() ? QJsonValue() : QJsonValue(t);
}

QJsonObject jsonRegistro(const TRegistroPonto &r)
{
    QJsonObject o{{"data", r.data.toString(Qt::ISODate)},
                  {"dia", r.dia},
                  {"codrepfuncionario", r.codrepfuncionario},
                  {"abonar", r.abonar},
                  {"justificativaabono", jsonTexto(r.justificativaabono)},
                  {"faltas", jsonTexto(r.faltas)},
                  {"extras", jsonTexto(r.extras)},
                  {"normal", jsonTexto(r.normal)},
                  {"dsr", jsonTexto(r.dsr)},
                  {"trabalha", r.trabalha},
                  {"ferias", false},
                  {"naoenviarfaltabancohoras", r.naoenviarfaltabancohoras}};
    for (int i = 0; i < 10; ++i) {
        o.insert(QStringLiteral("ponto%1").arg(i + 1), jsonTexto(r.ponto[i]));
        o.insert(QStringLiteral("codponto%1").arg(i + 1), r.codponto[i] > 0 ? QJsonValue(r.codponto[i]) : QJsonValue());
        o.insert(QStringLiteral("tipo%1").arg(i + 1), jsonTexto(r.tipo[i]));
    }
    return o;
}

QStringList colunasInsercao()
{
    QStringList c{"data", "dia", "codrepfuncionario", "abonar", "justificativaabono", "faltas", "extras",
                  "normal", "dsr", "trabalha", "ferias", "naoenviarfaltabancohoras"};
    for (int i = 1; i <= 10; ++i)
        c << QStringLiteral("ponto%1").arg(i) << QStringLiteral("codponto%1").arg(i) << QStringLiteral("tipo%1").arg(i);
    return c;
}

} // namespace

void DefinirDonoPontos(DataSet &q, const QString &pis, int codfuncionario)
{
    const bool sem = SemPIS(pis);
    q.setParam(QStringLiteral("pis"), sem ? QVariant(QMetaType(QMetaType::QString)) : QVariant(PISArmazenado(pis)));
    q.setParam(QStringLiteral("codsempis"), sem ? QVariant(codfuncionario) : QVariant(QMetaType(QMetaType::Int)));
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
    TConfiguracaoPonto c;
    if (q.next()) {
        const QSqlRecord r = q.record();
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
    }
    return c;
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
                                          "dataadmissao from repfuncionario where codrepfuncionario = ?"),
                           {codfuncionario});
    TFuncionarioPonto f;
    if (q.next()) {
        const QSqlRecord r = q.record();
        f.codrepfuncionario = inteiro(r, QStringLiteral("codrepfuncionario"));
        f.nome = texto(r, QStringLiteral("nome"));
        f.pis = texto(r, QStringLiteral("pis")).trimmed();
        f.codrephorario = inteiro(r, QStringLiteral("codrephorario"));
        f.codrepparametros = inteiro(r, QStringLiteral("codrepparametros"));
        f.dataadmissao = r.value(QStringLiteral("dataadmissao")).toDate();
    }
    return f;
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
    QSqlQuery q = ExecutarConsulta(db,
                           QStringLiteral("select datainicio, datafim, coalesce(codrephorario, 0), "
                                          "coalesce(codrepparametros, 0) from repfuncionariohorariovigencia "
                                          "where codrepfuncionario = ? and datainicio <= ? "
                                          "and coalesce(datafim, date '5000-01-01') >= ? "
                                          "order by datainicio desc, codrepfuncionariohorariovigencia"),
                           {codfuncionario, ate, de});
    QVector<TVigencia> v;
    while (q.next())
        v.append({q.value(0).toDate(), q.value(1).toDate(), q.value(2).toInt(), q.value(3).toInt()});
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

void TRegistrosPonto::CarregarHorarioDia(int codfuncionario, int horarioPadrao, const QDate &data)
{
    m_horarios.clear();
    int cod = HorarioVigente(codfuncionario, horarioPadrao, data);
    QSqlQuery q = ExecutarConsulta(Banco(),
                           QStringLiteral("select coalesce(codrephorario, 0), coalesce(folga, false) from "
                                          "repescalonamento where codrepfuncionario = ? and data = ? "
                                          "order by codrepescalonamento limit 1"),
                           {codfuncionario, data});
    const bool temEscala = q.next();
    if (temEscala && q.value(0).toInt() > 0)
        cod = q.value(0).toInt();
    const THorario *h = horario(cod);
    m_horarioDia = h ? std::optional<THorario>(*h) : std::nullopt;
    const THorarioTipoDia &dia = h ? h->Dia(data) : THorarioTipoDia{};
    CargaHorariaDia = dia.chcan;
    CargaHorariaFeriado = h ? h->Feriado().chcan : QString();
    TrabalhaNoDia = temEscala ? !q.value(1).toBool() : dia.trabalha;
    m_escalaDiaTrabalho = temEscala && !q.value(1).toBool();
}

// ------------------------------------------------------------------ punches

QString TRegistrosPonto::SqlPontosCadastrados()
{
    return kPontosSelecao
           + QStringLiteral("AND r.datamarcacao BETWEEN :data1 AND :data2 "
                            "AND r.datamarcacao + CAST(r.horamarcacao AS time) "
                            "BETWEEN :data1 + CAST(:hora1 AS time) AND :data2 + CAST(:hora2 AS time) ")
           + kPontosOrdem;
}

void TRegistrosPonto::CarregarPontos(const QDate &data, const QString &horafechamento, DataSet *Query,
                                              int codfuncionario)
{
    const TFuncionarioPonto f = Funcionario(codfuncionario);
    CarregarHorarioDia(codfuncionario, f.codrephorario, data);
    const TParametrosPonto p = Parametros(ParametroVigente(codfuncionario, f.codrepparametros, data));
    Query->close();

    const TJanelaDia janela = janelaCarregada(data, horafechamento, true);

    const auto hora = [](int m) { return MinutosParaTexto(m); };
    Query->setParam(QStringLiteral("data1"), janela.data1);
    Query->setParam(QStringLiteral("hora1"), hora(janela.hora1));
    Query->setParam(QStringLiteral("data2"), janela.data2);
    Query->setParam(QStringLiteral("hora2"), hora(janela.hora2));
    DefinirDonoPontos(*Query, f.pis, codfuncionario);
    Query->setParam(QStringLiteral("desc"), p.naoexibirdesconsiderados);
}

TJanelaDia TRegistrosPonto::janelaCarregada(const QDate &data, const QString &horafechamento, bool avisar)
{
    const THorario *h = HorarioDia();
    const QDate N = data.addDays(1);
    TJanelaDia janela = JanelaPadrao(data);
    const std::optional<int> hf = HoraDaJanela(horafechamento);
    const std::optional<int> hn = h ? HoraDaJanela(h->Dia(N).horabasedia) : std::nullopt;
    const std::optional<int> e1 = h ? HoraDaJanela(h->Dia(data).ent[0]) : std::nullopt;
    if (avisar && !hn)
        adicionarMensagem(DiaSemana(N, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!"));
    if (avisar && !e1 && TrabalhaNoDia)
        adicionarMensagem(DiaSemana(data, QStringLiteral("T")) + QStringLiteral(" sem Hora de Entrada 1 Cadastrada!"));
    if (hf && hn && e1)
        janela = JanelaDoDia(data, *hf, *hn, *e1);
    return janela;
}

TJanelaDia TRegistrosPonto::JanelaPontos(int codfuncionario, const QDate &data)
{
    CarregarHorarioDia(codfuncionario, Funcionario(codfuncionario).codrephorario, data);
    const THorario *h = HorarioDia();
    return janelaCarregada(data, h ? h->Dia(data).horabasedia : QString(), false);
}

QVector<TPontoMarcado> TRegistrosPonto::PontosDoPeriodo(const TFuncionarioPonto &f, const QDate &de,
                                                                  const QDate &ate, bool semDesconsiderados)
{
    QString sql = kPontosSelecao + QStringLiteral("AND r.datamarcacao BETWEEN :de AND :ate ") + kPontosOrdem;
    DataSet q(nullptr, Banco());
    q.setSql(sql);
    DefinirDonoPontos(q, f.pis, f.codrepfuncionario);
    q.setParam(QStringLiteral("desc"), semDesconsiderados);
    q.setParam(QStringLiteral("de"), de);
    q.setParam(QStringLiteral("ate"), ate);
    q.open();
    QVector<TPontoMarcado> r;
    r.reserve(q.recordCount());
    const int iCod = q.fieldIndex(QStringLiteral("codrepafdregistro3"));
    const int iData = q.fieldIndex(QStringLiteral("datamarcacao"));
    const int iHora = q.fieldIndex(QStringLiteral("horamarcacao"));
    const int iTipo = q.fieldIndex(QStringLiteral("tipo"));
    for (int i = 0; i < q.recordCount(); ++i) {
        TPontoMarcado p;
        p.codrepafdregistro3 = q.valueAt(i, iCod).toInt();
        p.datamarcacao = q.valueAt(i, iData).toDate();
        p.horamarcacao = q.valueAt(i, iHora).toString();
        p.minuto = MinutosDoDia(p.horamarcacao).value_or(0);
        p.tipo = q.valueAt(i, iTipo).toString().trimmed();
        r.append(p);
    }
    return r;
}

void TRegistrosPonto::adicionarMensagem(const QString &linha)
{
    // Each line once, however many days repeat it.
    if (!MensagemHorario.contains(linha))
        MensagemHorario += linha + QLatin1Char('\r');
}

// ------------------------------------------------------------------ rebuild

bool TRegistrosPonto::RecalcularPontos(int codfuncionario, const QDate &d1, const QDate &d2)
{
    m_horarios.clear();
    const QSqlDatabase db = Banco();
    const TFuncionarioPonto f = Funcionario(codfuncionario);
    const QVector<TVigencia> vig = vigencias(codfuncionario, d1, d2);

    // The schedule is checked before anything is deleted.
    if (!horario(VigenteEm(vig, d1, f.codrephorario, TCampoVigencia::Horario))) {
        MostrarAlerta(QStringLiteral("Funcionário(a) ") + f.nome + QStringLiteral(" Sem Horário Vinculado!"),
                      TAPressioneESC);
        return false;
    }
    MensagemHorario.clear();
    const TConfiguracaoPonto config = Configuracao();

    // Everything the period needs, one query per table.
    struct TEscala { int codrephorario = 0; bool folga = false; };
    QHash<QDate, TEscala> escalas;
    {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select data, coalesce(codrephorario, 0), coalesce(folga, false) "
                                                  "from repescalonamento where codrepfuncionario = ? and data between ? and ? "
                                                  "order by codrepescalonamento desc"),
                               {codfuncionario, d1, d2});
        while (q.next()) // the first row of a day wins
            escalas.insert(q.value(0).toDate(), {q.value(1).toInt(), q.value(2).toBool()});
    }
    QSet<QDate> ferias, diasFalta;
    {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select distinct data from repferias where codrepfuncionario = ? "
                                                  "and data between ? and ?"),
                               {codfuncionario, d1, d2});
        while (q.next())
            ferias.insert(q.value(0).toDate());
        QSqlQuery q2 = ExecutarConsulta(db, QStringLiteral("select distinct data from repdiafalta where codrepfuncionario = ? "
                                                   "and data between ? and ? and falta"),
                                {codfuncionario, d1, d2});
        while (q2.next())
            diasFalta.insert(q2.value(0).toDate());
    }
    struct TFeriado { int dia, mes, ano; QString descricao; };
    QVector<TFeriado> feriados;
    {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select coalesce(dia, 0), coalesce(mes, 0), coalesce(ano, 0), "
                                                  "coalesce(descricao, '') from repferiado order by codrepferiado"));
        while (q.next())
            feriados.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()});
    }
    struct TFalta { QDate de, ate; TFaltaJustificadaPonto j; };
    QVector<TFalta> faltas;
    {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select fj.periodoinicial, fj.periodofinal, coalesce(j.descricao, ''), "
                                                  "coalesce(fj.descontarbancodehoras, false), coalesce(fj.abonardiatodo, false), "
                                                  "coalesce(fj.horaabonar, '') from repfaltajustificada fj "
                                                  "left join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
                                                  "where fj.codrepfuncionario = ? and fj.periodoinicial <= ? "
                                                  "and fj.periodofinal >= ? order by fj.codrepfaltajustificada"),
                               {codfuncionario, d2, d1});
        while (q.next())
            faltas.append({q.value(0).toDate(), q.value(1).toDate(),
                           {q.value(2).toString(), q.value(3).toBool(), q.value(4).toBool(), q.value(5).toString()}});
    }
    QHash<int, TParametrosPonto> parametros;
    const auto parametrosDe = [&](int cod) -> const TParametrosPonto & {
        auto it = parametros.find(cod);
        if (it == parametros.end())
            it = parametros.insert(cod, Parametros(cod));
        return *it;
    };
    // A day's window reaches into the day before and the day after.
    const QVector<TPontoMarcado> todos = PontosDoPeriodo(f, d1.addDays(-1), d2.addDays(2), false);
    QVector<TPontoMarcado> semD;
    for (const TPontoMarcado &p : todos)
        if (p.tipo != u"D")
            semD.append(p);
    // A recorded punch wins its minute, so the list without "D" is the full list less its "D" rows.

    QVector<TRegistroPonto> registros;
    const int total = static_cast<int>(d1.daysTo(d2)) + 1;
    registros.reserve(total);
    int passo = 0;
    for (QDate D = d1; D <= d2; D = D.addDays(1), ++passo) {
        const int codHorario = VigenteEm(vig, D, f.codrephorario, TCampoVigencia::Horario);
        const TParametrosPonto &par = parametrosDe(VigenteEm(vig, D, f.codrepparametros, TCampoVigencia::Parametros));
        const auto escala = escalas.constFind(D);
        const bool temEscala = escala != escalas.constEnd();
        // The boundary comes from the rotation's schedule on a work day of the rotation.
        const THorario *hLimite =
            horario(temEscala && !escala->folga && escala->codrephorario > 0 ? escala->codrephorario : codHorario);
        // The day's own schedule: the rotation's whenever it names one.
        const THorario *h = horario(temEscala && escala->codrephorario > 0 ? escala->codrephorario : codHorario);
        const std::optional<int> hf = hLimite ? HoraDaJanela(hLimite->Dia(D).horabasedia) : std::nullopt;
        if (!hf || !h) {
            adicionarMensagem(DiaSemana(D, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!"));
        } else {
            TDiaPonto dia;
            dia.data = D;
            dia.horario = h;
            dia.CargaHorariaDia = h->Dia(D).chcan;
            dia.CargaHorariaFeriado = h->Feriado().chcan;
            dia.TrabalhaNoDia = temEscala ? !escala->folga : h->Dia(D).trabalha;
            dia.escalaDiaTrabalho = temEscala && !escala->folga;
            dia.ferias = ferias.contains(D);
            for (const TFeriado &fe : feriados)
                if (fe.dia == D.day() && fe.mes == D.month() && (fe.ano <= 0 || fe.ano == D.year())) {
                    dia.feriado = fe.descricao;
                    break;
                }
            dia.admitido = !f.dataadmissao.isValid() || f.dataadmissao <= D;
            for (const TFalta &fa : faltas)
                if (D >= fa.de && D <= fa.ate) {
                    dia.justificativa = fa.j;
                    break;
                }
            const QDate N = D.addDays(1);
            const std::optional<int> hn = HoraDaJanela(h->Dia(N).horabasedia);
            const std::optional<int> e1 = HoraDaJanela(h->Dia(D).ent[0]);
            if (!hn)
                adicionarMensagem(DiaSemana(N, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!"));
            if (!e1 && dia.TrabalhaNoDia)
                adicionarMensagem(DiaSemana(D, QStringLiteral("T")) + QStringLiteral(" sem Hora de Entrada 1 Cadastrada!"));
            const TJanelaDia janela = hn && e1 ? JanelaDoDia(D, *hf, *hn, *e1) : JanelaPadrao(D);
            dia.pontos = PontosDaJanela(par.naoexibirdesconsiderados ? semD : todos, janela);

            TRegistroPonto reg;
            reg.data = D;
            reg.dia = DiaSemana(D, QStringLiteral("T")).left(3);
            reg.codrepfuncionario = codfuncionario;
            reg.naoenviarfaltabancohoras = diasFalta.contains(D);
            CalcularDiaPonto(dia, par, config, reg, TModoCalculo::CalcularDia);
            registros.append(reg);
        }
        if (Progresso)
            Progresso(passo + 1, total, QStringLiteral("Pontos do dia ") + D.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // Delete and insert in one transaction, one workstation at a time per employee.
    QJsonArray linhas;
    for (const TRegistroPonto &r : registros)
        linhas.append(jsonRegistro(r));
    {
        Transacao t(db);
        TravarTransacao(db, ChaveTrava::RecalculoPonto, codfuncionario);
        ExecutarConsulta(db, QStringLiteral("delete from repgerenciamentodeponto where codrepfuncionario = ? "
                                    "and data between ? and ?"),
                 {codfuncionario, d1, d2});
        InserirLinhasJson(db, QStringLiteral("repgerenciamentodeponto"), colunasInsercao(), linhas,
                          QStringLiteral("Erro no comando"));
        t.confirmar();
    }
    if (!MensagemHorario.isEmpty())
        MostrarAlerta(MensagemHorario, TAPressioneESC);
    if (Progresso)
        Progresso(-1, total, QString()); // done: the window hides its bar
    return true;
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
    const TTotaisDia s = ::SomarFaltasExtras(dias, Parametros(ParametroVigente(cod, f.codrepparametros, data2)));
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
