/*
 * Compiles and evaluates the bracketed expressions of report texts and formats their values.
 * CompilarModelo splits a text into literal runs, style changes from <b>, <i> and <u> tags, and
 * bracketed expressions. Each expression goes to the recursive-descent Analisador, which builds a
 * tree and asks Nomes to resolve field and variable names and to register SUM and COUNT
 * aggregates. ResolverModelo later walks the segments with a Valores, evaluates each tree with
 * Avaliar, formats the result with Formatar and merges neighbouring runs of one style into
 * Trechos. Page number and page total stay as marker characters until the document fills them in,
 * and a division by zero yields NaN, which carries through the arithmetic and prints as empty
 * text.
 */
#include "core/relatorio/expressao.h"

#include "core/base/erros.h"
#include "core/dados/formatacao.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace rel {

namespace {

// ------------------------------------------------------------------ parser

struct Token {
    // Op carries its character in op, and Numero, Texto and Nome carry their text in texto; Fim
    // also stands for the end of the input.
    enum Tipo { Fim, Numero, Texto, Nome, Op, AbreP, FechaP, Virgula, Ponto };
    Tipo tipo = Fim;
    QString texto;
    QChar op;
};

// Left-associative precedence levels: soma for + and -, produto for * and /, unario for signs, and
// primario for literals, parentheses, calls and names. m_atual always holds the next unconsumed
// token, which is why the constructor reads the first one.
class Analisador
{
public:
    Analisador(const QString &texto, Nomes &nomes) : m_texto(texto), m_nomes(nomes) { avancar(); }

    // Fails unless the whole text was consumed, so "1 2" or "a)" is rejected instead of being cut
    // short after the first operand.
    std::shared_ptr<No> expressaoCompleta()
    {
        auto no = soma();
        if (m_atual.tipo != Token::Fim)
            erro();
        return no;
    }

private:
    // Falhar does not return here, and the message quotes the whole expression, not just the token
    // that failed.
    [[noreturn]] void erro() const
    {
        Falhar(QStringLiteral("Expressão inválida no relatório: \"%1\".").arg(m_texto));
    }

