#include "timekeeping/ponto/diaponto.h"

#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/somahoras.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <tuple>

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
// While a pair is open, up to four hours before a journey are that journey's early arrival.
constexpr int kChegadaCedo = 4 * 60;
// A journey's late exit comes within a full day of the middle of its journey.
constexpr qint64 kDiaInteiro = 1440;
// Two punches off every journey pair across a rest within sixteen hours, or the longest journey of
// the schedules around where that is longer: further apart they are two punches left open.
constexpr qint64 kParSemJornada = 16 * 60;
// A punch up to two minutes after another may be that one read twice (no break is that short).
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

// Punch p comes within an hour of day f's journey, or inside it.
bool naJornada(const TFaixaDia &f, qint64 p)
{
    return f.jornada && p >= f.entrada - kAlcance && p <= f.saida + kAlcance;
}

// The scheduled time of day f's journey that the pair from e to x covers.
qint64 coberto(const TFaixaDia &f, qint64 e, qint64 x)
{
    qint64 r = 0;
    for (int k = 0; k + 1 < f.quantosTempos; ++k)
        if (f.tempoEntrada[k] && !f.tempoEntrada[k + 1])
            r += std::max<qint64>(0, std::min(x, f.tempos[k + 1]) - std::max(e, f.tempos[k]));
    return r;
}
constexpr qint64 kSempre = std::numeric_limits<qint64>::max() / 4;

// How near a reading of the punches lies to the schedules, compared in this order: first what
// plain evidence counts, the days it leaves with a pair open, then its pairs longer than the
// longest journey of the schedules around whose ends both lie off their day's journey (more than
// an hour from it: a journey's late exit is no such pair); then how far its punches lie from the
// scheduled times of their kind plus the scheduled time its pairs leave uncovered (the absence);
// then the time its other pairs hold. Only a pair with an end at its day's journey covers it; one
// left open at the journey covers up to the journey's end (its exit forgotten, not made early). A
// punch read twice counts nothing. The rule reads the punches with it, places a typed time with it
// and decides which punch a day reads twice with it.
struct TMedida
{
    int abertos = 0;
    int longos = 0;
    qint64 desvio = 0;
    qint64 tempo = 0;

    friend auto operator<=>(const TMedida &, const TMedida &) = default;
    TMedida operator+(const TMedida &o) const
    {
        return {abertos + o.abertos, longos + o.longos, desvio + o.desvio, tempo + o.tempo};
    }
};
constexpr TMedida kSemLeitura{std::numeric_limits<int>::max(), 0, 0, 0};

// The steps of the measure. A working day's uncovered time is its journey's time less what its
// pairs cover; the journey's own time is the same in every reading of a day, so the reading counts
// only the covered time.
TMedida abrirPar(const TFaixaDia &f, qint64 e)
{
    return {0, 0, desvioPonto(f, e, true), 0};
}
TMedida fecharPar(const TFaixaDia &f, qint64 e, qint64 x, qint64 longa)
{
    const bool naSua = naJornada(f, e) || naJornada(f, x);
    const bool longo = x - e > longa && !naSua;
    return {0, longo, desvioPonto(f, x, false) - (naSua ? coberto(f, e, x) : 0), longo ? 0 : x - e};
}
TMedida deixarAberto(const TFaixaDia &f, bool aberto, qint64 e)
{
    if (!aberto)
        return {};
    return {1, 0, naJornada(f, e) ? -coberto(f, e, kSempre) : 0, 0};
}

// The longest journey of days.
template <class C>
qint64 jornadaMaisLonga(const C &dias)
{
    qint64 r = 0;
    for (const TFaixaDia *f : dias)
        if (f->jornada)
            r = std::max(r, f->saida - f->entrada);
    return r;
}

// Between two punches in a row, as the first one closes a pair or opens one.
enum class TIntervalo : char {
    Seguido,     // no rest: the run goes on
    Descanso,    // a rest
    SaidaTardia, // after an open pair, a rest it may cross: the next punch its late exit
};
struct TIntervalos
{
    TIntervalo fechado = TIntervalo::Seguido; // Seguido or Descanso
    TIntervalo aberto = TIntervalo::Seguido;
    bool cruzar = false; // SaidaTardia the punches past it decide: the pair does cross it
};

// The scheduled journeys of the days around a day (its three days before to the day after) and what
// they make of the time between two punches.
struct TJornadasEmVolta
{
    static constexpr int kDias = 5;
    struct TJornada
    {
        qint64 de = 0, ate = 0;
        int dia = 0;
    };
    std::array<TJornada, kDias> jornadas; // in order
    int quantas = 0;
    qint64 longa = 0;        // the longest journey
    qint64 parMaisLongo = 0; // two punches off every journey pair across a rest within it

    explicit TJornadasEmVolta(const std::array<const TFaixaDia *, kDias> &dias)
    {
        for (int k = 0; k < kDias; ++k)
            if (dias[k]->jornada)
                jornadas[quantas++] = {dias[k]->entrada, dias[k]->saida, k};
        std::sort(jornadas.begin(), jornadas.begin() + quantas,
                  [](const TJornada &a, const TJornada &b) { return a.de < b.de; });
        longa = jornadaMaisLonga(dias);
        parMaisLongo = std::max(kParSemJornada, longa);
    }

