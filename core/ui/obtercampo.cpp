/*
 * Builds and runs the modal field prompt. ObterValorCampoJanela fills a TFObterCampo with the
 * operation, limits and start value, runs it with exec and deletes it afterwards. FormShow formats
 * the start value, hides the keyboard panel and sizes the window to the question. The event filter
 * refuses keys the operation does not allow, and accept keeps the window open below the minimum
 * length.
 */
#include "core/ui/obtercampo.h"

#include "core/ui/alerta.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<TFObterCampo> g_obterCampo;
}

void EsconderPaineis(QWidget *Form, bool PelaLargura)
{
    if (!Form)
        return;
    auto *painel = Form->findChild<QWidget *>(QStringLiteral("pnTeclado"));
    if (!painel)
        return;
    const QSize tamanho = painel->size();
    painel->hide();
    // Three pixels go with the panel, so the 206-pixel panel shrinks the height by 209.
    if (PelaLargura)
        Form->resize(Form->width() - (tamanho.width() + 3), Form->height());
    else
        Form->resize(Form->width(), Form->height() - (tamanho.height() + 3));
}

TFObterCampo::TFObterCampo(QWidget *parent)
    : TJanelaBase(QStringLiteral("FuncoesUteis"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FObterCampo"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    lbTitulo = new QLabel(this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    lbTitulo->setAlignment(Qt::AlignCenter);
    lbTitulo->setWordWrap(true);
    QFont ft(QStringLiteral("Tahoma"));
    ft.setPixelSize(19);
    lbTitulo->setFont(ft);
    v->addWidget(lbTitulo);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QFont fe(QStringLiteral("Tahoma"));
    fe.setPixelSize(21);
    Edit1->setFont(fe);
    Edit1->installEventFilter(this);
    v->addWidget(Edit1);
    auto *botoes = new QHBoxLayout;
    btnConfirmar = CriarBotaoDialogo(this, QStringLiteral("btnConfirmar"), QStringLiteral("&Confirmar"));
    btnConfirmar->setDefault(true); // Enter in the edit confirms
    btnCancelar = CriarBotaoDialogo(this, QStringLiteral("btnCancelar"), QStringLiteral("C&ancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    pnTeclado = new QFrame(this);
    pnTeclado->setObjectName(QStringLiteral("pnTeclado"));
    pnTeclado->setFixedHeight(206);
    v->addWidget(pnTeclado);
    Comandos->Ligar(btnConfirmar, QStringLiteral("btnConfirmarClick"), [this] { accept(); });
    Comandos->Ligar(btnCancelar, QStringLiteral("btnCancelarClick"), [this] { reject(); });
    resize(617, 386);
}

void TFObterCampo::FormShow()
{
    Edit1->setEchoMode(QLineEdit::Normal);
    if (Operacao == tcDouble) {
        // Only a positive start value is shown, with two decimals and a comma: 12.5 gives "12,50";
        // otherwise the edit shows "0,00".
        Edit1->setText(ValorInicial > 0 ? QString::number(ValorInicial, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
                                        : QStringLiteral("0,00"));
    } else if (Operacao == tcInteger) {
        if (Edit1->text().trimmed().isEmpty())
            Edit1->setText(QStringLiteral("0"));
    } else if (Operacao == tcSenha) {
        Edit1->clear();
        Edit1->setEchoMode(QLineEdit::Password);
    }
    if (pnTeclado->isVisible()) {
        EsconderPaineis(this, false);
        // The height is then set to 177 whatever the shrink gave; fitting the question below may
        // raise it again.
        resize(width(), 177);
    }
    // Each line of the question stays one line (a date's mask must not break at its slashes),
    // as far as the screen allows; then the window grows until it shows the question whole.
    const QFontMetrics fm(lbTitulo->font());
    int linha = 0;
    for (const QString &l : lbTitulo->text().split(QLatin1Char('\n')))
        linha = std::max(linha, fm.horizontalAdvance(l));
    const QMargins m = layout()->contentsMargins();
    // Example: a widest line of 400 px, layout margins of 9 on each side and a bare label give 400
    // + 18 + 0 + 4 = 422.
    const int largura = linha + m.left() + m.right() + 2 * (lbTitulo->margin() + lbTitulo->frameWidth()) + 4;
    const QScreen *tela = screen();
    const int maxima = tela ? tela->availableGeometry().width() - 40 : largura;
    if (largura > width())
        resize(std::min(largura, maxima), height());
    // A word-wrapped label gives the layout a height-for-width, so the window grows to the wrapped
    // question's height at its final width and never shrinks here.
    if (layout()->hasHeightForWidth())
        resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
    Edit1->setFocus();
}

bool TFObterCampo::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == Edit1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = k->key();
        // Backspace and Enter always pass, so deleting and confirming still work at the maximum
        // length.
        if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
        const QString t = k->text();
        if (t.isEmpty() || !t.at(0).isPrint())
            return false; // navigation and editing keys
        const QChar c = t.at(0);
        // Returning true swallows the key: a double takes only digits and commas, so '.' or '-' is
        // refused.
        if (Operacao == tcDouble && !(c.isDigit() || c == QLatin1Char(',')))
            return true;
        if (Operacao == tcInteger && !c.isDigit())
            return true;
        // At the maximum trimmed length a new character is refused unless it would replace a
        // selection.
        if (TamanhoMaximo > 0 && Edit1->text().trimmed().size() >= TamanhoMaximo && !Edit1->hasSelectedText())
            return true;
    }
    return QDialog::eventFilter(obj, e);
}

void TFObterCampo::accept()
{
    // Runs for Confirm and for Enter on the default button; a value that is too short leaves the
    // dialog open with the focus back in the edit.
    if (TamanhoMinimo > 0 && Edit1->text().trimmed().size() < TamanhoMinimo) {
        MostrarAlerta(QStringLiteral("O Tamanho Mínimo para este campo e: ") + QString::number(TamanhoMinimo),
                      TAPressioneESC);
        Edit1->setFocus();
        return;
    }
    QDialog::accept();
}

bool ObterValorCampoJanela(const QString &Caption, const QString &Titulo, QString &Valor, int TamanhoMaximo,
                           int TamanhoMinimo, TCOperacaoCampo Operacao)
{
    if (!g_obterCampo)
        g_obterCampo = new TFObterCampo;
    // exec runs an event loop in which the window may be deleted; the guarded copy then reads null
    // and Valor is left as it was.
    QPointer<TFObterCampo> janela = g_obterCampo;
    bool ok = false;
    try {
        janela->Operacao = Operacao;
        janela->setWindowTitle(Caption);
        janela->lbTitulo->setText(Titulo);
        janela->TamanhoMinimo = TamanhoMinimo;
        janela->TamanhoMaximo = TamanhoMaximo;
        janela->ValorInicial = 0;
        if (!Valor.isEmpty()) {
            bool conv = false;
            // The comma is read as the decimal point: "12,5" is 12.5. For a double only a positive
            // number becomes the start value; other text, except a password's, goes into the edit
            // as given.
            const double n = QString(Valor).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&conv);
            if (Operacao == tcDouble && conv && n > 0)
                janela->ValorInicial = n;
            else if (Operacao != tcSenha)
                janela->Edit1->setText(Valor);
        }
        ok = janela->exec() == QDialog::Accepted;
        if (janela)
            Valor = ok ? janela->Edit1->text().trimmed() : QString();
    } catch (...) {
        // Deleted on both ways out, exception included, so each call starts with a new window.
        delete janela.data();
        throw;
    }
    delete janela.data();
    return ok;
}
