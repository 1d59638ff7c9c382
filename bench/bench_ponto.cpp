// One million days of the punch grid through its day computation: varied punch lists on a
// commercial and a night schedule, with absence and overtime managed and the night path on
// half of them. Prints days per second.
#include "timekeeping/ponto/calculardiaponto.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Gives all eight day types the same pairs, taken two at a time, so a trailing odd entry is
// dropped. Only types 1 to 5 work. The holiday type then has its load set to 04:00.
THorario Horario(const QStringList &pares, const QString &chcan, const QString &chn)
{
    THorario h;
    for (int d = 0; d < 8; ++d) {
        THorarioTipoDia &t = h.dias[d];
        t.trabalha = d >= 1 && d <= 5;
        for (int k = 0; k + 1 < pares.size(); k += 2) {
            t.ent[k / 2] = pares[k];
            t.sai[k / 2] = pares[k + 1];
        }
        t.chcan = chcan;
        t.chn = chn;
        t.horabasedia = QStringLiteral("23:59");
    }
    h.dias[DiaFeriado].chcan = QStringLiteral("04:00");
    return h;
}

QString Hora(int m)
{
    // Wraps any minute count, negatives included, into 0..1439, so -5 becomes 1435, "23:55".
    m = ((m % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int main()
{
    const THorario comercial = Horario({"08:00", "12:00", "13:00", "17:00"}, "08:00", "00:00");
    const THorario noturno = Horario({"22:00", "02:00", "03:00", "06:00"}, "07:00", "07:00");
    // A fixed seed makes the jitter, and so the printed check, the same on every run.
    std::mt19937 rng(20);
    std::uniform_int_distribution<int> jitter(-10, 10);

    // 256 day variants, computed over and over.
    std::vector<TDiaPonto> dias;
    for (int v = 0; v < 256; ++v) {
        TDiaPonto d;
        // Spreads the variants over seven consecutive dates, so working and non-working days both
        // occur.
        d.data = QDate(2026, 3, 9).addDays(v % 7);
        const bool noite = v % 2 == 1;
        d.horario = noite ? &noturno : &comercial;
        d.TrabalhaNoDia = d.horario->Dia(d.data).trabalha;
        d.CargaHorariaDia = d.horario->Dia(d.data).chcan;
        d.CargaHorariaFeriado = QStringLiteral("04:00");
        const int base[4] = {noite ? 22 * 60 : 8 * 60, noite ? 2 * 60 : 12 * 60, noite ? 3 * 60 : 13 * 60,
                             noite ? 6 * 60 : 17 * 60};
        // For example, v = 20 gives 2 punches, and v = 0..6 give none.
        const int qtd = (v / 7) % 6; // 0 to 5 punches
        for (int k = 0; k < qtd; ++k) {
            TPontoMarcado p;
            p.codrepafdregistro3 = v * 10 + k;
            // Wrapped like Hora, so the night schedule's 22:00 with +10 stays 22:10 and 00:00 with
            // -5 becomes 23:55.
            p.minuto = ((base[k % 4] + jitter(rng)) % 1440 + 1440) % 1440;
            p.horamarcacao = Hora(p.minuto);
            // Variants divisible by 13 get a second punch of type "D"; every other punch is "O".
            p.tipo = (v % 13 == 0 && k == 1) ? QStringLiteral("D") : QStringLiteral("O");
            d.pontos.append(p);
        }
        dias.push_back(d);
    }
    TParametrosPonto par;
    par.extra_minutosparacontar = 10;
    par.faltas_contarfaltasapartir = 10;
    par.extra_antesperiodo1 = true;
    par.espelho_mostrardsrdescontar = true;
    par.dsr_somarhoras = QStringLiteral("08:00");
    par.dsr_ultimodiadasemana = QStringLiteral("Sabado");
    // Both configurations manage overtime and absences; only com turns on the night-hours
    // calculation.
    TConfiguracaoPonto com, semNoite;
    com.gerenciarextrasefaltas = semNoite.gerenciarextrasefaltas = true;
    com.calculohoranoturnagerenciamentopontos = true;

    const int total = 1000000;
    long long soma = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < total; ++i) {
        TRegistroPonto reg;
        // Switches configuration every 256 days, so each variant runs under both and half the days
        // take the night path.
        CalcularDiaPonto(dias[i % dias.size()], par, (i / 256) % 2 ? com : semNoite, reg, TModoCalculo::CalcularDia);
        // Summing the result sizes and printing them keeps the work from being unused.
        soma += reg.faltas.size() + reg.extras.size();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("%d grid days in %.2f s: %.0f days per second (check %lld)\n", total, s, total / s, soma);
    return 0;
}
