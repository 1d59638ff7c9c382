#include "shell/janelas/pesquisapadrao.h"

#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "core/base/erros.h"
#include "shell/janelas/listapadrao.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/janelautil.h"
#include "shell/janelas/pesquisafiltro.h"
#include "shell/janelas/previsualizacaoteclas.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ModuloErro = QStringLiteral("TFPesquisaPadrao");

QLabel *Rotulo(QWidget *pai, const QString &texto, int x, int y)
{
    auto *l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}
} // namespace

TFPesquisaPadrao::TFPesquisaPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FPesquisaPadrao"));
    setWindowTitle(QStringLiteral("FPesquisaPadrao"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(917, 482);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *l2 = new QVBoxLayout(Panel2);
    l2->setContentsMargins(0, 0, 0, 0);
    DGLista = new TDBGridC(Panel2);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    DGLista->_01OrdenaPorTitulo = true;
    l2->addWidget(DGLista);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(88);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel1);

    PcTipoPesquisa = new QTabWidget(Panel1);
    PcTipoPesquisa->setObjectName(QStringLiteral("PcTipoPesquisa"));
    PcTipoPesquisa->setGeometry(1, 1, 598, 86);

    TabPesquisaSimples = new QWidget;
    TabPesquisaSimples->setObjectName(QStringLiteral("TabPesquisaSimples"));
    lbPesquisaSimples = Rotulo(TabPesquisaSimples, QStringLiteral("Pesquisas Simples"), 8, 2);
    lbPesquisaSimples->setObjectName(QStringLiteral("lbPesquisaSimples"));
    edtPesquisaSimples = new QLineEdit(TabPesquisaSimples);
    edtPesquisaSimples->setObjectName(QStringLiteral("edtPesquisaSimples"));
    edtPesquisaSimples->setGeometry(8, 18, 574, 21);
    Rotulo(TabPesquisaSimples, QStringLiteral("* Selecione a coluna a ser pesquisada."), 8, 42);
    PcTipoPesquisa->addTab(TabPesquisaSimples, QStringLiteral("Simples"));

    TabPesquisaAvancada = new QWidget;
    TabPesquisaAvancada->setObjectName(QStringLiteral("TabPesquisaAvancada"));
    Rotulo(TabPesquisaAvancada, QStringLiteral("Pesquisas Avançada"), 8, 2);
    edtPesquisaAvancada = new QLineEdit(TabPesquisaAvancada);
    edtPesquisaAvancada->setObjectName(QStringLiteral("edtPesquisaAvancada"));
    edtPesquisaAvancada->setGeometry(8, 18, 338, 21);
    Rotulo(TabPesquisaAvancada, QStringLiteral("Ordenação Personalizada"), 352, 2);
    dblOrdenacao = new TDBLookupComboBoxC(TabPesquisaAvancada);
    dblOrdenacao->setObjectName(QStringLiteral("dblOrdenacao"));
    dblOrdenacao->setGeometry(352, 18, 230, 21);
    Rotulo(TabPesquisaAvancada, QStringLiteral("* Digite a informação a ser pesquisada em todos os campos e aperte ENTER."), 8, 42);
    PcTipoPesquisa->addTab(TabPesquisaAvancada, QStringLiteral("Avançada"));

    TabFiltro = new QWidget;
    TabFiltro->setObjectName(QStringLiteral("TabFiltro"));
    Rotulo(TabFiltro, QStringLiteral("Colunas"), 8, 2);
    DBLookupComboBoxC1 = new TDBLookupComboBoxC(TabFiltro);
    DBLookupComboBoxC1->setObjectName(QStringLiteral("DBLookupComboBoxC1"));
    DBLookupComboBoxC1->setGeometry(8, 18, 200, 21);
    btnAdicionarFiltro = new QToolButton(TabFiltro);
    btnAdicionarFiltro->setObjectName(QStringLiteral("btnAdicionarFiltro"));
    btnAdicionarFiltro->setText(QStringLiteral("Adicionar "));
    btnAdicionarFiltro->setAutoRaise(true);
    btnAdicionarFiltro->setGeometry(212, 16, 70, 24);
    btnLimparFiltro = new QToolButton(TabFiltro);
    btnLimparFiltro->setObjectName(QStringLiteral("btnLimparFiltro"));
    btnLimparFiltro->setText(QStringLiteral("Limpar "));
    btnLimparFiltro->setAutoRaise(true);
    btnLimparFiltro->setGeometry(284, 16, 60, 24);
    Rotulo(TabFiltro, QStringLiteral("Filtros Aplicados"), 352, 2);
    mFiltroAplicado = new QPlainTextEdit(TabFiltro);
    mFiltroAplicado->setObjectName(QStringLiteral("mFiltroAplicado"));
    mFiltroAplicado->setReadOnly(true);
    mFiltroAplicado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mFiltroAplicado->setGeometry(352, 18, 236, 40);
    PcTipoPesquisa->addTab(TabFiltro, QStringLiteral("Filtro"));

    BtnPesquisar = CriarBotaoJanela(Panel1, QStringLiteral("BtnPesquisar"), QStringLiteral("Pesquisar"), QStringLiteral("F4"), 605, 20, 57, 49);
    BtnConfirma = CriarBotaoJanela(Panel1, QStringLiteral("BtnConfirma"), QStringLiteral("Confirmar"), QStringLiteral("F9"), 662, 20, 57, 49);
    BtnAlterar = CriarBotaoJanela(Panel1, QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"), QStringLiteral("F1"), 719, 20, 57, 49);
    BtnNovo = CriarBotaoJanela(Panel1, QStringLiteral("BtnNovo"), QStringLiteral("Novo"), QStringLiteral("F1"), 776, 20, 57, 49);
    BtnImprimir = CriarBotaoJanela(Panel1, QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"), QStringLiteral("F1"), 833, 20, 57, 49);

    DSPesquisa = new DataSource(this);
    DSPesquisa->setObjectName(QStringLiteral("DSPesquisa"));
    DGLista->setDataSource(DSPesquisa);
    QListaOrdenacao = CriarListaOrdenacao(this, dblOrdenacao, DSListaOrdenacao);
    QListaColunas = new DataSet(this);
    QListaColunas->setObjectName(QStringLiteral("QListaColunas"));
    QListaColunas->setSql(QStringLiteral("select cast('' as varchar(150)) as campo, cast('' as varchar(150)) as caption, "
                                         "cast('' as varchar(150)) as tipo"));
    QListaColunas->setIndexFieldNames(QStringLiteral("caption"));
    QListaColunas->setReadOnly(true);
    DSListaColunas = new DataSource(this, QListaColunas);
    DBLookupComboBoxC1->setKeyField(QStringLiteral("campo"));
    DBLookupComboBoxC1->setListField(QStringLiteral("caption"));
    DBLookupComboBoxC1->setListSource(DSListaColunas);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    EditarLista1 = PopupMenu1->addAction(QStringLiteral("Colunas"));
    EditarLista1->setObjectName(QStringLiteral("EditarLista1"));
    Ordenao1 = PopupMenu1->addAction(QStringLiteral("Ordenação"));
    Ordenao1->setObjectName(QStringLiteral("Ordenao1"));
    DGLista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DGLista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DGLista->viewport()->mapToGlobal(p)); });

    DGLista->_04DepoisdeOrdenarLista = [this](TColumn &c) {
        executar(QStringLiteral("DGLista_04DepoisdeOrdenarLista"), [&] { DGLista_04DepoisdeOrdenarLista(c); });
    };
    DGLista->_09DBLookupOrdenacao = dblOrdenacao;
    dblOrdenacao->_OnChange = [this](QWidget *) { executar(QStringLiteral("dblOrdenacao_OnChange"), [this] { dblOrdenacao_OnChange(); }); };

    auto ligar = [this](QToolButton *b, const QString &rotina, void (TFPesquisaPadrao::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, rotina, h] { executar(rotina, [&] { (this->*h)(); }); });
    };
    ligar(BtnPesquisar, QStringLiteral("BtnPesquisarClick"), &TFPesquisaPadrao::BtnPesquisarClick);
    ligar(BtnConfirma, QStringLiteral("BtnConfirmaClick"), &TFPesquisaPadrao::BtnConfirmaClick);
    ligar(BtnAlterar, QStringLiteral("BtnAlterarClick"), &TFPesquisaPadrao::BtnAlterarClick);
    ligar(BtnNovo, QStringLiteral("BtnNovoClick"), &TFPesquisaPadrao::BtnNovoClick);
    ligar(BtnImprimir, QStringLiteral("BtnImprimirClick"), &TFPesquisaPadrao::BtnImprimirClick);
    ligar(btnAdicionarFiltro, QStringLiteral("btnAdicionarFiltroClick"), &TFPesquisaPadrao::btnAdicionarFiltroClick);
    ligar(btnLimparFiltro, QStringLiteral("btnLimparFiltroClick"), &TFPesquisaPadrao::btnLimparFiltroClick);
    connect(DGLista, &QAbstractItemView::doubleClicked, this,
            [this] { executar(QStringLiteral("DGListaDblClick"), [this] { DGListaDblClick(); }); });
    connect(edtPesquisaSimples, &QLineEdit::textChanged, this,
            [this] { executar(QStringLiteral("edtPesquisaSimplesChange"), [this] { edtPesquisaSimplesChange(); }); });
    connect(PcTipoPesquisa, &QTabWidget::currentChanged, this,
            [this] { executar(QStringLiteral("PcTipoPesquisaChange"), [this] { PcTipoPesquisaChange(); }); });
    connect(EditarLista1, &QAction::triggered, this,
            [this] { executar(QStringLiteral("EditarLista1Click"), [this] { EditarLista1Click(); }); });
    connect(Ordenao1, &QAction::triggered, this,
            [this] { executar(QStringLiteral("Ordenao1Click"), [this] { Ordenao1Click(); }); });
    DGLista->installEventFilter(this);
    edtPesquisaSimples->installEventFilter(this);
    edtPesquisaAvancada->installEventFilter(this);

    m_teclas = new PreVisualizacaoTeclas(this, ModuloErro, [this](QKeyEvent *k) { return FormKeyDown(k); });
}

