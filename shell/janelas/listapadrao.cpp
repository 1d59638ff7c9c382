#include "shell/janelas/listapadrao.h"

#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "core/base/erros.h"
#include "core/ui/suporte.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/janelautil.h"
#include "shell/janelas/pesquisafiltro.h"
#include "shell/janelas/previsualizacaoteclas.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ModuloErro = QStringLiteral("TFListaPadrao");
}

QString SqlListaOrdenacao()
{
    return QStringLiteral("SELECT codordenacao, modulo, nomeordenacao, posicionainiciolista FROM ordenacao "
                          "where modulo =:modulo and tipo = 'ordenacao'");
}

DataSet *CriarListaOrdenacao(QObject *dono, TDBLookupComboBoxC *dblOrdenacao, DataSource *&DSListaOrdenacao)
{
    auto *q = new DataSet(dono);
    q->setObjectName(QStringLiteral("QListaOrdenacao"));
    q->setSql(SqlListaOrdenacao());
    q->setReadOnly(true);
    DSListaOrdenacao = new DataSource(dono, q);
    dblOrdenacao->setKeyField(QStringLiteral("codordenacao"));
    dblOrdenacao->setListField(QStringLiteral("nomeordenacao"));
    dblOrdenacao->setListSource(DSListaOrdenacao);
    return q;
}

void AplicarOrdenacaoEscolhida(DataSet *QListaOrdenacao, TDBLookupComboBoxC *dblOrdenacao, TDBGridC *Grade,
                               int &CodigoUltimaOrdenacao)
{
    bool posicionaInicio = false;
    if (QListaOrdenacao->isActive() && !QListaOrdenacao->isEmpty()
        && QListaOrdenacao->locate(QStringLiteral("codordenacao"), dblOrdenacao->keyValue()))
        posicionaInicio = QListaOrdenacao->value(QStringLiteral("posicionainiciolista")).toBool();
    MontarOrdenacao(posicionaInicio, dblOrdenacao, Grade, CodigoUltimaOrdenacao);
}

