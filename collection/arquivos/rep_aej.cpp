#include "collection/arquivos/rep_aej.h"

#include "collection/arquivos/rep_afdt.h"
#include "collection/legal/arquivotexto.h"
#include "core/base/datafolder.h"
#include "core/base/documentos.h"
#include "core/base/encoding.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/execucaoladoalado.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/base/padroes.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/dados/postosconexao.h"
#include "core/dados/transacao.h"
#include "core/vx/vxpoolquery.h"
#include "entities/controllers.h"
#include "timekeeping/apuracao/dadosperiodo.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"
#include "timekeeping/ponto/diaponto.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

using namespace KpPonto_AEJ;

namespace {

using Slot = QString TRepGerenciamentoDePonto::*;
using SlotInt = qint32 TRepGerenciamentoDePonto::*;
const Slot kPonto[] = {&TRepGerenciamentoDePonto::Ponto1, &TRepGerenciamentoDePonto::Ponto2, &TRepGerenciamentoDePonto::Ponto3,
                       &TRepGerenciamentoDePonto::Ponto4, &TRepGerenciamentoDePonto::Ponto5, &TRepGerenciamentoDePonto::Ponto6,
                       &TRepGerenciamentoDePonto::Ponto7, &TRepGerenciamentoDePonto::Ponto8, &TRepGerenciamentoDePonto::Ponto9,
                       &TRepGerenciamentoDePonto::Ponto10};
const Slot kTipo[] = {&TRepGerenciamentoDePonto::Tipo1, &TRepGerenciamentoDePonto::Tipo2, &TRepGerenciamentoDePonto::Tipo3,
                      &TRepGerenciamentoDePonto::Tipo4, &TRepGerenciamentoDePonto::Tipo5, &TRepGerenciamentoDePonto::Tipo6,
                      &TRepGerenciamentoDePonto::Tipo7, &TRepGerenciamentoDePonto::Tipo8, &TRepGerenciamentoDePonto::Tipo9,
                      &TRepGerenciamentoDePonto::Tipo10};
const SlotInt kCodPonto[] = {&TRepGerenciamentoDePonto::Codponto1, &TRepGerenciamentoDePonto::Codponto2,
                             &TRepGerenciamentoDePonto::Codponto3, &TRepGerenciamentoDePonto::Codponto4,
                             &TRepGerenciamentoDePonto::Codponto5, &TRepGerenciamentoDePonto::Codponto6,
                             &TRepGerenciamentoDePonto::Codponto7, &TRepGerenciamentoDePonto::Codponto8,
                             &TRepGerenciamentoDePonto::Codponto9, &TRepGerenciamentoDePonto::Codponto10};
const SlotInt kCodRep[] = {&TRepGerenciamentoDePonto::CodRep1, &TRepGerenciamentoDePonto::CodRep2,
                           &TRepGerenciamentoDePonto::CodRep3, &TRepGerenciamentoDePonto::CodRep4,
                           &TRepGerenciamentoDePonto::CodRep5, &TRepGerenciamentoDePonto::CodRep6,
                           &TRepGerenciamentoDePonto::CodRep7, &TRepGerenciamentoDePonto::CodRep8,
                           &TRepGerenciamentoDePonto::CodRep9, &TRepGerenciamentoDePonto::CodRep10};
const QDate TRepGerenciamentoDePonto::*const kDataPonto[] = {
    &TRepGerenciamentoDePonto::DataPonto1, &TRepGerenciamentoDePonto::DataPonto2, &TRepGerenciamentoDePonto::DataPonto3,
    &TRepGerenciamentoDePonto::DataPonto4, &TRepGerenciamentoDePonto::DataPonto5, &TRepGerenciamentoDePonto::DataPonto6,
    &TRepGerenciamentoDePonto::DataPonto7, &TRepGerenciamentoDePonto::DataPonto8, &TRepGerenciamentoDePonto::DataPonto9,
    &TRepGerenciamentoDePonto::DataPonto10};
const Slot kHoraPonto[] = {&TRepGerenciamentoDePonto::HoraPonto1, &TRepGerenciamentoDePonto::HoraPonto2,
                           &TRepGerenciamentoDePonto::HoraPonto3, &TRepGerenciamentoDePonto::HoraPonto4,
                           &TRepGerenciamentoDePonto::HoraPonto5, &TRepGerenciamentoDePonto::HoraPonto6,
                           &TRepGerenciamentoDePonto::HoraPonto7, &TRepGerenciamentoDePonto::HoraPonto8,
                           &TRepGerenciamentoDePonto::HoraPonto9, &TRepGerenciamentoDePonto::HoraPonto10};
const bool TRepGerenciamentoDePonto::*const kRepetido[] = {
    &TRepGerenciamentoDePonto::Repetido1, &TRepGerenciamentoDePonto::Repetido2, &TRepGerenciamentoDePonto::Repetido3,
    &TRepGerenciamentoDePonto::Repetido4, &TRepGerenciamentoDePonto::Repetido5, &TRepGerenciamentoDePonto::Repetido6,
    &TRepGerenciamentoDePonto::Repetido7, &TRepGerenciamentoDePonto::Repetido8, &TRepGerenciamentoDePonto::Repetido9,
    &TRepGerenciamentoDePonto::Repetido10};

using HoraDia = QString TRepHorario::*;
struct TDiaSemana
{
    const char *texto;
    TcDiaHorario dia;
    HoraDia horas[4];
};
const TDiaSemana kDias[] = {
    {"dom", cdhDomingo, {&TRepHorario::Domingoent1, &TRepHorario::Domingosai1, &TRepHorario::Domingoent2, &TRepHorario::Domingosai2}},
    {"seg", cdhSegunda, {&TRepHorario::Segundaent1, &TRepHorario::Segundasai1, &TRepHorario::Segundaent2, &TRepHorario::Segundasai2}},
    {"ter", cdhTerca, {&TRepHorario::Tercaent1, &TRepHorario::Tercasai1, &TRepHorario::Tercaent2, &TRepHorario::Tercasai2}},
    {"qua", cdhQuarta, {&TRepHorario::Quartaent1, &TRepHorario::Quartasai1, &TRepHorario::Quartaent2, &TRepHorario::Quartasai2}},
    {"qui", cdhQuinta, {&TRepHorario::Quintaent1, &TRepHorario::Quintasai1, &TRepHorario::Quintaent2, &TRepHorario::Quintasai2}},
    {"sex", cdhSexta, {&TRepHorario::Sextaent1, &TRepHorario::Sextasai1, &TRepHorario::Sextaent2, &TRepHorario::Sextasai2}},
    {"sab", cdhSabado, {&TRepHorario::Sabadoent1, &TRepHorario::Sabadosai1, &TRepHorario::Sabadoent2, &TRepHorario::Sabadosai2}},
};

// The properties of a day record the file states (GerarFuncionario), the only ones read: the
// day's totals and texts kept for the sheet are a third of its columns, and of the work of
// reading them. A property GerarFuncionario comes to use is added here.
const QStringList &PropriedadesDoDia()
{
    static const QStringList nomes = [] {
        QStringList n{QStringLiteral("Codrepgerenciamentodeponto"), QStringLiteral("Codrepfuncionario"),
                      QStringLiteral("Data"), QStringLiteral("Dia"), QStringLiteral("Ferias"), QStringLiteral("Dsr")};
        for (int i = 1; i <= 10; ++i)
            for (const char *p : {"Ponto", "Tipo", "Repetido", "Codponto", "CodRep", "DataPonto", "HoraPonto"})
                n << QString::fromLatin1(p) + QString::number(i);
        return n;
    }();
    return nomes;
}

} // namespace

