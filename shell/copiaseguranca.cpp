#include "shell/copiaseguranca.h"

#include "core/base/padroes.h"
#include "core/dados/conexao.h"
#include "shell/backup.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

TFCopiaSeguranca::TFCopiaSeguranca(QWidget *parent)
    // A plain border with its title and no button in it: nothing to click while it runs.
    : TJanelaBase(QStringLiteral("CopiaSeguranca"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    CentralizarAoMostrar = true;
    SoFechaPeloPrograma = true;
    Apresentar(QStringLiteral("FCopiaSeguranca"), QStringLiteral("Cópia de Segurança"), QSize(277, 294));
    setFixedSize(277, 294);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 24, 16, 24);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(128, 128));
    l->addWidget(Image1, 1);
    Label1 = new QLabel(QStringLiteral("Cópia de segurança em andamento,\r\n... Aguarde sua finalização"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(10);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    l->addWidget(Label1);
}

void ExecutarCopiaSeguranca(QWidget *dono)
{
    TFCopiaSeguranca janela(dono);
    TOpcoesCopia op;
    op.EsperaInicialMs = Padrao(QStringLiteral("backup/espera_inicial_ms"), QStringLiteral("5000")).toInt();
    op.MostrarAndamento = [&janela] {
        janela.show();
        janela.raise();
        janela.activateWindow();
    };
    op.FecharAndamento = [&janela] { janela.hide(); };
    EfetuarCopiaSeguranca(DefaultConnection(), op);
}
