#include "shell/janelas/cadastrobasicopadrao.h"

#include "shell/framework/controles.h"
#include "shell/framework/formhelpers.h"
#include "core/base/erros.h"
#include "core/ui/suporte.h"
#include "shell/janelas/janelautil.h"
#include "shell/janelas/previsualizacaoteclas.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>

namespace {
// The error log names the base window, not the register it shows.
const QString ModuloErro = QStringLiteral("FCadastroBasicoPadrao");
}

TFCadastroBasicoPadrao::TFCadastroBasicoPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FCadastroBasicoPadrao"));
    setWindowTitle(QStringLiteral("Cadastro Básico Padrão"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(366, 230);
    MontarJanelaCadastro(this, PainelSuperior, PainelInferior, EnterTabC1, DSTabela);

    BtnConfirmar = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), QStringLiteral("F9"), 8, 4, 57, 49);
    BtnCancelar = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("F10"), 65, 4, 57, 49);
    BtnSuporte = CriarBotaoJanela(PainelInferior, QStringLiteral("BtnSuporte"), QStringLiteral("Suporte"), QStringLiteral("F7"), 122, 4, 57, 49);

    connect(BtnConfirmar, &QToolButton::clicked, this, [this] {
        guarded(ModuloErro, QString(), QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
    });
    connect(BtnCancelar, &QToolButton::clicked, this, [this] {
        guarded(ModuloErro, QString(), QStringLiteral("BtnCancelarClick"), [this] { BtnCancelarClick(); });
    });
    connect(BtnSuporte, &QToolButton::clicked, this, [this] {
        guarded(ModuloErro, QString(), QStringLiteral("BtnSuporteClick"), [this] { BtnSuporteClick(); });
    });
    m_teclas = new PreVisualizacaoTeclas(this, [this](QKeyEvent *k) {
        bool usada = false;
        guarded(ModuloErro, QString(), QStringLiteral("FormKeyDown"), [&] { usada = FormKeyDown(k); });
        return usada;
    });
}

TFCadastroBasicoPadrao::~TFCadastroBasicoPadrao() = default;

void TFCadastroBasicoPadrao::BtnSuporteClick()
{
    LimparControleAtivo(this);
    AbrirSuporte();
}

void TFCadastroBasicoPadrao::BtnConfirmarClick()
{
    LimparControleAtivo(this);
    if (!AoGravar)
        return;
    if (!VerificaCamposObrigatorios(this))
        return;
    if (!VerificaRegistroExistente(Tabela, CampoCodigo, CampoPai, this))
        return;
    AoGravar(ListaChamada);
}

void TFCadastroBasicoPadrao::BtnCancelarClick()
{
    LimparControleAtivo(this);
    if (AoCancelar)
        AoCancelar();
}

void TFCadastroBasicoPadrao::FormShow()
{
    AtivarDicas(this);
    FocarPrimeiroControle(this, PainelSuperior);
}

bool TFCadastroBasicoPadrao::FormKeyDown(QKeyEvent *Key)
{
    if (const auto reservada = TeclaReservadaCadastro(Key))
        return *reservada;
    switch (Key->key()) {
    case Qt::Key_F9:
        guarded(ModuloErro, QString(), QStringLiteral("BtnConfirmarClick"), [this] { BtnConfirmarClick(); });
        return true;
    case Qt::Key_F10:
        guarded(ModuloErro, QString(), QStringLiteral("BtnCancelarClick"), [this] { BtnCancelarClick(); });
        return true;
    case Qt::Key_F7:
        guarded(ModuloErro, QString(), QStringLiteral("BtnSuporteClick"), [this] { BtnSuporteClick(); });
        return true;
    default:
        return false;
    }
}

void TFCadastroBasicoPadrao::Fechar()
{
    close();
}

void TFCadastroBasicoPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        guarded(ModuloErro, QString(), QStringLiteral("FormShow"), [this] { FormShow(); });
}

void TFCadastroBasicoPadrao::closeEvent(QCloseEvent *e)
{
    FecharJanelaCadastro(this, e);
}

void TFCadastroBasicoPadrao::reject()
{
}
