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

std::optional<TJanelaDia> JanelaPropria(const QDate &D, const THorariosJanela &h)
{
    const std::optional<int> hf = h.fechamento ? HoraDaJanela(h.fechamento->Dia(D).horabasedia) : std::nullopt;
    if (!hf || !h.dia)
        return std::nullopt;
    const std::optional<int> hn = HoraDaJanela(h.dia->Dia(D.addDays(1)).horabasedia);
    const std::optional<int> e1 = HoraDaJanela(h.dia->Dia(D).ent[0]);
    return hn && e1 ? JanelaDoDia(D, *hf, *hn, *e1) : JanelaPadrao(D);
}

TJanelaDia LimitarJanela(const QDate &D, const TJanelaDia &propria,
                         const std::function<THorariosJanela(const QDate &)> &horarios)
{
    qint64 inicio = propria.inicio();
    for (int d = 1; d <= 2; ++d) {
        const QDate antes = D.addDays(-d);
        std::optional<TJanelaDia> j;
        try {
            j = JanelaPropria(antes, horarios(antes));
        } catch (const ErroConversao &) {
            // That day stops its own computation; it bounds nothing here.
        }
        if (j)
            inicio = std::max(inicio, j->fim());
    }
    // It may begin after it ends: the day then holds no punch.
    return inicio == propria.inicio() ? propria : deMinutos(inicio, propria.fim());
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
        // The latest start wins; equal starts keep the first row read.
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

QVector<TPontoMarcado> PontosDaJanela(const QVector<TPontoMarcado> &ordenados, const TJanelaDia &janela)
{
    const qint64 ini = janela.inicio();
    const qint64 fim = janela.fim();
    auto a = std::lower_bound(ordenados.cbegin(), ordenados.cend(), ini,
                              [](const TPontoMarcado &p, qint64 v) { return p.momento() < v; });
    QVector<TPontoMarcado> r;
    for (; a != ordenados.cend() && a->momento() <= fim; ++a)
        r.append(*a);
    return r;
}