// What a group gives the file, in the order the group made it: its records 02 to 04 as lines,
// its lines 05 and 07 as pieces of its generator's file of lines.
struct TmREP_AEJ::TGrupo
{
    struct TRegistro
    {
        QString identificador;
        QByteArray linha;
    };
    QVector<TRegistro> r02, r03, r04;
    std::shared_ptr<const KpPonto_AEJ::TArquivoLinhasAEJ> arquivo;
    qint64 inicio05 = 0, tamanho05 = 0, inicio07 = 0, tamanho07 = 0;
    int n05 = 0, n07 = 0;
};

// A worker of a file: a generator of its own on the worker's connection, making the groups it
// takes; the file takes them on the calling thread.
class TmREP_AEJ::Posto : public TExecucaoLadoALado::TPosto
{
public:
    Posto(const QSqlDatabase &con, TmREP_AEJ &arquivo, const QVector<QVector<int>> &grupos, const QDate &dtInicial,
          const QDate &dtFinal)
        : m_gerador(con)
        , m_arquivo(arquivo)
        , m_grupos(grupos)
        , m_dtInicial(dtInicial)
        , m_dtFinal(dtFinal)
    {
        m_gerador.KpPonto.CopiarConfiguracoes(arquivo.KpPonto);
    }
    // The connection goes after the worker: the statements prepared on it go first.
    ~Posto() override { vx::TvxPoolQuery::LiberarConexao(m_gerador.m_db); }
    TExecucaoLadoALado::TEntrega Executar(qsizetype tarefa, const TExecucaoLadoALado::TAndamento &) override
    {
        TGrupo g;
        try {
            g = m_gerador.GerarGrupo(m_grupos[tarefa], m_dtInicial, m_dtFinal);
        } catch (...) {
            // The worker's connection gone (ended by the server, the network or an
            // administrator): a group only reads, so it is made again on another connection.
            if (!m_gerador.m_db.isOpen())
                throw ErroPostoPerdido(TextoExcecaoAtual());
            throw;
        }
        return [arquivo = &m_arquivo, g = std::move(g)]() mutable {
            arquivo->Juntar(g);
            return true;
        };
    }

private:
    TmREP_AEJ m_gerador;
    TmREP_AEJ &m_arquivo;
    const QVector<QVector<int>> &m_grupos;
    QDate m_dtInicial, m_dtFinal;
};

