/*
 * Builds the register window of one user report: a definitions group bound to the register's
 * DSTabela above a tab control whose column, filter and sort-entry grids are bound to the sources
 * of the module's TDMRelatorio. The window itself only lays out and enables controls; every button
 * and menu action is tied by Comandos->Ligar to a TModuloRelatorio method, and double-clicks and
 * F1 to F3 trigger those same commands by widget. AtualizarCampoAtual enables totals and
 * formatting from the current column's tipocampo and runs on DSCampo's signals and at FormShow.
 * The lambdas capture the module's address, so the module must outlive the window.
 */
#include "shell/relatorios/cadastrorelatorio.h"

#include "core/ui/comandosjanela.h"
#include "core/ui/imagens.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/framework/fabricacampos.h"
#include "shell/relatorios/dbradiogroupc.h"
#include "shell/relatorios/dmrelatorio.h"
#include "shell/relatorios/funcoesmodulorelatorio.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text button whose tooltip carries its shortcut key ("F1"). The minimum width of 60 gives the
// stacked Novo, Alterar and Excluir buttons a common width.
QToolButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setMinimumWidth(60);
    return b;
}

// Arrow-only button with no text, placed in pairs to move the current row up or down.
QToolButton *seta(QWidget *pai, const QString &nome, Qt::ArrowType tipo, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setArrowType(tipo);
    b->setToolTip(dica);
    return b;
}

// Grid parented to its tab and bound to one of the data module's sources, so the grid shows the
// rows of that source's set.
TDBGridC *grade(QWidget *pai, const QString &nome, DataSource *fonte)
{
    auto *g = new TDBGridC(pai);
    g->setObjectName(nome);
    g->setDataSource(fonte);
    return g;
}

} // namespace

