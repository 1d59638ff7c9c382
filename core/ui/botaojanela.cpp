/*
 * Builds the button-bar buttons. Each is a QToolButton with its text under the icon, a standard
 * style icon picked by a substring of its object name, and a font shrunk until the caption fits
 * the fixed width. An extra focus frame is painted over the base drawing. CriarBotaoJanela does
 * the whole setup and placement, while TBotaoJanela itself only sets its style and focus policy
 * and paints the mark.
 */
#include "core/ui/botaojanela.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
// The first key found in the name wins, checked in list order, so "Pesquis" matches both
// "Pesquisar" and "Pesquisa". SP_CustomBase answers "no icon", and the caller tests for it.
QStyle::StandardPixmap IconeDoBotao(const QString &nome)
{
    static const QList<QPair<QString, QStyle::StandardPixmap>> icones = {
        {"Confirm", QStyle::SP_DialogApplyButton}, {"Cancelar", QStyle::SP_DialogCancelButton},
        {"Sair", QStyle::SP_DialogCloseButton},    {"Suporte", QStyle::SP_DialogHelpButton},
        {"Primeiro", QStyle::SP_MediaSkipBackward}, {"Anterior", QStyle::SP_MediaSeekBackward},
        {"Proximo", QStyle::SP_MediaSeekForward},  {"Ultimo", QStyle::SP_MediaSkipForward},
        {"Novo", QStyle::SP_FileIcon},             {"Alterar", QStyle::SP_FileDialogDetailedView},
        {"Apagar", QStyle::SP_TrashIcon},          {"Pesquis", QStyle::SP_FileDialogContentsView},
        {"Historico", QStyle::SP_FileDialogInfoView}, {"Relatorio", QStyle::SP_FileDialogListView},
        {"Contato", QStyle::SP_MessageBoxInformation}, {"Imprimir", QStyle::SP_DriveFDIcon},
    };
    for (const auto &p : icones)
        if (nome.contains(p.first))
            return p.second;
    return QStyle::SP_CustomBase;
}
} // namespace

TBotaoJanela::TBotaoJanela(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(false);
    // StrongFocus lets both Tab and a click reach the button, so the focus mark below can appear.
    setFocusPolicy(Qt::StrongFocus);
}

void TBotaoJanela::paintEvent(QPaintEvent *e)
{
    // The base painting comes first so both focus marks are drawn on top of it.
    QToolButton::paintEvent(e);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect marca;
    marca.initFrom(this);
    // The rect is inset by 3 px so the style's focus rectangle sits inside the button's edge.
    marca.rect = rect().adjusted(3, 3, -3, -3);
    marca.backgroundColor = palette().color(QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &marca, &p, this);
    // The style's mark is faint on a tool button: a frame in the highlight colour as well.
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    // The 1.5 px inset centres the 2 px pen so its stroke covers 0.5 to 2.5 px from each edge,
    // fully inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
}

TBotaoJanela *CriarBotaoJanela(QWidget *pai, const QString &nome, const QString &caption, const QString &dica,
                               int left, int top, int largura, int altura)
{
    auto *b = new TBotaoJanela(pai);
    b->setObjectName(nome);
    b->setText(caption);
    b->setToolTip(dica);
    const QStyle::StandardPixmap icone = IconeDoBotao(nome);
    if (icone != QStyle::SP_CustomBase)
        b->setIcon(QApplication::style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    // The layout fixes each button's width; a caption wider than its font allows (other fonts
    // than the design's) gets a smaller font rather than an elided "Pes...sar".
    QFont fonte = b->font();
    // '&' only marks a mnemonic and is not drawn, so it is left out of the measured text.
    const QString visivel = QString(caption).remove(QLatin1Char('&'));
    // Steps down half a point at a time while the text is wider than the button less 6 px, e.g. a
    // width of 60 leaves 54 px for the text. 6 points is the floor. A pixel-sized font reports -1
    // and is left as it is.
    while (QFontMetrics(fonte).horizontalAdvance(visivel) > largura - 6 && fonte.pointSizeF() > 6)
        fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
    b->setFont(fonte);
    b->setGeometry(left, top, largura, altura);
    return b;
}
