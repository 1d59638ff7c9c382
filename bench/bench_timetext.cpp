// Per-call cost of the routines every employee-day goes through: the night split of a pair
// and the duration sums.
#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/cargahoraria.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// The times are read in pairs (0-1, 2-3, 4-5, 6-7); these include 21:47-02:15, which crosses
// midnight, and 22:00-06:00.
const QStringList kPontos = {QStringLiteral("07:58"), QStringLiteral("12:03"), QStringLiteral("13:01"),
                             QStringLiteral("17:12"), QStringLiteral("21:47"), QStringLiteral("02:15"),
                             QStringLiteral("22:00"), QStringLiteral("06:00")};

void BM_DividirPar(benchmark::State &state)
{
    // The times are minutes since midnight: 22:00 is 1320 and 05:00 is 300, so the window wraps
    // past midnight.
    const JanelaNoturna janela{22 * 60, 5 * 60};
    int e = 0;
    for (auto _ : state) {
        // The exit is the entry plus 517 minutes, wrapped at 1440, so some pairs cross midnight:
        // entry 1200 gives exit 277. The entry moves 37 minutes per iteration, which varies the
        // split.
        const DivisaoPar p = DividirPar(e, (e + 517) % 1440, janela);
        benchmark::DoNotOptimize(p);
        e = (e + 37) % 1440;
    }
}
BENCHMARK(BM_DividirPar);

void BM_CalculaDiferencaHorarioNot(benchmark::State &state)
{
    HorarioNoturnoDia h;
    h.ent1 = QStringLiteral("08:00");
    h.sai1 = QStringLiteral("12:00");
    h.ent2 = QStringLiteral("13:00");
    h.sai2 = QStringLiteral("17:00");
    qsizetype i = 0;
    for (auto _ : state) {
        // i steps by 2 and wraps at the even size 8, so i + 1 always stays within the list.
        const QString r = CalculaDiferencaHorarioNot(kPontos[i], kPontos[i + 1], QStringLiteral("Noturna"), h);
        benchmark::DoNotOptimize(r);
        i = (i + 2) % kPontos.size();
    }
}
BENCHMARK(BM_CalculaDiferencaHorarioNot);

void BM_MinutosNoturnosPagos(benchmark::State &state)
{
    int m = 0;
    for (auto _ : state) {
        // m steps by 7 and wraps at 600, while the second argument stays fixed.
        benchmark::DoNotOptimize(MinutosNoturnosPagos(m, 3150));
        m = (m + 7) % 600;
    }
}
BENCHMARK(BM_MinutosNoturnosPagos);

void BM_SomaHoras(benchmark::State &state)
{
    const QStringList valores = {QStringLiteral("08:00"), QStringLiteral("-01:30"), QStringLiteral("126:45"),
                                 QStringLiteral("00:07"), QStringLiteral("  :  ")};
    QString total = QStringLiteral("00:00");
    qsizetype i = 0;
    for (auto _ : state) {
        // Odd indexes subtract and even ones add. The total carries over between iterations, and
        // the inputs include a negative value and a blank "  :  " field.
        total = SomaHoras(total, valores[i], (i & 1) ? QStringLiteral("-") : QStringLiteral("+"));
        benchmark::DoNotOptimize(total);
        i = (i + 1) % valores.size();
    }
}
BENCHMARK(BM_SomaHoras);

void BM_SomaHorasMinutos(benchmark::State &state)
{
    // A single fixed negative value makes every call do the same work.
    const QString valor = QStringLiteral("-126:45");
    for (auto _ : state)
        benchmark::DoNotOptimize(SomaHorasMinutos(valor));
}
BENCHMARK(BM_SomaHorasMinutos);

void BM_SomarSubtrairHoras(benchmark::State &state)
{
    const QStringList valores = {QStringLiteral("08:30"), QStringLiteral("01:45"), QStringLiteral("-01:30"),
                                 QStringLiteral("100:30")};
    qsizetype i = 0;
    for (auto _ : state) {
        // Each value is added to the next one, wrapping from last to first: 100:30 + 08:30.
        const QString r = SomarSubtrairHoras(valores[i], valores[(i + 1) % valores.size()], QStringLiteral("+"));
        benchmark::DoNotOptimize(r);
        i = (i + 1) % valores.size();
    }
}
BENCHMARK(BM_SomarSubtrairHoras);

void BM_CalculaCargaHoraria(benchmark::State &state)
{
    // There is one evening pair and one pair after midnight; the last two slots are left empty.
    const std::array<ParHorario, 4> pares = {ParHorario{QStringLiteral("19:00"), QStringLiteral("23:00")},
                                             ParHorario{QStringLiteral("00:30"), QStringLiteral("03:00")},
                                             ParHorario{}, ParHorario{}};
    const NoturnoHorario n;
    for (auto _ : state) {
        const CargaDia c = CalculaCargaHoraria(pares, n);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_CalculaCargaHoraria);

} // namespace

// BENCHMARK_MAIN supplies main, which parses the benchmark flags and runs every registered
// benchmark.
BENCHMARK_MAIN();
