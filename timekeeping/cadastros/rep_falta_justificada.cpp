/*
 * Runs the justified-absence register and the hour-bank movements tied to it.
 * DescricaoFaltaJustificada sets the queries and fields. Novo and PreencherNovo pre-fill a new
 * record from the caller's employee and period through three members that are cleared after use.
 * Gravar checks duration, hour, options and bank before handing over to the pattern's Gravar.
 * GanchosGravacao then writes the absence's movements after the data set is applied, and
 * ExclusaoVinculada offers to delete linked movements as part of a deletion. Atual reads the
 * record into a TFaltaJustificada for these checks. GravarMultiplas stores one absence per
 * employee in a single transaction and adds a debit movement for each one that discounts from the
 * bank.
 */
#include "timekeeping/cadastros/rep_falta_justificada.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/consultasql.h"
#include "core/dados/historico.h"
#include "core/dados/transacao.h"
#include "shell/framework/controles.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QSqlQuery>

namespace {

const QString kModulo = QStringLiteral("Falta Justificada");
const QString kTabela = QStringLiteral("repfaltajustificada");

// Columns shared by the list, record and search queries; the joins that give employee and
// justification names are added only where the list or search shows them.
QString colunas()
{
    return QStringLiteral(
        "select rfj.codrepfaltajustificada, rfj.codrepfuncionario, rfj.codrepjustificativas, rfj.duracao, "
        "rfj.periodoinicial, rfj.periodofinal, rfj.horaabonar, rfj.horanoturnaabonar, rfj.periodo, rfj.abonardiatodo, "
        "rfj.marcarcomotrabalhada, rfj.excessodeabono, rfj.lembreteperiodico, rfj.descontarbancodehoras, "
        "rfj.diadescontarbh, rfj.naoabonarnoturna");
}

// Left joins keep an absence listed even when its justification or employee row is missing; the
// name columns then come back null.
QString juncoes()
{
    return QStringLiteral(", j.descricao as justificativa, f.nome as funcionario from repfaltajustificada rfj "
                          "left join repjustificativas j on j.codrepjustificativas = rfj.codrepjustificativas "
                          "left join repfuncionario f on f.codrepfuncionario = rfj.codrepfuncionario");
}

} // namespace

