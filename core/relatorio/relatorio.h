#pragma once
// Reports: a report is declared in C++ as bands holding positioned boxes, prepared into a page
// model (Documento) over rows of data, and drawn by one renderer on the preview, the printer and
// PDF. Units are report units, 96 per inch (Mm() converts); positions inside a band are from
// the band's top-left corner, which sits on the page's left margin.
//
// How a report is declared
//
//   rel::Relatorio r;
//   r.nome = "Funcionários por Departamento";          // preview caption, PDF title
//   r.orientacao = rel::Orientacao::Paisagem;           // A4 by default (papelMm), margens 10 mm
//   r.DefinirDados(QFuncionarios);                      // a DataSet, its DataSetModel or
//                                                       // rel::FonteLinhas (rows in memory)
//   r.AdicionarFonte("Emitente", TabEmitente);          // one-row sources: [Emitente.razaosocial]
//   r.DefinirVariavel("INICIAL", "01/03/2024");        // a value (text, number, date), not a
//                                                       // quoted expression
//   const double w = r.LarguraUtil();
//
//   r.bandaTitulo.altura = 40;                          // first page of each preparation
//   r.bandaTitulo.Texto(0, 0, w, 24, "<b>Funcionários</b>").fonte.tamanho = 14;
//   r.bandaTitulo.Texto(0, 24, w, 16, "Período: [INICIAL] até [FINAL]");
//   r.cabecalhoPagina.altura = 18;                      // every page (cabecalhoPaginaNaPrimeira)
//   r.cabecalhoDados ...                                // above the rows, again on each page
//
//   rel::Grupo &g = r.AdicionarGrupo("codrepdepartamento");  // a new group when it changes
//   g.cabecalho.altura = 20;
//   g.cabecalho.Texto(0, 2, w, 16, "Departamento: [departamento]");
//   g.novaPagina = true;                                // each group from the second on a new page
//   g.manterJunto = true;                               // or: move a group that does not fit
//   g.reiniciarNumeracao = true;                        // [PAGE#] de [TOTALPAGES#] per group
//   g.repetirCabecalho = true;                          // header again on the pages it goes on
//   g.rodape.altura = 18;
//   g.rodape.Texto(400, 0, 90, 18, "[SUM(salario)]").formato = "%2.2m";  // sum of the group
//
//   r.dados.altura = 17;                                // once per row, in the rows' order
//   r.dados.corZebra = QColor(0xD8, 0xD8, 0xD8);        // 1st, 3rd, ... row shaded
//   rel::Caixa &nome = r.dados.Texto(0, 0, 300, 17, "[nome]");
//   nome.ajuste = rel::AjusteAltura::Crescer;           // long names wrap and the row grows
//   r.dados.Texto(400, 0, 90, 17, "[salario * 1.1]").formato = "%2.2m";
//   r.dados.Texto(0, 0, w, 17, "").ajuste = rel::AjusteAltura::AteBaseDaBanda;  // frame
//   r.dados.Linha(0, 0, 0, 17).ajuste = rel::AjusteAltura::AteBaseDaBanda;       // column rule
//   r.dados.Linha(0, 17, w, 17).ajuste = rel::AjusteAltura::NaBaseDaBanda;        // under the row
//   r.dados.Figura(0, 0, 40, 40).campoFigura = "foto";   // picture bytes of a field
//
//   rel::Banda &bh = r.sumario.Filha(40, "bancohoras");  // child bands follow their band; a
//   bh.Texto(...)                                        // hidden one leaves no gap
//
// A box has its font (Fonte: DejaVu Sans 9 pt by default), alinhamento (centred vertically by
// default), quebraLinha (on), bordas (BordaTodas, BordaTopo...), espessuraBorda, fundo, and
// reduzirAte (a text too long for the box gets a smaller font, down to that size; a growing
// box grows only when that size does not fit its height either).
//
//   r.rodapeDados / r.sumario                           // after the rows / at the very end
//   r.rodapePagina.altura = 16;                         // bottom of every page
//   r.rodapePagina.Texto(0, 0, w, 16, "Página [PAGE#] de [TOTALPAGES#]").alinhamento =
//       rel::Alinhamento::Direita;
//
//   rel::Documento doc = r.Preparar();                  // or Preparar(doc) to add pages
//   rel::Visualizar(doc, this);                         // preview (core/relatorio/janela)
//   rel::GravarPdf(doc, arquivo);                       // renderizador.h
//
// Box texts: literal text with [expressions] and <b> <i> <u> tags ("[[" and "]]" write "[" and
// "]"); tags in the values put in are printed as they are. An expression is a field of the
// master rows ([nome]), of a side source ([Emitente.cnpj]), a variable ([INICIAL]; a variable
// hides a field of the same name), numbers, 'texts', + - * / (also × ÷), parentheses,
// SUM(expr) and COUNT() over the rows printed, and PAGE#, TOTALPAGES#, LINE#, DATE, TIME.
// Text + anything joins texts. A division by zero or a value that is not a number prints
// nothing. [PAGE#] and [TOTALPAGES#] stand alone in their brackets. Names are checked when the
// report is prepared: an unknown one raises ErroPrx (a box with ignorarErros,
// for formulas users type, prints empty instead).
//
// Formats (Caixa::formato, for each [expression] of the box): "%2.2f" 1234,50, "%2.2n"
// 1.234,50, "%2.2m" R$ 1.234,50, "%2.4m", "%d", "%g", text around allowed ("%2.2f h");
// date patterns ("dd/MM/yyyy", "MMMM 'de' yyyy", in Portuguese). Without a format a field
// shows its display text (core/dados/formatacao.h: dates dd/MM/yyyy, Booleans "Sim"/"Não").
//
// Sums: SUM in a group footer adds the group's printed rows, in the page footer the page's,
// anywhere else every row printed so far.
//
// Which row a band sees: the master band its row; headers the next row to print; footers,
// the summary and the page footer the last row printed.
//
// Rules (the designer's scripts): set visibility before preparing, by name
// (r.Objeto("lbltotal").visivel = false; r.Objeto("line39").x = 584;
// r.BandaNomeada("bh").visivel = false), or per row with aoImprimir:
//
//   r.dados.aoImprimir = [](const rel::Contexto &c, rel::EstadoBanda &e) {
//       e.visivel = c.Valor("ch").toString() != "00:00"; };
//   pontos.aoImprimir = [](const rel::Contexto &c, rel::EstadoCaixa &e) {
//       if (c.Texto("ponto1").isEmpty()) { e.texto = "F A L T A"; e.corTexto = Qt::red; } };
//
// A hidden master row is neither counted (LINE#) nor summed. aoImprimir may run more than once
// for a row (a group header is measured with its first row, a group kept together as a whole,
// before they are printed): keep no state in it; Contexto gives the line numbers and
// NumeroDoGrupo (e.g. to shade every other employee, or name an employee on its first row).
// A band that does not fit what is left of a page goes to the next one (a band is never split).
// A header repeated on a page always has a row under it: a group's header goes with its first
// row, and the last row of a group with the group's footers when they do not fit after it.
//
// Several preparations can go to one document (one employee after the other): Preparar(doc,
// Numeracao::Continuar) numbers the pages on, Numeracao::Reiniciar starts at 1 with a total
// of its own.

