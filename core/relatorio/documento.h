#pragma once
#include "core/relatorio/texto.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>

#include <functional>

namespace rel {

// The page model: what a prepared report is. Pages of positioned items with their final texts,
// in report units (96 per inch) from the paper's top-left corner. One renderer draws it on the
// preview, the printer and PDF; tests read it.

enum Borda { SemBorda = 0, BordaEsquerda = 1, BordaTopo = 2, BordaDireita = 4, BordaBase = 8, BordaTodas = 15 };

struct ItemPagina {
    enum Tipo { Texto, Linha, Figura, Fundo };
    Tipo tipo = Texto;
    QString nome;        // the box's name, empty when it has none
    QRectF ret;          // a line runs from ret.topLeft() to ret.bottomRight()
    QString texto;       // the text as read (tags gone, page numbers in)
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    AlinhamentoVertical alinhamentoVertical = AlinhamentoVertical::Topo;
    bool quebraLinha = true;
    QVector<LinhaTexto> linhas; // positioned inside ret
    bool recortar = false;      // the text runs past the sides: drawn clipped to the box
    int linhasPerdidas = 0;     // lines below the box, not drawn
    bool palavraPartida = false; // a word wider than the box, cut in two even at the smallest size
    QColor fundo;               // invalid: none
    int bordas = SemBorda;
    double espessuraBorda = 1;
    QColor corBorda = Qt::black;
    QImage figura;
    // Page numbers are not known while pages are laid out: the pieces keep their marks until
    // the document fills them in.
    QVector<Trecho> trechosNumeracao;
};

struct Pagina {
    QSizeF tamanho;        // report units, as the page stands (landscape: wider than high)
    QSizeF papelMm;        // the paper in portrait, in millimetres (for the printer)
    bool paisagem = false;
    int numero = 1;        // [PAGE#]
    int sequencia = 0;     // pages of one sequence share [TOTALPAGES#]
    QVector<ItemPagina> itens;
};

class Documento
{
public:
    QString titulo; // preview caption, PDF title, proposed file name

    // Pages are numbered when they are first read (once per change of the document, however
    // many preparations went into it): adding a sheet never renumbers what is laid out.
    int paginas() const { return m_paginas.size(); }
    bool vazio() const { return m_paginas.isEmpty(); }
    const Pagina &pagina(int indice) const;
    const QVector<Pagina> &todas() const;
    void limpar();

    // The texts of a page's text items, top to bottom and left to right.
    QStringList textos(int pagina) const;
    // The items of a page with that box name, in the order laid out.
    QVector<const ItemPagina *> itens(int pagina, const QString &nome) const;
    // The first item of that name on the page, or null.
    const ItemPagina *item(int pagina, const QString &nome) const;

    // The pages of another document after these, each numbering of it on its own (as a
    // preparation with Numeracao::Reiniciar adds them): reports laid out apart, on other
    // threads, are gathered in order.
    void Acrescentar(const Documento &outro);

    // A document too large to hold (a run's sheets): each page goes to destino, in order, as
    // soon as its numbers are final (a later numbering has begun), and is dropped; Concluir()
    // hands on the rest. paginas() then counts the pages still held.
    void DescarregarEm(std::function<void(const Pagina &)> destino);
    void Concluir();
    int paginasDescarregadas() const { return m_descarregadas; }

    // For the layout.
    Pagina &novaPagina(bool novaSequencia);
    Pagina &ultima() { return m_paginas.last(); }
    // The last page starts a numbering of its own (it becomes page 1).
    void reiniciarNumeracao();
    // A preparation ended: page numbers wait to be filled in (and complete pages handed on).
    void preparacaoConcluida();

private:
    void resolverNumeracao() const;
    void descarregar(int ate);

    mutable QVector<Pagina> m_paginas;
    mutable int m_resolvidas = 0; // pages from the first on whose numbers are filled in and final
    mutable QHash<int, int> m_totais; // pages per numbering sequence
    mutable bool m_pendente = false;
    int m_sequencias = 0;
    int m_descarregadas = 0;
    int m_itensPorPagina = 64;
    std::function<void(const Pagina &)> m_destino;
};

// Lays out the lines of a text item again (after its text changed).
void DisporTexto(ItemPagina &item, const QVector<Trecho> &trechos);

// The text items of the document that do not show their whole text: wider than their box,
// with lines below it, struck by a horizontal rule (a line or a frame's edge) that runs through
// their letters ("página 2, obs (riscado): <text>"), or with a word cut in two over two lines
// ("(palavra partida)"). Empty when every text shows whole.
QStringList TextosQueNaoCabem(const Documento &documento);

} // namespace rel
