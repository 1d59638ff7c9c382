/*
 * Computes the weekly paid rest. Absence rows are merged per date and kept in date order. Each
 * in-period date on the configured last weekday closes a week, whose earlier absences are weighed
 * against the allowance. Holidays in the period may then add their schedule's load. Parameters and
 * schedules come from the caller's per-date callbacks: without them a default parameter set is
 * used and holidays add nothing.
 */
#include "timekeeping/engine/dsr.h"
#include "timekeeping/engine/somahoras.h"
#include <algorithm>
#include <cstdlib>

int HoraEmMinutos(const QString &texto)
{
    const qsizetype dois = texto.indexOf(u':');
    bool okH = false, okM = false;
    const QString horas = dois >= 0 ? texto.left(dois).trimmed() : QString();
    const int h = horas.toInt(&okH);
    const int m = dois >= 0 ? texto.mid(dois + 1, 2).toInt(&okM) : 0;
    if (!okH || !okM)
        throw ErroApuracao(QStringLiteral("Hora inválida: \"%1\"").arg(texto));
    // The sign is taken from the text, not from h, because "-0:30" reads h as 0 yet must give -30.
    const int total = std::abs(h) * 60 + m;
    return horas.startsWith(u'-') ? -total : total;
}

namespace {

bool AnoValido(int ano)
{
    // A year of 0 or below marks a holiday repeated every year.
    return ano > 0;
}

// "Terça"/"Terca", "Sábado"/"Sabado": the weekday index of a name, -1 when none.
int IndiceNomeDia(const QString &nome)
{
    QString n = nome.trimmed().toLower();
    n.replace(u'ç', u'c');
    n.replace(u'á', u'a');
    for (int i = 0; i < 7; ++i)
        if (n == NomeTipoDia(i))
            return i;
    return -1;
}

} // namespace

QVector<TFeriadoData> FeriadosNoPeriodo(const QVector<TFeriadoCadastro> &feriados, const QDate &inicio,
                                        const QDate &fim)
{
    QVector<TFeriadoData> r;
    // An invalid or reversed range yields no holidays.
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return r;
    for (const TFeriadoCadastro &c : feriados) {
        const int primeiro = AnoValido(c.ano) ? c.ano : inicio.year();
        const int ultimo = AnoValido(c.ano) ? c.ano : fim.year();
        for (int ano = primeiro; ano <= ultimo; ++ano) {
            // A yearly 29 February gives an invalid date in common years and is skipped there.
            const QDate d(ano, c.mes, c.dia);
            if (d.isValid() && d >= inicio && d <= fim)
                r.append({d, c.descricao});
        }
    }
    // A stable sort keeps register order among holidays on the same date.
    std::stable_sort(r.begin(), r.end(), [](const TFeriadoData &a, const TFeriadoData &b) { return a.data < b.data; });
    return r;
}

bool EhFeriado(const QVector<TFeriadoCadastro> &feriados, const QDate &data, QString *descricao)
{
    for (const TFeriadoCadastro &c : feriados) {
        // The first matching register row wins; its description is the one reported.
        if (c.dia == data.day() && c.mes == data.month() && (!AnoValido(c.ano) || c.ano == data.year())) {
            if (descricao)
                *descricao = c.descricao;
            return true;
        }
    }
    if (descricao)
        descricao->clear();
    return false;
}

