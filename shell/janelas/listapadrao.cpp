/*
 * The full-screen list window of a register, built on TJanelaGrade. It holds a button bar, the
 * grid, a footer with navigation buttons and the sort combo, and a four-panel status bar. The
 * module sets the Ao routines, and HabilitarRotinas enables each button only when its routine or
 * global hook exists. FormShow stretches the window over the screen's work area, runs the base
 * show, then IniciaLista. IniciaLista passes parameters, opens or refreshes the data set, loads
 * the module's order and fills the status bar. The record count then follows the data set's
 * rowsReset signal, and that connection moves when the grid's data set changes.
 */
#include "shell/janelas/listapadrao.h"

#include "core/ui/suporte.h"
#include "shell/framework/controles.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/ganchosjanelas.h"
#include "shell/janelas/pesquisafiltro.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TFListaPadrao::TFListaPadrao(QWidget *parent)
    : TJanelaGrade(QStringLiteral("TFListaPadrao"), parent, Qt::Window | Qt::FramelessWindowHint)
{
    // FormShow replaces this size with the screen's work area.
    Apresentar(QStringLiteral("FListaPadrao"), QStringLiteral("FListaPadrao"), QSize(999, 619));

    QVBoxLayout *layout = PilhaSemMargem(this);
    PainelBotoes = EmpilharPainel(layout, QStringLiteral("PainelBotoes"), 61);
    PainelLista = EmpilharPainel(layout, QStringLiteral("PainelLista"));
    MontarGrade(PainelLista, QStringLiteral("DgListaDblClick"));
    PainelRodape = EmpilharPainel(layout, QStringLiteral("PainelRodape"), 52);

    // Buttons are 57 pixels wide, and each left offset is 57 more than the last (8, 65, 122 …), so
    // the ninth ends at 464 + 57 = 521.
    Comandos->CriarBotoes(PainelBotoes, 2, 57, 57, {
        {&BtnNovo, "BtnNovo", QStringLiteral("Novo"), QStringLiteral("F1"), 8, [this] { BtnNovoClick(); }, Qt::Key_F1},
        {&BtnAlterar, "BtnAlterar", QStringLiteral("Alterar"), QStringLiteral("F2"), 65, [this] { BtnAlterarClick(); }, Qt::Key_F2},
        {&BtnApagar, "BtnApagar", QStringLiteral("Excluir"), QStringLiteral("F3"), 122, [this] { BtnApagarClick(); }, Qt::Key_F3},
        {&BtnPesquisa, "BtnPesquisa", QStringLiteral("Pesquisar"), QStringLiteral("F4"), 179, [this] { BtnPesquisaClick(); }, Qt::Key_F4},
        {&BtnHistorico, "BtnHistorico", QStringLiteral("Histórico"), QStringLiteral("F6"), 236, [this] { BtnHistoricoClick(); }, Qt::Key_F6},
        {&BtnRelatorio, "BtnRelatorio", QStringLiteral("Relatório"), QStringLiteral("F7"), 293, [this] { BtnRelatorioClick(); }, Qt::Key_F7},
        {&BtnSuporte, "BtnSuporte", QStringLiteral("Suporte"), QStringLiteral("F8"), 350, [this] { BtnSuporteClick(); }, Qt::Key_F8},
        {&BtnContato, "BtnContato", QStringLiteral("Contato"), QStringLiteral("F8"), 407, [this] { BtnContatoClick(); }},
        {&BtnSair, "BtnSair", QStringLiteral("Sair"), QStringLiteral("F9"), 464, [this] { BtnSairClick(); }, Qt::Key_F9},
    });
    // The four 49-pixel-high buttons fit the 52-pixel footer and end at 179 + 57 = 236.
    // gbOrdenacao starts at 239, just after them.
    Comandos->CriarBotoes(PainelRodape, 2, 57, 49, {
        {&BtnPrimeiro, "BtnPrimeiro", QStringLiteral("Primeiro"), QString(), 8, [this] { BtnPrimeiroClick(); }},
        {&BtnAnterior, "BtnAnterior", QStringLiteral("Anterior"), QString(), 65, [this] { BtnAnteriorClick(); }},
        {&BtnProximo, "BtnProximo", QStringLiteral("Próximo"), QString(), 122, [this] { BtnProximoClick(); }},
        {&BtnUltimo, "BtnUltimo", QStringLiteral("Último"), QString(), 179, [this] { BtnUltimoClick(); }},
    });
    Comandos->Tecla(QKeyCombination(Qt::Key_F5), QStringLiteral("IniciaLista"), [this] { IniciaLista(); });
    Comandos->Ignorar(QKeyCombination(Qt::Key_Escape)); // Sair (F9) closes

    gbOrdenacao = new QGroupBox(QStringLiteral(" Ordenação Personalizada "), PainelRodape);
    gbOrdenacao->setObjectName(QStringLiteral("gbOrdenacao"));
    gbOrdenacao->setGeometry(239, 1, 249, 49);
    auto *combo = new TDBLookupComboBoxC(gbOrdenacao);
    combo->setObjectName(QStringLiteral("dblOrdenacao"));
    combo->setGeometry(8, 18, 233, 24);
    PrepararOrdenacao(combo);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(19);
    StatusBar->setStyleSheet(QStringLiteral("QStatusBar { background: white; }"));
    // Panel 0 holds the title, 1 the record count and 2 the sort order. Panel 3, 50 pixels wide
    // and right-aligned, is not written in this file.
    const int larguras[4] = {300, 200, 200, 50};
    for (int i = 0; i < 4; ++i) {
        PainelStatus[i] = new QLabel(StatusBar);
        PainelStatus[i]->setFixedWidth(larguras[i]);
        if (i == 3)
            PainelStatus[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StatusBar->addWidget(PainelStatus[i]);
    }

    // The status bar is a plain widget at the bottom of the stack, below the footer.
    layout->addWidget(StatusBar);

    MontarMenuGrade(QStringLiteral("PopupLayout"), QStringLiteral("EditarLayoutdaGrida1"), QStringLiteral("Coluna"));
    // The menu and action built by the base class are kept under the names this class declares.
    PopupLayout = MenuGrade;
    EditarLayoutdaGrida1 = EditarColunas;
}

TFListaPadrao::~TFListaPadrao() = default;

QString TFListaPadrao::TextoStatus(int painel) const
{
    // An index outside 0 to 3 gives an empty string instead of reading past the array.
    return painel >= 0 && painel < 4 ? PainelStatus[painel]->text() : QString();
}

void TFListaPadrao::HabilitarRotinas()
{
    TJanelaGrade::HabilitarRotinas();
    const TGanchosJanelas &g = GanchosJanelas();
    HabilitarSe(BtnNovo, bool(AoNovo));
    HabilitarSe(BtnAlterar, bool(AoAlterar));
    HabilitarSe(BtnApagar, bool(AoExcluir));
    HabilitarSe(BtnPesquisa, bool(AoPesquisa));
    HabilitarSe(BtnHistorico, bool(AoHistorico));
    HabilitarSe(BtnRelatorio, bool(g.ChamaListaRelatorio));
    HabilitarSe(BtnContato, bool(g.AbrirFaleConosco));
    // The group box follows the combo's enabled state relative to the box, so the frame greys out
    // together with it.
    HabilitarSe(gbOrdenacao, dblOrdenacao->isEnabledTo(gbOrdenacao));
}

void TFListaPadrao::FormShow()
{
    // Fills the work area.
    if (QScreen *tela = screen())
        setGeometry(tela->availableGeometry());
    TJanelaGrade::FormShow();
    IniciaLista();
}

void TFListaPadrao::IniciaLista()
{
    Comandos->Executar(QStringLiteral("IniciaLista"), [this] {
        DataSet *ds = DGLista->dataSet();
        if (!ds)
            return;
        // Parameters are passed first, so both refresh and open use the current values. An active
        // data set is refreshed; a closed one is opened.
        PassarParametros(ds, true);
        if (ds->isActive())
            ds->refresh();
        else
            ds->open();
        // The order is loaded before PreencheStatusBar, which reads the data set's index field
        // names for panel 2.
        CarregarOrdenacaoModulo();
        PreencheStatusBar();
    });
}

void TFListaPadrao::PreencheStatusBar()
{
    Comandos->Executar(QStringLiteral("PreencheStatusBar"), [this] {
        DataSet *ds = DGLista->dataSet();
        PainelStatus[0]->setText(windowTitle());
        AtualizarContagemStatus();
        // Rewiring happens only when the grid's data set changes. The QPointer is null if the old
        // set was destroyed, and then there is nothing to disconnect.
        if (ds && ds != m_dsContado) {
            if (m_dsContado)
                disconnect(m_dsContado, &DataSet::rowsReset, this, nullptr);
            m_dsContado = ds;
            connect(ds, &DataSet::rowsReset, this, [this] { AtualizarContagemStatus(); });
        }
        // A saved user order (CodigoUltimaOrdenacao > 0) leaves panel 2 untouched. Otherwise "nome
        // DESC, codigo" shows the display labels of nome and codigo joined by ", ". An order with
        // no fields keeps panel 2's previous text.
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
    // A missing or inactive data set counts as 0.
    PainelStatus[1]->setText(QStringLiteral("Registros : ") + QString::number(ds && ds->isActive() ? ds->recordCount() : 0));
}

void TFListaPadrao::chamar(const std::function<void(DataSource *)> &rotina)
{
    // Focus is cleared before the routine runs, so a control being edited hands its text to its
    // field first.
    LimparControleAtivo(this);
    if (rotina)
        rotina(DGLista->dataSource());
}

void TFListaPadrao::BtnNovoClick()
{
    chamar(AoNovo);
}

void TFListaPadrao::BtnAlterarClick()
{
    chamar(AoAlterar);
}

void TFListaPadrao::BtnApagarClick()
{
    chamar(AoExcluir);
}

void TFListaPadrao::BtnPesquisaClick()
{
    chamar(AoPesquisa);
}

void TFListaPadrao::BtnHistoricoClick()
{
    chamar(AoHistorico);
}

void TFListaPadrao::BtnRelatorioClick()
{
    LimparControleAtivo(this);
    // The report button is driven by a global hook with the module and the grid, not by an Ao
    // routine.
    ChamaListaRelatorio(Modulo, DGLista);
}

void TFListaPadrao::BtnSuporteClick()
{
    LimparControleAtivo(this);
    AbrirSuporte();
}

void TFListaPadrao::BtnContatoClick()
{
    // Unlike the other buttons, this one calls the hook without clearing focus first.
    AbrirFaleConosco();
}

void TFListaPadrao::BtnSairClick()
{
    LimparControleAtivo(this);
    close();
}

// The member pointer lets the four navigation buttons share one body. Without a data set, nothing
// moves.
void TFListaPadrao::mover(void (DataSet::*movimento)())
{
    LimparControleAtivo(this);
    if (DataSet *ds = DGLista->dataSet())
        (ds->*movimento)();
}

void TFListaPadrao::BtnPrimeiroClick()
{
    mover(&DataSet::first);
}

void TFListaPadrao::BtnAnteriorClick()
{
    mover(&DataSet::prior);
}

void TFListaPadrao::BtnProximoClick()
{
    mover(&DataSet::next);
}

void TFListaPadrao::BtnUltimoClick()
{
    mover(&DataSet::last);
}

void TFListaPadrao::DGListaDblClick()
{
    BtnAlterarClick();
}

void TFListaPadrao::DGLista_04DepoisdeOrdenarLista(TColumn &Column)
{
    // The base sort handling runs first, so panel 2 then shows the new order.
    TJanelaGrade::DGLista_04DepoisdeOrdenarLista(Column);
    PreencheStatusBar();
}
