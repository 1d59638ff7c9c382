/*
 * Builds a search window over a grid, with a tab control for simple search, advanced search and
 * filters, and a column of command buttons beside it. On show, the window resets codigo and the
 * search fields, saves the data set's SQL, reopens the list with its parameters, and picks a sort
 * column so the simple-search label can name the columns being searched. Typing, Pesquisar or
 * Enter filters DSPesquisa through PesquisaFiltrarLista. Confirmar, or Enter in the grid, stores
 * the current row's code in codigo and closes; Esc or an empty list leaves 0. On close, the filter
 * is dropped, the calling list is refreshed when its row count differs, and the saved SQL is
 * restored.
 */
#include "shell/janelas/pesquisapadrao.h"

#include "core/dados/listacolunas.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/pesquisafiltro.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Places a label at x, y and sizes it to its text; callers set an object name only where they keep
// the label.
QLabel *Rotulo(QWidget *pai, const QString &texto, int x, int y)
{
    auto *l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A control of a page, named nome, placed at geometria.
template <class T>
T *Controle(QWidget *pagina, const QString &nome, const QRect &geometria)
{
    auto *c = new T(pagina);
    c->setObjectName(nome);
    c->setGeometry(geometria);
    return c;
}

// The page is created without a parent, and addTab makes the tab widget its owner.
QWidget *Pagina(QTabWidget *abas, const QString &nome, const QString &titulo)
{
    auto *p = new QWidget;
    p->setObjectName(nome);
    abas->addTab(p, titulo);
    return p;
}
} // namespace

