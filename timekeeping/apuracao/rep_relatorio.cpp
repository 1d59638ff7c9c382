#include "timekeeping/apuracao/rep_relatorio.h"
#include "core/dados/consultasql.h"
#include "timekeeping/apuracao/dadosperiodo.h"

#include "core/base/errorlog.h"
#include "core/base/interacao.h"
#include "core/base/relogio.h"
#include "core/dados/postosconexao.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/dsr.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString Zero = QStringLiteral("00:00");

// The row columns a computed day writes, in insert order.
const QStringList &ColunasLinha()
{
    static const QStringList c = [] {
        QStringList l{"codrepfuncionario", "data", "dia"};
        for (int i = 1; i <= 10; ++i)
            l << QStringLiteral("ponto%1").arg(i);
        l << "ch" << "hn" << "ht" << "en" << "ex" << "at" << "fa" << "bh" << "horasabonadas" << "ajustebancodehoras"
          << "faltaexibir" << "extraexibir" << "faltaunica" << "extraunico" << "horastotais" << "feriasferiado"
          << "bhexibir" << "nome" << "matricula" << "dataadmissao" << "cargo" << "departamento" << "ctps"
          << "extratipo1" << "extratipo2" << "extratipo3" << "porctipo1" << "porctipo2" << "porctipo3"
          // the period totals, on the last row
          << "bancodehoras" << "attotal" << "entotal" << "bhtotal" << "chtotal" << "extotal" << "fatotal" << "httotal"
          << "hntotal" << "exmaisen" << "hnmaisht" << "dsrtotal" << "totalmaisdsr" << "bhperiodo"
          << "acertofolhapagamento" << "extramenosfalta"
          // the day the row is computed: whether a later run may reuse it
          << "datacalculo";
        return l;
    }();
    return c;
}

QString DataBR(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QSqlQuery Preparar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    PrepararConsulta(q, sql);
    return q;
}

void Vincular(QSqlQuery &q, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    ExecutarConsulta(q);
}

// The day stopped the run: its message is shown by the run.
class ErroDia : public ErroPrx
{
public:
    using ErroPrx::ErroPrx;
};

} // namespace

QString MensagemErroDia(const QDate &data, const QString &erro)
{
    return QStringLiteral("ATENÇÁO - ERRO NO DIA ") + DataBR(data) + QStringLiteral(": CONFIRA OS PONTOS DESSE DIA!\r")
           + erro;
}

namespace {

// The period totals the last row of an employee carries, in statement order; manter: a NULL
// keeps what a reused row holds.
struct TColunaTotal
{
    const char *coluna;
    bool manter;
};
const TColunaTotal kColunasTotais[] = {
    {"bancodehoras", false}, {"attotal", false},  {"entotal", false},      {"bhtotal", false},
    {"chtotal", false},      {"extotal", false},  {"fatotal", false},      {"httotal", false},
    {"hntotal", false},      {"exmaisen", false}, {"hnmaisht", false},     {"dsrtotal", false},
    {"totalmaisdsr", false}, {"bhperiodo", true}, {"acertofolhapagamento", true},
    {"extramenosfalta", false}, {"extratipo1", true}, {"extratipo2", true}, {"extratipo3", true},
    {"extraexibir", true}};
// Where the columns the day's row also has stand in it; the first ones are the last row's own.
constexpr size_t kTotaisDaUltimaLinha = 16, kTotalExtraTipo1 = 16, kTotalExtraExibir = 19;

// A computed day's row into the batch, in ColunasLinha's order (NULL where the day has no
// value). On the employee's last row totais (in kColunasTotais' order) and porcentagens carry
// the period's totals over the day's own figures.
void EscreverLinha(TLoteColunas &lote, const TFuncionarioApuracao &f, const QDate &data, const TLinhaApuracao &l,
                   const QDate &calculadaEm, const QString *totais = nullptr, const double *porcentagens = nullptr)
{
    const auto texto = [&lote](const QString &t) {
        if (t.isNull())
            lote.Nulo();
        else
            lote.Texto(t);
    };
    const auto figura = [&](const TMinutosColuna &m) { texto(TextoColuna(m)); };
    const auto total = [&](size_t k, const TMinutosColuna &doDia) {
        if (totais && !totais[k].isNull())
            lote.Texto(totais[k]);
        else if (totais && !kColunasTotais[k].manter)
            lote.Nulo();
        else
            figura(doDia);
    };
    lote.Inteiro(f.codrepfuncionario).Data(data).Texto(l.dia);
    for (int i = 0; i < 10; ++i)
        if (i < l.ponto.size() && !l.ponto[i].isEmpty())
            lote.Texto(l.ponto[i]);
        else
            lote.Nulo();
    for (const TMinutosColuna *m : {&l.ch, &l.hn, &l.ht, &l.en, &l.ex, &l.at, &l.fa, &l.bh, &l.horasabonadas,
                                    &l.ajustebancodehoras, &l.faltaexibir})
        figura(*m);
    total(kTotalExtraExibir, l.extraexibir);
    for (const TMinutosColuna *m : {&l.faltaunica, &l.extraunico, &l.horastotais})
        figura(*m);
    texto(l.feriasferiado);
    lote.Texto(l.bhexibir ? u"true" : u"false");
    lote.Texto(f.nome).Texto(f.matricula).Data(f.dataadmissao).Texto(f.cargo).Texto(f.departamento).Texto(f.ctps);
    for (size_t k = 0; k < 3; ++k)
        total(kTotalExtraTipo1 + k, l.extratipo[k]);
    for (size_t k = 0; k < 3; ++k)
        lote.Numero(porcentagens ? porcentagens[k] : l.porctipo[k]);
    for (size_t k = 0; k < kTotaisDaUltimaLinha; ++k) {
        if (totais)
            texto(totais[k]);
        else
            lote.Nulo();
    }
    lote.Data(calculadaEm);
    lote.FimLinha();
}

// The delete of a group's recomputed days from tabela, pares giving (employee, day): the
// employees (bound first) and the period (then) bound it to the index's range of those employees.
QString ApagarDias(const QString &tabela, const QString &pares)
{
    return QStringLiteral("delete from %1 a where a.codrepfuncionario = any(cast(? as integer[])) "
                          "and a.data between ? and ? and (a.codrepfuncionario, a.data) in (%2)")
        .arg(tabela, pares);
}

QStringList ColunasTotais()
{
    QStringList l{"codrepfuncionario", "data"};
    for (const TColunaTotal &c : kColunasTotais)
        l << QLatin1String(c.coluna);
    return l << "porctipo1" << "porctipo2" << "porctipo3";
}

QString AtribuicoesTotais()
{
    QStringList l;
    for (const TColunaTotal &c : kColunasTotais)
        l << (c.manter ? QStringLiteral("%1 = coalesce(t.%1, r.%1)") : QStringLiteral("%1 = t.%1")).arg(QLatin1String(c.coluna));
    for (int i = 1; i <= 3; ++i)
        l << QStringLiteral("porctipo%1 = t.porctipo%1").arg(i);
    return l.join(QStringLiteral(", "));
}

} // namespace