TmREP_AEJ::TmREP_AEJ() : TmREP_AEJ(DefaultConnection()) {}

TmREP_AEJ::TmREP_AEJ(const QSqlDatabase &db) : AEJ(KpPonto.AEJ()), m_db(db) {}

TmREP_AEJ::~TmREP_AEJ() = default;

QString TmREP_AEJ::NomeArquivo(const QDate &dtInicial, const QDate &dtFinal)
{
    return QStringLiteral("AEJ_%1_%2.txt").arg(ArquivosLegais::TextoData(dtInicial), ArquivosLegais::TextoData(dtFinal));
}

void TmREP_AEJ::Gerar(const QDate &dtInicial, const QDate &dtFinal, const QVector<int> &ListaFuncionarios)
{
    m_arquivo.clear();
    const QVector<int> codigos =
        ListaFuncionarios.isEmpty() ? ArquivosLegais::FuncionariosDoPeriodo(m_db, dtInicial) : ListaFuncionarios;
    // An employee with neither a PIS nor a CPF is no one to the auditor: no file with him.
    if (!ArquivosLegais::FuncionariosIdentificados(m_db, codigos, QStringLiteral("AEJ")))
        return;
    QString nome = EscolherArquivo ? EscolherArquivo(dtInicial, dtFinal) : QString();
    if (nome.trimmed().isEmpty())
        nome = JuntarCaminho(CaminhoDados(QStringLiteral("AEJ")), NomeArquivo(dtInicial, dtFinal));
    const QFileInfo info(nome);
    if (!QDir().mkpath(info.absolutePath()))
        Falhar(QStringLiteral("Não foi possível criar a pasta %1.").arg(info.absolutePath()));

    Carregando(TCInicio);
    struct Fim { ~Fim() { Carregando(TCFim); } } fim;
    // The lines made wait beside the file, on the disk that is to take them.
    KpPonto.setPastaTemporaria(info.absolutePath());
    AEJ.LimpaRegistros();
    m_existeREP.clear();
    m_existeVinculo.clear();
    m_existeHorario.clear();
    // The machine's offsets of the period's marks (a night shift's exit on the day after it),
    // worked out once for the file.
    KpPonto.setDeslocamentoLocal(std::make_shared<const KpPonto_AEJ::TDeslocamentoLocal>(dtInicial.addDays(-1),
                                                                                          dtFinal.addDays(1)));
    GerarCabecalho(dtInicial, dtFinal);

    QVector<QVector<int>> grupos;
    for (qsizetype i = 0; i < codigos.size(); i += std::max(1, FuncionariosPorGrupo))
        grupos.append(codigos.mid(i, std::max(1, FuncionariosPorGrupo)));
    TExecucaoLadoALado execucao(grupos.size());
    // The groups no worker takes, on this generator's connection.
    std::unique_ptr<TmREP_AEJ> aqui;
    execucao.ExecutarAqui = [&](qsizetype i, const TExecucaoLadoALado::TAndamento &) -> TExecucaoLadoALado::TEntrega {
        if (!aqui) {
            aqui = std::make_unique<TmREP_AEJ>(m_db);
            aqui->KpPonto.CopiarConfiguracoes(KpPonto);
        }
        return [this, g = aqui->GerarGrupo(grupos[i], dtInicial, dtFinal)]() mutable {
            Juntar(g);
            return true;
        };
    };
    const auto registrar = [](const QString &texto) {
        GravarLogErro(QStringLiteral("REP_AEJ"), QStringLiteral("repgerenciamentodeponto"), QStringLiteral("Gerar"), texto,
                      false);
    };
    execucao.PostoRecusado = [&](const QString &motivo) {
        registrar(QStringLiteral("Conexão adicional do AEJ recusada: ") + motivo);
    };
    execucao.PostoPerdido = [&](const QString &motivo) {
        registrar(QStringLiteral("Conexão adicional do AEJ perdida; os grupos dela seguem nas outras: ") + motivo);
    };
    // Inside a caller's transaction, whose rows other connections would not see, or with one
    // group: on this connection.
    if (grupos.size() > 1 && ConexoesLadoALado > 0 && !Transacao::ativa(m_db)) {
        try {
            AbrirPostosConexao(execucao, m_db, int(std::min<qsizetype>(ConexoesLadoALado, grupos.size())),
                               [&](const QSqlDatabase &con) {
                                   return std::make_unique<Posto>(con, *this, grupos, dtInicial, dtFinal);
                               });
        } catch (...) {
            // Without them the groups are made on this connection, slower; the log says why.
            registrar(TextoExcecaoAtual());
        }
    }
    execucao.Executar();
    GerarIdentificacaoPrograma();
    KpPonto.setPath(info.absolutePath() + u'/');
    KpPonto.SaveFileTXT_AEJ(info.fileName());
    m_arquivo = info.absoluteFilePath();
    MostrarAlerta(QStringLiteral("Arquivo AEJ Salvo em \r\n\r\n") + m_arquivo, TAPressioneESC);
}