    static bool perto(const TJornada &J, qint64 p) { return p >= J.de - kAlcance && p <= J.ate + kAlcance; }
    // The journey a pair open at p was opened at: p lies from its early arrival to its relief.
    const TJornada *jornadaDoPar(qint64 p) const
    {
        const TJornada *r = nullptr;
        for (int k = 0; k < quantas; ++k)
            if (p >= jornadas[k].de - kChegadaCedo && p <= jornadas[k].ate + kAlcance)
                r = &jornadas[k];
        return r;
    }
    // Punch p comes near no journey.
    bool livre(qint64 p) const
    {
        for (int k = 0; k < quantas; ++k)
            if (perto(jornadas[k], p))
                return false;
        return true;
    }

    // The rests between p and q: stretches of more than kDescanso outside every journey. While a
    // pair is open the stretch before the first journey it runs into, up to kChegadaCedo, is that
    // journey's early arrival, no rest; the pair may stay open across a rest (the next punch its
    // late exit) only when that rest is the only one, comes last, q comes within a full day of the
    // middle of the journey the pair opened at (or, off any journey, within the longest pair of p)
    // and q comes near no journey (no other day's arrival is taken for a late exit); the punches
    // past it decide whether it does.
    TIntervalos intervalo(qint64 p, qint64 q) const
    {
        qint64 t = p;
        // Some journey's time lies between p and t, or p is within kAlcance after a journey (its
        // relief, not an arrival for the next).
        bool jornada = false;
        for (int k = 0; k < quantas; ++k)
            jornada = jornada || (p >= jornadas[k].ate && p <= jornadas[k].ate + kAlcance);
        int descansos = 0, aposJornada = 0;
        for (int k = 0; k < quantas; ++k) {
            const TJornada &J = jornadas[k];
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
        if (!noFim || descansos > 0 || !livre(q))
            return r;
        // A journey's late exit comes within a full day of the middle of the journey the pair
        // opened at (from its early arrival to its relief); two punches off any journey pair
        // within the longest pair.
        const TJornada *J = jornadaDoPar(p);
        if (J ? q - (J->de + J->ate) / 2 > kDiaInteiro : q - p > parMaisLongo)
            return r;
        r.aberto = TIntervalo::SaidaTardia;
        return r;
    }

};

// The reading of the punches around day X (the days X - 3 .. X + 1 and the punches of their
// dates): which of them day X holds first.
class TLeituraPontos
{
public:
    static constexpr int kDias = 5;
    static constexpr int kAlvo = 3; // X

    TLeituraPontos(const std::array<const TFaixaDia *, kDias> &dias, qint64 primeiraData, const qint64 *w, int m)
        : m_dias(dias), m_primeiraData(primeiraData), m_w(w), m_m(m), m_volta(dias),
          m_jornadas(m_volta.jornadas), m_quantas(m_volta.quantas), m_longa(m_volta.longa)
    {
        for (int k = 0; k < m_quantas; ++k)
            for (int u = 0; u < m && !m_tocada[m_jornadas[k].dia]; ++u)
                m_tocada[m_jornadas[k].dia] = perto(m_jornadas[k], w[u]);
        m_intervalos.resize(std::max(m - 1, 0));
        for (int j = 0; j + 1 < m; ++j)
            m_intervalos[j] = m_volta.intervalo(w[j], w[j + 1]);
        // Where a rest follows an open pair the punches past it up to the next rest decide (a rest
        // crossed only as a pair longer than the journey that pair opened at ends them, or than the
        // longest journey where it opened off every journey): an odd number, and the
        // first closes the pair, its late exit; an even number may pair among themselves, the exit
        // forgotten, as the measure finds nearer. A punch up to kRepetido after another counts
        // once where it can only be that one read twice (off every journey); near a journey it may
        // be a punch of its own, the number is not known and the measure decides.
        for (int k = 1; k < m; ++k) {
            if (m_intervalos[k - 1].aberto != TIntervalo::SaidaTardia)
                continue;
            int quantos = 1;
            bool certo = true;
            const TJornada *J = m_volta.jornadaDoPar(w[k - 1]);
            const qint64 limite = J ? J->ate - J->de : m_longa;
            for (int i = k; i + 1 < m && !fimDoBloco(i, limite); ++i) {
                const bool junto = w[i + 1] - w[i] <= kRepetido;
                quantos += !junto;
                certo = certo && !(junto && !(livre(w[i]) && livre(w[i + 1])));
            }
            m_intervalos[k - 1].cruzar = certo && quantos % 2;
        }
    }

