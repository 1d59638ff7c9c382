#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

// The window sees every key pressed in it before its controls do (a form's key preview).
// tratar answers true when it used the key, which then goes no further.
class PreVisualizacaoTeclas : public QObject
{
    Q_OBJECT
public:
    PreVisualizacaoTeclas(QWidget *janela, std::function<bool(QKeyEvent *)> tratar);
    // The windows' usual form: FormKeyDown runs guarded, its failures logged under modulo.
    PreVisualizacaoTeclas(QWidget *janela, const QString &modulo, std::function<bool(QKeyEvent *)> FormKeyDown);
    ~PreVisualizacaoTeclas() override;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QPointer<QWidget> m_janela;
    std::function<bool(QKeyEvent *)> m_tratar;
};
