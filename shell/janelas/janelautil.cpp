/*
 * Helpers shared by the register windows, none keeping state beyond a fixed icon table.
 * CriarBotaoJanela makes a bar button, picking a standard style icon by a substring of its object
 * name and shrinking the font until the caption fits. MontarJanelaCadastro builds the two-panel
 * frame and returns its parts through reference parameters. The remaining functions sort keys and
 * close events, move or drop focus, and list a grid's visible field names.
 */
#include "shell/janelas/janelautil.h"

#include "shell/framework/controles.h"
#include "core/dados/datasource.h"
#include "shell/framework/dbgridc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QStyle>
#include <QFontMetrics>
#include <QToolButton>
#include <QWidget>

namespace {
// The first key found inside nome wins, case-sensitively, so "BtnPesquisa" takes the "Pesquis"
// icon and "BtnConfirmar" the "Confirm" one.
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
    // SP_CustomBase stands for no match; CriarBotaoJanela then leaves the button without an icon.
    return QStyle::SP_CustomBase;
}
} // namespace

QToolButton *CriarBotaoJanela(QWidget *pai, const QString &nome, const QString &caption,
                              const QString &dica, int left, int top, int largura, int altura)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(caption);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::StrongFocus);
    const QStyle::StandardPixmap icone = IconeDoBotao(nome);
    if (icone != QStyle::SP_CustomBase)
        b->setIcon(QApplication::style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    // The layout fixes each button's width; a caption wider than its font allows (other fonts
    // than the design's) gets a smaller font rather than an elided "Pes...sar".
    QFont fonte = b->font();
    // "&" only marks the mnemonic and is not drawn, so "&Novo" is measured as "Novo".
    const QString visivel = QString(caption).remove(QLatin1Char('&'));
    // A 57-pixel button leaves 51 pixels for text, and each pass takes 0.5 point off. The loop
    // stops at 6 points even if the text still overflows. A font sized in pixels reports
    // pointSizeF() as -1, so the loop never runs.
    while (QFontMetrics(fonte).horizontalAdvance(visivel) > largura - 6 && fonte.pointSizeF() > 6)
        fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
    b->setFont(fonte);
    b->setGeometry(left, top, largura, altura);
    return b;
}

void MontarJanelaCadastro(QDialog *janela, QWidget *&PainelSuperior, QFrame *&PainelInferior,
                          TEnterTabC *&EnterTabC1, DataSource *&DSTabela)
{
    // With no margins or spacing and a stretch of 1 on the top panel, the top panel takes all the
    // height left over by the fixed 56-pixel bottom panel.
    auto *layout = new QVBoxLayout(janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PainelSuperior = new QWidget(janela);
    PainelSuperior->setObjectName(QStringLiteral("PainelSuperior"));
    PainelInferior = new QFrame(janela);
    PainelInferior->setObjectName(QStringLiteral("PainelInferior"));
    PainelInferior->setFixedHeight(56);
    layout->addWidget(PainelSuperior, 1);
    layout->addWidget(PainelInferior);

    // Both are children of janela, so the dialog owns and deletes them. The caller receives them
    // through the reference parameters.
    EnterTabC1 = new TEnterTabC(janela);
    EnterTabC1->setObjectName(QStringLiteral("EnterTabC1"));
    EnterTabC1->setEnterAsTab(true);
    DSTabela = new DataSource(janela);
    DSTabela->setObjectName(QStringLiteral("DSTabela"));
}

std::optional<bool> TeclaReservadaCadastro(const QKeyEvent *Key)
{
    const int k = Key->key();
    // Alt+F4 is tested before the general Alt/Ctrl rule, which would otherwise return false for
    // it. Esc returns true whatever its modifiers.
    if (k == Qt::Key_F4 && (Key->modifiers() & Qt::AltModifier))
        return true;
    if (k == Qt::Key_Escape)
        return true; // closes nothing: Cancelar or Sair do
    if (Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    return std::nullopt;
}

void FecharJanelaCadastro(QDialog *janela, QCloseEvent *e)
{
    // The border's close button and Alt+F4 come from the window manager: ignored.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    // The qualified call skips any override of done() in the derived dialog, so the window closes
    // as Rejected directly.
    janela->QDialog::done(QDialog::Rejected);
    e->accept();
}

void LimparControleAtivo(QWidget *form)
{
    if (!form)
        return;
    QWidget *f = form->focusWidget();
    if (!f)
        f = QApplication::focusWidget();
    if (f && (f == form || form->isAncestorOf(f)))
        f->clearFocus();
}

void FocarPrimeiroControle(QWidget *form, QWidget *dentro)
{
    if (!form)
        return;
    auto aceita = [](QWidget *w) {
        // isVisibleTo(window()) judges visibility relative to the window, so controls count even
        // before the window itself is shown.
        return w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget *primeiro = nullptr;
    // The loop walks the focus chain once around, back to form. The first acceptable control
    // outside dentro is kept as a fallback for when nothing inside dentro accepts focus.
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!aceita(w))
            continue;
        if (dentro && !dentro->isAncestorOf(w)) {
            if (!primeiro)
                primeiro = w;
            continue;
        }
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    if (primeiro)
        primeiro->setFocus(Qt::TabFocusReason);
}

QStringList ColunasVisiveis(TDBGridC *Grade)
{
    QStringList campos;
    // A null grid gives an empty list. Columns with no field name are skipped.
    if (!Grade)
        return campos;
    for (int i = 0; i < Grade->visibleColumnCount(); ++i)
        if (const TColumn *c = Grade->visibleColumn(i))
            if (!c->FieldName.isEmpty())
                campos << c->FieldName;
    return campos;
}
