#include "shell/janelas/cadastropadrao.h"

#include "shell/framework/formhelpers.h"

#include <QFrame>
#include <QMenu>
#include <QToolButton>

// A standard register window with five more buttons: Sair, which takes Cancelar's place outside
// editing, and four record navigation buttons. DSTabelaStateChange keeps Cancelar, Sair, Confirmar
// and navigation in step with DSTabela's state and reruns on every state or dataset change.
// Navigation moves ListaChamada's dataset, calls PreencheParametro with DSTabela and that list,
// then re-enables the buttons for the new position.
TFCadastroPadrao::TFCadastroPadrao(QWidget *parent)
    // The error log names the base window, not the register it shows.
    : TJanelaCadastro(QStringLiteral("FCadastroPadrao"), TComandosJanela::SoVisivel, parent)
{
    Apresentar(QStringLiteral("FCadastroPadrao"), QStringLiteral("Cadastro Padrão"), QSize(413, 408));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // Each entry stores the created button in the given member and wires its click to the matching
    // handler.
    Comandos->CriarBotoes(PainelInferior, 4, 57, 49, {
        {&BtnSair, "BtnSair", QStringLiteral("Sair"), QString(), 65, [this] { BtnSairClick(); }},
        {&BtnPrimeiro, "BtnPrimeiro", QStringLiteral("Primeiro"), QString(), 179, [this] { BtnPrimeiroClick(); }},
        {&BtnAnterior, "BtnAnterior", QStringLiteral("Anterior"), QString(), 236, [this] { BtnAnteriorClick(); }},
        {&BtnProximo, "BtnProximo", QStringLiteral("Próximo"), QString(), 293, [this] { BtnProximoClick(); }},
        {&BtnUltimo, "BtnUltimo", QStringLiteral("Último"), QString(), 350, [this] { BtnUltimoClick(); }},
    });
    BtnSair->hide(); // in Cancelar's place once the record is saved

    PopupLayout = new QMenu(this);
    PopupLayout->setObjectName(QStringLiteral("PopupLayout"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up only when actions have been added to it.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!PopupLayout->actions().isEmpty())
            PopupLayout->popup(mapToGlobal(p));
    });

    // Both signals rerun DSTabelaStateChange, so the buttons follow state changes and a swapped
    // dataset alike.
    connect(DSTabela, &DataSource::stateChanged, this, [this] { DSTabelaStateChange(); });
    connect(DSTabela, &DataSource::dataSetChanged, this, [this] { DSTabelaStateChange(); });
}

TFCadastroPadrao::~TFCadastroPadrao() = default;

void TFCadastroPadrao::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    // Confirm passes true; antesDeNavegar passes false before a move.
    if (AoGravar)
        AoGravar(true);
}

void TFCadastroPadrao::BtnCancelarClick()
{
    LimparControleAtivo(this);
    if (AoCancelar)
        AoCancelar();
}

void TFCadastroPadrao::BtnSairClick()
{
    LimparControleAtivo(this);
    Fechar();
}

// A navigation button first saves a pending edit without closing, then moves.
void TFCadastroPadrao::BtnPrimeiroClick()
{
    antesDeNavegar();
    NavegacaoPrimeiro();
}

void TFCadastroPadrao::BtnAnteriorClick()
{
    antesDeNavegar();
    NavegacaoAnterior();
}

void TFCadastroPadrao::BtnProximoClick()
{
    antesDeNavegar();
    NavegacaoProximo();
}

void TFCadastroPadrao::BtnUltimoClick()
{
    antesDeNavegar();
    NavegacaoUltimo();
}

void TFCadastroPadrao::antesDeNavegar()
{
    // Without AoGravar no save is attempted and the move still goes ahead.
    if (AoGravar)
        AoGravar(false);
    LimparControleAtivo(this);
}

void TFCadastroPadrao::navegar(const QString &rotina, void (DataSet::*mover)())
{
    // Moves only in browse state and with a calling list that has a dataset, so an edit still
    // pending after the save attempt blocks the move.
    Comandos->Executar(rotina, [&] {
        if (DSTabela->state() != DataSetState::Browse || !ListaChamada || !ListaChamada->dataSet())
            return;
        (ListaChamada->dataSet()->*mover)();
        PreencheParametro(DSTabela, ListaChamada);
        NavegacaoHabilitar();
    });
}

void TFCadastroPadrao::NavegacaoPrimeiro()
{
    navegar(QStringLiteral("NavegacaoPrimeiro"), &DataSet::first);
}

void TFCadastroPadrao::NavegacaoAnterior()
{
    navegar(QStringLiteral("NavegacaoAnterior"), &DataSet::prior);
}

void TFCadastroPadrao::NavegacaoProximo()
{
    navegar(QStringLiteral("NavegacaoProximo"), &DataSet::next);
}

void TFCadastroPadrao::NavegacaoUltimo()
{
    navegar(QStringLiteral("NavegacaoUltimo"), &DataSet::last);
}

void TFCadastroPadrao::NavegacaoHabilitar()
{
    Comandos->Executar(QStringLiteral("NavegacaoHabilitar"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        // An absent or closed list disables all four buttons.
        if (!lista || !lista->isActive()) {
            NavegacaoDesabilitar();
            return;
        }
        // Example: at row 1 of 10, Primeiro and Anterior are off; at row 10, Próximo and Último
        // are off; a one-row list disables all four.
        const bool primeiro = lista->recNo() <= 1;
        const bool ultimo = lista->recNo() >= lista->recordCount();
        BtnPrimeiro->setEnabled(!primeiro);
        BtnAnterior->setEnabled(!primeiro);
        BtnProximo->setEnabled(!ultimo);
        BtnUltimo->setEnabled(!ultimo);
    });
}

void TFCadastroPadrao::NavegacaoDesabilitar()
{
    Comandos->Executar(QStringLiteral("NavegacaoDesabilitar"), [&] {
        for (QToolButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
            b->setEnabled(false);
    });
}

void TFCadastroPadrao::HabilitaBotoesNavegacao(bool Value)
{
    // Visibility, set from MostrarNavegacao in FormShow, is kept apart from the enabled state that
    // NavegacaoHabilitar manages.
    for (QToolButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        b->setVisible(Value);
}

void TFCadastroPadrao::DSTabelaStateChange()
{
    Comandos->Executar(QStringLiteral("DSTabelaStateChange"), [&] {
        const bool editando = DSTabela->isEditing();
        // Each button is changed only when it differs. While editing, Cancelar shows, Sair hides
        // and Confirmar is enabled; in any other state the reverse holds.
        if (BtnCancelar->isHidden() == editando)
            BtnCancelar->setVisible(editando);
        if (BtnSair->isHidden() != editando)
            BtnSair->setVisible(!editando);
        if (BtnConfirmar->isEnabled() != editando)
            BtnConfirmar->setEnabled(editando);
        // Inserting disables navigation, and any other state recomputes it from the list position.
        if (DSTabela->state() == DataSetState::Insert)
            NavegacaoDesabilitar();
        else
            NavegacaoHabilitar();
    });
}

void TFCadastroPadrao::FormShow()
{
    // Runs the state handler once so the buttons match the current state before any change signal
    // arrives.
    DSTabelaStateChange();
    AtivarDicas(this);
    FocarPrimeiroControle(this, PainelSuperior);
    HabilitaBotoesNavegacao(MostrarNavegacao);
}