    // The first punch held by day X or a later one (m_m: none).
    int PrimeiroDoDia(TBusca busca) const
    {
        if (busca == TBusca::Rapida)
            if (const std::optional<int> r = semEscolha())
                return *r;
        if (const std::optional<int> r = escolhida(true))
            return *r;
        return escolhida(false).value_or(m_m);
    }

private:
    using TJornada = TJornadasEmVolta::TJornada;
    static bool perto(const TJornada &J, qint64 p) { return TJornadasEmVolta::perto(J, p); }
    // Punch p comes near day k's journey.
    bool pertoDe(int k, qint64 p) const
    {
        const TFaixaDia &f = *m_dias[k];
        return f.jornada && perto({f.entrada, f.saida, k}, p);
    }
    // A rest whether the pair before it is open or not.
    static bool duro(const TIntervalos &iv)
    {
        return iv.fechado == TIntervalo::Descanso && iv.aberto == TIntervalo::Descanso;
    }
    // After punch i a rest no pair crosses, or one only a pair longer than limite would cross.
    bool fimDoBloco(int i, qint64 limite) const
    {
        const TIntervalos &iv = m_intervalos[i];
        return duro(iv) || (iv.fechado == TIntervalo::Descanso && iv.aberto == TIntervalo::SaidaTardia && m_w[i + 1] - m_w[i] > limite);
    }
    bool livre(qint64 p) const { return m_volta.livre(p); }
    // The day (0 .. kDias - 1) of punch u's date.
    int dataDe(int u) const { return static_cast<int>(m_w[u] / 1440 - m_primeiraData); }

    // The days run j .. e may go to, after day d: those whose journeys it comes near (none before
    // d); with none, the day of its first punch's date; and, each from a punch of its own date on
    // (pelaData), the working days whose journeys no punch comes near and, right after a late exit
    // across a rest, the day without a journey of the punch that follows it.
    int candidatos(int j, int e, int d, std::array<int, kDias> &t, std::array<bool, kDias> &pelaData) const
    {
        std::array<bool, kDias> toca{}, data{};
        bool algum = false;
        for (int k = 0; k < m_quantas; ++k)
            if (m_w[j] <= m_jornadas[k].ate + kAlcance && m_w[e] >= m_jornadas[k].de - kAlcance)
                toca[std::max(m_jornadas[k].dia, d)] = algum = true;
        if (!algum)
            toca[std::clamp(dataDe(j), d, kDias - 1)] = true;
        for (int u = j; u <= e; ++u)
            if (const int x = dataDe(u); x >= d && x < kDias && pelaSuaData(j, e, u))
                data[x] = true;
        int n = 0;
        for (int k = 0; k < kDias; ++k)
            if (toca[k] || data[k]) {
                pelaData[n] = !toca[k];
                t[n++] = k;
            }
        return n;
    }
    // The working day whose journey no punch comes near that run j .. e begins, when it opens on
    // that day's date with a pair whose entry comes near no journey and which overlaps none; else
    // -1.
    int diaProprio(int j, int e) const
    {
        if (e == j || !livre(m_w[j]) || m_intervalos[j].aberto == TIntervalo::Descanso)
            return -1;
        for (int k = 0; k < m_quantas; ++k)
            if (m_jornadas[k].de <= m_w[j + 1] && m_jornadas[k].ate >= m_w[j])
                return -1;
        const int x = dataDe(j);
        return x >= 0 && x < kDias && m_dias[x]->jornada && !m_tocada[x] ? x : -1;
    }
    // Whether punch u of the run from j may open a day of its own date there, coming near no
    // journey: a working day whose journey no punch comes near, or a day without a journey right
    // after a late exit across a rest, the run going on to no journey.
    bool pelaSuaData(int j, int e, int u) const
    {
        if (!livre(m_w[u]))
            return false;
        const int x = dataDe(u);
        if (x < 0 || x >= kDias)
            return false;
        if (m_dias[x]->jornada)
            return !m_tocada[x];
        // Right after a late exit (and the punches that read it twice).
        int k = u - 1;
        while (k > j && m_w[k] - m_w[k - 1] <= kRepetido)
            --k;
        if (k <= j || m_intervalos[k - 1].aberto != TIntervalo::SaidaTardia)
            return false;
        for (int i = k; i <= e; ++i) // the run goes on to no journey
            if (!livre(m_w[i]))
                return false;
        return true;
    }

    // Punch u comes right after a late exit across a rest (and the punches that read it twice), near
    // no journey, on the date of a day after day `dia` without a journey: the run goes on to that date
    // or a later day, never opening another pair on the day the late exit closed. Without guarda
    // (a window the guard leaves without any reading) it holds nowhere.
    bool aposSaidaTardia(int u, int dia, bool guarda) const
    {
        const int x = dataDe(u);
        if (!guarda || x <= dia || x >= kDias || m_dias[x]->jornada || !livre(m_w[u]))
            return false;
        int k = u - 1;
        while (k > 0 && m_w[k] - m_w[k - 1] <= kRepetido)
            --k;
        return k > 0 && m_intervalos[k - 1].aberto == TIntervalo::SaidaTardia;
    }

    // After punch e a rest when no pair is open, the early arrival of the next journey when one is:
    // that journey is not day `dia`'s, so a pair open on `dia` does not arrive for it.
    bool chegadaDeOutroDia(int e, int dia) const
    {
        if (m_intervalos[e].fechado != TIntervalo::Descanso)
            return false;
        for (int k = 0; k < m_quantas; ++k)
            if (m_jornadas[k].de > m_w[e])
                return m_jornadas[k].dia != dia;
        return false;
    }

    // A pair closed by punch u, the first after a rest: where no late exit may cross that rest it
    // counts as a pair left open.
    TMedida atravessar(int u) const
    {
        return {m_intervalos[u - 1].aberto == TIntervalo::Descanso ? 1 : 0, 0, 0, 0};
    }

