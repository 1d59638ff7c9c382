/*
 * Drives the report register: the list, search and edit windows for a report header, plus the
 * child records under it, which are columns (calculated ones included), sort entries and filters.
 * Each public method calls CriarDM and runs its work inside guarded, whose bool result decides
 * what follows. The header lives in DM()->Tab, and its code, read by CodigoRelatorio, is the
 * parent that every child operation writes and filters by, so a report must be open in Tab first.
 * All three child kinds go through one TFilho descriptor and the shared novoFilho, alterarFilho,
 * gravarFilho, cancelarFilho and excluirFilho helpers.
 */
#include "shell/relatorios/funcoesmodulorelatorio.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/dados/camposordenacao.h"
#include "core/dados/definicaorelatorio.h"
#include "core/dados/historico.h"
#include "core/dados/transacao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/relatorios/cadastrocampocalculado.h"
#include "shell/relatorios/cadastrofiltro.h"
#include "shell/relatorios/cadastroordenacaorelatorio.h"
#include "shell/relatorios/cadastrorelatorio.h"
#include "shell/relatorios/dmrelatorio.h"
#include "shell/relatorios/imprimirrelatorio.h"
#include "shell/relatorios/listarelatorio.h"
#include "shell/relatorios/pesquisarelatorio.h"

namespace {

const QString kModulo = QStringLiteral("Relatório");
const QString kTabela = QStringLiteral("relatorio");
// Both the header's key and the parent column of every child table; children are opened with
// setParam(kCodigo, CodigoRelatorio()).
const QString kCodigo = QStringLiteral("codrelatorio");
const QString kFalhaFilho = QStringLiteral("Não Foi Possível Excluir O Registro Selecionado!");
const QString kEmbutido = QStringLiteral(
    "Relatório Elaborado Pela Tavinor, Caso Seja Necessário Altera-lo Entre em Contato Com o Suporte!");

// Only a QDialog is closed, with Accepted. Any other widget, and a null pointer, are left alone.
void fecharJanela(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Accepted);
}

// A null list, a closed list and an empty list all count as having nothing to act on.
bool listaVazia(const DataSet *lista)
{
    return !lista || !lista->isActive() || lista->isEmpty();
}

// The list positioned again after its current row was deleted: on the row before it.
void reposicionar(DataSet *lista, const QString &campoCodigo)
{
    // With one row or fewer there is no earlier row to return to, so the list is only refreshed.
    // Otherwise, with rows 10, 11 and 12 and row 11 current, prior reaches 10, its code is kept
    // across the refresh, and locate lands on 10.
    if (lista->recordCount() <= 1) {
        lista->refresh();
        return;
    }
    lista->prior();
    const QVariant anterior = lista->value(campoCodigo);
    lista->refresh();
    lista->locate(campoCodigo, anterior);
}

// The three factories static_cast the module to TModuloRelatorio. This holds because only the
// TModuloRelatorio constructor passes these factories on. The callbacks capture the module by
// reference, so they rely on the single instance that ModuloRelatorio keeps.
TJanelasCadastro janelasRelatorio()
{
    TJanelasCadastro j;
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * {
        auto &mr = static_cast<TModuloRelatorio &>(m);
        auto *w = new TFListaRelatorio;
        w->DGLista->setDataSource(m.DM()->DSLista);
        w->ModuloRelatorio = mr.ModuloRelatorio;
        w->DGListaModulo = mr.DGListaModulo;
        // Fills the :modulo parameter of SqlLista, so the list shows only the reports of the
        // calling module.
        w->Parametros[1] = {QStringLiteral("modulo"), mr.ModuloRelatorio};
        w->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
        w->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
        w->AoExcluir = [&m](DataSource *ds) { m.Excluir(ds); };
        w->AoPesquisa = [&m](DataSource *ds) { m.Pesquisa(ds); };
        // A print handler is installed only when one is set, so an empty Imprimir leaves the
        // window's own default in place.
        if (mr.Imprimir)
            w->AoImprimir = mr.Imprimir;
        return w;
    };
    j.CriarPesquisa = [](TModuloCadastro &m) -> QDialog * {
        auto &mr = static_cast<TModuloRelatorio &>(m);
        auto *w = new TFPesquisaRelatorio;
        w->DSPesquisa->setDataSet(m.DM()->QPesquisa);
        w->ModuloRelatorio = mr.ModuloRelatorio;
        w->DGListaModulo = mr.DGListaModulo;
        // Same module filter for the search, whose SqlPesquisa also ends in where r.modulo =
        // :modulo.
        w->Parametros[1] = {QStringLiteral("modulo"), mr.ModuloRelatorio};
        w->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
        w->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
        if (mr.Imprimir)
            w->AoImprimir = mr.Imprimir;
        return w;
    };
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        auto &mr = static_cast<TModuloRelatorio &>(m);
        auto *w = new TFCadastroRelatorio(mr);
        w->DSTabela->setDataSet(m.DM()->Tab);
        w->AoGravar = [&m](bool fechar) { m.Gravar(fechar); };
        w->AoCancelar = [&m] { m.Cancelar(); };
        return w;
    };
    return j;
}

