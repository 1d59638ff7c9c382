/*
 * Shows a fixed-size progress window with no buttons while a backup runs. desenhoCopia paints the
 * window's picture at run time, and the constructor places that picture above a bold blue message.
 * ExecutarCopiaSeguranca hands EfetuarCopiaSeguranca two callbacks on the main connection: one
 * shows, raises and activates the window, the other hides it. The window lives on
 * ExecutarCopiaSeguranca's stack, so it exists only for as long as that backup call lasts.
 */
#include "shell/copiaseguranca.h"

#include "core/dados/conexao.h"
#include "shell/backup.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// A database (three stacked discs) with an arrow into a disk: the window's picture.
QPixmap desenhoCopia()
{
    QPixmap p(120, 120);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor azul(30, 90, 170);
    const QColor claro(120, 170, 230);
    g.setPen(QPen(azul, 2));
    // The discs are drawn from the bottom one up (i = 2 down to 0), so each upper disc is painted
    // over the top ellipse of the disc below it; for i = 2 the body spans y 54 to 78.
    for (int i = 2; i >= 0; --i) {
        const QRectF corpo(10, 14 + i * 20, 64, 24);
        QPainterPath lado;
        lado.moveTo(corpo.left(), corpo.top() + 6);
        lado.lineTo(corpo.left(), corpo.bottom() - 6);
        // This is the bottom half-ellipse, 12 high, swept from 180 to 360 degrees, which joins the
        // two vertical sides.
        lado.arcTo(QRectF(corpo.left(), corpo.bottom() - 12, corpo.width(), 12), 180, 180);
        lado.lineTo(corpo.right(), corpo.top() + 6);
        g.setBrush(claro);
        g.drawPath(lado);
        g.drawEllipse(QRectF(corpo.left(), corpo.top(), corpo.width(), 12));
    }
    // the arrow and the disk it goes to
    g.setBrush(azul);
    // This is a downward arrow from y 40 to y 82, so its tip sits just above the disk drawn from y
    // 88.
    g.drawPolygon(QPolygonF({QPointF(86, 40), QPointF(100, 40), QPointF(100, 66), QPointF(108, 66), QPointF(93, 82),
                             QPointF(78, 66), QPointF(86, 66)}));
    g.setBrush(QColor(70, 70, 80));
    g.drawRoundedRect(QRectF(72, 88, 44, 22), 4, 4);
    g.setBrush(QColor(120, 220, 120));
    g.drawEllipse(QRectF(104, 96, 6, 6));
    return p;
}

} // namespace

TFCopiaSeguranca::TFCopiaSeguranca(QWidget *parent)
    // A plain border with its title and no button in it: nothing to click while it runs.
    : TJanelaBase(QStringLiteral("CopiaSeguranca"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    CentralizarAoMostrar = true;
    SoFechaPeloPrograma = true;
    Apresentar(QStringLiteral("FCopiaSeguranca"), QStringLiteral("Cópia de Segurança"), QSize(277, 294));
    // Fixing the size to the one given to Apresentar means the user cannot resize the window.
    setFixedSize(277, 294);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 24, 16, 24);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(desenhoCopia());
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
    op.MostrarAndamento = [&janela] {
        janela.show();
        janela.raise();
        janela.activateWindow();
    };
    op.FecharAndamento = [&janela] { janela.hide(); };
    EfetuarCopiaSeguranca(DefaultConnection(), op);
}
