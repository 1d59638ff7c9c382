#include "timekeeping/apuracao/rep_relatorio.h"
#include "core/dados/consultasql.h"
#include "timekeeping/ponto/rep_gerenciamento_ponto.h"
#include "timekeeping/apuracao/dadosperiodo.h"

#include "core/base/errorlog.h"
#include "core/base/interacao.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "timekeeping/cadastros/rep_funcionario.h"
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/dsr.h"
#include "timekeeping/engine/somahoras.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString Zero = QStringLiteral("00:00");

// Credits minus debits of the rows a query read as (value, operation).
QString SomaDaConsulta(QSqlQuery &q)
{
    QVector<TLinhaBancoHoras> linhas;
    while (q.next()) {
        TLinhaBancoHoras b;
        b.saldohora = q.value(0).toString();
        b.operacao = q.value(1).toString().trimmed();
        linhas.append(b);
    }
    return MinutosParaTexto(SomaCreditosDebitos(linhas));
}

QVariant Texto(const QString &t)
{
    return t.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// A figure column: its "hh:mm" text, NULL when the computation did not write it.
QVariant Texto(const TMinutosColuna &m)
{
    return Texto(TextoColuna(m));
}

bool OperacaoValida(const QString &op)
{
    const QString t = op;
    return !(t.isEmpty() || t == QLatin1String("  :  ") || t == QLatin1String(" : ") || t == QLatin1String(":"));
}

// The row columns a computed or hourly day writes, in insert order.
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
          << "httotal" << "hntotal" << "hnmaisht" << "bhtotal" << "dsrtotal" << "totalmaisdsr" << "attotal"
          << "fatotal" << "extotal" << "entotal" << "exmaisen" << "chtotal";
        return l;
    }();
    return c;
}

using ValoresLinha = QVector<QVariant>;

ValoresLinha NovaLinha(const TFuncionarioApuracao &f, const QDate &data, const QString &dia)
{
    ValoresLinha v(ColunasLinha().size(), QVariant(QMetaType(QMetaType::QString)));
    auto pos = [](const char *c) { return ColunasLinha().indexOf(QLatin1String(c)); };
    v[pos("codrepfuncionario")] = f.codrepfuncionario;
    v[pos("data")] = data;
    v[pos("dia")] = dia;
    v[pos("bhexibir")] = false;
    v[pos("nome")] = f.nome;
    v[pos("matricula")] = f.matricula;
    v[pos("dataadmissao")] = f.dataadmissao.isValid() ? QVariant(f.dataadmissao) : QVariant(QMetaType(QMetaType::QDate));
    v[pos("cargo")] = f.cargo;
    v[pos("departamento")] = f.departamento;
    v[pos("ctps")] = f.ctps;
    for (const char *c : {"porctipo1", "porctipo2", "porctipo3"})
        v[pos(c)] = 0.0;
    return v;
}

void Definir(ValoresLinha &v, const char *coluna, const QVariant &valor)
{
    v[ColunasLinha().indexOf(QLatin1String(coluna))] = valor;
}

// All the rows in one statement.
void InserirLinhas(const QSqlDatabase &db, const QVector<ValoresLinha> &linhas)
{
    const QStringList &c = ColunasLinha();
    QJsonArray lote;
    for (const ValoresLinha &l : linhas) {
        QJsonObject o;
        for (qsizetype i = 0; i < c.size(); ++i) {
            const QVariant &x = l[i];
            if (x.isNull())
                continue; // an absent member is NULL
            switch (x.typeId()) {
            case QMetaType::QDate:
                o.insert(c[i], x.toDate().toString(Qt::ISODate));
                break;
            case QMetaType::Bool:
                o.insert(c[i], x.toBool());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                o.insert(c[i], x.toLongLong());
                break;
            case QMetaType::Double:
                o.insert(c[i], x.toDouble());
                break;
            default:
                o.insert(c[i], x.toString());
            }
        }
        lote.append(o);
    }
    InserirLinhasJson(db, QStringLiteral("reprelapuracaoponto"), c, lote);
}