TmREP_AEJ::TGrupo TmREP_AEJ::GerarGrupo(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal)
{
    AEJ.LimpaRegistros();
    m_existeREP.clear();
    m_existeVinculo.clear();
    m_existeHorario.clear();
    LerGrupo(codigos, dtInicial, dtFinal);
    LerApuracao(codigos, dtInicial, dtFinal);
    // A code that names no one is an employee with nothing filled in.
    const TRepFuncionario ninguem;
    for (int codigo : codigos) {
        const TRepFuncionario *f = m_porCodigo.value(codigo);
        GerarFuncionario(f ? *f : ninguem, dtInicial, dtFinal);
    }
    TGrupo g;
    const auto registros = [](const auto &lista, auto identificador) {
        QVector<TGrupo::TRegistro> r;
        r.reserve(lista.Count());
        for (int i = 0; i < lista.Count(); ++i)
            r.append({lista.Items(i)->*identificador, ParaWindows1252(lista.Items(i)->GetStr())});
        return r;
    };
    g.r02 = registros(AEJ.Registro02(), &KpPonto_AEJ::TRegistro02::idRepAej);
    g.r03 = registros(AEJ.Registro03(), &KpPonto_AEJ::TRegistro03::idtVinculoAej);
    g.r04 = registros(AEJ.Registro04(), &KpPonto_AEJ::TRegistro04::codHorContratual);
    // The marks and absences go to this generator's file as they are made, side by side with
    // the other workers: the file copies them from there in the list's order.
    if (!m_linhas)
        m_linhas = std::make_shared<KpPonto_AEJ::TArquivoLinhasAEJ>(KpPonto.PastaTemporaria());
    const QByteArray linhas05 = ParaWindows1252(AEJ.Registro05().GetStr());
    g.arquivo = m_linhas;
    g.inicio05 = m_linhas->Acrescentar(linhas05);
    g.tamanho05 = linhas05.size();
    g.n05 = AEJ.Registro05().Count();
    const QByteArray linhas07 = ParaWindows1252(AEJ.Registro07().GetStr());
    g.inicio07 = m_linhas->Acrescentar(linhas07);
    g.tamanho07 = linhas07.size();
    g.n07 = AEJ.Registro07().Count();
    AEJ.LimpaRegistros();
    m_funcionarios.reset();
    m_porCodigo.clear();
    m_registros.reset();
    m_dias.clear();
    m_motivos.clear();
    m_apurados.clear();
    m_banco.clear();
    m_vigencias.clear();
    return g;
}

