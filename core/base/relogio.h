#pragma once
#include <QDate>

// The day the program takes as today: the machine's, unless a test fixed another. A document
// made today holds no absence for today and the days after it; the tests of that rule fix the
// day they mean instead of depending on when they run.
QDate Hoje();

// Whether a day has ended by the day hoje: until it has, it lacks nothing (what was punched on
// it counts, nothing it still lacks is an absence).
bool DiaEncerrado(const QDate &dia, const QDate &hoje = Hoje());

// The same for a work day, by the punches that count on it (neither disregarded nor read twice:
// how many, pontos). With none its shift was not begun, and it ends with its own day. Begun, it
// ends with its scheduled journey, on the day fimJornada: a night or 24-hour shift begun
// yesterday runs into today and lacks nothing until today has ended too. While its last pair is
// still open (an odd number) it lacks nothing until the day after it has ended either: its worker
// may still be at work past midnight.
bool JornadaEncerrada(const QDate &dia, const QDate &fimJornada, int pontos, const QDate &hoje = Hoje());

// The last day of a period up to d on which a document made today can find an absence: the
// last day that has ended.
QDate UltimoDiaEncerrado(const QDate &d);

// Fixes Hoje() until it is released (an invalid date gives the machine's day back).
void FixarHoje(const QDate &dia);

// Fixes Hoje() for a scope.
class THojeFixado
{
public:
    explicit THojeFixado(const QDate &dia);
    ~THojeFixado();
    THojeFixado(const THojeFixado &) = delete;
    THojeFixado &operator=(const THojeFixado &) = delete;

private:
    QDate m_anterior;
};
