#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/somahoras.h"

namespace {

const TParametros &ParametrosPadrao()
{
    static const TParametros p;
    return p;
}

const THorario &HorarioVazio()
{
    static const THorario h;
    return h;
}

QString Texto(const std::optional<int> &m)
{
    // Most columns of a day are zero: share one text instead of formatting it again.
    static const QString zero = QStringLiteral("00:00");
    if (!m)
        return QString();
    return *m == 0 ? zero : MinutosParaTexto(*m);
}

} // namespace

TApuracaoDia::TApuracaoDia(const TEntradaDia &entrada, TAcumuladores &acumuladores)
    : e(entrada),
      f(entrada.fatos),
      par(entrada.parametros ? *entrada.parametros : ParametrosPadrao()),
      horario(entrada.horario ? *entrada.horario : HorarioVazio()),
      acc(acumuladores)
{
    bancoDia = f.bancoHoras;
    linha.data = f.data;
    linha.dia = NomeCurtoDia(f.data);
}

TResultadoDia TApuracaoDia::Apurar()
{
    TResultadoDia resultado;
    if (!e.horario)
        return resultado; // a day without a schedule has no row

    const THorarioTipoDia &dia = horario.Dia(f.data);
    int cargaNoturna = 0, cargaDia = 0;
    if (dia.trabalha) {
        const int ch = LerDuracao(dia.chcan);
        cargaNoturna = LerDuracao(dia.chn);
        cargaDia = ch - cargaNoturna;
        v.ch = ch;
    } else {
        v.ch = 0;
    }
    linha.feriasferiado = f.feriado ? f.descricaoFeriado : QString();

    if (f.dataAdmissao.isValid() && f.data < f.dataAdmissao) {
        DiaSemCalculo(QStringLiteral("Não Admitido"));
    } else if (f.ferias) {
        DiaSemCalculo(QStringLiteral("Férias"));
    } else if (f.feriado && !f.escalaTrabalharFeriado && !f.escalaDiaTrabalho && !par.computarpontosmesmoemferiados) {
        // A holiday off: whatever was worked is overtime; the running absence is not touched.
        DistribuirPontos();
        CalcularDia(cargaDia, cargaNoturna);
        if (!par.usarextraacumulado) {
            v.faltaexibir = acc.faltaCorrente;
            v.extraexibir = acc.extraCorrente;
            v.faltaunica = 0;
        }
        CalcularBancoHoras(0, 0);
    } else {
        DistribuirPontos();
        const int trabalhado = CalcularDia(cargaDia, cargaNoturna);
        CalcularBancoHoras(trabalhado, v.hn.value_or(0));
    }
    v.ajustebancodehoras = acc.ajusteBH;

    Acumular();
    Escrever();
    resultado.gerouLinha = true;
    resultado.linha = std::move(linha);
    resultado.banco = std::move(banco);
    resultado.extraAcumulado = std::move(extraAcumulado);
    return resultado;
}

// Before admission and on vacation the day carries no figure.
void TApuracaoDia::DiaSemCalculo(const QString &texto)
{
    if (!par.usarextraacumulado) {
        v.faltaexibir = acc.faltaCorrente;
        v.extraexibir = acc.extraCorrente;
        v.faltaunica = 0;
        v.extraunico = 0;
    }
    v.bh = QStringLiteral("00:00");
    v.ch = v.ht = v.hn = v.ex = v.en = v.fa = v.at = 0;
    v.extratipoZerado = true;
    v.horasabonadas = acc.horasAbonadas;
    CalcularBancoHoras(0, 0);
    linha.feriasferiado = texto;
}

void TApuracaoDia::Acumular()
{
    acc.totalNormal += v.ht.value_or(0);
    acc.totalNoturno += v.hn.value_or(0);
    acc.totalFalta += v.fa.value_or(0);
    acc.totalExtra += v.ex.value_or(0);
    acc.totalCarga += v.ch.value_or(0);
    if (!par.usarextraacumulado && v.bh) {
        const int bh = SomaHorasMinutos(*v.bh);
        if (bh < 0)
            acc.debitosBH -= bh;
        else
            acc.creditosBH += bh;
    }
}

void TApuracaoDia::Escrever()
{
    // The sheet shows the punches the clock recorded; slotting only served the computation.
    for (int i = 0; i < 10; ++i)
        linha.ponto[i] = i < f.pontos.size() ? f.pontos[i] : QString();
    linha.ch = Texto(v.ch);
    linha.hn = Texto(v.hn);
    linha.ht = Texto(v.ht);
    linha.en = Texto(v.en);
    linha.ex = Texto(v.ex);
    linha.at = Texto(v.at);
    linha.fa = Texto(v.fa);
    linha.bh = v.bh.value_or(QString());
    linha.horasabonadas = Texto(v.horasabonadas);
    linha.ajustebancodehoras = Texto(v.ajustebancodehoras);
    linha.faltaexibir = Texto(v.faltaexibir);
    linha.extraexibir = Texto(v.extraexibir);
    linha.faltaunica = Texto(v.faltaunica);
    linha.extraunico = Texto(v.extraunico);
    linha.horastotais = Texto(v.horastotais);
    if (v.extratipoZerado)
        linha.extratipo = {QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00")};
}

TResultadoDia ApurarDia(const TEntradaDia &entrada, TAcumuladores &acumuladores)
{
    TApuracaoDia dia(entrada, acumuladores);
    return dia.Apurar();
}

TTotaisPeriodo FecharPeriodo(TAcumuladores &acc, const TParametros &par, const TEntradaFechamento &entrada)
{
    TTotaisPeriodo t;
    const int saldoPeriodo = acc.creditosBH - acc.debitosBH;
    acc.creditosBH = acc.debitosBH = 0;

    int saldoFinal = 0;
    if (!par.usarextraacumulado) {
        t.bhperiodo = MinutosParaTexto(saldoPeriodo);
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
    if (par.usarporcextra) {
        for (int i = 0; i < 3; ++i) {
            t.extratipo[i] = MinutosParaTexto(acc.extraTipo[i]);
            t.porctipo[i] = par.porcextra[i];
        }
    }

    t.salvarSaldoFinal = par.utilizarsaldobancodehorasfinal && entrada.terminouNoFinal;

    int extraexibir = SomaHorasMinutos(entrada.extraexibirFinal);
    if (acc.extraComoTrabalhada != 0) {
        extraexibir -= acc.extraComoTrabalhada;
        t.extraexibir = MinutosParaTexto(extraexibir);
    }
    if (par.exibirtotaltrabalhadocomextra) {
        const int httotal = acc.totalNormal + extraexibir;
        t.httotal = MinutosParaTexto(httotal);
        hnmaisht = acc.totalNoturno + httotal;
        t.hnmaisht = MinutosParaTexto(hnmaisht);
        t.totalmaisdsr = MinutosParaTexto(acc.dsrTotal + hnmaisht);
    }
    t.extramenosfalta = MinutosParaTexto(acc.totalExtra - acc.totalFalta);
    return t;
}