void TmREP_AEJ::Juntar(TGrupo &grupo)
{
    const auto juntar = [](auto &lista, QSet<QString> &existe, const QVector<TGrupo::TRegistro> &registros) {
        for (const TGrupo::TRegistro &r : registros)
            if (!existe.contains(r.identificador)) {
                existe.insert(r.identificador);
                lista.AcrescentarLinhas(r.linha, 1);
            }
    };
    juntar(AEJ.Registro02(), m_existeREP, grupo.r02);
    juntar(AEJ.Registro03(), m_existeVinculo, grupo.r03);
    juntar(AEJ.Registro04(), m_existeHorario, grupo.r04);
    AEJ.Registro05().AcrescentarLinhas(grupo.arquivo, grupo.inicio05, grupo.tamanho05, grupo.n05);
    AEJ.Registro07().AcrescentarLinhas(grupo.arquivo, grupo.inicio07, grupo.tamanho07, grupo.n07);
    grupo = {};
}

void TmREP_AEJ::GerarCabecalho(const QDate &dtInicial, const QDate &dtFinal)
{
    TCabecalho *c = AEJ.Cabecalho().New();
    const auto emitente = TController_EmitenteDFe::GetEmitente(1);
    QString doc = emitente->CnpjCpf_OnlyNumber();
    doc.remove(u'.').remove(u'-').remove(u'/');
    c->tpIdtEmpregador = doc.size() == 11 ? empCPF : empCNPJ;
    c->idtEmpregador = doc;
    c->razaoOuNome = emitente->Razaosocial;
    c->dataInicialAej = QDateTime(dtInicial, QTime(0, 0));
    c->dataFinalAej = QDateTime(dtFinal, QTime(0, 0));
    c->dataHoraGerAej = QDateTime::currentDateTime();
}

void TmREP_AEJ::LerGrupo(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal)
{
    const QList<qint32> lista(codigos.cbegin(), codigos.cend());
    m_funcionarios = TController_RepFuncionario::GetVarios(lista, m_db);
    m_porCodigo.clear();
    for (const auto &f : *m_funcionarios)
        m_porCodigo.insert(f->Codrepfuncionario, f.get());
    // A code of no one reads the days of employee 0, as an employee with nothing filled in does.
    QList<qint32> comDias = lista;
    if (std::any_of(lista.cbegin(), lista.cend(), [&](qint32 c) { return !m_porCodigo.contains(c); }))
        comDias.append(0);
    m_registros = TController_RepGerenciamentoDePonto::GetForAEJ(dtInicial, dtFinal, comDias, m_db, PropriedadesDoDia());
    m_dias.clear();
    QSet<int> pontos;
    for (const auto &d : *m_registros) {
        m_dias[d->Codrepfuncionario].append(d.get());
        for (int n = 0; n < 10; ++n)
            if (const int cod = (*d).*kCodPonto[n]; cod > 0)
                pontos.insert(cod);
    }
    // The reasons of the group's punches (of each punch and type letter, the first registered),
    // as the entity of a punch's reason reads them.
    m_motivos.clear();
    if (pontos.isEmpty())
        return;
    QSqlQuery &q = Consultar(QStringLiteral("select rmp.codrepgerenciamentodeponto, rmp.tipo, rm.motivo "
                                            "from repmotivoponto rmp inner join repmotivo rm "
                                            "on rm.codrepmotivo = rmp.codrepmotivo "
                                            "where rmp.codrepgerenciamentodeponto = any(cast(? as integer[])) "
                                            "order by rmp.codrepmotivoponto"),
                             {ArrayCodigos(QList<int>(pontos.cbegin(), pontos.cend()))}, QStringLiteral("Motivos do AEJ"));
    while (q.next()) {
        const QPair<int, QString> chave(q.value(0).toInt(), q.value(1).toString());
        if (!m_motivos.contains(chave))
            m_motivos.insert(chave, q.value(2).toString());
    }
}

QString TmREP_AEJ::Motivo(int codponto, const QString &tipo) const
{
    return m_motivos.value(qMakePair(codponto, tipo));
}

