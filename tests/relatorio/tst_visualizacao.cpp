// The report preview as a user meets it: its pages, "Salvar PDF", printing a range.
#include "core/relatorio/janela/visualizacao.h"
#include "core/relatorio/renderizador.h"
#include "core/ui/arquivos.h"
#include "demonstracao.h"
#include "prompts.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace rel;

namespace {

// The lines pdfinfo prints for these arguments.
QStringList linhasPdfinfo(const QStringList &argumentos)
{
    // Output is read only after the process ends or the 30 s wait runs out. If pdfinfo cannot
    // start, the output is empty and the list holds one empty line, which matches none of the
    // callers' filters.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

// Returns -1 when pdfinfo is not on the PATH, so callers can skip the page check. Returns 0 when
// no "Pages:" line appears, for example for an unreadable file. mid(6) drops the six characters of
// "Pages:", so "Pages:   3" gives 3.
int paginasPdf(const QString &arquivo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return -1;
    for (const QString &l : linhasPdfinfo({arquivo}))
        if (l.startsWith(QLatin1String("Pages:")))
            return l.mid(6).trimmed().toInt();
    return 0;
}

// Answers file dialogs for as long as it lives and records each question. A PDF save dialog
// records its suggested name. Any other dialog records a marker, so comparing perguntas fails on
// it. The given answer is returned, and nullopt acts as a cancel.
struct RespondeArquivo {
    explicit RespondeArquivo(std::optional<QString> resposta)
    {
        // The lambda captures this, so the responder must be removed before the object goes away,
        // which the destructor does.
        DefinirRespondedorArquivo([this, resposta](TDialogoArquivo tipo, const QString &filtro, const QString &sugestao) {
            perguntas.append(tipo == TDialogoArquivo::Salvar && filtro.contains(QLatin1String("*.pdf"))
                                 ? sugestao
                                 : QStringLiteral("<pergunta errada>"));
            return resposta;
        });
    }
    ~RespondeArquivo() { DefinirRespondedorArquivo({}); }
    QStringList perguntas;
};

} // namespace

class TstVisualizacao : public QObject
{
    Q_OBJECT

private slots:
    void janela();
    void salvarPdf();
    void imprimirIntervalo();
    void imprimirOrientacoes();
};

// A 130-row demonstration gives a report of several pages. QTRY_COMPARE retries until the
// preview's page count matches or the timeout ends.
void TstVisualizacao::janela()
{
    const Documento d = demonstracao::Montar(130).Preparar();
    TFVisualizarRelatorio janela(d);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    auto *previa = janela.findChild<QPrintPreviewWidget *>();
    QVERIFY(previa);
    QTRY_COMPARE(previa->pageCount(), d.paginas());
    QCOMPARE(janela.windowTitle(), QStringLiteral("Visualizar Relatório - Horas Trabalhadas por Departamento"));
    auto *barra = janela.findChild<QToolBar *>();
    QVERIFY(barra && barra->actions().contains(janela.acSalvarPdf));
    QVERIFY(janela.acSalvarPdf->isEnabled());
    // Both images go to the build folder to be looked at by hand; nothing compares them.
    janela.grab().save(QStringLiteral(PRX_BINARY_DIR "/tests/relatorio/visualizacao.png"));
    // A page as the layer draws it, for looking at.
    ImagemPagina(d.pagina(0), 72).save(QStringLiteral(PRX_BINARY_DIR "/tests/relatorio/pagina1.png"));

    // Escape must close the preview window.
    QTest::keyClick(&janela, Qt::Key_Escape);
    QTRY_VERIFY(!janela.isVisible());

    // Nothing to show: an empty preview with nothing to save.
    TFVisualizarRelatorio vazia{Documento()};
    QVERIFY(!vazia.acSalvarPdf->isEnabled());
}

void TstVisualizacao::salvarPdf()
{
    QTemporaryDir dir, home;
    // Pointing the data folder at a temporary directory keeps the proposed PDF folder out of the
    // real home. It is unset at the end so later tests do not see it.
    qputenv("PRONTIVEX_HOME", home.path().toUtf8());
    // The first save proposes the data folder's "PDF"; then the folder of the last PDF saved.
    QCOMPARE(PastaPropostaPdf(), home.filePath(QStringLiteral("PDF")));
    // Asking for the proposed folder also creates it.
    QVERIFY(QFileInfo(home.filePath(QStringLiteral("PDF"))).isDir());
    const Documento d = demonstracao::Montar(60).Preparar();
    TFVisualizarRelatorio janela(d);
    janela.show();
    // The window must be active for the Ctrl+S key click to reach its shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&janela));

    {
        // Cancelled: nothing written.
        RespondeArquivo r(std::nullopt);
        QVERIFY(!janela.SalvarPdf());
        // The suggested name is the report title plus ".pdf".
        QCOMPARE(r.perguntas, QStringList{QStringLiteral("Horas Trabalhadas por Departamento.pdf")});
        QVERIFY(QDir(dir.path()).isEmpty());
    }
    {
        // Ctrl+S asks for the file; the name gets its extension.
        RespondeArquivo r(dir.filePath(QStringLiteral("horas")));
        // The answer "horas" has no extension, so the file is expected as horas.pdf.
        QTest::keyClick(&janela, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(r.perguntas.size(), 1);
        const QString arquivo = dir.filePath(QStringLiteral("horas.pdf"));
        QVERIFY(QFile::exists(arquivo));
        // After a successful save, the proposed folder follows the saved file.
        QCOMPARE(PastaPropostaPdf(), QFileInfo(arquivo).absolutePath());
        const int paginas = paginasPdf(arquivo);
        // A page count of -1 means pdfinfo is missing, so only the file's existence is checked.
        if (paginas >= 0)
            QCOMPARE(paginas, d.paginas());
    }
    {
        // A folder that cannot be written: the message is shown, nothing is left behind.
        PromptRecorder prompts;
        RespondeArquivo r(dir.filePath(QStringLiteral("nao/existe.pdf")));
        QVERIFY(!janela.SalvarPdf());
        QVERIFY2(prompts.ultimo().contains(QStringLiteral("Não foi possível gravar o arquivo PDF")), qPrintable(prompts.ultimo()));
        // The failed save leaves the proposed folder where the earlier successful save put it.
        QCOMPARE(PastaPropostaPdf(), QFileInfo(dir.filePath(QStringLiteral("horas.pdf"))).absolutePath());
    }
    qunsetenv("PRONTIVEX_HOME");
}

void TstVisualizacao::imprimirIntervalo()
{
    // The printer path, on a printer that writes PDF: every page, or the range chosen.
    QTemporaryDir dir;
    const Documento d = demonstracao::Montar(130).Preparar();
    // At least three pages are needed so that the range 2 to 3 lies inside the document.
    QVERIFY(d.paginas() >= 3);
    QPrinter todas(QPrinter::HighResolution);
    todas.setOutputFormat(QPrinter::PdfFormat);
    todas.setOutputFileName(dir.filePath(QStringLiteral("todas.pdf")));
    Imprimir(d, todas);
    QPrinter intervalo(QPrinter::HighResolution);
    intervalo.setOutputFormat(QPrinter::PdfFormat);
    intervalo.setOutputFileName(dir.filePath(QStringLiteral("intervalo.pdf")));
    intervalo.setPrintRange(QPrinter::PageRange);
    // The range is inclusive, so pages 2 and 3 give a two-page PDF.
    intervalo.setFromTo(2, 3);
    Imprimir(d, intervalo);
    // Both PDFs are printed before the skip, so printing itself runs even without pdfinfo.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) não instalado: o PDF não pode ser lido");
    QCOMPARE(paginasPdf(dir.filePath(QStringLiteral("todas.pdf"))), d.paginas());
    QCOMPARE(paginasPdf(dir.filePath(QStringLiteral("intervalo.pdf"))), 2);
}

void TstVisualizacao::imprimirOrientacoes()
{
    // A landscape page between portrait ones keeps its own layout on the printer.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) não instalado: o PDF não pode ser lido");
    Documento d;
    // Three A4 pages are built by hand: portrait, landscape, portrait. The landscape page swaps
    // its size to 297 by 210 mm.
    for (const bool paisagem : {false, true, false}) {
        Pagina &p = d.novaPagina(false);
        p.papelMm = QSizeF(210, 297);
        p.paisagem = paisagem;
        p.tamanho = paisagem ? QSizeF(297, 210) : QSizeF(210, 297);
    }
    d.preparacaoConcluida();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("orientacoes.pdf"));
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    Imprimir(d, impressora);
    QStringList larguras;
    // Asks pdfinfo for per-page sizes of pages 1 to 3. A line such as "Page 2 size: 842 x 595 pts"
    // gives the word after "size:", and then its part before any decimal point: "842".
    for (const QString &l :
         linhasPdfinfo({QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), arquivo}))
        if (l.startsWith(QLatin1String("Page")) && l.contains(QLatin1String("size:")))
            larguras << l.section(QLatin1String("size:"), 1).trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
    // The widths in points must follow each page's orientation: narrow, wide, narrow.
    QCOMPARE(larguras, (QStringList{QStringLiteral("595"), QStringLiteral("842"), QStringLiteral("595")}));
}

// QTEST_MAIN builds a full application object, which the preview widgets need.
QTEST_MAIN(TstVisualizacao)
#include "tst_visualizacao.moc"