TFPesquisaPadrao::TFPesquisaPadrao(QWidget *parent)
    : TJanelaGrade(QStringLiteral("TFPesquisaPadrao"), parent, BordaFerramenta)
{
    // FormShow resizes to this same 917 by 482 on every show, so a size left from the last use is
    // dropped.
    Apresentar(QStringLiteral("FPesquisaPadrao"), QStringLiteral("FPesquisaPadrao"), QSize(917, 482));
    CentralizarAoMostrar = true;

    // Panel2 is stacked first and holds the grid; Panel1 is stacked after it and holds the tabs
    // and the command buttons.
    QVBoxLayout *layout = PilhaSemMargem(this);
    Panel2 = EmpilharPainel(layout, QStringLiteral("Panel2"));
    MontarGrade(Panel2, QStringLiteral("DGListaDblClick"));
    Panel1 = EmpilharPainel(layout, QStringLiteral("Panel1"), 88);

    PcTipoPesquisa = new QTabWidget(Panel1);
    PcTipoPesquisa->setObjectName(QStringLiteral("PcTipoPesquisa"));
    // At 598 wide the tabs end before the first command button, which sits at x 605; the buttons
    // follow in steps of 57.
    PcTipoPesquisa->setGeometry(1, 1, 598, 86);

    TabPesquisaSimples = Pagina(PcTipoPesquisa, QStringLiteral("TabPesquisaSimples"), QStringLiteral("Simples"));
    lbPesquisaSimples = Rotulo(TabPesquisaSimples, QStringLiteral("Pesquisas Simples"), 8, 2);
    lbPesquisaSimples->setObjectName(QStringLiteral("lbPesquisaSimples"));
    edtPesquisaSimples = Controle<QLineEdit>(TabPesquisaSimples, QStringLiteral("edtPesquisaSimples"), QRect(8, 18, 574, 21));
    Rotulo(TabPesquisaSimples, QStringLiteral("* Selecione a coluna a ser pesquisada."), 8, 42);

    TabPesquisaAvancada = Pagina(PcTipoPesquisa, QStringLiteral("TabPesquisaAvancada"), QStringLiteral("Avançada"));
    Rotulo(TabPesquisaAvancada, QStringLiteral("Pesquisas Avançada"), 8, 2);
    edtPesquisaAvancada = Controle<QLineEdit>(TabPesquisaAvancada, QStringLiteral("edtPesquisaAvancada"), QRect(8, 18, 338, 21));
    Rotulo(TabPesquisaAvancada, QStringLiteral("Ordenação Personalizada"), 352, 2);
    PrepararOrdenacao(Controle<TDBLookupComboBoxC>(TabPesquisaAvancada, QStringLiteral("dblOrdenacao"), QRect(352, 18, 230, 21)));
    Rotulo(TabPesquisaAvancada, QStringLiteral("* Digite a informação a ser pesquisada em todos os campos e aperte ENTER."), 8, 42);

    TabFiltro = Pagina(PcTipoPesquisa, QStringLiteral("TabFiltro"), QStringLiteral("Filtro"));
    // The filter's column: a lookup over the list of columns (given below), bound to no field.
    const TControleCampo coluna = TFabricaCampos::CriarLista({.Titulo = "Colunas"}, nullptr, TabFiltro);
    coluna.Titulo->move(8, 2);
    coluna.Titulo->adjustSize();
    DBLookupComboBoxC1 = static_cast<TDBLookupComboBoxC *>(coluna.Controle);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    DBLookupComboBoxC1->setGeometry(8, 18, 200, 21);
    btnAdicionarFiltro = Controle<QToolButton>(TabFiltro, QStringLiteral("btnAdicionarFiltro"), QRect(212, 16, 70, 24));
    btnAdicionarFiltro->setText(QStringLiteral("Adicionar "));
    btnLimparFiltro = Controle<QToolButton>(TabFiltro, QStringLiteral("btnLimparFiltro"), QRect(284, 16, 60, 24));
    btnLimparFiltro->setText(QStringLiteral("Limpar "));
    for (QToolButton *b : {btnAdicionarFiltro, btnLimparFiltro})
        b->setAutoRaise(true);
    Rotulo(TabFiltro, QStringLiteral("Filtros Aplicados"), 352, 2);
    mFiltroAplicado = Controle<QPlainTextEdit>(TabFiltro, QStringLiteral("mFiltroAplicado"), QRect(352, 18, 236, 40));
    mFiltroAplicado->setReadOnly(true);
    mFiltroAplicado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // F1, F4 and F9 press their buttons also while hidden.
    Comandos->CriarBotoes(Panel1, 20, 57, 49, {
        {&BtnPesquisar, "BtnPesquisar", QStringLiteral("Pesquisar"), QStringLiteral("F4"), 605, [this] { BtnPesquisarClick(); }, Qt::Key_F4},
        {&BtnConfirma, "BtnConfirma", QStringLiteral("Confirmar"), QStringLiteral("F9"), 662, [this] { BtnConfirmaClick(); }, Qt::Key_F9},
        {&BtnAlterar, "BtnAlterar", QStringLiteral("Alterar"), QStringLiteral("F1"), 719, [this] { BtnAlterarClick(); }},
        {&BtnNovo, "BtnNovo", QStringLiteral("Novo"), QStringLiteral("F1"), 776, [this] { BtnNovoClick(); }, Qt::Key_F1},
        {&BtnImprimir, "BtnImprimir", QStringLiteral("Imprimir"), QStringLiteral("F1"), 833, [this] { BtnImprimirClick(); }},
    }, TComandosJanela::MesmoOculto);
    // The filter buttons run through Comandos under the names given here, as the command buttons
    // do.
    Comandos->Ligar(btnAdicionarFiltro, QStringLiteral("btnAdicionarFiltroClick"), [this] { btnAdicionarFiltroClick(); });
    Comandos->Ligar(btnLimparFiltro, QStringLiteral("btnLimparFiltroClick"), [this] { btnLimparFiltroClick(); });
    // Esc: nothing chosen.
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), QStringLiteral("FormKeyDown"), [this] {
        // Zero is set before closing, so the caller reads no choice even if a row was current.
        codigo = 0;
        close();
    });

    DSPesquisa = new DataSource(this);
    DSPesquisa->setObjectName(QStringLiteral("DSPesquisa"));
    DGLista->setDataSource(DSPesquisa);
    // QListaColunas supplies the filter page's column combo through DSListaColunas;
    // PcTipoPesquisaChange fills it when the filter page becomes current.
    QListaColunas = CriarQueryListaColunas(this);
    DSListaColunas = new DataSource(this, QListaColunas);
    DBLookupComboBoxC1->setListSource(DSListaColunas);

    // The base class builds the grid's menu; this window also exposes it and its column-editing
    // action as PopupMenu1 and EditarLista1.
    MontarMenuGrade(QStringLiteral("PopupMenu1"), QStringLiteral("EditarLista1"), QStringLiteral("Colunas"));
    PopupMenu1 = MenuGrade;
    EditarLista1 = EditarColunas;

    // Each change of the simple text filters the list at once. Clearing the field, as FormShow and
    // PcTipoPesquisaChange do, also fires this and removes the simple filter.
    connect(edtPesquisaSimples, &QLineEdit::textChanged, this, [this] {
        Comandos->Executar(QStringLiteral("edtPesquisaSimplesChange"), [this] { edtPesquisaSimplesChange(); });
    });
    connect(PcTipoPesquisa, &QTabWidget::currentChanged, this, [this] {
        Comandos->Executar(QStringLiteral("PcTipoPesquisaChange"), [this] { PcTipoPesquisaChange(); });
    });
    // Enter in the grid and in both search fields is handled in eventFilter before these widgets
    // see it.
    DGLista->installEventFilter(this);
    edtPesquisaSimples->installEventFilter(this);
    edtPesquisaAvancada->installEventFilter(this);
}

