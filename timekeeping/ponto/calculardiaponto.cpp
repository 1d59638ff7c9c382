#include "timekeeping/ponto/calculardiaponto.h"

#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Valor = std::optional<int>; // minutes; std::nullopt is an empty text

Valor lerValor(const QString &t)
{
    if (t.trimmed().isEmpty())
        return std::nullopt;
    return SomaHorasMinutos(t);
}

QString textoValor(const Valor &v)
{
    return v ? MinutosParaTexto(*v) : QString();
}

bool temHora(const QString &t)
{
    return !t.isNull() && !t.isEmpty();
}

// A time of the schedule: std::nullopt when blank or unreadable.
std::optional<int> horaHorario(const QString &t)
{
    return MinutosDoDia(t);
}

int horaEstrita(const QString &t, const char *rotulo)
{
    const std::optional<int> m = MinutosDoDia(t);
    if (!m)
        throw ErroConversao(QString::fromUtf8(rotulo) + QStringLiteral(" inválido: \"") + t + u'"');
    return *m;
}

} // namespace

bool HoraMaior(const QString &hora1, const QString &hora2)
{
    const QString a = hora1.left(5), b = hora2.left(5);
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto ler = [](const QString &t) {
        const qsizetype p = t.indexOf(u':');
        if (p < 0)
            throw ErroConversao(QStringLiteral("Hora inválida: \"%1\"").arg(t));
        bool okH = false, okM = false;
        const int h = t.left(p).trimmed().toInt(&okH);
        const int m = t.mid(p + 1).trimmed().toInt(&okM);
        if (!okH || !okM)
            throw ErroConversao(QStringLiteral("Hora inválida: \"%1\"").arg(t));
        // A "-" belongs to the hours only, as the comparison always read it.
        return h * 60 + m;
    };
    return ler(a) > ler(b);
}

TAbono Abonar(const QString &FALTAS, const std::optional<TFaltaJustificadaPonto> &justificativa, bool banco)
{
    TAbono r;
    if (!justificativa)
        return r;
    r.encontrada = true;
    const TFaltaJustificadaPonto &j = *justificativa;
    QString falta = FALTAS;
    // With "Descontar do Banco de Horas" the day lacks what was not worked, never the whole load
    // whatever was worked; the bank pays what the absence's own movements debit, as on the time
    // sheet. Without a bank nothing pays it.
    if (j.descontarbancodehoras) {
        if (banco && j.debitoBanco > 0)
            falta = MinutosParaTexto(std::max(0, SomaHorasMinutos(falta) - j.debitoBanco));
    } else {
        const QString h = j.horaabonar.trimmed();
        if (j.abonardiatodo) {
            falta = QStringLiteral("00:00");
        } else if (h.size() == 5) {
            const int f = SomaHorasMinutos(falta), a = SomaHorasMinutos(h);
            falta = a > f ? QStringLiteral("00:00") : MinutosParaTexto(std::abs(f - a));
        }
    }
    r.fa = falta;
    r.ex = QStringLiteral("00:00");
    return r;
}

