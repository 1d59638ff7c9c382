#include "timekeeping/ponto/diaponto.h"

#include "core/base/funcoesuteis.h"
#include "timekeeping/engine/fechamentodia.h"
#include "timekeeping/engine/somahoras.h"

#include <algorithm>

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

constexpr int kMargem = MargemFechamento; // the boundary's five minutes, as the register warns of them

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
// A break longer than this ends a journey: the longest break within one is two hours.
constexpr int kDescanso = 120;
// From this long before a day's first entry a punch is that day's arrival.
constexpr int kChegada = 60;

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

qint64 sobreposicao(qint64 de, qint64 ate, const TFaixaDia &dia)
{
    return dia.jornada ? std::max<qint64>(0, std::min(ate, dia.saida) - std::max(de, dia.entrada)) : 0;
}

// Where day X (b) begins against X - 1 (a) once the punches are read: inicioA, inicioB and
// inicioC are where X - 1, X and X + 1 begin from the schedules.
qint64 ajustar(const QDate &X, const TFaixaDia &a, const TFaixaDia &b, qint64 inicioA, qint64 inicioB,
               qint64 inicioC, const QVector<qint64> &marcas)
{
    const auto de = std::lower_bound(marcas.cbegin(), marcas.cend(), inicioA);
    const auto meio = std::lower_bound(de, marcas.cend(), inicioB);
    const auto ate = std::lower_bound(meio, marcas.cend(), inicioC);
    // A worked day off: from the first entry on its date that follows a rest after the day
    // before's journey, every pair before it closed. When that leaves the day off a pair open
    // at its end and a pair opened within the day before's journey is left open, that day's
    // exit was forgotten: the day off begins at the punch after it, when it follows a rest more
    // than a break after the day before's journey and leaves the day off whole.
    if (a.jornada && !b.jornada) {
        const qint64 data = MinutoAbsoluto(X, 0);
        const qsizetype i0 = de - marcas.cbegin(), n = ate - marcas.cbegin();
        const auto aposDescanso = [&](qsizetype i) {
            const qint64 p = marcas[i];
            return p >= data && p > a.saida && (i == 0 || p - marcas[i - 1] > kDescanso);
        };
        qsizetype e = i0;
        while (e < n && !aposDescanso(e))
            e += 2;
        if (e < n && (n - e) % 2 == 1)
            for (qsizetype i = i0 + 1; i < n; i += 2)
                if (aposDescanso(i) && marcas[i - 1] <= a.saida && marcas[i] - a.saida > kDescanso && (n - i) % 2 == 0)
                    return marcas[i];
        if (e < n)
            return marcas[e];
    }
    // A pair split between two days goes whole to one of them.
    if ((meio - de) % 2 == 1 && (ate - meio) % 2 == 1) {
        const qint64 entrada = *(meio - 1), saida = *meio;
        if (sobreposicao(entrada, saida, b) > sobreposicao(entrada, saida, a))
            return entrada;
        // Unless it is the next day's own first entry: from an hour before that entry on and nearer
        // it than the day before's last scheduled time, or nearer it than the punch after it. Not
        // when it comes within a break of the day before's journey and the punch after it is
        // nearer the entry: that one is the entry, this one the day before's overtime exit.
        const qint64 aEntrada = std::abs(saida - b.entrada);
        const std::optional<qint64> seguinte =
            meio + 1 < ate ? std::optional<qint64>(std::abs(*(meio + 1) - b.entrada)) : std::nullopt;
        const bool saidaDaVespera = a.jornada && saida - a.saida <= kDescanso && seguinte && *seguinte < aEntrada;
        if (b.jornada && !saidaDaVespera
            && ((saida >= b.entrada - kChegada && (!a.jornada || aEntrada < std::abs(saida - a.saida)))
                || (seguinte && *seguinte > aEntrada)))
            return inicioB;
        return saida + 1;
    }
    return inicioB;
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

// The days d1 .. d2 (within those the skeleton was made for) with the punches: where each cut
// falls once they are read (a), kept in order.
void dividir(const TEsqueleto &e, const QDate &d1, const QDate &d2, const QVector<qint64> &marcas,
             QVector<TFaixaDia> &dias, QVector<std::exception_ptr> &erros)
{
    const qsizetype i1 = e.primeira.daysTo(d1), i2 = e.primeira.daysTo(d2);
    Q_ASSERT(i1 >= 4 && i2 + 2 < e.x.size());
    QVector<qint64> a(i2 + 3, 0);
    for (qsizetype i = i1 - 1; i <= i2 + 1; ++i)
        a[i] = ajustar(e.primeira.addDays(i), e.x[i - 1].faixa, e.x[i].faixa, e.s[i - 1], e.s[i], e.s[i + 1], marcas);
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

namespace {

// How far a day's punches pair from its schedule: each, an entry or an exit by its place, from
// the nearest scheduled time of its kind.
qint64 desvioDoHorario(const TFaixaDia &f, const QVector<qint64> &marcas)
{
    qint64 r = 0;
    int i = 0;
    for (auto p = std::lower_bound(marcas.cbegin(), marcas.cend(), f.inicio); p != marcas.cend() && *p < f.fim; ++p, ++i) {
        std::optional<qint64> menor;
        for (int j = 0; j < f.quantosTempos; ++j)
            if (f.tempoEntrada[j] == (i % 2 == 0) && (!menor || std::abs(*p - f.tempos[j]) < *menor))
                menor = std::abs(*p - f.tempos[j]);
        r += menor.value_or(0);
    }
    return r;
}

} // namespace

TPontoDigitado PosicionarPontoDigitado(const QDate &D, int minuto, const TLeitorDatasJanela &datas,
                                       const QVector<qint64> &marcas)
{
    TPontoDigitado r;
    // The schedules once; each date tried with its punch among the others.
    const TEsqueleto e = esqueleto(D.addDays(-2), D.addDays(2), datas);
    std::optional<qint64> melhor; // how far the chosen one's day pairs from its schedule
    for (const int desvio : {0, 1, -1}) {
        const QDate data = D.addDays(desvio);
        const qint64 m = MinutoAbsoluto(data, minuto);
        const auto onde = std::lower_bound(marcas.cbegin(), marcas.cend(), m);
        if (onde != marcas.cend() && *onde == m) { // counted once: it would show nowhere new
            if (desvio == 0)
                r.repetido = true;
            continue;
        }
        QVector<qint64> com = marcas;
        com.insert(onde - marcas.cbegin(), m);
        QVector<TFaixaDia> dia;
        QVector<std::exception_ptr> erro;
        dividir(e, D, D, com, dia, erro);
        if (erro.first())
            std::rethrow_exception(erro.first());
        if (m < dia.first().inicio || m >= dia.first().fim) {
            if (desvio == 0) { // the day that would hold it
                QVector<TFaixaDia> perto;
                dividir(e, D.addDays(-2), D.addDays(2), com, perto, erro);
                for (qsizetype i = 0; i < perto.size(); ++i)
                    if (m >= perto[i].inicio && m < perto[i].fim)
                        r.dia = D.addDays(i - 2);
            }
            continue;
        }
        const qint64 d = desvioDoHorario(dia.first(), com);
        if (!melhor || d < *melhor) {
            melhor = d;
            r.data = data;
        }
    }
    if (r.data.isValid()) {
        r.dia = D;
        r.repetido = false;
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
