#pragma once
#include <QString>
#include <array>

// Daily load of a schedule's day kind: normal time plus night time in reduced hours.

struct ParHorario
{
    QString entrada;
    QString saida;
};

// The schedule's night settings (rephorario iniciohoranoturna, fimhoranoturna, valorhoranoturna).
struct NoturnoHorario
{
    QString iniciohoranoturna = QStringLiteral("22:00");
    QString fimhoranoturna = QStringLiteral("05:00");
    QString valorhoranoturna = QStringLiteral("52:30");
};

struct CargaDia
{
    QString chcan;          // normal + paid night, "hh:mm" (unwrapped at 24 h)
    QString chn;            // paid night, "hh:mm"
    int minutosNormais = 0; // clock minutes outside the night window
    int minutosNoturnosRelogio = 0;
    int minutosNoturnosPagos = 0;
};

// Loads of the day's four pairs; a pair is skipped unless both its times are non-blank.
// Night clock minutes of all pairs are converted once (MinutosNoturnosPagos), exactly as
// the day computation converts a worked day, so a worker on schedule has no phantom minute.
// Throws ErroConversao for a non-blank time that is not a time of day, or a blank night window.
CargaDia CalculaCargaHoraria(const std::array<ParHorario, 4> &pares, const NoturnoHorario &noturno);

// One pair: "NORMAL" gives its normal time, "NOTURNA" its night time converted to reduced
// hours, both in seconds after Arredondar. `anterior` (the previous pair's entry, "nao"
// for the first) is accepted for the callers' sake; the split does not depend on it.
int CalculaDiferencaHorario(const QString &vEntrada, const QString &vSaida, const QString &TIPO,
                            const QString &anterior, const NoturnoHorario &noturno);

// Rounds a duration in seconds to the minute: a seconds part of 29 or more adds a minute
// (seconds 0); up to 28 it stays as it is.
int Arredondar(int segundos) noexcept;

// The schedule register's duration sum: operands "hh:mm", "-hh:mm" or "hhh:mm" (at most 6
// characters; blank counts as "00:00"); "-" subtracts, anything else adds. An operand of
// 7 or more characters gives an empty result; another unreadable operand throws ErroConversao.
QString SomaHoras_(const QString &valor1, const QString &valor2, const QString &operacao);
