#include "shell/statusatualizacao.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
QPointer<TFStatusAtualizacao> g_aberta;
// The window's height without the text of a wait.
constexpr int kAltura = 170;
// Its caption while it upgrades, or waits for another workstation's upgrade.
const QString kTituloAtualizando = QStringLiteral("Aguarde Realizando Atualização do Sistema.");
}

TFStatusAtualizacao::TFStatusAtualizacao(QWidget *parent)
    : TJanelaBase(QStringLiteral("Atualizacao"), parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FStatusAtualizacao"));
    setStyleSheet(QStringLiteral("TFStatusAtualizacao { background: white; border: 2px solid #66A0D8; }"));
    // It answers input while the login window waits for it.
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(kTituloAtualizando, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(27);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(Label1);
    // Why the wait, when it is not another workstation's upgrade.
    LbMotivo = new QLabel(this);
    LbMotivo->setObjectName(QStringLiteral("LbMotivo"));
    LbMotivo->setWordWrap(true);
    LbMotivo->hide();
    layout->addWidget(LbMotivo);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumHeight(28);
    layout->addWidget(ProgressBar1);
    // The status text is drawn over the bar.
    LbStatus = new QLabel(ProgressBar1);
    LbStatus->setObjectName(QStringLiteral("LbStatus"));
    LbStatus->setAlignment(Qt::AlignCenter);
    QFont b = LbStatus->font();
    b.setBold(true);
    LbStatus->setFont(b);
    auto *sobre = new QHBoxLayout(ProgressBar1);
    sobre->setContentsMargins(0, 0, 0, 0);
    sobre->addWidget(LbStatus);

    BtnDesistir = CriarBotaoDialogo(this, QStringLiteral("BtnDesistir"), QStringLiteral("&Desistir"));
    BtnDesistir->hide();
    auto *botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(BtnDesistir);
    layout->addLayout(botoes);
    Comandos->Ligar(BtnDesistir, QStringLiteral("BtnDesistirClick"), [this] { reject(); });
    // Only a wait can be given up: while a script runs, Esc does nothing.
    Comandos->Tecla(Qt::Key_Escape, BtnDesistir);
    resize(520, kAltura);
}

void TFStatusAtualizacao::MostrarEspera()
{
    Label1->setText(kTituloAtualizando);
    LbMotivo->hide();
    resize(width(), kAltura);
    LbStatus->setText(QStringLiteral("Outra estação está atualizando o banco de dados"));
    ProgressBar1->setRange(0, 0);
    BtnDesistir->show();
    BtnDesistir->setFocus();
}

void TFStatusAtualizacao::MostrarEsperaDono(const QString &texto)
{
    // Nothing is being done here meanwhile: the caption says whom the station waits for.
    Label1->setText(QStringLiteral("Aguardando o Dono do Banco de Dados."));
    LbMotivo->setText(texto);
    LbMotivo->show();
    // Taller by what the wrapped text needs at the window's width.
    const QMargins m = layout()->contentsMargins();
    resize(width(), kAltura + layout()->spacing() + LbMotivo->heightForWidth(width() - m.left() - m.right()));
    LbStatus->setText(QStringLiteral("Aguardando a atualização pelo dono do banco de dados"));
    ProgressBar1->setRange(0, 0);
    BtnDesistir->show();
    BtnDesistir->setFocus();
}

void TFStatusAtualizacao::MostrarProgresso(int total)
{
    Label1->setText(kTituloAtualizando);
    BtnDesistir->hide();
    LbMotivo->hide();
    resize(width(), kAltura);
    LbStatus->setText(QStringLiteral("Atualizando Banco de Dados"));
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(0);
}

TFStatusAtualizacao *TFStatusAtualizacao::Aberta()
{
    return g_aberta.data();
}

bool VerificarAtualizacao(bool verificarExecutavel, bool atualizarBanco)
{
    Q_UNUSED(verificarExecutavel);
    if (!atualizarBanco)
        return true;
    QPointer<TFStatusAtualizacao> janela;
    try {
        TDMAtualizacao dm;
        // Shared with the window's signal, which may outlive this call until the window goes.
        const auto desistiu = std::make_shared<bool>(false);
        const auto abrir = [&] {
            if (janela)
                return;
            janela = new TFStatusAtualizacao();
            janela->setAttribute(Qt::WA_DeleteOnClose);
            // Desistir, Esc: the window goes, and the wait with it.
            QObject::connect(janela.data(), &QDialog::rejected, [desistiu] { *desistiu = true; });
            g_aberta = janela;
        };
        // The window that waits, shown once per kind of wait; events let through at each step.
        enum { Nenhuma, OutraEstacao, Dono } esperaMostrada = Nenhuma;
        const auto esperar = [&](decltype(esperaMostrada) espera) {
            if (!janela || esperaMostrada != espera) {
                abrir();
                if (espera == Dono)
                    janela->MostrarEsperaDono(TextoAtualizacaoPeloDono(dm.Dono(), DefaultConnection().userName()));
                else
                    janela->MostrarEspera();
                janela->show();
                esperaMostrada = espera;
            }
            QCoreApplication::processEvents();
            return !*desistiu && janela;
        };
        dm.AguardarOutraEstacao = [&] { return esperar(OutraEstacao); };
        dm.AguardarDono = [&] { return esperar(Dono); };
        dm.Inicio = [&](int total) {
            abrir();
            esperaMostrada = Nenhuma;
            janela->MostrarProgresso(total);
            janela->show();
            QCoreApplication::processEvents();
        };
        dm.Etapa = [&](int i, int ultimo) {
            if (!janela)
                return;
            janela->LbStatus->setText(QStringLiteral("Atualizando Banco de Dados Etapa : %1 De : %2").arg(i).arg(ultimo));
            janela->ProgressBar1->setValue(i);
            QCoreApplication::processEvents();
        };
        const bool atualizado = dm.AtualizarBanco(DefaultConnection());
        // Closed also when the routine stopped early, so no window is left behind.
        if (janela)
            janela->close();
        if (atualizado || dm.Desistiu())
            return atualizado;
        // A schema behind the program's fails the windows that need what is missing, for
        // good: the program does not open on it.
        MostrarAlerta(TextoBancoDesatualizado(dm.Falha()), TAPressioneESC);
    } catch (...) {
        if (janela)
            janela->close();
        MostrarAlerta(TextoBancoDesatualizado(TextoExcecaoAtual()), TAPressioneESC);
    }
    return false;
}

QString TextoBancoDesatualizado(const QString &motivo)
{
    return QStringLiteral("O banco de dados não foi atualizado para esta versão do sistema, que por isso não será "
                          "aberto.\n\n%1\n\nA atualização será tentada de novo na próxima entrada. Se o erro "
                          "continuar, procure o suporte.")
        .arg(motivo);
}