// A child window: the child's record, the report as parent, its save and cancel.
template <class T>
FabricaJanela fabricaFilho(TModuloRelatorio &m, DataSet *tab, const QString &tabela, const QString &campoCodigo,
                           std::function<void(DataSource *)> gravar, std::function<void()> cancelar,
                           std::function<void(T *)> preparar = {})
{
    // m is captured by reference and the rest by value. CodigoPai is read when the window is
    // built, not when the factory is made, so the report has to be current in Tab at that moment.
    return [&m, tab, tabela, campoCodigo, gravar, cancelar, preparar](TModuloCadastro &) -> QDialog * {
        auto *w = new T;
        w->DSTabela->setDataSet(tab);
        w->CodigoPai = m.CodigoRelatorio();
        w->CampoPai = kCodigo;
        w->Tabela = tabela;
        w->CampoCodigo = campoCodigo;
        w->AoGravar = gravar;
        w->AoCancelar = cancelar;
        if (preparar)
            preparar(w);
        return w;
    };
}

} // namespace

const TDescricaoCadastro &DescricaoRelatorio()
{
    // The list and the search show the date as DD/MM/YYYY text, while SqlRegistro reads the raw
    // datarelatorio for editing.
    static const QString colunas = QStringLiteral(
        "select r.codrelatorio, r.nomerelatorio, r.modulo, r.orientacao, r.numerorelatorio, "
        "cast(to_char(r.datarelatorio, 'DD/MM/YYYY') as varchar(10)) as datarelatorio, r.tamanhofonte, r.zebrado "
        "from relatorio r");
    // Built once on first use and shared by every caller. In the edit window the code field is
    // disabled, the name is required, and the font size accepts digits only.
    static const TDescricaoCadastro d{
        .Nomes = {"CFuncoesModuloRelatorio", "TDMRelatorio", "QListaRelatorio", "DSListaRelatorio", "TabRelatorio",
                  "QPesquisaRelatorio", "", "", "", "", "TFListaRelatorio", "TFCadastroRelatorio",
                  "TFPesquisaRelatorio", ""},
        .Modulo = "Relatório", .Tabela = "relatorio", .CampoCodigo = "codrelatorio", .Titulo = "Relatório",
        .SqlLista = colunas + " where r.modulo = :modulo",
        .SqlRegistro = "select r.codrelatorio, r.nomerelatorio, r.modulo, r.orientacao, r.numerorelatorio, "
                       "r.datarelatorio, r.tamanhofonte, r.zebrado from relatorio r where r.codrelatorio = :codrelatorio",
        .SqlPesquisa = colunas + " where r.modulo = :modulo",
        .Colunas = {{.name = "codrelatorio", .label = "Código", .width = 8},
                    {.name = "nomerelatorio", .label = "Nome Relatório", .width = 45},
                    {.name = "modulo", .label = "Módulo", .visible = false},
                    {.name = "orientacao", .label = "Orientação", .width = 10},
                    {.name = "numerorelatorio", .label = "Número", .visible = false},
                    {.name = "datarelatorio", .label = "Data", .visible = false},
                    {.name = "tamanhofonte", .label = "Tamanho", .visible = false},
                    {.name = "zebrado", .label = "Zebrar Linhas", .visible = false}},
        .Campos = {{.Coluna = "codrelatorio", .Titulo = "Código", .Tipo = tcInteiro, .Habilitado = false},
                   {.Coluna = "nomerelatorio", .Titulo = "Nome Relatório", .Obrigatorio = true},
                   {.Coluna = "tamanhofonte", .Titulo = "Tamanho", .Tipo = tcInteiro, .SomenteNumeros = true},
                   {.Coluna = "zebrado", .Titulo = "Zebrar Linhas", .Tipo = tcCheck}},
        .BotoesNavegacao = false,
    };
    return d;
}

TModuloRelatorio::TModuloRelatorio(const QSqlDatabase &db)
    : TModuloCadastro(DescricaoRelatorio(), janelasRelatorio(), db)
    , Imprimir(Usuario::ImprimirRelatorio)
{
}

void TModuloRelatorio::AoCriarDM(TDMCadastro &dm)
{
    // The report-specific datasets are made whenever the base data module is, so DMRelatorio is
    // valid after any CriarDM call.
    DMRelatorio = new TDMRelatorio(database(), &dm);
}

int TModuloRelatorio::CodigoRelatorio() const
{
    // Returns 0 when there is no data module or Tab is closed. Child operations then filter and
    // write with parent 0.
    return DM() && DM()->Tab->isActive() ? DM()->Tab->value(kCodigo).toInt() : 0;
}

