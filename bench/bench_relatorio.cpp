// The report layer on a long report: 2,000 rows in groups (about 60 pages) laid out into the
// page model, and the page model written as PDF.
#include "core/relatorio/renderizador.h"
#include "tests/relatorio/demonstracao.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

constexpr int kLinhas = 2000;

void BM_Preparar(benchmark::State &state)
{
    const rel::Relatorio r = demonstracao::Montar(kLinhas);
    int paginas = 0;
    for (auto _ : state) {
        const rel::Documento d = r.Preparar();
        paginas = d.paginas();
        benchmark::DoNotOptimize(paginas);
    }
    state.counters["paginas"] = paginas;
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_Preparar)->Unit(benchmark::kMillisecond);

void BM_GravarPdf(benchmark::State &state)
{
    const rel::Documento d = demonstracao::Montar(kLinhas).Preparar();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
    for (auto _ : state)
        rel::GravarPdf(d, arquivo);
    state.counters["paginas"] = d.paginas();
    state.counters["bytes"] = QFileInfo(arquivo).size();
}
BENCHMARK(BM_GravarPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
