// One million employee-days through the time engine: a month for 30,000 employees on
// varied schedules and parameter sets, with the weekly rest and the period close of each
// employee. Prints days per second.
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/cargahoraria.h"
#include "timekeeping/engine/dsr.h"
#include <QCoreApplication>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Takes the flat list of times two at a time as entry/exit pairs, up to four, and computes the
// day's load once for them. An odd trailing time is dropped because the loop needs `i + 1 <
// pares.size()`. For example, the eight times of schedule 5 fill all four pairs, while schedule
// 6's two times fill only the first.
THorario Horario(const QStringList &pares, const QList<int> &dias, int codigo)
{
    THorario h;
    h.codrephorario = codigo;
    std::array<ParHorario, 4> p;
    for (int i = 0; i + 1 < pares.size(); i += 2)
        p[i / 2] = {pares[i], pares[i + 1]};
    const CargaDia carga = CalculaCargaHoraria(p, NoturnoHorario{});
    // Each of the eight day slots is filled. Slots not listed in `dias` get no pairs and 00:00
    // loads. Listed slots share the same pairs and the same computed load.
    for (int d = 0; d < 8; ++d) {
        THorarioTipoDia &t = h.dias[d];
        t.trabalha = dias.contains(d);
        if (!t.trabalha) {
            t.chcan = t.chn = QStringLiteral("00:00");
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            t.ent[k] = p[k].entrada;
            t.sai[k] = p[k].saida;
        }
        t.chcan = carga.chcan;
        t.chn = carga.chn;
    }
    // This is set after the loop, so the holiday slot's 04:00 load wins over whatever the loop
    // wrote there, whether or not its index was in `dias`.
    h.dias[DiaFeriado].chcan = QStringLiteral("04:00");
    return h;
}