void TModuloRelatorio::ChamaListaRelatorio(const QString &Modulo, TDBGridC *Grade)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ChamaListaRelatorio"), [&] {
        if (FLista)
            return; // reached again from a window this list opened: it keeps its register
        // Stored before the window opens: the list factory reads ModuloRelatorio for its filter,
        // and Novo later reads DGListaModulo to load the columns.
        ModuloRelatorio = Modulo;
        DGListaModulo = Grade;
        executarJanela(Janelas().CriarLista, FLista, Descricao().Nomes.FLista, [&](TJanelaRegistro *j) {
            if (j)
                j->Modulo = kModulo;
        });
        LiberaMemoria();
    });
}

void TModuloRelatorio::Pesquisa(DataSource *ListaChamada)
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("PesquisaRelatorio"), [&] {
        executarJanela(
            Janelas().CriarPesquisa, FPesquisa, Descricao().Nomes.FPesquisa,
            [&](TJanelaRegistro *j) {
                if (!j)
                    return;
                j->CampoCodigo = kCodigo;
                j->Modulo = kModulo;
                j->ListaChamada = ListaChamada;
            },
            [&](TJanelaRegistro *j) { PesquisaPadrao(kCodigo, j ? j->codigo : 0, ListaChamada); });
        LiberaMemoria();
    });
}

void TModuloRelatorio::AbrirDetalhesRelatorio(int Codigo)
{
    CriarDM();
    TDMRelatorio *r = DMRelatorio;
    // A column still in edit is dropped before its dataset is reopened for another report.
    if (r->TabCampo->isEditing())
        r->TabCampo->cancel();
    for (DataSet *q : {r->TabCampo, r->QListaFiltro, r->QListaOrdenacao})
        TDMRelatorio::Abrir(q, Codigo);
}

void TModuloRelatorio::CarregarCampos(int Codigo, TDBGridC *Grade)
{
    CriarDM();
    QList<TColunaOrigem> colunas;
    if (Grade) {
        const DataSet *ds = Grade->dataSet();
        int v = 0;
        // v counts only visible grid columns, so each visible column takes its on-screen width
        // from the grid, while a hidden one keeps its stored Width. v advances even when the field
        // is missing, which keeps it in step with the grid. Negative widths are clamped to 0.
        for (const TColumn &c : Grade->Columns()) {
            const Field *f = ds ? ds->findField(c.FieldName) : nullptr;
            const int largura = c.Visible ? Grade->columnWidth(v++) : c.Width;
            if (!f)
                continue;
            colunas.append({f->name, f->label(), c.Visible, double(std::max(largura, 0)), f->className(),
                            f->kind == FieldKind::Currency});
        }
    }
    if (DMRelatorio->TabCampo->isEditing())
        DMRelatorio->TabCampo->cancel();
    // The columns are written to the database first, and TabCampo is reopened afterwards so it
    // shows them.
    CarregarCamposRelatorio(Codigo, colunas, database());
    TDMRelatorio::Abrir(DMRelatorio->TabCampo, Codigo);
    DMRelatorio->TabCampo->first();
}

void TModuloRelatorio::Novo(DataSource *ListaChamada)
{
    CriarDM();
    const bool ok = guarded(kModulo, kTabela, QStringLiteral("RelatorioNovo"), [&] {
        DataSet *tab = DM()->Tab;
        tab->close();
        // Opening with code 0 yields an empty set to append into. The code is read right after
        // append, so the dataset supplies it on append.
        tab->setParam(kCodigo, 0);
        tab->open();
        tab->append();
        tab->setValue(QStringLiteral("modulo"), ModuloRelatorio);
        const int codigo = tab->value(kCodigo).toInt();
        {
            // A code given back by a cancelled report may still have children of its own.
            Transacao t(database());
            // Removing leftovers, loading the columns and committing happen together: either the
            // fresh column set is written whole, or nothing is.
            ExcluirFilhosRelatorio(codigo, true, true, true, database());
            CarregarCampos(codigo, DGListaModulo);
            t.confirmar();
        }
        AbrirDetalhesRelatorio(codigo);
    });
    // The edit window opens only when every step above succeeded.
    if (ok)
        ChamaCadastro(ListaChamada);
}

void TModuloRelatorio::Alterar(DataSource *ListaChamada)
{
    CriarDM();
    bool abrir = false;
    guarded(kModulo, kTabela, QStringLiteral("RelatorioAlterar"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        if (listaVazia(lista)) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Alterada!"), TAPressioneESC);
            return;
        }
        DataSet *tab = DM()->Tab;
        tab->close();
        tab->setParam(kCodigo, lista->value(kCodigo));
        tab->open();
        // The details are loaded before the built-in check, so they are refreshed even when
        // editing is refused.
        AbrirDetalhesRelatorio(tab->value(kCodigo).toInt());
        // A report with numerorelatorio above 0 is built in: it can be neither edited nor deleted
        // here.
        if (tab->value(QStringLiteral("numerorelatorio")).toInt() > 0) {
            MostrarAlerta(kEmbutido, TAPressioneESC);
            return;
        }
        tab->edit();
        abrir = true;
    });
    if (abrir)
        ChamaCadastro(ListaChamada);
}

