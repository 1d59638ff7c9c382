#include "shell/statusatualizacao.h"

#include "shell/atualizacao.h"
#include "shell/conexao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
QPointer<TFStatusAtualizacao> g_aberta;
}

TFStatusAtualizacao::TFStatusAtualizacao(QWidget *parent)
    : TJanelaBase(QStringLiteral("Atualizacao"), parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FStatusAtualizacao"));
    setStyleSheet(QStringLiteral("TFStatusAtualizacao { background: white; border: 2px solid #66A0D8; }"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Aguarde Realizando Atualização do Sistema."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(27);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(Label1);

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
    resize(520, 170);
}

TFStatusAtualizacao *TFStatusAtualizacao::Aberta()
{
    return g_aberta.data();
}

void VerificarAtualizacao(bool verificarExecutavel, bool atualizarBanco)
{
    Q_UNUSED(verificarExecutavel);
    if (!atualizarBanco)
        return;
    try {
        TDMAtualizacao dm;
        TFStatusAtualizacao *janela = nullptr;
        dm.Inicio = [&](int total) {
            janela = new TFStatusAtualizacao();
            janela->setAttribute(Qt::WA_DeleteOnClose);
            g_aberta = janela;
            janela->LbStatus->setText(QStringLiteral("Atualizando Banco de Dados"));
            janela->ProgressBar1->setRange(0, total);
            janela->ProgressBar1->setValue(0);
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
        dm.AtualizarBanco(DefaultConnection());
        // Closed also when the routine stopped early, so no window is left behind.
        if (janela)
            janela->close();
    } catch (...) {
        // The login goes on with the schema as it is.
    }
}
