/*
 * Builds SQL filter conditions from user choices and parses typed filter text into values. kTextos
 * pairs each comparison operator with the text reports store, and OperadorFiltro and
 * TextoOperadorFiltro read it in each direction. CondicaoSql writes one condition on a column of
 * the statement that SqlFiltrado wraps under the alias AliasFiltro, using a ":name" parameter
 * whose value ValorParametro supplies. The caller joins the conditions and binds the values.
 */
#include "core/dados/filtrosql.h"

#include "core/base/erros.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// Verdadeiro, Falso and Nenhum have no entry, so TextoOperadorFiltro gives an empty string for
// them.
const std::array<std::pair<TOperadorFiltro, const char *>, 8> kTextos = {{
    {TOperadorFiltro::Igual, "Igual"},
    {TOperadorFiltro::Diferente, "Diferente"},
    {TOperadorFiltro::Maior, "Maior"},
    {TOperadorFiltro::Menor, "Menor"},
    {TOperadorFiltro::MaiorIgual, "Maior ou Igual"},
    {TOperadorFiltro::MenorIgual, "Menor ou Igual"},
    {TOperadorFiltro::Contem, "Contém"},
    {TOperadorFiltro::NaoContem, "Não Contém"},
}};

// A column name as the statement spells it, quoted as an identifier.
QString identificador(const QString &nome)
{
    QString n = nome;
    // Doubling each quote keeps the name a single identifier: ab"c becomes "ab""c".
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

TOperadorFiltro OperadorFiltro(const QString &texto)
{
    for (const auto &p : kTextos)
        if (texto == QString::fromUtf8(p.second))
            return p.first;
    // Text is matched exactly, case included; anything else gives Nenhum.
    return TOperadorFiltro::Nenhum;
}

QString TextoOperadorFiltro(TOperadorFiltro operador)
{
    for (const auto &p : kTextos)
        if (p.first == operador)
            return QString::fromUtf8(p.second);
    return {};
}

QString CondicaoSql(const TCondicaoFiltro &c, const QStringList &colunas, const QString &parametro)
{
    // Takes the statement's own spelling, found case-insensitively, because a quoted identifier
    // must match exactly: a condition on NOME against a statement column nome uses "nome".
    QString nome;
    for (const QString &col : colunas)
        if (col.compare(c.coluna, Qt::CaseInsensitive) == 0) {
            nome = col;
            break;
        }
    if (nome.isEmpty())
        Falhar(QStringLiteral("A coluna %1 não pertence à consulta filtrada.").arg(c.coluna));
    const QString col = QString::fromLatin1(AliasFiltro) + QLatin1Char('.') + identificador(nome);
    const QString p = QLatin1Char(':') + parametro;

    switch (c.operador) {
    case TOperadorFiltro::Verdadeiro:
        return col + QStringLiteral(" is true");
    case TOperadorFiltro::Falso:
        return col + QStringLiteral(" is false");
    case TOperadorFiltro::Nenhum:
        Falhar(QStringLiteral("Filtro sem operador na coluna %1.").arg(nome));
    default:
        break;
    }
    // Only comparisons get this far; each needs a valid value, while the two Boolean tests above
    // use no parameter.
    if (!c.valor.isValid())
        Falhar(QStringLiteral("Filtro sem valor na coluna %1.").arg(nome));
    switch (c.operador) {
    case TOperadorFiltro::Igual:
        return c.semCaixa ? QStringLiteral("upper(%1) = upper(%2)").arg(col, p) : col + QStringLiteral(" = ") + p;
    case TOperadorFiltro::Diferente:
        return c.semCaixa ? QStringLiteral("upper(%1) <> upper(%2)").arg(col, p) : col + QStringLiteral(" <> ") + p;
    case TOperadorFiltro::Maior:
        return col + QStringLiteral(" > ") + p;
    case TOperadorFiltro::Menor:
        return col + QStringLiteral(" < ") + p;
    case TOperadorFiltro::MaiorIgual:
        return col + QStringLiteral(" >= ") + p;
    case TOperadorFiltro::MenorIgual:
        return col + QStringLiteral(" <= ") + p;
    case TOperadorFiltro::Contem:
        // The cast to text lets these operators search numbers and dates too; the % wildcards come
        // from ValorParametro.
        return QStringLiteral("cast(%1 as text) ilike %2").arg(col, p);
    case TOperadorFiltro::NaoContem:
        return QStringLiteral("cast(%1 as text) not ilike %2").arg(col, p);
    default:
        return {};
    }
}

QVariant ValorParametro(const TCondicaoFiltro &c)
{
    if (c.operador == TOperadorFiltro::Contem || c.operador == TOperadorFiltro::NaoContem)
        return QStringLiteral("%") + c.valor.toString() + QStringLiteral("%");
    return c.valor;
}

QString SqlFiltrado(const QString &SqlOriginal, const QString &Where)
{
    QString sql = SqlOriginal.trimmed();
    // Trailing semicolons and the spaces around them are removed so the statement fits inside the
    // parentheses: "select 1 ; ;" becomes "select 1".
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    // The line break ends a comment the statement may close with.
    return QStringLiteral("select * from (\n") + sql + QStringLiteral("\n) ") + QString::fromLatin1(AliasFiltro) + Where;
}

std::optional<qlonglong> InteiroDoTexto(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
    const QString t = texto.trimmed();
    // The pattern rejects a plus sign, inner spaces and decimals; the ok flag of toLongLong still
    // catches a number too large for qlonglong.
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

std::optional<double> DecimalDoTexto(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^-?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    QString t = texto.trimmed();
    // Accepts forms such as "1,5" and ",5", whose comma is then read as the decimal point (",5"
    // gives 0.5), and rejects "1.234,5".
    if (!re.match(t).hasMatch())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<QDate> DataDoTexto(const QString &texto)
{
    // Only day, month and four-digit year separated by slashes are read; an impossible day such as
    // 31 in month 02 gives an invalid date, and so no value.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