#include "core/relatorio/documento.h"
#include "core/relatorio/fontedados.h"
#include "core/relatorio/texto.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>

class DataSet;
class DataSetModel;

namespace rel {

// What the per-row rules see.
class Contexto
{
public:
    virtual ~Contexto() = default;
    // A field of the row the band shows ("nome") or of a side source ("Emitente.cnpj"); raises
    // for an unknown field.
    virtual QVariant Valor(const QString &campo) const = 0;
    virtual QString Texto(const QString &campo) const = 0; // its display text
    virtual QVariant Variavel(const QString &nome) const = 0;
    virtual bool TemLinha() const = 0;      // the band sees a row
    virtual int Linha() const = 0;          // LINE#: number of the master row (1-based)
    virtual int LinhaNoGrupo() const = 0;   // the same within the innermost group
    virtual int NumeroDoGrupo() const = 0;  // which innermost group this is (1-based)
};

struct EstadoBanda {
    bool visivel = true;
    QColor fundo; // starts as the band's own (or the zebra colour)
};

struct EstadoCaixa {
    bool visivel = true;
    QString texto; // starts as the resolved text; a changed text is printed as it is (no tags)
    QColor corTexto;
    QColor fundo;
    bool negrito = false;
};

enum class AjusteAltura {
    Fixa,           // the height given
    Crescer,        // grows to show all its lines; the band grows with it
    AteBaseDaBanda, // stretched to the band's final height (frames, column rules)
    NaBaseDaBanda,  // moved down as far as the band grew (the rule under a row)
};

struct Caixa {
    enum Tipo { Texto, Linha, Figura };
    Tipo tipo = Texto;
    QString nome;   // for rules and look-ups; optional
    double x = 0, y = 0, largura = 0, altura = 0; // a line runs from (x, y) to (x + largura, y + altura)
    QString texto;
    QString formato;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    AlinhamentoVertical alinhamentoVertical = AlinhamentoVertical::Centro;
    bool quebraLinha = true;
    // Texts the registers accept may be longer than the box: the font shrinks in half points,
    // down to this size, until every line fits the box's width and height (0: never). A box
    // that grows (Crescer) measures against its own height first and grows at this size.
    double reduzirAte = 0;
    bool tags = true; // <b> <i> <u> in texto
    bool ignorarErros = false; // a text that does not compile prints empty (formulas users type)
    AjusteAltura ajuste = AjusteAltura::Fixa;
    int bordas = SemBorda;
    double espessuraBorda = 1; // also a line's width
    QColor corBorda = Qt::black;
    QColor fundo;              // invalid: transparent
    bool visivel = true;
    QImage figura;             // Figura: this picture, or
    QString campoFigura;       // the picture held by a field (BMP, JPEG or PNG bytes)
    std::function<void(const Contexto &, EstadoCaixa &)> aoImprimir;
};

struct Banda {
    QString nome;
    double altura = 0;
    bool visivel = true;
    QColor fundo;
    QColor corZebra; // master band: background of the odd rows (LINE# 1, 3, ...)
    std::deque<Caixa> caixas;
    std::deque<Banda> filhas; // printed right after this band, each with its own height and rules
    std::function<void(const Contexto &, EstadoBanda &)> aoImprimir;

