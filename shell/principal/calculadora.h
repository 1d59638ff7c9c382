#pragma once
#include "core/ui/janelabase.h"

#include <QString>

class QLineEdit;
class QPushButton;

// Whole minutes of two durations added or subtracted. Texts are the hours and minutes as the
// user typed them; a text that is not an integer throws ErroPrx with the message shown to the
// user.
struct TResultadoCalculadora
{
    QString Horas;
    QString Minutos;
};
TResultadoCalculadora SomarDuracoes(const QString &h1, const QString &m1, const QString &h2, const QString &m2);
// The absolute difference of the two durations.
TResultadoCalculadora SubtrairDuracoes(const QString &h1, const QString &m1, const QString &h2, const QString &m2);

// The hour calculator: adds or subtracts two durations given as hours and minutes.
class TFCalculadora : public TJanelaBase
{
    Q_OBJECT
public:
    explicit TFCalculadora(QWidget *parent = nullptr);

    QLineEdit *edtHoras1 = nullptr;
    QLineEdit *edtMinutos1 = nullptr;
    QLineEdit *edtHoras2 = nullptr;
    QLineEdit *edtMinutos2 = nullptr;
    QLineEdit *edtResultadoH = nullptr;
    QLineEdit *edtResultadoM = nullptr;
    QPushButton *Button1 = nullptr; // "Adição"
    QPushButton *Button2 = nullptr; // "Apagar"
    QPushButton *Button3 = nullptr; // "Subtração"

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    bool algumVazio() const;
    void mostrar(const TResultadoCalculadora &r);
};
