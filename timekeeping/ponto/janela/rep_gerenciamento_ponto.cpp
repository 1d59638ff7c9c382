/*
 * Defines the punch-management module for day records: its description with the list, record,
 * search, lookup and history queries, the named helper queries created with its data module, and
 * its windows. The list dataset is the grid of one employee's days for a period; abrirGrade opens
 * it with the period, the employee and a configuration flag. OrganizarPontos and
 * OrganizarPontosFuncionarios decide for each employee whether to rebuild the days, asking the
 * user when the rule says so, then rebuild them. AtualizaRegistro redoes the current row's day,
 * and AtualizarFaltasExtras recomputes one row's totals and writes them. Each of these entry
 * points calls CriarDM first, because the grid and the queries live in the data module.
 */
#include "timekeeping/ponto/janela/rep_gerenciamento_ponto.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/relogio.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/consultasql.h"
#include "shell/janelas/janelaspadrao.h"
#include "timekeeping/ponto/calculardiaponto.h"
#include "timekeeping/ponto/janela/cadastrorep_gerenciamento_ponto.h"
#include "timekeeping/ponto/janela/pesquisarep_gerenciamento_ponto.h"

#include <QSqlQuery>

namespace {

const QString kModulo = QStringLiteral("Gerenciamento de Ponto");
const QString kTabela = QStringLiteral("repgerenciamentodeponto");

// Builds five columns for each of the ten punch slots: raw time, display value, punch code, type
// and repeated flag. The display value is the abono justification instead of the time when
// :configuracao is true and the day is marked abonar; for slot 3 it is aliased exibirponto3. Each
// piece ends in ", ", so the tenth joins straight onto g.abonar.
QString sqlGrade()
{
    QString pontos;
    for (int i = 1; i <= 10; ++i)
        pontos += QStringLiteral("g.ponto%1, CASE WHEN CAST(:configuracao AS boolean) AND g.abonar "
                                 "THEN g.justificativaabono ELSE g.ponto%1 END AS exibirponto%1, "
                                 "g.codponto%1, g.tipo%1, g.repetido%1, ")
                      .arg(i);
    // ferias comes from an EXISTS on repferias for the day and employee, not from the row's own
    // column, and codrepfaltajustificada is a constant 0. Rows are ordered by date within
    // :data1..:data2 for one :codrepfuncionario.
    return QStringLiteral(
               "SELECT g.codrepgerenciamentodeponto, to_char(g.datahorainsercao, 'DD/MM/YYYY') AS datahorainsercao, "
               "g.data, g.dia, ")
           + pontos
           + QStringLiteral(
               "g.abonar, g.justificativaabono, g.horasnoturnas, g.horasnormais, g.codrepfuncionario, "
               "EXISTS (SELECT 1 FROM repferias rf WHERE rf.data = g.data "
               "AND rf.codrepfuncionario = g.codrepfuncionario) AS ferias, "
               "g.faltas, g.extras, g.normal, g.dsr, g.trabalha, g.totalfalta, g.totalextra, g.total, "
               "g.totalnormal, g.totaldsr, g.naoenviarfaltabancohoras, "
               "f.nome, f.codrepparametros, f.matricula, f.pis, f.codrephorario, f.dataadmissao, "
               "c.descricao AS cargo, d.descricao AS departamento, 0 AS codrepfaltajustificada "
               "FROM repgerenciamentodeponto g "
               "JOIN repfuncionario f ON f.codrepfuncionario = g.codrepfuncionario "
               "LEFT JOIN repcargo c ON c.codrepcargo = f.codrepcargo "
               "LEFT JOIN repdepartamento d ON d.codrepdepartamento = f.codrepdepartamento "
               "WHERE g.data >= :data1 AND g.data <= :data2 AND g.codrepfuncionario = :codrepfuncionario "
               "ORDER BY g.data");
}

// The grid's 19 visible columns: date, weekday, the ten display slots (not the raw times), then
// seven totals and flags.
QList<FieldMeta> colunasGrade()
{
    QList<FieldMeta> c{{"data", "Data"}, {"dia", "Dia"}};
    for (int i = 1; i <= 10; ++i)
        c.append({QStringLiteral("exibirponto%1").arg(i), QStringLiteral("Ponto %1").arg(i)});
    c << FieldMeta{"faltas", "Faltas"} << FieldMeta{"extras", "Extras"} << FieldMeta{"normal", "Normal"}
      << FieldMeta{"dsr", "DSR"} << FieldMeta{"justificativaabono", "Justificativa"} << FieldMeta{"abonar", "Abonar"}
      << FieldMeta{"ferias", "Férias"};
    return c;
}

// An employee and two dates past the empty date of the data layer.
bool argumentosCompletos(const QDate &d1, const QDate &d2, int codfuncionario)
{
    // Both date bounds are strict, so 1899-12-30 itself fails; an employee code of 0 or below also
    // fails.
    static const QDate minima(1899, 12, 30);
    return codfuncionario > 0 && d1.isValid() && d2.isValid() && d1 > minima && d2 > minima;
}

} // namespace

