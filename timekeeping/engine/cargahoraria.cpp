/*
 * Computes a schedule day's load from up to four entry/exit pairs. Each pair is split into normal
 * and night clock minutes by the night window, and the night part is converted to paid, reduced
 * minutes. Times are read by MinutosDoDia, and a bad one throws ErroConversao naming the field.
 * Every split goes through DividirParDoHorario, so an equal entry and exit counts as a full day.
 * The same split also serves a single pair in seconds, and the register's duration sum is parsed
 * separately.
 */
#include "timekeeping/engine/cargahoraria.h"

#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/horanoturna.h"
#include "timekeeping/engine/somahoras.h"

#include <cstdlib>

namespace {

int lerHora(const QString &texto, const QString &rotulo)
{
    const std::optional<int> m = MinutosDoDia(texto);
    if (!m)
        throw ErroConversao(rotulo + QStringLiteral(" inválido: \"") + texto + u'"');
    return *m;
}

JanelaNoturna lerJanela(const NoturnoHorario &noturno)
{
    JanelaNoturna j;
    j.inicio = lerHora(noturno.iniciohoranoturna, QStringLiteral("Início da hora noturna"));
    j.fim = lerHora(noturno.fimhoranoturna, QStringLiteral("Fim da hora noturna"));
    return j;
}

// A duration operand of the schedule register: [-]h{1,3}:mm.
int lerDuracao(const QString &valor)
{
    if (HoraEmBranco(valor))
        return 0;
    QStringView t(valor);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t = t.mid(1);
    const qsizetype p = t.indexOf(u':');
    // The colon must follow one to three hour digits and be followed by exactly two minute digits,
    // so "-1:30" gives -90 and "1:3" throws.
    bool ok = p >= 1 && p <= 3 && t.size() - p - 1 == 2;
    int horas = 0, minutos = 0;
    for (qsizetype i = 0; ok && i < t.size(); ++i) {
        if (i == p)
            continue;
        const QChar c = t[i];
        if (c < u'0' || c > u'9') {
            ok = false;
            break;
        }
        if (i < p)
            horas = horas * 10 + (c.unicode() - u'0');
        else
            minutos = minutos * 10 + (c.unicode() - u'0');
    }
    if (!ok)
        throw ErroConversao(QStringLiteral("Hora inválida: \"") + valor + u'"');
    const int total = horas * 60 + minutos;
    return negativo ? -total : total;
}

// A scheduled pair whose exit equals its entry is a 24-hour shift (07:00 to 07:00), not an
// empty pair: the exit is on the next day.
DivisaoPar DividirParDoHorario(int entrada, int saida, const JanelaNoturna &janela) noexcept
{
    return entrada == saida ? DiasInteirosDoPar(entrada, saida, 1, janela) : DividirPar(entrada, saida, janela);
}

} // namespace

int Arredondar(int segundos) noexcept
{
    // Rounding works on the absolute value and restores the sign, so -89 s becomes -120 s, as 89 s
    // becomes 120 s.
    const int sinal = segundos < 0 ? -1 : 1;
    int s = std::abs(segundos);
    if (s % 60 >= 29)
        s = (s / 60 + 1) * 60;
    return sinal * s;
}

int CalculaDiferencaHorario(const QString &vEntrada, const QString &vSaida, const QString &TIPO,
                            const QString &anterior, const NoturnoHorario &noturno)
{
    Q_UNUSED(anterior); // the overlap with every window occurrence does not depend on placement
    const int entrada = lerHora(vEntrada, QStringLiteral("Horário de entrada"));
    const int saida = lerHora(vSaida, QStringLiteral("Horário de saída"));
    const DivisaoPar p = DividirParDoHorario(entrada, saida, lerJanela(noturno));
    // Only "NORMAL", in any case, selects normal time; any other TIPO returns night time.
    if (TIPO.compare(u"NORMAL", Qt::CaseInsensitive) == 0)
        return p.normal * 60;
    return Arredondar(SegundosNoturnosPagos(p.noturno, SegundosHoraNoturna(noturno.valorhoranoturna)));
}

CargaDia CalculaCargaHoraria(const std::array<ParHorario, 4> &pares, const NoturnoHorario &noturno)
{
    CargaDia r;
    bool janelaLida = false;
    JanelaNoturna janela;
    for (std::size_t i = 0; i < pares.size(); ++i) {
        const ParHorario &par = pares[i];
        if (HoraEmBranco(par.entrada) || HoraEmBranco(par.saida))
            continue;
        const QString numero = QString::number(i + 1);
        const int entrada = lerHora(par.entrada, QStringLiteral("Horário de entrada ") + numero);
        const int saida = lerHora(par.saida, QStringLiteral("Horário de saída ") + numero);
        // The window is parsed only once a non-blank pair exists, so an all-blank day never
        // reaches lerJanela.
        if (!janelaLida) {
            janela = lerJanela(noturno);
            janelaLida = true;
        }
        const DivisaoPar p = DividirParDoHorario(entrada, saida, janela);
        r.minutosNormais += p.normal;
        r.minutosNoturnosRelogio += p.noturno;
    }
    // Night minutes of all pairs are converted together, once, so per-pair rounding cannot add up
    // to an extra minute.
    r.minutosNoturnosPagos = ValorHoraNoturna(r.minutosNoturnosRelogio, noturno.valorhoranoturna);
    r.chn = MinutosParaTexto(r.minutosNoturnosPagos);
    r.chcan = MinutosParaTexto(r.minutosNormais + r.minutosNoturnosPagos);
    return r;
}

QString SomaHoras_(const QString &valor1, const QString &valor2, const QString &operacao)
{
    // A seven-character operand such as "1000:00" returns an empty string before any parsing is
    // tried.
    if (valor1.size() >= 7 || valor2.size() >= 7)
        return QString();
    const int a = lerDuracao(valor1);
    const int b = lerDuracao(valor2);
    return MinutosParaTexto(operacao == u"-" ? a - b : a + b);
}
