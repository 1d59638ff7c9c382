#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

namespace rel {

// Report units: 96 per inch, as the report designer counted them.
inline constexpr double UnidadesPorPolegada = 96.0;
inline constexpr double UnidadesPorMm = UnidadesPorPolegada / 25.4;
inline constexpr double Mm(double mm) { return mm * UnidadesPorMm; }

// Space between a box's frame and its text (left/right and top/bottom).
inline constexpr double MargemTextoX = 2.0;
inline constexpr double MargemTextoY = 1.0;

enum class Alinhamento { Esquerda, Centro, Direita };
enum class AlinhamentoVertical { Topo, Centro, Base };

struct Fonte {
    QString familia = QStringLiteral("DejaVu Sans");
    double tamanho = 9; // points
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    QColor cor = Qt::black;
};

// Style flags of a piece of text (<b>, <i>, <u>), added to the box's own font.
enum EstiloTrecho : quint8 { EstiloNegrito = 1, EstiloItalico = 2, EstiloSublinhado = 4 };

struct Trecho {
    QString texto;
    quint8 estilo = 0;
};

struct TrechoPosicionado {
    QString texto;
    quint8 estilo = 0;
    double x = 0; // from the box's left edge
};

struct LinhaTexto {
    double topo = 0;  // from the box's top edge
    double base = 0;  // baseline below topo
    double largura = 0;
    QVector<TrechoPosicionado> trechos;
};

// The font a piece of text is drawn with.
QFont FonteQt(const Fonte &fonte, quint8 estilo = 0);

// Height of one line of the font, in report units.
double AlturaLinha(const Fonte &fonte);
// Width of a text in the font, in report units.
double LarguraTexto(const Fonte &fonte, quint8 estilo, const QString &texto);

// Breaks the pieces into lines at most largura wide (at blanks; a word longer than a line is
// cut, and palavraPartida, when given, is set; "\n" always breaks). Without quebrar only "\n"
// breaks. Lines start at x 0 and follow each other from topo 0.
QVector<LinhaTexto> QuebrarTexto(const QVector<Trecho> &trechos, const Fonte &fonte, double largura, bool quebrar,
                                 bool *palavraPartida = nullptr);

// A word wider than its box is printed smaller, down to this size, before it is cut in two
// (a box that shrinks to a size of its own, reduzirAte, goes down to that one).
inline constexpr double FonteMinimaPalavra = 7.0;

// Places broken lines in a box of the given size, inside its text margins. Lines that would
// start below the box are dropped. True when some text runs past the box's sides.
bool PosicionarLinhas(QVector<LinhaTexto> &linhas, const Fonte &fonte, double largura, double altura,
                      Alinhamento h, AlinhamentoVertical v);

// The height a box needs to show all its lines.
double AlturaNecessaria(int linhas, const Fonte &fonte);

QString TextoSimples(const QVector<Trecho> &trechos);

} // namespace rel