// The list selects absences that start on or after :periodoinicial and end on or before
// :periodofinal. An absence that crosses either edge of the period is not listed. The record query
// has no joins, so Atual looks the justification's description up separately.
const TDescricaoCadastro &DescricaoFaltaJustificada()
{
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Falta_Justificada", "TDMREP_Falta_Justificada", "QListaREP_Falta_Justificada",
                  "DSListaREP_Falta_Justificada", "TabREP_Falta_Justificada", "QPesquisaREP_Falta_Justificada",
                  "QListaLoockupREP_Falta_Justificada", "DSListaLoockupREP_Falta_Justificada",
                  "QHistoricoRegistroREP_Falta_Justificada", "TabConfiguracaoREP_Falta_Justificada",
                  "TFListaREP_Falta_Justificada", "TFCadastroREP_Falta_Justificada",
                  "TFPesquisaREP_Falta_Justificada", "TFHistoricoREP_Falta_Justificada"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrepfaltajustificada",
        .Titulo = "Falta Justificada",
        .Acoes = {"ChamaLista"},
        .SqlLista = colunas() + juncoes()
            + " where rfj.codrepfuncionario = :codrepfuncionario and rfj.periodoinicial >= :periodoinicial "
              "and rfj.periodofinal <= :periodofinal order by rfj.periodoinicial, rfj.codrepfaltajustificada",
        .SqlRegistro = colunas() + " from repfaltajustificada rfj where rfj.codrepfaltajustificada = :codrepfaltajustificada",
        .SqlPesquisa = colunas() + juncoes(),
        .SqlLookup = "select rfj.codrepfaltajustificada from repfaltajustificada rfj",
        .CampoLookup = "codrepfaltajustificada",
        .SqlHistorico = SqlHistoricoRegistro("repfaltajustificada", "codrepfaltajustificada", "codrepfaltajustificada", 60),
        .CampoHistorico = "codrepfaltajustificada",
        .SqlConfiguracao = "select * from repconfiguracao",
        .Colunas = {{"codrepfaltajustificada", "Código"}, {"funcionario", "Funcionário"},
                    {"justificativa", "Justificativa"}, {"duracao", "Duração (Dias)"},
                    {"periodoinicial", "Período Inicial"}, {"periodofinal", "Período Final"},
                    {"horaabonar", "Hora a Abonar"}, {"horanoturnaabonar", "Hora Noturna a Abonar"},
                    {"abonardiatodo", "Abonar dia todo"}, {"marcarcomotrabalhada", "Marcar como Trabalhada"},
                    {"descontarbancodehoras", "Descontar do Banco de Horas"}, {"diadescontarbh", "Dia a Descontar"},
                    {"naoabonarnoturna", "Não Abonar Noturna"}, {"codrepfuncionario", "Cód. Funcionário"},
                    {"codrepjustificativas", "Cód. Justificativa"}},
        .Campos = {{.Coluna = "codrepfaltajustificada", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "codrepfuncionario", .Titulo = "Funcionário", .Tipo = tcLookup, .Obrigatorio = true,
                    .Fonte = "TREP_Funcionario"},
                   {.Coluna = "codrepjustificativas", .Titulo = "Justificativa", .Tipo = tcLookup,
                    .Obrigatorio = true, .Fonte = "cFuncoesModuloREP_Justificativa"},
                   {.Coluna = "duracao", .Titulo = "Duração (Dias)", .Tipo = tcInteiro, .SomenteNumeros = true},
                   {.Coluna = "periodoinicial", .Titulo = "Período Inicial", .Tipo = tcData, .Obrigatorio = true},
                   {.Coluna = "periodofinal", .Titulo = "Período Final", .Tipo = tcData, .Obrigatorio = true,
                    .MesmaLinha = true},
                   {.Coluna = "horaabonar", .Titulo = "Hora a Abonar", .Tipo = tcHora},
                   {.Coluna = "horanoturnaabonar", .Titulo = "Hora Noturna a Abonar", .Tipo = tcHora},
                   {.Coluna = "abonardiatodo", .Titulo = "Abonar dia todo", .Tipo = tcCheck, .Grupo = "Opções"},
                   {.Coluna = "marcarcomotrabalhada", .Titulo = "Marcar como Trabalhada", .Tipo = tcCheck,
                    .Grupo = "Opções", .MesmaLinha = true},
                   {.Coluna = "naoabonarnoturna", .Titulo = "Não Abonar Noturna", .Tipo = tcCheck, .Grupo = "Opções"},
                   {.Coluna = "descontarbancodehoras", .Titulo = "Descontar do Banco de Horas", .Tipo = tcCheck,
                    .Grupo = "Opções", .MesmaLinha = true},
                   {.Coluna = "diadescontarbh", .Titulo = "Dia a Descontar", .Tipo = tcData, .Grupo = "Opções"}},
        .BotoesNavegacao = false,
        // Hour-bank movements kept when their absence is deleted still name its key.
        .DevolveCodigoExcluido = false,
    };
    return d;
}

// Counts both ends. A period from the 1st to the 3rd gives daysTo 2 plus 1, which is 3; a single
// day gives 1.
int DiasDoPeriodo(const QDate &Inicial, const QDate &Final)
{
    // Missing dates, or an end before the start, give 0. Callers read 0 as "no period" and leave
    // the duration alone.
    if (!Inicial.isValid() || !Final.isValid() || Final < Inicial)
        return 0;
    return int(Inicial.daysTo(Final)) + 1;
}

TModuloFaltaJustificada::TModuloFaltaJustificada(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoFaltaJustificada(), std::move(janelas), db)
{
}

void TModuloFaltaJustificada::Novo(DataSource *ListaChamada, int CodFuncionario, const QDate &PeriodoInicial,
                                   const QDate &PeriodoFinal)
{
    // Kept in members because the plain Novo takes only the list; PreencherNovo reads them while
    // the record is being filled.
    m_novoFuncionario = CodFuncionario;
    m_novoInicio = PeriodoInicial;
    m_novoFim = PeriodoFinal;
    try {
        Novo(ListaChamada);
    } catch (...) {
        // Cleared on both exit paths, so a later plain Novo does not reuse this employee and
        // period.
        m_novoFuncionario = 0;
        throw;
    }
    m_novoFuncionario = 0;
}

