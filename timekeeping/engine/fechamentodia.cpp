#include "timekeeping/engine/fechamentodia.h"

#include "timekeeping/engine/somahoras.h"

#include <QVector>
#include <optional>

namespace {

constexpr int kDia = 1440;
const QString kUsual = QStringLiteral("23:59");

QString hhmm(qint64 minuto)
{
    const int m = static_cast<int>(((minuto % kDia) + kDia) % kDia);
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Whether a day closing at clock minute hf cuts the journey [j0, j1]: some minute strictly
// inside it lies from the close to the next day's begin (one minute for a close after midnight).
bool corta(qint64 j0, qint64 j1, int hf)
{
    const int abre = (hf + MargemFechamento) % kDia;
    const int fecha = hf + MargemFechamento >= kDia ? abre : hf;
    const int n = (abre - fecha + kDia) % kDia + 1;
    for (int k = 0; k < n; ++k) {
        const int z = (fecha + k) % kDia;
        const qint64 primeiro = j0 + 1 + ((z - (j0 + 1)) % kDia + kDia) % kDia;
        if (primeiro < j1)
            return true;
    }
    return false;
}

} // namespace

TFechamentoJornada FechamentoNaJornada(const std::array<ParHorario, 4> &pares, const QString &fechamento)
{
    TFechamentoJornada r;
    const std::optional<int> hf = MinutosDoDia(fechamento);
    QVector<int> horas;
    for (const ParHorario &p : pares)
        for (const QString *t : {&p.entrada, &p.saida})
            if (const std::optional<int> m = MinutosDoDia(*t))
                horas << *m;
    if (!hf || horas.size() < 2)
        return r;
    // Each time at its first occurrence at or after the one before.
    const qint64 j0 = horas.first();
    qint64 j1 = j0;
    for (int m : std::as_const(horas))
        j1 += ((m - j1) % kDia + kDia) % kDia;
    r.entrada = hhmm(j0);
    r.saida = hhmm(j1);
    r.dentro = corta(j0, j1, *hf);
    r.diaInteiro = j1 - j0 >= kDia;
    if (!r.dentro || r.diaInteiro)
        return r;
    // The usual closing hour when it fits; else the whole hour nearest the middle of the rest;
    // else the close centred in the rest.
    const qint64 descanso = j0 + kDia - j1;
    const qint64 meio = j1 + descanso / 2;
    const qint64 candidatos[] = {*MinutosDoDia(kUsual), (meio + 30) / 60 * 60 % kDia,
                                 (j1 + (descanso - MargemFechamento) / 2) % kDia};
    for (qint64 c : candidatos)
        if (descanso >= MargemFechamento && !corta(j0, j1, static_cast<int>(c))) {
            r.sugestao = hhmm(c);
            break;
        }
    return r;
}
