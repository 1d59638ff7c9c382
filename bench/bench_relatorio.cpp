// The report layer on a long report: 2,000 rows in groups (about 60 pages) laid out into the
// page model, and the page model written as PDF. First, a run's time sheets: 1,000 and 10,000
// sheets of 31 days laid out one after the other into one document (each numbered on its own,
// "Página N de M") and written to one PDF, held whole or handed to the PDF page by page; the
// time, pages, file size and peak memory of each, and the ratio 10,000 / 1,000.
#include "bench/comum.h"
#include "core/base/processos.h"
#include "core/relatorio/renderizador.h"
#include "tests/relatorio/demonstracao.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// One employee's month as the time sheet lays it out: the employer's and the employee's
// blocks, a row per day with its punches and figures, the totals, the signatures and
// "Página N de M" at the foot.
rel::Relatorio Folha(int funcionario)
{
    using namespace rel;
    QStringList campos = {QStringLiteral("data"), QStringLiteral("dia")};
    for (int p = 1; p <= 4; ++p)
        campos << QStringLiteral("ponto%1").arg(p);
    campos << QStringLiteral("ch") << QStringLiteral("ht") << QStringLiteral("hn") << QStringLiteral("ex")
           << QStringLiteral("fa") << QStringLiteral("bh") << QStringLiteral("obs");
    static const char *const dias[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
    QVector<QVariantList> linhas;
    for (int d = 1; d <= 31; ++d) {
        const QDate data(2025, 3, d);
        const int m = (funcionario * 7 + d * 3) % 11;
        const auto h = [m](int hh, int k) { return QStringLiteral("%1:%2").arg(hh, 2, 10, QLatin1Char('0')).arg((m + k) % 60, 2, 10, QLatin1Char('0')); };
        linhas.append({data, QString::fromUtf8(dias[data.dayOfWeek() - 1]), h(7, 55), h(12, 1), h(13, 0), h(17, 3),
                       QStringLiteral("08:00"), QStringLiteral("08:00"), QStringLiteral("00:00"), QStringLiteral("00:05"),
                       QStringLiteral("00:00"), QStringLiteral("00:05"), d % 9 == 0 ? QStringLiteral("Atestado médico") : QString()});
    }
    Relatorio r;
    r.nome = QStringLiteral("Espelho de Ponto");
    r.momento = QDateTime(QDate(2025, 4, 2), QTime(9, 15));
    r.margensMm = QMarginsF(10, 8, 10, 8);
    r.DefinirDados(std::make_shared<FonteLinhas>(campos, linhas));
    r.DefinirVariavel(QStringLiteral("NOME"), QStringLiteral("FUNCIONÁRIO %1 DA SILVA").arg(funcionario));
    r.DefinirVariavel(QStringLiteral("MATRICULA"), funcionario);
    const double w = r.LarguraUtil();
    Banda &cp = r.cabecalhoPagina;
    cp.altura = 156;
    cp.Texto(0, 0, w, 62, QString()).bordas = BordaTodas;
    cp.Texto(6, 2, w - 262, 22, QStringLiteral("<b>PADARIA PÃO QUENTE LTDA</b>")).fonte.tamanho = 11;
    cp.Texto(6, 24, w - 262, 14, QStringLiteral("CNPJ/CPF: 12.345.678/0001-95")).fonte.tamanho = 8;
    cp.Texto(6, 38, w - 262, 22, QStringLiteral("Rua das Flores, 120 - Centro - Cuiabá/MT - CEP 78000-000")).fonte.tamanho = 8;
    cp.Linha(w - 250, 0, w - 250, 62);
    cp.Texto(w - 246, 6, 242, 24, QStringLiteral("<b>ESPELHO DE PONTO</b>")).fonte.tamanho = 13;
    cp.Texto(w - 246, 32, 242, 28, QStringLiteral("Período: 01/03/2025 a 31/03/2025"));
    cp.Texto(0, 68, w, 84, QString()).bordas = BordaTodas;
    const char *const cab[] = {"Funcionário: <b>[NOME]</b>", "Matrícula: <b>[MATRICULA]</b>", "Admissão: 03/02/2020",
                               "Cargo: Padeiro", "PIS: 12345678901", "CTPS: 1234567/0010", "Departamento: Produção",
                               "Identificação: Turno A", "Horário: Seg a Sex 08:00-12:00 13:00-17:00; Sáb a Dom Folga"};
    for (int i = 0; i < 9; ++i)
        cp.Texto(6 + (i % 3) * (w / 3), 70 + (i / 3) * 20, w / 3 - 8, 20, QString::fromUtf8(cab[i])).reduzirAte = 6;
    Banda &cd = r.cabecalhoDados;
    cd.altura = 20;
    Banda &d = r.dados;
    d.altura = 15;
    d.corZebra = QColor(0xF0, 0xF0, 0xF0);
    double x = 0;
    for (const QString &c : std::as_const(campos)) {
        const double largura = c == QLatin1String("obs") ? w - x : c == QLatin1String("data") ? 64 : c == QLatin1String("dia") ? 28 : 56;
        Caixa &t = cd.Texto(x, 0, largura, 20, c.toUpper());
        t.fonte.negrito = true;
        t.fonte.tamanho = 7.5;
        Caixa &v = d.Texto(x, 0, largura, 15, QStringLiteral("[%1]").arg(c));
        v.fonte.tamanho = 8;
        v.alinhamento = Alinhamento::Centro;
        d.Linha(x, 0, x, 15, 0.4).ajuste = AjusteAltura::AteBaseDaBanda;
        x += largura;
    }
    Banda &s = r.sumario;
    s.altura = 86;
    for (int i = 0; i < 8; ++i) {
        s.Texto((i % 4) * (w / 4), 24 + (i / 4) * 30, w / 4, 30, QString()).bordas = BordaTodas;
        s.Texto((i % 4) * (w / 4), 25 + (i / 4) * 30, w / 4, 12, QStringLiteral("Total %1").arg(i)).fonte.tamanho = 6.5;
        s.Texto((i % 4) * (w / 4), 37 + (i / 4) * 30, w / 4, 16, QStringLiteral("168:00")).fonte.negrito = true;
    }
    Banda &ass = s.Filha(118, QStringLiteral("assinaturas"));
    ass.Texto(0, 10, w, 28, QStringLiteral("Reconheço a exatidão das marcações e dos totais deste espelho de ponto.")).fonte.tamanho = 8;
    ass.Linha(20, 92, 320, 92, 0.6);
    ass.Linha(w - 320, 92, w - 20, 92, 0.6);
    ass.Texto(20, 94, 300, 34, QStringLiteral("[NOME]\nAssinatura do Empregado")).fonte.tamanho = 7.5;
    ass.Texto(w - 320, 94, 300, 34, QStringLiteral("PADARIA PÃO QUENTE LTDA\nAssinatura do Empregador")).fonte.tamanho = 7.5;
    Banda &rp = r.rodapePagina;
    rp.altura = 16;
    rp.Linha(0, 1, w, 1, 0.5);
    rp.Texto(0, 2, 400, 14, QStringLiteral("Emitido em [DATE] às [TIME] - ProntivexREP")).fonte.tamanho = 7;
    Caixa &pag = rp.Texto(w - 200, 2, 200, 14, QStringLiteral("Página [PAGE#] de [TOTALPAGES#]"));
    pag.alinhamento = Alinhamento::Direita;
    return r;
}

// Lays out that many sheets into one document and writes it to one PDF.
void Folhas(int quantidade, bool descarregar, double *segundos = nullptr)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("espelhos.pdf"));
    PicoMemoriaMb();
    QElapsedTimer t;
    t.start();
    const std::clock_t cpu0 = std::clock();
    rel::Documento doc;
    rel::GravadorPdf pdf(arquivo, QStringLiteral("Espelho de Ponto"));
    qint64 nsPdf = 0;
    const auto gravar = [&](const rel::Pagina &p) {
        QElapsedTimer tp;
        tp.start();
        pdf.Acrescentar(p);
        nsPdf += tp.nsecsElapsed();
    };
    if (descarregar)
        doc.DescarregarEm(gravar);
    for (int f = 1; f <= quantidade; ++f)
        Folha(f).Preparar(doc, rel::Numeracao::Reiniciar);
    if (descarregar)
        doc.Concluir();
    else
        for (const rel::Pagina &p : doc.todas())
            gravar(p);
    pdf.Concluir();
    const double total = t.nsecsElapsed() / 1e9;
    // On a shared machine the processor time says more than the wall clock.
    std::printf("%6d folhas × 31 dias (%s): %6.2f s (montagem %.2f s, PDF %.2f s; processador %.2f s), %d páginas, "
                "%.0f MB de PDF, memória máxima %.0f MB\n",
                quantidade, descarregar ? "página a página" : "documento inteiro", total, total - nsPdf / 1e9, nsPdf / 1e9,
                double(std::clock() - cpu0) / CLOCKS_PER_SEC, pdf.paginas(), QFileInfo(arquivo).size() / 1048576.0,
                PicoMemoriaMb());
    std::fflush(stdout);
    if (segundos)
        *segundos = total;
}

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
    AjustarAlocador(); // as the program does
    QGuiApplication app(argc, argv);
    // The run's sheets first: the figures the printing must keep (linear, memory bounded).
    double mil = 0, dezMil = 0;
    Folhas(1000, false);
    Folhas(1000, true, &mil);
    Folhas(10000, true, &dezMil);
    std::printf("10.000 / 1.000 folhas: %.1f vezes\n", dezMil / mil);
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
