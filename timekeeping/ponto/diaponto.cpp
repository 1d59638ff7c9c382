#include "timekeeping/ponto/diaponto.h"

#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/somahoras.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>

QString DiaSemana(const QDate &Data, const QString &tipo)
{
    static const char *const t[7] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};
    static const QString m[7] = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                 QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                 QStringLiteral("Sabado")};
    static const char *const s[7] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    if (!Data.isValid())
        return QString();
    const int i = IndiceDiaSemana(Data);
    if (tipo == u"T")
        return QString::fromLatin1(t[i]);
    if (tipo == u"M")
        return m[i];
    return QString::fromLatin1(s[i]);
}

namespace {

constexpr int kMargem = 5; // the minutes after a boundary that still close the day

TJanelaDia deMinutos(qint64 inicio, qint64 fim)
{
    TJanelaDia j;
    j.data1 = QDate::fromJulianDay(inicio / 1440);
    j.hora1 = static_cast<int>(inicio % 1440);
    j.data2 = QDate::fromJulianDay(fim / 1440);
    j.hora2 = static_cast<int>(fim % 1440);
    return j;
}

} // namespace

TJanelaDia JanelaDoDia(const QDate &D, int Hf, int Hn, int E1)
{
    const qint64 base = MinutoAbsoluto(D, 0);
    const int C = Hf + kMargem;
    if (Hf > E1 && C >= 1440) // closes just after midnight; opens no later than its first entry
        return deMinutos(base + std::min((Hn + kMargem) % 1440, E1), base + C);
    if (Hf <= E1) // opens the day: runs to the same hour of the next day
        return deMinutos(base + C, base + 1440 + Hf);
    // Closes the day in the evening: the day began at the same hour of the day before.
    return deMinutos(base - 1440 + C, base + Hf);
}

TJanelaDia JanelaPadrao(const QDate &D)
{
    const qint64 base = MinutoAbsoluto(D, 0);
    return deMinutos(base + 4, base + 1440 + 4);
}

namespace {

constexpr int kHoraPadrao = 23 * 60 + 59;
// A rest: more than two hours without a punch outside every scheduled journey (the longest break
// within a journey is two hours).
constexpr int kDescanso = 120;
// Punches within an hour of a journey, before or after it, touch it (an early arrival, a
// relief).
constexpr int kAlcance = 60;
// An open pair up to four hours before a journey is that journey's early arrival.
constexpr int kChegadaCedo = 4 * 60;
// A day left with a pair open pairs as far from its schedule as a punch six hours away: a late
// exit onto a day off is believed up to twelve hours after the journey, when the other reading
// leaves both days open.
constexpr qint64 kParAberto = 360;
// A late exit comes at most as long after the journey (or the pair's last punch) as two pairs left
// open weigh: a pair on a day without a journey, which measures nothing, is believed no further,
// and across a longer rest it stays open.
constexpr qint64 kSaidaTardia = 2 * kParAberto;
// A punch up to two minutes after the one before is that punch read twice (no break is that
// short): it goes with it and counts once, opening or closing no pair.
constexpr qint64 kRepetido = 2;

// What one date contributes to the division of time, with the error that stops the day itself.
struct TDataDividida
{
    TFaixaDia faixa; // without inicio and fim yet
    std::exception_ptr erro;
};

// The scheduled journey: the first entry on the day's own date, each later time at its first
// occurrence at or after the one before, an exit equal to its own entry a day later. A time
// that is not one is passed over.
void jornadaDoDia(TFaixaDia &f, const QDate &X, const THorarioTipoDia &dia)
{
    qint64 t = MinutoAbsoluto(X, 0);
    bool primeiro = true;
    for (int i = 0; i < 4; ++i) {
        bool entradaDoPar = false; // the time before is this pair's entry
        for (int k = 0; k < 2; ++k) {
            const QString hora = SemBrancos(k ? dia.sai[i] : dia.ent[i]);
            const std::optional<int> m = hora.size() == 5 ? MinutosDoDia(hora) : std::nullopt;
            if (!m)
                continue;
            qint64 proximo = t + (*m - t % 1440 + 1440) % 1440;
            if (k == 1 && entradaDoPar && proximo == t)
                proximo += 1440;
            if (primeiro)
                f.entrada = proximo;
            primeiro = false;
            entradaDoPar = k == 0;
            t = f.saida = proximo;
            f.tempos[f.quantosTempos] = proximo;
            f.tempoEntrada[f.quantosTempos++] = k == 0;
        }
    }
}

} // namespace