// Each new record gets duration 1 first. With no employee pending, that is all it gets.
void TModuloFaltaJustificada::PreencherNovo(DataSet &Tab)
{
    // One day, unless the caller gives a longer period.
    Tab.setValue(QStringLiteral("duracao"), 1);
    if (m_novoFuncionario <= 0)
        return;
    Tab.setValue(QStringLiteral("codrepfuncionario"), m_novoFuncionario);
    Tab.setValue(QStringLiteral("periodoinicial"), m_novoInicio);
    Tab.setValue(QStringLiteral("periodofinal"), m_novoFim);
    // A valid period replaces the duration with its day count. Missing or reversed dates keep the
    // duration at 1 while still writing the dates given.
    if (const int dias = DiasDoPeriodo(m_novoInicio, m_novoFim); dias > 0)
        Tab.setValue(QStringLiteral("duracao"), dias);
}

// Reads the record data set as it stands, including unsaved edits. With no data module, a closed
// set or an empty one, every field keeps its default.
TFaltaJustificada TModuloFaltaJustificada::Atual() const
{
    TFaltaJustificada f;
    const DataSet *t = DM() ? DM()->Tab : nullptr;
    if (!t || !t->isActive() || t->isEmpty())
        return f;
    f.codrepfaltajustificada = t->value(QStringLiteral("codrepfaltajustificada")).toInt();
    f.codrepfuncionario = t->value(QStringLiteral("codrepfuncionario")).toInt();
    f.duracao = t->value(QStringLiteral("duracao")).toInt();
    f.periodoinicial = t->value(QStringLiteral("periodoinicial")).toDate();
    f.periodofinal = t->value(QStringLiteral("periodofinal")).toDate();
    f.horaabonar = t->value(QStringLiteral("horaabonar")).toString();
    f.horanoturnaabonar = t->value(QStringLiteral("horanoturnaabonar")).toString();
    f.codrepjustificativas = t->value(QStringLiteral("codrepjustificativas")).toInt();
    f.abonardiatodo = t->value(QStringLiteral("abonardiatodo")).toBool();
    f.marcarcomotrabalhada = t->value(QStringLiteral("marcarcomotrabalhada")).toBool();
    f.descontarbancodehoras = t->value(QStringLiteral("descontarbancodehoras")).toBool();
    f.naoabonarnoturna = t->value(QStringLiteral("naoabonarnoturna")).toBool();
    f.diadescontarbh = t->value(QStringLiteral("diadescontarbh")).toDate();
    // A code with no justification row leaves justificativa empty.
    QSqlQuery j = ExecutarConsulta(database(), QStringLiteral("select descricao from repjustificativas where codrepjustificativas = ?"),
                                   {f.codrepjustificativas});
    if (j.next())
        f.justificativa = j.value(0).toString();
    return f;
}