TFPesquisaPadrao::~TFPesquisaPadrao() = default;

void TFPesquisaPadrao::HabilitarRotinas()
{
    TJanelaGrade::HabilitarRotinas();
    const TGanchosJanelas &g = GanchosJanelas();
    // Novo and Alterar are enabled only when the opening module has set AoNovo or AoAlterar, and
    // Imprimir only when the print hook exists.
    HabilitarSe(BtnNovo, bool(AoNovo));
    HabilitarSe(BtnAlterar, bool(AoAlterar));
    HabilitarSe(BtnImprimir, bool(g.ImprimirGrade));
    // Without the column list the page would offer an empty list and buttons that do nothing.
    PcTipoPesquisa->setTabEnabled(PcTipoPesquisa->indexOf(TabFiltro),
                                  g.MontarListaCampos && g.AdicionarFiltro && g.LimparFiltro);
}

void TFPesquisaPadrao::FormShow()
{
    TJanelaGrade::FormShow();
    codigo = 0;
    {
        // Blocks the signal so that returning to the simple page does not run
        // PcTipoPesquisaChange, which would build the column list or clear and focus fields twice.
        const QSignalBlocker b(PcTipoPesquisa);
        PcTipoPesquisa->setCurrentWidget(TabPesquisaSimples);
    }
    edtPesquisaSimples->clear();
    edtPesquisaSimples->setFocus();
    edtPesquisaAvancada->clear();
    // The SQL is saved before IniciaLista reopens the set, so FormClose can restore it. With no
    // data set, SqlOriginal keeps its old value.
    if (DataSet *ds = DSPesquisa->dataSet())
        SqlOriginal = ds->sql();
    mFiltroAplicado->clear();
    parametro.clear();
    // This order is required: escolherColunaPesquisa needs the set opened by IniciaLista, and
    // MudaLabelPesquisar then reads the order just chosen.
    IniciaLista();
    resize(917, 482);
    escolherColunaPesquisa();
    MudaLabelPesquisar();
}

void TFPesquisaPadrao::IniciaLista()
{
    // The set is closed before its filter and parameters change and is opened after them; the
    // module's saved orders load only once the set is open.
    Comandos->Executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DSPesquisa->dataSet();
        if (!ds)
            return;
        ds->close();
        ds->clearFilter();
        PassarParametros(ds, false); // a parameter the query lacks is an error
        ds->open();
        CarregarOrdenacaoModulo();
    });
}