QDate FimDaJornada(const QDate &D, const TFaixaDia &f)
{
    if (!f.jornada || f.quantosTempos == 0)
        return D;
    return std::max(D, QDate::fromJulianDay((f.saida - 1) / 1440));
}

QDate FimDaJornada(const QDate &D, const THorarioTipoDia &dia)
{
    TFaixaDia f;
    f.jornada = true;
    jornadaDoDia(f, D, dia);
    return FimDaJornada(D, f);
}

namespace {

TDataDividida dividirData(const QDate &X, const TDataJanela &dados)
{
    TDataDividida d;
    TFaixaDia &f = d.faixa;
    f.horarios.fechamento = dados.daEscala && !dados.folga ? dados.daEscala : dados.vigente;
    f.horarios.dia = dados.daEscala ? dados.daEscala : dados.vigente;
    f.trabalha = dados.temEscala ? !dados.folga : f.horarios.dia && f.horarios.dia->Dia(X).trabalha;
    f.propria = JanelaPadrao(X);
    const auto semFechamento = [&f](const QDate &dia) {
        f.avisos << DiaSemana(dia, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!");
    };
    if (!f.horarios.fechamento)
        return d; // no schedule in force: its callers name the date, whose cause is not a boundary
    try {
        // A boundary left empty reads as the usual one: the day keeps its record and its punches.
        std::optional<int> hf = HoraDaJanela(f.horarios.fechamento->Dia(X).horabasedia);
        if (!hf)
            semFechamento(X);
        const QDate N = X.addDays(1);
        std::optional<int> hn = HoraDaJanela(f.horarios.dia->Dia(N).horabasedia);
        const std::optional<int> e1 = HoraDaJanela(f.horarios.dia->Dia(X).ent[0]);
        if (!hn && hf)
            semFechamento(N);
        if (!e1 && f.trabalha)
            f.avisos << DiaSemana(X, QStringLiteral("T")) + QStringLiteral(" sem Hora de Entrada 1 Cadastrada!");
        f.temHorario = true;
        if (e1)
            f.propria = JanelaDoDia(X, hf.value_or(kHoraPadrao), hn.value_or(kHoraPadrao), *e1);
        f.jornada = f.trabalha && e1;
        if (f.jornada)
            jornadaDoDia(f, X, f.horarios.dia->Dia(X));
    } catch (const ErroConversao &) {
        // The day itself stops on it; to its neighbours it is a day without a schedule.
        d.erro = std::current_exception();
        d.faixa = TFaixaDia{};
        d.faixa.propria = JanelaPadrao(X);
    }
    return d;
}

// Where day D (b) begins against day D - 1 (a), from their schedules.
qint64 corte(const QDate &D, const TFaixaDia &a, const TFaixaDia &b)
{
    const qint64 fimA = a.propria.fim(), inicioB = b.propria.inicio();
    qint64 c = fimA + 1;
    if (a.jornada && b.jornada) // between the windows' ends, after the minute halfway between the journeys
        c = std::clamp((a.saida + b.entrada) / 2 + 1, std::min(inicioB, fimA + 1), std::max(inicioB, fimA + 1));
    else if (b.jornada && fimA > inicioB)
        c = inicioB;
    if (a.jornada) // never inside the day before's journey
        c = std::max(c, a.saida + 1);
    if (b.jornada) // never after the day's own first entry
        c = std::min(c, b.entrada);
    // No window or journey of a schedule anyone works reaches past these bounds: within them
    // every day begins after the day two days before it, so the days' starts stay in order.
    return std::clamp(c, MinutoAbsoluto(D.addDays(-1), 5), MinutoAbsoluto(D.addDays(1), 4));
}

// The dates around a range as the schedules divide them, before the punches.
struct TEsqueleto
{
    QDate primeira;            // date i is primeira + i
    QVector<TDataDividida> x;
    QVector<qint64> s;         // where date i begins (from i = 2)
};

// For the days d1 .. d2: the dates d1 - 4 .. d2 + 2.
TEsqueleto esqueleto(const QDate &d1, const QDate &d2, const TLeitorDatasJanela &datas)
{
    TEsqueleto e;
    e.primeira = d1.addDays(-4);
    for (QDate X = e.primeira; X <= d2.addDays(2); X = X.addDays(1))
        e.x.append(dividirData(X, datas(X)));
    const qsizetype n = e.x.size();
    QVector<qint64> c(n, 0);
    e.s.resize(n);
    for (qsizetype i = 1; i < n; ++i)
        c[i] = corte(e.primeira.addDays(i), e.x[i - 1].faixa, e.x[i].faixa);
    for (qsizetype i = 2; i < n; ++i)
        e.s[i] = std::max(c[i], c[i - 1]);
    return e;
}

// How far punch p, an entry or an exit, lies from the nearest scheduled time of its kind on day
// f (0 on a day without a journey).
qint64 desvioPonto(const TFaixaDia &f, qint64 p, bool entrada)
{
    qint64 menor = -1;
    for (int j = 0; j < f.quantosTempos; ++j)
        if (f.tempoEntrada[j] == entrada && (menor < 0 || std::abs(p - f.tempos[j]) < menor))
            menor = std::abs(p - f.tempos[j]);
    return std::max<qint64>(menor, 0);
}

// A day's punches, each an entry or an exit by its place in the day; a punch read twice goes
// with the one before it.
struct TPontoDoDia
{
    qint64 momento = 0;
    bool entrada = true;
    bool outraVez = false;
};
QVarLengthArray<TPontoDoDia, 16> pontosDoDia(const TFaixaDia &f, const QVector<qint64> &marcas)
{
    QVarLengthArray<TPontoDoDia, 16> r;
    bool entrada = true;
    const auto de = std::lower_bound(marcas.cbegin(), marcas.cend(), f.inicio);
    for (auto p = de; p != marcas.cend() && *p < f.fim; ++p) {
        if (p != de && *p - p[-1] <= kRepetido) {
            r.append({*p, r.back().entrada, true});
            continue;
        }
        r.append({*p, entrada, false});
        entrada = !entrada;
    }
    return r;
}

// How far a day's punches pair from its schedule, to place a typed time: each an entry or an exit
// by its place in the day (a punch read twice once), its entries against the scheduled entries in
// order and its exits against the exits, a scheduled time without its punch costing nothing (a
// time typed before the journey turns every punch after it, and pairs far); a day with more
// punches of a kind than times measures each against the nearest. A pair left open counts as a
// punch kParAberto away, at the end or at the start (the day's first punch an exit, its entry
// missing): of the two readings, the nearer.
qint64 custoDoDia(const TFaixaDia &f, const QVector<qint64> &marcas)
{
    std::array<QVarLengthArray<qint64, 8>, 2> previstos; // [entry]
    for (int j = 0; j < f.quantosTempos; ++j)
        previstos[f.tempoEntrada[j]].append(f.tempos[j]);
    QVarLengthArray<qint64, 16> ps;
    for (const TPontoDoDia &p : pontosDoDia(f, marcas))
        if (!p.outraVez)
            ps.append(p.momento);
    qint64 melhor = std::numeric_limits<qint64>::max();
    for (int semEntrada = 0; semEntrada < 2; ++semEntrada) {
        std::array<QVarLengthArray<qint64, 8>, 2> feitos;
        for (qsizetype i = 0; i < ps.size(); ++i)
            feitos[(i + semEntrada) % 2 == 0].append(ps[i]);
        qint64 r = (semEntrada + (ps.size() + semEntrada) % 2) * kParAberto;
        for (int k = 0; k < 2; ++k) {
            const auto &ts = previstos[k];
            if (feitos[k].size() > ts.size()) {
                for (const qint64 p : feitos[k])
                    r += desvioPonto(f, p, k);
                continue;
            }
            // c[j]: the punches so far each against a time of the first j, in order.
            constexpr qint64 inf = std::numeric_limits<qint64>::max() / 4;
            QVarLengthArray<qint64, 9> c(ts.size() + 1, 0), proximo(ts.size() + 1);
            for (const qint64 p : feitos[k]) {
                proximo[0] = inf;
                for (qsizetype j = 1; j <= ts.size(); ++j)
                    proximo[j] = std::min(proximo[j - 1], c[j - 1] + std::abs(p - ts[j - 1]));
                std::swap(c, proximo);
            }
            r += c[ts.size()];
        }
        melhor = std::min(melhor, r);
    }
    return melhor;
}

// Between two punches in a row, as the first one closes a pair or opens one.
enum class TIntervalo : char {
    Seguido,     // no rest: the run goes on
    Descanso,    // a rest
    SaidaTardia, // after an open pair, a rest it may stay open across: the next punch a late exit
};
struct TIntervalos
{
    TIntervalo fechado = TIntervalo::Seguido; // Seguido or Descanso
    TIntervalo aberto = TIntervalo::Seguido;
};

class TLeituraPontos
{
public:
    static constexpr int kDias = 5;
    static constexpr int kAlvo = 3; // X

    TLeituraPontos(const std::array<const TFaixaDia *, kDias> &dias, qint64 primeiraData, const qint64 *w, int m)
        : m_dias(dias), m_primeiraData(primeiraData), m_w(w), m_m(m)
    {
        for (int k = 0; k < kDias; ++k)
            if (dias[k]->jornada)
                m_jornadas[m_quantas++] = {dias[k]->entrada, dias[k]->saida, k};
        std::sort(m_jornadas.begin(), m_jornadas.begin() + m_quantas,
                  [](const TJornada &a, const TJornada &b) { return a.de < b.de; });
        m_intervalos.resize(std::max(m - 1, 0));
        for (int j = 0; j + 1 < m; ++j)
            m_intervalos[j] = intervalo(w[j], w[j + 1]);
        m_contados.resize(m);
        for (int j = 0; j < m; ++j)
            m_contados[j] = (j ? m_contados[j - 1] : 0) + !repetido(j);
    }

    // The first punch held by day X or a later one (m_m: none).
    int PrimeiroDoDia() const
    {
        if (const std::optional<int> r = semEscolha())
            return *r;
        return escolhida();
    }

private:
    struct TJornada
    {
        qint64 de = 0, ate = 0;
        int dia = 0;
    };

    // The rests between p and q: stretches of more than kDescanso outside every journey. While a
    // pair is open the stretch before the first journey it runs into, up to kChegadaCedo, is that
    // journey's early arrival, no rest; the pair stays open across a rest (the next punch its
    // late exit) only when that rest is the only one, comes last, lasts at most kSaidaTardia and q
    // lies more than kAlcance from every journey (no other day's arrival is taken for a late exit).
    TIntervalos intervalo(qint64 p, qint64 q) const
    {
        qint64 t = p;
        // Some journey's time lies between p and t, or p is within kAlcance after a journey (its
        // relief, not an arrival for the next).
        bool jornada = false;
        for (int k = 0; k < m_quantas; ++k)
            jornada = jornada || (p >= m_jornadas[k].ate && p <= m_jornadas[k].ate + kAlcance);
        int descansos = 0, aposJornada = 0;
        for (int k = 0; k < m_quantas; ++k) {
            const TJornada &J = m_jornadas[k];
            if (J.ate <= t)
                continue;
            if (J.de >= q)
                break;
            if (J.de - t > kDescanso) {
                ++descansos;
                aposJornada += jornada || J.de - t > kChegadaCedo;
            }
            jornada = true;
            t = std::max(t, J.ate);
        }
        const bool noFim = q - t > kDescanso;
        TIntervalos r;
        if (descansos + noFim > 0)
            r.fechado = TIntervalo::Descanso;
        if (aposJornada + noFim == 0)
            return r;
        r.aberto = TIntervalo::Descanso;
        if (!noFim || descansos > 0 || q - t > kSaidaTardia)
            return r;
        for (int k = 0; k < m_quantas; ++k)
            if (q >= m_jornadas[k].de - kAlcance && q <= m_jornadas[k].ate + kAlcance)
                return r;
        r.aberto = TIntervalo::SaidaTardia;
        return r;
    }

    // Punch u is the one before read again.
    bool repetido(int u) const { return u > 0 && m_w[u] - m_w[u - 1] <= kRepetido; }

    // After punch e of the run that began at j on a day whose pair was open before it (aberto),
    // a punch read twice counted once.
    TIntervalo depois(int j, int e, int aberto) const
    {
        if (e + 1 >= m_m)
            return TIntervalo::Descanso;
        return (aberto + m_contados[e] - m_contados[j]) % 2 ? m_intervalos[e].fechado : m_intervalos[e].aberto;
    }

    // Whether the run j .. e, placed after day d with its pair open or not (p), stays on d and
    // so goes on with that pair; a run on a later day begins its own.
    int abertoAntes(int j, int e, int d, int p) const
    {
        if (!p)
            return 0;
        std::array<int, kDias> t;
        return dias(j, e, d, t) == 1 && t[0] == d;
    }

    // The days whose journeys the punches j .. e come within kAlcance of, in order, none before
    // desde; without any, the day of the date of its first punch.
    int dias(int j, int e, int desde, std::array<int, kDias> &t) const
    {
        std::array<bool, kDias> toca{};
        bool algum = false;
        for (int k = 0; k < m_quantas; ++k)
            if (m_w[j] <= m_jornadas[k].ate + kAlcance && m_w[e] >= m_jornadas[k].de - kAlcance)
                toca[std::max(m_jornadas[k].dia, desde)] = algum = true;
        if (!algum)
            toca[std::clamp(static_cast<int>(m_w[j] / 1440 - m_primeiraData), desde, kDias - 1)] = true;
        int n = 0;
        for (int k = 0; k < kDias; ++k)
            if (toca[k])
                t[n++] = k;
        return n;
    }

    // Where the reading is plain: every rest after an open pair is a rest (no late exit fits),
    // every run touches at most one journey.
    std::optional<int> semEscolha() const
    {
        int ultimo = 0, primeiro = m_m, aberto = 0;
        for (int j = 0; j < m_m;) {
            int e = j;
            while (depois(j, e, abertoAntes(j, e, ultimo, aberto)) == TIntervalo::Seguido)
                ++e;
            const int antes = abertoAntes(j, e, ultimo, aberto);
            if (depois(j, e, antes) == TIntervalo::SaidaTardia)
                return std::nullopt;
            std::array<int, kDias> t;
            if (dias(j, e, ultimo, t) > 1)
                return std::nullopt;
            ultimo = t[0];
            aberto = (antes + m_contados[e] - m_contados[j] + 1) % 2;
            if (ultimo >= kAlvo && primeiro == m_m)
                primeiro = j;
            j = e + 1;
        }
        return primeiro;
    }

    // Of the readings the rule allows, the one whose days pair nearest their schedules: runs
    // read left to right, each state the punches placed, the last day holding any and whether it
    // has a pair open.
    int escolhida() const
    {
        struct TEstado
        {
            qint64 custo = std::numeric_limits<qint64>::max();
            int primeiro = -1; // the first punch of day X or later on the way here
        };
        const auto indice = [](int j, int d, int p) { return (j * kDias + d) * 2 + p; };
        QVarLengthArray<TEstado, 512> estados((m_m + 1) * kDias * 2);
        estados[indice(0, 0, 0)].custo = 0;
        const auto relaxar = [&](int j, int d, int p, qint64 custo, int primeiro) {
            TEstado &s = estados[indice(j, d, p)];
            if (custo < s.custo)
                s = {custo, primeiro};
        };
        for (int j = 0; j < m_m; ++j)
            for (int d = 0; d < kDias; ++d)
                for (int p = 0; p < 2; ++p) {
                    const TEstado s = estados[indice(j, d, p)];
                    if (s.custo == std::numeric_limits<qint64>::max())
                        continue;
                    // The run from j ends at a rest; across a rest after an open pair it may go on.
                    for (int e = j; e < m_m; ++e) {
                        const TIntervalo apos = depois(j, e, abertoAntes(j, e, d, p));
                        if (apos == TIntervalo::Seguido)
                            continue;
                        colocar(j, e, d, p, s.custo, s.primeiro, relaxar);
                        if (apos != TIntervalo::SaidaTardia)
                            break;
                    }
                }
        TEstado melhor;
        for (int d = 0; d < kDias; ++d)
            for (int p = 0; p < 2; ++p) {
                const TEstado &s = estados[indice(m_m, d, p)];
                if (s.custo != std::numeric_limits<qint64>::max() && s.custo + p * kParAberto < melhor.custo)
                    melhor = {s.custo + p * kParAberto, s.primeiro};
            }
        return melhor.primeiro < 0 ? m_m : melhor.primeiro;
    }

    // The run j .. e placed after day d (open pair: p): whole on one day, or cut between the
    // days whose journeys it touches.
    template <class F>
    void colocar(int j, int e, int d, int p, qint64 custo, int primeiro, const F &relaxar) const
    {
        std::array<int, kDias> t;
        const int n = dias(j, e, d, t);
        // Punch by punch: the best way to each day of t with its pair open or not.
        const qint64 inf = std::numeric_limits<qint64>::max();
        std::array<std::array<qint64, 2>, kDias> c, proximo;
        std::array<std::array<int, 2>, kDias> pr{}, proximoPr{};
        for (int u = j; u <= e; ++u) {
            for (auto &x : proximo)
                x = {inf, inf};
            // To day t[s] from day d (the first punch) or from an earlier day of the run, which is
            // left with its pair open or not.
            for (int s = 0; s < n; ++s) {
                const auto passar = [&](qint64 antes, int aberto, int prim, bool mesmoDia) {
                    // A punch read twice goes with the one before it, counted once.
                    if (antes == inf || (!mesmoDia && repetido(u)))
                        return;
                    const int a = mesmoDia ? aberto : 0;
                    const bool outraVez = mesmoDia && repetido(u);
                    const qint64 k = antes + (!mesmoDia && aberto ? kParAberto : 0)
                                     + (outraVez ? 0 : desvioPonto(*m_dias[t[s]], m_w[u], a == 0));
                    const int b = outraVez ? a : a ^ 1;
                    if (prim < 0 && t[s] >= kAlvo)
                        prim = u;
                    if (k < proximo[s][b]) {
                        proximo[s][b] = k;
                        proximoPr[s][b] = prim;
                    }
                };
                if (u == j) {
                    passar(custo, p, primeiro, t[s] == d);
                } else {
                    for (int r = 0; r <= s; ++r)
                        for (int a = 0; a < 2; ++a)
                            passar(c[r][a], a, pr[r][a], r == s);
                }
            }
            c = proximo;
            pr = proximoPr;
        }
        for (int s = 0; s < n; ++s)
            for (int a = 0; a < 2; ++a)
                if (c[s][a] != inf)
                    relaxar(e + 1, t[s], a, c[s][a], pr[s][a]);
    }

    std::array<const TFaixaDia *, kDias> m_dias;
    qint64 m_primeiraData; // the Julian day of X - 3
    const qint64 *m_w;
    int m_m;
    std::array<TJornada, kDias> m_jornadas;
    int m_quantas = 0;
    QVarLengthArray<TIntervalos, 64> m_intervalos;
    QVarLengthArray<int, 64> m_contados; // punches 0 .. j, each read twice once
};

// Where day X = primeira + i begins once the punches are read: at the first punch the rule gives
// X (or a later day), the boundary from the schedules kept where no punch falls; from noon of the
// day before to noon of the day after, so that every day begins after the day two days before it
// (the schedules' boundaries lie within a day of X's midnight).
qint64 cortePelosPontos(const TEsqueleto &e, qsizetype i, const QVector<qint64> &marcas)
{
    const QDate X = e.primeira.addDays(i);
    std::array<const TFaixaDia *, TLeituraPontos::kDias> dias;
    for (int k = 0; k < TLeituraPontos::kDias; ++k)
        dias[k] = &e.x[i - TLeituraPontos::kAlvo + k].faixa;
    const auto de = std::lower_bound(marcas.cbegin(), marcas.cend(), MinutoAbsoluto(X.addDays(-2), 0));
    const auto ate = std::lower_bound(de, marcas.cend(), MinutoAbsoluto(X.addDays(2), 0));
    const int m = static_cast<int>(ate - de);
    if (m == 0)
        return e.s[i];
    const int k = TLeituraPontos(dias, X.addDays(-TLeituraPontos::kAlvo).toJulianDay(), &*de, m).PrimeiroDoDia();
    qint64 c = e.s[i];
    if (k > 0)
        c = std::max(c, de[k - 1] + 1);
    if (k < m)
        c = std::min(c, de[k]);
    return std::clamp(c, MinutoAbsoluto(X.addDays(-1), 720), MinutoAbsoluto(X.addDays(1), 720));
}

// The days d1 .. d2 (within those the skeleton was made for) with the punches: where each day
// begins (a), kept in order.
void dividir(const TEsqueleto &e, const QDate &d1, const QDate &d2, const QVector<qint64> &marcas,
             QVector<TFaixaDia> &dias, QVector<std::exception_ptr> &erros)
{
    const qsizetype i1 = e.primeira.daysTo(d1), i2 = e.primeira.daysTo(d2);
    Q_ASSERT(i1 >= 4 && i2 + 2 < e.x.size());
    QVector<qint64> a(i2 + 3, 0);
    for (qsizetype i = i1 - 1; i <= i2 + 1; ++i)
        a[i] = cortePelosPontos(e, i, marcas);
    const auto inicio = [&](qsizetype i) { return std::max(a[i], a[i - 1]); };
    for (qsizetype i = i1; i <= i2; ++i) {
        TFaixaDia f = e.x[i].faixa;
        f.inicio = inicio(i);
        f.fim = inicio(i + 1);
        dias.append(std::move(f));
        erros.append(e.x[i].erro);
    }
}

} // namespace

TJanelasPeriodo::TJanelasPeriodo(const QDate &d1, const QDate &d2, const TLeitorDatasJanela &datas,
                                 const QVector<qint64> &marcas)
    : m_d1(d1)
{
    dividir(esqueleto(d1, d2, datas), d1, d2, marcas, m_dias, m_erros);
}

const TFaixaDia &TJanelasPeriodo::Dia(const QDate &D) const
{
    const qint64 i = m_d1.daysTo(D);
    Q_ASSERT(i >= 0 && i < m_dias.size());
    if (m_erros[i])
        std::rethrow_exception(m_erros[i]);
    return m_dias[i];
}

TFaixaDia FaixaDoDia(const QDate &D, const TLeitorDatasJanela &datas, const QVector<qint64> &marcas)
{
    return TJanelasPeriodo(D, D, datas, marcas).Dia(D);
}

TPontoDigitado PosicionarPontoDigitado(const QDate &D, int minuto, const TLeitorDatasJanela &datas,
                                       const QVector<qint64> &marcas)
{
    TPontoDigitado r;
    // The schedules once; each date tried with its punch among the others.
    const TEsqueleto e = esqueleto(D.addDays(-2), D.addDays(2), datas);
    const auto diaCom = [&](const QVector<qint64> &com) {
        QVector<TFaixaDia> dia;
        QVector<std::exception_ptr> erro;
        dividir(e, D, D, com, dia, erro);
        if (erro.first())
            std::rethrow_exception(erro.first());
        return dia.first();
    };
    // A time the row shows already is that punch typed again, unless the row then pairs nearer
    // its schedule (the entry or exit of a 24-hour shift beside its twin).
    std::optional<qint64> mostrada;
    const TFaixaDia agora = diaCom(marcas);
    for (auto p = std::lower_bound(marcas.cbegin(), marcas.cend(), agora.inicio);
         !mostrada && p != marcas.cend() && *p < agora.fim; ++p)
        if (*p % 1440 == minuto)
            mostrada = *p;
    const qint64 custoAgora = custoDoDia(agora, marcas);
    // How far the chosen one's day pairs from its schedule and, of two as near (a day off), the
    // time its pairs then hold: 02:00 typed into a day off showing 22:00 is its exit on the next
    // date, not an entry twenty hours before it.
    std::optional<std::pair<qint64, qint64>> melhor;
    bool naPropriaData = false;
    for (const int desvio : {0, 1, -1}) {
        const QDate data = D.addDays(desvio);
        const qint64 m = MinutoAbsoluto(data, minuto);
        const auto onde = std::lower_bound(marcas.cbegin(), marcas.cend(), m);
        if (onde != marcas.cend() && *onde == m) { // counted once: it would show nowhere new
            naPropriaData = naPropriaData || desvio == 0;
            continue;
        }
        QVector<qint64> com = marcas;
        com.insert(onde - marcas.cbegin(), m);
        const TFaixaDia dia = diaCom(com);
        if (m < dia.inicio || m >= dia.fim) {
            if (desvio == 0) { // the day that would hold it
                QVector<TFaixaDia> perto;
                QVector<std::exception_ptr> erro;
                dividir(e, D.addDays(-2), D.addDays(2), com, perto, erro);
                for (qsizetype i = 0; i < perto.size(); ++i)
                    if (m >= perto[i].inicio && m < perto[i].fim)
                        r.dia = D.addDays(i - 2);
            }
            continue;
        }
        const qint64 d = custoDoDia(dia, com);
        if (mostrada && d >= custoAgora)
            continue;
        qint64 pares = 0, entrada = 0;
        for (const TPontoDoDia &p : pontosDoDia(dia, com))
            if (!p.outraVez && p.entrada)
                entrada = p.momento;
            else if (!p.outraVez)
                pares += p.momento - entrada;
        if (!melhor || std::pair(d, pares) < *melhor) {
            melhor = std::pair(d, pares);
            r.data = data;
        }
    }
    if (r.data.isValid()) {
        r.dia = D;
    } else if (mostrada || naPropriaData) {
        r.repetido = true;
        r.existente = mostrada ? QDate::fromJulianDay(*mostrada / 1440) : D;
    }
    return r;
}

QString SemBrancos(const QString &texto)
{
    QString r = texto;
    r.remove(QLatin1Char(' '));
    return r;
}

std::optional<int> HoraDaJanela(const QString &texto)
{
    const QString t = SemBrancos(texto);
    if (t.size() != 5)
        return std::nullopt;
    const std::optional<int> m = MinutosDoDia(t);
    if (!m)
        throw ErroConversao(QStringLiteral("Hora inválida: \"%1\"").arg(t));
    return m;
}

int VigenteEm(const QVector<TVigencia> &vigencias, const QDate &data, int padrao, TCampoVigencia campo)
{
    static const QDate aberto(5000, 1, 1);
    const TVigencia *escolhida = nullptr;
    for (const TVigencia &v : vigencias) {
        if (!v.datainicio.isValid() || data < v.datainicio || data > (v.datafim.isValid() ? v.datafim : aberto))
            continue;
        // The latest start wins; of equal starts the first row read, the last registered.
        if (!escolhida || v.datainicio > escolhida->datainicio)
            escolhida = &v;
    }
    if (!escolhida)
        return padrao;
    const int valor = campo == TCampoVigencia::Horario ? escolhida->codrephorario : escolhida->codrepparametros;
    return valor > 0 ? valor : padrao;
}

TDecisaoRecalculo DecidirRecalculo(bool temRegistros, const QString &quemchamou, bool naoPerguntar,
                                   bool RecalcularPonto)
{
    if (!temRegistros)
        return TDecisaoRecalculo::Recalcular;
    if (quemchamou.isEmpty()) {
        if (naoPerguntar)
            return TDecisaoRecalculo::Recalcular;
        return RecalcularPonto ? TDecisaoRecalculo::Perguntar : TDecisaoRecalculo::Manter;
    }
    if (quemchamou == u"Relatorio")
        return TDecisaoRecalculo::Recalcular;
    return TDecisaoRecalculo::Manter;
}

QVector<TPontoMarcado> PontosDaJanela(const QVector<TPontoMarcado> &ordenados, const TFaixaDia &dia)
{
    auto a = std::lower_bound(ordenados.cbegin(), ordenados.cend(), dia.inicio,
                              [](const TPontoMarcado &p, qint64 v) { return p.momento() < v; });
    QVector<TPontoMarcado> r;
    for (; a != ordenados.cend() && a->momento() < dia.fim; ++a)
        r.append(*a);
    return r;
}
