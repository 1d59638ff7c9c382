/*
 * Adds and subtracts durations given as hour and minute texts, and offers both in a small
 * fixed-size dialog. The free functions parse each text as a decimal integer, work in whole
 * minutes and format each part with at least two digits. The window only checks that the four
 * inputs are filled, calls one of them and writes the two result fields. A text that is not an
 * integer stops the calculation through Falhar, with a message naming that text.
 */
#include "shell/principal/calculadora.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace {

long long inteiro(const QString &texto)
{
    bool ok = false;
    // Leading blanks are accepted, as the classic integer conversion does; nothing else is.
    QString t = texto;
    while (!t.isEmpty() && t.at(0).isSpace())
        t.remove(0, 1);
    // Base 10 into int: text outside the int range fails too, even though the value is widened to
    // long long for the sums below.
    const int v = t.toInt(&ok, 10);
    // Falhar raises, so the return below is reached only with a valid number.
    if (!ok)
        Falhar(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

// At least two digits, all of them when there are more; the sign in front.
QString doisDigitos(long long v)
{
    // rightJustified pads but never truncates: 5 gives "05", 123 gives "123"; the sign is put back
    // after padding so it never counts as a digit, -5 giving "-05".
    const QString d = QString::number(std::llabs(v)).rightJustified(2, QLatin1Char('0'));
    return v < 0 ? QStringLiteral("-") + d : d;
}

} // namespace

TResultadoCalculadora SomarDuracoes(const QString &h1, const QString &m1, const QString &h2, const QString &m2)
{
    // long long keeps the sum of two int values from overflowing.
    long long horas = inteiro(h1) + inteiro(h2);
    long long minutos = inteiro(m1) + inteiro(m2);
    // Only a sum of 60 or more carries: 1:50 + 2:25 gives 3 h and 75 min, then 4 h and 15 min,
    // shown "04" and "15".
    if (minutos >= 60) {
        horas += minutos / 60;
        minutos %= 60;
    }
    return {doisDigitos(horas), doisDigitos(minutos)};
}

TResultadoCalculadora SubtrairDuracoes(const QString &h1, const QString &m1, const QString &h2, const QString &m2)
{
    // Both durations become whole minutes so the borrow is done by the subtraction: 1:10 and 2:30
    // are 70 and 150, |70 - 150| = 80, shown "01" and "20"; the order of the two durations does
    // not change the result.
    const long long a = inteiro(h1) * 60 + inteiro(m1);
    const long long b = inteiro(h2) * 60 + inteiro(m2);
    const long long d = std::llabs(a - b);
    return {doisDigitos(d / 60), doisDigitos(d % 60)};
}

TFCalculadora::TFCalculadora(QWidget *parent)
    : TJanelaBase(QStringLiteral("Calculadora"), parent, Qt::Tool)
{
    CentralizarAoMostrar = true;
    setObjectName(QStringLiteral("FCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(246, 224);
    auto *g = new QGridLayout(this);
    // Tahoma 15 px is applied to the captions only; the fields keep the default font.
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(15);
    auto edit = [&](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    edtHoras1 = edit("edtHoras1");
    edtMinutos1 = edit("edtMinutos1");
    edtHoras2 = edit("edtHoras2");
    edtMinutos2 = edit("edtMinutos2");
    edtResultadoH = edit("edtResultadoH");
    edtResultadoM = edit("edtResultadoM");
    // Each pair takes two grid rows, captions at row 2i and fields at 2i+1, so the three pairs
    // fill rows 0 to 5 and the buttons go to row 6.
    QLineEdit *linhas[3][2] = {{edtHoras1, edtMinutos1}, {edtHoras2, edtMinutos2}, {edtResultadoH, edtResultadoM}};
    for (int i = 0; i < 3; ++i) {
        auto *lh = new QLabel(QStringLiteral("Horas"), this);
        auto *lm = new QLabel(QStringLiteral("Minutos"), this);
        lh->setFont(fonte);
        lm->setFont(fonte);
        g->addWidget(lh, i * 2, 0);
        g->addWidget(lm, i * 2, 1);
        g->addWidget(linhas[i][0], i * 2 + 1, 0);
        g->addWidget(linhas[i][1], i * 2 + 1, 1);
    }
    Button1 = CriarBotaoDialogo(this, QStringLiteral("Button1"), QStringLiteral("Adição"));
    Button2 = CriarBotaoDialogo(this, QStringLiteral("Button2"), QStringLiteral("Apagar"));
    Button3 = CriarBotaoDialogo(this, QStringLiteral("Button3"), QStringLiteral("Subtração"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    botoes->addWidget(Button3);
    g->addLayout(botoes, 6, 0, 1, 2);
    Comandos->Ligar(Button1, QStringLiteral("Button1Click"), [this] { Button1Click(); });
    Comandos->Ligar(Button2, QStringLiteral("Button2Click"), [this] { Button2Click(); });
    Comandos->Ligar(Button3, QStringLiteral("Button3Click"), [this] { Button3Click(); });
    // Enter moves to the next field; no confirm button is set, so Enter never runs a calculation.
    UsarEnterComoTab();
}

bool TFCalculadora::algumVazio() const
{
    // Only emptiness is checked here; text that is not a number is caught later by inteiro.
    return edtHoras1->text().isEmpty() || edtMinutos1->text().isEmpty() || edtHoras2->text().isEmpty()
           || edtMinutos2->text().isEmpty();
}

void TFCalculadora::Button1Click()
{
    // Addition with an empty field returns without any message, while subtraction below shows an
    // alert.
    if (algumVazio())
        return;
    mostrar(SomarDuracoes(edtHoras1->text(), edtMinutos1->text(), edtHoras2->text(), edtMinutos2->text()));
}

void TFCalculadora::Button2Click()
{
    // The results are cleared along with the inputs.
    for (QLineEdit *e : {edtHoras1, edtMinutos1, edtHoras2, edtMinutos2, edtResultadoH, edtResultadoM})
        e->clear();
}

void TFCalculadora::Button3Click()
{
    if (algumVazio()) {
        MostrarAlerta(QStringLiteral("Informe Todos os Campos!"), TAPressioneESC);
        return;
    }
    mostrar(SubtrairDuracoes(edtHoras1->text(), edtMinutos1->text(), edtHoras2->text(), edtMinutos2->text()));
}

void TFCalculadora::mostrar(const TResultadoCalculadora &r)
{
    edtResultadoH->setText(r.Horas);
    edtResultadoM->setText(r.Minutos);
}
