#pragma once
#include "core/relatorio/texto.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>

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

    int paginas() const { return m_paginas.size(); }
    bool vazio() const { return m_paginas.isEmpty(); }
    const Pagina &pagina(int indice) const { return m_paginas.at(indice); }
    const QVector<Pagina> &todas() const { return m_paginas; }
    void limpar() { m_paginas.clear(); m_sequencias = 0; }

    // The texts of a page's text items, top to bottom and left to right.
    QStringList textos(int pagina) const;
    // The items of a page with that box name, in the order laid out.
    QVector<const ItemPagina *> itens(int pagina, const QString &nome) const;
    // The first item of that name on the page, or null.
    const ItemPagina *item(int pagina, const QString &nome) const;

    // For the layout.
    Pagina &novaPagina(bool novaSequencia);
    Pagina &ultima() { return m_paginas.last(); }
    // The last page starts a numbering of its own (it becomes page 1).
    void reiniciarNumeracao();
    // Puts the page numbers and totals into the texts that wait for them.
    void resolverNumeracao();

private:
    QVector<Pagina> m_paginas;
    int m_sequencias = 0;
};

// Lays out the lines of a text item again (after its text changed).
void DisporTexto(ItemPagina &item, const QVector<Trecho> &trechos);

} // namespace rel