QSqlQuery &TmREP_AEJ::Consultar(const QString &sql, const QVariantList &valores, const QString &contexto)
{
    auto it = m_consultas.find(sql);
    if (it == m_consultas.end()) {
        it = m_consultas.emplace(sql, QSqlQuery(m_db)).first;
        PrepararConsulta(it->second, sql, contexto);
    }
    QSqlQuery &q = it->second;
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    ExecutarConsulta(q, contexto);
    return q;
}

void TmREP_AEJ::LerApuracao(const QVector<int> &codigos, const QDate &dtInicial, const QDate &dtFinal)
{
    m_apurados.clear();
    m_banco.clear();
    m_vigencias = LerVigencias(m_db, codigos, dtInicial, dtFinal);
    const QString lista = ArrayCodigos(codigos);
    // The sheet's day rows: the absence it leaves and the minutes it excused (the growth of its
    // running total of excused hours, which the run starts at the period's first day).
    {
        QSqlQuery &q = Consultar(QStringLiteral("select codrepfuncionario, data, fa, horasabonadas from reprelapuracaoponto "
                                                "where codrepfuncionario = any(cast(? as integer[])) "
                                                "and data between ? and ? "
                                                "order by codrepfuncionario, data, codreprelapuracaoponto"),
                                 {lista, dtInicial, dtFinal}, QStringLiteral("Apuração do AEJ"));
        int anterior = -1, abonadas = 0;
        while (q.next()) {
            const int cod = q.value(0).toInt();
            if (cod != anterior) {
                anterior = cod;
                abonadas = 0;
            }
            QMap<QDate, TDiaApurado> &dias = m_apurados[cod];
            const QDate data = q.value(1).toDate();
            const QString abonadasTexto = q.value(3).toString().trimmed();
            const int ate = abonadasTexto.isEmpty() ? abonadas : SomaHorasMinutos(abonadasTexto);
            if (!dias.contains(data))
                dias.insert(data, {std::max(0, SomaHorasMinutos(q.value(2).toString().trimmed())),
                                   std::max(0, ate - abonadas)});
            abonadas = ate;
        }
    }
    // The movements that count, as on the sheet and the hour-bank statement: none of a day whose
    // parameter set keeps no bank, nor one that only informs. Whether an employee's sets all keep
    // a bank, or none does, is worked out once for him; the day's set is looked up only when it
    // depends on the date.
    QSqlQuery &q = Consultar(QStringLiteral("with p as materialized (select p.cod, %1 as banco from "
                                            "(select distinct unnest(cast(? as integer[])) as cod) p) "
                                            "select b.codrepfuncionario, b.data, b.saldohora, trim(b.operacao) "
                                            "from p join repbancodehoras b on b.codrepfuncionario = p.cod "
                                            "where b.data between ? and ? and trim(b.operacao) in ('+', '-') and not ")
                                     .arg(SqlBancoEmTodosOsDias(QStringLiteral("p.cod")))
                                 + SqlSoInforma(QStringLiteral("b"), QStringLiteral("p.banco"))
                                 + QStringLiteral(" order by b.codrepfuncionario, b.data, b.codrepbancodehoras"),
                             {lista, dtInicial, dtFinal}, QStringLiteral("Banco de horas do AEJ"));
    while (q.next()) {
        const int minutos = std::abs(MinutosSaldoHora(q.value(2).toString()));
        if (minutos > 0)
            m_banco[q.value(0).toInt()].append({q.value(1).toDate(), minutos,
                                                q.value(3).toString() == QLatin1String("+") ? QStringLiteral("1")
                                                                                            : QStringLiteral("2")});
    }
}