const TDescricaoCadastro &DescricaoGerenciamentoPonto()
{
    // Built once on first call and then shared. The list SQL is the grid query, so the list
    // dataset needs the parameters that abrirGrade sets.
    static const TDescricaoCadastro d{
        .Nomes = {"TREP_Gerenciamento_Ponto", "TDMREP_Gerenciamento_Ponto", "QListaREP_Gerenciamento_Ponto",
                  "DSListaREP_Gerenciamento_Ponto", "TabREP_Gerenciamento_Ponto", "QPesquisaREP_Gerenciamento_Ponto",
                  "QListaLoockupREP_Gerenciamento_Ponto", "DSListaLoockupREP_Gerenciamento_Ponto",
                  "QHistoricoRegistroREP_Gerenciamento_Ponto", "TabConfiguracaoREP_Gerenciamento_Ponto",
                  "TFListaREP_Gerenciamento_Ponto", "TFCadastroREP_Gerenciamento_Ponto",
                  "TFPesquisaREP_Gerenciamento_Ponto", "TFHistoricoREP_Gerenciamento_Ponto"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = "codrepgerenciamentodeponto",
        .Titulo = "Gerenciamento de Ponto",
        .SqlLista = sqlGrade(),
        .SqlRegistro = "select g.codrepgerenciamentodeponto, g.datahorainsercao, g.data, g.dia, "
                       "g.ponto1, g.ponto2, g.ponto3, g.ponto4, g.ponto5, g.ponto6, g.ponto7, g.ponto8, g.ponto9, "
                       "g.ponto10, g.codponto1, g.codponto2, g.codponto3, g.codponto4, g.codponto5, g.codponto6, "
                       "g.codponto7, g.codponto8, g.codponto9, g.codponto10, g.tipo1, g.tipo2, g.tipo3, g.tipo4, "
                       "g.tipo5, g.tipo6, g.tipo7, g.tipo8, g.tipo9, g.tipo10, g.abonar, g.justificativaabono, "
                       "g.horasnoturnas, g.horasnormais, g.codrepfuncionario, g.ferias, g.normal, g.dsr, g.trabalha, "
                       "g.totalfalta, g.totalextra, g.total, g.totalnormal, g.totaldsr "
                       "from repgerenciamentodeponto g where g.codrepgerenciamentodeponto = :codrepgerenciamentodeponto",
        .SqlPesquisa = "select g.codrepgerenciamentodeponto, to_char(g.datahorainsercao, 'DD/MM/YYYY') as datahorainsercao, "
                       "to_char(g.data, 'DD/MM/YYYY') as data, g.dia, g.ponto1, g.ponto2, g.ponto3, g.ponto4, g.ponto5, "
                       "g.ponto6, g.ponto7, g.ponto8, g.ponto9, g.ponto10, g.tipo1, g.tipo2, g.tipo3, g.tipo4, g.tipo5, "
                       "g.tipo6, g.tipo7, g.tipo8, g.tipo9, g.tipo10, g.abonar, g.justificativaabono, g.horasnoturnas, "
                       "g.horasnormais, g.codrepfuncionario from repgerenciamentodeponto g",
        .SqlLookup = "select g.codrepgerenciamentodeponto from repgerenciamentodeponto g",
        .CampoLookup = "codrepgerenciamentodeponto",
        .SqlHistorico = SqlHistoricoRegistro("repgerenciamentodeponto", "codrepgerenciamentodeponto",
                                             "codrepgerenciamentodeponto", 60),
        .CampoHistorico = "codrepgerenciamentodeponto",
        .SqlConfiguracao = "select * from repconfiguracao",
        .Colunas = colunasGrade(),
    };
    return d;
}

// Both bases get the same database connection.
TREP_Gerenciamento_Ponto::TREP_Gerenciamento_Ponto(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoGerenciamentoPonto(), std::move(janelas), db),
      TRegistrosPonto(db)
{
}

void TREP_Gerenciamento_Ponto::AoCriarDM(TDMCadastro &dm)
{
    // Grid edits are cached and written to repgerenciamentodeponto by its code only when
    // applyUpdates runs, as AtualizarFaltasExtras does.
    dm.QLista->setUpdateTable(kTabela, {QStringLiteral("codrepgerenciamentodeponto")});
    dm.QLista->setCachedUpdates(true);
    const QSqlDatabase db = database();
    // Each helper query is owned by the data module and filed under its name in m_consultas, which
    // Consulta reads.
    const auto nova = [&](const QString &nome, const QString &sql) {
        auto *ds = new DataSet(&dm, db);
        ds->setObjectName(nome);
        ds->setSql(sql);
        m_consultas.insert(nome, ds);
        return ds;
    };
    // Read only: a collected punch is never edited.
    nova(QStringLiteral("QPontosCadastrados"), SqlPontosCadastrados())->setReadOnly(true);
    nova(QStringLiteral("QMotivoPonto"),
         QStringLiteral("insert into repmotivoponto (codrepmotivo, codrepgerenciamentodeponto, tipo) "
                        "values (:codrepmotivo, :codrepgerenciamentodeponto, :tipo)"));
    nova(QStringLiteral("QUltimoPonto"),
         QStringLiteral("select max(codrepafdregistro3) as codrepafdregistro3 from repafdregistro3"));
    // The update table lets the row selected here be edited and written back to repafdregistro3 by
    // its code, as QGerenciamento and TabREP_Ferias are for their tables.
    nova(QStringLiteral("QDesconsiderar2"),
         QStringLiteral("select * from repafdregistro3 where codrepafdregistro3 = :codrepafdregistro3"))
        ->setUpdateTable(QStringLiteral("repafdregistro3"), {QStringLiteral("codrepafdregistro3")});
    nova(QStringLiteral("QGerenciamento"),
         QStringLiteral("select * from repgerenciamentodeponto where codrepgerenciamentodeponto = :codrepgerenciamentodeponto"))
        ->setUpdateTable(kTabela, {QStringLiteral("codrepgerenciamentodeponto")});
    nova(QStringLiteral("QHorario"), QStringLiteral("select * from rephorario where codrephorario = :codrephorario"));
    nova(QStringLiteral("QVerificaEscalonamento"),
         QStringLiteral("select re.* from repescalonamento re join repfuncionario f on f.codrepfuncionario = "
                        "re.codrepfuncionario where re.codrepfuncionario = :codrepfuncionario and data = :data"));
    nova(QStringLiteral("QDelete"),
         QStringLiteral("delete from repgerenciamentodeponto where codrepfuncionario = :codrepfuncionario "
                        "and data between :d1 and :d2"));
    nova(QStringLiteral("TabREP_Ferias"), QStringLiteral("select * from repferias where codrepferias = 0"))
        ->setUpdateTable(QStringLiteral("repferias"), {QStringLiteral("codrepferias")});
    nova(QStringLiteral("QDeleteFerias"),
         QStringLiteral("delete from repferias where codrepfuncionario = :codrepfuncionario and data = :data"));
    nova(QStringLiteral("QFaltaJustificada"),
         QStringLiteral("select fj.*, j.descricao as justificativa, f.nome from repfaltajustificada fj "
                        "left join repjustificativas j on j.codrepjustificativas = fj.codrepjustificativas "
                        "left join repfuncionario f on f.codrepfuncionario = fj.codrepfuncionario "
                        "where fj.codrepfuncionario = :codrepfuncionario "
                        "and :data between fj.periodoinicial and fj.periodofinal "
                        "order by fj.codrepfaltajustificada"));
    nova(QStringLiteral("QSomaFaltasExtras"),
         QStringLiteral("select data, faltas, extras, normal, dsr from repgerenciamentodeponto "
                        "where codrepfuncionario = :codrepfuncionario and data between :data1 and :data2 order by data"));
    // A holiday with no year, or with a year of 0 or below, matches every year. For example, 25/12
    // with ano null matches any 25 December.
    nova(QStringLiteral("QFeriado"),
         QStringLiteral("select * from repferiado where dia = :dia and mes = :mes and (coalesce(ano, 0) <= 0 or ano = :ano)"));
    nova(QStringLiteral("QFerias"),
         QStringLiteral("select * from repferias where codrepfuncionario = :codrepfuncionario and data = :data"));
    nova(QStringLiteral("QCodParametro"),
         QStringLiteral("select codrepparametros from repfuncionario where codrepfuncionario = :codrepfuncionario"));
    // An employee without an admission date counts as admitted, because coalesce turns the null
    // comparison into true.
    nova(QStringLiteral("QVerificaadmissao"),
         QStringLiteral("select coalesce(dataadmissao <= :data, true) as admitido from repfuncionario "
                        "where codrepfuncionario = :codrepfuncionario"));
    nova(QStringLiteral("QFaltas"),
         QStringLiteral("select * from repdiafalta where data = :data and codrepfuncionario = :codrepfuncionario"));
    nova(QStringLiteral("QRepHorario"), QStringLiteral("select * from rephorario where codrephorario = :codrephorario"));
}

DataSet *TREP_Gerenciamento_Ponto::Consulta(const QString &nome) const
{
    // An unknown name gives a null pointer, and so does any name before the data module is
    // created.
    return m_consultas.value(nome);
}

DataSet *TREP_Gerenciamento_Ponto::QListaREP_Gerenciamento_Ponto() const
{
    // Null before CriarDM; each entry point below creates the module first.
    return DM() ? DM()->QLista : nullptr;
}

// ------------------------------------------------------------------ grid

void TREP_Gerenciamento_Ponto::abrirGrade(const QDate &d1, const QDate &d2, int codfuncionario)
{
    DataSet *g = QListaREP_Gerenciamento_Ponto();
    // The dataset is closed first so the new parameters take effect on open; the configuracao
    // value switches the display slots to justifications.
    g->close();
    g->setParam(QStringLiteral("configuracao"), Configuracao().exibirjustificativapontolista);
    g->setParam(QStringLiteral("data1"), d1);
    g->setParam(QStringLiteral("data2"), d2);
    g->setParam(QStringLiteral("codrepfuncionario"), codfuncionario);
    g->open();
}

// Returns true only when the arguments were valid and no exception escaped, whether or not the
// days were rebuilt.
bool TREP_Gerenciamento_Ponto::OrganizarPontos(const QDate &datainicial, const QDate &datafinal, int codfuncionario,
                                               const QString &quemchamou, bool RecalcularPonto)
{
    CriarDM();
    try {
        // With missing arguments, the user is warned, an already open grid is refreshed and
        // nothing is recalculated.
        if (!argumentosCompletos(datainicial, datafinal, codfuncionario)) {
            MostrarAlerta(QStringLiteral("Todas as Informações são necessárias!"), TAPressioneESC);
            if (QListaREP_Gerenciamento_Ponto()->isActive())
                QListaREP_Gerenciamento_Ponto()->refresh();
            return false;
        }
        const TConfiguracaoPonto config = Configuracao();
        // The grid is opened for the period before the decision and again after the rebuild, so it
        // shows the recomputed days.
        abrirGrade(datainicial, datafinal, codfuncionario);
        const bool completo =
            FuncionariosComPeriodoCompleto({codfuncionario}, datainicial, datafinal).contains(codfuncionario);
        if (recalcular(completo, quemchamou, config, RecalcularPonto, codfuncionario))
            RecalcularPontos(codfuncionario, datainicial, datafinal);
        abrirGrade(datainicial, datafinal, codfuncionario);
        return true;
    } catch (...) {
        GravarLogErro(kModulo, kTabela, QStringLiteral("OrganizarPontos"), TextoExcecaoAtual());
        // The cause in the program's words (another station with the same employee, a lost
        // connection) before the server's.
        QString nome;
        // The name lookup has its own catch, because the failure being reported may be the
        // connection itself. Without a name, the message uses "Cód." and the code.
        try {
            nome = Funcionario(codfuncionario).nome.trimmed();
        } catch (...) {
        }
        MostrarAlerta(TextoFalhaAtual(QStringLiteral("Os pontos de %1 de %2 a %3 não foram recalculados")
                                          .arg(nome.isEmpty() ? QStringLiteral("Cód. %1").arg(codfuncionario) : nome,
                                               datainicial.toString(QStringLiteral("dd/MM/yyyy")),
                                               datafinal.toString(QStringLiteral("dd/MM/yyyy"))),
                                      QStringLiteral("Aguarde um momento e tente novamente")),
                      TAPressioneESC);
    }
    return false;
}

bool TREP_Gerenciamento_Ponto::recalcular(bool periodoCompleto, const QString &quemchamou, const TConfiguracaoPonto &config,
                                          bool RecalcularPonto, int codfuncionario)
{
    // Recalcular rebuilds without asking and Manter keeps the records. Perguntar asks the user
    // unless an answer is already stored.
    switch (DecidirRecalculo(periodoCompleto, quemchamou, config.naoperguntarsedesejarecalcularpontos, RecalcularPonto)) {
    case TDecisaoRecalculo::Recalcular:
        return true;
    case TDecisaoRecalculo::Perguntar: {
        // m_resposta is stored below only when m_lembrarResposta is set. Once it holds a value,
        // every later Perguntar returns it without asking.
        if (m_resposta)
            return *m_resposta;
        // Named: a report asks once for each employee, and the answer is his alone; one answer
        // for a whole print says so.
        const QString quem = m_lembrarResposta ? QStringLiteral("dos Funcionários Escolhidos")
                                               : QStringLiteral("de ") + Funcionario(codfuncionario).nome.trimmed();
        const bool sim = MostrarAlerta(QStringLiteral("Deseja Recalcular os Pontos %1?").arg(quem), TASimNao);
        if (m_lembrarResposta)
            m_resposta = sim;
        return sim;
    }
    case TDecisaoRecalculo::Manter:
        break;
    }
    return false;
}

void TREP_Gerenciamento_Ponto::OrganizarPontosFuncionarios(const QDate &datainicial, const QDate &datafinal,
                                                           const QList<int> &codigos, const QString &quemchamou,
                                                           bool RecalcularPonto)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("OrganizarPontos"), [&] {
        // Each invalid code raises its own alert and is dropped while the rest go on; a list with
        // no valid code ends here.
        QVector<int> validos;
        for (int cod : codigos) {
            if (argumentosCompletos(datainicial, datafinal, cod))
                validos.append(cod);
            else
                MostrarAlerta(QStringLiteral("Todas as Informações são necessárias!"), TAPressioneESC);
        }
        if (validos.isEmpty())
            return;
        // Each employee decided and asked in the list's order, then the chosen ones rebuilt
        // together.
        const TConfiguracaoPonto config = Configuracao();
        // Completeness is looked up once for all valid codes instead of for each employee.
        const QSet<int> completos = FuncionariosComPeriodoCompleto(validos, datainicial, datafinal);
        QVector<int> escolhidos;
        for (int cod : std::as_const(validos))
            if (recalcular(completos.contains(cod), quemchamou, config, RecalcularPonto, cod))
                escolhidos.append(cod);
        // Whoever could not be rebuilt is named with his reason, once for all of them: what the
        // report prints of him are his records of before.
        TFalhasRecalculo falhas(kModulo, kTabela, QStringLiteral("OrganizarPontos"));
        // falhas collects each employee's failure so the batch keeps going; this method does not
        // reopen the grid.
        RecalcularFuncionarios(escolhidos, datainicial, datafinal, falhas.Aviso());
        if (!falhas.Vazia())
            MostrarAlerta(QStringLiteral("Os pontos dos funcionários abaixo não foram recalculados; os registros "
                                         "anteriores de cada um foram mantidos (os demais foram recalculados).\n\n")
                              + falhas.Texto(),
                          TAPressioneESC);
    });
}

