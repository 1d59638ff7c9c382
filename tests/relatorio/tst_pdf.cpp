// The PDF the renderer writes: pages, paper, the text a reader extracts.
#include "core/base/erros.h"
#include "core/relatorio/renderizador.h"
#include "demonstracao.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

using namespace rel;

namespace {

// pdfinfo / pdftotext (poppler-utils): the test says so and skips without them.
#define EXIGIR_POPPLER()                                                                           \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()                    \
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())              \
            QSKIP("pdfinfo/pdftotext (poppler-utils) não instalados: o PDF não pode ser lido");    \
    } while (0)

QString executar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<falhou: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString info(const QString &arquivo, const QString &chave)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(chave), QRegularExpression::MultilineOption);
    return re.match(executar(QStringLiteral("pdfinfo"), {arquivo})).captured(1).trimmed();
}

// The text of one page (1-based), laid out as on paper.
QString textoPagina(const QString &arquivo, int pagina)
{
    return executar(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                     QString::number(pagina), arquivo, QStringLiteral("-")});
}

} // namespace

class TstPdf : public QObject
{
    Q_OBJECT

private slots:
    void demonstracao();
    void paisagemEPapeisMisturados();
    void figura();
    void desenhoIgualAoDaTela();
    void falhas();
    void emPartes_data();
    void emPartes();
    void emPartesInacabado();
};

void TstPdf::demonstracao()
{
    EXIGIR_POPPLER();
    const Relatorio r = demonstracao::Montar(130);
    const Documento d = r.Preparar();
    QVERIFY(d.paginas() >= 3);
    // Kept in the build folder to be looked at (pdftoppm -png -r 60 demo-relatorio.pdf).
    const QString arquivo = QStringLiteral(PRX_BINARY_DIR "/tests/relatorio/demo-relatorio.pdf");
    GravarPdf(d, arquivo);

    QCOMPARE(info(arquivo, QStringLiteral("Pages")).toInt(), d.paginas());
    QCOMPARE(info(arquivo, QStringLiteral("Title")), QStringLiteral("Horas Trabalhadas por Departamento"));
    QVERIFY2(info(arquivo, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
             qPrintable(info(arquivo, QStringLiteral("Page size"))));

    // A reader finds the header, the rows with their money, the totals and the page numbers.
    const QString p1 = textoPagina(arquivo, 1);
    QVERIFY2(p1.contains(QStringLiteral("Padaria Pão Quente Ltda")), qPrintable(p1));
    QVERIFY(p1.contains(QStringLiteral("Período: 01/03/2024 a 31/03/2024")));
    QVERIFY(p1.contains(QStringLiteral("Emissão: 02/04/2024 às 09:15:30")));
    QVERIFY(p1.contains(QStringLiteral("Departamento: Administração")));
    QVERIFY(p1.contains(QStringLiteral("Funcionário")));
    QVERIFY(p1.contains(QStringLiteral("Ana Paula Conceição")));
    QVERIFY(p1.contains(QStringLiteral("R$ 12,50")));
    QVERIFY(p1.contains(QStringLiteral("Página 1 de %1").arg(d.paginas())));

    const QString ultima = textoPagina(arquivo, d.paginas());
    QVERIFY(ultima.contains(QStringLiteral("Página %1 de %1").arg(d.paginas())));
    QVERIFY(ultima.contains(QStringLiteral("Assinatura do Responsável")));
    // The grand total in the PDF is the one of the page model.
    const ItemPagina *total = d.item(d.paginas() - 1, QStringLiteral("totalgeral"));
    QVERIFY(total && total->texto.startsWith(QStringLiteral("Total geral: R$ ")));
    QVERIFY2(ultima.contains(total->texto), qPrintable(total->texto));

    // Each department's total is on some page, once.
    QStringList todos;
    for (int p = 1; p <= d.paginas(); ++p)
        todos.append(textoPagina(arquivo, p));
    const QString tudo = todos.join(QLatin1Char('\n'));
    for (int p = 0; p < d.paginas(); ++p)
        for (const ItemPagina *i : d.itens(p, QStringLiteral("totalgrupo")))
            QCOMPARE(tudo.count(i->texto), 1);
}

void TstPdf::paisagemEPapeisMisturados()
{
    EXIGIR_POPPLER();
    QTemporaryDir dir;
    Relatorio retrato = demonstracao::Montar(5);
    Relatorio paisagem = demonstracao::Montar(5);
    paisagem.orientacao = Orientacao::Paisagem;
    Documento d;
    retrato.Preparar(d);
    paisagem.Preparar(d, Numeracao::Reiniciar);
    QCOMPARE(d.paginas(), 2);
    QVERIFY(d.pagina(1).tamanho.width() > d.pagina(1).tamanho.height());
    const QString arquivo = dir.filePath(QStringLiteral("misto.pdf"));
    GravarPdf(d, arquivo);
    const QString tamanhos = executar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                  QStringLiteral("-l"), QStringLiteral("2"), arquivo});
    const QRegularExpression re(QStringLiteral("Page\\s+(\\d) size:\\s*([\\d.]+) x ([\\d.]+)"));
    QList<QSizeF> paginas;
    for (auto it = re.globalMatch(tamanhos); it.hasNext();) {
        const auto m = it.next();
        paginas.append(QSizeF(m.captured(2).toDouble(), m.captured(3).toDouble()));
    }
    QCOMPARE(paginas.size(), 2);
    QVERIFY(qAbs(paginas.at(0).width() - 595.3) < 1 && qAbs(paginas.at(0).height() - 841.9) < 1);
    QVERIFY(qAbs(paginas.at(1).width() - 841.9) < 1 && qAbs(paginas.at(1).height() - 595.3) < 1);
    QVERIFY(textoPagina(arquivo, 2).contains(QStringLiteral("Página 1 de 1")));
}

