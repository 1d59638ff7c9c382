/*
 * Parses a report formula into a tree of No nodes and prints that tree back as a fully bracketed
 * expression over field names. The constructor normalizes the caption keys, runs one Leitor over
 * the text and keeps the root. The Leitor appends each field it resolves to the list it is given,
 * and the constructor empties that list when parsing fails. Expressao then walks the kept tree, so
 * the formula is read once and can be printed any number of times.
 */
#include "shell/relatorios/formularelatorio.h"


// A parse tree node. Numero keeps its value in numero and its normalized text in campo. Campo
// keeps the field name in campo. Negativo uses only a, and the four binary kinds use a for the
// left side and b for the right.
struct TFormulaRelatorio::No {
    enum Tipo { Numero, Campo, Negativo, Soma, Subtracao, Produto, Divisao };
    Tipo tipo = Numero;
    double numero = 0;
    QString campo;
    std::unique_ptr<No> a, b;
};

namespace {

using No = TFormulaRelatorio::No;

bool nomeDeCampo(const QString &nome);

// A recursive-descent reader of the formula's small grammar; any other character fails it.
class Leitor
{
public:
    // Holds only references, so it must not outlive the text, the caption map or the list of used
    // fields; the constructor uses it as a temporary for a single ler call.
    Leitor(const QString &texto, const QHash<QString, QString> &campos, QStringList &usados)
        : m_t(texto)
        , m_campos(campos)
        , m_usados(usados)
    {
    }

    // Reads one expression and then requires the whole text to be consumed. For "2 3", expressao
    // returns the 2, m_p stops at the 3, and the result is null.
    std::unique_ptr<No> ler()
    {
        auto r = expressao();
        pular();
        return r && m_p == m_t.size() ? std::move(r) : nullptr;
    }

private:
    void pular()
    {
        while (m_p < m_t.size() && m_t.at(m_p).isSpace())
            ++m_p;
    }
    // Skips blanks first. At the end of the text it returns a null QChar, which matches no case in
    // any caller, so the end of the text just stops a loop or fails a factor.
    QChar atual()
    {
        pular();
        return m_p < m_t.size() ? m_t.at(m_p) : QChar();
    }
    static std::unique_ptr<No> binario(No::Tipo tipo, std::unique_ptr<No> a, std::unique_ptr<No> b)
    {
        auto n = std::make_unique<No>();
        n->tipo = tipo;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    // Sum level, left-associative: "8 - 2 - 1" builds Subtracao(Subtracao(8, 2), 1). A second
    // minus character is accepted besides the ASCII one. An operator with no term after it, as in
    // "2 +", fails the whole expression.
    std::unique_ptr<No> expressao()
    {
        auto esq = termo();
        while (esq) {
            const QChar c = atual();
            No::Tipo tipo;
            if (c == QLatin1Char('+'))
                tipo = No::Soma;
            else if (c == QLatin1Char('-') || c == QChar(0x2212))
                tipo = No::Subtracao;
            else
                break;
            ++m_p;
            auto dir = termo();
            if (!dir)
                return nullptr;
            esq = binario(tipo, std::move(esq), std::move(dir));
        }
        return esq;
    }
    // Product level, with the same shape as expressao but binding tighter: "1 + 2 * 3" gives
    // Soma(1, Produto(2, 3)).
    std::unique_ptr<No> termo()
    {
        auto esq = fator();
        while (esq) {
            const QChar c = atual();
            No::Tipo tipo;
            if (c == QLatin1Char('*') || c == QChar(0x00D7))
                tipo = No::Produto;
            else if (c == QLatin1Char('/') || c == QChar(0x00F7))
                tipo = No::Divisao;
            else
                break;
            ++m_p;
            auto dir = fator();
            if (!dir)
                return nullptr;
            esq = binario(tipo, std::move(esq), std::move(dir));
        }
        return esq;
    }
    std::unique_ptr<No> fator()
    {
        if (++m_profundidade > 200) // a formula nested this deep is not one a user means
            return nullptr;
        // Lowers the depth again on every return, so the count covers only the factors still open,
        // including unary and parenthesised recursion.
        struct Saida {
            int &p;
            ~Saida() { --p; }
        } saida{m_profundidade};
        const QChar c = atual();
        // A unary plus adds no node; it only reads the next factor.
        if (c == QLatin1Char('+')) {
            ++m_p;
            return fator();
        }
        if (c == QLatin1Char('-') || c == QChar(0x2212)) {
            ++m_p;
            auto f = fator();
            if (!f)
                return nullptr;
            auto n = std::make_unique<No>();
            n->tipo = No::Negativo;
            n->a = std::move(f);
            return n;
        }
        if (c == QLatin1Char('(')) {
            ++m_p;
            auto e = expressao();
            // A missing closing parenthesis fails the factor, and with it the formula.
            if (!e || atual() != QLatin1Char(')'))
                return nullptr;
            ++m_p;
            return e;
        }
        if (c == QLatin1Char('"')) {
            // A caption runs to the next double quote, so a caption cannot contain one; with no
            // closing quote the factor fails.
            const int fim = m_t.indexOf(QLatin1Char('"'), m_p + 1);
            if (fim < 0)
                return nullptr;
            const QString caption = m_t.mid(m_p + 1, fim - m_p - 1).trimmed().toLower();
            m_p = fim + 1;
            // The caption is trimmed and lowered to match the keys the constructor built. An
            // unknown caption, or one whose field is not a plain identifier, fails the formula.
            // Each field enters m_usados once, in order of first use.
            if (!m_campos.contains(caption) || !nomeDeCampo(m_campos.value(caption)))
                return nullptr;
            auto n = std::make_unique<No>();
            n->tipo = No::Campo;
            n->campo = m_campos.value(caption);
            if (!m_usados.contains(n->campo))
                m_usados << n->campo;
            return n;
        }
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            const int inicio = m_p;
            bool separador = false;
            while (m_p < m_t.size()) {
                const QChar d = m_t.at(m_p);
                if (d.isDigit() && d.unicode() < 128) {
                    ++m_p;
                } else if ((d == QLatin1Char(',') || d == QLatin1Char('.')) && !separador) {
                    separador = true;
                    ++m_p;
                } else {
                    break;
                }
            }
            QString numero = m_t.mid(inicio, m_p - inicio);
            numero.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double v = numero.toDouble(&ok);
            if (!ok)
                return nullptr;
            // A missing leading or trailing zero is written back: ",5" becomes "0.5" and "3."
            // becomes "3.0".
            if (numero.startsWith(QLatin1Char('.')))
                numero.prepend(QLatin1Char('0'));
            if (numero.endsWith(QLatin1Char('.')))
                numero.append(QLatin1Char('0'));
            auto n = std::make_unique<No>();
            n->numero = v;
            n->campo = numero; // as typed: no digits lost or added on the way
            return n;
        }
        return nullptr;
    }