// The writes of one run, prepared once; each writes the periods of several employees, whose
// codes travel in the batches.
struct TREP_Relatorio::Comandos
{
    explicit Comandos(const QSqlDatabase &db)
        : loteLinhas(TLoteColunas::DaTabela(db, QStringLiteral("reprelapuracaoponto"), ColunasLinha())),
          loteBanco({"acao", "funcionario", "codigo", "data", "dia", "saldohora", "operacao", "motivo"},
                    {"text", "integer", "integer", "date", "text", "text", "text", "text"}),
          loteExtra({"funcionario", "operacao", "valor", "data"}, {"integer", "text", "text", "date"}),
          loteDiasExtra({"funcionario", "data"}, {"integer", "date"}),
          loteTotais(TLoteColunas::DaTabela(db, QStringLiteral("reprelapuracaoponto"), ColunasTotais())),
          loteSaldos(TLoteColunas::DaTabela(db, QStringLiteral("repsaldodehoras"),
                                            {QStringLiteral("codrepfuncionario"), QStringLiteral("saldoacumulado")})),
          // The rows of the computed days are replaced below: an update of them would only leave
          // a dead version more for every later read to step over.
          ignorar(Preparar(db, QStringLiteral(
              "update reprelapuracaoponto a set extraunico = null, faltaunica = null, fa = null, ex = null "
              "where a.codrepfuncionario = any(cast(? as integer[])) and a.data between ? and ? "
              "and not exists (select from (select unnest(cast(? as integer[])) as c, unnest(cast(? as date[])) as d) j "
              "where j.c = a.codrepfuncionario and j.d = a.data)"))),
          // The computed days' rows replace what those days held, in one statement.
          linhas(Preparar(db, QStringLiteral("with j as (select * from ")
                                  + loteLinhas.Fonte(QStringLiteral("u"), QString())
                                  + QStringLiteral("), apagadas as (")
                                  + ApagarDias(QStringLiteral("reprelapuracaoponto"),
                                               QStringLiteral("select j.codrepfuncionario, j.data from j"))
                                  + QStringLiteral(") insert into reprelapuracaoponto (")
                                  + ColunasLinha().join(QStringLiteral(", ")) + QStringLiteral(") select ")
                                  + ColunasLinha().join(QStringLiteral(", "))
                                  + QStringLiteral(" from j order by j.ordinality"))),
          // The days' bank rows: changed (R: rewritten, Z: zeroed, D: an absence's debit) and new
          // (I), one batch.
          banco(Preparar(db, QStringLiteral("with j as (select * from ") + loteBanco.Fonte(QStringLiteral("x"), QString())
                                 + QStringLiteral("), "
              "alteradas as (update repbancodehoras b set saldohora = j.saldohora, operacao = j.operacao, "
              "geradoautomaticamente = case when j.acao = 'R' then true else b.geradoautomaticamente end, "
              "motivo = case when j.acao = 'R' then coalesce(j.motivo, b.motivo) else b.motivo end "
              // each row only among its own employee's
              "from j where j.acao <> 'I' and b.codrepbancodehoras = j.codigo and b.codrepfuncionario = j.funcionario) "
              "insert into repbancodehoras (codrepfuncionario, data, dia, saldohora, operacao, geradoautomaticamente) "
              "select j.funcionario, j.data, j.dia, j.saldohora, j.operacao, true from j where j.acao = 'I' "
              "order by j.ordinality"))),
          // A recomputed day replaces its accumulated-overtime movement.
          extraAcumulado(Preparar(db, QStringLiteral("with apagadas as (")
              + ApagarDias(QStringLiteral("repextraacumulado"),
                           QStringLiteral("select d.funcionario, d.data from ") + loteDiasExtra.Fonte(QStringLiteral("d"), QString()))
              + QStringLiteral(") insert into repextraacumulado (operacao, valor, codrepfuncionario, data) "
                               "select j.operacao, j.valor, j.funcionario, j.data from ")
              + loteExtra.Fonte(QStringLiteral("j"), QString()) + QStringLiteral(" order by j.ordinality"))),
          // The totals of a last row the run reused (the employee's first row of that day).
          totais(Preparar(db, QStringLiteral("update reprelapuracaoponto r set ") + AtribuicoesTotais()
                                  + QStringLiteral(" from (select u.*, (select a.codreprelapuracaoponto from "
                                                   "reprelapuracaoponto a where a.codrepfuncionario = u.codrepfuncionario "
                                                   "and a.data = u.data order by a.codreprelapuracaoponto limit 1) as alvo from ")
                                  + loteTotais.Fonte(QStringLiteral("u"), QString())
                                  + QStringLiteral(") t where r.codreprelapuracaoponto = t.alvo"))),
          saldoFinal(Preparar(db, QStringLiteral("with j as (select * from ")
                                      + loteSaldos.Fonte(QStringLiteral("x"), QString())
                                      + QStringLiteral("), alteradas as (update repsaldodehoras s "
                                                       "set saldoacumulado = j.saldoacumulado from j "
                                                       "where s.codrepfuncionario = j.codrepfuncionario and s.datasaldo = ? "
                                                       "returning s.codrepfuncionario) "
                                                       "insert into repsaldodehoras (codrepfuncionario, saldoacumulado, datasaldo) "
                                                       "select j.codrepfuncionario, j.saldoacumulado, ? from j "
                                                       "where j.codrepfuncionario not in (select codrepfuncionario from alteradas) "
                                                       "order by j.ordinality")))
    {
    }
    // The batches of the writes above, refilled for every group of employees.
    TLoteColunas loteLinhas, loteBanco, loteExtra, loteDiasExtra, loteTotais, loteSaldos;
    QSqlQuery ignorar, linhas, banco, extraAcumulado, totais, saldoFinal;

    void Limpar()
    {
        for (TLoteColunas *l : {&loteLinhas, &loteBanco, &loteExtra, &loteDiasExtra, &loteTotais, &loteSaldos})
            l->Limpar();
    }
};

// What the day walk and the period close of one employee leave to be written.
struct TREP_Relatorio::Periodo
{
    int codigo = 0;
    const TFuncionarioApuracao *funcionario = nullptr;
    QVector<TLinhaApuracao> linhas;  // the computed days' rows
    QVector<QDate> diasCalculados;   // and their days
    QJsonArray banco;                // the bank changes, as the bank statement reads them
    QVector<QDate> diasExtraAcumulado;
    QJsonArray movimentosExtra;
    TAcumuladores acc;
    TTotaisPeriodo totais;
    const TParametros *parFinal = nullptr; // the set in force at the end of the walk
    QDate ultimaLinha;                     // the last day with a row: it gets the totals
};

struct TREP_Relatorio::Impl
{
    QDate hoje; // the day the run is made: it and the days after it lack nothing yet
    TCadastrosApuracao cadastros;
    std::unique_ptr<TLeitorPeriodo> leitor;
    std::unique_ptr<Comandos> comandos;
    // Employees written on this connection, and when its statements are planned again.
    int gravados = 0, replanejarEm = 16;
};

TREP_Relatorio::TREP_Relatorio(const QSqlDatabase &db)
    : m_db(db),
      d(std::make_unique<Impl>())
{
}

TREP_Relatorio::~TREP_Relatorio() = default;

TREP_Relatorio &TREP_Relatorio::Instancia()
{
    static TREP_Relatorio instancia;
    return instancia;
}

QSqlDatabase TREP_Relatorio::db() const
{
    return m_db.isValid() ? m_db : DefaultConnection();
}

void TREP_Relatorio::CriarDM()
{
    try {
        if (!m_dm)
            m_dm = std::make_unique<TDMREP_Relatorios>(db());
    } catch (...) {
        GravarLogErro(QStringLiteral("REP_Relatorio"), QStringLiteral("reprelespelhodeponto"), QStringLiteral("CriarDM"),
                      TextoExcecaoAtual());
    }
}

void TREP_Relatorio::AbrirApuracao(int codrepfuncionario, const QDate &d1, const QDate &d2)
{
    AbrirApuracao(QVector<int>{codrepfuncionario}, d1, d2);
}

void TREP_Relatorio::AbrirApuracao(const QVector<int> &funcionarios, const QDate &d1, const QDate &d2)
{
    CriarDM();
    DataSet *q = m_dm->QApuracao.get();
    q->close();
    q->clearFilter();
    q->setParam(QStringLiteral("codigos"), ArrayCodigos(funcionarios));
    q->setParam(QStringLiteral("d1"), d1);
    q->setParam(QStringLiteral("d2"), d2);
    q->open();
}