void TstPdf::figura()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        QSKIP("pdfimages (poppler-utils) não instalado: o PDF não pode ser lido");
    QTemporaryDir dir;
    Relatorio r = demonstracao::Montar(5);
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(QColor(0x20, 0x60, 0xA0));
    r.bandaTitulo.Figura(r.LarguraUtil() - 330, 8, 64, 32, logo);
    const QString arquivo = dir.filePath(QStringLiteral("logo.pdf"));
    GravarPdf(r.Preparar(), arquivo);
    // One picture on the page, at its own size.
    const QStringList linhas = executar(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 3); // two header lines, one picture
    const QStringList colunas = linhas.at(2).simplified().split(QLatin1Char(' '));
    QCOMPARE(colunas.at(3), QStringLiteral("64"));
    QCOMPARE(colunas.at(4), QStringLiteral("32"));
}

// The PDF gathers a page's glyphs and draws them together; read back as a picture it must look
// as the page drawn text by text on the screen: every text in its place and colour, a
// background drawn over a text still covering it, underlines under their own words only, a
// text too wide for its box cut at the box.
void TstPdf::desenhoIgualAoDaTela()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) não instalado: o PDF não pode ser lido");
    QTemporaryDir dir;
    Relatorio r;
    r.nome = QStringLiteral("Desenho");
    // A small paper, read back at the PDF's own resolution: glyphs as wide as in the PDF.
    r.papelMm = QSizeF(90, 60);
    r.margensMm = QMarginsF(2, 2, 2, 2);
    r.DefinirDados(demonstracao::Linhas(5));
    Banda &t = r.bandaTitulo;
    t.altura = 90;
    t.Texto(0, 0, 320, 20, QStringLiteral("<b>Padaria</b> <u>Pão Quente</u> Ltda e <u>Filiais Unidas</u>")).fonte.tamanho = 12;
    Caixa &vermelho = t.Texto(0, 22, 320, 20, QStringLiteral("Marcações com <i>ajuste</i> manual"));
    vermelho.fonte.tamanho = 12;
    vermelho.fonte.cor = Qt::red;
    t.Linha(0, 43, 320, 43, 3).corBorda = Qt::darkGreen;
    // Drawn over the right half of the two lines above it.
    t.Texto(160, 20, 170, 24, QString()).fundo = QColor(0x40, 0x40, 0xC0);
    Caixa &largo = t.Texto(0, 44, 100, 20, QStringLiteral("UM TEXTO LARGO DEMAIS PARA A CAIXA"));
    largo.quebraLinha = false;
    largo.fonte.tamanho = 12;
    Caixa &moldura = t.Texto(0, 66, 300, 22, QStringLiteral("Gonçalves Ñ ŽŁ 08:00 – 17:48"));
    moldura.fonte.tamanho = 12;
    moldura.bordas = BordaTopo | BordaEsquerda;
    moldura.espessuraBorda = 2;
    r.dados.altura = 16;
    r.dados.corZebra = QColor(0xC0, 0xC0, 0xC0);
    r.dados.Texto(0, 0, 200, 16, QStringLiteral("[nome]"));
    Caixa &horas = r.dados.Texto(200, 0, 120, 16, QStringLiteral("[horas]"));
    horas.alinhamento = Alinhamento::Direita;
    horas.bordas = BordaDireita;
    horas.espessuraBorda = 3;
    r.dados.Linha(200, 0, 200, 16);
    const Documento d = r.Preparar();
    const QString arquivo = dir.filePath(QStringLiteral("desenho.pdf"));
    GravarPdf(d, arquivo);
    const int dpi = 1200;
    QCOMPARE(executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                    QStringLiteral("-singlefile"), arquivo, dir.filePath(QStringLiteral("pdf"))}),
             QString());
    const QImage lido = QImage(dir.filePath(QStringLiteral("pdf.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage tela = ImagemPagina(d.pagina(0), dpi);
    // The PDF's paper is rounded to whole points.
    QVERIFY2(qAbs(lido.width() - tela.width()) <= 3 && qAbs(lido.height() - tela.height()) <= 3,
             qPrintable(QStringLiteral("%1x%2").arg(lido.width()).arg(lido.height())));
    // Two rasterizers smooth the edges of glyphs each their own way: compared in blocks of 6×6
    // pixels (the averages), where a missing underline or a text out of place still shows.
    const QSize reduzido(qMin(lido.width(), tela.width()) / 6, qMin(lido.height(), tela.height()) / 6);
    const auto reduzir = [&reduzido](const QImage &i) {
        return i.copy(0, 0, reduzido.width() * 6, reduzido.height() * 6)
            .scaled(reduzido, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage a = reduzir(lido), b = reduzir(tela);
    QStringList diferentes;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (qAbs(qRed(pa) - qRed(pb)) > 64 || qAbs(qGreen(pa) - qGreen(pb)) > 64 || qAbs(qBlue(pa) - qBlue(pb)) > 64)
                diferentes << QStringLiteral("(%1, %2)").arg(x * 6).arg(y * 6);
        }
    QVERIFY2(diferentes.size() <= 20, qPrintable(diferentes.mid(0, 20).join(QLatin1Char(' '))));
}

void TstPdf::falhas()
{
    QTemporaryDir dir;
    const Documento d = demonstracao::Montar(3).Preparar();
    try {
        GravarPdf(d, dir.filePath(QStringLiteral("nao/existe/relatorio.pdf")));
        QFAIL("deveria falhar");
    } catch (const ErroPrx &e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo PDF")), qPrintable(e.mensagem()));
    }
    QVERIFY_THROWS_EXCEPTION(ErroPrx, GravarPdf(Documento(), dir.filePath(QStringLiteral("vazio.pdf"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vazio.pdf"))));

}

namespace {

// Reports of 2, 3 and 4 pages, each numbered on its own, one after the other.
QVector<Documento> Folhas(int n)
{
    QVector<Documento> r;
    for (int k = 0; k < n; ++k)
        r.append(demonstracao::Montar(25 + 30 * (k % 3)).Preparar());
    return r;
}

} // namespace

// Reports drawn by several threads, each into a part of its own, sheets of one thread far
// apart in the file: joined in the order they were told, the PDF reads as the one written page
// by page. Without parts (no qpdf), the pages wait in the parts and are written in that order.
void TstPdf::emPartes_data()
{
    QTest::addColumn<bool>("partes");
    QTest::newRow("em partes") << true;
    QTest::newRow("sem partes") << false;
}

void TstPdf::emPartes()
{
    EXIGIR_POPPLER();
    QFETCH(bool, partes);
    if (partes && !GravadorPdfEmPartes::PartesPodemSerJuntadas())
        QSKIP("qpdf não instalado: as partes não podem ser juntadas");
    QTemporaryDir dir;
    const QVector<Documento> folhas = Folhas(12);
    const QString umPorUm = dir.filePath(QStringLiteral("um.pdf"));
    {
        GravadorPdf pdf(umPorUm, QStringLiteral("Folhas"));
        for (const Documento &d : folhas)
            for (const Pagina &p : d.todas())
                pdf.Acrescentar(p);
        pdf.Concluir();
    }
    const QString arquivo = dir.filePath(QStringLiteral("partes.pdf"));
    GravadorPdfEmPartes pdf(arquivo, QStringLiteral("Folhas"), partes);
    QVector<GravadorPdfEmPartes::Trecho> trechos(folhas.size());
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t)
            threads.emplace_back([&, t] {
                const auto parte = pdf.NovaParte();
                for (int k = t; k < folhas.size(); k += 3)
                    trechos[k] = parte->Gravar(folhas.at(k).todas());
            });
        for (std::thread &t : threads)
            t.join();
    }
    for (const GravadorPdfEmPartes::Trecho &t : std::as_const(trechos))
        pdf.Acrescentar(t);
    QVERIFY(!QFile::exists(arquivo));
    pdf.Concluir();
    QCOMPARE(pdf.paginas(), info(umPorUm, QStringLiteral("Pages")).toInt());
    QCOMPARE(info(arquivo, QStringLiteral("Pages")), info(umPorUm, QStringLiteral("Pages")));
    QCOMPARE(info(arquivo, QStringLiteral("Title")), QStringLiteral("Folhas"));
    QCOMPARE(executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")}),
             executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), umPorUm, QStringLiteral("-")}));
}

// A PDF in parts that is not concluded leaves the earlier file as it was and none of its parts;
// one concluded while a part is still being written, or without pages, is refused.
void TstPdf::emPartesInacabado()
{
    QTemporaryDir dir, temporarios;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporarios.path().toLocal8Bit());
    const QString arquivo = dir.filePath(QStringLiteral("folhas.pdf"));
    {
        QFile antes(arquivo);
        QVERIFY(antes.open(QIODevice::WriteOnly));
        antes.write("antes");
    }
    const QVector<Documento> folhas = Folhas(2);
    for (bool partes : {true, false}) {
        {
            GravadorPdfEmPartes pdf(arquivo, QStringLiteral("Folhas"), partes);
            std::unique_ptr<GravadorPdfEmPartes::Parte> parte = pdf.NovaParte();
            pdf.Acrescentar(parte->Gravar(folhas.at(0).todas()));
            QVERIFY_THROWS_EXCEPTION(ErroPrx, pdf.Concluir());
            parte.reset();
        }
        {
            GravadorPdfEmPartes pdf(arquivo, QStringLiteral("Folhas"), partes);
            QVERIFY_THROWS_EXCEPTION(ErroPrx, pdf.Concluir());
        }
        QFile depois(arquivo);
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QCOMPARE(depois.readAll(), QByteArray("antes"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("folhas.pdf")});
    }
    qputenv("TMPDIR", tmpdir);
    QCOMPARE(QDir(temporarios.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
