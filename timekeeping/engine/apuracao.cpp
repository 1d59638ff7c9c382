/*
 * Runs one employee-day through TApuracaoDia and closes a salaried period. The constructor binds
 * the day's facts and the shared run accumulators, and it falls back to static default parameters
 * and an empty schedule when the input has none. Apurar picks the day's case (outside the
 * contract, vacation, no schedule, holiday off or ordinary) and runs the step methods. It then
 * adds the row's figures to the accumulators and moves the row, bank intent, absence debits and
 * accumulated-overtime movement into the result. After every day, FecharPeriodo turns the
 * accumulators into the period's text totals and clears the bank credit and debit sums.
 */
#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/somahoras.h"

namespace {

// Static, so the references TApuracaoDia keeps stay valid after its constructor returns.
const TParametros &ParametrosPadrao()
{
    static const TParametros p;
    return p;
}

// Stands in when a day has no schedule; Apurar still tests e.horario to tell that case apart.
const THorario &HorarioVazio()
{
    static const THorario h;
    return h;
}

} // namespace

QString TextoColuna(const TMinutosColuna &minutos)
{
    // An empty column gives empty text rather than the text of zero, so a blank cell differs from
    // a zero one.
    return minutos ? MinutosParaTexto(*minutos) : QString();
}

TApuracaoDia::TApuracaoDia(const TEntradaDia &entrada, TAcumuladores &acumuladores)
    : e(entrada),
      f(entrada.fatos),
      par(entrada.parametros ? *entrada.parametros : ParametrosPadrao()),
      horario(entrada.horario ? *entrada.horario : HorarioVazio()),
      acc(acumuladores)
{
    // A working copy of the day's bank rows; the steps change it, while f.bancoHoras keeps the
    // rows as read.
    bancoDia = f.bancoHoras;
    linha.data = f.data;
    linha.dia = NomeCurtoDia(f.data);
}

TResultadoDia TApuracaoDia::Apurar()
{
    TResultadoDia resultado;
    // A day without a schedule has no row, unless it holds punches or a bank movement that
    // counts (its value is the day's, as on the statement).
    if (!e.horario && f.pontos.isEmpty() && !MovimentaDia(f.bancoHoras))
        return resultado;

    const THorarioTipoDia &dia = horario.Dia(f.data);
    int cargaNoturna = 0, cargaDia = 0;
    if (dia.trabalha) {
        const int ch = LerDuracao(dia.chcan);
        cargaNoturna = LerDuracao(dia.chn);
        // The day part is the total load less the night part; for example, a total of 480 with 60
        // of night leaves cargaDia 420.
        cargaDia = ch - cargaNoturna;
        linha.ch = ch;
    } else {
        linha.ch = 0;
    }
    linha.feriasferiado = f.TextoFeriado();

    // The first matching case wins: the contract is checked before vacation, vacation before a
    // missing schedule, then holidays.
    if (const QString fora = f.contrato.ForaDoContrato(f.data); !fora.isEmpty()) {
        DiaSemCalculo(fora);
    } else if (f.ferias) {
        DiaSemCalculo(QStringLiteral("Férias"));
    } else if (!e.horario) {
        // No contract says what its hours are: its punches are listed, nothing is computed.
        DiaSemCalculo(kSemHorarioEmVigor);
    } else if (f.feriado && !f.escalaTrabalharFeriado && !f.escalaDiaTrabalho && !par.computarpontosmesmoemferiados) {
        // A holiday off: whatever was worked is overtime; the running absence is not touched.
        DistribuirPontos();
        // Its worked-minute result is ignored here: the bank step gets zero worked time on a
        // holiday off.
        CalcularDia(cargaDia, cargaNoturna);
        if (!par.usarextraacumulado) {
            linha.faltaexibir = acc.faltaCorrente;
            linha.extraexibir = acc.extraCorrente;
            linha.faltaunica = 0;
        }
        CalcularBancoHoras(0, 0);
    } else {
        DistribuirPontos();
        const int trabalhado = CalcularDia(cargaDia, cargaNoturna);
        CalcularBancoHoras(trabalhado, linha.hn.value_or(0));
    }
    linha.ajustebancodehoras = acc.ajusteBH;

    // The sheet shows the punches the clock recorded; slotting only served the computation.
    linha.ponto = f.pontos.size() <= 10 ? f.pontos : f.pontos.first(10);
    // Runs after the bank step so the totals see the overtime and absence the sheet keeps.
    Acumular();
    resultado.gerouLinha = true;
    resultado.linha = std::move(linha);
    resultado.banco = std::move(banco);
    resultado.debitosFalta = std::move(debitosFalta);
    resultado.extraAcumulado = std::move(extraAcumulado);
    return resultado;
}

