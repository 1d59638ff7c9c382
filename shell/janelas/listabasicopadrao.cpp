/*
 * A list of child records embedded in a panel of a register window. The constructor builds the
 * button panel and grid, registers F1 to F3 and F5 with Comandos, and routes double clicks through
 * it. The first non-spontaneous show runs FormShow once: it enables each button only if its
 * routine is set, loads the saved configuration and opens the list. The destructor runs FormClose
 * only after a show, which saves the configuration. Each button clears focus in the whole window,
 * then passes the grid's data source and CodigoPai to its routine.
 */
#include "shell/janelas/listabasicopadrao.h"

#include "core/ui/comandosjanela.h"
#include "core/ui/janelabase.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/formhelpers.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/janelagrade.h"

#include <QFrame>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TFListaBasicoPadrao::TFListaBasicoPadrao(QWidget *parent)
    : QWidget(parent)
    , Comandos(new TComandosJanela(this, QStringLiteral("TFListaBasicoPadrao")))
{
    setObjectName(QStringLiteral("FListaBasicoPadrao"));
    QVBoxLayout *layout = PilhaSemMargem(this);
    PainelBotoes = EmpilharPainel(layout, QStringLiteral("PainelBotoes"), 63);
    PainelLista = EmpilharPainel(layout, QStringLiteral("PainelLista"));
    DGLista = CriarGradeLista(PainelLista);
    // F1 to F3 press their buttons also while hidden.
    Comandos->CriarBotoes(PainelBotoes, 3, 57, 57, {
        {&BtnNovo, "BtnNovo", QStringLiteral("Novo"), QStringLiteral("F1"), 8, [this] { BtnNovoClick(); }, Qt::Key_F1},
        {&BtnAlterar, "BtnAlterar", QStringLiteral("Alterar"), QStringLiteral("F2"), 65, [this] { BtnAlterarClick(); }, Qt::Key_F2},
        {&BtnApagar, "BtnApagar", QStringLiteral("Excluir"), QStringLiteral("F3"), 122, [this] { BtnApagarClick(); }, Qt::Key_F3},
    }, TComandosJanela::MesmoOculto);
    // F5 reruns IniciaLista, so a changed CodigoPai takes effect on the next reload.
    Comandos->Tecla(QKeyCombination(Qt::Key_F5), QStringLiteral("IniciaLista"), [this] { IniciaLista(); });
    connect(DGLista, &QAbstractItemView::doubleClicked, this,
            [this] { Comandos->Executar(QStringLiteral("DGListaDblClick"), [this] { DGListaDblClick(); }); });
}

TFListaBasicoPadrao::~TFListaBasicoPadrao()
{
    // m_mostrado limits the configuration save to lists that went through FormShow. In a
    // destructor a derived override would not run anyway, and the qualified call makes that
    // explicit.
    if (m_mostrado)
        Comandos->Executar(QStringLiteral("FormClose"), [this] { TFListaBasicoPadrao::FormClose(); });
}

void TFListaBasicoPadrao::Embutir(QWidget *painel)
{
    // Reparenting hides a widget in Qt, hence the show() at the end. A panel without a layout gets
    // a no-margin stack so the list fills it.
    setParent(painel);
    if (!painel->layout())
        PilhaSemMargem(painel);
    painel->layout()->addWidget(this);
    show();
}

void TFListaBasicoPadrao::FormShow()
{
    // The routines must be assigned before the first show, because buttons are enabled only here.
    HabilitarSe(BtnNovo, bool(AoNovo));
    HabilitarSe(BtnAlterar, bool(AoAlterar));
    HabilitarSe(BtnApagar, bool(AoExcluir));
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
    Comandos->Executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DGLista->dataSet();
        if (!ds)
            return;
        // The parameter is set between close and open, so the query reruns with the current
        // CodigoPai.
        ds->close();
        ds->setParam(CampoPai, CodigoPai);
        ds->open();
    });
}

void TFListaBasicoPadrao::chamar(const std::function<void(DataSource *, int)> &rotina)
{
    // Focus is cleared in the whole register window, not just the list, so a pending edit in the
    // parent's fields reaches its field before the child routine runs.
    LimparControleAtivo(window());
    if (rotina)
        rotina(DGLista->dataSource(), CodigoPai);
}

void TFListaBasicoPadrao::BtnNovoClick()
{
    chamar(AoNovo);
}

void TFListaBasicoPadrao::BtnAlterarClick()
{
    chamar(AoAlterar);
}

void TFListaBasicoPadrao::BtnApagarClick()
{
    chamar(AoExcluir);
}

void TFListaBasicoPadrao::DGListaDblClick()
{
    BtnAlterarClick();
}

void TFListaBasicoPadrao::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A spontaneous show, sent by the window system, does not count. FormShow runs once until
    // FormClose resets m_mostrado.
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        Comandos->Executar(QStringLiteral("FormShow"), [this] { FormShow(); });
    }
}
