/*
 * Two register modules for user sort orders. The first holds the named orders, kept per register
 * name (modulo) in table ordenacao. The second holds each order's columns in ordenacaocampo, tied
 * to their order by codordenacao. The window factories connect each window's buttons to module
 * methods through callbacks that hold the module by reference, which stays valid because both
 * modules are never destroyed. The orders module remembers the origin register and grid, and new
 * orders take that register name. The columns module offers the origin grid's visible columns as
 * choices and keeps each order's columns numbered by posicao for the up and down moves.
 */
#include "shell/usuario/moduloordenacao.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/processos.h"
#include "core/dados/camposordenacao.h"
#include "core/dados/consultahistorico.h"
#include "core/dados/listavalores.h"
#include "core/dados/transacao.h"
#include "core/dados/historico.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/usuario/cadastrocampos_ordenacao.h"
#include "shell/usuario/cadastroordenacao.h"
#include "shell/usuario/listacampos_ordenacao.h"
#include "shell/usuario/listaordenacao.h"

namespace {

// The register windows of the orders: the standard history, the orders list and the order's
// register window of their own.
TJanelasCadastro janelasOrdenacao()
{
    // The standard windows for this description are the starting point; only the list and register
    // factories are replaced.
    TJanelasCadastro j = JanelasPadrao(DescricaoOrdenacao());
    j.CriarLista = [](TModuloCadastro &m) -> QDialog * {
        auto &mo = static_cast<TModuloOrdenacao &>(m);
        auto *w = new TFListaOrdenacao;
        w->DGLista->setDataSource(m.DM()->DSLista);
        w->ModuloOrigem = mo.ModuloOrigem;
        w->DGListaOrigem = mo.DGListaOrigem;
        // This binds the :modulo parameter that SqlLista filters on, so the list shows only the
        // orders of the register that opened it.
        w->Parametros[1] = {QStringLiteral("modulo"), mo.ModuloOrigem};
        // The callbacks hold a reference to the module. It stays valid because the module returned
        // by ModuloOrdenacao() is never deleted.
        w->AoNovo = [&m](DataSource *ds) { m.Novo(ds); };
        w->AoAlterar = [&m](DataSource *ds) { m.Alterar(ds); };
        w->AoExcluir = [&m](DataSource *ds) { m.Excluir(ds); };
        w->AoHistorico = [&m](DataSource *ds) { m.ChamaHistorico(ds); };
        return w;
    };
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        auto &mo = static_cast<TModuloOrdenacao &>(m);
        auto *w = new TFCadastroOrdenacao;
        w->DSTabela->setDataSet(m.DM()->Tab);
        w->DGListaOrigem = mo.DGListaOrigem;
        w->AoGravar = [&m](bool fechar) { m.Gravar(fechar); };
        w->AoCancelar = [&m] { m.Cancelar(); };
        return w;
    };
    return j;
}

// The columns get only a register-window factory. Their list is the TFListaCampos_Ordenacao that
// ChamaListaCampos_Ordenacao embeds, not a window made here.
TJanelasCadastro janelasCampos_Ordenacao()
{
    TJanelasCadastro j;
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        auto &mc = static_cast<TModuloCampos_Ordenacao &>(m);
        auto *w = new TFCadastroCampos_Ordenacao;
        w->DSTabela->setDataSet(m.DM()->Tab);
        // The field picker reads DSCamposGrid, which MontarCamposGrid fills from the origin grid
        // before this window opens.
        w->DBLookupComboBoxC1->setListSource(mc.DSCamposGrid);
        w->Tabela = m.Tabela();
        w->CampoCodigo = m.CampoCodigo();
        // Saving goes through GravarCampo, which first copies the chosen column's current title
        // into caption.
        w->AoGravar = [&mc](DataSource *lista) { mc.GravarCampo(lista); };
        w->AoCancelar = [&m] { m.Cancelar(); };
        return w;
    };
    return j;
}

} // namespace