void TmREP_AEJ::GerarFuncionario(const TRepFuncionario &Funcionario, const QDate &dtInicial, const QDate &dtFinal)
{
    Q_UNUSED(dtInicial) Q_UNUSED(dtFinal) // the group's days are read (LerGrupo)
    const QVector<const TRepGerenciamentoDePonto *> dias = m_dias.value(Funcionario.Codrepfuncionario);
    // The contract schedule of a day is the one in force that day, as the day records take it.
    const QVector<TVigencia> vigencias = m_vigencias.value(Funcionario.Codrepfuncionario);
    const auto horarioDoDia = [&](const QDate &data) -> const TRepHorario & {
        const int cod = VigenteEm(vigencias, data, Funcionario.Codrephorario, TCampoVigencia::Horario);
        auto it = m_horarios.find(cod);
        if (it == m_horarios.end())
            it = m_horarios.emplace(cod, TController_RepHorario::Get(cod, m_db)).first;
        return *it->second;
    };
    const QString vinculo = GerarVinculo(Funcionario);
    QMap<QDate, int> repousos;
    QSet<QDate> ferias;
    for (const auto &dia : dias) {
        const TRepGerenciamentoDePonto &d = *dia;
        if (d.Ferias) {
            ferias.insert(d.Data);
            continue;
        }
        TtpMarc proxima = marcEntrada;
        int sequencia = 1;
        std::optional<std::pair<TtpMarc, int>> contada; // the mark and sequence of the last that counted
        for (int n = 0; n < 10; ++n) {
            const QString hora = (d.*kPonto[n]).trimmed();
            if (hora.isEmpty())
                continue;
            const QString tipo = (d.*kTipo[n]).trimmed();
            TRegistro05 *r = AEJ.Registro05().New();
            r->idtVinculoAej = vinculo;
            // The punch row's own date and time: the exit after midnight of a night shift is on
            // the next day, not on the work day of the record. A slot without a punch row has
            // only the record's day and its own time.
            const QDate dataPonto = d.*kDataPonto[n];
            const QString horaPonto = (d.*kHoraPonto[n]).trimmed();
            r->dataHoraMarc = dataPonto.isValid() && !horaPonto.isEmpty()
                                  ? DataComHora(horaPonto + QStringLiteral(":00"), DataHoraAEJ(dataPonto))
                                  : DataComHora(hora + QStringLiteral(":00"), DataHoraAEJ(d.Data));
            // A slot without a punch row, or a punch typed in, names no clock.
            const int rep = d.*kCodRep[n];
            if (rep > 0)
                r->idRepAej = GerarREP(QString::number(rep));
            r->seqEntSaida = sequencia;
            if (tipo == QLatin1String("D")) {
                r->tpMarc = marcDesconsiderada;
            } else if (LidoDuasVezes(tipo, d.*kRepetido[n]) && contada) {
                // Read twice: the mark of the punch it repeats, counted once.
                std::tie(r->tpMarc, r->seqEntSaida) = *contada;
            } else {
                r->tpMarc = proxima;
                contada = std::pair(r->tpMarc, r->seqEntSaida);
                if (proxima == marcSaida) {
                    ++sequencia;
                    proxima = marcEntrada;
                } else {
                    proxima = marcSaida;
                }
            }
            // The slot keeps its punch's source, read twice or not: a punch typed in is still one
            // typed in. The file's days are rebuilt before it is written, so no slot still says
            // kTipoRepetido in place of its source; one would be read as the clock's.
            if (tipo == QLatin1String("B") || tipo.isEmpty() || tipo == kTipoRepetido) {
                r->fonteMarc = fontOriginal;
            } else {
                r->fonteMarc = tipo == QLatin1String("I")   ? fontIncluidaManualmente
                               : tipo == QLatin1String("P") ? fontOutrasFontes
                                                            : fontOriginal;
                r->motivo = Motivo(d.*kCodPonto[n], tipo);
            }
            if (r->seqEntSaida == 1 && r->tpMarc == marcEntrada)
                r->codHorContratual = GerarHorarioContratual(horarioDoDia(d.Data), d.Dia);
        }
        if (d.MinutosDSR() > 0)
            repousos.insert(d.Data, d.MinutosDSR());
    }
    // Day by day: the absence the time sheet leaves, the rest day, the minutes it excused. Each
    // minute the day lacks is declared once: what is left absent here, what the bank took among
    // the movements below, what was excused.
    const QMap<QDate, TDiaApurado> apurados = m_apurados.value(Funcionario.Codrepfuncionario);
    QList<QDate> datas = apurados.keys() + repousos.keys();
    std::sort(datas.begin(), datas.end());
    datas.erase(std::unique(datas.begin(), datas.end()), datas.end());
    for (const QDate &data : std::as_const(datas)) {
        if (ferias.contains(data))
            continue;
        const TDiaApurado a = apurados.value(data);
        if (a.falta > 0)
            GerarAusenciaOuCompensacao(vinculo, acFaltaNaoJustificada, data, QString::number(a.falta), QString());
        if (const int dsr = repousos.value(data); dsr > 0)
            GerarAusenciaOuCompensacao(vinculo, acDSR, data, QString::number(dsr), QString());
        if (a.abonado > 0)
            GerarAusenciaOuCompensacao(vinculo, acFolgaCompensatoriaFeriado, data, QString::number(a.abonado), QString());
    }
    for (const TMovimentoBanco &m : m_banco.value(Funcionario.Codrepfuncionario))
        GerarAusenciaOuCompensacao(vinculo, acMovimentoBancoHoras, m.data, QString::number(m.minutos), m.tipoMovBH);
}

