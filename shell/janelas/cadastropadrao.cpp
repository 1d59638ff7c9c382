#include "shell/janelas/cadastropadrao.h"

#include "shell/framework/controles.h"
#include "core/base/erros.h"
#include "core/ui/suporte.h"
#include "shell/janelas/janelautil.h"
#include "shell/janelas/previsualizacaoteclas.h"
#include "shell/framework/formhelpers.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {
// The error log names the base window, not the register it shows.
const QString ModuloErro = QStringLiteral("FCadastroPadrao");
}

TFCadastroPadrao::TFCadastroPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FCadastroPadrao"));
    setWindowTitle(QStringLiteral("Cadastro Padrão"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(413, 408);
    MontarJanelaCadastro(this, PainelSuperior, PainelInferior, EnterTabC1, DSTabela);

    BtnConfirmar = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"), 8, 4, 57, 49);
    BtnCancelar = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"), 65, 4, 57, 49);
    BtnSair = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnSair"), QStringLiteral("Sair"), QString(), 65, 4, 57, 49);
    BtnSair->hide();
    BtnSuporte = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnSuporte"), QStringLiteral("Suporte"), QStringLiteral("F7"), 122, 4, 57, 49);
    BtnPrimeiro = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnPrimeiro"), QStringLiteral("Primeiro"), QString(), 179, 4, 57, 49);
    BtnAnterior = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnAnterior"), QStringLiteral("Anterior"), QString(), 236, 4, 57, 49);
    BtnProximo = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnProximo"), QStringLiteral("Próximo"), QString(), 293, 4, 57, 49);
    BtnUltimo = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnUltimo"), QStringLiteral("Último"), QString(), 350, 4, 57, 49);

    PopupLayout = new QMenu(this);
    PopupLayout->setObjectName(QStringLiteral("PopupLayout"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!PopupLayout->actions().isEmpty())
            PopupLayout->popup(mapToGlobal(p));
    });

    auto ligar = [this](QToolButton *b, const QString &rotina, void (TFCadastroPadrao::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, rotina, h] { guarded(ModuloErro, QString(), rotina, [&] { (this->*h)(); }); });
    };
    ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), &TFCadastroPadrao::BtnConfirmarClick);
    ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), &TFCadastroPadrao::BtnCancelarClick);
    ligar(BtnSair, QStringLiteral("BtnSairClick"), &TFCadastroPadrao::BtnSairClick);
    ligar(BtnSuporte, QStringLiteral("BtnSuporteClick"), &TFCadastroPadrao::BtnSuporteClick);
    ligar(BtnPrimeiro, QStringLiteral("BtnPrimeiroClick"), &TFCadastroPadrao::BtnPrimeiroClick);
    ligar(BtnAnterior, QStringLiteral("BtnAnteriorClick"), &TFCadastroPadrao::BtnAnteriorClick);
    ligar(BtnProximo, QStringLiteral("BtnProximoClick"), &TFCadastroPadrao::BtnProximoClick);
    ligar(BtnUltimo, QStringLiteral("BtnUltimoClick"), &TFCadastroPadrao::BtnUltimoClick);

    connect(DSTabela, &DataSource::stateChanged, this, [this] { DSTabelaStateChange(); });
    connect(DSTabela, &DataSource::dataSetChanged, this, [this] { DSTabelaStateChange(); });

    m_teclas = new PreVisualizacaoTeclas(this, [this](QKeyEvent *k) {
        bool usada = false;
        guarded(ModuloErro, QString(), QStringLiteral("FormKeyDown"), [&] { usada = FormKeyDown(k); });
        return usada;
    });
}

TFCadastroPadrao::~TFCadastroPadrao() = default;

void TFCadastroPadrao::BtnConfirmarClick()
{
    LimparControleAtivo(this);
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

void TFCadastroPadrao::BtnSuporteClick()
{
    LimparControleAtivo(this);
    AbrirSuporte();
}

void TFCadastroPadrao::BtnPrimeiroClick()
{
    if (AoGravar)
        AoGravar(false);
    LimparControleAtivo(this);
    NavegacaoPrimeiro();
}

void TFCadastroPadrao::BtnAnteriorClick()
{
    if (AoGravar)
        AoGravar(false);
    LimparControleAtivo(this);
    NavegacaoAnterior();
}

void TFCadastroPadrao::BtnProximoClick()
{
    if (AoGravar)
        AoGravar(false);
    LimparControleAtivo(this);
    NavegacaoProximo();
}

void TFCadastroPadrao::BtnUltimoClick()
{
    if (AoGravar)
        AoGravar(false);
    LimparControleAtivo(this);
    NavegacaoUltimo();
}

void TFCadastroPadrao::navegar(const QString &rotina, void (DataSet::*mover)())
{
    guarded(ModuloErro, QString(), rotina, [&] {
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
    guarded(ModuloErro, QString(), QStringLiteral("NavegacaoHabilitar"), [&] {
        DataSet *lista = ListaChamada ? ListaChamada->dataSet() : nullptr;
        if (!lista || !lista->isActive()) {
            NavegacaoDesabilitar();
            return;
        }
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
    guarded(ModuloErro, QString(), QStringLiteral("NavegacaoDesabilitar"), [&] {
        for (QToolButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
            b->setEnabled(false);
    });
}

void TFCadastroPadrao::HabilitaBotoesNavegacao(bool Value)
{
    for (QToolButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        b->setVisible(Value);
}

void TFCadastroPadrao::DSTabelaStateChange()
{
    guarded(ModuloErro, QString(), QStringLiteral("DSTabelaStateChange"), [&] {
        const bool editando = DSTabela->isEditing();
        if (BtnCancelar->isHidden() == editando)
            BtnCancelar->setVisible(editando);
        if (BtnSair->isHidden() != editando)
            BtnSair->setVisible(!editando);
        if (BtnConfirmar->isEnabled() != editando)
            BtnConfirmar->setEnabled(editando);
        if (DSTabela->state() == DataSetState::Insert)
            NavegacaoDesabilitar();
        else
            NavegacaoHabilitar();
    });
}

void TFCadastroPadrao::FormShow()
{
    guarded(ModuloErro, QString(), QStringLiteral("FormShow"), [&] {
        DSTabelaStateChange();
        AtivarDicas(this);
        FocarPrimeiroControle(this, PainelSuperior);
        HabilitaBotoesNavegacao(MostrarNavegacao);
    });
}

bool TFCadastroPadrao::FormKeyDown(QKeyEvent *Key)
{
    if (const auto reservada = TeclaReservadaCadastro(Key))
        return *reservada;
    // A disabled but visible button is pressed too: its handler runs.
    auto apertar = [](QToolButton *b, auto acao) {
        if (!b->isHidden())
            acao();
        return true;
    };
    switch (Key->key()) {
    case Qt::Key_F9:
        return apertar(BtnConfirmar, [this] { guarded(ModuloErro, QString(), QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); }); });
    case Qt::Key_F10:
        return apertar(BtnCancelar, [this] { guarded(ModuloErro, QString(), QStringLiteral("BtnCancelarClick"), [this] { BtnCancelarClick(); }); });
    case Qt::Key_F7:
        return apertar(BtnSuporte, [this] { guarded(ModuloErro, QString(), QStringLiteral("BtnSuporteClick"), [this] { BtnSuporteClick(); }); });
    default:
        return false;
    }
}

void TFCadastroPadrao::Fechar()
{
    close();
}

void TFCadastroPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFCadastroPadrao::closeEvent(QCloseEvent *e)
{
    FecharJanelaCadastro(this, e);
}

void TFCadastroPadrao::reject()
{
    // Esc closes nothing here.
}
