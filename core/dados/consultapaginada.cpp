/*
 * Turns the text of a search box into a parameterized WHERE condition, and wraps a data set's SQL
 * for paging, counting and reading its columns. The base query is always nested as subquery q1, so
 * filters and orders refer to its columns as q1 plus the quoted name. MontarFiltro splits the text
 * into tokens, asks Montador for one condition per token and searchable column, and collects the
 * values as named parameters filtro_1, filtro_2 and so on. OrdemValidada keeps only sort items
 * that name known columns. Contar runs the count text on the page's database with the page's
 * parameter values.
 */
#include "core/dados/consultapaginada.h"

#include "core/dados/dataset.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>

// Blob and Unknown fall through to Outro, for which Montador builds no condition.
TipoPesquisa TipoPesquisaDe(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String: case FieldKind::Memo:
        return TipoPesquisa::Texto;
    case FieldKind::SmallInt: case FieldKind::Integer: case FieldKind::LargeInt: case FieldKind::Float:
    case FieldKind::Currency:
        return TipoPesquisa::Numero;
    case FieldKind::Date: case FieldKind::DateTime: case FieldKind::Time:
        return TipoPesquisa::Data;
    case FieldKind::Boolean:
        return TipoPesquisa::Booleano;
    case FieldKind::Blob: case FieldKind::Unknown:
        break;
    }
    return TipoPesquisa::Outro;
}

// Booleano and Outro get no operators; boolean tokens are matched by Montador whatever the
// operator.
QStringList OperadoresPesquisa(TipoPesquisa tipo)
{
    switch (tipo) {
    case TipoPesquisa::Texto:
        return {QStringLiteral("Contém"), QStringLiteral("Igual")};
    case TipoPesquisa::Numero: case TipoPesquisa::Data:
        return {QStringLiteral("Igual"), QStringLiteral("Maior"), QStringLiteral("Maior ou Igual"),
                QStringLiteral("Menor"), QStringLiteral("Menor ou Igual"), QStringLiteral("Entre")};
    case TipoPesquisa::Booleano: case TipoPesquisa::Outro:
        break;
    }
    return {};
}

// Removes sort marks from a column label so it compares equal to the chosen field name: "Nome ↓"
// becomes "Nome".
QString SemMarcasOrdenacao(const QString &rotulo)
{
    QString r = rotulo;
    r.remove(QStringLiteral(" ↓"), Qt::CaseInsensitive);
    r.remove(QStringLiteral(" ↑"), Qt::CaseInsensitive);
    return r;
}

