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

// A PDF written on several threads at once: each thread draws its pages into a part of its own
// (a Parte, made, written and dropped on that thread) and Concluir() joins the parts' pages in the
// order Acrescentar() was told them, with qpdf. Without qpdf (or emPartes false) a part keeps the
// pages it is given and Acrescentar() writes them, in that order, on one writer. The file
// appears, whole, at Concluir(); without it, an earlier file of that name stays and the parts
// go. Raises ErroPrx with a Portuguese message.
class GravadorPdfEmPartes
{
public:
    // Pages a part wrote (or keeps), to be put in their place in the file.
    struct Trecho
    {
        int parte = -1;
        int de = 0; // first page in the part, from 1
        int quantas = 0;
        QVector<Pagina> paginas; // kept, without parts
    };

    class Parte
    {
    public:
        ~Parte(); // the part's file whole
        Parte(const Parte &) = delete;
        Parte &operator=(const Parte &) = delete;
        // Draws the pages at the end of this part (or keeps them); their numbers filled in
        // (Documento::todas()).
        Trecho Gravar(const QVector<Pagina> &paginas);

    private:
        friend class GravadorPdfEmPartes;
        struct Estado;
        explicit Parte(std::unique_ptr<Estado> estado);
        std::unique_ptr<Estado> m;
    };

    GravadorPdfEmPartes(const QString &arquivo, const QString &titulo, bool emPartes = PartesPodemSerJuntadas());
    ~GravadorPdfEmPartes();
    GravadorPdfEmPartes(const GravadorPdfEmPartes &) = delete;
    GravadorPdfEmPartes &operator=(const GravadorPdfEmPartes &) = delete;

    // From any thread; each part is written by the thread that made it.
    std::unique_ptr<Parte> NovaParte();
    // In the file's order, on one thread.
    void Acrescentar(const Trecho &trecho);
    // Once every part is gone.
    void Concluir();
    int paginas() const { return m_paginas; }

    // Whether parts written apart can be joined here (qpdf is installed).
    static bool PartesPodemSerJuntadas();

private:
    struct Estado;
    std::shared_ptr<Estado> m;
    int m_paginas = 0;
};

// Writes the document as a PDF file, whole or not at all (an earlier file of that name stays
// until the new one is complete); a long one on several threads. Raises ErroPrx with a
// Portuguese message.
void GravarPdf(const Documento &documento, const QString &arquivo);

// A page as a picture, for looking at it (dpi 96 shows report units one to one).
QImage ImagemPagina(const Pagina &pagina, double dpi = 96);

} // namespace rel