void TModuloRelatorio::Gravar(bool)
{
    CriarDM();
    QWidget *form = FCadastro;
    bool prosseguir = false;
    guarded(kModulo, kTabela, QStringLiteral("RelatorioGravar"), [&] {
        if (!form)
            Falhar(QStringLiteral("A janela de cadastro não está aberta."));
        // prosseguir is set only on this line, so the save goes ahead only when the required
        // fields and the duplicate-record check both pass.
        prosseguir = VerificaCamposObrigatorios(form) && VerificaRegistroExistente(kTabela, kCodigo, QString(), form);
    });
    if (!prosseguir)
        return;
    guarded(kModulo, kTabela, QStringLiteral("RelatorioGravar"), [&] {
        DataSet *tab = DM()->Tab;
        // Values still pending in the window's controls are pushed into the datasets before the
        // code is read and anything is posted.
        for (TOpcoesC *c : ControlesDoFormulario(form))
            c->gravarPendente();
        const int codigo = tab->value(kCodigo).toInt();
        {
            // The header, its history and a column still being edited land together.
            Transacao t(tab->database());
            if (DMRelatorio->TabCampo->isEditing())
                DMRelatorio->TabCampo->post();
            if (tab->isEditing()) {
                // The history entry is marked as an insertion or an alteration by Tab's state
                // before applyUpdates resets it.
                GravarHistorico(*tab, kModulo, kTabela, tab->state() == DataSetState::Insert ? thInsercao : thAlteracao,
                                0, codigo);
                tab->applyUpdates();
            }
            t.confirmar();
        }
        auto *jr = dynamic_cast<TJanelaRegistro *>(form);
        // The calling list is taken from the window before it is closed, then refreshed and
        // positioned on the saved code.
        DataSource *lista = jr ? jr->ListaChamada : nullptr;
        fecharJanela(form);
        if (lista && lista->dataSet() && lista->dataSet()->isActive()) {
            lista->dataSet()->refresh();
            lista->dataSet()->locate(kCodigo, codigo);
        }
        MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
    });
}

void TModuloRelatorio::Cancelar()
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("RelatorioCancelar"), [&] {
        DataSet *tab = DM()->Tab;
        if (DMRelatorio->TabCampo->isEditing())
            DMRelatorio->TabCampo->cancel();
        // Only a report being inserted has children written ahead of its save, by Novo, and a code
        // to return to the sequence. An edited report keeps both.
        if (tab->state() == DataSetState::Insert) {
            const int codigo = tab->value(kCodigo).toInt();
            // The new report's columns, filters and sort entries were already written.
            ExcluirFilhosRelatorio(codigo, true, true, true, database());
            AtualizaSequencia(kTabela, kCodigo, codigo, database());
        }
        tab->cancel();
        MostrarAlerta(QStringLiteral("Operação Cancelada Com Sucesso!"), TAPressioneESC);
        fecharJanela(FCadastro);
    });
}

void TModuloRelatorio::Excluir(DataSource *ListaChamada)
{
    CriarDM();
    // The false passed to guarded goes with the handling in ok's branch below: pending deletes on
    // Tab are cancelled and the module's failure message is shown.
    const bool ok = guarded(kModulo, kTabela, QStringLiteral("RelatorioExcluir"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        if (listaVazia(lista)) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Excluída!"), TAPressioneESC);
            return;
        }
        if (lista->value(QStringLiteral("numerorelatorio")).toInt() > 0) {
            MostrarAlerta(kEmbutido, TAPressioneESC);
            return;
        }
        if (!MostrarAlerta(QStringLiteral("Deseja Excluir O Registro Selecionado?"), TASimNao))
            return;
        const QVariant codigo = lista->value(kCodigo);
        DataSet *tab = DM()->Tab;
        tab->close();
        tab->setParam(kCodigo, codigo);
        tab->open();
        if (tab->isEmpty())
            Falhar(QStringLiteral("O registro %1 não foi encontrado em %2.").arg(codigo.toString(), kTabela));
        {
            Transacao t(tab->database());
            // The history is written while the row still exists, before remove. The children go in
            // the same transaction as the header.
            GravarHistorico(*tab, kModulo, kTabela, thExclusao, 0, codigo.toInt());
            tab->remove();
            tab->applyUpdates();
            ExcluirFilhosRelatorio(codigo.toInt(), true, true, true, tab->database());
            t.confirmar();
        }
        // The sequence is adjusted after the commit, and then the list moves to the row before the
        // deleted one.
        AtualizaSequencia(kTabela, kCodigo, codigo.toLongLong(), tab->database());
        reposicionar(lista, kCodigo);
    }, false);
    if (!ok) {
        if (DM() && DM()->Tab->isActive())
            DM()->Tab->cancelUpdates();
        MostrarAlerta(Descricao().MensagemFalhaExclusao, TAPressioneESC);
    }
}