const TDescricaoCadastro &DescricaoOrdenacao()
{
    // Both descriptions are function-local statics, built on the first call and then shared by
    // every caller.
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloOrdenacao", "TDMOrdenacao", "QListaOrdenacao", "DSListaOrdenacao", "TabOrdenacao", "",
                  "QListaLoockupOrdenacao", "DSListaLoockupOrdenacao", "QHistoricoRegistroOrdenacao", "",
                  "TFListaOrdenacao", "TFCadastroOrdenacao", "", "TFHistoricoOrdenacao"},
        .Modulo = "Ordenacao", .Tabela = "ordenacao", .CampoCodigo = "codordenacao", .Titulo = "Ordenação Filtro",
        .SqlLista = "Select op.codordenacao, op.nomeordenacao, op.posicionainiciolista From ordenacao op "
                    "where op.modulo =:modulo",
        .SqlRegistro = "select op.codordenacao, op.modulo, op.nomeordenacao, op.posicionainiciolista from ordenacao op "
                       "where op.codordenacao = :codordenacao",
        .SqlLookup = "select op.codordenacao, op.nomeordenacao from ordenacao op order by op.nomeordenacao",
        .CampoLookup = "nomeordenacao",
        .SqlHistorico = SqlHistoricoRegistro("ordenacao", "codordenacao", "nomeordenacao", 200),
        .CampoHistorico = "nomeordenacao", .TamanhoHistorico = 35,
        .Colunas = {{.name = "codordenacao", .label = "Código", .width = 10},
                    {.name = "modulo", .label = "Módulo"},
                    {.name = "nomeordenacao", .label = "Nome Ordenação", .width = 50},
                    {.name = "posicionainiciolista", .label = "Posicionar no Início da Lista", .width = 5}},
        .Campos = {{.Coluna = "codordenacao", .Titulo = "Código", .Tipo = tcInteiro, .Obrigatorio = true,
                    .SomenteNumeros = true, .Habilitado = false},
                   {.Coluna = "nomeordenacao", .Titulo = "Nome Ordenação", .Obrigatorio = true, .VerificaDuplicado = true},
                   {.Coluna = "posicionainiciolista", .Titulo = "Posicionar no Início da Lista", .Tipo = tcCheck}},
        .BotoesNavegacao = false,
    };
    return d;
}

const TDescricaoCadastro &DescricaoCampos_Ordenacao()
{
    // Both statements start from the same select. The register statement needs the column code and
    // the parent order code, so every open of Tab below sets both parameters.
    static const QString colunas = QStringLiteral(
        "select opc.codordenacaocampo, opc.codordenacao, opc.campo, opc.caption, opc.decrescente, opc.posicao "
        "from ordenacaocampo opc");
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloCampos_Ordenacao", "TDMCampos_Ordenacao", "QListaCampos_Ordenacao",
                  "DSListaCampos_Ordenacao", "TabCampos_Ordenacao", "", "", "", "", "", "TFListaCampos_Ordenacao",
                  "TFCadastroCampos_Ordenacao", "", ""},
        .Modulo = "Campos_Ordenacao", .Tabela = "ordenacaocampo", .CampoCodigo = "codordenacaocampo",
        .CampoPai = "codordenacao", .Titulo = "Campos Ordenação",
        .SqlLista = colunas + " where opc.codordenacao = :codordenacao order by posicao",
        .SqlRegistro = colunas + " where opc.codordenacaocampo = :codordenacaocampo and opc.codordenacao = :codordenacao",
        .Colunas = {{.name = "codordenacaocampo", .label = "Código", .visible = false},
                    {.name = "codordenacao", .label = "Ordenação", .visible = false},
                    {.name = "campo", .label = "Campo", .visible = false},
                    {.name = "caption", .label = "Coluna", .width = 25},
                    {.name = "decrescente", .label = "Decrescente"},
                    {.name = "posicao", .label = "Sequência"}},
        .MensagemFalhaExclusao = "Não Foi Possível Excluir O Registro Selecionado!",
    };
    return d;
}

// ---------------------------------------------------------------- orders

TModuloOrdenacao::TModuloOrdenacao(const QSqlDatabase &db)
    : TModuloCadastro(DescricaoOrdenacao(), janelasOrdenacao(), db)
{
}

