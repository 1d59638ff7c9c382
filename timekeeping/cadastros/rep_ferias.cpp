/*
 * Runs the vacation register, where each vacation day of an employee is a row of repferias. A
 * window save checks the form. Then, inside one transaction holding the employee's recalculation
 * lock, it either stores the period's free days (insertion) or rewrites the edited row and the
 * period. It then closes the window, reports, and calls MostrarGravados to reopen the list on the
 * employee and period. The collective path repeats the period save for a list of employees without
 * a window, and ExcluirFiltradas removes every row the caller's list shows.
 */
#include "timekeeping/cadastros/rep_ferias.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/consultasql.h"
#include "core/dados/historico.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "shell/framework/controles.h"
#include "shell/framework/formhelpers.h"

#include "timekeeping/cadastros/feriascoletiva.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// Module name, table and key column shared by every guarded call, history entry and locate in this
// file.
const QString kModulo = QStringLiteral("Ferias");
const QString kTabela = QStringLiteral("repferias");
const QString kCodigo = QStringLiteral("codrepferias");

// Ends the window with Accepted only when it is a dialog; any other widget is left as it is.
void fechar(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Accepted);
}

} // namespace

const TDescricaoCadastro &DescricaoFerias()
{
    // Built on the first call and shared afterwards; the list query takes the employee and the two
    // dates as parameters, which Filtrar fills, and the record query reads one row by its code.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Ferias", "TDMREP_Ferias", "QListaREP_Ferias", "DSListaREP_Ferias", "TabREP_Ferias",
                  "QPesquisaREP_Ferias", "QListaLoockupREP_Ferias", "DSListaLoockupREP_Ferias",
                  "QHistoricoRegistroREP_Ferias", "TabConfiguracaoREP_Ferias", "TFListaREP_Ferias",
                  "TFCadastroREP_Ferias", "TFPesquisaREP_Ferias", "TFHistoricoREP_Ferias"},
        .Modulo = kModulo, .Tabela = kTabela, .CampoCodigo = kCodigo,
        .Titulo = "Férias",
        .Acoes = {"ChamaLista"},
        .SqlLista = "select rf.codrepferias, rf.codrepfuncionario, f.nome, rf.data from repferias rf "
                    "left join repfuncionario f on f.codrepfuncionario = rf.codrepfuncionario "
                    "where rf.codrepfuncionario = :codrepfuncionario and rf.data between :d1 and :d2 "
                    "order by rf.data, rf.codrepferias",
        .SqlRegistro = "select rf.codrepferias, rf.codrepfuncionario, rf.periodoinicial, rf.periodofinal, rf.data "
                       "from repferias rf where rf.codrepferias = :codrepferias",
        // The dates as text of ten characters: their columns fit them.
        .SqlPesquisa = "select rf.codrepferias, f.nome, "
                       "cast(to_char(rf.periodoinicial, 'DD/MM/YYYY') as varchar(10)) as periodoinicial, "
                       "cast(to_char(rf.periodofinal, 'DD/MM/YYYY') as varchar(10)) as periodofinal, "
                       "cast(to_char(rf.data, 'DD/MM/YYYY') as varchar(10)) as data "
                       "from repferias rf left join repfuncionario f on f.codrepfuncionario = rf.codrepfuncionario",
        .SqlLookup = "select rf.codrepferias from repferias rf",
        .CampoLookup = "codrepferias",
        .SqlHistorico = SqlHistoricoRegistro("repferias", "codrepferias", "codrepferias", 60),
        .CampoHistorico = "codrepferias",
        .Colunas = {{"codrepferias", "Código"}, {"nome", "Funcionário"}, {"periodoinicial", "Período Inicial"},
                    {"periodofinal", "Período Final"}, {"data", "Data"}},
        .Campos = {{.Coluna = "codrepferias", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "codrepfuncionario", .Titulo = "Funcionário", .Tipo = tcLookup, .Obrigatorio = true,
                    .Fonte = "TREP_Funcionario"},
                   {.Coluna = "periodoinicial", .Titulo = "Período Inicial", .Tipo = tcData, .Obrigatorio = true},
                   {.Coluna = "periodofinal", .Titulo = "Período Final", .Tipo = tcData, .Obrigatorio = true,
                    .MesmaLinha = true}},
        .BotoesNavegacao = false,
    };
    return d;
}

TModuloFerias::TModuloFerias(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoFerias(), std::move(janelas), db)
{
}

void TModuloFerias::Filtrar(int CodFuncionario, const QDate &d1, const QDate &d2)
{
    CriarDM();
    // The list is closed before its parameters change, so opening it runs the query again with the
    // new employee and dates.
    guarded(kModulo, kTabela, QStringLiteral("Filtrar"), [&] {
        DataSet *l = DM()->QLista;
        l->close();
        l->setParam(QStringLiteral("codrepfuncionario"), CodFuncionario);
        l->setParam(QStringLiteral("d1"), d1);
        l->setParam(QStringLiteral("d2"), d2);
        l->open();
    });
}

