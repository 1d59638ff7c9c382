/*
 * The base dialog's show and close cycle, and the layout and focus helpers the windows share.
 * showEvent sets m_aberta and runs FormShow through Comandos once per programmatic showing. done
 * runs FormClose only while m_aberta is set, so each showing gets at most one. The helpers stack
 * panels edge to edge, make buttons, centre a window and walk the tab chain.
 */
#include "core/ui/janelabase.h"

#include "core/ui/entertabc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TJanelaBase::TJanelaBase(const QString &ModuloErro, QWidget *parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , Comandos(new TComandosJanela(this, ModuloErro))
{
}

TJanelaBase::~TJanelaBase()
{
    // The handlers are cut here in the destructor body, before QObject's destructor deletes the
    // children. The connection's receiver alone would end them only after the children are gone.
    for (const QMetaObject::Connection &c : std::as_const(m_foco))
        disconnect(c);
}

void TJanelaBase::AoMudarFoco(std::function<void(QWidget *, QWidget *)> fn)
{
    m_foco << connect(qApp, &QApplication::focusChanged, this, std::move(fn));
}

TEnterTabC *TJanelaBase::UsarEnterComoTab()
{
    if (!EnterTabC1) {
        EnterTabC1 = new TEnterTabC(this);
        EnterTabC1->setObjectName(QStringLiteral("EnterTabC1"));
        EnterTabC1->setEnterAsTab(true);
    }
    return EnterTabC1;
}

void TJanelaBase::Apresentar(const QString &nome, const QString &titulo, const QSize &tamanho)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    resize(tamanho);
}

void TJanelaBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as the window system restoring the window, is not a new showing and
    // does not rerun FormShow.
    if (e->spontaneous())
        return;
    m_aberta = true;
    Comandos->Executar(QStringLiteral("FormShow"), [this] { FormShow(); }, ModuloFormShow);
    // After FormShow, which may size the window.
    if (CentralizarAoMostrar)
        CentralizarNaTela(this);
}

void TJanelaBase::closeEvent(QCloseEvent *e)
{
    // Only closes from the window system are spontaneous, so Fechar's close() still passes.
    if (SoFechaPeloPrograma && e->spontaneous()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TJanelaBase::done(int r)
{
    // Cleared before FormClose, so a further done, from within it or later, does not run it again.
    if (m_aberta) {
        m_aberta = false;
        Comandos->Executar(QStringLiteral("FormClose"), [this] { FormClose(); });
    }
    QDialog::done(r);
}

QVBoxLayout *PilhaSemMargem(QWidget *w)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

QFrame *EmpilharPainel(QVBoxLayout *pilha, const QString &nome, int altura)
{
    auto *painel = new QFrame(pilha->parentWidget());
    painel->setObjectName(nome);
    if (altura > 0)
        painel->setFixedHeight(altura);
    // Stretch 1 makes a height-0 panel take the room left; several such panels share it.
    pilha->addWidget(painel, altura > 0 ? 0 : 1);
    return painel;
}

QPushButton *CriarBotaoDialogo(QWidget *pai, const QString &nome, const QString &caption, const QString &dica)
{
    auto *b = new QPushButton(caption, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

void CentralizarNaTela(QWidget *janela)
{
    QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    QRect moldura = janela->frameGeometry();
    moldura.moveCenter(tela->availableGeometry().center());
    janela->move(moldura.topLeft());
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
        return w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget *primeiro = nullptr;
    // One pass over the focus chain until it comes back to form. The first acceptable control
    // outside dentro is kept as the fallback for when dentro holds none.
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