void TModuloFaltaJustificada::Gravar(bool FecharCadastro)
{
    CriarDM();
    // Set only when every check below passes. The pattern's Gravar is then called outside guarded,
    // so its own errors are reported by its own code.
    bool seguir = false;
    guarded(kModulo, kTabela, QStringLiteral("Gravar"), [&] {
        if (!FCadastro)
            Falhar(QStringLiteral("A janela de cadastro não está aberta."));
        // Runs over the window's controls before any value of Tab is read below.
        for (TOpcoesC *c : ControlesDoFormulario(FCadastro))
            c->gravarPendente();
        DataSet *t = DM()->Tab;
        // Both days given: the duration is theirs.
        const int dias = DiasDoPeriodo(t->value(QStringLiteral("periodoinicial")).toDate(),
                                       t->value(QStringLiteral("periodofinal")).toDate());
        // A blank duration is filled from the period only while the record is being edited and
        // both dates form a valid period. For the 1st to the 3rd it becomes 3.
        if (t->value(QStringLiteral("duracao")).toString().trimmed().isEmpty() && dias > 0 && t->isEditing())
            t->setValue(QStringLiteral("duracao"), dias);
        // Still blank when the period could not supply a count, or the set was not in editing
        // state.
        if (t->value(QStringLiteral("duracao")).toString().trimmed().isEmpty()) {
            MostrarAlerta(QStringLiteral("Insira a Duração em dia"), TAPressioneESC);
            return;
        }
        const QString hora = t->value(QStringLiteral("horaabonar")).toString();
        // Both empty text and the hour mask with no digits in it count as not filled.
        if (hora.trimmed().isEmpty() || hora == QStringLiteral("  :  ")) {
            MostrarAlerta(QStringLiteral("Informe o Campo Hora Abonar"), TAPressioneESC);
            return;
        }
        // The option limit applies only when the configuration's
        // naoabonardiatodomarcarcomotrabalhado is set; otherwise any number of options may be
        // marked.
        if (TRegistrosPonto(database()).Configuracao().naoabonardiatodomarcarcomotrabalhado
            && OpcoesMarcadasFalta(Atual()) > 1) {
            MostrarAlerta(QStringLiteral("Impossível Gravar Marcando Mais De Uma Opção!"), TAPressioneESC);
            return;
        }
        // Checked last, on the record as it now stands, including a duration filled above.
        if (const QString recusa = RecusaSemBancoDeHoras(database(), Atual()); !recusa.isEmpty()) {
            MostrarAlerta(recusa, TAPressioneESC);
            return;
        }
        seguir = true;
    });
    if (seguir)
        TModuloCadastro::Gravar(FecharCadastro);
}

// Only warns and always returns true. A one-day absence on a day that already has a movement is
// stored anyway, and the user is told the existing one will be changed.
bool TModuloFaltaJustificada::VerificacoesProprias()
{
    const TFaltaJustificada f = Atual();
    if (DM()->Tab->isEditing() && f.duracao == 1 && ExisteMovimentoNoDia(database(), f.codrepfuncionario, f.periodoinicial))
        MostrarAlerta(QStringLiteral("Já existe um registro com as mesmas informações inseridas (Funcionário, Dia), "
                                     "o mesmo será Alterado"),
                      TAPressioneESC);
    return true;
}

// The configuration flag is read once, when the hooks are built, and the hook captures that value.
// The hook's bool argument is not used. Atual is read when the hook runs, so it sees the record as
// applied.
TCadastro::TGanchosGravacao TModuloFaltaJustificada::GanchosGravacao()
{
    const bool acertoAuto = TRegistrosPonto(database()).Configuracao().enviaracertofolhapgtoauto;
    TGanchosGravacao g;
    g.DepoisDeAplicar = [this, acertoAuto](bool) { GravarMovimentosFalta(database(), Atual(), acertoAuto); };
    return g;
}

std::function<void()> TModuloFaltaJustificada::ExclusaoVinculada(const QVariant &codigo)
{
    const QSqlDatabase db = database();
    const int cod = codigo.toInt();
    // No linked movements, or the user answering no, gives an empty function; the caller then
    // deletes the absence alone.
    if (MovimentosVinculados(db, cod) <= 0
        || !MostrarAlerta(QStringLiteral("Foi Encontrado um Registro no Banco de Horas Vinculado a essa Falta "
                                         "Justificada, Deseja Excluir Também?"),
                          TASimNao))
        return {};
    // The closure copies the connection and the code rather than this, so it needs nothing from
    // the module when it runs.
    return [db, cod] {
        ExcluirMovimentosVinculados(db, cod);
        // The success message waits for the transaction to end and appears only when ok is true.
        Transacao::aoConcluir(db, [](bool ok) {
            if (ok)
                MostrarAlerta(QStringLiteral("Registro Apagado com Sucesso!"), TAPressioneESC);
        });
    };
}

// Runs the linked deletion on its own, without deleting the absence, inside its own transaction.
void TModuloFaltaJustificada::ExcluirBancoDeHorasVinculado(int Codigo)
{
    guarded(kModulo, kTabela, QStringLiteral("ExcluirBancoDeHorasVinculado"), [&] {
        if (const std::function<void()> excluir = ExclusaoVinculada(Codigo)) {
            Transacao t(database());
            excluir();
            // confirmar is reached only when excluir returns normally.
            t.confirmar();
        }
    });
}