    // Where the reading is plain: no punch comes within kRepetido of another, no rest depends on
    // whether a pair is open, every run goes to one day.
    std::optional<int> semEscolha() const
    {
        for (int j = 0; j + 1 < m_m; ++j)
            if (m_w[j + 1] - m_w[j] <= kRepetido || m_intervalos[j].fechado != m_intervalos[j].aberto)
                return std::nullopt;
        int ultimo = 0, primeiro = m_m;
        for (int j = 0; j < m_m;) {
            int e = j;
            while (e + 1 < m_m && m_intervalos[e].fechado == TIntervalo::Seguido)
                ++e;
            std::array<int, kDias> t;
            std::array<bool, kDias> pelaData;
            if (candidatos(j, e, ultimo, t, pelaData) != 1 || pelaData[0])
                return std::nullopt;
            ultimo = t[0];
            if (ultimo >= kAlvo && primeiro == m_m)
                primeiro = j;
            j = e + 1;
        }
        return primeiro;
    }

    // A state of the reading: the punches placed, the last day holding any, whether its pair is
    // open and whether its last punch was read twice.
    struct TEstado
    {
        TMedida c = kSemLeitura;
        int primeiro = -1; // the first punch of day X or later on the way here
    };
    static int indice(int j, int d, int p, int r) { return ((j * kDias + d) * 2 + p) * 2 + r; }

    // Of the readings the rule allows, the nearest (TMedida): runs read left to right; none when the
    // guards leave none.
    std::optional<int> escolhida(bool guarda) const
    {
        QVarLengthArray<TEstado, 1024> estados((m_m + 1) * kDias * 4);
        estados[indice(0, 0, 0, 0)].c = {};
        const auto relaxar = [&](int j, int d, int p, int r, const TMedida &c, int primeiro) {
            TEstado &s = estados[indice(j, d, p, r)];
            if (c < s.c)
                s = {c, primeiro};
        };
        for (int j = 0; j < m_m; ++j)
            for (int d = 0; d < kDias; ++d)
                for (int p = 0; p < 2; ++p)
                    for (int r = 0; r < 2; ++r) {
                        const TEstado s = estados[indice(j, d, p, r)];
                        if (s.c == kSemLeitura)
                            continue;
                        // The run from j ends at a rest; across one a late exit may cross it goes on.
                        for (int e = j; e < m_m; ++e) {
                            colocar(j, e, d, p, r, s, relaxar, guarda);
                            if (e + 1 < m_m && m_intervalos[e].fechado == TIntervalo::Descanso
                                && m_intervalos[e].aberto == TIntervalo::Descanso)
                                break;
                        }
                    }
        TEstado melhor;
        for (int d = 0; d < kDias; ++d)
            for (int p = 0; p < 2; ++p)
                for (int r = 0; r < 2; ++r) {
                    const TEstado &s = estados[indice(m_m, d, p, r)];
                    if (s.c == kSemLeitura)
                        continue;
                    const TMedida c = s.c + deixarAberto(*m_dias[d], p, m_w[std::max(m_m - 1 - r, 0)]);
                    if (c < melhor.c)
                        melhor = {c, s.primeiro};
                }
        if (melhor.c == kSemLeitura)
            return std::nullopt;
        return melhor.primeiro < 0 ? m_m : melhor.primeiro;
    }