void TModuloOrdenacao::ChamaListaOrdenacao(const QString &Origem, TDBGridC *GradeOrigem)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("ChamaListaOrdenacao"), [&] {
        // Reached again from a window this list opened (a report list's "Ordenação"): the
        // list on screen keeps its register.
        if (FLista)
            return;
        // These are kept on the module so that Novo and the windows built by the factories use the
        // origin register and grid.
        ModuloOrigem = Origem;
        DGListaOrigem = GradeOrigem;
        executarJanela(Janelas().CriarLista, FLista, Descricao().Nomes.FLista, [&](TJanelaRegistro *j) {
            if (j)
                j->Modulo = Modulo();
        });
        // This is reached only after executarJanela returns, since the list is modal.
        LiberaMemoria();
    });
}

void TModuloOrdenacao::Novo(DataSource *ListaChamada)
{
    CriarDM();
    const bool ok = guarded(Modulo(), Tabela(), QStringLiteral("Novo"), [&] {
        DataSet *tab = DM()->Tab;
        tab->close();
        // Opening Tab with code 0 gives an empty set to append into. The new order is stamped with
        // ModuloOrigem so it belongs to the register whose list opened it.
        tab->setParam(CampoCodigo(), 0);
        tab->open();
        tab->append();
        tab->setValue(QStringLiteral("modulo"), ModuloOrigem);
    });
    // The register window opens only if preparing the record raised no failure.
    if (ok)
        ChamaCadastro(ListaChamada);
}

void TModuloOrdenacao::Gravar(bool)
{
    CriarDM();
    // There is nothing to save when the register window is gone, or when Tab is neither inserting
    // nor editing.
    QWidget *form = FCadastro;
    if (!form)
        return;
    DataSet *tab = DM()->Tab;
    if (!tab->isEditing())
        return;
    bool prosseguir = false;
    guarded(Modulo(), Tabela(), QStringLiteral("Gravar"), [&] {
        // If guarded catches a failure, prosseguir stays false and the save is skipped.
        prosseguir = VerificaCamposObrigatorios(form) && VerificaRegistroExistente(Tabela(), CampoCodigo(), QString(), form);
    });
    if (!prosseguir)
        return;
    auto *jr = dynamic_cast<TJanelaRegistro *>(form);
    // The header is saved and the window stays open: the columns are added next.
    GravaCadastro(jr ? jr->ListaChamada : nullptr, Modulo(), Tabela(), tab, CampoCodigo(), form, false);
    // Tab leaving edit mode is taken as the sign that the save went through, so the success alert
    // appears only then.
    if (!tab->isEditing())
        MostrarAlerta(QStringLiteral("Operação realizada com sucesso!"), TAPressioneESC);
}

// ---------------------------------------------------------------- columns of an order

TModuloCampos_Ordenacao::TModuloCampos_Ordenacao(const QSqlDatabase &db)
    : TModuloCadastro(DescricaoCampos_Ordenacao(), janelasCampos_Ordenacao(), db)
{
}

void TModuloCampos_Ordenacao::AoCriarDM(TDMCadastro &dm)
{
    // QCamposGrid is a read-only in-memory list parented to the data module. Each row holds a
    // field name (campo) and the title shown for it (caption), and MontarCamposGrid fills it.
    QCamposGrid = new DataSet(&dm, database());
    QCamposGrid->setObjectName(QStringLiteral("QCamposGrid"));
    QCamposGrid->setReadOnly(true);
    QCamposGrid->setFieldMeta({{.name = "campo", .label = "Campo"}, {.name = "caption", .label = "Coluna"}});
    DSCamposGrid = new DataSource(&dm, QCamposGrid);
    DSCamposGrid->setObjectName(QStringLiteral("DSCamposGrid"));
}