void TREP_Relatorio::MostrarApuracao(int codrepfuncionario)
{
    // The column found once: a group's rows are filtered again for each of its employees.
    const int coluna = m_dm->QApuracao->fieldIndex(QStringLiteral("codrepfuncionario"));
    m_dm->QApuracao->setFilter([codrepfuncionario, coluna](const RecordView &r) {
        return r.value(coluna).toInt() == codrepfuncionario;
    });
}

// One date: only the validity periods are read, not the employee's whole period.
int TREP_Relatorio::HorarioVigente(int codrepfuncionario, int padrao, const QDate &data)
{
    return VigenteEm(LerVigencias(db(), codrepfuncionario, data, data), data, padrao, TCampoVigencia::Horario);
}

int TREP_Relatorio::ParametroVigente(int codrepfuncionario, int padrao, const QDate &data)
{
    return VigenteEm(LerVigencias(db(), codrepfuncionario, data, data), data, padrao, TCampoVigencia::Parametros);
}

namespace {

// The bank rows that make the balance before a period: every row before it, or from the
// bank's initial date when the employee's set says so.
TSaldosAnteriores PeriodoSaldoAnterior(bool desdeInicial, const QDate &Inicial, const QDate &Final,
                                       const QDate &dtpInicial)
{
    TSaldosAnteriores s;
    // Without an initial date every row before the period counts, never the period's own.
    s.bancoAte = dtpInicial.isValid() ? dtpInicial.addDays(-1) : Final;
    if (desdeInicial && Final.isValid() && Final < s.bancoAte)
        s.bancoAte = Final;
    if (desdeInicial)
        s.bancoDe = Inicial.isValid() ? Inicial : QDate(1900, 1, 1);
    return s;
}

// The bank balance before a period: credits minus debits of its rows (read without the rows
// that only inform), rows without a valid operation left out.
int SaldoBanco(const QVector<TLinhaBancoHoras> &linhas)
{
    QVector<TLinhaBancoHoras> v;
    for (const TLinhaBancoHoras &b : linhas)
        if (OperacaoBancoValida(b.operacao))
            v.append(b);
    return SomaCreditosDebitos(v);
}

// The accumulated-overtime balance before a period: its rows by their trimmed operation.
int SaldoExtra(QVector<TLinhaBancoHoras> linhas)
{
    for (TLinhaBancoHoras &b : linhas)
        b.operacao = b.operacao.trimmed();
    return SomaCreditosDebitos(linhas);
}

bool UsaDataInicialBH(const TCadastrosApuracao &c, int codrepparametros)
{
    return c.utilizardatainicialbh.value(codrepparametros, false);
}

} // namespace

QString TREP_Relatorio::SaldoAnteriorBH(bool UtilizaBH, const QDate &Inicial, const QDate &Final, int codfuncionario,
                                        const QDate &dtpInicial)
{
    if (UtilizaBH)
        return Zero;
    bool desdeInicial = false;
    {
        QSqlQuery q = ExecutarConsulta(db(),
                                       QStringLiteral("select coalesce(p.utilizardatainicialbh, false) from repfuncionario f "
                                                      "join repparametros p on p.codrepparametros = f.codrepparametros "
                                                      "where f.codrepfuncionario = ?"),
                                       {codfuncionario});
        desdeInicial = q.next() && q.value(0).toBool();
    }
    const TSaldosAnteriores s = PeriodoSaldoAnterior(desdeInicial, Inicial, Final, dtpInicial);
    QSqlQuery q = ExecutarConsulta(db(),
                                   QStringLiteral("select b.saldohora, b.operacao from repbancodehoras b where b.codrepfuncionario = ? "
                                                  "and b.data <= ? and (? or b.data >= ?) and not ")
                                       + SqlSoInforma(QStringLiteral("b")),
                                   {codfuncionario, s.bancoAte, !s.bancoDe.isValid(), s.bancoDe.isValid() ? s.bancoDe : s.bancoAte});
    QVector<TLinhaBancoHoras> linhas;
    while (q.next()) {
        TLinhaBancoHoras b;
        b.saldohora = q.value(0).toString();
        b.operacao = q.value(1).toString();
        linhas.append(b);
    }
    return MinutosParaTexto(SaldoBanco(linhas));
}

QVector<int> TREP_Relatorio::EscolherFuncionarios(const QString &tipo, const TEscolhaFuncionarios &escolha)
{
    QVector<int> lista = escolha.lista;
    if (lista.isEmpty()) {
        QSqlQuery q = ExecutarConsulta(db(), QStringLiteral("select codrepfuncionario from repfuncionario "
                                                            "order by nome, codrepfuncionario"));
        while (q.next())
            lista.append(q.value(0).toInt());
    }
    const QVector<int> filtrada = escolha.listaFiltrada.value_or(lista);
    if (tipo == QLatin1String("Espelho"))
        return escolha.funcionarioGrade > 0 ? QVector<int>{escolha.funcionarioGrade} : filtrada;
    if (tipo == QLatin1String("ExpMod1") || tipo == QLatin1String("ACJEF") || tipo == QLatin1String("AFDT")
        || tipo == QLatin1String("AEJ"))
        return lista;
    QVector<int> r;
    for (int c : filtrada)
        if (escolha.marcados.contains(c))
            r.append(c);
    return r;
}

namespace {

bool MostraProgresso(const QString &tipo, const QString &chamador)
{
    return tipo == QLatin1String("Relatorio") || tipo == QLatin1String("ExpMod1")
           || tipo == QLatin1String("FaltaPeriodo") || tipo == QLatin1String("FaltaPeriodoSimples")
           || (tipo == QLatin1String("FaltaExtra") && chamador == QLatin1String("FRelFaltaExtra"));
}

// The status line of a day computed.
QString TextoProgresso(const QDate &data, const QString &nome)
{
    return QStringLiteral("Data: ") + DataBR(data) + QStringLiteral(" - ") + nome;
}

// Why an employee's rows were refused, for the run's list (call only inside a catch block): the
// cause in the program's words where a user can act on it (another station holding his rows, a
// lost connection), the server's own words after it.
QString MotivoGravacaoRecusada()
{
    const QString causa = CausaFalhaBancoAtual();
    if (causa.isEmpty())
        return QStringLiteral("Erro Gravar Apuração: ") + MotivoExcecaoAtual();
    return QStringLiteral("Erro Gravar Apuração: %1; execute a apuração novamente (Mensagem do servidor: %2)")
        .arg(causa, MotivoExcecaoAtual());
}

} // namespace

// Reads the periods of a group of employees and the balances before each, in one statement.
QVector<TDadosPeriodo> TREP_Relatorio::LerPeriodos(const QVector<const TFuncionarioApuracao *> &grupo,
                                                   const TPedidoEspelho &pedido)
{
    QVector<TLeitorPeriodo::TPedidoLeitura> pedidos;
    for (const TFuncionarioApuracao *f : grupo) {
        const TParametros *proprios = d->cadastros.Parametros(f->codrepparametros);
        TSaldosAnteriores saldos;
        if (!pedido.saldobh) {
            saldos = PeriodoSaldoAnterior(UsaDataInicialBH(d->cadastros, f->codrepparametros), pedido.inicialbh,
                                          pedido.finalbh, pedido.dtpInicial);
            if (proprios && proprios->usarextraacumulado)
                saldos.extraAntes = pedido.dtpInicial;
        }
        pedidos.append({f, saldos});
    }
    return d->leitor->LerVarios(pedidos, pedido.dtpInicial, pedido.dtpFinal);
}

