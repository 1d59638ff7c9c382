#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

// Enter moves to the next control of the owner form, as Tab does; on a focused button it
// clicks the button instead. Enter walks the fields, so it never toggles a check box or a
// radio button (Space does) and passes over the small buttons beside a field (a lookup's
// "...", which Tab still reaches): only the window's own buttons (push buttons and the
// button-bar buttons) are clicked.
class TEnterTabC : public QObject
{
    Q_OBJECT
public:
    // The owner must be a form (a window widget); otherwise raises the owner message.
    explicit TEnterTabC(QObject *owner);
    ~TEnterTabC() override;

    bool EnterAsTab() const { return FEnterAsTab; }
    void setEnterAsTab(bool valor);
    // Enter on a focused button clicks it (off: the button is passed like a field).
    bool AllowDefault = true;
    // When Enter arrives on this button it is clicked at once: one Enter from the last field
    // confirms (the login). Unset, Enter stops on every button first.
    QPointer<QAbstractButton> BotaoConfirmar;

    // Handles Enter for the form; true when the key was used (and is to be discarded).
    bool DoEnterAsTab(QWidget *AForm, int key);

    // A button that Enter clicks (a push button or a window button); false for check boxes,
    // radio buttons and the tool buttons beside fields.
    static bool BotaoDeAcao(const QWidget *w);

    // A control that answers Enter itself (a ticking list confirms what is ticked): with the
    // focus on it, Enter is left to it and walks no field.
    static void DeixarEnterAoControle(QWidget *controle, bool deixar);
    static bool EnterDoControle(const QWidget *controle);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QWidget *proximoControle(QWidget *AForm, QWidget *atual) const;

    QPointer<QWidget> FForm;
    bool FEnterAsTab = false;
};
