/*
 * Helpers for the engine's plain types. They cover contract bounds, weekday indexes and names, and
 * the hour-bank rows, where MovimentaDia and MinutosDebitoFalta both filter with SoInforma and
 * read each saldohora through MinutosSaldoHora. The strict time readers throw ErroApuracao.
 * LerHoraDoDia relies on MinutosDoDia, and LerDuracao has its own parser that accepts hours past
 * 24 and a leading "-".
 */
#include "timekeeping/engine/tipos.h"
#include "timekeeping/engine/somahoras.h"

#include <algorithm>
#include <cstdlib>

const QString kSemHorarioEmVigor = QStringLiteral("Sem horário em vigor");

TContrato TContrato::DoCadastro(const QDate &dataadmissao, const QDate &datademissao, bool demitido)
{
    // The dismissal date bounds the contract only when demitido is set; otherwise the invalid date
    // leaves the end open.
    return {dataadmissao, demitido ? datademissao : QDate()};
}

QString TContrato::ForaDoContrato(const QDate &data) const
{
    // Both bounds are inclusive: the admission and dismissal dates themselves return an empty
    // text.
    if (admissao.isValid() && data < admissao)
        return QStringLiteral("Não Admitido");
    if (demissao.isValid() && data > demissao)
        return QStringLiteral("Demitido");
    return QString();
}

int IndiceDiaSemana(const QDate &data)
{
    // Sunday's 7 becomes 0 and Monday..Saturday keep 1..6, which matches TTipoDia's order.
    return data.dayOfWeek() % 7; // Qt: 1 = Monday .. 7 = Sunday
}

QString NomeTipoDia(int indice)
{
    static const char *const nomes[8] = {"domingo", "segunda", "terca",  "quarta",
                                         "quinta",  "sexta",   "sabado", "feriado"};
    // Any index outside 0..7 gives an empty text.
    return (indice >= 0 && indice < 8) ? QString::fromLatin1(nomes[indice]) : QString();
}

QString NomeCurtoDia(const QDate &data)
{
    static const QString nomes[7] = {QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                                     QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                                     QStringLiteral("Sáb")};
    return data.isValid() ? nomes[IndiceDiaSemana(data)] : QString();
}

bool SoInforma(const TLinhaBancoHoras &b)
{
    // A row with semBanco always informs. Otherwise a justified row informs unless it is the debit
    // of an absence that discounts the bank.
    return b.semBanco || (!b.faltaDescontaBanco && b.justificado);
}

bool MovimentaDia(const QVector<TLinhaBancoHoras> &linhas)
{
    return std::any_of(linhas.cbegin(), linhas.cend(), [](const TLinhaBancoHoras &b) {
        // A row counts only when it neither informs nor is a payroll adjustment, and when its
        // saldohora reads as nonzero.
        return !SoInforma(b) && !b.acertofolhapagamento && MinutosSaldoHora(b.saldohora) != 0;
    });
}

int MinutosDebitoFalta(const QVector<TLinhaBancoHoras> &linhas)
{
    int minutos = 0;
    for (const TLinhaBancoHoras &b : linhas)
        if (b.faltaDescontaBanco && !SoInforma(b) && b.operacao != QLatin1String("+"))
            minutos += std::abs(MinutosSaldoHora(b.saldohora));
    return minutos;
}

int MinutosSaldoHora(const QString &saldohora)
{
    const QString t = saldohora.trimmed();
    QStringView digitos = t;
    const bool negativo = digitos.startsWith(u'-');
    if (negativo)
        digitos = digitos.mid(1);
    // "0130" is 90 and "-0130" is -90. The minutes are not checked against 59 ("0175" is 135), and
    // "01:30" falls through to SomaHorasMinutos.
    if (digitos.size() == 4) {
        bool numerico = true;
        for (QChar c : digitos)
            numerico = numerico && c >= u'0' && c <= u'9';
        if (numerico) {
            const int m = digitos.left(2).toInt() * 60 + digitos.mid(2).toInt();
            return negativo ? -m : m;
        }
    }
    return SomaHorasMinutos(t);
}

namespace {

[[noreturn]] void HoraInvalida(const QString &texto)
{
    throw ErroApuracao(QStringLiteral("Hora inválida: \"%1\"").arg(texto));
}

// ASCII digits only (no Arabic-Indic or full-width ones); -1 when empty or anything else.
int Numero(QStringView t)
{
    // Six digits at most keep n within 999999.
    if (t.isEmpty() || t.size() > 6)
        return -1;
    int n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

int LerHoraDoDia(const QString &texto)
{
    const std::optional<int> m = MinutosDoDia(texto);
    if (!m)
        HoraInvalida(texto);
    return *m;
}

int LerDuracao(const QString &texto)
{
    // Only minute tens up to 5 take the fast path, so "12:60" falls through and throws at the m >
    // 59 check.
    if (const int simples = HoraSimples(texto); simples >= 0 && texto[3] <= u'5')
        return simples;
    if (HoraEmBranco(texto) || QStringView(texto).trimmed().isEmpty())
        return 0;
    QStringView t = QStringView(texto).trimmed();
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t = t.mid(1);
    // hh:mm or hh:mm:ss, read in place.
    const qsizetype p1 = t.indexOf(u':');
    if (p1 < 0)
        HoraInvalida(texto);
    const qsizetype p2 = t.indexOf(u':', p1 + 1);
    if (p2 >= 0 && t.indexOf(u':', p2 + 1) >= 0)
        HoraInvalida(texto);
    const QStringView horas = t.left(p1);
    const QStringView minutos = p2 < 0 ? t.mid(p1 + 1) : t.mid(p1 + 1, p2 - p1 - 1);
    // The minutes need exactly two digits, while the hours may have 1 to 6 digits and pass 24:
    // "36:15" is 2175. Empty hours throw.
    if (minutos.size() != 2)
        HoraInvalida(texto);
    const int h = Numero(horas);
    const int m = Numero(minutos);
    if (h < 0 || m < 0 || m > 59)
        HoraInvalida(texto);
    if (p2 >= 0) {
        const QStringView segundos = t.mid(p2 + 1);
        // Seconds must be two digits up to 59 and are then dropped: "-01:30:15" is -90.
        if (segundos.size() != 2 || Numero(segundos) < 0 || Numero(segundos) > 59)
            HoraInvalida(texto);
    }
    return negativo ? -(h * 60 + m) : h * 60 + m;
}
