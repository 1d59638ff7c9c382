#pragma once
#include "core/relatorio/documento.h"

#include <QPrintPreviewDialog>

class QAction;
class QPrinter;

namespace rel {

// The folder "Salvar PDF" opens in: the one of the last PDF saved in this run, else the data
// folder's "PDF" (created owner-only).
QString PastaPropostaPdf();

// Prints the document on the printer: every page, or the range chosen in the print dialog.
void Imprimir(const Documento &documento, QPrinter &impressora);

// The report preview: pages, zoom, print, and "Salvar PDF" (Ctrl+S), which asks for a file.
class TFVisualizarRelatorio : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit TFVisualizarRelatorio(const Documento &documento, QWidget *parent = nullptr);
    ~TFVisualizarRelatorio() override;

    QAction *acSalvarPdf = nullptr;

    // Asks for the file name and writes the PDF; false when cancelled or on error (shown).
    bool SalvarPdf();

private:
    Documento m_documento;
    QPrinter *m_impressora;
};

// Shows the document in the preview (modal). An empty document shows an empty preview: the
// caller says why when it should.
void Visualizar(const Documento &documento, QWidget *parent = nullptr);

} // namespace rel