TFListaPadrao::TFListaPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FListaPadrao"));
    setWindowTitle(QStringLiteral("FListaPadrao"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(999, 619);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PainelBotoes = new QFrame(this);
    PainelBotoes->setObjectName(QStringLiteral("PainelBotoes"));
    PainelBotoes->setFixedHeight(61);
    struct B { QToolButton **b; const char *nome; QString caption; const char *dica; int left; };
    const B botoes[] = {
        {&BtnNovo, "BtnNovo", QStringLiteral("Novo"), "F1", 8},
        {&BtnAlterar, "BtnAlterar", QStringLiteral("Alterar"), "F2", 65},
        {&BtnApagar, "BtnApagar", QStringLiteral("Excluir"), "F3", 122},
        {&BtnPesquisa, "BtnPesquisa", QStringLiteral("Pesquisar"), "F4", 179},
        {&BtnHistorico, "BtnHistorico", QStringLiteral("Histórico"), "F6", 236},
        {&BtnRelatorio, "BtnRelatorio", QStringLiteral("Relatório"), "F7", 293},
        {&BtnSuporte, "BtnSuporte", QStringLiteral("Suporte"), "F8", 350},
        {&BtnContato, "BtnContato", QStringLiteral("Contato"), "F8", 407},
        {&BtnSair, "BtnSair", QStringLiteral("Sair"), "F9", 464},
    };
    for (const B &b : botoes)
        *b.b = CriarBotaoJanela(PainelBotoes, QString::fromLatin1(b.nome), b.caption, QString::fromLatin1(b.dica), b.left, 2, 57, 57);

    PainelLista = new QFrame(this);
    PainelLista->setObjectName(QStringLiteral("PainelLista"));
    auto *lLista = new QVBoxLayout(PainelLista);
    lLista->setContentsMargins(0, 0, 0, 0);
    DGLista = new TDBGridC(PainelLista);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    DGLista->_01OrdenaPorTitulo = true;
    lLista->addWidget(DGLista);

    PainelRodape = new QFrame(this);
    PainelRodape->setObjectName(QStringLiteral("PainelRodape"));
    PainelRodape->setFixedHeight(52);
    BtnPrimeiro = CriarBotaoJanela(PainelRodape, QStringLiteral("BtnPrimeiro"), QStringLiteral("Primeiro"), QString(), 8, 2, 57, 49);
    BtnAnterior = CriarBotaoJanela(PainelRodape, QStringLiteral("BtnAnterior"), QStringLiteral("Anterior"), QString(), 65, 2, 57, 49);
    BtnProximo = CriarBotaoJanela(PainelRodape, QStringLiteral("BtnProximo"), QStringLiteral("Próximo"), QString(), 122, 2, 57, 49);
    BtnUltimo = CriarBotaoJanela(PainelRodape, QStringLiteral("BtnUltimo"), QStringLiteral("Último"), QString(), 179, 2, 57, 49);
    gbOrdenacao = new QGroupBox(QStringLiteral(" Ordenação Personalizada "), PainelRodape);
    gbOrdenacao->setObjectName(QStringLiteral("gbOrdenacao"));
    gbOrdenacao->setGeometry(239, 1, 249, 49);
    dblOrdenacao = new TDBLookupComboBoxC(gbOrdenacao);
    dblOrdenacao->setObjectName(QStringLiteral("dblOrdenacao"));
    dblOrdenacao->setGeometry(8, 18, 233, 24);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(19);
    StatusBar->setStyleSheet(QStringLiteral("QStatusBar { background: white; }"));
    const int larguras[4] = {300, 200, 200, 50};
    for (int i = 0; i < 4; ++i) {
        PainelStatus[i] = new QLabel(StatusBar);
        PainelStatus[i]->setFixedWidth(larguras[i]);
        if (i == 3)
            PainelStatus[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StatusBar->addWidget(PainelStatus[i]);
    }

    layout->addWidget(PainelBotoes);
    layout->addWidget(PainelLista, 1);
    layout->addWidget(PainelRodape);
    layout->addWidget(StatusBar);

    PopupLayout = new QMenu(this);
    PopupLayout->setObjectName(QStringLiteral("PopupLayout"));
    EditarLayoutdaGrida1 = PopupLayout->addAction(QStringLiteral("Coluna"));
    EditarLayoutdaGrida1->setObjectName(QStringLiteral("EditarLayoutdaGrida1"));
    Ordenao1 = PopupLayout->addAction(QStringLiteral("Ordenação"));
    Ordenao1->setObjectName(QStringLiteral("Ordenao1"));
    DGLista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DGLista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupLayout->popup(DGLista->viewport()->mapToGlobal(p)); });

    QListaOrdenacao = CriarListaOrdenacao(this, dblOrdenacao, DSListaOrdenacao);
    dblOrdenacao->_OnChange = [this](QWidget *) { executar(QStringLiteral("dblOrdenacao_OnChange"), [this] { dblOrdenacao_OnChange(); }); };

    DGLista->_04DepoisdeOrdenarLista = [this](TColumn &c) {
        executar(QStringLiteral("DGLista_04DepoisdeOrdenarLista"), [&] { DGLista_04DepoisdeOrdenarLista(c); });
    };
    DGLista->_09DBLookupOrdenacao = dblOrdenacao;

    auto ligar = [this](QToolButton *b, const QString &rotina, void (TFListaPadrao::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, rotina, h] { executar(rotina, [&] { (this->*h)(); }); });
    };
    ligar(BtnNovo, QStringLiteral("BtnNovoClick"), &TFListaPadrao::BtnNovoClick);
    ligar(BtnAlterar, QStringLiteral("BtnAlterarClick"), &TFListaPadrao::BtnAlterarClick);
    ligar(BtnApagar, QStringLiteral("BtnApagarClick"), &TFListaPadrao::BtnApagarClick);
    ligar(BtnPesquisa, QStringLiteral("BtnPesquisaClick"), &TFListaPadrao::BtnPesquisaClick);
    ligar(BtnHistorico, QStringLiteral("BtnHistoricoClick"), &TFListaPadrao::BtnHistoricoClick);
    ligar(BtnRelatorio, QStringLiteral("BtnRelatorioClick"), &TFListaPadrao::BtnRelatorioClick);
    ligar(BtnSuporte, QStringLiteral("BtnSuporteClick"), &TFListaPadrao::BtnSuporteClick);
    ligar(BtnContato, QStringLiteral("BtnContatoClick"), &TFListaPadrao::BtnContatoClick);
    ligar(BtnSair, QStringLiteral("BtnSairClick"), &TFListaPadrao::BtnSairClick);
    ligar(BtnPrimeiro, QStringLiteral("BtnPrimeiroClick"), &TFListaPadrao::BtnPrimeiroClick);
    ligar(BtnAnterior, QStringLiteral("BtnAnteriorClick"), &TFListaPadrao::BtnAnteriorClick);
    ligar(BtnProximo, QStringLiteral("BtnProximoClick"), &TFListaPadrao::BtnProximoClick);
    ligar(BtnUltimo, QStringLiteral("BtnUltimoClick"), &TFListaPadrao::BtnUltimoClick);
    connect(DGLista, &QAbstractItemView::doubleClicked, this,
            [this] { executar(QStringLiteral("DgListaDblClick"), [this] { DgListaDblClick(); }); });
    connect(EditarLayoutdaGrida1, &QAction::triggered, this,
            [this] { executar(QStringLiteral("EditarLayoutdaGrida1Click"), [this] { EditarLayoutdaGrida1Click(); }); });
    connect(Ordenao1, &QAction::triggered, this,
            [this] { executar(QStringLiteral("Ordenao1Click"), [this] { Ordenao1Click(); }); });

    m_teclas = new PreVisualizacaoTeclas(this, ModuloErro, [this](QKeyEvent *k) { return FormKeyDown(k); });
}