    // The run j .. e placed after day d (its pair open: p; its last punch read twice: r): whole
    // on one day, or cut between the days it may go to, each punch an entry, an exit or, up to
    // kRepetido after the one before on the same day, that one read twice.
    template <class F>
    void colocar(int j, int e, int d, int p, int r, const TEstado &inicio, const F &relaxar, bool guarda) const
    {
        std::array<int, kDias> t;
        std::array<bool, kDias> pelaData;
        const int n = candidatos(j, e, d, t, pelaData);
        // Punch u may be the first of day t[s] in the run.
        const auto abre = [&](int s, int u) { return !pelaData[s] || (dataDe(u) == t[s] && pelaSuaData(j, e, u)); };
        // A run that opens with a pair near no journey, on the date of a working day whose journey
        // no punch comes near, begins that day.
        const int propria = diaProprio(j, e);
        // [day of t][pair open][last punch read twice]
        using TPassos = std::array<std::array<std::array<TEstado, 2>, 2>, kDias>;
        TPassos atual, proximo;
        const auto passar = [&](int s, int b, int q, const TEstado &de, const TMedida &custo, int u) {
            TEstado &x = proximo[s][b][q];
            const TMedida c = de.c + custo;
            if (c < x.c)
                x = {c, de.primeiro < 0 && t[s] >= kAlvo ? u : de.primeiro};
        };
        // The entry of the pair open before punch u: the punch before it, or the one before that
        // when it was read twice.
        const auto entrada = [&](int u, int q) { return m_w[u - 1 - q]; };
        for (int u = j; u <= e; ++u) {
            proximo = TPassos{};
            if (u == j) {
                for (int s = 0; s < n; ++s) {
                    const TFaixaDia &f = *m_dias[t[s]];
                    if (!abre(s, u) || (propria >= 0 && t[s] != propria))
                        continue;
                    if (t[s] == d) // the day before goes on with its pair: across a rest no late exit
                                   // crosses, a pair left open
                        passar(s, p ^ 1, 0, inicio,
                               p ? fecharPar(f, entrada(u, r), m_w[u], m_longa) + atravessar(u) : abrirPar(f, m_w[u]), u);
                    else
                        passar(s, 1, 0, inicio, deixarAberto(*m_dias[d], p, p ? entrada(u, r) : 0) + abrirPar(f, m_w[u]), u);
                }
            } else {
                const TIntervalos &iv = m_intervalos[u - 1];
                for (int s0 = 0; s0 < n; ++s0)
                    for (int a = 0; a < 2; ++a)
                        for (int q = 0; q < 2; ++q) {
                            const TEstado &de = atual[s0][a][q];
                            if (de.c == kSemLeitura)
                                continue;
                            const TIntervalo x = a ? iv.aberto : iv.fechado;
                            if (x == TIntervalo::Descanso)
                                continue;
                            const TFaixaDia &f = *m_dias[t[s0]];
                            // Up to kRepetido after the one before: that one read twice, or a punch
                            // of its own only as a break of a minute or two at its day's journey
                            // (never a pair with it) or as the start of another day's journey after
                            // the end of this one's.
                            const bool junto = m_w[u] - m_w[u - 1] <= kRepetido;
                            const bool gemeo = junto && !q;
                            if (gemeo)
                                passar(s0, a, 1, de, {}, u);
                            if (a && !gemeo)
                                passar(s0, 0, 0, de, fecharPar(f, entrada(u, q), m_w[u], m_longa), u);
                            if (x != TIntervalo::Seguido)
                                continue;
                            if (!a && (!gemeo || (pertoDe(t[s0], m_w[u - 1]) && pertoDe(t[s0], m_w[u])))
                                && !aposSaidaTardia(u, t[s0], guarda))
                                passar(s0, 1, 0, de, abrirPar(f, m_w[u]), u);
                            for (int s = s0 + 1; s < n; ++s)
                                if (abre(s, u) && !(junto && !(pertoDe(t[s0], m_w[u - 1]) && pertoDe(t[s], m_w[u]))))
                                    passar(s, 1, 0, de, deixarAberto(f, a, a ? entrada(u, q) : 0) + abrirPar(*m_dias[t[s]], m_w[u]), u);
                        }
            }
            atual = proximo;
        }
        for (int s = 0; s < n; ++s)
            for (int a = 0; a < 2; ++a)
                for (int q = 0; q < 2; ++q) {
                    const TEstado &x = atual[s][a][q];
                    if (x.c == kSemLeitura)
                        continue;
                    // The run ends at a rest, never before an open pair's late exit the evidence gives,
                    // nor before the next journey an open pair arrives early for, its own day's.
                    if (e + 1 < m_m
                        && (a ? (m_intervalos[e].aberto == TIntervalo::Seguido && !chegadaDeOutroDia(e, t[s]))
                                    || m_intervalos[e].cruzar
                              : m_intervalos[e].fechado == TIntervalo::Seguido))
                        continue;
                    relaxar(e + 1, t[s], a, q, x.c, x.primeiro);
                }
    }

    std::array<const TFaixaDia *, kDias> m_dias;
    qint64 m_primeiraData; // the Julian day of X - 3
    const qint64 *m_w;
    int m_m;
    TJornadasEmVolta m_volta;
    const std::array<TJornada, kDias> &m_jornadas;
    const int m_quantas;
    const qint64 m_longa; // the longest journey
    std::array<bool, kDias> m_tocada{}; // a punch comes near the day's journey
    QVarLengthArray<TIntervalos, 64> m_intervalos;
};

// The punches of marcas day f holds.
std::pair<QVector<qint64>::const_iterator, QVector<qint64>::const_iterator> pontosDe(const TFaixaDia &f,
                                                                                    const QVector<qint64> &marcas)
{
    const auto de = std::lower_bound(marcas.cbegin(), marcas.cend(), f.inicio);
    return {de, std::lower_bound(de, marcas.cend(), f.fim)};
}

// A pair closed by punch q right after punch p across a rest no late exit may cross counts as a
// pair left open (the search reads it so).
TMedida atravessa(const TJornadasEmVolta &volta, qint64 p, qint64 q)
{
    return {volta.intervalo(p, q).aberto == TIntervalo::Descanso ? 1 : 0, 0, 0, 0};
}

// Which of day f's punches it reads as the one before read twice: of its readings (each punch up to
// kRepetido after the one before either that one read twice or a punch of its own, never a pair
// with it), the nearest; a punch of its own where they are as near. Off every journey of the days
// around (volta) a punch up to kRepetido after another is always that one read twice.
QVector<qint64> repetidosDoDia(const TFaixaDia &f, const QVector<qint64> &marcas, const TJornadasEmVolta &volta)
{
    const auto [de, ate] = pontosDe(f, marcas);
    const int n = static_cast<int>(ate - de);
    bool algum = false;
    for (int u = 1; u < n && !algum; ++u)
        algum = de[u] - de[u - 1] <= kRepetido;
    if (!algum)
        return {};
    // [punch][pair open][read twice]: the measure and the state it came from.
    struct TPasso
    {
        TMedida c = kSemLeitura;
        int antes = -1;
    };
    QVector<std::array<TPasso, 4>> passos(n);
    passos[0][2].c = abrirPar(f, de[0]);
    for (int u = 1; u < n; ++u)
        for (int k = 0; k < 4; ++k) {
            const TPasso &x = passos[u - 1][k];
            if (x.c == kSemLeitura)
                continue;
            const int a = k / 2, q = k % 2;
            const auto passar = [&](int destino, const TMedida &custo) {
                TPasso &y = passos[u][destino];
                if (x.c + custo < y.c)
                    y = {x.c + custo, k};
            };
            const bool gemeo = de[u] - de[u - 1] <= kRepetido && !q;
            if (gemeo)
                passar(a * 2 + 1, {});
            if (!a && (!gemeo || (naJornada(f, de[u - 1]) && naJornada(f, de[u]))))
                passar(2, abrirPar(f, de[u]));
            else if (a && !gemeo)
                passar(0, fecharPar(f, de[u - 1 - q], de[u], volta.longa) + atravessa(volta, de[u - 1], de[u]));
        }
    const auto total = [&](int x) { return passos[n - 1][x].c + deixarAberto(f, x / 2, de[n - 1 - x % 2]); };
    int k = -1;
    for (int x = 0; x < 4; ++x)
        if (passos[n - 1][x].c != kSemLeitura && (k < 0 || total(x) < total(k)))
            k = x;
    QVector<qint64> r;
    for (int u = n - 1; u > 0; k = passos[u--][k].antes)
        if (k % 2)
            r.prepend(de[u]);
    return r;
}

// The reading of days (in a row, each with the journeys around it) as TMedida measures it: each
// day's punches paired in order from its first, those it reads twice counting nothing.
TMedida medirDias(const QVector<TFaixaDia> &dias, const QVector<TJornadasEmVolta> &voltas, const QVector<qint64> &marcas)
{
    TMedida r;
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const TFaixaDia &f = dias[i];
        const TJornadasEmVolta &volta = voltas[i];
        const auto [de, ate] = pontosDe(f, marcas);
        bool aberto = false;
        qint64 e = 0, antes = 0;
        for (auto p = de; p != ate; ++p) {
            if (f.Repetido(*p))
                continue;
            if (aberto) {
                r = r + fecharPar(f, e, *p, volta.longa) + atravessa(volta, antes, *p);
            } else {
                r = r + abrirPar(f, *p);
                e = *p;
            }
            aberto = !aberto;
            antes = *p;
        }
        r = r + deixarAberto(f, aberto, e);
    }
    return r;
}