void TFPesquisaPadrao::escolherColunaPesquisa()
{
    Comandos->Executar(QStringLiteral("MudaLabelPesquisar"), [this] {
        DataSet *ds = DSPesquisa->dataSet();
        // The method does nothing when the set already has an order, or when a grid title marked
        // as sorted supplies one.
        if (!ds || !ds->isActive() || !ds->indexFieldNames().trimmed().isEmpty() || AplicaOrdenacaoTitulo())
            return;
        QString campo;
        // The first order field of the calling list is used only if this set also has a field of
        // that name.
        if (const DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr) {
            const QStringList ordem = CamposOrdenacao(lista->indexFieldNames());
            if (!ordem.isEmpty() && ds->findField(ordem.first()))
                campo = ordem.first();
        }
        // Otherwise the grid's first visible column is used; with no visible column, no order is
        // set.
        if (campo.isEmpty() && DGLista->visibleColumnCount() > 0)
            campo = DGLista->visibleColumn(0)->FieldName;
        if (!campo.isEmpty())
            DGLista->Ordenar(campo);
    });
}

void TFPesquisaPadrao::FormClose()
{
    TJanelaGrade::FormClose();
    DataSet *ds = DSPesquisa->dataSet();
    if (!ds)
        return;
    // The filter is cleared first, so recordCount below counts every row of the list.
    ds->clearFilter();
    // The calling list is refreshed only when its row count differs from this list's, for example
    // after a row was added through Novo.
    if (ListaChamada && ListaChamada->dataSet() && ListaChamada->dataSet()->isActive()
        && ListaChamada->dataSet()->recordCount() != ds->recordCount())
        ListaChamada->dataSet()->refresh();
    // The set is closed before its SQL is put back; an empty SqlOriginal leaves the current SQL in
    // place.
    ds->close();
    if (!SqlOriginal.isEmpty())
        ds->setSql(SqlOriginal);
}

void TFPesquisaPadrao::BtnConfirmaClick()
{
    LimparControleAtivo(this);
    DataSet *ds = DSPesquisa->dataSet();
    // No active set, or no rows, means no choice: codigo is 0 and ValorCampo is left unchanged.
    if (!ds || !ds->isActive() || ds->isEmpty()) {
        codigo = 0;
    } else {
        codigo = ds->value(CampoCodigo).toInt();
        // ValorCampo is filled only when the caller has named a field in Campo.
        if (!Campo.isEmpty())
            ValorCampo = ds->text(Campo);
    }
    close();
}

void TFPesquisaPadrao::BtnPesquisarClick()
{
    LimparControleAtivo(this);
    // On the filter page, nothing is searched; only the grid takes focus.
    if (PcTipoPesquisa->currentWidget() == TabPesquisaSimples)
        PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaSimples->text(), PesquisaSimples);
    else if (PcTipoPesquisa->currentWidget() == TabPesquisaAvancada)
        PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaAvancada->text(), PesquisaAvancada);
    DGLista->setFocus();
}

void TFPesquisaPadrao::BtnNovoClick()
{
    chamar(AoNovo);
}

void TFPesquisaPadrao::BtnAlterarClick()
{
    chamar(AoAlterar);
}

void TFPesquisaPadrao::chamar(const std::function<void(DataSource *)> &rotina)
{
    LimparControleAtivo(this);
    // A routine the module never set does nothing.
    if (rotina)
        rotina(DSPesquisa);
}

void TFPesquisaPadrao::BtnImprimirClick()
{
    LimparControleAtivo(this);
    // Both search texts are joined as the printout's search text, next to the applied filters.
    ImprimirGrade(DGLista, Modulo, edtPesquisaSimples->text() + edtPesquisaAvancada->text(),
                  mFiltroAplicado->toPlainText());
}

void TFPesquisaPadrao::DGListaDblClick()
{
    // A double-click opens the row for change rather than choosing it.
    BtnAlterarClick();
}

void TFPesquisaPadrao::edtPesquisaSimplesChange()
{
    PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaSimples->text(), PesquisaSimples);
}

