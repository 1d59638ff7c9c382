/*
 * Shows one shared, frameless modal alert and returns the user's answer. MostrarJanelaAlerta
 * creates the window when g_alerta is empty and sizes it to the message. It sets the button
 * captions and visibility for the TTipoAlerta, runs exec, reads Resposta and then deletes the
 * window, so every call gets a fresh one. Every way out goes through Fechar, which turns Resposta
 * into accept or reject. Without a QApplication the text is written to stderr instead.
 */
#include "core/ui/alerta.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// QPointer resets itself to null when the window is deleted, which is how the check at window
// creation knows to build a new one.
QPointer<TFAlerta> g_alerta;

const char *kDica = "Pressione ESC ou Click Aqui Para Continuar";

}

TFAlerta::TFAlerta(QWidget *parent)
    : TJanelaBase(QStringLiteral("Alerta"), parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FAlerta"));
    setModal(true);
    // The frame colour shows as the 3-pixel margin around the white panel.
    setStyleSheet(QStringLiteral("TFAlerta { background-color: rgb(102,153,216); }"
                                 "#Panel2 { background-color: white; }"));

    auto *fora = new QVBoxLayout(this);
    // The 3-pixel margins let the blue window background show around the white panel as a frame.
    fora->setContentsMargins(3, 3, 3, 3);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    fora->addWidget(Panel2);

    auto *v = new QVBoxLayout(Panel2);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(0);

    texto = new QLabel(Panel2);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    texto->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("MS Reference Sans Serif"));
    f.setPixelSize(16);
    f.setBold(true);
    texto->setFont(f);
    v->addWidget(texto, 1);
    v->addSpacing(25);

    GridPanel1 = new QWidget(Panel2);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    // The fixed height matches the 28-pixel buttons, so showing or hiding the row changes the
    // layout by a known amount.
    GridPanel1->setFixedHeight(28);
    auto *g = new QGridLayout(GridPanel1);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    BtnConfirmar = CriarBotaoDialogo(GridPanel1, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"));
    BtnConfirmar->setFixedSize(75, 28);
    BtnCancelar = CriarBotaoDialogo(GridPanel1, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    BtnCancelar->setFixedSize(75, 28);
    g->addWidget(BtnConfirmar, 0, 0, Qt::AlignRight);
    g->addWidget(BtnCancelar, 0, 1, Qt::AlignLeft);
    v->addWidget(GridPanel1);

    Label2 = new QLabel(QString::fromUtf8(kDica), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFixedHeight(17);
    Label2->setAlignment(Qt::AlignCenter);
    QFont f2(QStringLiteral("MS Sans Serif"));
    Label2->setFont(f2);
    v->addWidget(Label2);

    Comandos->Ligar(BtnConfirmar, QStringLiteral("BtnConfirmarClick"), [this] {
        Resposta = true;
        Fechar();
    });
    Comandos->Ligar(BtnCancelar, QStringLiteral("BtnCancelarClick"), [this] {
        Resposta = false;
        Fechar();
    });
    // Alt+F4 is handed to Comandos->Ignorar, and closeEvent ignores close requests, so only Fechar
    // ends the dialog.
    Comandos->Ignorar(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
    // Ctrl+C copies the message text as plain text.
    Comandos->Tecla(QKeyCombination(Qt::ControlModifier, Qt::Key_C), QStringLiteral("FormKeyDown"), [this] {
        if (QClipboard *c = QGuiApplication::clipboard())
            c->setText(texto->text());
    });
    Comandos->Tecla(QKeyCombination(Qt::Key_Escape), QStringLiteral("FormKeyDown"), [this] { Fechar(); });
    // Enter presses the focused button, so "Não" answers first in TANaoSim; without buttons
    // it does nothing.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        Comandos->Tecla(QKeyCombination(enter), QStringLiteral("FormKeyDown"), [this] {
            if (auto *b = qobject_cast<QPushButton *>(focusWidget()); b && b->isVisible())
                b->click();
        });

    // These filters let a click on the text, the hint or the panel close a TAPressioneESC alert;
    // see eventFilter.
    texto->installEventFilter(this);
    Label2->installEventFilter(this);
    Panel2->installEventFilter(this);
    resize(406, 136);
}

void TFAlerta::AjustarTamanhoAlerta(const QString &mensagem)
{
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->geometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics fm(texto->font());
    // Wrapping is limited to half the screen width; the huge height lets the text's own line count
    // decide how tall it is.
    const QRect medida = fm.boundingRect(QRect(0, 0, area.width() / 2, 100000),
                                         Qt::TextWordWrap | Qt::TextExpandTabs, mensagem.trimmed());
    // Example: text measuring 600 by 120 gives a 616 by 195 window, while a short 300 by 40 text
    // keeps the 406 by 136 minimum.
    const int largura = qMax(406, medida.width() + 16);
    const int altura = qMax(136, medida.height() + 75);
    resize(largura, altura);
    // The window is centred on the whole screen geometry, not the available area.
    move(area.x() + area.width() / 2 - largura / 2, area.y() + area.height() / 2 - altura / 2);
}

void TFAlerta::Fechar()
{
    done(Resposta ? QDialog::Accepted : QDialog::Rejected);
}

void TFAlerta::closeEvent(QCloseEvent *e)
{
    // Ignoring every close event stops the window manager from dismissing the alert without
    // passing through Fechar.
    e->ignore();
}

void TFAlerta::reject()
{
    // Escape: close with the answer as it stands (False).
    Fechar();
}

void TFAlerta::FormShow()
{
    raise();
    activateWindow();
    // Resposta starts false each time the window is shown, so leaving by Escape or a click answers
    // no.
    Resposta = false;
    // isVisibleTo is used because the window itself may not be visible yet while it is being
    // shown.
    if (BtnConfirmar->isVisibleTo(this)) {
        if (TipoAlerta == TANaoSim)
            BtnCancelar->setFocus();
        else
            BtnConfirmar->setFocus();
        // The default button always matches the focused one, so for TANaoSim it is Cancelar, which
        // shows "Não".
        BtnConfirmar->setDefault(TipoAlerta != TANaoSim);
        BtnCancelar->setDefault(TipoAlerta == TANaoSim);
    }
    Label2->setText(QString::fromUtf8(kDica));
}

bool TFAlerta::eventFilter(QObject *obj, QEvent *e)
{
    // Only a mouse release on these three widgets counts, and only for alerts that have no
    // buttons.
    if (e->type() == QEvent::MouseButtonRelease && TipoAlerta == TAPressioneESC &&
        (obj == texto || obj == Label2 || obj == Panel2)) {
        Fechar();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

bool MostrarJanelaAlerta(const QString &Texto, TTipoAlerta Tipo, const QString &CaptionConfirmar,
                         const QString &CaptionCancelar)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No window system (a console tool): the message still reaches a person.
        std::fprintf(stderr, "%s\n", qPrintable(Texto));
        return false;
    }

    if (!g_alerta)
        g_alerta = new TFAlerta;
    // Because the local pointer goes null if the window is destroyed during exec, reading Resposta
    // is skipped in that case.
    QPointer<TFAlerta> janela = g_alerta;
    bool resposta = false;
    try {
        janela->AjustarTamanhoAlerta(Texto);
        janela->GridPanel1->hide();
        switch (Tipo) {
        case TAConfirmaCancela:
            janela->BtnConfirmar->setText(QStringLiteral("Confirmar"));
            janela->BtnCancelar->setText(QStringLiteral("Cancelar"));
            break;
        case TASimNao:
        case TANaoSim:
            janela->BtnConfirmar->setText(QStringLiteral("Sim"));
            janela->BtnCancelar->setText(QStringLiteral("Não"));
            break;
        case TAPersonalizado:
            janela->BtnConfirmar->setText(CaptionConfirmar);
            janela->BtnCancelar->setText(CaptionCancelar);
            break;
        case TAPressioneESC:
            break;
        }
        const bool comBotoes = Tipo != TAPressioneESC;
        janela->BtnConfirmar->setVisible(comBotoes);
        janela->BtnCancelar->setVisible(comBotoes);
        janela->GridPanel1->setVisible(comBotoes);
        // The click-to-continue hint appears only when the buttons are hidden.
        janela->Label2->setVisible(!comBotoes);
        janela->texto->setText(Texto);
        // The type is set before exec so that FormShow and eventFilter see the current type.
        janela->TipoAlerta = Tipo;
        janela->exec();
        if (janela)
            resposta = janela->Resposta;
    } catch (...) {
        // The window is deleted before the exception is rethrown, so the next call starts fresh;
        // deleting a null pointer does nothing.
        delete janela.data();
        throw;
    }
    // Deleting the window here clears g_alerta, so the next alert builds a new window.
    delete janela.data();
    return resposta;
}