// Each punch of days (in a row) as they read it: its day and its role ('E', 'S', or 'R' read
// twice).
struct TPapel
{
    int dia = -1;
    char papel = 'E';
    bool operator==(const TPapel &) const = default;
};
QHash<qint64, TPapel> papeis(const QVector<TFaixaDia> &dias, const QVector<qint64> &marcas)
{
    QHash<qint64, TPapel> r;
    for (int i = 0; i < dias.size(); ++i) {
        const auto [de, ate] = pontosDe(dias[i], marcas);
        int k = 0;
        for (auto p = de; p != ate; ++p)
            r.insert(*p, {i, dias[i].Repetido(*p) ? 'R' : k++ % 2 ? 'S' : 'E'});
    }
    return r;
}

// The day (its place in dias) one of whose closed pairs, no longer than longa, holds minute m
// strictly inside.
std::optional<int> dentroDePar(const QVector<TFaixaDia> &dias, const QVector<qint64> &marcas, qint64 m, qint64 longa)
{
    for (int i = 0; i < dias.size(); ++i) {
        const auto [de, ate] = pontosDe(dias[i], marcas);
        std::optional<qint64> entrada;
        for (auto p = de; p != ate; ++p) {
            if (dias[i].Repetido(*p))
                continue;
            if (!entrada) {
                entrada = *p;
            } else {
                if (*entrada < m && m < *p && *p - *entrada <= longa)
                    return i;
                entrada.reset();
            }
        }
    }
    return std::nullopt;
}

// Where day X = primeira + i begins once the punches are read: at the first punch the rule gives
// X (or a later day), the boundary from the schedules kept where no punch falls; from noon of the
// day before to noon of the day after, so that every day begins after the day two days before it
// (the schedules' boundaries lie within a day of X's midnight).
qint64 cortePelosPontos(const TEsqueleto &e, qsizetype i, const QVector<qint64> &marcas, TBusca busca)
{
    const QDate X = e.primeira.addDays(i);
    std::array<const TFaixaDia *, TLeituraPontos::kDias> dias;
    for (int k = 0; k < TLeituraPontos::kDias; ++k)
        dias[k] = &e.x[i - TLeituraPontos::kAlvo + k].faixa;
    const auto de = std::lower_bound(marcas.cbegin(), marcas.cend(), MinutoAbsoluto(X.addDays(-3), 0));
    const auto ate = std::lower_bound(de, marcas.cend(), MinutoAbsoluto(X.addDays(2), 0));
    const int m = static_cast<int>(ate - de);
    if (m == 0)
        return e.s[i];
    const int k =
        TLeituraPontos(dias, X.addDays(-TLeituraPontos::kAlvo).toJulianDay(), &*de, m).PrimeiroDoDia(busca);
    qint64 c = e.s[i];
    if (k > 0)
        c = std::max(c, de[k - 1] + 1);
    if (k < m)
        c = std::min(c, de[k]);
    return std::clamp(c, MinutoAbsoluto(X.addDays(-1), 720), MinutoAbsoluto(X.addDays(1), 720));
}