void TModuloCampos_Ordenacao::ChamaListaCampos_Ordenacao(QWidget *Panel, int CodigoPai, DataSource *DSPai,
                                                        TDBGridC *DGListaOrigem)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("ChamaListaCampos_Ordenacao"), [&] {
        // The embedded list is made once and reused. Its grid is bound to the module's list source
        // only at creation.
        if (!FListaCampos) {
            FListaCampos = new TFListaCampos_Ordenacao;
            FListaCampos->DGLista->setDataSource(DM()->DSLista);
        }
        // Parent code, parent source and origin grid are reset on every call, so the list follows
        // the order the register window shows now.
        FListaCampos->CodigoPai = CodigoPai;
        FListaCampos->CampoPai = DescricaoCampos_Ordenacao().CampoPai;
        FListaCampos->DSPai = DSPai;
        FListaCampos->DGListaOrigem = DGListaOrigem;
        // The grid is captured as a QPointer, so a grid destroyed later reaches NovoCampo and
        // AlterarCampo as null instead of as a dangling pointer.
        const QPointer<TDBGridC> origem(DGListaOrigem);
        FListaCampos->AoNovo = [this, origem](DataSource *ds, int pai) { NovoCampo(ds, pai, origem); };
        FListaCampos->AoAlterar = [this, origem](DataSource *ds, int pai) { AlterarCampo(ds, pai, origem); };
        FListaCampos->AoExcluir = [this](DataSource *ds, int pai) { ExcluirCampo(ds, pai); };
        FListaCampos->AoSubir = [this](DataSource *ds) { SubirCampo(ds); };
        FListaCampos->AoDescer = [this](DataSource *ds) { DescerCampo(ds); };
        FListaCampos->Embutir(Panel);
    });
}

void TModuloCampos_Ordenacao::LiberaListaCampos_Ordenacao()
{
    // Deleting a null pointer does nothing, so calling this when the list was never made, or is
    // already gone, is harmless.
    delete FListaCampos.data();
}

// The next posicao is the highest stored value plus one. It is 1 when the order has no columns or
// its highest value is zero or less. Example: positions 1, 2 and 5 give 6, so gaps are not reused.
int TModuloCampos_Ordenacao::NumeroProximaSequencia(int CodOrdenacao)
{
    const std::optional<int> maior = MaiorPosicao(Tabela(), Descricao().CampoPai, CodOrdenacao, database());
    return !maior || *maior <= 0 ? 1 : *maior + 1;
}

void TModuloCampos_Ordenacao::NovoCampo(DataSource *ListaChamada, int CodigoPai, TDBGridC *DGListaOrigem)
{
    CriarDM();
    const bool ok = guarded(Modulo(), Tabela(), QStringLiteral("Campos_OrdenacaoNovo"), [&] {
        DataSet *tab = DM()->Tab;
        tab->close();
        // As for a new order, code 0 makes Tab open empty. The parent code is also bound because
        // SqlRegistro filters on it.
        tab->setParam(CampoCodigo(), 0);
        tab->setParam(Descricao().CampoPai, CodigoPai);
        tab->open();
        tab->append();
        tab->setValue(Descricao().CampoPai, CodigoPai);
        tab->setValue(QStringLiteral("posicao"), NumeroProximaSequencia(CodigoPai));
    });
    if (ok)
        ChamaCadastroCampos_Ordenacao(ListaChamada, CodigoPai, DGListaOrigem);
}

void TModuloCampos_Ordenacao::AlterarCampo(DataSource *ListaChamada, int CodigoPai, TDBGridC *DGListaOrigem)
{
    CriarDM();
    bool abrir = false;
    guarded(Modulo(), Tabela(), QStringLiteral("Campos_OrdenacaoAlterar"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        // Without a current row in the calling list there is nothing to edit: the alert is shown
        // and abrir stays false, so no window opens.
        if (!lista || !lista->isActive() || lista->isEmpty()) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Alterada!"), TAPressioneESC);
            return;
        }
        DataSet *tab = DM()->Tab;
        tab->close();
        // The record is reread by its own code and its parent, matching the two parameters of
        // SqlRegistro.
        tab->setParam(CampoCodigo(), lista->value(CampoCodigo()));
        tab->setParam(Descricao().CampoPai, CodigoPai);
        tab->open();
        tab->edit();
        abrir = true;
    });
    if (abrir)
        ChamaCadastroCampos_Ordenacao(ListaChamada, CodigoPai, DGListaOrigem);
}