// ---------------------------------------------------------------- columns tab

void TModuloRelatorio::RestaurarCampos()
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("RestaurarCampos"), [&] {
        if (!MostrarAlerta(QStringLiteral("Deseja Carregar Novamente os Campos Para Este Relatório"), TASimNao))
            return;
        // The columns are reloaded from the calling grid after confirmation; CarregarCampos drops
        // any column still in edit first.
        CarregarCampos(CodigoRelatorio(), DGListaModulo);
    });
}

void TModuloRelatorio::MarcarTodos()
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("MarcarTodos"), [&] {
        DataSet *campos = DMRelatorio->TabCampo;
        // An edit in progress is posted before the bulk update, so the database statement sees it
        // and the refresh does not discard it.
        if (campos->isEditing())
            campos->post();
        MarcarCamposRelatorio(CodigoRelatorio(), true, database());
        campos->refresh();
    });
}

void TModuloRelatorio::DesmarcarTodos()
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("DesmarcarTodos"), [&] {
        DataSet *campos = DMRelatorio->TabCampo;
        if (campos->isEditing())
            campos->post();
        MarcarCamposRelatorio(CodigoRelatorio(), false, database());
        campos->refresh();
    });
}

void TModuloRelatorio::ExcluirNaoMarcados()
{
    CriarDM();
    guarded(kModulo, kTabela, QStringLiteral("ExcluirNaoMarcados"), [&] {
        DataSet *campos = DMRelatorio->TabCampo;
        if (campos->isEditing())
            campos->post();
        ExcluirCamposNaoMarcados(CodigoRelatorio(), database());
        campos->refresh();
    });
}

void TModuloRelatorio::moverEntrada(DataSet *lista, const QString &tabela, const QString &campoCodigo, int passo,
                                    const QString &rotina)
{
    CriarDM();
    guarded(kModulo, tabela, rotina, [&] {
        if (listaVazia(lista))
            return;
        if (lista->isEditing())
            lista->post();
        // The move stops at the edges: moving up from row 1, or moving down from the last row (for
        // example row 4 of 4), does nothing.
        if (passo < 0 ? lista->recNo() <= 1 : lista->recNo() >= lista->recordCount())
            return;
        const QVariant codigo = lista->value(campoCodigo);
        // The position swap is done in the database, from the row's code, the report's code, the
        // current posicao and the step. The list is then refreshed and relocated to the same row,
        // so the selection follows the moved entry.
        MoverPosicao(tabela, campoCodigo, kCodigo, codigo.toInt(), lista->value(kCodigo).toInt(),
                     lista->value(QStringLiteral("posicao")).toInt(), passo, database());
        lista->refresh();
        lista->locate(campoCodigo, codigo);
    });
}

void TModuloRelatorio::SobeCampo()
{
    CriarDM();
    moverEntrada(DMRelatorio->TabCampo, QStringLiteral("relatoriocampo"), QStringLiteral("codrelatoriocampo"), -1,
                 QStringLiteral("SobeCampo"));
}

void TModuloRelatorio::DesceCampo()
{
    CriarDM();
    moverEntrada(DMRelatorio->TabCampo, QStringLiteral("relatoriocampo"), QStringLiteral("codrelatoriocampo"), 1,
                 QStringLiteral("DesceCampo"));
}

void TModuloRelatorio::SobeOrdenacao()
{
    CriarDM();
    moverEntrada(DMRelatorio->QListaOrdenacao, QStringLiteral("relatorioordenacao"),
                 QStringLiteral("codrelatorioordenacao"), -1, QStringLiteral("SobeOrdenacao"));
}

void TModuloRelatorio::DesceOrdenacao()
{
    CriarDM();
    moverEntrada(DMRelatorio->QListaOrdenacao, QStringLiteral("relatorioordenacao"),
                 QStringLiteral("codrelatorioordenacao"), 1, QStringLiteral("DesceOrdenacao"));
}

// ---------------------------------------------------------------- children

TModuloRelatorio::TFilho TModuloRelatorio::filhoCampo()
{
    // The TFilho fields, in order: routine module, table, key field, edit dataset, list dataset,
    // and window slot. Calculated columns live in relatoriocampo and share TabCampo with ordinary
    // columns.
    return {QStringLiteral("RelatorioCampo"), QStringLiteral("relatoriocampo"), QStringLiteral("codrelatoriocampo"),
            DMRelatorio->TabCampoCalculado, DMRelatorio->TabCampo, &FCampoCalculado};
}