// Walks the period's days through the engine and closes the period: everything that is
// to be written, nothing written yet.
TREP_Relatorio::Periodo TREP_Relatorio::CalcularDias(const TFuncionarioApuracao &f, TDadosPeriodo &dados,
                                                     const TPedidoEspelho &pedido)
{
    const TCadastrosApuracao &cad = d->cadastros;
    const TParametros *proprios = cad.Parametros(f.codrepparametros);
    static const TParametros semParametros;
    const TParametros &parProprio = proprios ? *proprios : semParametros;
    const bool progresso = pedido.progresso && MostraProgresso(pedido.tipo, m_dm->NomeFormularioChamador);

    Periodo r;
    r.codigo = f.codrepfuncionario;
    r.funcionario = &f;
    TAcumuladores &acc = r.acc;
    acc.IniciarFuncionario();
    // Prior balance: the stored final balance of the day before, else the bank rows.
    if (parProprio.utilizarsaldobancodehorasfinal && dados.saldoGuardado)
        acc.saldoAnterior = SomaHorasMinutos(*dados.saldoGuardado);
    else
        acc.saldoAnterior = pedido.saldobh ? 0 : SomaHorasMinutos(MinutosParaTexto(SaldoBanco(dados.bancoAnterior)));
    acc.saldoExtraAcumulado = SomaHorasMinutos(MinutosParaTexto(SaldoExtra(dados.extraAnterior)));

    if (pedido.IgnorarDadosSalvos)
        for (auto it = dados.gravadas.begin(); it != dados.gravadas.end(); ++it)
            if (it.key() >= pedido.dtpInicial)
                it->fa.clear();

    QMap<int, TIntencaoBancoHoras> alteracoesBanco; // by bank row
    QMap<QDate, int> faltasDSR; // the fa of every row of the period as it stands after the walk
    for (auto it = dados.gravadas.cbegin(); it != dados.gravadas.cend(); ++it)
        faltasDSR.insert(it.key(), SomaHorasMinutos(it->fa));
    int extraexibirFinal = 0;
    r.parFinal = &parProprio;
    QVector<QDate> semHorario; // the dates without a schedule that hold punches
    QVector<QDate> foraDasVigencias; // the dates no validity period gives a schedule: his own
    // The minutes of each day, as the day records divide them.
    const TJanelasPeriodo janelas(
        pedido.dtpInicial, pedido.dtpFinal,
        [&](const QDate &data) {
            TDataJanela x;
            x.vigente = cad.Horario(dados.Vigente(data, f.codrephorario, true));
            if (const auto e = dados.escalas.constFind(data); e != dados.escalas.cend()) {
                x.temEscala = true;
                x.folga = e->folga;
                x.daEscala = e->codrephorario > 0 ? cad.Horario(e->codrephorario) : nullptr;
            }
            return x;
        },
        dados.Marcas());

    for (QDate data = pedido.dtpInicial; data <= pedido.dtpFinal; data = data.addDays(1)) {
        const TParametros *par = cad.Parametros(dados.Vigente(data, f.codrepparametros, false));
        if (!par)
            par = &parProprio;
        r.parFinal = par;
        if (progresso)
            pedido.progresso(TextoProgresso(data, f.nome));

        // The day's schedule: a working rotation day names its own.
        TFatosDia fatos;
        fatos.data = data;
        fatos.feriado = EhFeriado(cad.feriados, data, &fatos.descricaoFeriado);
        const int vigente = dados.Vigente(data, f.codrephorario, true);
        bool escalaSemHorario = false;
        const THorario *horario = dados.HorarioDoDia(data, cad, &escalaSemHorario);
        if (escalaSemHorario)
            Avisos << QStringLiteral("%1 - %2: escala de trabalho sem horário cadastrado; usado o horário vigente.")
                          .arg(DataBR(data), f.nome);
        auto escala = dados.escalas.constFind(data);
        const bool temEscala = escala != dados.escalas.cend();
        if (temEscala) {
            fatos.escalaTrabalharFeriado = escala->trabalharferiado;
            fatos.escalaFolga = escala->folga;
            fatos.escalaDiaTrabalho = !escala->folga;
        }
        // A date no validity period gives a schedule (a gap between them) is computed under the
        // registered schedule: said, so the clerk knows which one.
        if (horario && !(fatos.escalaDiaTrabalho && cad.Horario(escala->codrephorario)) && dados.PeloCadastro(data)
            && f.contrato.ForaDoContrato(data).isEmpty())
            foraDasVigencias << data;

        auto gravada = dados.gravadas.constFind(data);
        if (horario && gravada != dados.gravadas.cend() && !pedido.IgnorarDadosSalvos && gravada->Reutilizavel()) {
            // A reused row counts as if it had been computed, so a second run writes the
            // same totals.
            acc.totalNormal += SomaHorasMinutos(gravada->ht);
            acc.totalNoturno += SomaHorasMinutos(gravada->hn);
            acc.totalFalta += SomaHorasMinutos(gravada->fa);
            acc.totalExtra += SomaHorasMinutos(gravada->ex);
            acc.totalCarga += SomaHorasMinutos(gravada->ch);
            if (!par->usarextraacumulado) {
                const int bh = SomaHorasMinutos(gravada->bh);
                (bh < 0 ? acc.debitosBH : acc.creditosBH) += std::abs(bh);
                if (!gravada->faltaexibir.isEmpty())
                    acc.faltaCorrente = SomaHorasMinutos(gravada->faltaexibir);
                if (!gravada->extraexibir.isEmpty())
                    acc.extraCorrente = SomaHorasMinutos(gravada->extraexibir);
            } else if (!gravada->bh.isEmpty()) {
                acc.saldoExtraAcumulado = SomaHorasMinutos(gravada->bh);
            }
            if (!gravada->horasabonadas.isEmpty())
                acc.horasAbonadas = SomaHorasMinutos(gravada->horasabonadas);
            if (!gravada->ajustebancodehoras.isEmpty())
                acc.ajusteBH = SomaHorasMinutos(gravada->ajustebancodehoras);
            if (fatos.feriado)
                acc.extraFeriado += SomaHorasMinutos(gravada->ex);
            extraexibirFinal = SomaHorasMinutos(gravada->extraexibir);
            r.ultimaLinha = data;
            continue;
        }

        QDate fimJornada = data;
        try {
            const TFaixaDia &janela = janelas.Dia(data);
            fimJornada = FimDaJornada(data, janela);
            fatos.pontos = dados.PontosDoDia(janela, data, &fatos.diasPontos);
            for (const QString &aviso : janela.avisos)
                if (!Avisos.contains(aviso))
                    Avisos << aviso;
        } catch (const ErroConversao &) { // a boundary or entry that is no time
            throw ErroDia(MensagemErroDia(data, TextoExcecaoAtual()));
        }
        if (!horario) { // no schedule: a row only to show its punches, or its bank movement
            if (fatos.pontos.isEmpty() && !MovimentaDia(dados.banco.value(data)))
                continue;
            if (!fatos.pontos.isEmpty())
                semHorario << data;
        }
        fatos.porVir = !JornadaEncerrada(data, fimJornada, int(fatos.pontos.size()), d->hoje);
        fatos.contrato = f.contrato;
        fatos.ferias = dados.ferias.contains(data);
        auto j = dados.justificativas.constFind(data);
        if (j != dados.justificativas.cend())
            fatos.justificativa = *j;
        fatos.bancoHoras = dados.banco.value(data);
        fatos.diaFalta = dados.diasFalta.contains(data);
        fatos.linhaExistia = gravada != dados.gravadas.cend();
        const THorario *doVigente = cad.Horario(vigente);
        fatos.horarioVigenteTrabalha = doVigente && doVigente->Dia(data).trabalha;

        TEntradaDia entrada;
        entrada.horario = horario;
        entrada.parametros = par;
        entrada.configuracao.utilizarcalculodebhcomoht = m_dm->utilizarcalculodebhcomoht;
        entrada.fatos = std::move(fatos);
        TResultadoDia dia;
        try {
            dia = ApurarDia(entrada, acc);
        } catch (...) {
            throw ErroDia(MensagemErroDia(data, TextoExcecaoAtual()));
        }
        if (!dia.gerouLinha)
            continue;

        const TLinhaApuracao &l = dia.linha;
        r.linhas.append(l);
        r.diasCalculados.append(data);
        if (horario)
            faltasDSR.insert(data, l.fa.value_or(0));
        else
            faltasDSR.remove(data); // no schedule: no day of the weekly rest either
        const TIntencaoBancoHoras &b = dia.banco;
        if (b.acao == TIntencaoBancoHoras::Inserir) {
            r.banco.append(QJsonObject{{"acao", "I"}, {"data", data.toString(Qt::ISODate)}, {"dia", b.dia},
                                       {"saldohora", b.saldohora}, {"operacao", b.operacao}});
        } else if (b.acao == TIntencaoBancoHoras::Regravar || b.acao == TIntencaoBancoHoras::Zerar) {
            TIntencaoBancoHoras a = b;
            if (a.acao == TIntencaoBancoHoras::Zerar) {
                a.saldohora = Zero;
                a.operacao = QStringLiteral("+");
            }
            alteracoesBanco.insert(a.codrepbancodehoras, a);
            QJsonObject o{{"acao", a.acao == TIntencaoBancoHoras::Zerar ? "Z" : "R"},
                          {"codigo", a.codrepbancodehoras},
                          {"saldohora", a.saldohora},
                          {"operacao", a.operacao}};
            if (a.acao == TIntencaoBancoHoras::Regravar && a.motivo)
                o.insert(QStringLiteral("motivo"), *a.motivo);
            r.banco.append(o);
        }
        for (const TIntencaoBancoHoras &a : dia.debitosFalta) {
            alteracoesBanco.insert(a.codrepbancodehoras, a);
            r.banco.append(QJsonObject{{"acao", "D"}, {"codigo", a.codrepbancodehoras}, {"saldohora", a.saldohora},
                                       {"operacao", a.operacao}});
        }
        const TMovimentoExtraAcumulado &m = dia.extraAcumulado;
        if (m.acao != TMovimentoExtraAcumulado::Nenhuma) {
            r.diasExtraAcumulado.append(data);
            if (m.acao == TMovimentoExtraAcumulado::Gravar && m.valor != Zero && m.valor != QLatin1String("00:00:00"))
                r.movimentosExtra.append(QJsonObject{{"operacao", m.operacao},
                                                     {"valor", MinutosParaTexto(SomaHorasMinutos(m.valor))},
                                                     {"data", data.toString(Qt::ISODate)}});
        }
        extraexibirFinal = l.extraexibir.value_or(0);
        r.ultimaLinha = data;
    }

    if (!semHorario.isEmpty())
        Avisos << MensagemSemHorario(f.nome, semHorario);
    if (!foraDasVigencias.isEmpty()) {
        const THorario *proprio = cad.Horario(f.codrephorario);
        Avisos << MensagemForaDasVigencias(f.nome, foraDasVigencias, proprio ? proprio->identificacao : QString());
    }

    // Period close: weekly rest over the rows as they will stand, then the totals.
    TEntradaDSR dsr;
    dsr.inicio = pedido.dtpInicial;
    dsr.fim = pedido.dtpFinal;
    for (auto it = faltasDSR.cbegin(); it != faltasDSR.cend(); ++it)
        dsr.linhas.append({it.key(), it.value()});
    dsr.parametroNaData = [&](const QDate &x) -> const TParametros & {
        const TParametros *p = cad.Parametros(dados.Vigente(x, f.codrepparametros, false));
        return p ? *p : parProprio;
    };
    dsr.horarioNaData = [&](const QDate &x) { return dados.HorarioDoDia(x, cad); };
    dsr.possuiEscalonamento = dados.possuiEscalonamento;
    dsr.ferias = dados.ferias;
    dsr.feriados = cad.feriados;
    dsr.contrato = f.contrato;
    try {
        acc.dsrTotal = CalcularDSR(dsr).total;
    } catch (...) {
        throw ErroDia(MensagemErroDia(pedido.dtpFinal, TextoExcecaoAtual()));
    }

    // Payroll adjustments of the period: its bank rows as the changes above leave them.
    QVector<TLinhaBancoHoras> acertos;
    for (const QVector<TLinhaBancoHoras> &dia : dados.banco)
        for (TLinhaBancoHoras b : dia) {
            if (SoInforma(b) || !b.acertofolhapagamento)
                continue;
            auto a = alteracoesBanco.constFind(b.codrepbancodehoras);
            if (a != alteracoesBanco.cend()) {
                b.saldohora = a->saldohora;
                b.operacao = a->operacao.trimmed();
            }
            acertos.append(b);
        }
    TEntradaFechamento fechamento;
    fechamento.saldobh = pedido.saldobh;
    fechamento.acertoFolha = SomaHorasMinutos(MinutosParaTexto(SomaCreditosDebitos(acertos)));
    fechamento.extraexibirFinal = extraexibirFinal;
    fechamento.terminouNoFinal = true;
    acc.possuiSaldoAnterior = true;
    r.totais = FecharPeriodo(acc, *r.parFinal, fechamento);
    return r;
}

