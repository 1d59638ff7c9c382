#include "timekeeping/ponto/diaponto.h"

#include "core/base/funcoesuteis.h"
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

constexpr int kMargem = 5; // the boundary's five minutes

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
    if (Hf > E1 && C >= 1440) // closes just after midnight
        return deMinutos(base + (Hn + kMargem) % 1440, base + C);
    if (Hf <= E1) // opens the day: runs to the same hour of the next day
        return deMinutos(base + C, base + 1440 + Hf);
    // Closes the day in the evening: the day began at the same hour of the day before.
    return deMinutos(base - 1440 + C, base + Hf);
}

TJanelaDia JanelaPadrao(const QDate &D)
{
    const int h = 23 * 60 + 59;
    return JanelaDoDia(D, h, h, 0);
}

namespace {

// What one date contributes to the division of time: its own window and, on a working day with
// a first entry, its scheduled journey in absolute minutes.
struct TDataDividida
{
    TFaixaDia faixa; // without inicio and fim yet
    bool jornada = false;
    qint64 j0 = 0, j1 = 0;
    std::exception_ptr erro;
};

// The journey's times in schedule order, each at its first occurrence at or after the one before
// (the first at or after the window's start). A time that is not one is passed over: the
// journey only places the cut between two days.
void jornadaDoDia(TDataDividida &d, const THorarioTipoDia &dia)
{
    qint64 t = d.faixa.propria.inicio();
    bool primeiro = true;
    for (int i = 0; i < 4; ++i)
        for (const QString &texto : {dia.ent[i], dia.sai[i]}) {
            const QString hora = SemBrancos(texto);
            const std::optional<int> m = hora.size() == 5 ? MinutosDoDia(hora) : std::nullopt;
            if (!m)
                continue;
            const qint64 proximo = t + (*m - t % 1440 + 1440) % 1440;
            if (primeiro)
                d.j0 = proximo;
            primeiro = false;
            t = d.j1 = proximo;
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
    try {
        const std::optional<int> hf = f.horarios.fechamento ? HoraDaJanela(f.horarios.fechamento->Dia(X).horabasedia)
                                                            : std::nullopt;
        if (!hf) {
            f.avisos << DiaSemana(X, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!");
            return d;
        }
        const QDate N = X.addDays(1);
        const std::optional<int> hn = HoraDaJanela(f.horarios.dia->Dia(N).horabasedia);
        const std::optional<int> e1 = HoraDaJanela(f.horarios.dia->Dia(X).ent[0]);
        if (!hn)
            f.avisos << DiaSemana(N, QStringLiteral("T")) + QStringLiteral(" sem Hora de Fechamento Cadastrada!");
        if (!e1 && f.trabalha)
            f.avisos << DiaSemana(X, QStringLiteral("T")) + QStringLiteral(" sem Hora de Entrada 1 Cadastrada!");
        f.temFechamento = true;
        if (hn && e1)
            f.propria = JanelaDoDia(X, *hf, *hn, *e1);
        d.jornada = f.trabalha && e1;
        if (d.jornada)
            jornadaDoDia(d, f.horarios.dia->Dia(X));
    } catch (const ErroConversao &) {
        // The day itself stops on it; to its neighbours it is a day without a boundary.
        d.erro = std::current_exception();
    }
    return d;
}

// Where day D (b) begins against day D - 1 (a).
qint64 corte(const QDate &D, const TDataDividida &a, const TDataDividida &b)
{
    const qint64 fimA = a.faixa.propria.fim(), inicioB = b.faixa.propria.inicio();
    qint64 c = fimA + 1;
    if (a.jornada && b.jornada) // between the windows' ends, after the minute halfway between the journeys
        c = std::min(std::clamp((a.j1 + b.j0) / 2 + 1, std::min(inicioB, fimA + 1), std::max(inicioB, fimA + 1)), b.j0);
    else if (b.jornada && fimA > inicioB)
        c = inicioB;
    // No window of a schedule anyone works reaches past these bounds (an entry from 23:55 on with
    // its boundary at or after it, or a boundary before 00:04 after the entry, would): within them
    // every day begins after the day two days before it, so the days' starts stay in order.
    return std::clamp(c, MinutoAbsoluto(D.addDays(-1), 5), MinutoAbsoluto(D.addDays(1), 4));
}

} // namespace

TJanelasPeriodo::TJanelasPeriodo(const QDate &d1, const QDate &d2, const TLeitorDatasJanela &datas)
    : m_d1(d1)
{
    // Dates d1 - 2 .. d2 + 1: the cuts d1 - 1 .. d2 + 1.
    QVector<TDataDividida> x;
    for (QDate X = d1.addDays(-2); X <= d2.addDays(1); X = X.addDays(1))
        x.append(dividirData(X, datas(X)));
    QVector<qint64> c(x.size(), 0); // c[i]: where date i begins against date i - 1
    for (qsizetype i = 1; i < x.size(); ++i)
        c[i] = corte(d1.addDays(i - 2), x[i - 1], x[i]);
    const auto inicio = [&](qsizetype i) { return std::max(c[i], c[i - 1]); };
    for (qsizetype i = 2; i + 1 < x.size(); ++i) {
        TFaixaDia f = std::move(x[i].faixa);
        f.inicio = inicio(i);
        f.fim = inicio(i + 1);
        m_dias.append(std::move(f));
        m_erros.append(x[i].erro);
    }
}

const TFaixaDia &TJanelasPeriodo::Dia(const QDate &D) const
{
    const qint64 i = m_d1.daysTo(D);
    Q_ASSERT(i >= 0 && i < m_dias.size());
    if (m_erros[i])
        std::rethrow_exception(m_erros[i]);
    return m_dias[i];
}

TFaixaDia FaixaDoDia(const QDate &D, const TLeitorDatasJanela &datas)
{
    return TJanelasPeriodo(D, D, datas).Dia(D);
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