TModuloRelatorio::TFilho TModuloRelatorio::filhoOrdenacao()
{
    return {QStringLiteral("relatorioordenacao"), QStringLiteral("relatorioordenacao"),
            QStringLiteral("codrelatorioordenacao"), DMRelatorio->TabOrdenacaoRelatorio, DMRelatorio->QListaOrdenacao,
            &FOrdenacaoRelatorio};
}

TModuloRelatorio::TFilho TModuloRelatorio::filhoFiltro()
{
    return {QStringLiteral("RelatorioFiltro"), QStringLiteral("relatoriofiltro"), QStringLiteral("codrelatoriofiltro"),
            DMRelatorio->TabFiltro, DMRelatorio->QListaFiltro, &FFiltro};
}

bool TModuloRelatorio::novoFilho(const TFilho &f, const QString &rotina,
                                 const std::function<void(DataSet *)> &preencher)
{
    CriarDM();
    return guarded(kModulo, f.modulo, rotina, [&] {
        if (f.lista->isEditing())
            f.lista->post();
        f.tab->close();
        // Child code 0 opens an empty set to append into. The parent parameter and the parent
        // value written into the new row both come from the open report.
        f.tab->setParam(f.campoCodigo, 0);
        f.tab->setParam(kCodigo, CodigoRelatorio());
        f.tab->open();
        f.tab->append();
        f.tab->setValue(kCodigo, CodigoRelatorio());
        // preencher sets the defaults of one child kind after the parent code is in place.
        if (preencher)
            preencher(f.tab);
    });
}

bool TModuloRelatorio::alterarFilho(const TFilho &f, const QString &rotina)
{
    CriarDM();
    bool abrir = false;
    guarded(kModulo, f.modulo, rotina, [&] {
        if (listaVazia(f.lista)) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Alterada!"), TAPressioneESC);
            return;
        }
        if (f.lista->isEditing())
            f.lista->post();
        f.tab->close();
        f.tab->setParam(f.campoCodigo, f.lista->value(f.campoCodigo));
        f.tab->setParam(kCodigo, CodigoRelatorio());
        f.tab->open();
        f.tab->edit();
        abrir = true;
    });
    // True only when the chosen row was opened for editing; the callers open the window only then.
    return abrir;
}

void TModuloRelatorio::gravarFilho(const TFilho &f, DataSource *ListaChamada,
                                   const std::function<void(DataSet *)> &antes)
{
    CriarDM();
    guarded(kModulo, f.modulo, QStringLiteral("Gravar"), [&] {
        // Without an insert or edit in progress there is nothing to save, and the window stays
        // open.
        if (!f.tab->isEditing())
            return;
        if (*f.janela)
            for (TOpcoesC *c : ControlesDoFormulario(*f.janela))
                c->gravarPendente();
        // antes fills fields derived from the choices in the window, after the controls have
        // flushed their values and before the row is applied.
        if (antes)
            antes(f.tab);
        // The code is read before applyUpdates, so the list can be relocated to the saved row.
        const QVariant codigo = f.tab->value(f.campoCodigo);
        f.tab->applyUpdates();
        // The caller's list is used when it has a dataset; otherwise the child's own list is
        // refreshed.
        DataSet *lista = ListaChamada && ListaChamada->dataSet() ? ListaChamada->dataSet() : f.lista;
        if (lista->isActive()) {
            lista->refresh();
            lista->locate(f.campoCodigo, codigo);
        }
        MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
        fecharJanela(*f.janela);
    });
}

void TModuloRelatorio::cancelarFilho(const TFilho &f)
{
    CriarDM();
    guarded(kModulo, f.modulo, QStringLiteral("Cancelar"), [&] {
        // The code is read before cancel discards the inserted row, and it is given back to the
        // table's sequence.
        if (f.tab->state() == DataSetState::Insert)
            AtualizaSequencia(f.tabela, f.campoCodigo, f.tab->value(f.campoCodigo).toLongLong(), database());
        f.tab->cancel();
        MostrarAlerta(QStringLiteral("Operação Cancelada Com Sucesso!"), TAPressioneESC);
        fecharJanela(*f.janela);
    });
}