    const QString &m_t;
    const QHash<QString, QString> &m_campos;
    QStringList &m_usados;
    int m_p = 0;
    int m_profundidade = 0;
};

// The report's own expression text of a node, fully bracketed so the order the user meant holds.
QString expressao(const No &n)
{
    // Binary nodes print as "(left op right)" and negation as "(-x)". For example, "Valor" × 2 -
    // 1, with the caption Valor mapped to the field valor, gives ((valor * 2) - 1).
    switch (n.tipo) {
    case No::Numero:
        return n.campo;
    case No::Campo:
        return n.campo;
    case No::Negativo:
        return QStringLiteral("(-") + expressao(*n.a) + QLatin1Char(')');
    default:
        break;
    }
    const char *op = n.tipo == No::Soma ? " + " : n.tipo == No::Subtracao ? " - " : n.tipo == No::Produto ? " * " : " / ";
    return QLatin1Char('(') + expressao(*n.a) + QLatin1String(op) + expressao(*n.b) + QLatin1Char(')');
}

// A field the report's expressions can name: a letter or "_", then letters, digits or "_".
bool nomeDeCampo(const QString &nome)
{
    // Digits may follow the first character but may not lead: "qtd2" passes, while "2qtd" and the
    // empty name do not. Any Unicode letter counts as a letter.
    if (nome.isEmpty() || !(nome.at(0).isLetter() || nome.at(0) == QLatin1Char('_')))
        return false;
    for (const QChar c : nome)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

// The keys are trimmed and lowered once, so the reader's lookup ignores case and surrounding
// blanks. Captions that differ only in case collapse into one key.
TFormulaRelatorio::TFormulaRelatorio(const QString &formula, const QHash<QString, QString> &camposPorCaption)
{
    QHash<QString, QString> campos;
    for (auto it = camposPorCaption.cbegin(); it != camposPorCaption.cend(); ++it)
        campos.insert(it.key().trimmed().toLower(), it.value());
    m_raiz = Leitor(formula, campos, m_campos).ler();
    // A parse can record fields before it fails, so the list is emptied; this keeps Campos empty
    // whenever Valida is false.
    if (!m_raiz)
        m_campos.clear();
}

// Defined here, where No is complete, because destroying or move-assigning a unique_ptr<No> needs
// the full type.
TFormulaRelatorio::~TFormulaRelatorio() = default;
TFormulaRelatorio::TFormulaRelatorio(TFormulaRelatorio &&) noexcept = default;
TFormulaRelatorio &TFormulaRelatorio::operator=(TFormulaRelatorio &&) noexcept = default;

QString TFormulaRelatorio::Expressao() const
{
    return m_raiz ? expressao(*m_raiz) : QString();
}