// The longest journey of the days around date i of the skeleton, as the reading of its punches
// sees them (i - 3 .. i + 1).
std::array<const TFaixaDia *, TLeituraPontos::kDias> diasEm(const TEsqueleto &e, qsizetype i)
{
    std::array<const TFaixaDia *, TLeituraPontos::kDias> dias;
    for (int k = 0; k < TLeituraPontos::kDias; ++k)
        dias[k] = &e.x[i - TLeituraPontos::kAlvo + k].faixa;
    return dias;
}
qint64 longaEm(const TEsqueleto &e, qsizetype i)
{
    return jornadaMaisLonga(diasEm(e, i));
}

// The days d1 .. d2 (within those the skeleton was made for) with the punches: where each day
// begins (a), kept in order, and the punches each reads twice.
void dividir(const TEsqueleto &e, const QDate &d1, const QDate &d2, const QVector<qint64> &marcas,
             QVector<TFaixaDia> &dias, QVector<std::exception_ptr> &erros, TBusca busca = TBusca::Rapida)
{
    const qsizetype i1 = e.primeira.daysTo(d1), i2 = e.primeira.daysTo(d2);
    Q_ASSERT(i1 >= 4 && i2 + 2 < e.x.size());
    QVector<qint64> a(i2 + 3, 0);
    for (qsizetype i = i1 - 1; i <= i2 + 1; ++i)
        a[i] = cortePelosPontos(e, i, marcas, busca);
    const auto inicio = [&](qsizetype i) { return std::max(a[i], a[i - 1]); };
    for (qsizetype i = i1; i <= i2; ++i) {
        TFaixaDia f = e.x[i].faixa;
        f.inicio = inicio(i);
        f.fim = inicio(i + 1);
        f.repetidos = repetidosDoDia(f, marcas, TJornadasEmVolta(diasEm(e, i)));
        dias.append(std::move(f));
        erros.append(e.x[i].erro);
    }
}

} // namespace

bool TFaixaDia::Repetido(qint64 momento) const
{
    return std::binary_search(repetidos.cbegin(), repetidos.cend(), momento);
}

bool LidoDuasVezes(const QString &tipo, bool repetido)
{
    return repetido || tipo.trimmed() == kTipoRepetido;
}

bool PontoConta(const QString &tipo, bool repetido)
{
    return tipo.trimmed() != u"D" && !LidoDuasVezes(tipo, repetido);
}

TJanelasPeriodo::TJanelasPeriodo(const QDate &d1, const QDate &d2, const TLeitorDatasJanela &datas,
                                 const QVector<qint64> &marcas, TBusca busca)
    : m_d1(d1)
{
    dividir(esqueleto(d1, d2, datas), d1, d2, marcas, m_dias, m_erros, busca);
}

const TFaixaDia &TJanelasPeriodo::Dia(const QDate &D) const
{
    const qint64 i = m_d1.daysTo(D);
    Q_ASSERT(i >= 0 && i < m_dias.size());
    if (m_erros[i])
        std::rethrow_exception(m_erros[i]);
    return m_dias[i];
}

std::pair<QDate, QDate> DiasMovidosPeloPonto(const QDate &P)
{
    // Where day X begins is read from the punches of the dates X - kAlvo .. X + kDias - kAlvo - 1,
    // and day X holds the minutes from where it begins to where X + 1 does, both kept after where
    // the day before begins.
    constexpr int antes = TLeituraPontos::kAlvo, depois = TLeituraPontos::kDias - TLeituraPontos::kAlvo - 1;
    return {P.addDays(-depois - 1), P.addDays(antes + 1)};
}

TFaixaDia FaixaDoDia(const QDate &D, const TLeitorDatasJanela &datas, const QVector<qint64> &marcas, TBusca busca)
{
    return TJanelasPeriodo(D, D, datas, marcas, busca).Dia(D);
}

