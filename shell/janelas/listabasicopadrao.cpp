#include "shell/janelas/listabasicopadrao.h"

#include "shell/framework/formhelpers.h"
#include "shell/framework/dbgridc.h"
#include "core/base/erros.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/janelautil.h"
#include "shell/janelas/previsualizacaoteclas.h"

#include <QFrame>
#include <QKeyEvent>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString ModuloErro = QStringLiteral("TFListaBasicoPadrao");
}

TFListaBasicoPadrao::TFListaBasicoPadrao(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FListaBasicoPadrao"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PainelBotoes = new QFrame(this);
    PainelBotoes->setObjectName(QStringLiteral("PainelBotoes"));
    PainelBotoes->setFixedHeight(63);
    BtnNovo = CriarBotaoJanela(PainelBotoes, QStringLiteral("BtnNovo"), QStringLiteral("Novo"), QStringLiteral("F1"), 8, 3, 57, 57);
    BtnAlterar = CriarBotaoJanela(PainelBotoes, QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"), QStringLiteral("F2"), 65, 3, 57, 57);
    BtnApagar = CriarBotaoJanela(PainelBotoes, QStringLiteral("BtnApagar"), QStringLiteral("Excluir"), QStringLiteral("F3"), 122, 3, 57, 57);
    PainelLista = new QFrame(this);
    PainelLista->setObjectName(QStringLiteral("PainelLista"));
    auto *lLista = new QVBoxLayout(PainelLista);
    lLista->setContentsMargins(0, 0, 0, 0);
    DGLista = new TDBGridC(PainelLista);
    DGLista->setObjectName(QStringLiteral("DGLista"));
    DGLista->_01OrdenaPorTitulo = true;
    lLista->addWidget(DGLista);
    layout->addWidget(PainelBotoes);
    layout->addWidget(PainelLista, 1);

    connect(BtnNovo, &QToolButton::clicked, this, [this] { executar(QStringLiteral("BtnNovoClick"), [this] { BtnNovoClick(); }); });
    connect(BtnAlterar, &QToolButton::clicked, this, [this] { executar(QStringLiteral("BtnAlterarClick"), [this] { BtnAlterarClick(); }); });
    connect(BtnApagar, &QToolButton::clicked, this, [this] { executar(QStringLiteral("BtnApagarClick"), [this] { BtnApagarClick(); }); });
    connect(DGLista, &QAbstractItemView::doubleClicked, this,
            [this] { executar(QStringLiteral("DGListaDblClick"), [this] { DGListaDblClick(); }); });
    m_teclas = new PreVisualizacaoTeclas(this, ModuloErro, [this](QKeyEvent *k) { return FormKeyDown(k); });
}

TFListaBasicoPadrao::~TFListaBasicoPadrao()
{
    if (m_mostrado)
        executar(QStringLiteral("FormClose"), [this] { TFListaBasicoPadrao::FormClose(); });
}

void TFListaBasicoPadrao::executar(const QString &rotina, const std::function<void()> &fn)
{
    guarded(ModuloErro, QString(), rotina, fn);
}

void TFListaBasicoPadrao::Embutir(QWidget *painel)
{
    setParent(painel);
    if (!painel->layout()) {
        auto *l = new QVBoxLayout(painel);
        l->setContentsMargins(0, 0, 0, 0);
    }
    painel->layout()->addWidget(this);
    show();
}

void TFListaBasicoPadrao::FormShow()
{
    CarregaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
    AtivarDicas(this);
    IniciaLista();
}

void TFListaBasicoPadrao::FormClose()
{
    m_mostrado = false;
    SalvaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
}

void TFListaBasicoPadrao::IniciaLista()
{
    executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DGLista->dataSet();
        if (!ds)
            return;
        ds->close();
        ds->setParam(CampoPai, CodigoPai);
        ds->open();
    });
}

bool TFListaBasicoPadrao::FormKeyDown(QKeyEvent *Key)
{
    if (Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    switch (Key->key()) {
    case Qt::Key_F5:
        IniciaLista();
        return true;
    case Qt::Key_F1:
        executar(QStringLiteral("BtnNovoClick"), [this] { BtnNovoClick(); });
        return true;
    case Qt::Key_F2:
        executar(QStringLiteral("BtnAlterarClick"), [this] { BtnAlterarClick(); });
        return true;
    case Qt::Key_F3:
        executar(QStringLiteral("BtnApagarClick"), [this] { BtnApagarClick(); });
        return true;
    default:
        return false;
    }
}

void TFListaBasicoPadrao::BtnNovoClick()
{
    LimparControleAtivo(window());
    if (AoNovo)
        AoNovo(DGLista->dataSource(), CodigoPai);
}

void TFListaBasicoPadrao::BtnAlterarClick()
{
    LimparControleAtivo(window());
    if (AoAlterar)
        AoAlterar(DGLista->dataSource(), CodigoPai);
}

void TFListaBasicoPadrao::BtnApagarClick()
{
    LimparControleAtivo(window());
    if (AoExcluir)
        AoExcluir(DGLista->dataSource(), CodigoPai);
}

void TFListaBasicoPadrao::DGListaDblClick()
{
    BtnAlterarClick();
}

void TFListaBasicoPadrao::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        executar(QStringLiteral("FormShow"), [this] { FormShow(); });
    }
}