TFPesquisaPadrao::~TFPesquisaPadrao() = default;

void TFPesquisaPadrao::executar(const QString &rotina, const std::function<void()> &fn)
{
    guarded(ModuloErro, QString(), rotina, fn);
}

void TFPesquisaPadrao::FormShow()
{
    CarregaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
    AtivarDicas(this);
    codigo = 0;
    {
        const QSignalBlocker b(PcTipoPesquisa);
        PcTipoPesquisa->setCurrentWidget(TabPesquisaSimples);
    }
    edtPesquisaSimples->clear();
    edtPesquisaSimples->setFocus();
    edtPesquisaAvancada->clear();
    if (DataSet *ds = DSPesquisa->dataSet())
        SqlOriginal = ds->sql();
    mFiltroAplicado->clear();
    parametro.clear();
    IniciaLista();
    resize(917, 482);
    MudaLabelPesquisar();
}

void TFPesquisaPadrao::IniciaLista()
{
    executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DSPesquisa->dataSet();
        if (!ds)
            return;
        ds->close();
        ds->clearFilter();
        for (int i = 1; i <= 20; ++i) {
            const TParametroC &p = Parametros[i];
            if (!p.Campo.isEmpty() && !p.valor.isEmpty())
                ds->setParam(p.Campo, p.valor); // a parameter the query lacks is an error
        }
        ds->open();
        CarregarOrdenacao(Modulo, QListaOrdenacao, dblOrdenacao, CodigoUltimaOrdenacao, DGLista);
    });
}

