/*
 * Decides whether a clock's user and an employee are one person by PIS, CPF and name. It hands out
 * free user codes on one clock during a send and finds the templates a clock lacks. It also words
 * the message lines for users moved to another code. TCodigosNoRelogio keeps state between calls,
 * so every Realocar of one send must go through the same object, or codes already given in that
 * send would be handed out again.
 */
#include "devices/model/usuariosnorelogio.h"

#include "core/base/documentos.h"

namespace {

// A PIS or CPF as the number it is: clocks give them back without mask or leading zeros.
QString NumeroDocumento(const QString &texto)
{
    const QString d = Digitos(texto);
    qsizetype i = 0;
    // Leading zeros are dropped, so "00123" and "123" give the same number, and an all-zero text
    // gives an empty string, which the callers read as no document.
    while (i < d.size() && d.at(i) == u'0')
        ++i;
    return d.mid(i);
}

} // namespace

bool DocumentoDivergente(const TPessoaComparada &a, const TPessoaComparada &b)
{
    const auto difere = [](const QString &x, const QString &y) {
        const QString dx = NumeroDocumento(x), dy = NumeroDocumento(y);
        // A missing document on either side is never a difference; only two present, unequal
        // numbers diverge.
        return !dx.isEmpty() && !dy.isEmpty() && dx != dy;
    };
    return difere(a.PIS, b.PIS) || difere(a.CPF, b.CPF);
}

bool MesmaPessoa(const TPessoaComparada &funcionario, const TPessoaComparada &relogio)
{
    if (DocumentoDivergente(funcionario, relogio))
        return false;
    const QString deles[] = {NumeroDocumento(funcionario.PIS), NumeroDocumento(funcionario.CPF)};
    // A clock document equal to either of the employee's documents matches, so a PIS held in the
    // other field still links them.
    for (const QString &d : {NumeroDocumento(relogio.PIS), NumeroDocumento(relogio.CPF)})
        if (!d.isEmpty() && (d == deles[0] || d == deles[1]))
            return true;
    const QString nome = funcionario.Nome.simplified();
    return !nome.isEmpty() && nome.compare(relogio.Nome.simplified(), Qt::CaseInsensitive) == 0;
}

TCodigosNoRelogio::TCodigosNoRelogio(const QHash<qint64, QString> &doRelogio, const QSet<qint64> &reservados,
                                     qint64 maior)
    : m_doRelogio(doRelogio)
    , m_reservados(reservados)
    , m_maior(maior)
{
    for (auto it = doRelogio.cbegin(); it != doRelogio.cend(); ++it)
        m_ocupados.insert(it.key());
}

std::optional<TRealocadoNoRelogio> TCodigosNoRelogio::Realocar(const QString &usuario, qint64 codigo)
{
    if (codigo <= 0)
        return std::nullopt;
    if (!m_ocupados.contains(codigo)) {
        m_ocupados.insert(codigo);
        return std::nullopt;
    }
    // m_proximo only grows, so each search resumes where the last stopped; e.g. with 1 and 2 taken
    // and 3 reserved, the first move gets 4 and the next search starts at 5.
    while (m_proximo <= m_maior && (m_ocupados.contains(m_proximo) || m_reservados.contains(m_proximo)))
        ++m_proximo;
    if (m_proximo > m_maior)
        return std::nullopt;
    m_ocupados.insert(m_proximo);
    // A taken code absent from the clock's list was given earlier in this send, hence the fallback
    // occupant text.
    return TRealocadoNoRelogio{usuario, codigo, m_proximo++,
                               m_doRelogio.value(codigo, QStringLiteral("outro funcionário deste envio"))};
}

QStringList DigitaisQueFaltam(const QStringList &noRelogio, const QStringList &enviadas, Qt::CaseSensitivity cs)
{
    const auto chave = [cs](const QString &d) { return cs == Qt::CaseSensitive ? d.trimmed() : d.trimmed().toLower(); };
    QSet<QString> vistas;
    for (const QString &d : noRelogio)
        vistas.insert(chave(d));
    QStringList r;
    for (const QString &d : enviadas)
        if (!vistas.contains(chave(d))) {
            // Adding each sent key to vistas also drops repeats within enviadas, keeping the first
            // occurrence.
            vistas.insert(chave(d));
            r << d;
        }
    return r;
}

QStringList DescreverRealocados(const QList<TRealocadoNoRelogio> &realocados)
{
    QStringList r;
    for (const TRealocadoNoRelogio &x : realocados)
        r << QStringLiteral("%1: o código %2 no relógio é de outra pessoa (%3), que ficou como estava; %1 foi "
                            "cadastrado(a) no relógio com o código %4.")
                 .arg(x.Usuario)
                 .arg(x.CodigoAnterior)
                 .arg(x.Ocupante)
                 .arg(x.Codigo);
    return r;
}