// Writes the periods of a group of employees in one transaction: the rows, the bank and
// accumulated-overtime movements, the totals on each last row and the final balances, each
// kind in one statement for the whole group.
void TREP_Relatorio::GravarPeriodos(const QVector<Periodo> &periodos, const TPedidoEspelho &pedido)
{
    if (periodos.isEmpty())
        return;
    Comandos &c = *d->comandos;
    c.Limpar();
    QList<int> codigos;
    for (const Periodo &p : periodos) {
        const int codigo = p.codigo;
        codigos << codigo;
        const TTotaisPeriodo &t = p.totais;
        const QString valores[] = {t.bancodehoras, t.attotal, t.entotal, t.bhtotal, t.chtotal, t.extotal, t.fatotal,
                                   t.httotal, t.hntotal, t.exmaisen, t.hnmaisht, t.dsrtotal, t.totalmaisdsr,
                                   t.bhperiodo, t.acertofolhapagamento, t.extramenosfalta, t.extratipo[0],
                                   t.extratipo[1], t.extratipo[2], t.extraexibir.value_or(QString())};
        static_assert(std::size(valores) == std::size(kColunasTotais));
        const bool porc = p.parFinal->usarporcextra;

        // A last row computed now carries its totals in the batch; a reused one is updated.
        const bool naLinhaNova = p.ultimaLinha.isValid() && !p.diasCalculados.isEmpty()
                                 && p.diasCalculados.last() == p.ultimaLinha;
        double porcentagens[3];
        for (int k = 0; k < 3; ++k)
            porcentagens[k] = porc ? t.porctipo[k] : 0.0;
        for (qsizetype i = 0; i < p.linhas.size(); ++i) {
            const bool ultima = naLinhaNova && i + 1 == p.linhas.size();
            EscreverLinha(c.loteLinhas, *p.funcionario, p.diasCalculados[i], p.linhas[i], d->hoje,
                          ultima ? valores : nullptr, ultima ? porcentagens : nullptr);
        }
        for (const QJsonValue &b : p.banco) {
            QJsonObject o = b.toObject();
            o.insert(QStringLiteral("funcionario"), codigo);
            c.loteBanco.Linha(o);
        }
        for (const QDate &dia : p.diasExtraAcumulado)
            c.loteDiasExtra.Inteiro(codigo).Data(dia).FimLinha();
        for (const QJsonValue &m : p.movimentosExtra) {
            QJsonObject o = m.toObject();
            o.insert(QStringLiteral("funcionario"), codigo);
            c.loteExtra.Linha(o);
        }
        if (p.ultimaLinha.isValid() && !naLinhaNova) {
            QJsonObject o{{"codrepfuncionario", codigo}, {"data", p.ultimaLinha.toString(Qt::ISODate)}};
            for (size_t k = 0; k < std::size(valores); ++k)
                if (!valores[k].isNull())
                    o.insert(QLatin1String(kColunasTotais[k].coluna), valores[k]);
            for (int k = 0; k < 3; ++k)
                o.insert(QStringLiteral("porctipo%1").arg(k + 1), porc ? t.porctipo[k] : 0.0);
            c.loteTotais.Linha(o);
        }
        if (t.salvarSaldoFinal) {
            QJsonObject o{{"codrepfuncionario", codigo}};
            if (!t.bhtotal.isNull())
                o.insert(QStringLiteral("saldoacumulado"), t.bhtotal);
            c.loteSaldos.Linha(o);
        }
    }
    const QString listaCodigos = ArrayCodigos(codigos);

    // One statement is atomic on its own: BEGIN and COMMIT go only with two or more.
    const bool comDias = c.loteDiasExtra.Quantidade() > 0;
    const int comandos = int(pedido.IgnorarDadosSalvos) + int(c.loteLinhas.Quantidade() > 0)
                         + int(c.loteBanco.Quantidade() > 0) + int(comDias) + int(c.loteTotais.Quantidade() > 0)
                         + int(c.loteSaldos.Quantidade() > 0);
    std::optional<Transacao> transacao;
    if (comandos > 1)
        transacao.emplace(db());
    const QVariantList linhas = c.loteLinhas.Arrays();
    if (pedido.IgnorarDadosSalvos) {
        const QStringList &colunas = c.loteLinhas.Colunas();
        Vincular(c.ignorar, {listaCodigos, pedido.dtpInicial, pedido.dtpFinal,
                             linhas.at(colunas.indexOf(QStringLiteral("codrepfuncionario"))),
                             linhas.at(colunas.indexOf(QStringLiteral("data")))});
    }
    if (c.loteLinhas.Quantidade() > 0)
        Vincular(c.linhas, linhas + QVariantList{listaCodigos, pedido.dtpInicial, pedido.dtpFinal});
    if (c.loteBanco.Quantidade() > 0)
        Vincular(c.banco, c.loteBanco.Arrays());
    if (comDias)
        Vincular(c.extraAcumulado, QVariantList{listaCodigos, pedido.dtpInicial, pedido.dtpFinal}
                                       + c.loteDiasExtra.Arrays() + c.loteExtra.Arrays());
    if (c.loteTotais.Quantidade() > 0)
        Vincular(c.totais, c.loteTotais.Arrays());
    if (c.loteSaldos.Quantidade() > 0)
        Vincular(c.saldoFinal, c.loteSaldos.Arrays() + QVariantList{pedido.dtpFinal, pedido.dtpFinal});
    if (transacao)
        transacao->confirmar();
}