void TFPesquisaPadrao::FormClose()
{
    SalvaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
    DataSet *ds = DSPesquisa->dataSet();
    if (!ds)
        return;
    ds->clearFilter();
    if (ListaChamada && ListaChamada->dataSet() && ListaChamada->dataSet()->isActive()
        && ListaChamada->dataSet()->recordCount() != ds->recordCount())
        ListaChamada->dataSet()->refresh();
    ds->close();
    if (!SqlOriginal.isEmpty())
        ds->setSql(SqlOriginal);
}

bool TFPesquisaPadrao::FormKeyDown(QKeyEvent *Key)
{
    if (Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    switch (Key->key()) {
    case Qt::Key_Escape:
        codigo = 0;
        close();
        return true;
    case Qt::Key_F4:
        executar(QStringLiteral("BtnPesquisarClick"), [this] { BtnPesquisarClick(); });
        return true;
    case Qt::Key_F9:
        executar(QStringLiteral("BtnConfirmaClick"), [this] { BtnConfirmaClick(); });
        return true;
    case Qt::Key_F1:
        executar(QStringLiteral("BtnNovoClick"), [this] { BtnNovoClick(); });
        return true;
    default:
        return false;
    }
}

void TFPesquisaPadrao::BtnConfirmaClick()
{
    LimparControleAtivo(this);
    DataSet *ds = DSPesquisa->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty()) {
        codigo = 0;
    } else {
        codigo = ds->value(CampoCodigo).toInt();
        if (!Campo.isEmpty())
            ValorCampo = ds->text(Campo);
    }
    close();
}

void TFPesquisaPadrao::BtnPesquisarClick()
{
    LimparControleAtivo(this);
    if (PcTipoPesquisa->currentWidget() == TabPesquisaSimples)
        PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaSimples->text(), PesquisaSimples);
    else if (PcTipoPesquisa->currentWidget() == TabPesquisaAvancada)
        PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaAvancada->text(), PesquisaAvancada);
    DGLista->setFocus();
}

