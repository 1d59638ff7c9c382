#pragma once
#include "core/ui/comandosjanela.h"

#include <QDialog>
#include <QList>
#include <functional>

class QFrame;
class QPushButton;
class QVBoxLayout;
class TEnterTabC;

// A tool window with its title and the close button (the design's tool-window border).
inline constexpr Qt::WindowFlags BordaFerramenta =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The base of the program's windows (registers, lists, searches, histories and the small
// dialogs): the commands and key table of the window (Comandos), Enter as Tab when asked,
// centring on the desktop, the close rules, and FormShow/FormClose run guarded once per
// showing.
class TJanelaBase : public QDialog
{
    Q_OBJECT
public:
    explicit TJanelaBase(const QString &ModuloErro, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~TJanelaBase() override;

    TComandosJanela *Comandos = nullptr;
    // Enter moves to the next field; null until UsarEnterComoTab.
    TEnterTabC *EnterTabC1 = nullptr;
    TEnterTabC *UsarEnterComoTab();

    // Placed in the middle of the desktop each time it is shown (a dialog would otherwise sit
    // over its owner, the main window's strip at the top).
    bool CentralizarAoMostrar = false;
    // The window manager's close (border button, Alt+F4) is refused: only the window's own
    // buttons close it.
    bool SoFechaPeloPrograma = false;
    // The error-log module of FormShow when it differs from the window's.
    QString ModuloFormShow;

    virtual void FormShow() {}
    virtual void FormClose() {}

    // The window's object name, design caption and client size.
    void Apresentar(const QString &nome, const QString &titulo, const QSize &tamanho);

    // Closes the window the program's way.
    void Fechar() { close(); }

    // fn(antes, depois) on every focus change of the application while the window lives. It
    // stops before the window's parts go: Qt still moves the focus off its controls while it
    // destroys them, and a handler run then would reach freed members.
    void AoMudarFoco(std::function<void(QWidget *antes, QWidget *depois)> fn);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    bool m_aberta = false;
    QList<QMetaObject::Connection> m_foco;
};

// A vertical layout of w without margins or spacing: panels stacked edge to edge.
QVBoxLayout *PilhaSemMargem(QWidget *w);

// A panel named nome added to pilha: of a fixed height, or taking the room left when altura
// is 0.
QFrame *EmpilharPainel(QVBoxLayout *pilha, const QString &nome, int altura = 0);

// A dialog's push button named nome; Enter presses it only as the window's walk says
// (not as Qt's automatic default button).
QPushButton *CriarBotaoDialogo(QWidget *pai, const QString &nome, const QString &caption,
                               const QString &dica = QString());

// Centres the window on the desktop of its screen.
void CentralizarNaTela(QWidget *janela);

// The form's active control to none: the focused control writes its text into its field.
void LimparControleAtivo(QWidget *form);

// Focus to the first control of the window in tab order (inside dentro first, when given).
void FocarPrimeiroControle(QWidget *form, QWidget *dentro = nullptr);