void TModuloFerias::MostrarGravados(DataSource *ListaChamada, int CodFuncionario, const QDate &d1, const QDate &d2,
                                    int Codigo)
{
    // The caller's data set is refreshed only when it is active and is not this module's own list,
    // which Filtrar reopens just below anyway.
    if (ListaChamada && ListaChamada->dataSet() && ListaChamada->dataSet() != DM()->QLista
        && ListaChamada->dataSet()->isActive())
        ListaChamada->dataSet()->refresh();
    Filtrar(CodFuncionario, d1, d2);
    // A code of 0 or less skips the locate and the list stays where opening left it;
    // GravarColetivas passes 0 when no employee got a day.
    if (Codigo > 0)
        DM()->QLista->locate(kCodigo, Codigo);
    // Lets the list window set its own filter fields to the employee and dates just shown.
    if (AoMostrarGravados)
        AoMostrarGravados(CodFuncionario, d1, d2);
}

void TModuloFerias::Gravar(bool FecharCadastro)
{
    Q_UNUSED(FecharCadastro); // the window always closes after a save, as the list must be reopened
    CriarDM();
    QWidget *form = FCadastro;
    bool prosseguir = false;
    guarded(kModulo, kTabela, QStringLiteral("Gravar"), [&] {
        if (!form)
            Falhar(QStringLiteral("A janela de cadastro não está aberta."));
        // Pending edits in the controls are pushed into the data set first, so the required-field
        // and duplicate checks see what the user typed.
        for (TOpcoesC *c : ControlesDoFormulario(form))
            c->gravarPendente();
        prosseguir = VerificaCamposObrigatorios(form) && VerificaRegistroExistente(kTabela, kCodigo, QString(), form);
    });
    if (!prosseguir)
        return;
    DataSet *t = DM()->Tab;
    // Nothing to save when the data set is neither inserting nor editing.
    if (!t->isEditing())
        return;
    const bool insercao = t->state() == DataSetState::Insert;
    // Values are read before the transaction: after an insertion the row is cancelled, yet
    // MostrarGravados still needs the employee and the period.
    const int func = t->value(QStringLiteral("codrepfuncionario")).toInt();
    const QDate d1 = t->value(QStringLiteral("periodoinicial")).toDate();
    const QDate d2 = t->value(QStringLiteral("periodofinal")).toDate();
    const int codigo = t->value(kCodigo).toInt();
    // A refused period shows its message and returns with the window still open and nothing
    // written.
    if (const QString erro = ErroPeriodoFerias(d1, d2); !erro.isEmpty()) {
        MostrarAlerta(erro, TAPressioneESC);
        return;
    }
    const QSqlDatabase db = database();
    TDiasFerias r;
    bool gravou = false;
    const bool ok = guarded(kModulo, kTabela, QStringLiteral("Gravar"), [&] {
        Transacao tr(db);
        // The lock for this employee is taken inside the transaction, before any free day is
        // looked up.
        TravarTransacao(db, ChaveTrava::RecalculoPonto, func);
        if (insercao) {
            // The window's row takes the first free day; with none there is nothing to store.
            const QDate primeiro = PrimeiroDiaLivreFerias(db, func, d1, d2);
            // Returning here skips confirmar, so the transaction is not confirmed and gravou stays
            // false; the window still closes, and the message is chosen by r.gravados.
            if (!primeiro.isValid())
                return;
            t->setValue(QStringLiteral("data"), primeiro);
            GravarHistorico(*t, kModulo, kTabela, thInsercao, 0, codigo);
            r = GravarDiasFerias(db, func, d1, d2, codigo);
        } else {
            const QDate dia = t->value(QStringLiteral("data")).toDate();
            // A row of this employee on the same day, other than the edited one, stops the save
            // with a message; Falhar leaves the lambda before confirmar is reached.
            if (ExecutarConsulta(db, QStringLiteral("select 1 from repferias where codrepfuncionario = ? and data = ? "
                                                    "and codrepferias <> ?"),
                                 {func, dia, codigo})
                    .next())
                Falhar(QStringLiteral("O funcionário já tem férias no dia %1!").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
            GravarHistorico(*t, kModulo, kTabela, thAlteracao, 0, codigo);
            t->applyUpdates();
            // Here the period is written without the edited row's code; when no new code comes
            // back, ultimoCodigo falls back on the edited row so the list can locate it.
            r = GravarDiasFerias(db, func, d1, d2);
            if (r.ultimoCodigo == 0)
                r.ultimoCodigo = codigo;
        }
        tr.confirmar();
        gravou = true;
    });
    if (!ok)
        return;
    if (insercao)
        t->cancel(); // written by the statement above, or nothing to write
    // The window's ListaChamada names the list that MostrarGravados refreshes; it is null when the
    // form is not a TJanelaRegistro.
    auto *jr = dynamic_cast<TJanelaRegistro *>(form);
    fechar(form);
    // Only an insertion can report that every day was already taken; an edit always reports
    // success.
    if (insercao && r.gravados == 0)
        MostrarAlerta(QStringLiteral("Nenhum dia foi gravado: todos os dias do período já estão lançados como férias "
                                     "do funcionário."),
                      TAPressioneESC);
    else
        MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
    // The list is reopened only after a confirmed transaction.
    if (gravou)
        guarded(kModulo, kTabela, QStringLiteral("Gravar"),
                [&] { MostrarGravados(jr ? jr->ListaChamada : nullptr, func, d1, d2, r.ultimoCodigo); });
}

TDiasFerias TModuloFerias::GravarFeriasColetivas(int CodFuncionario, const QDate &DataInicial, const QDate &DataFinal)
{
    CriarDM();
    // Delegates to GravarFeriasPeriodo on this module's connection; errors are not caught here, so
    // callers wrap the call in guarded.
    return GravarFeriasPeriodo(database(), CodFuncionario, DataInicial, DataFinal);
}

void TModuloFerias::ExcluirFiltradas(DataSource *ListaChamada)
{
    CriarDM();
    DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
    // No list, a closed one or an empty one shows a message and deletes nothing.
    if (!lista || !lista->isActive() || lista->isEmpty()) {
        MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Excluída!"), TAPressioneESC);
        return;
    }
    if (!MostrarAlerta(QStringLiteral("Deseja Excluir Todos os Registros?"), TASimNao))
        return;
    const bool ok = guarded(kModulo, kTabela, QStringLiteral("Excluir"), [&] {
        const QSqlDatabase db = database();
        QList<int> codigos;
        Transacao tr(db);
        // One history row per listed day, then the days in one statement.
        lista->first();
        while (!lista->eof()) {
            const int cod = lista->value(kCodigo).toInt();
            codigos.append(cod);
            // The history is written while the list's cursor is on each row, one entry per
            // collected code.
            GravarHistorico(*lista, kModulo, kTabela, thExclusao, 0, cod);
            lista->next();
        }
        // All collected codes go as one integer-array parameter, so the deletion is a single
        // statement.
        ExecutarConsulta(db, QStringLiteral("delete from repferias where codrepferias = any(cast(? as integer[]))"),
                         {ArrayCodigos(codigos)});
        tr.confirmar();
        // After confirming, the sequence is adjusted with the highest deleted code; the list was
        // checked non-empty above, so max_element has an element to point at.
        AtualizaSequencia(kTabela, kCodigo, *std::max_element(codigos.cbegin(), codigos.cend()), db);
        lista->refresh();
    }, false);
    // Any failure inside the deletion shows one generic message.
    if (!ok)
        MostrarAlerta(QStringLiteral("Não Foi Possível Excluir o Registro Selecionado!"), TAPressioneESC);
}

void TModuloFerias::FeriasColetivas(DataSource *ListaChamada)
{
    guarded(kModulo, kTabela, QStringLiteral("FeriasColetivas"), [&] { ChamaFeriasColetiva(ListaChamada); });
}

void TModuloFerias::ChamaFeriasColetiva(DataSource *ListaChamada)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ChamaCadastro"), [&] {
        TFFeriasColetiva janela(*this);
        janela.ListaChamada = ListaChamada;
        // Modal: exec returns only when the window closes, and the module's data is released after
        // that.
        janela.exec();
    });
    LiberaMemoria();
}