void TModuloCampos_Ordenacao::ExcluirCampo(DataSource *ListaChamada, int CodigoPai)
{
    CriarDM();
    const bool ok = guarded(Modulo(), Tabela(), QStringLiteral("Campos_OrdenacaoExcluir"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        if (!lista || !lista->isActive() || lista->isEmpty()) {
            MostrarAlerta(QStringLiteral("Não Existe Informação A Ser Excluída!"), TAPressioneESC);
            return;
        }
        // A "No" answer returns normally, so no failure message follows.
        if (!MostrarAlerta(QStringLiteral("Deseja Excluir O Registro Selecionado?"), TASimNao))
            return;
        const QVariant codigo = lista->value(CampoCodigo());
        DataSet *tab = DM()->Tab;
        tab->close();
        tab->setParam(CampoCodigo(), codigo);
        tab->setParam(Descricao().CampoPai, CodigoPai);
        tab->open();
        // A record missing from the table is treated as a failure of the deletion.
        if (tab->isEmpty())
            Falhar(QStringLiteral("O registro %1 não foi encontrado em %2.").arg(codigo.toString(), Tabela()));
        {
            // The history entry and the removal share one Transacao, which is confirmed after
            // applyUpdates.
            Transacao t(tab->database());
            GravarHistorico(*tab, Modulo(), Tabela(), thExclusao, 0, codigo.toInt());
            tab->remove();
            tab->applyUpdates();
            t.confirmar();
        }
        AtualizaSequencia(Tabela(), CampoCodigo(), codigo.toLongLong(), tab->database());
        // The list is refreshed and the cursor returned to the row before the deleted one. With
        // one row or none, there is no earlier row to go to. Example: deleting the 3rd of 5 rows
        // moves to the 2nd, reads its code, refreshes, and locates that code.
        if (lista->recordCount() <= 1) {
            lista->refresh();
        } else {
            lista->prior();
            const QVariant anterior = lista->value(CampoCodigo());
            lista->refresh();
            lista->locate(CampoCodigo(), anterior);
        }
    }, false);
    // On failure, pending changes on Tab are dropped and the register's own failure message is
    // shown.
    if (!ok) {
        if (DM() && DM()->Tab->isActive())
            DM()->Tab->cancelUpdates();
        MostrarAlerta(Descricao().MensagemFalhaExclusao, TAPressioneESC);
    }
}

void TModuloCampos_Ordenacao::GravarCampo(DataSource *ListaChamada)
{
    CriarDM();
    DataSet *tab = DM()->Tab;
    const bool ok = guarded(Modulo(), Tabela(), QStringLiteral("Gravar"), [&] {
        // There is nothing to save unless the record is being inserted or edited.
        if (!tab->isEditing())
            return;
        // The caption the chosen column has now in the origin grid.
        const QString campo = tab->value(QStringLiteral("campo")).toString();
        // If the chosen field is no longer among the origin grid's visible columns, the caption
        // already on the record is kept.
        if (QCamposGrid->isActive() && QCamposGrid->locate(QStringLiteral("campo"), campo))
            tab->setValue(QStringLiteral("caption"), QCamposGrid->value(QStringLiteral("caption")));
    });
    if (ok)
        GravaCadastro(ListaChamada, Modulo(), Tabela(), tab, CampoCodigo(), FCadastro, true);
}

void TModuloCampos_Ordenacao::ChamaCadastroCampos_Ordenacao(DataSource *ListaChamada, int CodigoPai,
                                                           TDBGridC *DGListaOrigem)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("ChamaCadastroCampos_Ordenacao"), [&] {
        // The choices are rebuilt from the origin grid on every open, so they follow its current
        // visible columns and titles.
        MontarCamposGrid(DGListaOrigem);
        executarJanela(Janelas().CriarCadastro, FCadastro, Descricao().Nomes.FCadastro, [&](TJanelaRegistro *j) {
            // The calling list and the parent's code and field name are handed to the window
            // through this callback.
            if (auto *w = dynamic_cast<TFCadastroCampos_Ordenacao *>(j)) {
                w->ListaChamada = ListaChamada;
                w->CodigoPai = CodigoPai;
                w->CampoPai = Descricao().CampoPai;
            }
        });
        LiberaMemoria();
    });
}