void CalcularDiaPonto(const TDiaPonto &dia, const TParametrosPonto &par, const TConfiguracaoPonto &config,
                      TRegistroPonto &reg, TModoCalculo modo)
{
    const bool calcular = modo == TModoCalculo::CalcularDia;
    const THorarioTipoDia vazio;
    const THorarioTipoDia &hd = dia.horario ? dia.horario->Dia(dia.data) : vazio;
    const int CH = SomaHorasMinutos(dia.CargaHorariaDia);
    const int CHF = SomaHorasMinutos(dia.CargaHorariaFeriado);
    const bool RW = dia.escalaDiaTrabalho;
    const QString justificativaTexto = dia.justificativa ? dia.justificativa->justificativa : QString();

    Valor faltas, extras, normal, dsr;
    QString texto;
    bool abonou = false; // a justified absence was applied (abonar)
    int primeiro = -1, segundo = -1; // the open pair's times (-1: none)
    QDate dataPrimeiro, dataSegundo; // their dates, when the day's punches give them
    int paresIniciados = 0;
    // Clock minutes of the closed pairs outside and inside the night window. The day's load
    // counts its night minutes reduced, so the time worked does too, in either mode: a night
    // worked whole is no absence.
    int relogioNormal = 0, relogioNoturno = 0;
    static const THorario padrao;
    const THorario &horarioNoite = dia.horario ? *dia.horario : padrao;
    // The night settings, read at the first pair as the time sheet reads them.
    std::optional<JanelaNoturna> janela;
    int segundosHoraNoturna = 0;
    const auto noturnaPaga = [&] { return MinutosNoturnosPagos(relogioNoturno, segundosHoraNoturna); };

    const auto abonar = [&] {
        const TAbono a = Abonar(textoValor(faltas), dia.justificativa, par.bancohoras_utilizabancodehoras);
        if (a.encontrada) {
            abonou = true;
            if (!a.fa.trimmed().isEmpty())
                faltas = lerValor(a.fa);
            extras = lerValor(a.ex);
        }
        return a.encontrada;
    };

    // Slots: filled from the day's punches, or as the grid row holds them.
    const int qtd = static_cast<int>(dia.pontos.size());
    int n = 10;
    if (calcular) {
        n = qtd;
        if (config.gerenciarextrasefaltas && n < 4)
            n = 4;
        n = std::min(n, 10);
    }

    const auto balanco = [&](bool comLimites) {
        if (normal && *normal != 0) {
            if (*normal > CH) {
                extras = *normal - CH;
                if (comLimites && *extras <= par.extra_minutosparacontar)
                    extras = 0;
                faltas = 0;
            } else {
                extras = 0;
                faltas = CH - *normal;
                if (comLimites && *faltas <= par.faltas_contarfaltasapartir)
                    faltas = 0;
                abonar();
            }
        } else {
            if (!faltas)
                faltas = 0;
            extras = 0;
        }
    };

    const bool noturno = config.calculohoranoturnagerenciamentopontos;

    for (int i = 1; i <= n; ++i) {
        const int k = i - 1;
        if (calcular && qtd >= i) {
            const TPontoMarcado &p = dia.pontos[k];
            if (reg.ponto[k].isEmpty()) {
                reg.codponto[k] = p.codrepafdregistro3;
                reg.ponto[k] = p.horamarcacao;
            }
            reg.tipo[k] = p.tipo;
            reg.repetido[k] = p.repetido;
        }
        if (config.gerenciarextrasefaltas) {
            const QString hora = reg.ponto[k].trimmed();
            if (temHora(hora)) {
                // A disregarded punch, or one read twice, is shown but not paired.
                const bool desconsiderado = !PontoConta(reg.tipo[k], reg.repetido[k]);
                const std::optional<int> t = MinutosDoDia(hora);
                if (!t)
                    throw ErroConversao(QStringLiteral("Hora inválida: \"%1\"").arg(hora));
                if (!desconsiderado) {
                    // The grid row's recomputation gets the slots' punches too, when it knows them.
                    const QDate dataPonto = qtd >= i ? dia.pontos[k].datamarcacao : QDate();
                    if (primeiro < 0) {
                        primeiro = *t;
                        dataPrimeiro = dataPonto;
                        ++paresIniciados;
                    } else {
                        segundo = *t;
                        dataSegundo = dataPonto;
                    }
                    // An entry up to five minutes early counts from the scheduled entry; the
                    // minutes before it are counted round the clock, so that 23:58 is five
                    // minutes before an entry at 00:03, and the entry then is on 00:03's date.
                    const auto antecipar = [&](int par_, bool ligado, const QString &ent) {
                        if (paresIniciados != par_ || primeiro < 0 || !ligado)
                            return;
                        const std::optional<int> e = horaHorario(ent);
                        if (!e)
                            return;
                        const int encaixe = MinutoEncaixado(primeiro, *e);
                        if (encaixe < primeiro || encaixe - primeiro > 5)
                            return;
                        primeiro = *e;
                        if (encaixe >= 1440 && dataPrimeiro.isValid())
                            dataPrimeiro = dataPrimeiro.addDays(1);
                    };
                    antecipar(1, par.extra_antesperiodo1, hd.ent[0]);
                    antecipar(2, par.extra_antesperiodo2, hd.ent[1]);
                    if (primeiro >= 0 && segundo >= 0) {
                        if (!janela) {
                            janela = JanelaNoturna{horaEstrita(horarioNoite.iniciohoranoturna, "Início da hora noturna"),
                                                   horaEstrita(horarioNoite.fimhoranoturna, "Fim da hora noturna")};
                            segundosHoraNoturna = SegundosHoraNoturna(horarioNoite.valorhoranoturna);
                        }
                        // A pair crossing midnight; equal times make an empty pair, unless the
                        // dates say it holds whole days (a 24-hour shift).
                        const int dias = dataPrimeiro.isValid() && dataSegundo.isValid()
                                             ? static_cast<int>(dataPrimeiro.daysTo(dataSegundo))
                                             : 0;
                        const DivisaoPar d = DividirPar(primeiro, segundo, *janela);
                        const DivisaoPar inteiros = DiasInteirosDoPar(primeiro, segundo, dias, *janela);
                        relogioNormal += d.normal + inteiros.normal;
                        relogioNoturno += d.noturno + inteiros.noturno;
                        normal = relogioNormal + noturnaPaga();
                        primeiro = segundo = -1;
                    }
                }
            } else if (dia.TrabalhaNoDia) {
                if ((!faltas || *faltas == 0) // an empty pair worked nothing: still absent
                    && (i == 1 || i == 2 || (i == n && (!normal || *normal == 0)))) {
                    if (dia.ferias) {
                        faltas = 0;
                        texto = QStringLiteral("F E R I A S");
                    } else if (dia.feriado && !dia.escalaTrabalharFeriado) {
                        if (par.feriado_exibirsomenteponto)
                            extras = 0;
                        faltas = 0;
                        texto = *dia.feriado;
                    } else {
                        faltas = CH;
                        abonar();
                        texto = justificativaTexto;
                    }
                }
            }
        }
        if (calcular) {
            if (!justificativaTexto.isEmpty())
                texto = justificativaTexto;
            balanco(true);
        }
    }
    if (!calcular) {
        if (!justificativaTexto.isEmpty())
            texto = justificativaTexto;
        balanco(false);
    }

    // Night time apart: the day part against the day load, the night part against the night
    // load, as the time sheet measures them.
    if (noturno && dia.horario) {
        const int Ln = relogioNormal;
        const int Nn = noturnaPaga();
        const int T = Ln + Nn;
        const int Q = SomaHorasMinutos(hd.chn);
        const int S = CH - Q;
        int extraNoturna = 0, faltaNoturna = 0;
        if (dia.feriado && !RW && temHora(reg.ponto[0]) && !HoraEmBranco(reg.ponto[0])) {
            extras = T;
            faltas = 0;
        } else if (dia.TrabalhaNoDia && normal.value_or(0) > 0) {
            // Only what was worked is split again: a day without work keeps what the slots
            // decided (vacation, not yet admitted, a justified absence), as the time sheet does.
            if (Ln < S) {
                faltas = S - Ln;
                extras = 0;
            } else {
                extras = Ln - S;
                faltas = 0;
            }
            if (Nn < Q)
                faltaNoturna = Q - Nn;
            else
                extraNoturna = Nn - Q;
            // Night overtime covers the day part's absence, each minute once (the time sheet's
            // rule), so a late day made up at night shows what the sheet shows.
            const int coberta = std::min(extraNoturna, *faltas);
            faltas = *faltas - coberta;
            extraNoturna -= coberta;
        }
        extras = extras.value_or(0) + extraNoturna;
        faltas = faltas.value_or(0) + faltaNoturna;
        if (*faltas > 0 && normal.value_or(0) > 0) {
            // The justification covers what the split finds missing, as it covered the slots'.
            const TAbono a = Abonar(textoValor(faltas), dia.justificativa, par.bancohoras_utilizabancodehoras);
            if (a.encontrada) {
                abonou = true;
                if (!a.fa.trimmed().isEmpty())
                    faltas = lerValor(a.fa);
            }
        }
        normal = T;
        if (par.compensacao_compensarfaltaeextramesmodia) {
            if (*extras > *faltas) {
                extras = *extras - *faltas;
                faltas = 0;
            } else if (*faltas > *extras) {
                faltas = *faltas - *extras;
                extras = 0;
            } else {
                extras = 0;
                faltas = 0;
            }
        }
    }

    if (calcular && dia.justificativa) {
        if (!justificativaTexto.isEmpty())
            texto = justificativaTexto;
        abonou = true;
    }

    // Tolerances in whole minutes: a value below the threshold is dropped (equal stays).
    if (par.extra_minutosparacontar > 0) {
        if (!extras)
            extras = 0;
        if (par.extra_minutosparacontar > *extras) {
            normal = std::abs(normal.value_or(0) - *extras);
            extras = 0;
        }
    }
    if (par.faltas_contarfaltasapartir > 0) {
        if (!faltas)
            faltas = 0;
        if (par.faltas_contarfaltasapartir > *faltas) {
            normal = normal.value_or(0) + *faltas;
            faltas = 0;
        }
    }

    const bool folga = calcular ? !dia.TrabalhaNoDia : (par.folgatrabalhadacomnormaleextra && !dia.TrabalhaNoDia);
    if (((dia.feriado && !RW) || folga) && normal) {
        faltas = 0;
        if (par.feriado_exibirsomenteponto) {
            extras = 0;
            normal = 0;
        } else if (par.feriado_usarcargahorariasemfalta) {
            if (*normal > CHF) {
                extras = *normal - CHF;
                faltas = 0;
            } else {
                extras = dia.horario && dia.horario->Feriado().trabalha ? 0 : *normal;
            }
        } else {
            extras = normal;
        }
        texto = dia.feriado.value_or(QString());
    }
    // A rotation's working day that works holidays is an ordinary day: the holiday names nothing
    // of it (missed, its absence reads as any other's on the summary mirror).
    if (dia.feriado && texto.isEmpty() && !dia.escalaTrabalharFeriado)
        texto = *dia.feriado;
    if (extras && *extras != 0 && normal)
        normal = std::abs(*normal - *extras);

    const QString nomeM = DiaSemana(dia.data, QStringLiteral("M"));
    const QString ultimo = par.dsr_ultimodiadasemana;
    const bool diaDsr = calcular ? ultimo == nomeM
                                 : (ultimo.compare(nomeM, Qt::CaseInsensitive) == 0
                                    || ultimo.compare(DiaSemana(dia.data, QStringLiteral("T")), Qt::CaseInsensitive) == 0);
    if (par.espelho_mostrardsrdescontar && !par.dsr_somarhoras.trimmed().isEmpty() && diaDsr)
        dsr = dsr.value_or(0) + SomaHorasMinutos(par.dsr_somarhoras);

    if (normal && *normal != 0 && par.folgatrabalhadacomobh && !dia.TrabalhaNoDia) {
        extras = *normal + extras.value_or(0);
        normal = 0;
        faltas = 0;
    }

    if (!dia.foraDoContrato.isEmpty()) {
        // Before the admission or after the dismissal the day is no day of his: its punches are
        // shown, nothing counts, in either setting, as on the time sheet.
        faltas = extras = 0;
        if (normal)
            normal = 0;
        dsr.reset();
        texto = dia.foraDoContrato;
        abonou = false;
    } else if (dia.semHorario) {
        // Without a schedule the day's hours are unknown: its punches are shown, and said why.
        faltas = extras = normal = 0;
        dsr.reset();
        texto = kSemHorarioEmVigor;
        abonou = false;
    } else if (dia.porVir) {
        // A day that has not ended lacks nothing yet; said as 00:00 also where the settings
        // compute no absence, since an empty one reads as an absence on the summary mirror.
        faltas = 0;
    }

    reg.faltas = textoValor(faltas);
    reg.extras = textoValor(extras);
    reg.normal = textoValor(normal);
    reg.dsr = textoValor(dsr);
    reg.justificativaabono = texto;
    if (calcular) {
        reg.trabalha = dia.TrabalhaNoDia;
        reg.abonar = abonou;
    }
}