    static bool letra(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

    void avancar()
    {
        while (m_pos < m_texto.size() && m_texto.at(m_pos).isSpace())
            ++m_pos;
        m_atual = Token();
        if (m_pos >= m_texto.size())
            return;
        const QChar c = m_texto.at(m_pos);
        if (c.isDigit()) {
            const int ini = m_pos;
            while (m_pos < m_texto.size() && (m_texto.at(m_pos).isDigit() || m_texto.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            m_atual = {Token::Numero, m_texto.mid(ini, m_pos - ini), {}};
            return;
        }
        // Either quote character opens a string, and only the same character closes it. A doubled
        // quote inside yields one, so 'it''s' gives it's; an unterminated string fails.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote inside is written twice.
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_texto.size())
                    erro();
                const QChar d = m_texto.at(m_pos++);
                if (d == c) {
                    if (m_pos < m_texto.size() && m_texto.at(m_pos) == c) {
                        s += c;
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                s += d;
            }
            m_atual = {Token::Texto, s, {}};
            return;
        }
        if (letra(c)) {
            const int ini = m_pos;
            while (m_pos < m_texto.size() && (letra(m_texto.at(m_pos)) || m_texto.at(m_pos).isDigit()))
                ++m_pos;
            if (m_pos < m_texto.size() && m_texto.at(m_pos) == QLatin1Char('#'))
                ++m_pos;
            m_atual = {Token::Nome, m_texto.mid(ini, m_pos - ini), {}};
            return;
        }
        // Moves past the character before the switch, so every operator token is consumed. The
        // Unicode minus, multiplication and division signs map to the ASCII operators.
        ++m_pos;
        switch (c.unicode()) {
        case '+': m_atual = {Token::Op, {}, QLatin1Char('+')}; return;
        case '-': case u'\u2212': m_atual = {Token::Op, {}, QLatin1Char('-')}; return;
        case '*': case u'\u00D7': m_atual = {Token::Op, {}, QLatin1Char('*')}; return;
        case '/': case u'\u00F7': m_atual = {Token::Op, {}, QLatin1Char('/')}; return;
        case '(': m_atual = {Token::AbreP, {}, {}}; return;
        case ')': m_atual = {Token::FechaP, {}, {}}; return;
        case ',': m_atual = {Token::Virgula, {}, {}}; return;
        case '.': m_atual = {Token::Ponto, {}, {}}; return;
        default: erro();
        }
    }

    // With b left as 0, only a is tested.
    bool ehOp(char a, char b = 0) const
    {
        return m_atual.tipo == Token::Op && (m_atual.op == QLatin1Char(a) || (b && m_atual.op == QLatin1Char(b)));
    }

    std::shared_ptr<No> binario(QChar op, std::shared_ptr<No> a, std::shared_ptr<No> b)
    {
        auto no = std::make_shared<No>();
        no->tipo = No::Binario;
        no->op = op;
        no->a = std::move(a);
        no->b = std::move(b);
        return no;
    }

    // Folding to the left makes "10 - 3 - 2" parse as (10 - 3) - 2, giving 5 rather than 9.
    std::shared_ptr<No> soma()
    {
        auto no = produto();
        while (ehOp('+', '-')) {
            const QChar op = m_atual.op;
            avancar();
            no = binario(op, no, produto());
        }
        return no;
    }

    std::shared_ptr<No> produto()
    {
        auto no = unario();
        while (ehOp('*', '/')) {
            const QChar op = m_atual.op;
            avancar();
            no = binario(op, no, unario());
        }
        return no;
    }

    // A sign binds tighter than * and /, and signs may repeat: "--2" becomes a negation of a
    // negation, while a unary plus adds no node.
    std::shared_ptr<No> unario()
    {
        if (ehOp('-')) {
            avancar();
            auto no = std::make_shared<No>();
            no->tipo = No::Negativo;
            no->a = unario();
            return no;
        }
        if (ehOp('+')) {
            avancar();
            return unario();
        }
        return primario();
    }

    void esperar(Token::Tipo t)
    {
        if (m_atual.tipo != t)
            erro();
        avancar();
    }

    std::shared_ptr<No> primario()
    {
        auto no = std::make_shared<No>();
        switch (m_atual.tipo) {
        case Token::Numero: {
            bool ok = false;
            const double d = m_atual.texto.toDouble(&ok);
            if (!ok)
                erro();
            no->constante = d;
            avancar();
            return no;
        }
        case Token::Texto:
            no->constante = m_atual.texto;
            avancar();
            return no;
        case Token::AbreP: {
            avancar();
            auto dentro = soma();
            esperar(Token::FechaP);
            return dentro;
        }
        case Token::Nome:
            break;
        default:
            erro();
        }
        const QString nome = m_atual.texto;
        avancar();
        // A name followed by '(' is a call, matched without regard to letter case. SUM takes one
        // expression and COUNT none; both store the index that m_nomes.Agregado returns (COUNT
        // passes null). Any other function name fails.
        if (m_atual.tipo == Token::AbreP) {
            avancar();
            const QString f = nome.toUpper();
            if (f == QLatin1String("SUM")) {
                auto arg = soma();
                esperar(Token::FechaP);
                no->tipo = No::Soma;
                no->indice = m_nomes.Agregado(arg);
                return no;
            }
            if (f == QLatin1String("COUNT")) {
                esperar(Token::FechaP);
                no->tipo = No::Contagem;
                no->indice = m_nomes.Agregado(nullptr);
                return no;
            }
            Falhar(QStringLiteral("Função desconhecida no relatório: \"%1\".").arg(nome));
        }
        // "fonte.campo" names a field of a given source; without the dot, fonte stays empty and
        // Resolver decides from the bare name.
        QString fonte;
        QString campo = nome;
        if (m_atual.tipo == Token::Ponto) {
            avancar();
            if (m_atual.tipo != Token::Nome)
                erro();
            fonte = nome;
            campo = m_atual.texto;
            avancar();
        }
        if (!m_nomes.Resolver(fonte, campo, *no)) {
            const QString completo = fonte.isEmpty() ? campo : fonte + QLatin1Char('.') + campo;
            Falhar(QStringLiteral("\"%1\" não é campo nem variável do relatório.").arg(completo));
        }
        return no;
    }

    QString m_texto;
    Nomes &m_nomes;
    int m_pos = 0;
    Token m_atual;
};

// Searches the whole tree so that a page number or total buried in a larger expression can be
// rejected by CompilarModelo.
bool contemNumeracao(const No &no)
{
    if (no.tipo == No::TotalPaginas || no.tipo == No::Pagina)
        return true;
    return (no.a && contemNumeracao(*no.a)) || (no.b && contemNumeracao(*no.b));
}

// ------------------------------------------------------------------ values

bool ehTexto(const QVariant &v)
{
    // Values of these types are joined as text by '+' in Avaliar instead of being added.
    switch (v.metaType().id()) {
    case QMetaType::QString: case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime:
    case QMetaType::QChar: case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

const QLocale &brasil()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// Example for 'd' with explicit precision: "%.3d" on 7 gives "007" and on -7 gives "-007". The
// check r == 0 turns -0 into 0, and 'g' and 'e' ignore casas.
QString textoNumero(double d, QChar tipo, int casas, bool temCasas)
{
    const double fator = std::pow(10.0, casas);
    switch (tipo.toLower().unicode()) {
    case 'd': {
        const double r = std::round(d);
        // Beyond 64 bits the conversion to an integer is undefined: the value as it is.
        QString s = std::abs(r) < 9.2e18 ? QString::number(static_cast<qlonglong>(r == 0 ? 0 : r))
                                         : QString::number(r, 'f', 0);
        if (temCasas) {
            const bool neg = s.startsWith(QLatin1Char('-'));
            QString digitos = neg ? s.mid(1) : s;
            digitos = digitos.rightJustified(casas, QLatin1Char('0'));
            s = neg ? QLatin1Char('-') + digitos : digitos;
        }
        return s;
    }
    case 'g': case 'e': {
        Field f;
        f.kind = FieldKind::Float;
        return TextoCampo(f, d, FormaTexto::Exibicao);
    }
    default:
        break;
    }
    // Rounded first: a value that rounds to zero shows no minus sign.
    double r = std::round(d * fator) / fator;
    // -0.0 compares equal to 0, so this assignment replaces it with positive zero before it is
    // printed.
    if (r == 0)
        r = 0;
    // 'f' rounds but does not group thousands: 1234.5 with "%.2f" gives "1234,50".
    if (tipo.toLower() == QLatin1Char('f'))
        return QString::number(r, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
    // Grouped thousands and money through the program's field text forms.
    Field f;
    f.kind = tipo.toLower() == QLatin1Char('m') ? FieldKind::Currency : FieldKind::Float;
    f.displayFormat = QStringLiteral("0.") + QString(casas, QLatin1Char('0'));
    return TextoCampo(f, r, FormaTexto::Exibicao);
}

// Only the first %[-][width][.precision]type spec in formato is replaced, and the text around it
// is kept. Precision defaults to 0 for 'd' and 2 otherwise and is capped at 15; width is capped at
// 60. Example: "Total: %8.2f" with 3.14159 gives "3,14", padded on the left to 8 characters, while
// '-' pads on the right. A value that is not a number, or a format with no spec, falls back to
// Formatar with no format.
QString formatarNumero(const QVariant &valor, const QString &formato, const Field *campo)
{
    static const QRegularExpression re(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([dfgnmeDFGNME])"));
    const QRegularExpressionMatch m = re.match(formato);
    bool ok = false;
    const double d = ParaNumero(valor, &ok);
    if (!m.hasMatch() || !ok)
        return Formatar(valor, QString(), campo);
    const QChar tipo = m.captured(4).at(0);
    const bool temCasas = !m.captured(3).isEmpty();
    const int casas = temCasas ? qMin(m.captured(3).toInt(), 15) : (tipo.toLower() == QLatin1Char('d') ? 0 : 2);
    QString s = textoNumero(d, tipo, casas, temCasas);
    const int largura = qMin(m.captured(2).toInt(), 60);
    if (s.size() < largura)
        s = m.captured(1).isEmpty() ? s.rightJustified(largura, QLatin1Char(' ')) : s.leftJustified(largura, QLatin1Char(' '));
    return formato.left(m.capturedStart()) + s + formato.mid(m.capturedEnd());
}

// formato is a QLocale date or time pattern applied with the Brazilian locale. A string is tried
// as dd/MM/yyyy and then as an ISO date; anything else ignores formato and gets the default text.
QString formatarData(const QVariant &valor, const QString &formato, const Field *campo)
{
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return brasil().toString(valor.toDate(), formato);
    case QMetaType::QDateTime:
        return brasil().toString(valor.toDateTime(), formato);
    case QMetaType::QTime:
        return brasil().toString(valor.toTime(), formato);
    case QMetaType::QString: {
        const QString t = valor.toString().trimmed();
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return brasil().toString(d, formato);
        const QDate iso = QDate::fromString(t, Qt::ISODate);
        if (iso.isValid())
            return brasil().toString(iso, formato);
        break;
    }
    default:
        break;
    }
    return Formatar(valor, QString(), campo);
}

} // namespace

// NaN marks an undefined result. Indefinido accepts any non-finite double or float, so infinities
// count as undefined too.
QVariant ValorIndefinido()
{
    return std::numeric_limits<double>::quiet_NaN();
}

bool Indefinido(const QVariant &valor)
{
    if (valor.metaType().id() != QMetaType::Double && valor.metaType().id() != QMetaType::Float)
        return false;
    return !std::isfinite(valor.toDouble());
}

// *ok is false for null input, dates, times and byte arrays, all returning 0. A string loses "R$"
// and spaces. If it holds a comma, the dots are thousands separators and the comma is the decimal
// mark, so "R$ 1.234,56" gives 1234.56. Without a comma the dot is the decimal mark, so "1.5"
// gives 1.5.
double ParaNumero(const QVariant &valor, bool *ok)
{
    *ok = false;
    if (nulo(valor))
        return 0;
    switch (valor.metaType().id()) {
    case QMetaType::QString: {
        QString t = valor.toString().trimmed();
        t.remove(QLatin1String("R$")).remove(QLatin1Char(' '));
        if (t.contains(QLatin1Char(','))) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        return t.toDouble(ok);
    }
    case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime: case QMetaType::QByteArray:
        return 0;
    default:
        return valor.toDouble(ok);
    }
}

// Null and undefined values print as empty text. With no format, a known field gives its own
// display form; otherwise a form is chosen from the value's type, and unknown types use toString.
// A format containing '%' is numeric, and any other is a date pattern.
QString Formatar(const QVariant &valor, const QString &formato, const Field *campo)
{
    if (nulo(valor) || Indefinido(valor))
        return {};
    if (formato.isEmpty()) {
        if (campo)
            return TextoCampo(*campo, valor, FormaTexto::Exibicao);
        Field f;
        f.kind = fieldKindFromMetaType(valor.metaType());
        if (f.kind == FieldKind::Unknown)
            return valor.toString();
        return TextoCampo(f, valor, FormaTexto::Exibicao);
    }
    if (formato.contains(QLatin1Char('%')))
        return formatarNumero(valor, formato, campo);
    return formatarData(valor, formato, campo);
}

std::shared_ptr<No> CompilarExpressao(const QString &texto, Nomes &nomes)
{
    Analisador a(texto, nomes);
    return a.expressaoCompleta();
}

// *campo is cleared first and only the default branch passes it on to valores.Valor, so constants
// and computed results report no field. Negating a value that is not a number gives an invalid
// QVariant, which Formatar prints as empty.
QVariant Avaliar(const No &no, const Valores &valores, const Field **campo)
{
    if (campo)
        *campo = nullptr;
    switch (no.tipo) {
    case No::Constante:
        return no.constante;
    case No::Negativo: {
        const QVariant v = Avaliar(*no.a, valores);
        if (Indefinido(v))
            return v;
        bool ok = false;
        const double d = ParaNumero(v, &ok);
        return ok ? QVariant(-d) : QVariant();
    }
    case No::Binario: {
        const Field *ca = nullptr;
        const Field *cb = nullptr;
        const QVariant a = Avaliar(*no.a, valores, &ca);
        const QVariant b = Avaliar(*no.b, valores, &cb);
        // What a division by zero left stays undefined to the end (an empty cell), where a
        // null field counts as zero.
        if (Indefinido(a) || Indefinido(b))
            return ValorIndefinido();
        // The two sides are joined as Formatar shows them, each with its own field, so a number
        // keeps its field's display form.
        if (no.op == QLatin1Char('+') && (ehTexto(a) || ehTexto(b)))
            return Formatar(a, QString(), ca) + Formatar(b, QString(), cb);
        bool oka = true;
        bool okb = true;
        // A null side counts as zero, but text that does not read as a number makes the whole
        // result invalid.
        const double x = nulo(a) ? 0 : ParaNumero(a, &oka);
        const double y = nulo(b) ? 0 : ParaNumero(b, &okb);
        if (!oka || !okb)
            return {};
        switch (no.op.unicode()) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default:
            // A division by zero prints nothing rather than a wrong figure.
            if (y == 0)
                return ValorIndefinido();
            return x / y;
        }
    }
    default:
        return valores.Valor(no, campo);
    }
}

// "[[" and "]]" give literal brackets. A tag changes the style only when tags is true, is matched
// without regard to letter case, and sets or clears one bit without counting nesting, so in
// "<b><b>x</b>y" the y is not bold. A '<' that starts no known tag stays in the text.
Modelo CompilarModelo(const QString &texto, bool tags, Nomes &nomes)
{
    Modelo m;
    quint8 estilo = 0;
    QString literal;
    const auto fecharLiteral = [&] {
        if (!literal.isEmpty())
            m.segmentos.append({Segmento::Literal, literal, estilo, nullptr});
        literal.clear();
    };
    static const struct {
        const char *tag;
        quint8 bit;
        bool liga;
    } marcas[] = {{"<b>", EstiloNegrito, true}, {"</b>", EstiloNegrito, false}, {"<i>", EstiloItalico, true},
                  {"</i>", EstiloItalico, false}, {"<u>", EstiloSublinhado, true}, {"</u>", EstiloSublinhado, false}};

    int i = 0;
    const int n = texto.size();
    while (i < n) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('[')) {
            if (i + 1 < n && texto.at(i + 1) == QLatin1Char('[')) {
                literal += c;
                i += 2;
                continue;
            }
            // The expression ends at the first "]" outside quotes.
            int j = i + 1;
            QChar aspas;
            // aspas holds the opening quote until that same character appears again, and the other
            // quote character inside is ignored. Example: "[x + ']']" yields the expression x +
            // ']'.
            while (j < n && (texto.at(j) != QLatin1Char(']') || !aspas.isNull())) {
                const QChar d = texto.at(j);
                if (aspas.isNull() && (d == QLatin1Char('\'') || d == QLatin1Char('"')))
                    aspas = d;
                else if (d == aspas)
                    aspas = QChar();
                ++j;
            }
            if (j >= n)
                Falhar(QStringLiteral("Falta \"]\" no texto do relatório: \"%1\".").arg(texto));
            fecharLiteral();
            auto expr = CompilarExpressao(texto.mid(i + 1, j - i - 1), nomes);
            // [PAGE#] and [TOTALPAGES#] alone become marker segments and set usaNumeracao. Inside
            // a larger expression they are rejected, because their values exist only once the
            // document numbers its pages.
            if (expr->tipo == No::TotalPaginas || expr->tipo == No::Pagina) {
                m.segmentos.append({expr->tipo == No::Pagina ? Segmento::Pagina : Segmento::TotalPaginas, {}, estilo, nullptr});
                m.usaNumeracao = true;
            } else {
                if (contemNumeracao(*expr))
                    Falhar(QStringLiteral("[PAGE#] e [TOTALPAGES#] devem estar sozinhos entre colchetes: \"%1\".").arg(texto));
                m.segmentos.append({Segmento::Expressao, {}, estilo, expr});
            }
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char(']') && i + 1 < n && texto.at(i + 1) == QLatin1Char(']')) {
            literal += c;
            i += 2;
            continue;
        }
        if (tags && c == QLatin1Char('<')) {
            bool achou = false;
            for (const auto &t : marcas) {
                const QLatin1String tag(t.tag);
                if (texto.mid(i, tag.size()).compare(tag, Qt::CaseInsensitive) == 0) {
                    fecharLiteral();
                    estilo = t.liga ? (estilo | t.bit) : (estilo & ~t.bit);
                    i += tag.size();
                    achou = true;
                    break;
                }
            }
            if (achou)
                continue;
        }
        literal += c;
        ++i;
    }
    fecharLiteral();
    return m;
}

// Every expression is formatted with the same formato and the field Avaliar reports for it. Empty
// pieces are dropped, and a piece of the same style as the last is appended to it, so each Trecho
// differs in style from its neighbours.
QVector<Trecho> ResolverModelo(const Modelo &modelo, const QString &formato, const Valores &valores)
{
    QVector<Trecho> r;
    const auto acrescentar = [&r](const QString &s, quint8 estilo) {
        if (s.isEmpty())
            return;
        if (!r.isEmpty() && r.last().estilo == estilo)
            r.last().texto += s;
        else
            r.append({s, estilo});
    };
    for (const Segmento &s : modelo.segmentos) {
        switch (s.tipo) {
        case Segmento::Literal:
            acrescentar(s.texto, s.estilo);
            break;
        case Segmento::Pagina:
            acrescentar(QString(QChar(MarcaPagina)), s.estilo);
            break;
        case Segmento::TotalPaginas:
            acrescentar(QString(QChar(MarcaTotalPaginas)), s.estilo);
            break;
        case Segmento::Expressao: {
            const Field *campo = nullptr;
            const QVariant v = Avaliar(*s.expr, valores, &campo);
            acrescentar(Formatar(v, formato, campo), s.estilo);
            break;
        }
        }
    }
    return r;
}

} // namespace rel