QString TmREP_AEJ::GerarVinculo(const TRepFuncionario &Funcionario)
{
    const QString vinculo = QString::number(Funcionario.Codrepfuncionario);
    if (!ExisteVinculo(vinculo)) {
        m_existeVinculo.insert(vinculo);
        TRegistro03 *r = AEJ.Registro03().New();
        r->idtVinculoAej = vinculo;
        r->cpf = Digitos(Funcionario.Cpf);
        r->nomeEmp = Funcionario.Nome;
    }
    return vinculo;
}

QString TmREP_AEJ::GerarREP(const QString &CodRep)
{
    if (!ExisteREP(CodRep)) {
        m_existeREP.insert(CodRep);
        bool ok = false;
        const int codigo = CodRep.toInt(&ok);
        auto it = m_reps.find(ok ? codigo : 0);
        if (it == m_reps.end())
            it = m_reps.emplace(ok ? codigo : 0, TController_Rep::Get(ok ? codigo : 0, m_db)).first;
        const TRep *rep = it->second.get();
        TRegistro02 *r = AEJ.Registro02().New();
        r->idRepAej = CodRep;
        r->tpRep = rep->Portaria == QLatin1String("671") ? tpRepP : tpRepC;
        if (r->tpRep == tpRepC)
            r->nrRep = rep->Numerofabricacao;
        else if (r->tpRep == tpRepA)
            r->nrRep = QStringLiteral("99999999999999999");
    }
    return CodRep;
}

QString TmREP_AEJ::GerarHorarioContratual(const TRepHorario &Horario, const QString &Dia)
{
    const QString codigo = QStringLiteral("%1_%2").arg(Horario.Codrephorario).arg(Dia);
    if (!ExisteHorarioContratual(codigo)) {
        m_existeHorario.insert(codigo);
        TRegistro04 *r = AEJ.Registro04().New();
        r->codHorContratual = codigo;
        for (const TDiaSemana &d : kDias)
            if (Dia == QLatin1String(d.texto)) {
                r->durJornada = Horario.ChTotalByDia(d.dia);
                r->hrEntrada01 = Digitos(Horario.*d.horas[0]);
                r->hrSaida01 = Digitos(Horario.*d.horas[1]);
                r->hrEntrada02 = Digitos(Horario.*d.horas[2]);
                r->hrSaida02 = Digitos(Horario.*d.horas[3]);
            }
    }
    return codigo;
}

void TmREP_AEJ::GerarAusenciaOuCompensacao(const QString &Vinculo, TtipoAusenOuComp Tipo, const QDate &Data,
                                           const QString &Minutos, const QString &TipoMovBH)
{
    TRegistro07 *r = AEJ.Registro07().New();
    r->idtVinculoAej = Vinculo;
    r->tipoAusenOuComp = Tipo;
    r->data = DataHoraAEJ(Data);
    r->qtMinutos = Minutos;
    r->tipoMovBH = TipoMovBH;
}

void TmREP_AEJ::GerarIdentificacaoPrograma()
{
    TRegistro08 *r = AEJ.Registro08().New();
    r->nomeProg = QStringLiteral("ProntivexREP");
    r->versaoProg = QStringLiteral("10");
    r->tpIdtDesenv = devCNPJ;
    r->idtDesenv = Padrao(QStringLiteral("aej/desenvolvedor_cnpj"));
    r->razaoNomeDesenv = Padrao(QStringLiteral("aej/desenvolvedor_razao"));
    r->emailDesenv = Padrao(QStringLiteral("aej/desenvolvedor_email"));
}

bool TmREP_AEJ::ExisteREP(const QString &idRepAej) const
{
    return m_existeREP.contains(idRepAej);
}

bool TmREP_AEJ::ExisteVinculo(const QString &idtVinculoAej) const
{
    return m_existeVinculo.contains(idtVinculoAej);
}

bool TmREP_AEJ::ExisteHorarioContratual(const QString &codHorContratual) const
{
    return m_existeHorario.contains(codHorContratual);
}
