/*
 * Prints a prepared Documento and wraps it in a print preview dialog that can also save it as a
 * PDF. Imprimir draws the pages with DesenharPagina on any QPrinter, and serves both the preview's
 * paintRequested signal and real printing. The dialog creates its QPrinter with novaImpressora and
 * deletes it in its destructor. The folder of the last PDF saved is kept in a file-level variable
 * for the rest of the run, and PastaPropostaPdf proposes it on the next save.
 */
#include "core/relatorio/janela/visualizacao.h"

#include "core/base/datafolder.h"
#include "core/base/erros.h"
#include "core/relatorio/renderizador.h"
#include "core/ui/arquivos.h"

#include <QAction>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>

namespace rel {

namespace {
QString g_ultimaPastaPdf; // where the last PDF of this run went
}

QString PastaPropostaPdf()
{
    // If the remembered folder has since been removed, the private "PDF" folder is used instead.
    // If that folder cannot be created, the data folder is used.
    if (!g_ultimaPastaPdf.isEmpty() && QFileInfo(g_ultimaPastaPdf).isDir())
        return g_ultimaPastaPdf;
    const QString pasta = CriarPastaPrivada(QStringLiteral("PDF"));
    return pasta.isEmpty() ? PastaDados() : pasta;
}

void Imprimir(const Documento &doc, QPrinter &impressora)
{
    if (doc.vazio())
        return;
    int de = 1;
    int ate = doc.paginas();
    // A range whose first page is 0 is ignored, and a last page of 0 means through the end. On a
    // 5-page document, range 3–0 prints pages 3 to 5, and range 4–9 prints pages 4 and 5.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = qMax(1, impressora.fromPage());
        ate = qMin(doc.paginas(), impressora.toPage() > 0 ? impressora.toPage() : ate);
    }
    // A first page past the document's end prints nothing.
    if (de > ate)
        return;
    impressora.setFullPage(true);
    // The layout of the first page printed is set before begin, so that page needs no newPage
    // call.
    impressora.setPageLayout(LayoutPagina(doc.pagina(de - 1)));
    QPainter p;
    if (!p.begin(&impressora))
        Falhar(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int i = de - 1; i < ate; ++i) {
        if (i > de - 1) {
            // A printer other than PDF takes no new layout once printing: only a page that
            // differs asks for it (the usual document keeps one layout throughout).
            const QPageLayout layout = LayoutPagina(doc.pagina(i));
            if (!impressora.pageLayout().isEquivalentTo(layout))
                impressora.setPageLayout(layout);
            impressora.newPage();
        }
        DesenharPagina(p, doc.pagina(i));
    }
    p.end();
}

namespace {

QPrinter *novaImpressora(const Documento &doc)
{
    // QPrintPreviewDialog does not take ownership of a printer passed to it, so the destructor
    // deletes this one through m_impressora.
    auto *impressora = new QPrinter(QPrinter::HighResolution);
    impressora->setFullPage(true);
    impressora->setDocName(doc.titulo);
    if (!doc.vazio())
        impressora->setPageLayout(LayoutPagina(doc.pagina(0)));
    return impressora;
}

} // namespace

TFVisualizarRelatorio::TFVisualizarRelatorio(const Documento &documento, QWidget *parent)
    : QPrintPreviewDialog(novaImpressora(documento), parent), m_documento(documento)
{
    m_impressora = printer();
    setObjectName(QStringLiteral("TFVisualizarRelatorio"));
    setWindowTitle(documento.titulo.isEmpty() ? QStringLiteral("Visualizar Relatório")
                                              : QStringLiteral("Visualizar Relatório - ") + documento.titulo);
    // The preview repaints by running Imprimir on its own printer. It is wrapped in guarded with
    // the screen and action names.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *impressora) {
        guarded(QStringLiteral("Relatório"), QString(), QStringLiteral("Imprimir"),
                [&] { Imprimir(m_documento, *impressora); });
    });
    acSalvarPdf = new QAction(QStringLiteral("Salvar PDF"), this);
    acSalvarPdf->setObjectName(QStringLiteral("acSalvarPdf"));
    acSalvarPdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acSalvarPdf->setToolTip(QStringLiteral("Salvar como PDF (Ctrl+S)"));
    // An empty document has nothing to save, so the action starts disabled.
    acSalvarPdf->setEnabled(!m_documento.vazio());
    connect(acSalvarPdf, &QAction::triggered, this, [this] { SalvarPdf(); });
    addAction(acSalvarPdf);
    // The dialog's own tool bar, found by type, gets the action after a separator. Without a tool
    // bar, the shortcut still works because the action was added to the dialog itself.
    if (auto *barra = findChild<QToolBar *>()) {
        barra->addSeparator();
        barra->addAction(acSalvarPdf);
    }
    // No taller or wider than the screen leaves a window with its frame (a laptop's 1366x768
    // with a taskbar cut the page's tool bar or its foot).
    QSize tamanho(900, 700);
    if (const QScreen *tela = screen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size() - QSize(16, 40));
    resize(tamanho);
}

TFVisualizarRelatorio::~TFVisualizarRelatorio()
{
    delete m_impressora;
}

bool TFVisualizarRelatorio::SalvarPdf()
{
    bool gravou = false;
    guarded(QStringLiteral("Relatório"), QString(), QStringLiteral("SalvarPdf"), [&] {
        QString sugestao = m_documento.titulo.trimmed();
        // Characters that file names cannot hold become underscores, so a title "Vendas A/B"
        // suggests "Vendas A_B.pdf".
        sugestao.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        if (sugestao.isEmpty())
            sugestao = QStringLiteral("Relatorio");
        const std::optional<QString> escolhido =
            EscolherArquivo(TDialogoArquivo::Salvar, QStringLiteral("Arquivo PDF (*.pdf)"), sugestao + QStringLiteral(".pdf"),
                            PastaPropostaPdf(), QString(), QStringLiteral("pdf"));
        // A cancelled dialog or an empty name returns with gravou still false.
        if (!escolhido || escolhido->isEmpty())
            return;
        QString arquivo = *escolhido;
        if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            arquivo += QStringLiteral(".pdf");
        GravarPdf(m_documento, arquivo);
        // The folder is remembered only after GravarPdf has returned, and the next save proposes
        // it.
        g_ultimaPastaPdf = QFileInfo(arquivo).absolutePath();
        gravou = true;
    });
    return gravou;
}

void Visualizar(const Documento &documento, QWidget *parent)
{
    // exec blocks until the preview closes. The dialog and its printer are destroyed on return.
    TFVisualizarRelatorio janela(documento, parent);
    janela.exec();
}

} // namespace rel