void TModuloRelatorio::excluirFilho(const TFilho &f, const QString &rotina)
{
    CriarDM();
    // Same flow as Excluir, without history or a transaction. On failure, pending deletes on the
    // child dataset are cancelled and a fixed message is shown.
    const bool ok = guarded(kModulo, f.modulo, rotina, [&] {
        if (listaVazia(f.lista)) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Excluída!"), TAPressioneESC);
            return;
        }
        if (!MostrarAlerta(QStringLiteral("Deseja Excluir O Registro Selecionado?"), TASimNao))
            return;
        if (f.lista->isEditing())
            f.lista->post();
        const QVariant codigo = f.lista->value(f.campoCodigo);
        f.tab->close();
        f.tab->setParam(f.campoCodigo, codigo);
        f.tab->setParam(kCodigo, CodigoRelatorio());
        f.tab->open();
        if (f.tab->isEmpty())
            Falhar(QStringLiteral("O registro %1 não foi encontrado em %2.").arg(codigo.toString(), f.tabela));
        f.tab->remove();
        f.tab->applyUpdates();
        AtualizaSequencia(f.tabela, f.campoCodigo, codigo.toLongLong(), database());
        reposicionar(f.lista, f.campoCodigo);
    }, false);
    if (!ok) {
        if (f.tab->isActive())
            f.tab->cancelUpdates();
        MostrarAlerta(kFalhaFilho, TAPressioneESC);
    }
}

void TModuloRelatorio::chamarFilho(const TFilho &f, const FabricaJanela &fabrica, const QString &nome,
                                   const QString &rotina)
{
    guarded(kModulo, f.modulo, rotina, [&] {
        // The child window is opened with no calling list of its own.
        executarJanela(fabrica, *f.janela, nome, [&](TJanelaRegistro *j) {
            if (j)
                j->ListaChamada = nullptr;
        });
        LiberaMemoria();
    });
}

void TModuloRelatorio::mostrarCampoCalculado(const TFilho &f)
{
    // The lookup list is opened for the current report before the window is built, so the combo's
    // list source has the report's own fields.
    TDMRelatorio::Abrir(DMRelatorio->QListaCampoCalcular, CodigoRelatorio());
    chamarFilho(f,
                fabricaFilho<TFCadastroCampoCalculado>(
                    *this, f.tab, f.tabela, f.campoCodigo, [this](DataSource *l) { CampoCalculadoGravar(l); },
                    [this] { CampoCalculadoCancelar(); },
                    [this](TFCadastroCampoCalculado *w) { w->DBLookupComboBoxC1->setListSource(DMRelatorio->DSListaCampoCalcular); }),
                QStringLiteral("TFCadastroCampoCalculado"), QStringLiteral("ChamaCadastroCampoCalculado"));
}

void TModuloRelatorio::mostrarOrdenacao(const TFilho &f)
{
    TDMRelatorio::Abrir(DMRelatorio->QListaCamposOrdenacao, CodigoRelatorio());
    chamarFilho(f,
                fabricaFilho<TFCadastroOrdenacaoRelatorio>(
                    *this, f.tab, f.tabela, f.campoCodigo, [this](DataSource *l) { OrdenacaoRelatorioGravar(l); },
                    [this] { OrdenacaoRelatorioCancelar(); },
                    [this](TFCadastroOrdenacaoRelatorio *w) { w->DBLookupComboBoxC1->setListSource(DMRelatorio->DSListaCamposOrdenacao); }),
                QStringLiteral("TFCadastroOrdenacaoRelatorio"), QStringLiteral("ChamaCadastroOrdenacaoRelatorio"));
}

void TModuloRelatorio::mostrarFiltro(const TFilho &f)
{
    TDMRelatorio::Abrir(DMRelatorio->QListaCamposFiltro, CodigoRelatorio());
    chamarFilho(f,
                fabricaFilho<TFCadastroFiltro>(
                    *this, f.tab, f.tabela, f.campoCodigo, [this](DataSource *l) { FiltroGravar(l); },
                    [this] { FiltroCancelar(); },
                    [this](TFCadastroFiltro *w) { w->DBLookupComboBoxC1->setListSource(DMRelatorio->DSListaCamposFiltro); }),
                QStringLiteral("TFCadastroFiltro"), QStringLiteral("ChamaCadastroFiltro"));
}

// ---------------------------------------------------------------- calculated columns

void TModuloRelatorio::CampoCalculadoNovo()
{
    CriarDM();
    const TFilho f = filhoCampo();
    const bool ok = novoFilho(f, QStringLiteral("CampoCalculadoNovo"), [&](DataSet *tab) {
        // A new calculated column starts as type Calculado with width 64, placed after the
        // report's last column.
        tab->setValue(QStringLiteral("tipocampo"), QStringLiteral("Calculado"));
        tab->setValue(QStringLiteral("largura"), 64);
        tab->setValue(QStringLiteral("posicao"), ProximaPosicaoCampo(CodigoRelatorio(), database()));
    });
    if (!ok)
        return;
    mostrarCampoCalculado(f);
}