TFListaPadrao::~TFListaPadrao() = default;

void TFListaPadrao::executar(const QString &rotina, const std::function<void()> &fn)
{
    guarded(ModuloErro, QString(), rotina, fn);
}

QString TFListaPadrao::TextoStatus(int painel) const
{
    return painel >= 0 && painel < 4 ? PainelStatus[painel]->text() : QString();
}

void TFListaPadrao::FormShow()
{
    if (QScreen *tela = screen())
        setGeometry(tela->availableGeometry());
    CarregaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
    AtivarDicas(this);
    IniciaLista();
}

void TFListaPadrao::FormClose()
{
    SalvaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
}

void TFListaPadrao::IniciaLista()
{
    executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DGLista->dataSet();
        if (!ds)
            return;
        for (int i = 1; i <= 20; ++i) {
            const TParametroC &p = Parametros[i];
            if (!p.Campo.isEmpty() && !p.valor.isEmpty() && ds->hasParam(p.Campo))
                ds->setParam(p.Campo, p.valor);
        }
        if (ds->isActive())
            ds->refresh();
        else
            ds->open();
        CarregarOrdenacao(Modulo, QListaOrdenacao, dblOrdenacao, CodigoUltimaOrdenacao, DGLista);
        PreencheStatusBar();
    });
}

void TFListaPadrao::PreencheStatusBar()
{
    executar(QStringLiteral("PreencheStatusBar"), [this] {
        DataSet *ds = DGLista->dataSet();
        PainelStatus[0]->setText(windowTitle());
        AtualizarContagemStatus();
        if (ds && ds != m_dsContado) {
            if (m_dsContado)
                disconnect(m_dsContado, &DataSet::rowsReset, this, nullptr);
            m_dsContado = ds;
            connect(ds, &DataSet::rowsReset, this, [this] { AtualizarContagemStatus(); });
        }
        if (CodigoUltimaOrdenacao > 0 || !ds)
            return;
        QStringList rotulos;
        for (const QString &campo : CamposOrdenacao(ds->indexFieldNames()))
            rotulos << ds->fieldByName(campo).displayLabel;
        if (!rotulos.isEmpty())
            PainelStatus[2]->setText(QStringLiteral("Ordenação :  ") + rotulos.join(QStringLiteral(", ")));
    });
}

void TFListaPadrao::AtualizarContagemStatus()
{
    DataSet *ds = DGLista->dataSet();
    PainelStatus[1]->setText(QStringLiteral("Registros : ") + QString::number(ds && ds->isActive() ? ds->recordCount() : 0));
}

