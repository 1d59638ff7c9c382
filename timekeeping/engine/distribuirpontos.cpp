#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

// Punches are paired with the schedule's slots by position only (1st with ent1, 2nd with
// sai1, ...). A punch within the tolerance before or after its slot is replaced by the slot,
// so an employee a few minutes off, within the tolerances, counts as exactly on schedule.
// Tolerances are whole minutes: any value works, 60 and more included.
void TApuracaoDia::DistribuirPontos()
{
    const THorarioTipoDia &dia = horario.Dia(f.data);
    const int antes = par.extra_minutosparacontar >= 1 ? par.extra_minutosparacontar : 0;
    const int depois = par.faltas_contarfaltasapartir >= 1 ? par.faltas_contarfaltasapartir : 0;

    distribuidos.fill(-1);
    diasDistribuidos.fill(0);
    if (f.pontos.size() > 10)
        throw ErroApuracao(QStringLiteral("O dia tem mais de dez marcações."));
    for (int r = 0; r < f.pontos.size(); ++r) {
        const int P = LerHoraDoDia(f.pontos[r]);
        distribuidos[r] = P;
        if (r < f.diasPontos.size())
            diasDistribuidos[r] = f.diasPontos[r];
        if (r >= 8)
            continue; // the 9th and 10th punches are never snapped
        const int par_ = r / 2;
        const bool entrada = (r % 2) == 0;
        const bool chave = entrada ? par.extra_antesperiodo[par_] : par.extra_aposperiodo[par_];
        const QString &slot = entrada ? dia.ent[par_] : dia.sai[par_];
        if (!chave || HoraEmBranco(slot) || QStringView(slot).trimmed().isEmpty())
            continue;
        // The slot the short way round the clock, so that 23:58 is two minutes before a 00:00
        // slot; counted from it, the punch takes the slot's date too.
        const int encaixe = MinutoEncaixado(P, LerHoraDoDia(slot));
        const int diferenca = P - encaixe;
        if ((-antes <= diferenca && diferenca <= 0) || (0 <= diferenca && diferenca <= depois)) {
            distribuidos[r] = (encaixe + 24 * 60) % (24 * 60);
            diasDistribuidos[r] += encaixe < 0 ? -1 : encaixe / (24 * 60);
        }
    }
}