void TREP_Gerenciamento_Ponto::AtualizaRegistro(const QDate &dtpInicial, const QDate &dtpFinal, int codfuncionario)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("AtualizaRegistro"), [&] {
        DataSet *g = QListaREP_Gerenciamento_Ponto();
        if (!g->isActive() || g->isEmpty())
            return;
        // The date of the current grid row. For example, a row of 10/03 recalculates 09/03 to
        // 11/03, with recalculation forced and no caller name.
        const QDate R = g->value(QStringLiteral("data")).toDate();
        OrganizarPontos(R.addDays(-1), R.addDays(1), codfuncionario, QString(), true);
        // OrganizarPontos left the grid on the three-day window, so the totals are summed and the
        // grid is reopened for the whole period.
        SomarFaltasExtras(dtpInicial, dtpFinal, codfuncionario);
        abrirGrade(dtpInicial, dtpFinal, codfuncionario);
    });
}

void TREP_Gerenciamento_Ponto::Inicializar()
{
    CriarDM();
    // Employee code 0 and the widest dates go straight to abrirGrade without argumentosCompletos,
    // so the list dataset is active before any employee is chosen.
    guarded(kModulo, kTabela, QStringLiteral("Inicializar"),
            [&] { abrirGrade(QDate(1899, 12, 30), QDate(5000, 12, 30), 0); });
}