// Outside the contract and on vacation the day carries no figure.
void TApuracaoDia::DiaSemCalculo(const QString &texto)
{
    if (!par.usarextraacumulado) {
        linha.faltaexibir = acc.faltaCorrente;
        linha.extraexibir = acc.extraCorrente;
        linha.faltaunica = 0;
        linha.extraunico = 0;
    }
    linha.bh = 0;
    linha.ch = linha.ht = linha.hn = linha.ex = linha.en = linha.fa = linha.at = 0;
    linha.extratipo = {0, 0, 0};
    linha.horasabonadas = acc.horasAbonadas;
    CalcularBancoHoras(0, 0);
    // Set last, replacing any reason the bank step wrote into feriasferiado.
    linha.feriasferiado = texto;
}

void TApuracaoDia::Acumular()
{
    acc.totalNormal += linha.ht.value_or(0);
    acc.totalNoturno += linha.hn.value_or(0);
    acc.totalFalta += linha.fa.value_or(0);
    acc.totalExtra += linha.ex.value_or(0);
    acc.totalCarga += linha.ch.value_or(0);
    // A negative bh adds its absolute value to the debits; for example, -90 raises debitosBH by
    // 90.
    if (!par.usarextraacumulado && linha.bh) {
        const int bh = *linha.bh;
        if (bh < 0)
            acc.debitosBH -= bh;
        else
            acc.creditosBH += bh;
    }
}

TResultadoDia ApurarDia(const TEntradaDia &entrada, TAcumuladores &acumuladores)
{
    TApuracaoDia dia(entrada, acumuladores);
    return dia.Apurar();
}

TTotaisPeriodo FecharPeriodo(TAcumuladores &acc, const TParametros &par, const TEntradaFechamento &entrada)
{
    TTotaisPeriodo t;
    // Both sums are cleared after reading, so a second close of the same accumulators sees a zero
    // period balance.
    const int saldoPeriodo = acc.creditosBH - acc.debitosBH;
    acc.creditosBH = acc.debitosBH = 0;

    int saldoFinal = 0;
    if (!par.usarextraacumulado) {
        t.bhperiodo = MinutosParaTexto(saldoPeriodo);
        // Period plus previous balance plus payroll adjustment; for example, 120, -30 and 15 give
        // 105. In accumulated-overtime mode saldoFinal stays 0.
        saldoFinal = saldoPeriodo + (acc.possuiSaldoAnterior ? acc.saldoAnterior : 0) + entrada.acertoFolha;
        t.acertofolhapagamento = MinutosParaTexto(entrada.acertoFolha);
    } else if (entrada.saldobh) {
        acc.totalExtra += acc.saldoExtraAcumulado;
    }

    t.bancodehoras = acc.possuiSaldoAnterior ? MinutosParaTexto(acc.saldoAnterior) : QString();
    t.attotal = t.entotal = QStringLiteral("00:00");
    t.bhtotal = MinutosParaTexto(saldoFinal);
    t.chtotal = MinutosParaTexto(acc.totalCarga);
    t.extotal = MinutosParaTexto(acc.totalExtra);
    t.fatotal = MinutosParaTexto(acc.totalFalta);
    t.httotal = MinutosParaTexto(acc.totalNormal);
    t.hntotal = MinutosParaTexto(acc.totalNoturno);
    t.exmaisen = MinutosParaTexto(acc.totalExtra);
    int hnmaisht = acc.totalNoturno + acc.totalNormal;
    t.hnmaisht = MinutosParaTexto(hnmaisht);
    t.dsrtotal = MinutosParaTexto(acc.dsrTotal);
    t.totalmaisdsr = MinutosParaTexto(acc.dsrTotal + hnmaisht);
    // Without usarporcextra the kind totals and percentages keep their defaults.
    if (par.usarporcextra) {
        for (int i = 0; i < 3; ++i) {
            t.extratipo[i] = MinutosParaTexto(acc.extraTipo[i]);
            t.porctipo[i] = par.porcextra[i];
        }
    }

    t.salvarSaldoFinal = par.utilizarsaldobancodehorasfinal && entrada.terminouNoFinal;

    int extraexibir = entrada.extraexibirFinal;
    // Only when overtime was counted as worked does the final row's extraexibir change; for
    // example, 300 with 60 counted gives 240.
    if (acc.extraComoTrabalhada != 0) {
        extraexibir -= acc.extraComoTrabalhada;
        t.extraexibir = MinutosParaTexto(extraexibir);
    }
    if (par.exibirtotaltrabalhadocomextra) {
        // Uses extraexibir as reduced above, or as given when nothing was counted as worked.
        const int httotal = acc.totalNormal + extraexibir;
        t.httotal = MinutosParaTexto(httotal);
        hnmaisht = acc.totalNoturno + httotal;
        t.hnmaisht = MinutosParaTexto(hnmaisht);
        t.totalmaisdsr = MinutosParaTexto(acc.dsrTotal + hnmaisht);
    }
    t.extramenosfalta = MinutosParaTexto(acc.totalExtra - acc.totalFalta);
    return t;
}
