#include "timekeeping/engine/horanoturna.h"

#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/somahoras.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr int kDia = 24 * 60;
constexpr int kHoraNoturnaPadrao = 52 * 60 + 30; // seconds

int lerHora(const QString &texto, const char *rotulo)
{
    const std::optional<int> m = MinutosDoDia(texto);
    if (!m)
        throw ErroConversao(QString::fromUtf8(rotulo) + QStringLiteral(" inválido: \"") + texto + u'"');
    return *m;
}

QString textoSegundos(int minutos)
{
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.2d:%.2d:00", minutos / 60, minutos % 60);
    return QString::fromLatin1(buf, n);
}

int digitosInteiros(QStringView parte, bool &ok)
{
    ok = !parte.isEmpty();
    int v = 0;
    for (QChar c : parte) {
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

DivisaoPar DividirPar(int entrada, int saida, const JanelaNoturna &janela) noexcept
{
    entrada = ((entrada % kDia) + kDia) % kDia;
    saida = ((saida % kDia) + kDia) % kDia;
    int duracao = saida - entrada;
    if (duracao < 0)
        duracao += kDia; // crosses midnight
    if (duracao == 0)
        return {};
    const int fimPar = entrada + duracao;

    const int inicioJanela = ((janela.inicio % kDia) + kDia) % kDia;
    int duracaoJanela = (((janela.fim - janela.inicio) % kDia) + kDia) % kDia;
    if (duracaoJanela == 0)
        duracaoJanela = kDia;

    // The pair lies within [0, 2 days): the window occurrences that can touch it start the
    // day before, the same day and the next day.
    int noturno = 0;
    for (int k = -1; k <= 1; ++k) {
        const int ini = inicioJanela + k * kDia;
        const int fim = ini + duracaoJanela;
        noturno += std::max(0, std::min(fimPar, fim) - std::max(entrada, ini));
    }
    return {duracao - noturno, noturno};
}

DivisaoPar DiasInteirosDoPar(int entrada, int saida, int dias, const JanelaNoturna &janela) noexcept
{
    entrada = ((entrada % kDia) + kDia) % kDia;
    saida = ((saida % kDia) + kDia) % kDia;
    const int inteiros = dias - (saida < entrada ? 1 : 0); // crossing midnight is DividirPar's
    if (inteiros <= 0)
        return {};
    int noite = (((janela.fim - janela.inicio) % kDia) + kDia) % kDia;
    if (noite == 0)
        noite = kDia;
    return {inteiros * (kDia - noite), inteiros * noite};
}

int MinutoEncaixado(int minuto, int horario) noexcept
{
    int diferenca = ((minuto - horario) % kDia + kDia) % kDia;
    if (diferenca > kDia / 2)
        diferenca -= kDia;
    return minuto - diferenca;
}

int SegundosHoraNoturna(QStringView valorhoranoturna) noexcept
{
    if (valorhoranoturna.size() < 5)
        return kHoraNoturnaPadrao;
    bool okMin = false, okSeg = false;
    const int minutos = digitosInteiros(valorhoranoturna.mid(0, 2).trimmed(), okMin);
    const int segundos = digitosInteiros(valorhoranoturna.mid(3, 2).trimmed(), okSeg);
    const int total = minutos * 60 + segundos;
    if (!okMin || !okSeg || total <= 0)
        return kHoraNoturnaPadrao;
    return total;
}

int SegundosNoturnosPagos(int minutosRelogio, int segundosHoraNoturna) noexcept
{
    if (minutosRelogio <= 0)
        return 0;
    if (segundosHoraNoturna <= 0)
        segundosHoraNoturna = kHoraNoturnaPadrao;
    // clock minutes × 60 / N minutes, in whole seconds: × 3600 s per hour × 60 / N seconds.
    const long long segundos = static_cast<long long>(minutosRelogio) * 216000LL / segundosHoraNoturna;
    return static_cast<int>(std::min<long long>(segundos, INT_MAX));
}

int MinutosNoturnosPagos(int minutosRelogio, int segundosHoraNoturna) noexcept
{
    const int segundos = SegundosNoturnosPagos(minutosRelogio, segundosHoraNoturna);
    return segundos / 60 + (segundos % 60 >= 29 ? 1 : 0);
}

int ValorHoraNoturna(int minutosRelogio, QStringView valorhoranoturna)
{
    return MinutosNoturnosPagos(minutosRelogio, SegundosHoraNoturna(valorhoranoturna));
}

QString ValorHoraNoturna(const QString &horaRelogio, const QString &valorhoranoturna)
{
    return MinutosParaTexto(ValorHoraNoturna(SomaHorasMinutos(horaRelogio), valorhoranoturna));
}

ValoresDoisPontos CalculaDoisPontos(const QString &vEntrada, const QString &vSaida,
                                    const HorarioNoturnoDia &horario)
{
    ValoresDoisPontos r;
    const std::optional<int> e = MinutosDoDia(vEntrada);
    const std::optional<int> s = MinutosDoDia(vSaida);
    const std::optional<int> e1 = MinutosDoDia(horario.ent1);
    const std::optional<int> s1 = MinutosDoDia(horario.sai1);
    if (!e || !s || !e1 || !s1)
        return r;
    const std::optional<int> e2 = MinutosDoDia(horario.ent2);
    const std::optional<int> s2 = MinutosDoDia(horario.sai2);
    const bool segundoPar = e2 && s2;

    // Times are measured on the shift's own timeline, from its first entry, so that a shift
    // crossing midnight compares like a day shift. An exit that falls on the first entry
    // closes a 24-hour day.
    const auto naJornada = [&](int t) { return ((t - *e1) % kDia + kDia) % kDia; };
    const auto saidaNaJornada = [&](int t) {
        const int m = naJornada(t);
        return m == 0 ? kDia : m;
    };
    // The scheduled end of the day is the last filled pair's exit (the first pair's exit
    // without a second pair, not midnight).
    int fim = saidaNaJornada(*s1);
    const QString *pares[3][2] = {{&horario.ent2, &horario.sai2},
                                  {&horario.ent3, &horario.sai3},
                                  {&horario.ent4, &horario.sai4}};
    for (const auto &p : pares)
        if (MinutosDoDia(*p[0]) && MinutosDoDia(*p[1]))
            fim = saidaNaJornada(*MinutosDoDia(*p[1]));
    // An entry in the second half of the time off before the shift is an early arrival.
    int entrada = naJornada(*e);
    if (entrada > fim + (kDia - fim) / 2)
        entrada -= kDia;
    // The exit follows the entry as the pair does (an exit before the entry is the next day).
    const int saida = entrada + ((*s - *e) % kDia + kDia) % kDia;

    int atraso = 0;
    int d = entrada;
    if (d > 0)
        atraso = d;
    d = entrada - naJornada(*s1);
    if (d > 0)
        atraso = std::abs(d - atraso);
    if (segundoPar) {
        d = entrada - naJornada(*e2);
        if (d > 0)
            atraso = std::abs(d - atraso);
        d = entrada - naJornada(*s2);
        if (d > 0)
            atraso = std::abs(d - atraso);
    }
    d = saida - fim;
    r.atrasoEntrada = MinutosParaTexto(atraso);
    if (d > 0)
        r.atrasoSaida = MinutosParaTexto(d);
    return r;
}

QString CalculaDiferencaHorarioNot(const QString &vEntrada, const QString &vSaida, const QString &Tipo,
                                   const HorarioNoturnoDia &horario, ValoresDoisPontos *doisPontos)
{
    const int entrada = lerHora(vEntrada, "Horário de entrada");
    const int saida = lerHora(vSaida, "Horário de saída");
    JanelaNoturna janela;
    janela.inicio = lerHora(horario.iniciohoranoturna, "Início da hora noturna");
    janela.fim = lerHora(horario.fimhoranoturna, "Fim da hora noturna");
    if (doisPontos)
        *doisPontos = CalculaDoisPontos(vEntrada, vSaida, horario);
    const DivisaoPar p = DividirPar(entrada, saida, janela);
    return textoSegundos(Tipo == u"Normal" ? p.normal : p.noturno);
}