int PontosQueContam(const QVector<TPontoMarcado> &pontos)
{
    return int(std::count_if(pontos.cbegin(), pontos.cend(),
                             [](const TPontoMarcado &p) { return PontoConta(p.tipo, p.repetido); }));
}

int PontosQueContam(const TRegistroPonto &reg)
{
    int n = 0;
    for (int i = 0; i < 10; ++i)
        n += temHora(reg.ponto[i].trimmed()) && PontoConta(reg.tipo[i], reg.repetido[i]);
    return n;
}

TTotaisDia SomarFaltasExtras(const QVector<TTotaisDia> &dias, const TParametrosPonto &par, int debitoBanco)
{
    int falta = 0, extra = 0, normal = 0, dsr = 0;
    bool temNormal = false, temDsr = false;
    for (const TTotaisDia &d : dias) {
        falta += SomaHorasMinutos(d.faltas);
        if (falta <= par.faltas_contarfaltasapartir)
            falta = 0;
        extra += SomaHorasMinutos(d.extras);
        if (extra <= par.extra_minutosparacontar)
            extra = 0;
        normal += SomaHorasMinutos(d.normal);
        temNormal = true;
        if (par.espelho_mostrardsrdescontar)
            dsr += SomaHorasMinutos(d.dsr);
        temDsr = true;
    }
    TTotaisDia t;
    t.faltas = MinutosParaTexto(falta);
    t.extras = MinutosParaTexto(extra);
    t.normal = temNormal ? MinutosParaTexto(normal) : QString();
    t.dsr = temDsr ? MinutosParaTexto(dsr) : QString();
    t.total = MinutosParaTexto(extra - falta - debitoBanco);
    return t;
}

