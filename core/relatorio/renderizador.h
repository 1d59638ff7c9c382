#pragma once
#include "core/relatorio/documento.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QPainter;

namespace rel {

// Draws a page on a painter whose device is the paper, origin at its top-left corner (a
// printer in full-page mode, a PDF writer, an image). The one renderer of the report layer.
void DesenharPagina(QPainter &painter, const Pagina &pagina);

// The paper of a page, without margins (the page is drawn whole).
QPageLayout LayoutPagina(const Pagina &pagina);

// A PDF written page by page (a document handed on as it is laid out, Documento::DescarregarEm):
// the file appears, whole, at Concluir(); without it, an earlier file of that name stays.
// Raises ErroPrx with a Portuguese message.
class GravadorPdf
{
public:
    GravadorPdf(const QString &arquivo, const QString &titulo);
    ~GravadorPdf();
    GravadorPdf(const GravadorPdf &) = delete;
    GravadorPdf &operator=(const GravadorPdf &) = delete;

    void Acrescentar(const Pagina &pagina);
    void Concluir();
    int paginas() const { return m_paginas; }

private:
    struct Estado;
    std::unique_ptr<Estado> m;
    QString m_arquivo;
    int m_paginas = 0;
};

// Writes the document as a PDF file, whole or not at all (an earlier file of that name stays
// until the new one is complete). Raises ErroPrx with a Portuguese message.
void GravarPdf(const Documento &documento, const QString &arquivo);

// A page as a picture, for looking at it (dpi 96 shows report units one to one).
QImage ImagemPagina(const Pagina &pagina, double dpi = 96);

} // namespace rel
