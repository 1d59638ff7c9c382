#pragma once
#include "core/dados/campo.h"
#include "core/relatorio/texto.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

// The expressions of box texts: "Total: [SUM(valor)]", "[valor * quantidade]",
// "Funcionário : [nome]". Compiled once per preparation, evaluated per row.
namespace rel {

// Stand for the page number and the page total in a laid-out text until the document knows
// them (a later group or preparation may still start a new numbering).
inline constexpr char16_t MarcaPagina = u'\uE000';
inline constexpr char16_t MarcaTotalPaginas = u'\uE001';

struct No {
    enum Tipo { Constante, Campo, Variavel, Pagina, TotalPaginas, NumeroLinha, Data, Hora, Soma, Contagem, Negativo, Binario };
    Tipo tipo = Constante;
    QVariant constante;
    int fonte = -1;  // Campo: -1 the master rows, else a side source
    int indice = -1; // Campo: field; Variavel: variable; Soma/Contagem: aggregate slot
    QChar op;        // Binario: + - * /
    std::shared_ptr<No> a, b;
};

// What the names of an expression are; given by the layout.
class Nomes
{
public:
    virtual ~Nomes() = default;
    // fonte is the part before the dot ("Emitente.razaosocial"), empty without one. Fills the
    // node's kind and indexes; false when the name is unknown.
    virtual bool Resolver(const QString &fonte, const QString &nome, No &no) = 0;
    // A new SUM (argumento) or COUNT (null) over the master rows; returns its slot.
    virtual int Agregado(std::shared_ptr<No> argumento) = 0;
};

// The values of the names while a band is laid out.
class Valores
{
public:
    virtual ~Valores() = default;
    // Value of a Campo, Variavel, Pagina, NumeroLinha, Data, Hora, Soma or Contagem node;
    // *campo the field it came from (for its display form) or null.
    virtual QVariant Valor(const No &no, const Field **campo) const = 0;
};

// Raises ErroPrx with a Portuguese message on a syntax error or an unknown name.
std::shared_ptr<No> CompilarExpressao(const QString &texto, Nomes &nomes);
QVariant Avaliar(const No &no, const Valores &valores, const Field **campo = nullptr);

// A box text: literal parts (with their <b>/<i>/<u> style) and [expressions].
struct Segmento {
    enum Tipo { Literal, Expressao, Pagina, TotalPaginas };
    Tipo tipo = Literal;
    QString texto;
    quint8 estilo = 0;
    std::shared_ptr<No> expr;
};

struct Modelo {
    QVector<Segmento> segmentos;
    bool usaNumeracao = false; // [PAGE#] or [TOTALPAGES#]
};

// "[[" and "]]" write "[" and "]". With tags, <b> </b> <i> </i> <u> </u> of the text (never of
// the values put into it) change the style.
Modelo CompilarModelo(const QString &texto, bool tags, Nomes &nomes);

// The text of a model for the current values; formato applies to each [expression].
QVector<Trecho> ResolverModelo(const Modelo &modelo, const QString &formato, const Valores &valores);

// A value as a report shows it: with a "%..." number format ("%2.2f" 1234,50, "%2.2n"
// 1.234,50, "%2.2m" R$ 1.234,50, "%d", "%g"; text may surround it, "%2.2f h"), a date/time
// pattern ("dd/MM/yyyy", "MMMM/yyyy" in Portuguese), or, without one, the field's display text
// (FormaTexto::Exibicao). A value the format does not fit is shown as it is.
QString Formatar(const QVariant &valor, const QString &formato, const Field *campo = nullptr);

// What a division by zero gives: it stays undefined through the rest of the expression, prints
// empty and adds nothing to a sum (an infinite or NaN number is taken the same way).
QVariant ValorIndefinido();
bool Indefinido(const QVariant &valor);

// A value as a number: numbers, Booleans and number texts ("1.234,56", "12,5", "12.5").
double ParaNumero(const QVariant &valor, bool *ok);

} // namespace rel