TCoresCelula MudaCor(const QString &campo, const TLinhaCor &linha)
{
    TCoresCelula c;
    const QString f = campo.toLower();
    if (f == u"data") {
        if (linha.dia == u"dom")
            c.fonte = TCor{255, 0, 0};
    } else if (f == u"faltas" && linha.faltas != u"00:00") {
        c.fonte = TCor{230, 115, 0};
    } else if (f == u"extras" && linha.extras != u"00:00") {
        c.fonte = TCor{33, 165, 158};
    } else if ((f == u"ferias" || f == u"abonar") && linha.ferias) {
        c.fonte = TCor{0, 151, 0};
    } else if (f == u"justificativaabono") {
        c.fonte = TCor{0, 0, 255};
    }
    for (int i = 1; i <= 10; ++i)
        if (f == QStringLiteral("ponto%1").arg(i) || f == QStringLiteral("exibirponto%1").arg(i)) {
            // By its source: a punch typed in stays so when read twice.
            const QString t = linha.tipo[i - 1].trimmed();
            if (t == u"I")
                c.fonte = TCor{0, 128, 0};
            else if (t == u"D")
                c.fonte = TCor{255, 0, 0};
            else if (LidoDuasVezes(t, linha.repetido[i - 1]))
                c.fonte = TCor{128, 128, 128};
        }
    c.fundo = linha.naoenviarfaltabancohoras ? TCor{251, 159, 159} : TCor{242, 242, 242};
    return c;
}