namespace {
// Employees read and written together: few round trips, and a failed write loses little.
constexpr int kFuncionariosPorGrupo = 50;
// Employees whose rows are read back together for their sheets: what each worker holds while
// their sheets are laid out.
constexpr int kFuncionariosPorLeitura = kFuncionariosPorGrupo / 5;
} // namespace

const QString kMensagemApuracaoEmAndamento = QStringLiteral(
    "Já existe uma apuração de pontos em andamento nesta empresa. Aguarde o término e tente novamente.");

namespace {

class TImpressaoSimples : public TImpressaoEspelhos
{
public:
    explicit TImpressaoSimples(TPreparar preparar) : m_preparar(std::move(preparar)) {}
    TPreparar NaThread() override { return m_preparar; }

private:
    TPreparar m_preparar;
};

} // namespace

std::unique_ptr<TImpressaoEspelhos> ImpressaoEspelhosSimples(TImpressaoEspelhos::TPreparar preparar)
{
    return std::make_unique<TImpressaoSimples>(std::move(preparar));
}

// What a group's run leaves for the run's thread to tell, in order: the employees left out,
// then each written one's hand-over (his sheet, the payroll export's figures).
struct TREP_Relatorio::Grupo
{
    struct Falha
    {
        qsizetype indice = 0; // in the group
        QString motivo, registro;
    };
    struct Entrega
    {
        qsizetype indice = 0;
        QString falta, noturno, dsr, extra, extraFeriado;
        TImpressaoEspelhos::TEntrega folha;
    };
    QVector<Falha> falhas;
    QVector<Entrega> entregas;
    QStringList avisos;
};

TREP_Relatorio::Grupo TREP_Relatorio::ApurarGrupo(const QVector<const TFuncionarioApuracao *> &grupo,
                                                 const TPedidoEspelho &pedido,
                                                 const TImpressaoEspelhos::TPreparar *preparar,
                                                 const std::function<void(qsizetype, const QString &)> &calculado)
{
    Grupo r;
    const QSqlDatabase banco = db();
    // The group's own messages; the run gathers them in the groups' order.
    QStringList avisosAntes;
    avisosAntes.swap(Avisos);
    // The walk tells its progress day by day; the run tells it once per employee.
    TPedidoEspelho local = pedido;
    QString texto;
    if (pedido.progresso)
        local.progresso = [&texto](const TPassoProgresso &p) {
            texto = p.Texto;
            return true;
        };
    QVector<TDadosPeriodo> dados = LerPeriodos(grupo, local);
    // An employee whose day cannot be computed is left out; the group goes on.
    QVector<qsizetype> calculados;
    QVector<Periodo> periodos;
    periodos.reserve(grupo.size());
    for (qsizetype k = 0; k < grupo.size(); ++k) {
        texto.clear();
        try {
            periodos.append(CalcularDias(*grupo[k], dados[k], local));
            calculados.append(k);
        } catch (const ErroDia &e) {
            r.falhas.append({k, e.mensagem(), e.mensagem()});
        }
        if (calculado && !texto.isEmpty())
            calculado(k, texto);
    }
    // Each step lets go of what the next no longer reads: groups run side by side, each
    // thread holding its own.
    dados = {};

    // The group's periods written together; when that is refused, each on his own, so that
    // only the one the server refuses is left out (with its reason). Inside a caller's
    // transaction the server takes nothing more after a refusal, so the run cannot go on.
    QVector<qsizetype> gravados; // in periodos
    bool emGrupo = periodos.size() > 1;
    if (emGrupo) {
        try {
            GravarPeriodos(periodos, pedido);
            for (qsizetype j = 0; j < periodos.size(); ++j)
                gravados.append(j);
        } catch (const ErroPrx &) {
            if (Transacao::ativa(banco))
                throw;
            emGrupo = false;
        }
    }
    if (!emGrupo)
        for (qsizetype j = 0; j < periodos.size(); ++j) {
            try {
                GravarPeriodos({periodos[j]}, pedido);
                gravados.append(j);
            } catch (const ErroPrx &) {
                if (Transacao::ativa(banco))
                    throw;
                r.falhas.append({calculados[j], MotivoGravacaoRecusada(),
                                 TextoExcecaoAtual()});
            }
        }
    for (Periodo &p : periodos) {
        p.linhas = {};
        p.banco = {};
        p.movimentosExtra = {};
    }
    // The server plans the run's prepared statements once, on the first employees: in a new
    // company the tables the run writes are nearly empty then, and a plan that scans them whole
    // would scan them for every later employee, ever longer. The plans are made again whenever
    // the employees written on this connection have grown fourfold (sizes are read at planning).
    d->gravados += int(gravados.size());
    if (d->gravados >= d->replanejarEm) {
        ExecutarComando(banco, QStringLiteral("DISCARD PLANS"));
        while (d->replanejarEm <= d->gravados)
            d->replanejarEm *= 4;
    }
    // For the sheets the written employees' rows are read back a fifth of a group at a time (the
    // rows held while their sheets are laid out); each sheet sees its employee's.
    const bool folhas = preparar && *preparar && pedido.tipo == QLatin1String("Relatorio");
    for (qsizetype inicio = 0; inicio < gravados.size(); inicio += kFuncionariosPorLeitura) {
        const qsizetype fim = std::min(gravados.size(), inicio + kFuncionariosPorLeitura);
        if (folhas) {
            QVector<int> codigos;
            for (qsizetype k = inicio; k < fim; ++k)
                codigos << periodos[gravados[k]].codigo;
            AbrirApuracao(codigos, pedido.dtpInicial, pedido.dtpFinal);
        }
        for (qsizetype k = inicio; k < fim; ++k) {
            const Periodo &p = periodos[gravados[k]];
            const TTotaisPeriodo &t = p.totais;
            // The night premium is due on every night hour, those of days counted as overtime too.
            Grupo::Entrega e{calculados[gravados[k]], t.fatotal,
                             MinutosParaTexto(p.acc.totalNoturno + p.acc.noturnoForaDoHN), t.dsrtotal,
                             MinutosParaTexto(p.acc.totalExtra - p.acc.extraFeriado), MinutosParaTexto(p.acc.extraFeriado),
                             {}};
            if (folhas) {
                MostrarApuracao(p.codigo);
                const QString httotal = p.parFinal->exibirtotaltrabalhadocomextra ? t.httotal : Zero;
                e.folha = (*preparar)({m_dm->QApuracao.get(), p.codigo, pedido.dtpInicial, pedido.dtpFinal,
                                       t.bancodehoras, false, SomaHoras(httotal, t.chtotal, QStringLiteral("-")), &pedido});
            }
            r.entregas.append(std::move(e));
        }
        if (folhas)
            m_dm->QApuracao->close();
    }
    r.avisos.swap(Avisos);
    Avisos = std::move(avisosAntes);
    return r;
}