// Splits on blanks, control characters and '*', except between '|' marks, which are dropped: "ana
// |15/01/2024 08:30| x*y" gives "ana", "15/01/2024 08:30", "x" and "y". An unclosed '|' quotes up
// to the end.
QStringList TokensPesquisa(const QString &texto)
{
    QStringList tokens;
    QString atual;
    bool aspas = false;
    const QString t = texto.trimmed();
    for (const QChar c : t) {
        if (c == QLatin1Char('|')) {
            aspas = !aspas;
            continue;
        }
        if (!aspas && (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('*'))) {
            if (!atual.isEmpty())
                tokens << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    if (!atual.isEmpty())
        tokens << atual;
    return tokens;
}

namespace {

const QString kQ1 = QStringLiteral("q1.");

// Without a driver, inner quotes are doubled: a"b becomes "a""b".
QString Citar(const QString &nome, const QSqlDriver *driver)
{
    if (driver)
        return driver->escapeIdentifier(nome, QSqlDriver::FieldName);
    QString n = nome;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// An integer other than 0, a decimal with a comma other than 0, or "0"; the value with a
// decimal point.
bool LerNumeroPesquisa(const QString &token, QString &valor)
{
    // "-3,50" is accepted and becomes "-3.50"; "00" and ",0" are refused as zero while "0" passes;
    // "1.5" matches neither pattern.
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]*,[0-9]+$"));
    if (!inteiro.match(token).hasMatch() && !decimal.match(token).hasMatch())
        return false;
    bool naoZero = false;
    for (const QChar c : token)
        naoZero = naoZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    if (!naoZero && token != QLatin1String("0"))
        return false;
    valor = token;
    if (const int virgula = valor.indexOf(QLatin1Char(',')); virgula >= 0)
        valor[virgula] = QLatin1Char('.');
    return true;
}

enum class TipoData { Nenhum, Data, DataHora, Hora };

QDate LerDia(const QRegularExpressionMatch &m, int i)
{
    // A two-digit year below 50 falls in the 2000s, otherwise in the 1900s: "24" gives 2024 and
    // "85" gives 1985. An impossible day such as 31/02 gives an invalid date, which the caller
    // refuses.
    int ano = m.captured(i + 2).toInt();
    if (m.captured(i + 2).size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    return QDate(ano, m.captured(i + 1).toInt(), m.captured(i).toInt());
}

QTime LerHora(const QRegularExpressionMatch &m, int i)
{
    // The seconds group is optional, and a missing one reads as 0.
    return QTime(m.captured(i).toInt(), m.captured(i + 1).toInt(), m.captured(i + 2).isEmpty() ? 0 : m.captured(i + 2).toInt());
}

// The Brazilian forms: "15/01/2024" (or "15/01/24"), "08:30" (or "08:30:15"), and both
// separated by blanks (a token quoted with "|").
TipoData LerDataPesquisa(const QString &token, QString &valor)
{
    // Values come out as yyyy-MM-dd and HH:mm:ss, which the conditions cast to date, time or
    // timestamp on the server.
    static const QString dia = QStringLiteral("([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}|[0-9]{2})");
    static const QString hora = QStringLiteral("([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?");
    static const QRegularExpression soDia(QLatin1Char('^') + dia + QLatin1Char('$'));
    static const QRegularExpression soHora(QLatin1Char('^') + hora + QLatin1Char('$'));
    static const QRegularExpression diaHora(QLatin1Char('^') + dia + QStringLiteral("\\s+") + hora + QLatin1Char('$'));
    if (const auto m = soDia.match(token); m.hasMatch()) {
        const QDate d = LerDia(m, 1);
        if (!d.isValid())
            return TipoData::Nenhum;
        valor = d.toString(QStringLiteral("yyyy-MM-dd"));
        return TipoData::Data;
    }
    if (const auto m = soHora.match(token); m.hasMatch()) {
        const QTime t = LerHora(m, 1);
        if (!t.isValid())
            return TipoData::Nenhum;
        valor = t.toString(QStringLiteral("HH:mm:ss"));
        return TipoData::Hora;
    }
    if (const auto m = diaHora.match(token); m.hasMatch()) {
        const QDate d = LerDia(m, 1);
        const QTime t = LerHora(m, 4);
        if (!d.isValid() || !t.isValid())
            return TipoData::Nenhum;
        valor = d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
        return TipoData::DataHora;
    }
    return TipoData::Nenhum;
}

// One instance serves a whole filter. Parameters are numbered in the order they are created, and
// m_contador counts the numeric and date conditions already made, so that with Entre the first
// condition gets >= and the second gets <=.
class Montador
{
public:
    Montador(const QString &operador, const QSqlDriver *driver) : m_op(operador), m_driver(driver) {}

    FiltroPaginado filtro;

    QString Condicao(const QString &token, const ColunaPesquisa &c)
    {
        const QString col = kQ1 + Citar(c.nome, m_driver);
        switch (TipoPesquisaDe(c.kind)) {
        case TipoPesquisa::Texto:
            if (m_op == QLatin1String("Igual"))
                return QStringLiteral(" CAST(%1 AS text) = CAST(%2 AS text) ").arg(col, Parametro(token));
            // An empty operator means contains: the token is wrapped in % and compared
            // case-insensitively with ilike.
            if (m_op.isEmpty() || m_op == QStringLiteral("Contém"))
                return QStringLiteral(" CAST(%1 AS text) ilike CAST(%2 AS text) ")
                    .arg(col, Parametro(QLatin1Char('%') + token + QLatin1Char('%')));
            return {};
        case TipoPesquisa::Numero: {
            QString valor;
            if (!LerNumeroPesquisa(token, valor))
                return {};
            const QString op = Comparacao();
            if (op.isEmpty())
                return {};
            // The counter advances only after a condition exists, so a token that is not a number
            // uses up no Entre bound. For example, "10 20" with Entre on one numeric column gives
            // col >= 10 and col <= 20.
            ++m_contador;
            return QStringLiteral(" %1 %2 CAST(%3 AS numeric) ").arg(col, op, Parametro(valor));
        }
        case TipoPesquisa::Data: {
            QString valor;
            const TipoData t = LerDataPesquisa(token, valor);
            // Only what the column's kind can be compared with: a day against a moment
            // compares its day.
            QString expr = col;
            QString tipo;
            if (c.kind == FieldKind::Time) {
                if (t == TipoData::Hora)
                    tipo = QStringLiteral("time");
            } else if (t == TipoData::Data) {
                tipo = QStringLiteral("date");
                if (c.kind == FieldKind::DateTime)
                    expr = QStringLiteral("CAST(%1 AS date)").arg(col);
            } else if (t == TipoData::DataHora) {
                tipo = QStringLiteral("timestamp");
            }
            if (tipo.isEmpty())
                return {};
            const QString op = Comparacao();
            if (op.isEmpty())
                return {};
            ++m_contador;
            return QStringLiteral(" %1 %2 CAST(%3 AS %4) ").arg(expr, op, Parametro(valor), tipo);
        }
        case TipoPesquisa::Booleano: {
            // Only the letters a to z are raised, so "sim", "Sim" and "SIM" all match "SIM".
            QString u = token;
            for (QChar &ch : u)
                if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                    ch = QChar(ch.unicode() - 32);
            if (u == QLatin1String("SIM") || u == QLatin1String("TRUE"))
                return QStringLiteral(" %1 is true ").arg(col);
            if (u == QStringLiteral("NÃO") || u == QLatin1String("NAO") || u == QLatin1String("FALSE"))
                return QStringLiteral(" %1 is false ").arg(col);
            return {};
        }
        case TipoPesquisa::Outro:
            break;
        }
        return {};
    }

private:
    // Contém and an empty operator mean = for numbers and dates. Entre gives nothing from the
    // third condition on.
    QString Comparacao() const
    {
        if (m_op.isEmpty() || m_op == QStringLiteral("Contém") || m_op == QLatin1String("Igual"))
            return QStringLiteral("=");
        if (m_op == QLatin1String("Maior"))
            return QStringLiteral(">");
        if (m_op == QLatin1String("Maior ou Igual"))
            return QStringLiteral(">=");
        if (m_op == QLatin1String("Menor"))
            return QStringLiteral("<");
        if (m_op == QLatin1String("Menor ou Igual"))
            return QStringLiteral("<=");
        if (m_op == QLatin1String("Entre"))
            return m_contador == 1 ? QStringLiteral(">=") : m_contador == 2 ? QStringLiteral("<=") : QString();
        return {};
    }

    // The names follow the parameter count, so each one is unique within a filter and matches the
    // order of filtro.parametros.
    QString Parametro(const QString &valor)
    {
        const QString nome = QStringLiteral("filtro_%1").arg(filtro.parametros.size() + 1);
        filtro.parametros.append({nome, valor});
        return QLatin1Char(':') + nome;
    }

    QString m_op;
    const QSqlDriver *m_driver;
    int m_contador = 1;
};

// Trailing semicolons are removed because the text is nested in parentheses: "select 1;;" becomes
// "select 1".
QString SemPontoEVirgula(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return s;
}

QString Where(const FiltroPaginado &f)
{
    return f.condicao.isEmpty() ? QString() : QStringLiteral("\nwhere ") + f.condicao;
}

} // namespace

// The conditions of one token are joined with or inside parentheses, and the tokens are joined
// with and. For "ana 10" over text column nome and numeric column codigo this gives ( nome ilike
// :filtro_1 ) and ( nome ilike :filtro_2 or codigo = :filtro_3 ), since "ana" is not a number.
FiltroPaginado TConsultaPaginada::MontarFiltro(const QString &texto, const QString &campo, const QString &operador,
                                               const QList<ColunaPesquisa> &colunas, const QSqlDriver *driver)
{
    Montador m(operador, driver);
    const bool todos = campo == QLatin1String(Todos);
    const bool entre = operador == QLatin1String("Entre");
    QStringList partes;
    for (const QString &token : TokensPesquisa(texto)) {
        QStringList condicoes;
        for (const ColunaPesquisa &c : colunas) {
            if (!todos && SemMarcasOrdenacao(c.rotulo) != campo)
                continue;
            const QString cond = m.Condicao(token, c);
            if (!cond.trimmed().isEmpty())
                condicoes << cond;
        }
        if (condicoes.isEmpty())
            continue;
        // With Entre the conditions are joined with and, and no parentheses are added.
        partes << (entre ? condicoes.join(QLatin1String(" and "))
                         : QStringLiteral("( ") + condicoes.join(QLatin1String(" or ")) + QStringLiteral(" )"));
    }
    m.filtro.condicao = partes.join(QLatin1String(" and "));
    // An empty condition never carries parameters into the query.
    if (m.filtro.condicao.isEmpty())
        m.filtro.parametros.clear();
    return m.filtro;
}

// Keeps items of the form column or column ASC/DESC. Quotes are removed, or else any qualifier
// before the last dot is dropped; names are matched case-insensitively and written with the
// spelling in colunas. Unknown and repeated columns are skipped. "Nome desc, x, nome" over {nome,
// codigo} with tie-breaker codigo gives q1."nome" DESC, q1."codigo" ASC.
QString TConsultaPaginada::OrdemValidada(const QString &ordem, const QStringList &colunas, const QString &desempate,
                                         const QSqlDriver *driver)
{
    QStringList itens;
    QStringList usadas;
    const auto coluna = [&](QString nome) -> QString {
        nome = nome.trimmed();
        if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')))
            nome = nome.mid(1, nome.size() - 2);
        else if (const int ponto = nome.lastIndexOf(QLatin1Char('.')); ponto >= 0)
            nome = nome.mid(ponto + 1);
        for (const QString &c : colunas)
            if (c.compare(nome, Qt::CaseInsensitive) == 0)
                return c;
        return {};
    };
    for (const QString &item : ordem.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList partes = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.isEmpty() || partes.size() > 2)
            continue;
        QString direcao = QStringLiteral("ASC");
        if (partes.size() == 2) {
            direcao = partes.at(1).toUpper();
            if (direcao != QLatin1String("ASC") && direcao != QLatin1String("DESC"))
                continue;
        }
        const QString c = coluna(partes.at(0));
        if (c.isEmpty() || usadas.contains(c))
            continue;
        usadas << c;
        itens << kQ1 + Citar(c, driver) + QLatin1Char(' ') + direcao;
    }
    // When no valid item remains there is no ordering at all, and the tie-breaker is not added
    // either.
    if (itens.isEmpty())
        return {};
    const QString d = coluna(desempate);
    if (!d.isEmpty() && !usadas.contains(d))
        itens << kQ1 + Citar(d, driver) + QStringLiteral(" ASC");
    return itens.join(QLatin1String(", "));
}

// Counts over the same filtered subquery as the page, so the two take the same filtro_n
// parameters.
QString TConsultaPaginada::SqlContagem(const QString &sql, const FiltroPaginado &filtro)
{
    return QStringLiteral("select count(*) as totalregistros from (\n") + SemPontoEVirgula(sql)
           + QStringLiteral("\n) as q1") + Where(filtro);
}

// :pagina starts at 1: page 3 with 50 items per page gives OFFSET 100.
QString TConsultaPaginada::SqlPagina(const QString &sql, const FiltroPaginado &filtro, const QString &ordem)
{
    return QStringLiteral("select * from (\n") + SemPontoEVirgula(sql) + QStringLiteral("\n) as q1") + Where(filtro)
           + (ordem.isEmpty() ? QString() : QStringLiteral("\norder by ") + ordem)
           + QStringLiteral("\n   LIMIT :itenspagina OFFSET( :pagina - 1) * :itenspagina   ");
}

// LIMIT 0 returns no rows but still gives the subquery's columns.
QString TConsultaPaginada::SqlColunas(const QString &sql)
{
    return QStringLiteral("select * from (\n") + SemPontoEVirgula(sql) + QStringLiteral("\n) as q1 limit 0");
}

// A temporary data set on the page's database copies, from the page, every parameter that the
// count text names, so the filtro_n values match those of the page.
int TConsultaPaginada::Contar(const DataSet &pagina, const QString &sqlContagem)
{
    DataSet c(nullptr, pagina.database());
    c.setObjectName(pagina.objectName());
    c.setReadOnly(true);
    c.setSql(sqlContagem);
    for (const QString &nome : c.paramNames())
        c.setParam(nome, pagina.param(nome));
    c.open();
    return c.value(QStringLiteral("totalregistros")).toInt();
}