TJanelasCadastro JanelasGerenciamentoPonto()
{
    // The register, search and history windows of day records; the list is the punch window's own.
    TJanelasCadastro janelas = JanelasPadrao(DescricaoGerenciamentoPonto());
    // The history window keeps the standard factory; the register and search factories are
    // replaced below.
    janelas.CriarLista = {};
    janelas.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        // The cast holds only for a TREP_Gerenciamento_Ponto module, which is how
        // REP_Gerenciamento_Ponto builds it.
        auto &g = static_cast<TREP_Gerenciamento_Ponto &>(m);
        auto *j = new TFCadastroREP_Gerenciamento_Ponto;
        // The register edits the data module's Tab and shows the day's collected punches. The
        // lambdas hold the module by reference, so the module must outlive the window.
        j->DSTabela->setDataSet(m.DM()->Tab);
        j->DSPontos->setDataSet(g.Consulta(QStringLiteral("QPontosCadastrados")));
        // The window's flag is ignored, and saving always passes true.
        j->AoGravar = [&m](bool) { m.Gravar(true); };
        j->AoCancelar = [&m] { m.Cancelar(); };
        return j;
    };
    janelas.CriarPesquisa = [](TModuloCadastro &m) -> QDialog * {
        auto *j = new TFPesquisaREP_Gerenciamento_Ponto;
        j->setWindowTitle(m.Descricao().TituloPesquisa());
        j->DSPesquisa->setDataSet(m.DM()->QPesquisa);
        j->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
        return j;
    };
    return janelas;
}