void TFPesquisaPadrao::PcTipoPesquisaChange()
{
    QWidget *pagina = PcTipoPesquisa->currentWidget();
    if (pagina == TabPesquisaSimples) {
        // Leaving a page keeps its text, but entering it starts empty; for the simple page the
        // clear also removes its filter through textChanged.
        edtPesquisaSimples->clear();
        edtPesquisaSimples->setFocus();
    } else if (pagina == TabPesquisaAvancada) {
        edtPesquisaAvancada->clear();
        edtPesquisaAvancada->setFocus();
    } else if (pagina == TabFiltro) {
        MontarListaCampos(QListaColunas, DGLista);
    }
}

void TFPesquisaPadrao::btnAdicionarFiltroClick()
{
    LimparControleAtivo(this);
    if (GanchosJanelas().AdicionarFiltro)
        GanchosJanelas().AdicionarFiltro(this);
}

void TFPesquisaPadrao::btnLimparFiltroClick()
{
    LimparControleAtivo(this);
    if (GanchosJanelas().LimparFiltro)
        GanchosJanelas().LimparFiltro(this);
}

void TFPesquisaPadrao::DGLista_04DepoisdeOrdenarLista(TColumn &Column)
{
    TJanelaGrade::DGLista_04DepoisdeOrdenarLista(Column);
    MudaLabelPesquisar();
}

bool TFPesquisaPadrao::AplicaOrdenacaoTitulo()
{
    DataSet *ds = DSPesquisa->dataSet();
    if (!ds || DGLista->_Paginacao)
        return false;
    for (TColumn &c : DGLista->Columns()) {
        // An up arrow at the end of a caption means descending. A bold title, or a down arrow,
        // means ascending. For example, a caption "Nome ↑" over field nome gives "nome DESC".
        const bool desc = c.Caption.endsWith(QStringLiteral("↑"));
        if (!(c.TitleBold || desc || c.Caption.endsWith(QStringLiteral("↓"))))
            continue;
        // The first marked column decides the result: if its field is missing from the set, later
        // marked columns are not tried.
        if (c.FieldName.isEmpty() || ds->fieldIndex(c.FieldName) < 0)
            return false;
        ds->setIndexFieldNames(c.FieldName + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        return true;
    }
    return false;
}

void TFPesquisaPadrao::MudaLabelPesquisar()
{
    Comandos->Executar(QStringLiteral("MudaLabelPesquisar"), [this] {
        DataSet *ds = DSPesquisa->dataSet();
        // The label is changed only while the simple page is current.
        if (PcTipoPesquisa->currentWidget() != TabPesquisaSimples || !ds)
            return;
        QString ordem = ds->indexFieldNames();
        // With no order yet, a marked grid title may supply one; indexFieldNames is then read
        // again.
        if (ordem.trimmed().isEmpty() && AplicaOrdenacaoTitulo())
            ordem = ds->indexFieldNames();
        if (ordem.trimmed().isEmpty())
            return;
        QStringList rotulos;
        for (const QString &nome : CamposOrdenacao(ordem))
            if (const Field *f = ds->findField(nome))
                rotulos << f->displayLabel;
        // The display labels of the order's fields are joined, so labels Nome and Cidade give
        // "Nome, Cidade". Fields not found in the set are skipped.
        lbPesquisaSimples->setText(rotulos.join(QStringLiteral(", ")));
        lbPesquisaSimples->adjustSize();
    });
}

bool TFPesquisaPadrao::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the grid presses Confirmar through Comandos, so it acts the same as a click on
        // that button.
        if (enter && obj == DGLista) {
            Comandos->Acionar(BtnConfirma);
            return true;
        }
        // The list is already filtered as the user types, so Enter only moves focus to the grid.
        if (enter && obj == edtPesquisaSimples) {
            DGLista->setFocus();
            return true;
        }
        if (enter && obj == edtPesquisaAvancada) {
            Comandos->Executar(QStringLiteral("edtPesquisaAvancadaKeyPress"), [this] {
                PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaAvancada->text(), PesquisaAvancada);
                DGLista->setFocus();
            });
            // Returning true stops the Enter key here, so the field and the grid never receive it.
            return true;
        }
    }
    return TJanelaGrade::eventFilter(obj, e);
}
