/*
 * Shows a frameless busy window with a looping progress bar and a message that can be changed,
 * kept as one lazily created instance in a file-level QPointer. JanelaCarregandoAcao creates and
 * shows it on TCInicio, and closes and deletes it on any other action. JanelaCarregandoTexto
 * replaces the label while the window exists. FormShow starts the bar's timer and hideEvent stops
 * it.
 */
#include "core/ui/carregando.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A QPointer turns null when the window is deleted, so the next TCInicio builds a fresh one.
QPointer<TFCarregando> g_carregando;
}

TFCarregando::TFCarregando(QWidget *parent)
    : TJanelaBase(QStringLiteral("Carregando"), parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FCarregando"));
    setWindowTitle(QStringLiteral("Carregando"));
    setStyleSheet(QStringLiteral("TFCarregando { background-color: rgb(102,153,216); }"
                                 "#Panel1 { background-color: white; }"));
    // The outer 3 px margin lets the blue window background show as a border around the white
    // panel.
    auto *fora = new QVBoxLayout(this);
    fora->setContentsMargins(3, 3, 3, 3);
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    fora->addWidget(painel);
    auto *v = new QVBoxLayout(painel);
    auto *grupo = new QGroupBox(painel);
    v->addWidget(grupo);
    auto *g = new QVBoxLayout(grupo);
    Label1 = new QLabel(QStringLiteral("Processando..."), grupo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setMinimumHeight(70);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(21);
    f.setBold(true);
    Label1->setFont(f);
    g->addWidget(Label1);
    ProgressBar1 = new QProgressBar(grupo);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    g->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    // The bar gives progress with no known end: it climbs by 5 each tick and wraps to 1 on
    // reaching 100, e.g. 95 plus 5 gives 100, which becomes 1.
    connect(Timer1, &QTimer::timeout, this, [this] {
        int pos = ProgressBar1->value() + 5;
        if (pos >= 100)
            pos = 1;
        ProgressBar1->setValue(pos);
    });
    resize(512, 159);
}

void TFCarregando::FormShow()
{
    Timer1->start();
}

void TFCarregando::hideEvent(QHideEvent *e)
{
    Timer1->stop();
    QDialog::hideEvent(e);
}

TFCarregando *JanelaCarregando()
{
    return g_carregando.data();
}

void JanelaCarregandoAcao(TAcaoCarregando Acao)
{
    const char *rotina = Acao == TCInicio ? "Carregando.TCInicio" : "Carregando.TCFim";
    try {
        // Without a QApplication nothing is created, and both actions do nothing.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        if (!g_carregando)
            g_carregando = new TFCarregando;
        if (Acao == TCInicio) {
            g_carregando->show();
            // processEvents lets the window paint before the caller starts its work; raise then
            // puts it above other windows.
            QCoreApplication::processEvents();
            g_carregando->raise();
        } else {
            g_carregando->close();
            // Deleting through data() also nulls g_carregando, so later calls to
            // JanelaCarregandoTexto return without touching the label.
            delete g_carregando.data();
        }
    } catch (...) {
        // Any exception is logged under the action's routine name and not rethrown.
        GravarLogErroFuncao(QString::fromLatin1(rotina), TextoExcecaoAtual());
    }
}

void JanelaCarregandoTexto(const QString &Texto)
{
    // Empty text keeps the current message.
    if (!g_carregando || Texto.isEmpty())
        return;
    g_carregando->Label1->setText(Texto);
    // Processing events here repaints the label while the caller is still busy.
    QCoreApplication::processEvents();
}
