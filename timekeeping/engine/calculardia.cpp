#include "timekeeping/engine/apuracao.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"
#include <algorithm>

namespace {

bool Vazio(const QString &t)
{
    // Every blank form starts with a blank or the colon.
    if (!t.isEmpty() && t[0] >= u'0' && t[0] <= u'9')
        return false;
    return QStringView(t).trimmed().isEmpty() || HoraEmBranco(t);
}

// Minutes of a daily tolerance: the text when filled ("hh:mm", or a bare number of
// minutes), else the integer of the parameter set. nullopt: no tolerance, or an unreadable
// one (which leaves the figures as they are).
std::optional<int> MinutosLimite(const QString &texto, int minutos)
{
    // An untouched mask ("  :  ") is no value, like an empty text.
    if (Vazio(texto))
        return minutos > 0 ? std::optional<int>(minutos) : std::nullopt;
    if (const int simples = HoraSimples(texto); simples >= 0)
        return simples;
    const QStringView t = QStringView(texto).trimmed();
    if (t.isEmpty() || t == u":")
        return std::nullopt;
    const qsizetype dois = t.indexOf(u':');
    if (dois >= 0) {
        bool ok = false;
        int h = t.left(dois).trimmed().toInt(&ok);
        if (!ok)
            h = 0;
        int m = t.mid(dois + 1, 2).trimmed().toInt(&ok);
        if (!ok)
            m = 0;
        return h * 60 + m;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

// The day's figures from the slotted punches. Working figures, in minutes: worked normal Q
// and night P (paid), normal overtime R and absence V, night overtime Z and absence A.
int TApuracaoDia::CalcularDia(int cargaDia, int cargaNoturna)
{
    const THorarioTipoDia &dia = horario.Dia(f.data);

    // Worked time of the five pairs; night clock minutes are converted to paid minutes
    // once for the whole day, as the schedule's own load is.
    int Q = 0, relogioNoturno = 0;
    int atrasoEntrada = 0, atrasoSaida = 0;
    bool doisPontos = false; // the day is judged by the two-punch method
    std::optional<JanelaNoturna> janela;
    for (int k = 0; k < 5; ++k) {
        const int entrada = distribuidos[2 * k];
        const int saida = distribuidos[2 * k + 1];
        if (entrada < 0 || saida < 0)
            continue;
        if (!janela) {
            const auto inicio = MinutosDoDia(horario.iniciohoranoturna);
            const auto fim = MinutosDoDia(horario.fimhoranoturna);
            if (!inicio || !fim)
                throw ErroApuracao(QStringLiteral("O horário %1 não tem o período noturno preenchido (\"%2\" a \"%3\").")
                                       .arg(horario.codrephorario)
                                       .arg(horario.iniciohoranoturna, horario.fimhoranoturna));
            janela = JanelaNoturna{*inicio, *fim};
        }
        const DivisaoPar d = DividirPar(entrada, saida, *janela);
        Q += d.normal;
        relogioNoturno += d.noturno;
        if (f.diasPontos.size() > 2 * k + 1) { // a pair of more than a day
            const DivisaoPar a =
                DiasInteirosDoPar(entrada, saida, diasDistribuidos[2 * k + 1] - diasDistribuidos[2 * k], *janela);
            Q += a.normal;
            relogioNoturno += a.noturno;
        }
        if (par.espelhometodo2pontos && distribuidos[2] < 0) {
            HorarioNoturnoDia hn;
            hn.iniciohoranoturna = horario.iniciohoranoturna;
            hn.fimhoranoturna = horario.fimhoranoturna;
            hn.ent1 = dia.ent[0];
            hn.sai1 = dia.sai[0];
            hn.ent2 = dia.ent[1];
            hn.sai2 = dia.sai[1];
            hn.ent3 = dia.ent[2];
            hn.sai3 = dia.sai[2];
            hn.ent4 = dia.ent[3];
            hn.sai4 = dia.sai[3];
            const ValoresDoisPontos dp = CalculaDoisPontos(MinutosParaTexto(entrada), MinutosParaTexto(saida), hn);
            atrasoEntrada = SomaHorasMinutos(dp.atrasoEntrada);
            atrasoSaida = SomaHorasMinutos(dp.atrasoSaida);
            // Only a worked weekday has the scheduled pair the punches are judged against.
            doisPontos = dia.trabalha && MinutosDoDia(dia.ent[0]) && MinutosDoDia(dia.sai[0]);
        }
    }
    int P = ValorHoraNoturna(relogioNoturno, horario.valorhoranoturna);

    const bool temPonto1 = distribuidos[0] >= 0;
    feriadoTrabalhado = f.feriado && temPonto1 && !f.escalaDiaTrabalho;
    const bool folgaTrabalhadaBH = par.folgatrabalhadacomobh && !dia.trabalha && temPonto1;
    if (folgaTrabalhadaBH || f.escalaFolga || feriadoTrabalhado
        || (f.feriado && par.computarpontosmesmoemferiados && e.configuracao.utilizarcalculodebhcomoht)) {
        // Such a day lacks nothing: an absence's debit on it takes nothing from the bank.
        if (!f.porVir)
            LimitarDebitoDaFalta(0);
        return RegraFolga(Q, P);
    }

    int R = 0, V = 0, Z = 0, A = 0;
    if (doisPontos) {
        // The single pair spans the scheduled break, so its length says nothing: the day is
        // the load less the late arrival, and the late exit is the overtime (both may be zero).
        R = atrasoSaida;
        V = atrasoEntrada;
        Q = std::max(0, cargaDia - V);
        P = std::min(P, cargaNoturna);
    } else {
        R = Q >= cargaDia ? Q - cargaDia : 0;
        V = Q < cargaDia ? cargaDia - Q : 0;
        if (f.feriado && par.computarpontosmesmoemferiados && f.pontos.isEmpty())
            V = 0;
        Q -= R; // normal worked time never exceeds the day load
        Z = P >= cargaNoturna ? P - cargaNoturna : 0;
        A = P < cargaNoturna ? cargaNoturna - P : 0;

        // Night overtime covers normal absence. The hour that moved from the day into the night
        // is night time (P holds it), so it does not grow the normal time too: ht + hn stay the
        // time worked.
        if (Z > 0 && V > 0) {
            const int coberta = std::min(V, Z);
            V -= coberta;
            Z -= coberta;
        }
    }

    // Justified absence; a day that has not ended lacks nothing to excuse yet.
    if (!f.justificativa) {
        linha.feriasferiado = f.TextoFeriado();
    } else if (f.porVir) {
        linha.feriasferiado = f.justificativa->descricao;
    } else {
        const TJustificativa &j = *f.justificativa;
        linha.feriasferiado = j.descricao;
        if (j.descontarbancodehoras) {
            // The day lacks what was not worked, never more; with a bank in the parameter set
            // the absence's own debit takes that from it, up to its hours (normal time first).
            // What was worked beyond the load is overtime as on any day; a holiday lacks nothing
            // (unless the rotation works it).
            int debito = LimitarDebitoDaFalta(f.feriado && !f.escalaTrabalharFeriado ? 0 : V + A);
            const int normal = std::min(V, debito);
            V -= normal;
            debito -= normal;
            A -= std::min(A, debito);
        } else if (j.abonardiatodo) {
            // What the day lacks is excused, no more: night hours worked beyond the night load
            // have already covered part of the day's (V after that cover).
            if (j.marcarcomotrabalhada)
                Q += V;
            else
                acc.horasAbonadas += V;
            V = R = 0;
            if (!j.naoabonarnoturna) {
                if (j.marcarcomotrabalhada)
                    P += A;
                else
                    acc.horasAbonadas += A;
                A = Z = 0;
            }
        } else {
            auto abonar = [&](const QString &texto, int &falta, int &trabalhado, int carga) {
                if (Vazio(texto))
                    return;
                const int H = LerDuracao(texto);
                if (H > falta) {
                    // Only the absence there is gets excused, as with the whole-day grant:
                    // a grant larger than the absence is not excused time of its own.
                    if (j.marcarcomotrabalhada)
                        trabalhado = std::min(carga, trabalhado + H);
                    else
                        acc.horasAbonadas += falta;
                    falta = 0;
                } else {
                    falta -= H;
                    if (j.marcarcomotrabalhada)
                        trabalhado += H;
                    else
                        acc.horasAbonadas += H;
                }
            };
            abonar(j.horaabonar, V, Q, cargaDia);
            if (!j.naoabonarnoturna)
                abonar(j.horanoturnaabonar, A, P, cargaNoturna);
        }
    }

    int X = R + Z;
    int F = V + A;
    // No absence on a holiday unless the rotation's row works holidays (a working day of the
    // rotation is ordinary when worked, never absent when not), nor on a day that has not
    // ended; its parts go too, so no absence threshold later counts the day's load as worked.
    if ((f.feriado && !f.escalaTrabalharFeriado) || f.porVir)
        F = V = A = 0;

    if (par.compensacao_compensarfaltaeextramesmodia) {
        if (X > F) {
            X -= F;
            F = 0;
        } else if (X < F) {
            F -= X;
            X = 0;
        } else {
            X = F = 0;
        }
    }

    // Small overtime is dropped; small absence counts as worked.
    if (const auto limite = MinutosLimite(par.extra_contarextraapartirde, par.extra_minutosparacontar);
        limite && *limite >= X)
        X = 0;
    if (const auto limite = MinutosLimite(par.falta_contarfaltaapartirde, par.faltas_contarfaltasapartir);
        limite && *limite >= F) {
        Q += V;
        P += A;
        F = 0;
    }

    if (par.usarporcextra)
        SomarAoTipo(par.tipoextra[IndiceDiaSemana(f.data)], X);

    if (!par.usarextraacumulado) {
        acc.faltaCorrente += F;
        acc.extraCorrente += X;
        linha.faltaunica = F;
        linha.extraunico = X;
    } else if (!par.bancohoras_utilizabancodehoras) {
        PassoExtraAcumulado(X, F, Q, P, cargaDia, cargaNoturna);
    }

    // A bank row marked "count as worked" that equals the day's overtime on a weekday the
    // schedule does not work turns that overtime into worked time.
    const TLinhaBancoHoras *comoHT = nullptr;
    for (const TLinhaBancoHoras &b : f.bancoHoras)
        if (b.operacao == QLatin1String("+") && b.calcularcomoht) {
            comoHT = &b;
            break;
        }
    if (comoHT && MinutosSaldoHora(comoHT->saldohora) == X && !f.horarioVigenteTrabalha) {
        linha.ex = 0;
        linha.extraunico = 0;
        linha.ht = X;
        acc.extraComoTrabalhada += X;
        RetirarDoTipo(X);
    } else {
        linha.ex = X;
        linha.ht = Q;
    }

    linha.en = Z;
    linha.fa = F;
    linha.hn = P;
    linha.horasabonadas = acc.horasAbonadas;
    linha.faltaexibir = acc.faltaCorrente;
    linha.extraexibir = acc.extraCorrente;
    linha.horastotais = X + Q + P;
    return Q;
}

// Worked day off, rotation day off or worked holiday: every worked minute is overtime,
// unless the parameter set keeps the holiday's own load.
int TApuracaoDia::RegraFolga(int Q, int P)
{
    int ht = 0, hn = 0, R = 0;
    if (feriadoTrabalhado) {
        R = Q + P;
    } else if (par.feriado_exibirsomenteponto) {
        R = 0;
    } else if (par.feriado_usarcargahorariasemfalta) {
        const int cargaFeriado = LerDuracao(horario.Feriado().chcan);
        if (Q + P > cargaFeriado) {
            // The load is filled by the night work first; the rest of it is normal time, and
            // whatever passes the load is overtime (ht + hn + R = Q + P).
            R = Q + P - cargaFeriado;
            hn = std::min(P, cargaFeriado);
            ht = cargaFeriado - hn;
        } else if (horario.Feriado().trabalha) {
            R = 0;
            hn = P;
            ht = Q;
        } else {
            R = Q + P;
        }
    } else {
        R = Q + P;
    }
    // Where every worked minute is overtime, its night part is night overtime (the ACJEF
    // declares it as such); the load's night hours, when kept, hold none.
    const int Z = hn == 0 && ht == 0 && R == Q + P ? P : 0;

    acc.extraCorrente += R;
    // Night work the day counts (as overtime beyond its hn) is owed the night premium as well.
    if (R > 0 || ht > 0 || hn > 0)
        acc.noturnoForaDoHN += P - hn;
    linha.hn = hn;
    linha.ht = ht;
    linha.extraunico = R;
    linha.faltaunica = 0;
    linha.ex = R;
    linha.en = Z;
    linha.fa = linha.at = 0;
    linha.horastotais = R + ht + hn;
    linha.horasabonadas = acc.horasAbonadas;
    if (f.escalaFolga)
        linha.ch = 0;
    if (f.feriado) {
        acc.extraFeriado += R;
        if (par.usarporcextra)
            SomarAoTipo(par.tipoextra[DiaFeriado], R);
    }
    if (!par.usarextraacumulado) {
        linha.faltaexibir = acc.faltaCorrente;
        linha.extraexibir = acc.extraCorrente;
    }
    if (feriadoTrabalhado)
        return par.espelho_exibirapenashorastotais ? P + Q : Q;
    return 0;
}

// tipo: the parameter set's kind 1..3 (anything else counts nowhere).
void TApuracaoDia::SomarAoTipo(int tipo, int minutos)
{
    if (tipo < 1 || tipo > 3)
        return;
    tipoExtraDia = tipo - 1;
    extraNoTipo += minutos;
    acc.extraTipo[tipoExtraDia] += minutos;
}

// Overtime that leaves the sheet (to the bank, the accumulated store or worked time) is not
// paid, so it leaves the day's kind too.
void TApuracaoDia::RetirarDoTipo(int minutos)
{
    if (tipoExtraDia < 0 || minutos <= 0)
        return;
    const int m = std::min(minutos, extraNoTipo);
    acc.extraTipo[tipoExtraDia] -= m;
    extraNoTipo -= m;
}