// The days' own rows go before the new ones are written.
void ApagarDias(const QSqlDatabase &db, const QString &tabela, int codigo, const QVector<QDate> &dias)
{
    if (dias.isEmpty())
        return;
    const QString marcas = QStringList(dias.size(), QStringLiteral("?")).join(u',');
    QVariantList valores{codigo};
    for (const QDate &d : dias)
        valores << d;
    ExecutarConsulta(db, QStringLiteral("delete from %1 where codrepfuncionario = ? and data in (%2)").arg(tabela, marcas),
                     valores);
}

QString DataBR(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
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

struct TREP_Relatorio::Impl
{
    TCadastrosApuracao cadastros;
    std::unique_ptr<TLeitorPeriodo> leitor;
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
    CriarDM();
    DataSet *q = m_dm->QApuracao.get();
    q->close();
    q->setParam(QStringLiteral("codrepfuncionario"), codrepfuncionario);
    q->setParam(QStringLiteral("d1"), d1);
    q->setParam(QStringLiteral("d2"), d2);
    q->open();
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
    // Without an initial date every row before the period counts, never the period's own.
    QDate ate = dtpInicial.isValid() ? dtpInicial.addDays(-1) : Final;
    if (desdeInicial && Final.isValid() && Final < ate)
        ate = Final;
    QSqlQuery q = ExecutarConsulta(db(),
                                   QStringLiteral("select saldohora, operacao from repbancodehoras where codrepfuncionario = ? "
                                                  "and data <= ? and (? or data >= ?)"),
                                   {codfuncionario, ate, !desdeInicial, Inicial.isValid() ? Inicial : QDate(1900, 1, 1)});
    QVector<TLinhaBancoHoras> linhas;
    while (q.next()) {
        TLinhaBancoHoras b;
        b.saldohora = q.value(0).toString();
        b.operacao = q.value(1).toString();
        if (OperacaoValida(b.operacao))
            linhas.append(b);
    }
    return MinutosParaTexto(SomaCreditosDebitos(linhas));
}

QString TREP_Relatorio::SomarAcertoFolha(int codfuncionario, const QDate &d1, const QDate &d2)
{
    QSqlQuery q = ExecutarConsulta(db(),
                                   QStringLiteral("select saldohora, operacao from repbancodehoras where codrepfuncionario = ? "
                                                  "and data between ? and ? and not coalesce(justificado, false) "
                                                  "and coalesce(acertofolhapagamento, false)"),
                                   {codfuncionario, d1, d2});
    return SomaDaConsulta(q);
}

void TREP_Relatorio::salvasaldohora(int codrepfuncionario, const QString &saldoacumulado, const QDate &datasaldo)
{
    const QSqlQuery q = ExecutarConsulta(
        db(), QStringLiteral("update repsaldodehoras set saldoacumulado = ? where codrepfuncionario = ? and datasaldo = ?"),
        {saldoacumulado, codrepfuncionario, datasaldo});
    if (q.numRowsAffected() > 0)
        return;
    ExecutarConsulta(db(),
                     QStringLiteral("insert into repsaldodehoras (codrepfuncionario, saldoacumulado, datasaldo) values (?, ?, ?)"),
                     {codrepfuncionario, saldoacumulado, datasaldo});
}

QString TREP_Relatorio::SaldoExtraAcumulado(int codfuncionario, bool saldobh, const QDate &dtpInicial)
{
    if (saldobh)
        return Zero;
    QSqlQuery q = ExecutarConsulta(db(),
                                   QStringLiteral("select coalesce(p.usarextraacumulado, false) from repfuncionario f "
                                                  "join repparametros p on p.codrepparametros = f.codrepparametros "
                                                  "where f.codrepfuncionario = ?"),
                                   {codfuncionario});
    if (!q.next() || !q.value(0).toBool())
        return Zero;
    QSqlQuery valores = ExecutarConsulta(
        db(), QStringLiteral("select valor, operacao from repextraacumulado where codrepfuncionario = ? and data < ?"),
        {codfuncionario, dtpInicial});
    return SomaDaConsulta(valores);
}

void TREP_Relatorio::GravarExtraAcumulado(const QString &operacao, const QString &valor, int codfuncionario,
                                          const QDate &data)
{
    if (valor == Zero || valor == QLatin1String("00:00:00"))
        return;
    const QString texto = MinutosParaTexto(SomaHorasMinutos(valor));
    const QSqlQuery q = ExecutarConsulta(
        db(), QStringLiteral("update repextraacumulado set operacao = ?, valor = ? where codrepfuncionario = ? and data = ?"),
        {operacao, texto, codfuncionario, data});
    if (q.numRowsAffected() > 0)
        return;
    ExecutarConsulta(db(),
                     QStringLiteral("insert into repextraacumulado (operacao, valor, codrepfuncionario, data) values (?, ?, ?, ?)"),
                     {operacao, texto, codfuncionario, data});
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

} // namespace

bool TREP_Relatorio::GerarEspelho(const TPedidoEspelho &pedido)
{
    Avisos.clear();
    CriarDM();
    const QSqlDatabase banco = db();
    try {
        // One run per company database, held until the run and its consumer end.
        TravaSessao trava(banco, ChaveTrava::Apuracao);
        if (!trava.obtida()) {
            MostrarAlerta(QStringLiteral("Já existe uma apuração de pontos em andamento nesta empresa. "
                                         "Aguarde o término e tente novamente."),
                          TAPressioneESC);
            return false;
        }
        m_dm->AbrirConfiguracoes();
        d->cadastros.Carregar(banco);
        d->leitor = std::make_unique<TLeitorPeriodo>(banco);

        const QVector<int> funcionarios = EscolherFuncionarios(pedido.tipo, pedido.escolha);
        bool primeiro = true;
        QVector<int> processados;
        const bool progresso = pedido.progresso && MostraProgresso(pedido.tipo, m_dm->NomeFormularioChamador);

        for (int codigo : funcionarios) {
            const std::optional<TFuncionarioApuracao> f = d->leitor->Funcionario(codigo);
            if (!f)
                continue;
            processados.append(codigo);
            if (f->horista) {
                GerarEspelhoHorista(pedido, codigo);
                if (PrepararEspelho) {
                    AbrirApuracao(codigo, pedido.dtpInicial, pedido.dtpFinal);
                    PrepararEspelho({m_dm->QApuracao.get(), codigo, pedido.dtpInicial, pedido.dtpFinal, QString(),
                                     true, primeiro, Zero, &pedido});
                }
                primeiro = false;
                continue;
            }

            TDadosPeriodo dados = d->leitor->Ler(*f, pedido.dtpInicial, pedido.dtpFinal);
            const TParametros *proprios = d->cadastros.Parametros(f->codrepparametros);
            static const TParametros semParametros;
            const TParametros &parProprio = proprios ? *proprios : semParametros;

            TAcumuladores acc;
            acc.IniciarFuncionario();
            // Prior balance: the stored final balance of the day before, else the bank rows.
            QString saldoAnterior;
            bool temSaldoGuardado = false;
            if (parProprio.utilizarsaldobancodehorasfinal) {
                QSqlQuery q = ExecutarConsulta(banco,
                                               QStringLiteral("select saldoacumulado from repsaldodehoras where "
                                                              "codrepfuncionario = ? and datasaldo = ? "
                                                              "order by codrepsaldodehoras limit 1"),
                                               {codigo, pedido.dtpInicial.addDays(-1)});
                if (q.next()) {
                    temSaldoGuardado = true;
                    saldoAnterior = q.value(0).toString();
                }
            }
            if (!temSaldoGuardado)
                saldoAnterior = SaldoAnteriorBH(pedido.saldobh, pedido.inicialbh, pedido.finalbh, codigo, pedido.dtpInicial);
            acc.saldoAnterior = SomaHorasMinutos(saldoAnterior);
            acc.saldoExtraAcumulado = SomaHorasMinutos(SaldoExtraAcumulado(codigo, pedido.saldobh, pedido.dtpInicial));

            Transacao transacao(banco);
            if (pedido.IgnorarDadosSalvos) {
                ExecutarConsulta(banco,
                                 QStringLiteral("update reprelapuracaoponto set extraunico = null, faltaunica = null, "
                                                "fa = null, ex = null where codrepfuncionario = ? and data between ? and ?"),
                                 {codigo, pedido.dtpInicial, pedido.dtpFinal});
                for (auto it = dados.gravadas.begin(); it != dados.gravadas.end(); ++it)
                    if (it.key() >= pedido.dtpInicial)
                        it->fa.clear();
            }

            QVector<ValoresLinha> novas;
            QVector<QDate> diasCalculados;
            QVector<QDate> diasExtraAcumulado;
            QVector<std::pair<QDate, TMovimentoExtraAcumulado>> movimentosExtra;
            QVector<std::pair<QDate, TIntencaoBancoHoras>> intencoes;
            QMap<QDate, int> faltasDSR; // the fa of every row of the period as it stands after the walk
            for (auto it = dados.gravadas.cbegin(); it != dados.gravadas.cend(); ++it)
                faltasDSR.insert(it.key(), SomaHorasMinutos(it->fa));
            int extraexibirFinal = 0;
            QDate ultimaLinha;
            const TParametros *parFinal = &parProprio;

            for (QDate data = pedido.dtpInicial; data <= pedido.dtpFinal; data = data.addDays(1)) {
                const TParametros *par =
                    d->cadastros.Parametros(dados.Vigente(data, f->codrepparametros, false));
                if (!par)
                    par = &parProprio;
                parFinal = par;
                if (progresso)
                    pedido.progresso(QStringLiteral("Data: ") + DataBR(data) + QStringLiteral(" - ") + f->nome);

                // The day's schedule: a working rotation day names its own.
                TFatosDia fatos;
                fatos.data = data;
                const int vigente = dados.Vigente(data, f->codrephorario, true);
                const THorario *horario = nullptr;
                auto escala = dados.escalas.constFind(data);
                const bool temEscala = escala != dados.escalas.cend();
                if (temEscala && !escala->folga) {
                    horario = d->cadastros.Horario(escala->codrephorario);
                    if (!horario) {
                        Avisos << QStringLiteral("%1 - %2: escala de trabalho sem horário cadastrado; usado o horário vigente.")
                                      .arg(DataBR(data), f->nome);
                        horario = d->cadastros.Horario(vigente);
                    }
                } else {
                    horario = d->cadastros.Horario(vigente);
                }
                if (!horario)
                    continue; // no schedule, no row
                if (temEscala) {
                    fatos.escalaTrabalharFeriado = escala->trabalharferiado;
                    fatos.escalaFolga = escala->folga;
                    fatos.escalaDiaTrabalho = !escala->folga;
                }

                auto gravada = dados.gravadas.constFind(data);
                if (gravada != dados.gravadas.cend() && !pedido.IgnorarDadosSalvos) {
                    // A reused row counts as if it had been computed, so a second run writes
                    // the same totals.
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
                    if (EhFeriado(d->cadastros.feriados, data))
                        acc.extraFeriado += SomaHorasMinutos(gravada->ex);
                    extraexibirFinal = SomaHorasMinutos(gravada->extraexibir);
                    ultimaLinha = data;
                    continue;
                }

                QString aviso;
                const auto naoDesc = d->cadastros.naoexibirdesconsiderados.constFind(par->codrepparametros);
                fatos.pontos = dados.PontosDoDia(data, *horario,
                                                 naoDesc != d->cadastros.naoexibirdesconsiderados.cend() && *naoDesc,
                                                 &aviso);
                if (!aviso.isEmpty() && !Avisos.contains(aviso))
                    Avisos << aviso;
                fatos.dataAdmissao = f->dataadmissao;
                fatos.ferias = dados.ferias.contains(data);
                fatos.feriado = EhFeriado(d->cadastros.feriados, data, &fatos.descricaoFeriado);
                auto j = dados.justificativas.constFind(data);
                if (j != dados.justificativas.cend())
                    fatos.justificativa = *j;
                fatos.bancoHoras = dados.banco.value(data);
                fatos.diaFalta = dados.diasFalta.contains(data);
                fatos.linhaExistia = gravada != dados.gravadas.cend();
                const THorario *doVigente = d->cadastros.Horario(vigente);
                fatos.horarioVigenteTrabalha = doVigente && doVigente->Dia(data).trabalha;

                TEntradaDia entrada;
                entrada.horario = horario;
                entrada.parametros = par;
                entrada.configuracao.utilizarcalculodebhcomoht = m_dm->utilizarcalculodebhcomoht;
                entrada.fatos = std::move(fatos);
                TResultadoDia r;
                try {
                    r = ApurarDia(entrada, acc);
                } catch (...) {
                    throw ErroDia(MensagemErroDia(data, TextoExcecaoAtual()));
                }
                if (!r.gerouLinha)
                    continue;

                const TLinhaApuracao &l = r.linha;
                ValoresLinha v = NovaLinha(*f, data, l.dia);
                for (int i = 0; i < 10; ++i)
                    Definir(v, qPrintable(QStringLiteral("ponto%1").arg(i + 1)), Texto(i < l.ponto.size() && !l.ponto[i].isEmpty() ? l.ponto[i] : QString()));
                Definir(v, "ch", Texto(l.ch));
                Definir(v, "hn", Texto(l.hn));
                Definir(v, "ht", Texto(l.ht));
                Definir(v, "en", Texto(l.en));
                Definir(v, "ex", Texto(l.ex));
                Definir(v, "at", Texto(l.at));
                Definir(v, "fa", Texto(l.fa));
                Definir(v, "bh", Texto(l.bh));
                Definir(v, "horasabonadas", Texto(l.horasabonadas));
                Definir(v, "ajustebancodehoras", Texto(l.ajustebancodehoras));
                Definir(v, "faltaexibir", Texto(l.faltaexibir));
                Definir(v, "extraexibir", Texto(l.extraexibir));
                Definir(v, "faltaunica", Texto(l.faltaunica));
                Definir(v, "extraunico", Texto(l.extraunico));
                Definir(v, "horastotais", Texto(l.horastotais));
                Definir(v, "feriasferiado", Texto(l.feriasferiado));
                Definir(v, "bhexibir", l.bhexibir);
                for (int i = 0; i < 3; ++i) {
                    Definir(v, qPrintable(QStringLiteral("extratipo%1").arg(i + 1)), Texto(l.extratipo[i]));
                    Definir(v, qPrintable(QStringLiteral("porctipo%1").arg(i + 1)), l.porctipo[i]);
                }
                novas.append(v);
                diasCalculados.append(data);
                faltasDSR.insert(data, l.fa.value_or(0));
                if (r.banco.acao != TIntencaoBancoHoras::Nenhuma)
                    intencoes.append({data, r.banco});
                if (r.extraAcumulado.acao != TMovimentoExtraAcumulado::Nenhuma) {
                    diasExtraAcumulado.append(data);
                    if (r.extraAcumulado.acao == TMovimentoExtraAcumulado::Gravar)
                        movimentosExtra.append({data, r.extraAcumulado});
                }
                extraexibirFinal = l.extraexibir.value_or(0);
                ultimaLinha = data;
            }

            // The period's rows in one batch.
            ApagarDias(banco, QStringLiteral("reprelapuracaoponto"), codigo, diasCalculados);
            InserirLinhas(banco, novas);
            // The day's bank rows: the new ones in one batch, the changed ones through one
            // prepared statement each.
            QJsonArray novasBanco;
            std::optional<QSqlQuery> regravar, zerar;
            for (const auto &[data, b] : intencoes) {
                if (b.acao == TIntencaoBancoHoras::Inserir) {
                    novasBanco.append(QJsonObject{{"codrepfuncionario", codigo},
                                                  {"data", data.toString(Qt::ISODate)},
                                                  {"dia", b.dia},
                                                  {"saldohora", b.saldohora},
                                                  {"operacao", b.operacao},
                                                  {"geradoautomaticamente", true}});
                } else if (b.acao == TIntencaoBancoHoras::Regravar) {
                    if (!regravar) {
                        regravar.emplace(banco);
                        regravar->prepare(QStringLiteral("update repbancodehoras set saldohora = ?, operacao = ?, "
                                                         "geradoautomaticamente = true, motivo = coalesce(?, motivo) "
                                                         "where codrepbancodehoras = ?"));
                    }
                    regravar->bindValue(0, b.saldohora);
                    regravar->bindValue(1, b.operacao);
                    regravar->bindValue(2, b.motivo ? QVariant(*b.motivo) : QVariant(QMetaType(QMetaType::QString)));
                    regravar->bindValue(3, b.codrepbancodehoras);
                    ExecutarConsulta(*regravar);
                } else {
                    if (!zerar) {
                        zerar.emplace(banco);
                        zerar->prepare(QStringLiteral("update repbancodehoras set saldohora = '00:00', operacao = '+' "
                                                      "where codrepbancodehoras = ?"));
                    }
                    zerar->bindValue(0, b.codrepbancodehoras);
                    ExecutarConsulta(*zerar);
                }
            }
            InserirLinhasJson(banco, QStringLiteral("repbancodehoras"),
                              {"codrepfuncionario", "data", "dia", "saldohora", "operacao", "geradoautomaticamente"},
                              novasBanco);
            // A recomputed day replaces its accumulated-overtime movement.
            ApagarDias(banco, QStringLiteral("repextraacumulado"), codigo, diasExtraAcumulado);
            for (const auto &[data, m] : movimentosExtra)
                GravarExtraAcumulado(m.operacao, m.valor, codigo, data);

            // Period close: weekly rest over the rows as they now stand, then the totals on the
            // last row of the period.
            TEntradaDSR dsr;
            dsr.inicio = pedido.dtpInicial;
            dsr.fim = pedido.dtpFinal;
            for (auto it = faltasDSR.cbegin(); it != faltasDSR.cend(); ++it)
                dsr.linhas.append({it.key(), it.value()});
            dsr.parametroNaData = [&](const QDate &x) -> const TParametros & {
                const TParametros *p = d->cadastros.Parametros(dados.Vigente(x, f->codrepparametros, false));
                return p ? *p : parProprio;
            };
            const THorario *horarioProprio = d->cadastros.Horario(f->codrephorario);
            dsr.horarioNaData = [horarioProprio](const QDate &) { return horarioProprio; };
            dsr.possuiEscalonamento = dados.possuiEscalonamento;
            dsr.ferias = dados.ferias;
            dsr.feriados = d->cadastros.feriados;
            try {
                acc.dsrTotal = CalcularDSR(dsr).total;
            } catch (...) {
                throw ErroDia(MensagemErroDia(pedido.dtpFinal, TextoExcecaoAtual()));
            }

            TEntradaFechamento fechamento;
            fechamento.saldobh = pedido.saldobh;
            fechamento.acertoFolha = SomaHorasMinutos(SomarAcertoFolha(codigo, pedido.dtpInicial, pedido.dtpFinal));
            fechamento.extraexibirFinal = extraexibirFinal;
            fechamento.terminouNoFinal = true;
            acc.possuiSaldoAnterior = true;
            const TTotaisPeriodo t = FecharPeriodo(acc, *parFinal, fechamento);

            if (ultimaLinha.isValid()) {
                QVariantList valores;
                for (const QString &x : {t.bancodehoras, t.attotal, t.entotal, t.bhtotal, t.chtotal, t.extotal,
                                         t.fatotal, t.httotal, t.hntotal, t.exmaisen, t.hnmaisht, t.dsrtotal,
                                         t.totalmaisdsr, t.bhperiodo, t.acertofolhapagamento, t.extramenosfalta,
                                         t.extratipo[0], t.extratipo[1], t.extratipo[2]})
                    valores << Texto(x);
                const bool porc = parFinal->usarporcextra;
                for (int i = 0; i < 3; ++i)
                    valores << (porc ? t.porctipo[i] : 0.0);
                valores << (t.extraexibir ? QVariant(*t.extraexibir) : QVariant(QMetaType(QMetaType::QString)))
                        << codigo << ultimaLinha;
                ExecutarConsulta(
                    banco,
                    QStringLiteral(
                        "update reprelapuracaoponto set bancodehoras = ?, attotal = ?, entotal = ?, bhtotal = ?, "
                        "chtotal = ?, extotal = ?, fatotal = ?, httotal = ?, hntotal = ?, exmaisen = ?, hnmaisht = ?, "
                        "dsrtotal = ?, totalmaisdsr = ?, bhperiodo = coalesce(?, bhperiodo), "
                        "acertofolhapagamento = coalesce(?, acertofolhapagamento), extramenosfalta = ?, "
                        "extratipo1 = coalesce(?, extratipo1), extratipo2 = coalesce(?, extratipo2), "
                        "extratipo3 = coalesce(?, extratipo3), porctipo1 = ?, porctipo2 = ?, porctipo3 = ?, "
                        "extraexibir = coalesce(?, extraexibir) "
                        "where codreprelapuracaoponto = (select codreprelapuracaoponto from reprelapuracaoponto "
                        "where codrepfuncionario = ? and data = ? order by codreprelapuracaoponto limit 1)"),
                    valores);
            }
            if (t.salvarSaldoFinal)
                salvasaldohora(codigo, t.bhtotal, pedido.dtpFinal);
            transacao.confirmar();

            if (pedido.tipo == QLatin1String("Relatorio") && PrepararEspelho) {
                AbrirApuracao(codigo, pedido.dtpInicial, pedido.dtpFinal);
                const QString httotal = parFinal->exibirtotaltrabalhadocomextra ? t.httotal : Zero;
                PrepararEspelho({m_dm->QApuracao.get(), codigo, pedido.dtpInicial, pedido.dtpFinal, t.bancodehoras,
                                 false, primeiro, SomaHoras(httotal, t.chtotal, QStringLiteral("-")), &pedido});
            }
            primeiro = false;

            if (pedido.tipo == QLatin1String("ExpMod1") && GerarExpMod1) {
                try {
                    bool ok = false;
                    const int matricula = f->matricula.trimmed().toInt(&ok);
                    if (!ok)
                        Falhar(QStringLiteral("\"%1\" não é um número.").arg(f->matricula));
                    GerarExpMod1(t.fatotal, Zero, t.hntotal, t.dsrtotal,
                                 MinutosParaTexto(acc.totalExtra - acc.extraFeriado), MinutosParaTexto(acc.extraFeriado),
                                 codigo, matricula);
                } catch (...) {
                    MostrarAlerta(QStringLiteral("Erro: Verifique a Matrícula dos Funcionários e Tente Novamente! ")
                                      + TextoExcecaoAtual(),
                                  TAPressioneESC);
                }
            }
        }

        if (MostrarRelatorios)
            MostrarRelatorios({&pedido, processados});
        // What the run had to work around is said once, at the end.
        if (!Avisos.isEmpty())
            MostrarAlerta(Avisos.join(QLatin1Char('\n')), TAPressioneESC);
        return true;
    } catch (const ErroDia &e) {
        MostrarAlerta(e.mensagem(), TAPressioneESC);
        return false;
    } catch (...) {
        const QString erro = TextoExcecaoAtual();
        GravarLogErro(QStringLiteral("REP_Relatorio"), QStringLiteral("reprelapuracaoponto"),
                      QStringLiteral("GerarEspelho"), erro);
        MostrarAlerta(erro, TAPressioneESC);
        return false;
    }
}

TEscolhaFuncionarios EscolhaDaListaFuncionarios(TDMREP_Funcionario &dm)
{
    DataSet *l = dm.QListaLoockupREP_Funcionario;
    if (!l->isActive())
        dm.AbrirListaLoockup();
    TEscolhaFuncionarios e;
    const int codigo = l->fieldIndex(QStringLiteral("codrepfuncionario"));
    auto linhas = [&] {
        QVector<int> r;
        for (int i = 0; i < l->recordCount(); ++i)
            r << l->valueAt(i, codigo).toInt();
        return r;
    };
    if (l->isFiltered()) {
        e.listaFiltrada = linhas();
        const TFiltroListaFuncionario filtro = dm.FiltroListaLoockup();
        dm.FiltrarListaLoockup({});
        e.lista = linhas();
        dm.FiltrarListaLoockup(filtro);
    } else {
        e.lista = linhas();
    }
    const QList<int> marcados = dm.FuncionariosMarcados();
    e.marcados = QVector<int>(marcados.begin(), marcados.end());
    return e;
}

void RegistrarApuracao()
{
    const Acoes::GerarEspelho rotina = [](const QDate &dtpInicial, const QDate &dtpFinal, const QDate &inicialbh,
                                          const QDate &finalbh, bool saldobh, bool IgnorarDadosSalvos,
                                          const QString &tipo, bool SomenteSaldo, const Acoes::EscolhaEspelho &escolha,
                                          const TProgresso &progresso) {
        TPedidoEspelho p;
        p.dtpInicial = dtpInicial;
        p.dtpFinal = dtpFinal;
        p.inicialbh = inicialbh;
        p.finalbh = finalbh;
        p.saldobh = saldobh;
        p.IgnorarDadosSalvos = IgnorarDadosSalvos;
        p.tipo = tipo;
        p.SomenteSaldo = SomenteSaldo;
        p.escolha = escolha;
        // A caller that names nobody chooses from the program's own pick list.
        if (escolha.lista.isEmpty() && escolha.marcados.isEmpty() && escolha.funcionarioGrade <= 0) {
            REP_Funcionario().CriarDM();
            if (TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario())
                p.escolha = EscolhaDaListaFuncionarios(*dm);
        }
        p.progresso = progresso;
        return TREP_Relatorio::Instancia().GerarEspelho(p);
    };
    // Hourly workers are computed from the day records of the punch grid.
    TREP_Relatorio::Instancia().OrganizarPontos = [](const QDate &d1, const QDate &d2, int codrepfuncionario) {
        TREP_Gerenciamento_Ponto &g = REP_Gerenciamento_Ponto();
        g.CriarDM();
        TDMREP_Relatorios *dm = TREP_Relatorio::Instancia().DM();
        g.OrganizarPontos(d1, d2, codrepfuncionario, QString(), dm && dm->NaoRecalcularPontos);
    };
    Acoes::Registrar<Acoes::GerarEspelho>(Acoes::GerarEspelhoNome, rotina);
    Acoes::Registrar<Acoes::GerarEspelho>(Acoes::GerarRelatorioNome, rotina);
}