void TModuloRelatorio::CampoCalculadoAlterar()
{
    CriarDM();
    const TFilho f = filhoCampo();
    // Only Calculado rows may be edited here. An empty list passes this check, and alterarFilho
    // then shows its own message.
    if (!listaVazia(f.lista) && f.lista->value(QStringLiteral("tipocampo")).toString() != QLatin1String("Calculado")) {
        MostrarAlerta(QStringLiteral("Apenas Campo Calculado Pode Ser Alterado!"), TAPressioneESC);
        return;
    }
    if (!alterarFilho(f, QStringLiteral("CampoCalculadoAlterar")))
        return;
    mostrarCampoCalculado(f);
}

void TModuloRelatorio::CampoCalculadoExcluir()
{
    CriarDM();
    excluirFilho(filhoCampo(), QStringLiteral("CampoCalculadoExcluir"));
}

void TModuloRelatorio::CampoCalculadoGravar(DataSource *ListaChamada)
{
    CriarDM();
    gravarFilho(filhoCampo(), ListaChamada, {});
}

void TModuloRelatorio::CampoCalculadoCancelar()
{
    CriarDM();
    cancelarFilho(filhoCampo());
}

// ---------------------------------------------------------------- sort entries

void TModuloRelatorio::OrdenacaoRelatorioNovo()
{
    CriarDM();
    const TFilho f = filhoOrdenacao();
    const bool ok = novoFilho(f, QStringLiteral("OrdenacaoRelatorioNovo"), [&](DataSet *tab) {
        // A new sort entry takes the next position after the report's existing sort entries.
        tab->setValue(QStringLiteral("posicao"), ProximaPosicaoOrdenacao(CodigoRelatorio(), database()));
    });
    if (!ok)
        return;
    mostrarOrdenacao(f);
}

void TModuloRelatorio::OrdenacaoRelatorioAlterar()
{
    CriarDM();
    const TFilho f = filhoOrdenacao();
    if (!alterarFilho(f, QStringLiteral("OrdenacaoRelatorioAlterar")))
        return;
    mostrarOrdenacao(f);
}

void TModuloRelatorio::OrdenacaoRelatorioExcluir()
{
    CriarDM();
    excluirFilho(filhoOrdenacao(), QStringLiteral("OrdenacaoRelatorioExcluir"));
}

void TModuloRelatorio::OrdenacaoRelatorioGravar(DataSource *ListaChamada)
{
    CriarDM();
    gravarFilho(filhoOrdenacao(), ListaChamada, [this](DataSet *tab) {
        DataSet *campos = DMRelatorio->QListaCamposOrdenacao;
        // The caption of the chosen field is copied from the lookup list; if the field is not
        // found there, the row's caption is left as it was.
        if (campos->isActive() && campos->locate(QStringLiteral("campo"), tab->value(QStringLiteral("campo"))))
            tab->setValue(QStringLiteral("caption"), campos->value(QStringLiteral("caption")));
    });
}

void TModuloRelatorio::OrdenacaoRelatorioCancelar()
{
    CriarDM();
    cancelarFilho(filhoOrdenacao());
}

// ---------------------------------------------------------------- filters

void TModuloRelatorio::FiltroNovo()
{
    CriarDM();
    const TFilho f = filhoFiltro();
    if (!novoFilho(f, QStringLiteral("FiltroNovo"), {}))
        return;
    mostrarFiltro(f);
}

void TModuloRelatorio::FiltroAlterar()
{
    CriarDM();
    const TFilho f = filhoFiltro();
    if (!alterarFilho(f, QStringLiteral("FiltroAlterar")))
        return;
    mostrarFiltro(f);
}

void TModuloRelatorio::FiltroExcluir()
{
    CriarDM();
    excluirFilho(filhoFiltro(), QStringLiteral("FiltroExcluir"));
}

void TModuloRelatorio::FiltroGravar(DataSource *ListaChamada)
{
    CriarDM();
    // The filter window is looked up before saving. Its default value is written only while that
    // window exists, and the caption and field type are copied from the lookup list.
    auto *janela = qobject_cast<TFCadastroFiltro *>(FFiltro.data());
    gravarFilho(filhoFiltro(), ListaChamada, [this, janela](DataSet *tab) {
        DataSet *campos = DMRelatorio->QListaCamposFiltro;
        if (campos->isActive() && campos->locate(QStringLiteral("campo"), tab->value(QStringLiteral("campo")))) {
            tab->setValue(QStringLiteral("caption"), campos->value(QStringLiteral("caption")));
            tab->setValue(QStringLiteral("tipocampo"), campos->value(QStringLiteral("tipocampo")));
        }
        if (janela)
            tab->setValue(QStringLiteral("valorpadrao"), janela->ValorPadrao());
    });
}

void TModuloRelatorio::FiltroCancelar()
{
    CriarDM();
    cancelarFilho(filhoFiltro());
}

TModuloRelatorio &ModuloRelatorio()
{
    // Created on the first call; the windows' callbacks hold references to this object.
    static TModuloRelatorio *m = new TModuloRelatorio; // lives as long as the program's connection
    return *m;
}