bool TModuloFerias::GravarColetivas(DataSource *ListaChamada, const QList<int> &Funcionarios, const QDate &DataInicial,
                                    const QDate &DataFinal)
{
    CriarDM();
    // A refused period stops before any employee is touched.
    if (const QString erro = ErroPeriodoFerias(DataInicial, DataFinal); !erro.isEmpty()) {
        MostrarAlerta(erro, TAPressioneESC);
        return false;
    }
    int ultimo = 0;
    // Each employee runs in its own guarded call, so one failure is shown and the loop goes on;
    // ultimo keeps the last positive code returned, e.g. employees 4, 7 and 9, where 9 stored
    // nothing, leave the code from 7.
    for (int func : Funcionarios)
        guarded(kModulo, kTabela, QStringLiteral("GravarFeriasColetivas"), [&] {
            const TDiasFerias r = GravarFeriasColetivas(func, DataInicial, DataFinal);
            if (r.ultimoCodigo > 0)
                ultimo = r.ultimoCodigo;
        });
    guarded(kModulo, kTabela, QStringLiteral("GravarFeriasColetivas"), [&] {
        // The list is filtered on the last employee of the list, or on 0 when the list is empty.
        MostrarGravados(ListaChamada, Funcionarios.isEmpty() ? 0 : Funcionarios.last(), DataInicial, DataFinal, ultimo);
    });
    MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
    return true;
}