// A worker of a run: a run object of its own on the worker's connection, with the run's
// registers and settings, and what prepares the sheets on the worker's thread (made at its
// first sheet, dropped before the connection).
class TREP_Relatorio::Posto : public TExecucaoLadoALado::TPosto
{
public:
    using TTarefa = std::function<TExecucaoLadoALado::TEntrega(TREP_Relatorio &, const TImpressaoEspelhos::TPreparar *,
                                                               qsizetype, const TExecucaoLadoALado::TAndamento &)>;
    Posto(const QSqlDatabase &con, const TREP_Relatorio &execucao, TImpressaoEspelhos *impressao, const TTarefa &tarefa)
        : m_motor(con)
        , m_impressao(impressao)
        , m_tarefa(tarefa)
    {
        m_motor.CriarDM();
        if (!m_motor.m_dm)
            Falhar(QStringLiteral("Não foi possível preparar a apuração numa conexão adicional."));
        m_motor.m_dm->utilizarcalculodebhcomoht = execucao.m_dm->utilizarcalculodebhcomoht;
        m_motor.m_dm->NomeFormularioChamador = execucao.m_dm->NomeFormularioChamador;
        m_motor.d->hoje = execucao.d->hoje;
        m_motor.d->cadastros = execucao.d->cadastros;
        m_motor.d->leitor = std::make_unique<TLeitorPeriodo>(con);
        m_motor.d->comandos = std::make_unique<Comandos>(con);
    }
    TExecucaoLadoALado::TEntrega Executar(qsizetype tarefa, const TExecucaoLadoALado::TAndamento &andamento) override
    {
        if (m_impressao && !m_preparar)
            m_preparar = m_impressao->NaThread();
        return m_tarefa(m_motor, m_impressao ? &m_preparar : nullptr, tarefa, andamento);
    }

private:
    TREP_Relatorio m_motor;
    TImpressaoEspelhos *m_impressao;
    TImpressaoEspelhos::TPreparar m_preparar;
    TTarefa m_tarefa;
};