TFCadastroRelatorio::TFCadastroRelatorio(TModuloRelatorio &modulo, QWidget *parent)
    : TFCadastroPadrao(parent)
    , m_modulo(modulo)
{
    // Registers the window under its object name with caption and initial size 700x560.
    Apresentar(QStringLiteral("FCadastroRelatorio"), QStringLiteral("Cadastro Relatório"), QSize(700, 560));
    // The record navigation bar is hidden here, and FormShow disables it as well, because the
    // grids and buttons do the moving.
    MostrarNavegacao = false;
    // The columns, filters and sort entries come from the module's data module, while the
    // definitions group below binds to the register's own DSTabela.
    TDMRelatorio *dm = modulo.DMRelatorio;
    auto *raiz = new QVBoxLayout(PainelSuperior);
    raiz->setContentsMargins(6, 6, 6, 0);

    // Definitions.
    gbDefinicoes = new QGroupBox(QStringLiteral(" Definições Relatório "), PainelSuperior);
    gbDefinicoes->setObjectName(QStringLiteral("gbDefinicoes"));
    auto *def = new QGridLayout(gbDefinicoes);
    QList<TControleCampo> campos;
    // Controls are built in the order of DescricaoRelatorio().Campos, and the grid below reads
    // them by position 0 to 3, so that description must hold at least four fields in this order or
    // the at() calls go out of range.
    for (const TCampoCadastro &c : DescricaoRelatorio().Campos)
        campos << TFabricaCampos::Criar(c, DSTabela, gbDefinicoes);
    // Row 0 holds the titles and row 1 the editors; the first field's editor is narrowed to 70
    // pixels.
    def->addWidget(campos.at(0).Titulo, 0, 0);
    def->addWidget(campos.at(0).Elemento, 1, 0);
    campos.at(0).Controle->setMaximumWidth(70);
    def->addWidget(campos.at(1).Titulo, 0, 1);
    def->addWidget(campos.at(1).Elemento, 1, 1);
    rgOrientacao = new TDBRadioGroupC(QStringLiteral(" Orientação "), {QStringLiteral("Retrato"), QStringLiteral("Paisagem")},
                                      DSTabela, QStringLiteral("orientacao"), gbDefinicoes);
    rgOrientacao->setObjectName(QStringLiteral("rgOrientacao"));
    // Orientation spans both rows of column 2 and stores the chosen caption ("Retrato" or
    // "Paisagem") as text in orientacao.
    def->addWidget(rgOrientacao, 0, 2, 2, 1);
    def->addWidget(campos.at(2).Titulo, 0, 3);
    def->addWidget(campos.at(2).Elemento, 1, 3);
    campos.at(2).Controle->setMaximumWidth(60);
    // The fourth field has only its element placed, in row 1 of column 4; its title is not added.
    def->addWidget(campos.at(3).Elemento, 1, 4);
    // Only column 1 stretches, so the second field takes the spare width and the others keep their
    // size.
    def->setColumnStretch(1, 1);
    raiz->addWidget(gbDefinicoes);

    PageControl1 = new QTabWidget(PainelSuperior);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Stretch 1 lets the tabs take all the height left under the definitions group.
    raiz->addWidget(PageControl1, 1);

    // Columns.
    TabCampos = new QWidget;
    TabCampos->setObjectName(QStringLiteral("TabCampos"));
    PageControl1->addTab(TabCampos, QStringLiteral("Campos"));
    auto *hc = new QHBoxLayout(TabCampos);
    DGCampos = grade(TabCampos, QStringLiteral("DGCampos"), dm->DSCampo);
    // Makes visivel the grid's marker column, drawn with the ImagemMarcador images for true and
    // false.
    DGCampos->_10UsaCampoMarcador = true;
    DGCampos->_11CampoMarcador = QStringLiteral("visivel");
    DGCampos->_11ApplyAposMarcador = true;
    DGCampos->_12ImgTrue = ImagemMarcador(true);
    DGCampos->_13ImgFalse = ImagemMarcador(false);
    hc->addWidget(DGCampos, 1);
    auto *lado = new QVBoxLayout;
    hc->addLayout(lado);
    // The width editor comes from the field factory bound to DSCampo, as a decimal that accepts
    // only digits.
    const TControleCampo largura = TFabricaCampos::Criar(
        {.Coluna = "largura", .Titulo = "Largura", .Tipo = tcDecimal, .SomenteNumeros = true}, dm->DSCampo, TabCampos);
    edtLargura = qobject_cast<TDBEditC *>(largura.Controle);
    lado->addWidget(largura.Titulo);
    lado->addWidget(edtLargura);
    // Only the check box control is kept; the factory's title label for totalizar is not placed in
    // the layout.
    chkTotalizar = qobject_cast<QCheckBox *>(
        TFabricaCampos::Criar({.Coluna = "totalizar", .Titulo = "Totalizar", .Tipo = tcCheck}, dm->DSCampo, TabCampos).Controle);
    lado->addWidget(chkTotalizar);
    // Alignment is stored as the chosen caption text in alinhamento, e.g. "Direita".
    rgAlinhamento = new TDBRadioGroupC(QStringLiteral(" Alinhamento "),
                                       {QStringLiteral("Esquerda"), QStringLiteral("Centralizado"), QStringLiteral("Direita")},
                                       dm->DSCampo, QStringLiteral("alinhamento"), TabCampos);
    rgAlinhamento->setObjectName(QStringLiteral("rgAlinhamento"));
    lado->addWidget(rgAlinhamento);
    // One of five captions is written into formato; AtualizarCampoAtual keeps this group disabled
    // unless the column is decimal or calculated.
    rgFormatacao = new TDBRadioGroupC(QStringLiteral(" Formatação "),
                                      {QStringLiteral("Nenhuma"), QStringLiteral("2 Casas Decimais"),
                                       QStringLiteral("4 Casas Decimais"), QStringLiteral("R$ 2 Casas Decimais"),
                                       QStringLiteral("R$ 4 Casas Decimais")},
                                      dm->DSCampo, QStringLiteral("formato"), TabCampos);
    rgFormatacao->setObjectName(QStringLiteral("rgFormatacao"));
    lado->addWidget(rgFormatacao);
    auto *setasCampo = new QHBoxLayout;
    BtnSubirCampo = seta(TabCampos, QStringLiteral("BtnSubirCampo"), Qt::UpArrow, QStringLiteral("Subir"));
    BtnDescerCampo = seta(TabCampos, QStringLiteral("BtnDescerCampo"), Qt::DownArrow, QStringLiteral("Descer"));
    setasCampo->addWidget(BtnSubirCampo);
    setasCampo->addWidget(BtnDescerCampo);
    lado->addLayout(setasCampo);
    BtnNovoCampo = botao(TabCampos, QStringLiteral("BtnNovoCampo"), QStringLiteral("Novo"), QStringLiteral("F1"));
    BtnAlterarCampo = botao(TabCampos, QStringLiteral("BtnAlterarCampo"), QStringLiteral("Alterar"), QStringLiteral("F2"));
    BtnExcluirCampo = botao(TabCampos, QStringLiteral("BtnExcluirCampo"), QStringLiteral("Excluir"), QStringLiteral("F3"));
    // The order Novo, Alterar, Excluir matches the columns of porAba below, which maps F1, F2 and
    // F3 to these buttons.
    for (QToolButton *b : {BtnNovoCampo, BtnAlterarCampo, BtnExcluirCampo})
        lado->addWidget(b);
    lado->addStretch(1);
    // The menu is parented to the window and only shown by the grid's right-click handler below.
    PopupCampos = new QMenu(this);
    PopupCampos->setObjectName(QStringLiteral("PopupCampos"));
    DesmarcarTodos1 = PopupCampos->addAction(QStringLiteral("Desmarcar Todos"));
    MarcarTodos1 = PopupCampos->addAction(QStringLiteral("Marcar Todos"));
    ExcluirNaoMarcados1 = PopupCampos->addAction(QStringLiteral("Excluír Não Marcados"));
    RestaurarCampos1 = PopupCampos->addAction(QStringLiteral("Restaurar Campos"));
    // For a scroll area such as the grid, the requested point is in viewport coordinates, so it is
    // mapped from the viewport to place the menu under the cursor.
    DGCampos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DGCampos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupCampos->popup(DGCampos->viewport()->mapToGlobal(p)); });

    // Filters.
    TabFiltro = new QWidget;
    TabFiltro->setObjectName(QStringLiteral("TabFiltro"));
    PageControl1->addTab(TabFiltro, QStringLiteral("Filtro"));
    auto *hf = new QHBoxLayout(TabFiltro);
    // The filter tab has no up or down buttons; its rows are listed by posicao from the data
    // module's query.
    DGFiltro = grade(TabFiltro, QStringLiteral("DGFiltro"), dm->DSListaFiltro);
    hf->addWidget(DGFiltro, 1);
    auto *ladoFiltro = new QVBoxLayout;
    hf->addLayout(ladoFiltro);
    BtnNovoFiltro = botao(TabFiltro, QStringLiteral("BtnNovoFiltro"), QStringLiteral("Novo"), QStringLiteral("F1"));
    BtnAlterarFiltro = botao(TabFiltro, QStringLiteral("BtnAlterarFiltro"), QStringLiteral("Alterar"), QStringLiteral("F2"));
    BtnExcluirFiltro = botao(TabFiltro, QStringLiteral("BtnExcluirFiltro"), QStringLiteral("Excluir"), QStringLiteral("F3"));
    for (QToolButton *b : {BtnNovoFiltro, BtnAlterarFiltro, BtnExcluirFiltro})
        ladoFiltro->addWidget(b);
    ladoFiltro->addStretch(1);

    // Sort entries.
    TabOrdenacao = new QWidget;
    TabOrdenacao->setObjectName(QStringLiteral("TabOrdenacao"));
    PageControl1->addTab(TabOrdenacao, QStringLiteral("Ordenação"));
    auto *ho = new QHBoxLayout(TabOrdenacao);
    // The sort grid's rows come ordered by posicao, the sequence that the up and down buttons
    // change through the module.
    DGOrdenacao = grade(TabOrdenacao, QStringLiteral("DGOrdenacao"), dm->DSListaOrdenacao);
    ho->addWidget(DGOrdenacao, 1);
    auto *ladoOrdem = new QVBoxLayout;
    ho->addLayout(ladoOrdem);
    auto *setasOrdem = new QHBoxLayout;
    BtnSubirOrdenacao = seta(TabOrdenacao, QStringLiteral("BtnSubirOrdenacao"), Qt::UpArrow, QStringLiteral("Subir"));
    BtnDescerOrdenacao = seta(TabOrdenacao, QStringLiteral("BtnDescerOrdenacao"), Qt::DownArrow, QStringLiteral("Descer"));
    setasOrdem->addWidget(BtnSubirOrdenacao);
    setasOrdem->addWidget(BtnDescerOrdenacao);
    ladoOrdem->addLayout(setasOrdem);
    BtnNovoOrdenacao = botao(TabOrdenacao, QStringLiteral("BtnNovoOrdenacao"), QStringLiteral("Novo"), QStringLiteral("F1"));
    BtnAlterarOrdenacao = botao(TabOrdenacao, QStringLiteral("BtnAlterarOrdenacao"), QStringLiteral("Alterar"), QStringLiteral("F2"));
    BtnExcluirOrdenacao = botao(TabOrdenacao, QStringLiteral("BtnExcluirOrdenacao"), QStringLiteral("Excluir"), QStringLiteral("F3"));
    for (QToolButton *b : {BtnNovoOrdenacao, BtnAlterarOrdenacao, BtnExcluirOrdenacao})
        ladoOrdem->addWidget(b);
    ladoOrdem->addStretch(1);

    // The lambdas hold a plain pointer to the module, so each command calls straight into the
    // referenced TModuloRelatorio.
    TModuloRelatorio *m = &m_modulo;
    // Each Ligar names a command (e.g. "BtnSubirCampoClick") and the module method it runs;
    // Acionar later triggers the same command by passing its widget.
    Comandos->Ligar(BtnSubirCampo, QStringLiteral("BtnSubirCampoClick"), [m] { m->SobeCampo(); });
    Comandos->Ligar(BtnDescerCampo, QStringLiteral("BtnDescerCampoClick"), [m] { m->DesceCampo(); });
    Comandos->Ligar(BtnNovoCampo, QStringLiteral("BtnNovoCampoClick"), [m] { m->CampoCalculadoNovo(); });
    Comandos->Ligar(BtnAlterarCampo, QStringLiteral("BtnAlterarCampoClick"), [m] { m->CampoCalculadoAlterar(); });
    Comandos->Ligar(BtnExcluirCampo, QStringLiteral("BtnExcluirCampoClick"), [m] { m->CampoCalculadoExcluir(); });
    // The context menu actions go through the same command mechanism as the buttons.
    Comandos->Ligar(DesmarcarTodos1, QStringLiteral("DesmarcarTodos1Click"), [m] { m->DesmarcarTodos(); });
    Comandos->Ligar(MarcarTodos1, QStringLiteral("MarcarTodos1Click"), [m] { m->MarcarTodos(); });
    Comandos->Ligar(ExcluirNaoMarcados1, QStringLiteral("ExcluirNaoMarcados1Click"), [m] { m->ExcluirNaoMarcados(); });
    Comandos->Ligar(RestaurarCampos1, QStringLiteral("RestaurarCampos1Click"), [m] { m->RestaurarCampos(); });
    Comandos->Ligar(BtnNovoFiltro, QStringLiteral("BtnNovoFiltroClick"), [m] { m->FiltroNovo(); });
    Comandos->Ligar(BtnAlterarFiltro, QStringLiteral("BtnAlterarFiltroClick"), [m] { m->FiltroAlterar(); });
    Comandos->Ligar(BtnExcluirFiltro, QStringLiteral("BtnExcluirFiltroClick"), [m] { m->FiltroExcluir(); });
    Comandos->Ligar(BtnSubirOrdenacao, QStringLiteral("BtnSubirOrdenacaoClick"), [m] { m->SobeOrdenacao(); });
    Comandos->Ligar(BtnDescerOrdenacao, QStringLiteral("BtnDescerOrdenacaoClick"), [m] { m->DesceOrdenacao(); });
    Comandos->Ligar(BtnNovoOrdenacao, QStringLiteral("BtnNovoOrdenacaoClick"), [m] { m->OrdenacaoRelatorioNovo(); });
    Comandos->Ligar(BtnAlterarOrdenacao, QStringLiteral("BtnAlterarOrdenacaoClick"), [m] { m->OrdenacaoRelatorioAlterar(); });
    Comandos->Ligar(BtnExcluirOrdenacao, QStringLiteral("BtnExcluirOrdenacaoClick"), [m] { m->OrdenacaoRelatorioExcluir(); });
    // A double-click on a filter or sort row acts as its Alterar button; the columns grid has no
    // such link.
    connect(DGFiltro, &QAbstractItemView::doubleClicked, this, [this] { Comandos->Acionar(BtnAlterarFiltro); });
    connect(DGOrdenacao, &QAbstractItemView::doubleClicked, this, [this] { Comandos->Acionar(BtnAlterarOrdenacao); });

    // F1, F2 and F3: new, change and delete of the tab shown.
    const QList<QList<QToolButton *>> porAba{{BtnNovoCampo, BtnAlterarCampo, BtnExcluirCampo},
                                             {BtnNovoFiltro, BtnAlterarFiltro, BtnExcluirFiltro},
                                             {BtnNovoOrdenacao, BtnAlterarOrdenacao, BtnExcluirOrdenacao}};
    // Index i of teclas matches column i of each porAba row: new, change, delete.
    const Qt::Key teclas[3] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3};
    for (int i = 0; i < 3; ++i) {
        // One handler per key captures porAba by value. The row index is the current tab in addTab
        // order (0 Campos, 1 Filtro, 2 Ordenação). For example, F2 on the Ordenação tab gives aba
        // 2 and i 1, which triggers BtnAlterarOrdenacao.
        Comandos->Tecla(QKeyCombination(teclas[i]), QStringLiteral("FormKeyDown"), [this, porAba, i] {
            const int aba = PageControl1->currentIndex();
            // currentIndex is -1 when no tab is current, so the range check keeps at() inside
            // porAba.
            if (aba >= 0 && aba < porAba.size())
                Comandos->Acionar(porAba.at(aba).at(i));
        });
    }

    // Moving to another row, changing the set's state and resetting its rows all re-evaluate which
    // column controls are enabled.
    connect(dm->DSCampo, &DataSource::currentChanged, this, [this] { AtualizarCampoAtual(); });
    connect(dm->DSCampo, &DataSource::stateChanged, this, [this] { AtualizarCampoAtual(); });
    connect(dm->DSCampo, &DataSource::rowsReset, this, [this] { AtualizarCampoAtual(); });
}

void TFCadastroRelatorio::AtualizarCampoAtual()
{
    // The grid's set is the one behind DSCampo, so this reads the current column row.
    const DataSet *ds = DGCampos->dataSet();
    // An absent, closed or empty set gives an empty tipo, which disables both controls.
    const QString tipo = ds && ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("tipocampo")).toString() : QString();
    // Only TFloatField and Calculado count as numbers here, so a column of tipo "TIntegerField"
    // gets numero false and both controls disabled.
    const bool numero = tipo == QLatin1String("TFloatField") || tipo == QLatin1String("Calculado");
    chkTotalizar->setEnabled(numero);
    rgFormatacao->setEnabled(numero);
}

void TFCadastroRelatorio::FormShow()
{
    // The base FormShow runs first, then navigation is disabled on top of the hidden bar.
    TFCadastroPadrao::FormShow();
    NavegacaoDesabilitar();
    // The window always opens on the columns tab, whatever tab was shown last time.
    PageControl1->setCurrentWidget(TabCampos);
    // With this attribute off, tooltips appear only while the window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips, false);
    // Brings the enabled state in line with the current row even if no DSCampo signal has fired
    // since construction.
    AtualizarCampoAtual();
}