TREP_Gerenciamento_Ponto &REP_Gerenciamento_Ponto()
{
    // Created on first use and never destroyed, so references to it, such as those in the window
    // callbacks, stay valid.
    static auto *m = new TREP_Gerenciamento_Ponto(JanelasGerenciamentoPonto());
    return *m;
}

// ------------------------------------------------------------------ grid row and totals

void TREP_Gerenciamento_Ponto::AtualizarFaltasExtras(const QDate &data, int codfunc, int codhorario)
{
    CriarDM();
    DataSet *g = QListaREP_Gerenciamento_Ponto();
    // An open grid with a current row is needed, because its slots and employee are read below.
    if (!g->isActive() || g->isEmpty())
        Falhar(QStringLiteral("Nenhum dia selecionado."));
    const QSqlDatabase db = database();
    // Loads the day's schedule. HorarioDia, TrabalhaNoDia and the workload fields are read after
    // this call for the same employee, schedule and date.
    CarregarHorarioDia(codfunc, codhorario, data);
    // The row's employee is used for the justification in place of codfunc when its code is above
    // 0.
    const int codLinha = g->value(QStringLiteral("codrepfuncionario")).toInt();
    const TFuncionarioPonto f = Funcionario(codfunc);

    TDiaPonto dia;
    dia.data = data;
    dia.horario = HorarioDia();
    dia.semHorario = !dia.horario;
    dia.TrabalhaNoDia = TrabalhaNoDia;
    dia.CargaHorariaDia = CargaHorariaDia;
    dia.CargaHorariaFeriado = CargaHorariaFeriado;
    dia.escalaDiaTrabalho = m_escalaDiaTrabalho;
    dia.escalaTrabalharFeriado = m_escalaTrabalharFeriado;
    dia.ferias = ExecutarConsulta(db, QStringLiteral("select 1 from repferias where codrepfuncionario = ? and data = ?"),
                          {codfunc, data})
                     .next();
    // Only the first holiday by code gives the name, and a null description becomes an empty
    // string.
    QSqlQuery fe = ExecutarConsulta(db, QStringLiteral("select coalesce(descricao, '') from repferiado where dia = ? and mes = ? "
                                               "and (coalesce(ano, 0) <= 0 or ano = ?) order by codrepferiado limit 1"),
                            {data.day(), data.month(), data.year()});
    if (fe.next())
        dia.feriado = fe.value(0).toString();
    dia.foraDoContrato = f.contrato.ForaDoContrato(data);
    // The justification of the row's employee, the first by code.
    QSqlQuery fj = ExecutarConsulta(db, QStringLiteral("select coalesce(j.descricao, ''), coalesce(fj.descontarbancodehoras, false), "
                                               "coalesce(fj.abonardiatodo, false), coalesce(fj.horaabonar, '') "
                                               "from repfaltajustificada fj left join repjustificativas j "
                                               "on j.codrepjustificativas = fj.codrepjustificativas "
                                               "where fj.codrepfuncionario = ? and ? between fj.periodoinicial "
                                               "and fj.periodofinal order by fj.codrepfaltajustificada limit 1"),
                            {codLinha > 0 ? codLinha : codfunc, data});
    if (fj.next())
        dia.justificativa = TFaltaJustificadaPonto{fj.value(0).toString(), fj.value(1).toBool(), fj.value(2).toBool(),
                                                   fj.value(3).toString(),
                                                   fj.value(1).toBool() ? DebitoDaFalta(codLinha > 0 ? codLinha : codfunc, data) : 0};

    // The raw slots: what the grid shows may be the justification, never a time.
    TRegistroPonto reg;
    QList<int> codigos;
    for (int i = 0; i < 10; ++i) {
        reg.ponto[i] = g->value(QStringLiteral("ponto%1").arg(i + 1)).toString();
        reg.tipo[i] = g->value(QStringLiteral("tipo%1").arg(i + 1)).toString();
        reg.repetido[i] = g->value(QStringLiteral("repetido%1").arg(i + 1)).toBool();
        reg.codponto[i] = g->value(QStringLiteral("codponto%1").arg(i + 1)).toInt();
        if (reg.codponto[i] > 0)
            codigos << reg.codponto[i];
    }
    // The slots' dates, so that a pair of more than a day (a 24-hour shift) is measured whole,
    // as when the day was computed.
    QHash<int, QDate> datas;
    if (!codigos.isEmpty()) {
        // One query fetches every slot code, passed as an integer array. A slot with code 0, or
        // whose row is not found, keeps a null date.
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select codrepafdregistro3, datamarcacao from repafdregistro3 "
                                                          "where codrepafdregistro3 = any(cast(? as integer[]))"),
                                       {ArrayCodigos(codigos)});
        while (q.next())
            datas.insert(q.value(0).toInt(), q.value(1).toDate());
    }
    dia.pontos.resize(10);
    for (int i = 0; i < 10; ++i)
        dia.pontos[i].datamarcacao = datas.value(reg.codponto[i]);
    // A night or 24-hour shift begun the day before runs into today: it has not ended either.
    const QDate fimJornada = dia.horario && TrabalhaNoDia ? FimDaJornada(data, dia.horario->Dia(data)) : data;
    // porVir marks a day whose shift has not closed yet, judged from the end date and the slots
    // that count.
    dia.porVir = !JornadaEncerrada(data, fimJornada, PontosQueContam(reg));
    // Uses the parameters in force for the employee on that date; the totals are then read back
    // from reg.
    CalcularDiaPonto(dia, Parametros(ParametroVigente(codfunc, f.codrepparametros, data)), Configuracao(), reg,
                     TModoCalculo::AtualizarFaltasExtras);
    // An empty result is stored as a typed null string rather than an empty string, so the column
    // becomes null.
    const auto nulo = [](const QString &t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    // The five results go into the cached row, and applyUpdates then writes them to the table.
    g->edit();
    g->setValue(QStringLiteral("extras"), nulo(reg.extras));
    g->setValue(QStringLiteral("faltas"), nulo(reg.faltas));
    g->setValue(QStringLiteral("normal"), nulo(reg.normal));
    g->setValue(QStringLiteral("dsr"), nulo(reg.dsr));
    g->setValue(QStringLiteral("justificativaabono"), nulo(reg.justificativaabono));
    g->post();
    g->applyUpdates();
}