bool TREP_Relatorio::GerarEspelho(const TPedidoEspelho &pedido)
{
    Avisos.clear();
    CriarDM();
    const QSqlDatabase banco = db();
    // The run's printing, and what prepares sheets on this thread (dropped first).
    std::unique_ptr<TImpressaoEspelhos> impressao;
    TImpressaoEspelhos::TPreparar prepararAqui;
    try {
        // One run per company database, held until the run and its consumer end.
        TravaSessao trava(banco, ChaveTrava::Apuracao);
        if (!trava.obtida()) {
            MostrarAlerta(kMensagemApuracaoEmAndamento, TAPressioneESC);
            return false;
        }
        m_dm->AbrirConfiguracoes();
        d->hoje = Hoje();
        d->cadastros.Carregar(banco);
        d->leitor = std::make_unique<TLeitorPeriodo>(banco);
        d->comandos = std::make_unique<Comandos>(banco);
        d->gravados = 0;
        d->replanejarEm = 16;

        const QVector<int> funcionarios = EscolherFuncionarios(pedido.tipo, pedido.escolha);
        const QHash<int, TFuncionarioApuracao> cadastrados = d->leitor->Funcionarios(funcionarios);
        const bool relatorio = pedido.tipo == QLatin1String("Relatorio");
        // Made before the first sheet: at the start for "Relatorio", else before an hourly
        // worker's (his sheet is prepared whatever the kind of run).
        const auto iniciarImpressao = [&] {
            if (!impressao && ImprimirEspelhos)
                impressao = ImprimirEspelhos(pedido, banco);
        };
        const auto prepararNestaThread = [&]() -> const TImpressaoEspelhos::TPreparar * {
            iniciarImpressao();
            if (impressao && !prepararAqui)
                prepararAqui = impressao->NaThread();
            return impressao ? &prepararAqui : nullptr;
        };
        if (relatorio)
            iniciarImpressao();

        // The units of the run, in list order: an hourly worker alone, the next salaried
        // employees (each once) in a group read in one statement, computed and written in one
        // transaction.
        struct Unidade
        {
            QVector<const TFuncionarioApuracao *> funcionarios;
            qsizetype inicio = 0; // place of the first in the run
            bool horista = false;
        };
        QVector<Unidade> unidades;
        QVector<int> processados;
        for (qsizetype i = 0; i < funcionarios.size();) {
            auto f = cadastrados.constFind(funcionarios[i]);
            if (f == cadastrados.cend()) {
                ++i;
                continue;
            }
            Unidade u;
            u.inicio = processados.size();
            if (f->horista) {
                ++i;
                u.horista = true;
                u.funcionarios.append(&*f);
                processados.append(f->codrepfuncionario);
                unidades.append(u);
                continue;
            }
            QSet<int> noGrupo;
            for (; i < funcionarios.size() && u.funcionarios.size() < kFuncionariosPorGrupo; ++i) {
                auto g = cadastrados.constFind(funcionarios[i]);
                if (g == cadastrados.cend())
                    continue;
                if (g->horista || noGrupo.contains(g->codrepfuncionario))
                    break;
                u.funcionarios.append(&*g);
                noGrupo.insert(g->codrepfuncionario);
                processados.append(g->codrepfuncionario);
            }
            unidades.append(u);
        }

        // Progress, employee by employee; a listener answering false stops the run before its
        // next units (those under way end written, and are not handed on) and is not asked again.
        bool interrompida = false;
        const bool progressoPorDia = pedido.progresso && MostraProgresso(pedido.tipo, m_dm->NomeFormularioChamador);
        const auto avisar = [&](qsizetype feito, const QString &texto) {
            if (!interrompida && !pedido.progresso(feito, processados.size(), texto))
                interrompida = true;
            return !interrompida;
        };
        // The payroll export's hand-over of an employee's period figures (salaried and hourly
        // alike); a registration that is no number, or a line refused, names him and skips him.
        const auto exportar = [&](const TFuncionarioApuracao &f, const QString &falta, const QString &noturno,
                                  const QString &dsr, const QString &extra, const QString &extraferiado) {
            if (pedido.tipo != QLatin1String("ExpMod1") || !GerarExpMod1)
                return;
            try {
                bool ok = false;
                const int matricula = f.matricula.trimmed().toInt(&ok);
                if (!ok)
                    Falhar(QStringLiteral("A matrícula \"%1\" de %2 não é um número.").arg(f.matricula, f.nome));
                GerarExpMod1(falta, Zero, noturno, dsr, extra, extraferiado, f.codrepfuncionario, matricula);
            } catch (...) {
                MostrarAlerta(QStringLiteral("Erro: Verifique a Matrícula dos Funcionários e Tente Novamente! ")
                                  + TextoExcecaoAtual(),
                              TAPressioneESC);
            }
        };
        // The employees the run could not write, each with its reason; the others are kept.
        QStringList falhas;
        const auto falhou = [&](const TFuncionarioApuracao &f, const QString &motivo, const QString &registro) {
            falhas << f.nome + QStringLiteral(" - ") + motivo;
            GravarLogErro(QStringLiteral("REP_Relatorio"), QStringLiteral("reprelapuracaoponto"),
                          QStringLiteral("GerarEspelho"), f.nome + QStringLiteral(": ") + registro, false);
        };
        // An hourly worker, on this thread and connection, in his turn: his rows rebuilt from
        // the day records, his sheet, his export.
        const auto horista = [&](const TFuncionarioApuracao &f) {
            const int codigo = f.codrepfuncionario;
            QString noturno;
            try {
                noturno = GerarEspelhoHorista(pedido, f, d->cadastros, *d->leitor);
            } catch (const ErroBanco &) {
                // A write refused; inside a caller's transaction the run cannot go on.
                if (Transacao::ativa(banco))
                    throw;
                falhou(f, MotivoGravacaoRecusada(), TextoExcecaoAtual());
                return;
            } catch (const ErroPrx &e) {
                falhou(f, e.mensagem(), e.mensagem()); // a day error
                return;
            }
            if (const TImpressaoEspelhos::TPreparar *preparar = prepararNestaThread(); preparar && *preparar) {
                AbrirApuracao(codigo, pedido.dtpInicial, pedido.dtpFinal);
                if (const TImpressaoEspelhos::TEntrega folha = (*preparar)(
                        {m_dm->QApuracao.get(), codigo, pedido.dtpInicial, pedido.dtpFinal, QString(), true, Zero, &pedido}))
                    folha();
            }
            // An hourly worker has no absence, weekly rest or overtime of his own: his sheet
            // carries the night hours.
            exportar(f, Zero, noturno, Zero, Zero, Zero);
        };
        // Unit i on the run object motor (this one, or a worker's), told on this thread.
        const auto tarefa = [&](TREP_Relatorio &motor, const TImpressaoEspelhos::TPreparar *preparar, qsizetype i,
                                const TExecucaoLadoALado::TAndamento &andamento) -> TExecucaoLadoALado::TEntrega {
            const Unidade *u = &unidades[i];
            if (u->horista)
                return [&, u] {
                    if (interrompida)
                        return false;
                    const TFuncionarioApuracao &f = *u->funcionarios.first();
                    horista(f);
                    // Told as a salaried employee's last day is: the bar moves over him, and a
                    // stop is heard before the next.
                    return !progressoPorDia || avisar(u->inicio + 1, TextoProgresso(pedido.dtpFinal, f.nome));
                };
            Grupo g = motor.ApurarGrupo(u->funcionarios, pedido, preparar, [&](qsizetype k, const QString &texto) {
                andamento([&avisar, feito = u->inicio + k + 1, texto] { return avisar(feito, texto); });
            });
            return [&, u, g = std::move(g)] {
                if (interrompida)
                    return false;
                for (const Grupo::Falha &f : g.falhas)
                    falhou(*u->funcionarios[f.indice], f.motivo, f.registro);
                for (const Grupo::Entrega &e : g.entregas) {
                    if (e.folha)
                        e.folha();
                    exportar(*u->funcionarios[e.indice], e.falta, e.noturno, e.dsr, e.extra, e.extraFeriado);
                }
                for (const QString &a : g.avisos)
                    if (!Avisos.contains(a))
                        Avisos << a;
                return !interrompida;
            };
        };

        TExecucaoLadoALado execucao(unidades.size());
        execucao.ExecutarAqui = [&](qsizetype i, const TExecucaoLadoALado::TAndamento &andamento) {
            return tarefa(*this, relatorio ? prepararNestaThread() : nullptr, i, andamento);
        };
        const auto registrar = [](const QString &texto) {
            GravarLogErro(QStringLiteral("REP_Relatorio"), QStringLiteral("reprelapuracaoponto"),
                          QStringLiteral("GerarEspelho"), texto, false);
        };
        execucao.PostoRecusado = [&](const QString &motivo) {
            registrar(QStringLiteral("Conexão adicional da apuração recusada: ") + motivo);
        };
        // Inside a caller's transaction, whose rows and locks other connections would not see,
        // or with one unit: on this connection. Otherwise side by side: the units hold disjoint
        // employees. A worker's connection lost fails the run, as this one's would.
        if (unidades.size() > 1 && ConexoesLadoALado > 0 && !Transacao::ativa(banco)) {
            try {
                AbrirPostosConexao(execucao, banco, int(std::min<qsizetype>(ConexoesLadoALado, unidades.size())),
                                   [&](const QSqlDatabase &con) {
                                       return std::make_unique<Posto>(con, *this, relatorio ? impressao.get() : nullptr,
                                                                      tarefa);
                                   });
            } catch (...) {
                // Without them the units run on this connection, slower; the log says why.
                registrar(TextoExcecaoAtual());
            }
        }
        execucao.Executar();
        // Every thread's preparation ended before the report is shown.
        prepararAqui = nullptr;
        if (interrompida)
            return false;

        // The run fails when anyone was left out: its consumers (a printed sheet, a legal file)
        // would otherwise go on without him.
        if (!falhas.isEmpty()) {
            MostrarAlerta(QStringLiteral("A apuração não foi concluída: os funcionários abaixo não foram gravados "
                                         "(os demais foram).\n\n")
                              + falhas.join(QStringLiteral("\n\n")),
                          TAPressioneESC);
            return false;
        }
        if (impressao && relatorio && !pedido.SomenteSaldo)
            impressao->Concluir();
        if (MostrarRelatorios)
            MostrarRelatorios({&pedido, processados});
        // What the run had to work around is said once, at the end.
        if (!Avisos.isEmpty())
            MostrarAlerta(Avisos.join(QLatin1Char('\n')), TAPressioneESC);
        return true;
    } catch (...) {
        const QString erro = TextoExcecaoAtual();
        GravarLogErro(QStringLiteral("REP_Relatorio"), QStringLiteral("reprelapuracaoponto"),
                      QStringLiteral("GerarEspelho"), erro);
        MostrarAlerta(TextoFalhaAtual(QStringLiteral("A apuração não foi concluída"), QStringLiteral("Execute-a novamente")),
                      TAPressioneESC);
        return false;
    }
}