bool TFListaPadrao::FormKeyDown(QKeyEvent *Key)
{
    if (Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    if (Key->key() == Qt::Key_Escape)
        return true;
    if (Key->key() == Qt::Key_F5) {
        IniciaLista();
        return true;
    }
    struct T { int tecla; QToolButton *b; void (TFListaPadrao::*h)(); const char *rotina; };
    const T teclas[] = {
        {Qt::Key_F1, BtnNovo, &TFListaPadrao::BtnNovoClick, "BtnNovoClick"},
        {Qt::Key_F2, BtnAlterar, &TFListaPadrao::BtnAlterarClick, "BtnAlterarClick"},
        {Qt::Key_F3, BtnApagar, &TFListaPadrao::BtnApagarClick, "BtnApagarClick"},
        {Qt::Key_F4, BtnPesquisa, &TFListaPadrao::BtnPesquisaClick, "BtnPesquisaClick"},
        {Qt::Key_F6, BtnHistorico, &TFListaPadrao::BtnHistoricoClick, "BtnHistoricoClick"},
        {Qt::Key_F7, BtnRelatorio, &TFListaPadrao::BtnRelatorioClick, "BtnRelatorioClick"},
        {Qt::Key_F8, BtnSuporte, &TFListaPadrao::BtnSuporteClick, "BtnSuporteClick"},
        {Qt::Key_F9, BtnSair, &TFListaPadrao::BtnSairClick, "BtnSairClick"},
    };
    for (const T &t : teclas) {
        if (Key->key() != t.tecla)
            continue;
        if (!t.b->isHidden())
            executar(QString::fromLatin1(t.rotina), [&] { (this->*t.h)(); });
        return true;
    }
    return false;
}

void TFListaPadrao::BtnNovoClick()
{
    LimparControleAtivo(this);
    if (AoNovo)
        AoNovo(DGLista->dataSource());
}

void TFListaPadrao::BtnAlterarClick()
{
    LimparControleAtivo(this);
    if (AoAlterar)
        AoAlterar(DGLista->dataSource());
}

void TFListaPadrao::BtnApagarClick()
{
    LimparControleAtivo(this);
    if (AoExcluir)
        AoExcluir(DGLista->dataSource());
}

void TFListaPadrao::BtnPesquisaClick()
{
    LimparControleAtivo(this);
    if (AoPesquisa)
        AoPesquisa(DGLista->dataSource());
}

void TFListaPadrao::BtnHistoricoClick()
{
    LimparControleAtivo(this);
    if (AoHistorico)
        AoHistorico(DGLista->dataSource());
}

void TFListaPadrao::BtnRelatorioClick()
{
    LimparControleAtivo(this);
    ChamaListaRelatorio(Modulo, DGLista);
}

void TFListaPadrao::BtnSuporteClick()
{
    LimparControleAtivo(this);
    AbrirSuporte();
}

void TFListaPadrao::BtnContatoClick()
{
    AbrirFaleConosco();
}

void TFListaPadrao::BtnSairClick()
{
    LimparControleAtivo(this);
    close();
}

void TFListaPadrao::BtnPrimeiroClick()
{
    LimparControleAtivo(this);
    if (DataSet *ds = DGLista->dataSet())
        ds->first();
}

void TFListaPadrao::BtnAnteriorClick()
{
    LimparControleAtivo(this);
    if (DataSet *ds = DGLista->dataSet())
        ds->prior();
}

void TFListaPadrao::BtnProximoClick()
{
    LimparControleAtivo(this);
    if (DataSet *ds = DGLista->dataSet())
        ds->next();
}

void TFListaPadrao::BtnUltimoClick()
{
    LimparControleAtivo(this);
    if (DataSet *ds = DGLista->dataSet())
        ds->last();
}

void TFListaPadrao::DgListaDblClick()
{
    BtnAlterarClick();
}

void TFListaPadrao::DGLista_04DepoisdeOrdenarLista(TColumn &)
{
    CodigoUltimaOrdenacao = 0;
    PreencheStatusBar();
}

void TFListaPadrao::EditarLayoutdaGrida1Click()
{
    ConfigurarColunasGrade(DGLista);
}

void TFListaPadrao::Ordenao1Click()
{
    ChamaListaOrdenacao(Modulo, DGLista);
    CarregarOrdenacao(Modulo, QListaOrdenacao, dblOrdenacao, CodigoUltimaOrdenacao, DGLista);
}

void TFListaPadrao::dblOrdenacao_OnChange()
{
    AplicarOrdenacaoEscolhida(QListaOrdenacao, dblOrdenacao, DGLista, CodigoUltimaOrdenacao);
}

void TFListaPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_fechado = false;
    if (!e->spontaneous())
        executar(QStringLiteral("FormShow"), [this] { FormShow(); });
}

void TFListaPadrao::closeEvent(QCloseEvent *e)
{
    done(QDialog::Rejected);
    e->accept();
}

void TFListaPadrao::done(int r)
{
    if (!m_fechado) {
        m_fechado = true;
        executar(QStringLiteral("FormClose"), [this] { FormClose(); });
    }
    QDialog::done(r);
}

void TFListaPadrao::reject()
{
    // Esc closes nothing: Sair (F9) does.
}