void TFPesquisaPadrao::BtnNovoClick()
{
    LimparControleAtivo(this);
    if (AoNovo)
        AoNovo(DSPesquisa);
}

void TFPesquisaPadrao::BtnAlterarClick()
{
    LimparControleAtivo(this);
    if (AoAlterar)
        AoAlterar(DSPesquisa);
}

void TFPesquisaPadrao::BtnImprimirClick()
{
    LimparControleAtivo(this);
    ImprimirGrade(DGLista, Modulo, edtPesquisaSimples->text() + edtPesquisaAvancada->text(),
                  mFiltroAplicado->toPlainText());
}

void TFPesquisaPadrao::DGListaDblClick()
{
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
    if (GanchosJanelas().AdicionarFiltro)
        GanchosJanelas().AdicionarFiltro(this);
}

void TFPesquisaPadrao::btnLimparFiltroClick()
{
    if (GanchosJanelas().LimparFiltro)
        GanchosJanelas().LimparFiltro(this);
}

void TFPesquisaPadrao::DGLista_04DepoisdeOrdenarLista(TColumn &)
{
    CodigoUltimaOrdenacao = 0;
    MudaLabelPesquisar();
}

void TFPesquisaPadrao::EditarLista1Click()
{
    ConfigurarColunasGrade(DGLista);
}

void TFPesquisaPadrao::Ordenao1Click()
{
    ChamaListaOrdenacao(Modulo, DGLista);
    CarregarOrdenacao(Modulo, QListaOrdenacao, dblOrdenacao, CodigoUltimaOrdenacao, DGLista);
}

void TFPesquisaPadrao::dblOrdenacao_OnChange()
{
    AplicarOrdenacaoEscolhida(QListaOrdenacao, dblOrdenacao, DGLista, CodigoUltimaOrdenacao);
}

bool TFPesquisaPadrao::AplicaOrdenacaoTitulo()
{
    DataSet *ds = DSPesquisa->dataSet();
    if (!ds || DGLista->_Paginacao)
        return false;
    for (TColumn &c : DGLista->Columns()) {
        const bool desc = c.Caption.endsWith(QStringLiteral("↑"));
        if (!(c.TitleBold || desc || c.Caption.endsWith(QStringLiteral("↓"))))
            continue;
        if (c.FieldName.isEmpty() || ds->fieldIndex(c.FieldName) < 0)
            return false;
        ds->setIndexFieldNames(c.FieldName + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        return true;
    }
    return false;
}

void TFPesquisaPadrao::MudaLabelPesquisar()
{
    executar(QStringLiteral("MudaLabelPesquisar"), [this] {
        DataSet *ds = DSPesquisa->dataSet();
        if (PcTipoPesquisa->currentWidget() != TabPesquisaSimples || !ds)
            return;
        QString ordem = ds->indexFieldNames();
        if (ordem.trimmed().isEmpty() && AplicaOrdenacaoTitulo())
            ordem = ds->indexFieldNames();
        if (ordem.trimmed().isEmpty())
            return;
        QStringList rotulos;
        for (const QString &nome : CamposOrdenacao(ordem))
            if (const Field *f = ds->findField(nome))
                rotulos << f->displayLabel;
        lbPesquisaSimples->setText(rotulos.join(QStringLiteral(", ")));
        lbPesquisaSimples->adjustSize();
    });
}

bool TFPesquisaPadrao::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && obj == DGLista) {
            executar(QStringLiteral("BtnConfirmaClick"), [this] { BtnConfirmaClick(); });
            return true;
        }
        if (enter && obj == edtPesquisaSimples) {
            DGLista->setFocus();
            return true;
        }
        if (enter && obj == edtPesquisaAvancada) {
            executar(QStringLiteral("edtPesquisaAvancadaKeyPress"), [this] {
                PesquisaFiltrarLista(DGLista, DSPesquisa, edtPesquisaAvancada->text(), PesquisaAvancada);
                DGLista->setFocus();
            });
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void TFPesquisaPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_fechado = false;
    if (!e->spontaneous())
        executar(QStringLiteral("FormShow"), [this] { FormShow(); });
}

void TFPesquisaPadrao::closeEvent(QCloseEvent *e)
{
    done(QDialog::Rejected);
    e->accept();
}

void TFPesquisaPadrao::done(int r)
{
    if (!m_fechado) {
        m_fechado = true;
        executar(QStringLiteral("FormClose"), [this] { FormClose(); });
    }
    QDialog::done(r);
}

void TFPesquisaPadrao::reject()
{
    codigo = 0;
    close();
}