// Hora formats a minute count as HH:MM after folding it into one day.
QString Hora(int minutos)
{
    // Folds jittered or overtime values that leave the day back into it. For example, -10 becomes
    // 1430 ("23:50"), and 23:30 plus 70 minutes, 1480, becomes 40 ("00:40").
    minutos = ((minutos % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

int Minutos(const QString &t)
{
    // Reads fixed positions, so the input must be HH:MM with two-digit hours. Parts that are not
    // numbers count as 0.
    return t.left(2).toInt() * 60 + t.mid(3, 2).toInt();
}

// Punch lists around a schedule's day: on time, jittered, late, overtime, a missing punch,
// an extra pair, no punch at all.
std::vector<QStringList> Variantes(const THorarioTipoDia &dia, std::mt19937 &rng)
{
    std::vector<QStringList> r;
    std::uniform_int_distribution<int> jitter(-8, 8);
    // Builds 64 variants per day type, each chosen by the remainders of v. v=0 is exact. v=5 is
    // jittered and 45 minutes late on the first entry. v=3 adds 70 minutes to every pair's exit,
    // not only the last.
    for (int v = 0; v < 64; ++v) {
        QStringList pontos;
        for (int k = 0; k < 4; ++k) {
            // Stops at the first pair without an entry, so shorter schedules yield fewer punches.
            if (dia.ent[k].isEmpty())
                break;
            int e = Minutos(dia.ent[k]), s = Minutos(dia.sai[k]);
            if (v % 8 != 0) {
                e += jitter(rng);
                s += jitter(rng);
            }
            if (v % 13 == 5 && k == 0)
                e += 45; // late
            if (v % 11 == 3)
                s += 70; // overtime
            pontos << Hora(e) << Hora(s);
        }
        if (v % 17 == 4 && pontos.size() > 2)
            pontos.removeAt(1); // lunch exit missing
        if (v % 19 == 7)
            pontos << "22:10" << "23:40"; // extra evening pair
        if (v % 23 == 9)
            pontos.clear(); // absent
        r.push_back(pontos);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    const std::vector<THorario> horarios{
        Horario({"08:00", "12:00", "13:00", "17:00"}, {1, 2, 3, 4, 5}, 1),
        Horario({"22:00", "02:00", "03:00", "06:00"}, {1, 2, 3, 4, 5}, 2),
        Horario({"14:00", "18:00", "19:00", "23:30"}, {1, 2, 3, 4, 5, 6}, 3),
        Horario({"07:00", "12:00", "13:00", "19:00"}, {0, 2, 4, 6}, 4),
        Horario({"06:00", "08:00", "09:00", "11:00", "12:00", "14:00", "15:00", "16:00"}, {1, 2, 3, 4, 5}, 5),
        Horario({"08:00", "12:00"}, {1, 2, 3, 4, 5, 6}, 6),
    };

    // All five sets share the weekly-rest settings. Set 0 keeps the other defaults, and sets 1 to
    // 4 each switch on one group of options.
    std::vector<TParametros> parametros(5);
    for (TParametros &p : parametros) {
        p.dsr_ultimodiadasemana = "Domingo";
        p.dsr_somarhoras = "08:00";
        p.dsr_descontaraofaltarnasemana = "01:00";
    }
    parametros[1].extra_minutosparacontar = 5;
    parametros[1].faltas_contarfaltasapartir = 5;
    parametros[1].extra_antesperiodo.fill(true);
    parametros[1].extra_aposperiodo.fill(true);
    parametros[2].bancohoras_utilizabancodehoras = true;
    parametros[2].bancohoras_jogarnobancodehorasapos = "01:00";
    parametros[2].bancohoras_descontarapartir = "00:10";
    parametros[2].bancohoras_tipooperacaoextra = "E";
    parametros[3].compensacao_compensarfaltaeextramesmodia = true;
    parametros[3].extra_contarextraapartirde = "00:10";
    parametros[3].falta_contarfaltaapartirde = "00:10";
    parametros[3].usarporcextra = true;
    parametros[3].tipoextra = {2, 1, 1, 1, 1, 1, 2, 3};
    parametros[4].usarextraacumulado = true;
    parametros[4].extraacumuladoapartirde = "00:30";
    parametros[4].extraacumuladocomotrabalhada = true;

    // The fixed seed makes the punch variants, and so the workload, the same on every run.
    std::mt19937 rng(8);
    // Variants are drawn once per schedule and weekday, in that order from one generator, so the
    // timed loop only indexes into them.
    std::vector<std::array<std::vector<QStringList>, 7>> variantes(horarios.size());
    for (size_t h = 0; h < horarios.size(); ++h)
        for (int d = 0; d < 7; ++d)
            variantes[h][d] = Variantes(horarios[h].dias[d], rng);

    const QVector<TFeriadoCadastro> feriados{{3, 3, 2025, "Carnaval"}, {4, 3, 2025, "Carnaval"}, {21, 4, 0, "Tiradentes"}};
    const QDate inicio(2025, 3, 1);
    const int funcionarios = 30000;
    const long long meta = 1000000;

    TLinhaBancoHoras automatica;
    automatica.codrepbancodehoras = 1;
    automatica.saldohora = "00:20";
    automatica.operacao = "+";
    automatica.geradoautomaticamente = true;

    // `checagem` gathers sizes from each period close, so the results are used and the exit code
    // depends on them.
    long long dias = 0, linhas = 0, checagem = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    for (int f = 0; f < funcionarios; ++f) {
        // The schedule follows f % 6 and the parameter set (f / 7) % 5. Employees 0–6 use set 0,
        // 7–13 use set 1, and so on, so one set spans several schedules.
        const int h = f % static_cast<int>(horarios.size());
        const TParametros &par = parametros[(f / 7) % parametros.size()];
        // Spreads the million days evenly. 1000000 / 30000 = 33 with remainder 10000, so employees
        // 0–9999 get 34 days and the rest 33: 340,000 + 660,000 = 1,000,000.
        const int nDias = static_cast<int>(meta / funcionarios) + (f < meta % funcionarios ? 1 : 0);
        const QDate fim = inicio.addDays(nDias - 1);

        // The accumulators carry over from day to day within one employee and feed the period
        // close. The previous balance is 0, 15, 30, 45 or 60 by f % 5.
        TAcumuladores acc;
        acc.saldoAnterior = (f % 5) * 15;
        TEntradaDia entrada;
        entrada.horario = &horarios[h];
        entrada.parametros = &par;
        QVector<TLinhaDSR> linhasDSR;
        linhasDSR.reserve(nDias);
        QSet<QDate> ferias;
        TResultadoDia ultimo;
        for (int i = 0; i < nDias; ++i) {
            TFatosDia &fatos = entrada.fatos;
            // `fatos` is a reference into the reused `entrada`, so it is reset here so that no
            // field leaks from the previous day.
            fatos = TFatosDia();
            fatos.data = inicio.addDays(i);
            const int semana = IndiceDiaSemana(fatos.data);
            const THorarioTipoDia &dia = horarios[h].dias[semana];
            const auto &lista = variantes[h][semana];
            // The unsigned multiply wraps by definition and mixes employee and day into a key. For
            // f=1, i=0 the key is 2654435761, whose remainder by 64 picks variant 49.
            const unsigned chave = static_cast<unsigned>(f) * 2654435761u + static_cast<unsigned>(i) * 40503u;
            if (dia.trabalha)
                fatos.pontos = lista[chave % lista.size()];
            else if (chave % 10 == 0)
                fatos.pontos = variantes[h][1][chave % 64]; // a day off worked
            fatos.feriado = EhFeriado(feriados, fatos.data, &fatos.descricaoFeriado);
            // Every 29th employee is on vacation on days 10–19 of the period. The same days go
            // into the set handed to the weekly-rest calculation.
            fatos.ferias = (f % 29 == 0) && i >= 10 && i < 20;
            if (fatos.ferias)
                ferias.insert(fatos.data);
            if (chave % 7 == 0)
                fatos.bancoHoras = {automatica};
            fatos.horarioVigenteTrabalha = dia.trabalha;
            // Every 97th employee is admitted on the sixth day of the period. The others get a
            // null date.
            fatos.contrato.admissao = (f % 97 == 0) ? inicio.addDays(5) : QDate();

            ultimo = ApurarDia(entrada, acc);
            ++dias;
            if (ultimo.gerouLinha) {
                ++linhas;
                // Only days that produced a line feed the weekly rest, each with its fa value, or
                // 0 when it is unset.
                linhasDSR.append({fatos.data, ultimo.linha.fa.value_or(0)});
            }
        }

        TEntradaDSR dsr;
        dsr.inicio = inicio;
        dsr.fim = fim;
        dsr.linhas = std::move(linhasDSR);
        // Both lambdas capture by reference. This holds only because CalcularDSR runs within this
        // iteration, while `par`, `h` and `horarios` are alive.
        dsr.parametroNaData = [&par](const QDate &) -> const TParametros & { return par; };
        dsr.horarioNaData = [&](const QDate &) { return &horarios[h]; };
        dsr.ferias = ferias;
        dsr.feriados = feriados;
        // The weekly-rest total must be in the accumulators before FecharPeriodo reads them.
        acc.dsrTotal = CalcularDSR(dsr).total;

        TEntradaFechamento fechamento;
        // The close receives the last day's extraexibir, or 0 when that day had none.
        fechamento.extraexibirFinal = ultimo.linha.extraexibir.value_or(0);
        const TTotaisPeriodo t = FecharPeriodo(acc, par, fechamento);
        checagem += t.bhtotal.size() + t.totalmaisdsr.size();
    }
    // Wall-clock time for the whole loop, measured from the steady clock.
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Processor time too: on a busy machine the wall clock says more about the others.
    const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;

    std::printf("%lld dias de %d funcionários (%lld linhas) em %.2f s: %.0f dias por segundo "
                "(%.2f s de processador: %.0f por segundo)\n",
                dias, funcionarios, linhas, segundos, dias / segundos, cpu, dias / cpu);
    // Fails when no period close returned any totals.
    return checagem > 0 ? 0 : 1;
}
