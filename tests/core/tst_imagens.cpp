// Pictures read by file extension and stored as BMP.
#include "core/ui/arquivos.h"
#include "core/ui/imagens.h"
#include "common/prompts.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

class TstImagens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void carregar_data();
    void carregar();
    void gravarCampo();
    void localizaImagem();

private:
    QTemporaryDir m_dir;
    QImage m_imagem;
    QString caminho(const QString &nome) const { return m_dir.filePath(nome); }
};

void TstImagens::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points the program's home variable at the temporary folder for the whole test.
    qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
    // Without the JPEG plugin, the jpg rows would fail for a missing plugin rather than for the
    // code under test.
    QVERIFY(QImageWriter::supportedImageFormats().contains("jpeg"));
    // Every picture that loads is checked against this 7×5 size.
    m_imagem = QImage(7, 5, QImage::Format_RGB32);
    m_imagem.fill(Qt::red);
    QVERIFY(m_imagem.save(caminho("foto.png"), "PNG"));
    QVERIFY(m_imagem.save(caminho("foto.jpg"), "JPEG"));
    QVERIFY(m_imagem.save(caminho("FOTO.JPG"), "JPEG"));
    QVERIFY(m_imagem.save(caminho("foto.jpeg"), "JPEG"));
    QVERIFY(m_imagem.save(caminho("foto.bmp"), "BMP"));
    QVERIFY(m_imagem.save(caminho("foto.gif.png"), "PNG"));
    // foto.tif holds valid PNG data, so rejecting it shows the choice is made by extension and not
    // by content.
    QVERIFY(m_imagem.save(caminho("foto.tif"), "PNG"));
    // A .png name over plain text passes the extension check but fails to decode.
    QFile lixo(caminho("quebrada.png"));
    QVERIFY(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada de imagem aqui");
}

void TstImagens::carregar_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("imagem");
    QTest::newRow("png") << "foto.png" << true;
    QTest::newRow("jpg") << "foto.jpg" << true;
    QTest::newRow("JPG maiusculo") << "FOTO.JPG" << true;
    QTest::newRow("jpeg") << "foto.jpeg" << true;
    QTest::newRow("bmp") << "foto.bmp" << true;
    // Only the last suffix counts: ".gif.png" is read as PNG.
    QTest::newRow("extensao final conta") << "foto.gif.png" << true;
    QTest::newRow("outra extensao") << "foto.tif" << false;
    QTest::newRow("arquivo quebrado") << "quebrada.png" << false;
    QTest::newRow("inexistente") << "nao-existe.png" << false;
}

void TstImagens::carregar()
{
    QFETCH(QString, nome);
    QFETCH(bool, imagem);
    const QImage i = CarregarImagemArquivo(caminho(nome));
    QCOMPARE(!i.isNull(), imagem);
    if (imagem)
        QCOMPARE(i.size(), m_imagem.size());
}

void TstImagens::gravarCampo()
{
    QByteArray campo;
    QVERIFY(GravarImagemCampo(campo, caminho("FOTO.JPG")));
    // "BM" is the BMP file signature: the JPEG source was re-encoded.
    QVERIFY(campo.startsWith("BM"));
    QImage lida;
    QVERIFY(lida.loadFromData(campo, "BMP"));
    QCOMPARE(lida.size(), m_imagem.size());

    // A file that gives no picture leaves the stored one alone.
    const QByteArray antes = campo;
    // The PNG data under the .tif name yields no picture, so the call returns false.
    QVERIFY(!GravarImagemCampo(campo, caminho("foto.tif")));
    QCOMPARE(campo, antes);
    LimpaImagem(campo);
    QVERIFY(campo.isEmpty());
}

void TstImagens::localizaImagem()
{
    PromptRecorder prompts;
    QString filtroVisto;
    std::optional<QString> resposta = caminho("foto.png");
    // The responder stands in for the file dialog. It records the filter and answers only image
    // dialogs, and is cleared with an empty function at the end.
    DefinirRespondedorArquivo([&](TDialogoArquivo tipo, const QString &filtro, const QString &) {
        filtroVisto = filtro;
        return tipo == TDialogoArquivo::Imagem ? resposta : std::nullopt;
    });
    QByteArray campo;
    QVERIFY(LocalizaImagem(campo));
    QVERIFY(campo.startsWith("BM"));
    QVERIFY(filtroVisto.startsWith(QStringLiteral("All (*.png *.jpg *.jpeg *.bmp)")));

    resposta.reset();
    // A cancelled dialog (nullopt) returns false and keeps the stored picture.
    QVERIFY(!LocalizaImagem(campo));
    QVERIFY(campo.startsWith("BM"));

    resposta = caminho("quebrada.png");
    // The unreadable file also returns false with the field unchanged, but unlike a cancel it
    // raises one alert.
    QVERIFY(!LocalizaImagem(campo));
    QVERIFY(campo.startsWith("BM"));
    QCOMPARE(prompts.alertas.size(), 1); // the unreadable file was reported
    DefinirRespondedorArquivo({});
}

QTEST_MAIN(TstImagens)
#include "tst_imagens.moc"
