#pragma once
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QToolButton;
class QWidget;

// What a window does on its buttons, menu entries and keys, in one place. Every handler runs
// through guarded under the window's error-log module and the routine's name, so no exception
// leaves a slot. The key table sees each key pressed in the window before its controls do
// (a form's key preview) and gives it to a button's handler or to a routine; keys it does not
// name go on to the controls.
class TComandosJanela : public QObject
{
    Q_OBJECT
public:
    TComandosJanela(QWidget *janela, const QString &ModuloErro);
    ~TComandosJanela() override;

    QString ModuloErro;

    // fn through guarded(modulo, or ModuloErro when empty, no table, rotina); true when it
    // finished.
    bool Executar(const QString &rotina, const std::function<void()> &fn, const QString &modulo = QString());

    // A click on b, or a trigger of a, runs fn as rotina.
    void Ligar(QAbstractButton *b, const QString &rotina, std::function<void()> fn);
    void Ligar(QAction *a, const QString &rotina, std::function<void()> fn);
    // Runs b's handler as its key does: also while b is disabled.
    void Acionar(QAbstractButton *b);

    enum TQuando { SoVisivel, MesmoOculto };
    // The key runs b's handler (only while b is not hidden, or always).
    void Tecla(QKeyCombination k, QAbstractButton *b, TQuando quando = SoVisivel);
    void Tecla(QKeyCombination k, const QString &rotina, std::function<void()> fn);
    // The key is taken and nothing happens (Alt+F4, or an Esc that must not close).
    void Ignorar(QKeyCombination k);
    // A key given again answers with its latest entry: a window's own use of a key its base
    // already took.

    // One button of a button bar: its member, name (the routine is the name + "Click"),
    // caption, hint, left edge, handler and key (Qt::Key_unknown for none).
    struct TBotao {
        QToolButton **botao;
        const char *nome;
        QString caption;
        QString dica;
        int left;
        std::function<void()> fn;
        Qt::Key tecla = Qt::Key_unknown;
    };
    // The bar's buttons on painel, each at top with the given size, wired and keyed.
    void CriarBotoes(QWidget *painel, int top, int largura, int altura, const QList<TBotao> &botoes,
                     TQuando quando = SoVisivel);

    // The table's answer to a key: true when the key was used.
    bool TratarTecla(const QKeyEvent *k);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    struct Acao {
        QString rotina;
        std::function<void()> fn;
    };
    struct Entrada {
        QKeyCombination tecla;
        QPointer<QAbstractButton> botao;
        TQuando quando = SoVisivel;
        Acao acao;
    };
    const Entrada *entrada(const QKeyEvent *k) const;

    QPointer<QWidget> m_janela;
    QHash<const QAbstractButton *, Acao> m_botoes;
    QList<Entrada> m_teclas;
};
