#pragma once
#include <QString>
#include <QStringView>

// Night work. A night window is the half-open interval [inicio, fim) of clock minutes;
// when fim is not after inicio it crosses midnight (22:00-05:00 holds 420 minutes; equal
// ends make a 24-hour window). A pair's night minutes are its overlap with every
// occurrence of the window, so the day a pair is "placed" on never changes the split.

struct JanelaNoturna
{
    int inicio = 22 * 60; // minutes since midnight
    int fim = 5 * 60;
};

struct DivisaoPar
{
    int normal = 0;  // clock minutes outside the window
    int noturno = 0; // clock minutes inside it
};

// Splits the pair entrada..saida (minutes since midnight). An exit not after the entry
// crosses midnight; an exit equal to the entry is an empty pair.
DivisaoPar DividirPar(int entrada, int saida, const JanelaNoturna &janela) noexcept;

// What a pair holds beyond DividirPar's measure when its exit falls dias dates after its entry
// and no earlier in the day (a 24-hour shift relieved at 07:03 after a 07:00 entry): each whole
// day, with the window whole in it. Nothing otherwise.
DivisaoPar DiasInteirosDoPar(int entrada, int saida, int dias, const JanelaNoturna &janela) noexcept;

// A punch at minuto counted from a scheduled time near it (an entry a few minutes early counted
// from the scheduled entry): the occurrence of horario the short way round the clock from the
// punch, as minutes from the punch's own midnight. Below 0 it falls on the date before, from
// 1440 on the next, so the pair's dates follow the time it is counted from (23:58 counted from
// 00:03 is 1443: 00:03 of the next date).
int MinutoEncaixado(int minuto, int horario) noexcept;

// Length of the reduced night hour in seconds from "MM:SS" (3150 for "52:30");
// 3150 when the text is shorter than 5 characters, unreadable or not positive.
int SegundosHoraNoturna(QStringView valorhoranoturna) noexcept;

// Clock night minutes converted to paid time in whole seconds (clock × 60 / N, the
// fraction of a second cut); 0 for clock minutes ≤ 0. MinutosNoturnosPagos rounds it.
int SegundosNoturnosPagos(int minutosRelogio, int segundosHoraNoturna = 3150) noexcept;

// THE conversion of clock night minutes into paid night minutes, used by the schedule loads
// and by the day computations alike: clock × 60 / N with the seconds rounded as Arredondar
// does (29 s or more make a minute). 60 → 69, 120 → 137, 420 → 480 with "52:30".
// 0 for clock minutes ≤ 0.
int MinutosNoturnosPagos(int minutosRelogio, int segundosHoraNoturna = 3150) noexcept;

// Paid night minutes of a day's clock night minutes, the reduced hour read from the
// schedule's valorhoranoturna (empty: 52:30).
int ValorHoraNoturna(int minutosRelogio, QStringView valorhoranoturna);
// Text form: "hh:mm" clock night time in, "hh:mm" paid time out (unwrapped).
QString ValorHoraNoturna(const QString &horaRelogio, const QString &valorhoranoturna);

// The schedule facts CalculaDiferencaHorarioNot reads for the day's weekday.
struct HorarioNoturnoDia
{
    QString iniciohoranoturna = QStringLiteral("22:00");
    QString fimhoranoturna = QStringLiteral("05:00");
    QString ent1, sai1, ent2, sai2; // the weekday's first two pairs (ent2/sai2 may be empty)
    QString ent3, sai3, ent4, sai4; // later pairs: only their exits matter (the end of the day)
};

// Late arrival and late exit of the two-punch method ("00:00" when none).
struct ValoresDoisPontos
{
    QString atrasoEntrada = QStringLiteral("00:00");
    QString atrasoSaida = QStringLiteral("00:00");
};

// The normal (Tipo "Normal") or night (any other Tipo) clock time of the pair as "hh:mm:ss".
// When doisPontos is given (the day has no third punch and the parameter set uses the
// two-punch method) the late values are computed into it from the weekday's pairs.
// Throws ErroConversao when a punch or the night window is blank or not a time.
QString CalculaDiferencaHorarioNot(const QString &vEntrada, const QString &vSaida, const QString &Tipo,
                                   const HorarioNoturnoDia &horario, ValoresDoisPontos *doisPontos = nullptr);

// The two-punch values alone (entrada/saida are the day's two punches).
ValoresDoisPontos CalculaDoisPontos(const QString &vEntrada, const QString &vSaida,
                                    const HorarioNoturnoDia &horario);