TPontoDigitado PosicionarPontoDigitado(const QDate &D, int minuto, const TLeitorDatasJanela &datas,
                                       const QVector<qint64> &marcas)
{
    TPontoDigitado r;
    // The schedules once; each date tried with its punch among the others, read over the days
    // D - 2 .. D + 2 (D is index 2).
    const TEsqueleto e = esqueleto(D.addDays(-2), D.addDays(2), datas);
    const qsizetype iD = e.primeira.daysTo(D);
    const qint64 longa = longaEm(e, iD);
    QVector<TJornadasEmVolta> voltas;
    for (qsizetype i = iD - 2; i <= iD + 2; ++i)
        voltas.append(TJornadasEmVolta(diasEm(e, i)));
    const auto dividirCom = [&](const QVector<qint64> &com) {
        QVector<TFaixaDia> dias;
        QVector<std::exception_ptr> erros;
        dividir(e, D.addDays(-2), D.addDays(2), com, dias, erros);
        if (erros[2])
            std::rethrow_exception(erros[2]);
        return dias;
    };
    const QVector<TFaixaDia> agora = dividirCom(marcas);
    const TMedida linhaAgora = medirDias(agora.mid(2, 1), voltas.mid(2, 1), marcas);
    const QHash<qint64, TPapel> antes = papeis(agora, marcas);
    QVector<qint64> repetidosAgora;
    for (const TFaixaDia &f : agora)
        repetidosAgora += f.repetidos;
    // A time the row shows already is that punch typed again, unless the row then pairs nearer its
    // schedule (the entry or exit of a 24-hour shift beside its twin).
    std::optional<qint64> mostrada;
    // And whether the row leaves a pair open at its journey, at its last punch (ultima).
    int contam = 0;
    qint64 ultima = 0;
    for (auto [p, ate] = pontosDe(agora[2], marcas); p != ate; ++p) {
        if (!mostrada && *p % 1440 == minuto)
            mostrada = *p;
        if (!agora[2].Repetido(*p))
            ++contam, ultima = *p;
    }
    const bool aberta = contam % 2 && naJornada(agora[2], ultima);
    // Of the dates where the row shows it: where on one the row reads it, or the punch a minute or
    // two after it, twice, it is that punch typed again and only such dates, or one where it pairs
    // at the row's journey with the punch left open there (a 24-hour shift's exit a minute before
    // its entry's time), are weighed; then the one whose rows D - 1 .. D + 1 read nearest
    // (TMedida), then the one that leaves the days' other punches as they were read (each on its
    // day, an entry, an exit or read twice); the day's own date first, then the next.
    using TChave = std::tuple<int, int, qint64, qint64, int>;
    struct TCandidata
    {
        TChave chave;
        QDate data;
        bool gemea = false;
        bool fecha = false;
    };
    QVector<TCandidata> candidatas;
    bool naPropriaData = false;
    for (const int desvio : {0, 1, -1}) {
        const QDate data = D.addDays(desvio);
        const qint64 m = MinutoAbsoluto(data, minuto);
        const auto onde = std::lower_bound(marcas.cbegin(), marcas.cend(), m);
        if (onde != marcas.cend() && *onde == m) { // counted once: it would show nowhere new
            naPropriaData = naPropriaData || desvio == 0;
            continue;
        }
        // Within a pair another row holds (no longer than the longest journey), it is that row's.
        if (const std::optional<int> outro = dentroDePar(agora, marcas, m, longa); outro && *outro != 2) {
            if (desvio == 0)
                r.dia = D.addDays(*outro - 2);
            continue;
        }
        QVector<qint64> com = marcas;
        com.insert(onde - marcas.cbegin(), m);
        const QVector<TFaixaDia> dias = dividirCom(com);
        if (m < dias[2].inicio || m >= dias[2].fim) {
            if (desvio == 0) // the day that would hold it
                for (qsizetype i = 0; i < dias.size(); ++i)
                    if (m >= dias[i].inicio && m < dias[i].fim)
                        r.dia = D.addDays(i - 2);
            continue;
        }
        // A punch read twice before the time was typed stays read twice: the time typed never makes
        // it a punch of its own to pair with.
        // (Not where the new reading reads the punch next to it twice: one press is read twice once.)
        QVector<TFaixaDia> lidos = dias;
        for (qsizetype i = 0; i < lidos.size(); ++i) {
            TFaixaDia &f = lidos[i];
            for (const qint64 x : repetidosAgora) {
                if (x < f.inicio || x >= f.fim || f.Repetido(x))
                    continue;
                const auto onde = std::lower_bound(com.cbegin(), com.cend(), x);
                const bool vizinho = (onde != com.cbegin() && dias[i].Repetido(onde[-1]))
                                     || (onde + 1 != com.cend() && onde[1] - x <= kRepetido && dias[i].Repetido(onde[1]));
                if (!vizinho)
                    f.repetidos.insert(std::lower_bound(f.repetidos.begin(), f.repetidos.end(), x), x);
            }
        }
        const TMedida medida = medirDias(lidos.mid(1, 3), voltas.mid(1, 3), com);
        if (mostrada && !(medirDias(dias.mid(2, 1), voltas.mid(2, 1), com) < linhaAgora))
            continue;
        const QHash<qint64, TPapel> depois = papeis(dias, com);
        int mudados = 0;
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            mudados += !(depois.value(it.key()) == *it);
        const auto depoisDela = std::upper_bound(com.cbegin(), com.cend(), m);
        const bool gemea = dias[2].Repetido(m)
                           || (depoisDela != com.cend() && *depoisDela - m <= kRepetido && dias[2].Repetido(*depoisDela));
        bool fecha = false; // at the row's journey, a pair of the row holds it and the punch left open
        if (aberta && naJornada(dias[2], m)) {
            int k = 0;
            qint64 entrada = 0;
            for (auto [p, ate] = pontosDe(dias[2], com); !fecha && p != ate; ++p) {
                if (dias[2].Repetido(*p))
                    continue;
                if (k++ % 2 == 0)
                    entrada = *p;
                else
                    fecha = (entrada == m && *p == ultima) || (entrada == ultima && *p == m);
            }
        }
        candidatas.append({{medida.abertos, medida.longos, medida.desvio, medida.tempo, mudados}, data, gemea, fecha});
    }
    const bool gemea = std::any_of(candidatas.cbegin(), candidatas.cend(), [](const TCandidata &c) { return c.gemea; });
    const TCandidata *melhor = nullptr;
    for (const TCandidata &c : std::as_const(candidatas))
        if ((!gemea || c.gemea || c.fecha) && (!melhor || c.chave < melhor->chave))
            melhor = &c;
    if (melhor) {
        r.data = melhor->data;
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