    Caixa &Texto(double x, double y, double largura, double altura, const QString &texto);
    Caixa &Linha(double x1, double y1, double x2, double y2, double espessura = 1);
    Caixa &Figura(double x, double y, double largura, double altura, const QImage &figura = QImage());
    Banda &Filha(double altura, const QString &nome = QString());
};

struct Grupo {
    QString condicao; // expression whose value change starts a new group
    Banda cabecalho;
    Banda rodape;
    bool novaPagina = false;         // each group from the second starts a new page
    bool manterJunto = false;        // a group that does not fit what is left of the page moves
    bool reiniciarNumeracao = false; // the group's pages are numbered 1..n of n (starts a page)
    bool repetirCabecalho = false;   // the header again at the top of each page the group goes on
};

enum class Orientacao { Retrato, Paisagem };
enum class Numeracao { Continuar, Reiniciar };

class Relatorio
{
public:
    QString nome;
    Orientacao orientacao = Orientacao::Retrato;
    QSizeF papelMm{210, 297};              // portrait size; A4
    QMarginsF margensMm{10, 10, 10, 10};   // left, top, right, bottom
    QDateTime momento;                     // DATE and TIME; when prepared if empty
    bool cabecalhoPaginaNaPrimeira = true;

    Banda bandaTitulo;     // once, at the top of the first page
    Banda cabecalhoPagina; // top of every page
    Banda cabecalhoDados;  // above the first row and again at the top of each page of rows
    Banda dados;           // the master band: once per row
    Banda rodapeDados;     // after the last row
    Banda sumario;         // at the end of the report
    Banda rodapePagina;    // bottom of every page
    std::deque<Grupo> grupos; // outermost first

    Grupo &AdicionarGrupo(const QString &condicao);

    void DefinirDados(const DataSet &ds);
    void DefinirDados(const DataSetModel &modelo);
    void DefinirDados(std::shared_ptr<const FonteDados> fonte);
    void AdicionarFonte(const QString &nome, const DataSet &ds);
    void AdicionarFonte(const QString &nome, std::shared_ptr<const FonteDados> fonte);
    void DefinirVariavel(const QString &nome, const QVariant &valor);
    QVariant Variavel(const QString &nome) const;

    QSizeF TamanhoPagina() const; // report units, as oriented
    double LarguraUtil() const;   // between the margins
    double AlturaUtil() const;

    // The box or band of that name in any band (case ignored); raises when there is none.
    Caixa &Objeto(const QString &nome);
    Banda &BandaNomeada(const QString &nome);

    Documento Preparar() const;
    void Preparar(Documento &doc, Numeracao numeracao = Numeracao::Continuar) const;

    // For the layout.
    const FonteDados *Dados() const { return m_dados.get(); }
    const QVector<QPair<QString, std::shared_ptr<const FonteDados>>> &Fontes() const { return m_fontes; }
    const QVector<QPair<QString, QVariant>> &Variaveis() const { return m_variaveis; }

private:
    std::shared_ptr<const FonteDados> m_dados;
    QVector<QPair<QString, std::shared_ptr<const FonteDados>>> m_fontes;
    QVector<QPair<QString, QVariant>> m_variaveis;
};

} // namespace rel