void TModuloCampos_Ordenacao::MontarCamposGrid(TDBGridC *DGListaOrigem)
{
    CriarDM();
    guarded(Modulo(), Tabela(), QStringLiteral("MontarCamposGrid"), [&] {
        QList<QStringList> linhas;
        const DataSet *ds = DGListaOrigem ? DGListaOrigem->dataSet() : nullptr;
        // A null grid adds no rows, so the picker ends up empty.
        for (int v = 0; DGListaOrigem && v < DGListaOrigem->visibleColumnCount(); ++v) {
            const TColumn *c = DGListaOrigem->visibleColumn(v);
            if (!c || c->FieldName.isEmpty())
                continue;
            const Field *f = ds ? ds->findField(c->FieldName) : nullptr;
            // The title is the field's label when the data set has that field, otherwise the
            // column caption. Sort arrow marks are stripped so they do not show in the picker.
            // Example: a column on field nome captioned with an ascending arrow gives the row
            // (nome, Nome).
            QString titulo = f ? f->label() : c->Caption;
            titulo.remove(TDBGridC::SetaAsc).remove(TDBGridC::SetaDesc);
            linhas.append({c->FieldName, titulo});
        }
        // The index is cleared before refilling and set to caption afterwards, so the picker lists
        // the columns by title.
        QCamposGrid->setIndexFieldNames(QString());
        PreencherListaValores(QCamposGrid, {QStringLiteral("campo"), QStringLiteral("caption")}, linhas);
        QCamposGrid->setIndexFieldNames(QStringLiteral("caption"));
    });
}

// This is shared by both moves: a passo of -1 moves the current column up, and 1 moves it down.
// MoverPosicao changes posicao in the table using the row's code, parent and current position.
void TModuloCampos_Ordenacao::mover(DataSource *Lista, int passo, const QString &rotina)
{
    guarded(Modulo(), Tabela(), rotina, [&] {
        DataSet *lista = Lista ? Lista->dataSet() : nullptr;
        if (!lista || !lista->isActive() || lista->isEmpty())
            return;
        // A row already first cannot move up, and one already last cannot move down. Example: with
        // 4 rows, moving down from row 4 does nothing.
        if (passo < 0 ? lista->recNo() <= 1 : lista->recNo() >= lista->recordCount())
            return;
        const QVariant codigo = lista->value(CampoCodigo());
        MoverPosicao(Tabela(), CampoCodigo(), Descricao().CampoPai, codigo.toInt(),
                     lista->value(Descricao().CampoPai).toInt(), lista->value(QStringLiteral("posicao")).toInt(), passo,
                     lista->database());
        // The refresh shows the new order, and locating by the saved code keeps the cursor on the
        // column that moved.
        lista->refresh();
        lista->locate(CampoCodigo(), codigo);
    });
}

void TModuloCampos_Ordenacao::SubirCampo(DataSource *Lista)
{
    mover(Lista, -1, QStringLiteral("SubirCampo"));
}

void TModuloCampos_Ordenacao::DescerCampo(DataSource *Lista)
{
    mover(Lista, 1, QStringLiteral("DescerCampo"));
}

TModuloOrdenacao &ModuloOrdenacao()
{
    static TModuloOrdenacao *m = new TModuloOrdenacao; // lives as long as the program's connection
    return *m;
}

TModuloCampos_Ordenacao &ModuloCampos_Ordenacao()
{
    // Like ModuloOrdenacao, this is created on the first call and never deleted, which keeps the
    // references held by the window callbacks valid.
    static TModuloCampos_Ordenacao *m = new TModuloCampos_Ordenacao;
    return *m;
}