// r stays empty unless the free function returns.
QString TModuloFaltaJustificada::HorasAbonarPeriodo(int Duracao, const QDate &DataInicial, int CodFuncionario)
{
    QString r;
    // The :: prefix calls the free function of the same name rather than this member.
    guarded(kModulo, kTabela, QStringLiteral("HorasAbonarPeriodo"),
            [&] { r = ::HorasAbonarPeriodo(database(), Duracao, DataInicial, CodFuncionario); });
    return r;
}

// Parameters are named after the list query's period placeholders; both filter edges apply as
// described for that query.
void TModuloFaltaJustificada::Filtrar(int CodFuncionario, const QDate &d1, const QDate &d2)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("Filtrar"), [&] {
        DataSet *l = DM()->QLista;
        l->close();
        l->setParam(QStringLiteral("codrepfuncionario"), CodFuncionario);
        l->setParam(QStringLiteral("periodoinicial"), d1);
        l->setParam(QStringLiteral("periodofinal"), d2);
        l->open();
    });
}

// The refusal check covers every employee before any row is written, so the call stores all of
// them or none.
bool TModuloFaltaJustificada::GravarMultiplas(const QList<int> &Funcionarios, const TFaltaJustificada &Modelo)
{
    CriarDM();
    // An employee whose debit has no bank to go to: none of them is saved.
    const QStringList recusas = RecusasSemBancoDeHoras(database(), Modelo, Funcionarios);
    if (!recusas.isEmpty()) {
        MostrarAlerta(recusas.join(u'\n'), TAPressioneESC);
        return false;
    }
    DataSet *t = DM()->Tab;
    // Reopened on key 0 so the appended rows start from the record query's set for that key rather
    // than from the record last shown.
    t->close();
    t->setParam(CampoCodigo(), 0);
    t->open();
    Transacao tr(database());
    QList<TFaltaJustificada> debitos;
    // A duplicate employee in the list gets one absence, with its own history entry, for each time
    // it appears.
    for (int func : Funcionarios) {
        t->append();
        t->setValue(QStringLiteral("codrepfuncionario"), func);
        t->setValue(QStringLiteral("codrepjustificativas"), Modelo.codrepjustificativas);
        t->setValue(QStringLiteral("duracao"), Modelo.duracao);
        t->setValue(QStringLiteral("periodoinicial"), Modelo.periodoinicial);
        t->setValue(QStringLiteral("periodofinal"), Modelo.periodofinal);
        t->setValue(QStringLiteral("horaabonar"), Modelo.horaabonar);
        t->setValue(QStringLiteral("horanoturnaabonar"), Modelo.horanoturnaabonar);
        t->setValue(QStringLiteral("marcarcomotrabalhada"), Modelo.marcarcomotrabalhada);
        t->setValue(QStringLiteral("abonardiatodo"), Modelo.abonardiatodo);
        t->setValue(QStringLiteral("descontarbancodehoras"), Modelo.descontarbancodehoras);
        // An invalid discount day is not written, so the column keeps what the new row has.
        if (Modelo.diadescontarbh.isValid())
            t->setValue(QStringLiteral("diadescontarbh"), Modelo.diadescontarbh);
        // The key is read before post and is used for both the history entry and the debit
        // movement.
        const int cod = t->value(CampoCodigo()).toInt();
        GravarHistorico(*t, kModulo, kTabela, thInsercao, 0, cod);
        t->post();
        // Debits are only collected here; they are inserted after applyUpdates has written the
        // absence rows they refer to.
        if (Modelo.descontarbancodehoras) {
            TFaltaJustificada f = Modelo;
            f.codrepfuncionario = func;
            f.codrepfaltajustificada = cod;
            debitos.append(f);
        }
    }
    // The rows are written once: the data set applies its cached rows as one change.
    t->applyUpdates();
    for (const TFaltaJustificada &f : std::as_const(debitos))
        InserirMovimentoDebito(database(), f);
    // Absences and debits are confirmed together in the one transaction opened before the loop.
    tr.confirmar();
    return true;
}
