#pragma once
#include "timekeeping/engine/cargahoraria.h"

#include <QString>
#include <array>

// Where a day kind's closing hour ("Fechamento") falls against its scheduled journey. The day
// records cut the punches between days at the closing hour and the five minutes after it; a cut
// that falls between the journey's first entry and its last exit splits every such day's punches
// between two days.

// The minutes after the closing hour that still close the day.
inline constexpr int MargemFechamento = 5;

struct TFechamentoJornada
{
    bool dentro = false;     // the closing hour (with its margin) falls inside the journey
    QString entrada, saida;  // the journey: first entry and last exit, "hh:mm"
    bool diaInteiro = false; // the journey takes 24 hours or more: no closing hour lies outside it
    QString sugestao;        // a closing hour in the rest (dentro and not diaInteiro), "hh:mm"
};

// The journey runs through the day kind's times in pair order, each at its first occurrence at
// or after the one before, so it may cross midnight (blank and unreadable times are passed
// over). The day closes at the closing hour, or at its margin's end when that passes midnight
// (23:59 closes at 00:04); the next day begins at the margin's end. The journey is inside its
// day when no minute strictly between its first entry and its last exit lies from the close to
// that begin. The suggestion is the whole hour nearest the middle of the rest that keeps the
// journey inside, else the middle itself; empty when the rest is shorter than the margin.
// Nothing is inside for a day without two times or without a readable closing hour.
TFechamentoJornada FechamentoNaJornada(const std::array<ParHorario, 4> &pares, const QString &fechamento);