TResultadoDSR CalcularDSR(const TEntradaDSR &entrada)
{
    TResultadoDSR r;
    // The result stays all zero.
    if (entrada.possuiEscalonamento)
        return r; // no weekly rest for employees on a rotation

    // The absences summed per date, in date order (the rows usually come sorted already).
    std::vector<std::pair<QDate, int>> faltas;
    faltas.reserve(entrada.linhas.size());
    for (const TLinhaDSR &l : entrada.linhas)
        faltas.emplace_back(l.data, l.fa);
    auto porData = [](const std::pair<QDate, int> &a, const std::pair<QDate, int> &b) { return a.first < b.first; };
    if (!std::is_sorted(faltas.begin(), faltas.end(), porData))
        std::stable_sort(faltas.begin(), faltas.end(), porData);
    // Rows on one date collapse into the first, e.g. (d, 30) and (d, 15) become (d, 45).
    size_t n = 0;
    for (size_t i = 0; i < faltas.size(); ++i) {
        if (n > 0 && faltas[n - 1].first == faltas[i].first)
            faltas[n - 1].second += faltas[i].second;
        else
            faltas[n++] = faltas[i];
    }
    faltas.resize(n);

    static const TParametros semParametros;
    auto parametros = [&](const QDate &d) -> const TParametros & {
        return entrada.parametroNaData ? entrada.parametroNaData(d) : semParametros;
    };

    // Starts at fim, so the closing parameter lookup uses fim when no row lies in the period.
    QDate ultimaData = entrada.fim;
    // The week's last day is read again only when its text changes.
    QString lido;
    // Starts at -1 from the empty name, so while the set's last-day text is blank no week ever
    // closes.
    int ultimoDiaSemana = IndiceNomeDia(lido);
    for (size_t i = 0; i < faltas.size(); ++i) {
        const QDate data = faltas[i].first;
        if (data < entrada.inicio || data > entrada.fim)
            continue;
        ultimaData = data;
        const TParametros &p = parametros(data);
        if (p.dsr_ultimodiadasemana != lido) {
            lido = p.dsr_ultimodiadasemana;
            ultimoDiaSemana = IndiceNomeDia(p.dsr_ultimodiadasemana);
        }
        if (ultimoDiaSemana != IndiceDiaSemana(data) || !entrada.contrato.ForaDoContrato(data).isEmpty())
            continue;
        int faltaSemana = 0;
        // The scan runs backward over sorted rows and stops at the first one older than six days
        // before the closing day.
        const QDate inicioSemana = data.addDays(-6);
        for (size_t s = i; s > 0 && faltas[s - 1].first >= inicioSemana; --s)
            faltaSemana += faltas[s - 1].second;
        const int somar = SomaHorasMinutos(p.dsr_somarhoras);
        const QString &permitido = p.dsr_descontaraofaltarnasemana;
        const int minutosPermitidos =
            (QStringView(permitido).trimmed().isEmpty() || HoraEmBranco(permitido)) ? 0 : HoraEmMinutos(permitido);
        if (minutosPermitidos < faltaSemana)
            r.perdido += somar;
        // A week is credited even when lost; total subtracts the loss afterwards, unless vacation
        // excludes the credit.
        if (!(p.naosomardsremdiasdeferias && entrada.ferias.contains(data)))
            r.creditado += somar;
    }

    // Each holiday by the set in force on its own day, as its schedule is.
    for (const TFeriadoData &fd : FeriadosNoPeriodo(entrada.feriados, entrada.inicio, entrada.fim)) {
        if (!parametros(fd.data).dsr_contarnosferiados || entrada.ferias.contains(fd.data)
            || !entrada.contrato.ForaDoContrato(fd.data).isEmpty())
            continue;
        const THorario *h = entrada.horarioNaData ? entrada.horarioNaData(fd.data) : nullptr;
        if (!h)
            continue;
        const THorarioTipoDia &dia = h->Dia(fd.data);
        const int chcan = SomaHorasMinutos(dia.chcan);
        // The holiday adds the day kind's chcan, falling back to chn when chcan is zero.
        r.creditado += chcan != 0 ? chcan : SomaHorasMinutos(dia.chn);
    }
    const TParametros &p = parametros(ultimaData);
    // The closing set decides whether the sheet shows only the loss or credit minus loss.
    r.total = p.espelho_mostrardsrdescontar ? r.perdido : r.creditado - r.perdido;
    return r;
}
