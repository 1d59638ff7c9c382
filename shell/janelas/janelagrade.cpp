/*
 * Builds and wires the parts the grid windows share. MontarGrade must run before MontarMenuGrade
 * and PrepararOrdenacao, because both attach to DGLista. FormShow enables the entries whose
 * routines are registered and loads the user layout, and FormClose saves it together with
 * CodigoUltimaOrdenacao. Sorting by a column title resets that code to 0, and choosing a sort
 * order in the combo goes through MontarOrdenacao.
 */
#include "shell/janelas/janelagrade.h"

#include "core/dados/listaordenacao.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/ganchosjanelas.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

TDBGridC *CriarGradeLista(QWidget *painel)
{
    QVBoxLayout *l = PilhaSemMargem(painel);
    auto *grade = new TDBGridC(painel);
    grade->setObjectName(QStringLiteral("DGLista"));
    grade->_01OrdenaPorTitulo = true;
    l->addWidget(grade);
    return grade;
}

void HabilitarSe(QWidget *w, bool registrada)
{
    if (w)
        w->setEnabled(registrada);
}

void HabilitarSe(QAction *a, bool registrada)
{
    if (a)
        a->setEnabled(registrada);
}

TJanelaGrade::TJanelaGrade(const QString &ModuloErro, QWidget *parent, Qt::WindowFlags f)
    : TJanelaBase(ModuloErro, parent, f)
{
}

void TJanelaGrade::MontarGrade(QWidget *painel, const QString &rotinaDuploClique)
{
    DGLista = CriarGradeLista(painel);
    DGLista->_04DepoisdeOrdenarLista = [this](TColumn &c) {
        Comandos->Executar(QStringLiteral("DGLista_04DepoisdeOrdenarLista"), [&] { DGLista_04DepoisdeOrdenarLista(c); });
    };
    connect(DGLista, &QAbstractItemView::doubleClicked, this,
            [this, rotinaDuploClique] { Comandos->Executar(rotinaDuploClique, [this] { DGListaDblClick(); }); });
}

void TJanelaGrade::MontarMenuGrade(const QString &nomeMenu, const QString &nomeColunas, const QString &captionColunas)
{
    MenuGrade = new QMenu(this);
    MenuGrade->setObjectName(nomeMenu);
    EditarColunas = MenuGrade->addAction(captionColunas);
    EditarColunas->setObjectName(nomeColunas);
    Ordenao1 = MenuGrade->addAction(QStringLiteral("Ordenação"));
    Ordenao1->setObjectName(QStringLiteral("Ordenao1"));
    Comandos->Ligar(EditarColunas, nomeColunas + QStringLiteral("Click"), [this] { EditarColunasClick(); });
    Comandos->Ligar(Ordenao1, QStringLiteral("Ordenao1Click"), [this] { Ordenao1Click(); });
    // With CustomContextMenu a right click emits customContextMenuRequested. For a scroll area the
    // point is in viewport coordinates, so it is mapped from the viewport to place the menu under
    // the pointer.
    DGLista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DGLista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MenuGrade->popup(DGLista->viewport()->mapToGlobal(p)); });
}

void TJanelaGrade::PrepararOrdenacao(TDBLookupComboBoxC *combo)
{
    dblOrdenacao = combo;
    // The combo lists a query owned by this window, using codordenacao as the key and showing
    // nomeordenacao.
    QListaOrdenacao = CriarQueryListaOrdenacao(this);
    DSListaOrdenacao = new DataSource(this, QListaOrdenacao);
    dblOrdenacao->setKeyField(QStringLiteral("codordenacao"));
    dblOrdenacao->setListField(QStringLiteral("nomeordenacao"));
    dblOrdenacao->setListSource(DSListaOrdenacao);
    dblOrdenacao->_OnChange = [this](QWidget *) {
        Comandos->Executar(QStringLiteral("dblOrdenacao_OnChange"), [this] { dblOrdenacao_OnChange(); });
    };
    DGLista->_09DBLookupOrdenacao = dblOrdenacao;
}

void TJanelaGrade::HabilitarRotinas()
{
    const TGanchosJanelas &g = GanchosJanelas();
    HabilitarSe(EditarColunas, bool(g.ConfigurarColunasGrade));
    HabilitarSe(Ordenao1, bool(g.ChamaListaOrdenacao));
    // Without the sort orders the combo would offer nothing.
    HabilitarSe(dblOrdenacao, g.CarregarOrdenacao && g.MontarOrdenacao);
}

void TJanelaGrade::FormShow()
{
    HabilitarRotinas();
    CarregaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
    AtivarDicas(this);
}

void TJanelaGrade::FormClose()
{
    SalvaConfiguracaoFormulario(this, CodigoUltimaOrdenacao);
}

void TJanelaGrade::PassarParametros(DataSet *ds, bool soExistentes)
{
    // Slots 1 to 20 are read. A slot with an empty name or value is skipped, so this never sets a
    // parameter to an empty value. With soExistentes, a name ds lacks is skipped; otherwise
    // setParam is called anyway.
    for (int i = 1; i <= 20; ++i) {
        const TParametroC &p = Parametros[i];
        if (!p.Campo.isEmpty() && !p.valor.isEmpty() && (!soExistentes || ds->hasParam(p.Campo)))
            ds->setParam(p.Campo, p.valor);
    }
}

void TJanelaGrade::CarregarOrdenacaoModulo()
{
    CarregarOrdenacao(Modulo, QListaOrdenacao, dblOrdenacao, CodigoUltimaOrdenacao, DGLista);
}

void TJanelaGrade::DGLista_04DepoisdeOrdenarLista(TColumn &)
{
    // A title sort replaces any user sort order, so 0 marks that none is chosen, and FormClose
    // saves that 0.
    CodigoUltimaOrdenacao = 0;
}

void TJanelaGrade::EditarColunasClick()
{
    ConfigurarColunasGrade(DGLista);
}

void TJanelaGrade::Ordenao1Click()
{
    ChamaListaOrdenacao(Modulo, DGLista);
    // After the sort-order list window returns, the combo is reloaded so added or removed orders
    // appear.
    CarregarOrdenacaoModulo();
}

void TJanelaGrade::dblOrdenacao_OnChange()
{
    bool posicionaInicio = false;
    // posicionainiciolista is read only when the combo's key is found in an open, non-empty list.
    // Otherwise it stays false. locate also moves the list's current row.
    if (QListaOrdenacao->isActive() && !QListaOrdenacao->isEmpty()
        && QListaOrdenacao->locate(QStringLiteral("codordenacao"), dblOrdenacao->keyValue()))
        posicionaInicio = QListaOrdenacao->value(QStringLiteral("posicionainiciolista")).toBool();
    MontarOrdenacao(posicionaInicio, dblOrdenacao, DGLista, CodigoUltimaOrdenacao);
}
