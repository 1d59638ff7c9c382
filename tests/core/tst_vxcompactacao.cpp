/*
 * Tests the vx compression layer. Builder chains from NewZLibBase64 choose an operation, a GZip or
 * Deflate algorithm and a level, then run on text, files or streams. Each returns a ZLibResult
 * holding the output and MD5 digests of input and result. Text is exchanged as single-line Base64,
 * while FromFile and Stream take raw compressed bytes. Failures throw EZLibException with a
 * six-line report, and the CompactarTexto/DescompactarTexto helpers give input back unchanged when
 * it won't decode. The blob helpers compress between QIODevices in zlib format, and an installed
 * gzip tool checks that both sides read each other's output.
 */
#include "core/vx/blob.h"
#include "core/vx/rtti.h"
#include "core/vx/zlibframework.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

class TstVxCompactacao : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    static QString Md5(const QByteArray &b)
    {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
    }
    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }
    // Feeds entrada to stdin and closes it so the tool sees end of input. It returns empty if the
    // program doesn't start, and "falhou" on a non-zero exit, so a failed run never compares equal
    // to real output.
    static QByteArray Rodar(const QString &programa, const QStringList &args, const QByteArray &entrada = {})
    {
        QProcess p;
        p.start(programa, args);
        if (!p.waitForStarted())
            return {};
        p.write(entrada);
        p.closeWriteChannel();
        p.waitForFinished();
        return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray("falhou");
    }
    static QString Texto()
    {
        // Multi-byte UTF-8 characters exercise encoding, and 300 repeated 'x' make the data
        // clearly compressible.
        return QStringLiteral("{\"nome\":\"João da Conceição\",\"obs\":\"€ ✓\"}") + QString(300, QLatin1Char('x'));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void gzipTextForm()
    {
        const QString texto = Texto();
        const ZLibResult r = NewZLibBase64()->Compress()->GZip()->Level(TZLibCompressionLevelType::Max)->Text(texto);
        const QString base64 = r->ToString();
        QVERIFY(base64.startsWith(QStringLiteral("H4sI"))); // 1F 8B 08
        QVERIFY(!base64.contains(QLatin1Char('\n')));
        QCOMPARE(r->Operation(), TZLibOperationType::Compress);
        QCOMPARE(r->Algorithm(), TZLibAlgorithmType::GZip);
        QCOMPARE(r->Mode(), TZLibModeType::Base64);
        // When compressing, MD5Input digests the UTF-8 bytes of the text and MD5Result the Base64
        // string.
        QCOMPARE(r->MD5Input(), Md5(texto.toUtf8()));
        QCOMPARE(r->MD5Result(), Md5(base64.toLatin1()));
        // Equal output shows the helper is GZip at the Max level.
        QCOMPARE(CompactarTexto(texto), base64);

        const ZLibResult volta = NewZLibBase64()->Decompress()->GZip()->Text(base64);
        QCOMPARE(volta->ToString(), texto);
        // When decompressing, the roles swap: the input digest covers the Base64 and the result
        // digest covers the text.
        QCOMPARE(volta->MD5Input(), Md5(base64.toUtf8()));
        QCOMPARE(volta->MD5Result(), Md5(texto.toUtf8()));
        QCOMPARE(DescompactarTexto(base64), texto);
    }

    void deflateHeaderFollowsTheLevel()
    {
        // With no Level call the chain is at Max, whose zlib header is 78 DA. Fastest below gives
        // 78 01.
        const QByteArray max = QByteArray::fromBase64(
            NewZLibBase64()->Compress()->Deflate()->Text(QStringLiteral("abc"))->ToString().toLatin1());
        QCOMPARE(max.left(2), QByteArray("\x78\xDA"));
        auto metodos = NewZLibBase64()->Compress()->Deflate();
        // The returned pointer is discarded; the level is stored on metodos itself.
        metodos->Level(TZLibCompressionLevelType::Fastest);
        // the level stays on that object for every later call
        const QByteArray rapido1 = QByteArray::fromBase64(metodos->Text(QStringLiteral("abc"))->ToString().toLatin1());
        const QByteArray rapido2 = QByteArray::fromBase64(metodos->Text(QStringLiteral("def"))->ToString().toLatin1());
        QCOMPARE(rapido1.left(2), QByteArray("\x78\x01"));
        QCOMPARE(rapido2.left(2), QByteArray("\x78\x01"));
        // a new chain starts at Max again
        QCOMPARE(QByteArray::fromBase64(NewZLibBase64()->Compress()->Deflate()->Text(QStringLiteral("x"))->ToString().toLatin1()).left(2),
                 QByteArray("\x78\xDA"));
    }

    void partsKeepTheGraphAlive()
    {
        std::shared_ptr<IZLibMethodsCompression> metodos;
        {
            auto algoritmo = NewZLibBase64()->Compress();
            // The algorithm object goes out of scope here, yet metodos still works: the
            // compression methods keep what they need from the chain.
            metodos = algoritmo->GZip();
        }
        QVERIFY(metodos->Text(QStringLiteral("a"))->ToString().startsWith(QStringLiteral("H4sI")));
        // End() leads back from the methods to an object whose Compress() gives a fresh chain.
        auto fim = NewZLibBase64()->Decompress()->End();
        QVERIFY(fim->Compress());
    }

    void emptyText()
    {
        // Even empty input produces a gzip stream with header and trailer, so the Base64 is never
        // empty, and it decodes back to an empty string.
        const QString base64 = NewZLibBase64()->Compress()->GZip()->Text(QString())->ToString();
        QVERIFY(!base64.isEmpty());
        QCOMPARE(NewZLibBase64()->Decompress()->GZip()->Text(base64)->ToString(), QString());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("codificacao");
        QTest::addColumn<QString>("dica");
        // A zlib-format stream is valid Base64 but not gzip, so decoding succeeds and
        // decompression fails with EncodingFail false.
        const QString deflate = NewZLibBase64()->Compress()->Deflate()->Text(QStringLiteral("abc"))->ToString();
        QTest::newRow("zlib stream read as gzip")
            << deflate << false
            << "Verificar se o valor passado no parâmetro para ser descompactado foi compactado utilizando o algoritimo \"GZip\".";
        // JSON is not Base64, so the failure is in decoding and EncodingFail is true.
        QTest::newRow("not Base64") << "{\"a\":1}" << true
                                    << "Verificar se o valor passado no parâmetro está codificado para ser decoficado.";
        // The first 40 Base64 characters decode cleanly but end the gzip stream early.
        const QString cortado = CompactarTexto(Texto()).left(40);
        QTest::newRow("cut stream") << cortado << false
                                    << "Verificar se o valor passado no parâmetro para ser descompactado foi compactado utilizando o algoritimo \"GZip\".";
    }
    void failures()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, codificacao);
        QFETCH(QString, dica);
        try {
            NewZLibBase64()->Decompress()->GZip()->Text(entrada);
            QFAIL("no exception");
        } catch (const EZLibException &e) {
            QCOMPARE(e.EncodingFail(), codificacao);
            QCOMPARE(e.Hint(), dica);
            QCOMPARE(e.Operation(), TZLibOperationType::Decompress);
            // The report lines are joined by CRLF. The fifth line is not checked.
            const QStringList linhas = e.ToString().split(QStringLiteral("\r\n"));
            QCOMPARE(linhas.size(), 6);
            QCOMPARE(linhas.at(0), QStringLiteral("Mode: Base64"));
            QCOMPARE(linhas.at(1), QStringLiteral("Operation: Decompress"));
            QCOMPARE(linhas.at(2), QStringLiteral("Algorithm: GZip"));
            QCOMPARE(linhas.at(3), codificacao ? QStringLiteral("Encoding Fail: True") : QStringLiteral("Encoding Fail: False"));
            QCOMPARE(linhas.at(5), QStringLiteral("Hint: ") + dica);
        }
        // The helper swallows each of these failures and returns its input as given.
        QCOMPARE(DescompactarTexto(entrada), entrada);
    }

    void encodingFailures()
    {
        // a character Latin-1 cannot hold, and result bytes UTF-8 cannot read
        try {
            // "€" has no Latin-1 form, so compression stops before any bytes are produced.
            NewZLibBase64()->Compress()->GZip()->Text(QStringLiteral("€"), QStringConverter::Latin1);
            QFAIL("no exception");
        } catch (const EZLibException &e) {
            QVERIFY(e.EncodingFail());
            QCOMPARE(e.Hint(), QStringLiteral("Verificar se o valor passado no parâmetro pode ser condificado."));
        }
        const ZLibResult latin = NewZLibBase64()->Compress()->GZip()->Text(QStringLiteral("ação"), QStringConverter::Latin1);
        // Latin-1 turns "ação" into the four bytes a, E7, E3, o, and those are what get
        // compressed.
        QCOMPARE(latin->MD5Input(), Md5(QByteArray("a\xE7\xE3o")));
        const ZLibResult volta = NewZLibBase64()->Decompress()->GZip()->Text(latin->ToString());
        QCOMPARE(volta->ToString(QStringConverter::Latin1), QStringLiteral("ação"));
        try {
            // The default ToString decodes UTF-8, and E7 E3 is not valid UTF-8, so it throws with
            // a hint naming UTF-8.
            volta->ToString();
            QFAIL("no exception");
        } catch (const EZLibException &e) {
            QVERIFY(e.EncodingFail());
            QCOMPARE(e.Hint(), QStringLiteral("Verificar o Encoding.[UTF-8]"));
        }
        // not UTF-8: the gzip text is given back as it came
        QCOMPARE(DescompactarTexto(latin->ToString()), latin->ToString());
    }

    void filesAndStreams()
    {
        const QByteArray dados = Texto().toUtf8();
        const QString entrada = Arquivo(QStringLiteral("entrada.txt"));
        {
            QFile f(entrada);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dados);
        }
        // FromFile compresses the file's bytes as they are, so MD5Input matches a digest of dados.
        const ZLibResult r = NewZLibBase64()->Compress()->GZip()->FromFile(entrada);
        QCOMPARE(r->MD5Input(), Md5(dados));
        const QString base64Arquivo = Arquivo(QStringLiteral("texto.b64"));
        // TextToFile writes the same Base64 text that Text returns.
        NewZLibBase64()->Compress()->GZip()->TextToFile(Texto(), base64Arquivo);
        QFile b64(base64Arquivo);
        QVERIFY(b64.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(b64.readAll()), r->ToString());

        // FromFile and Stream inflate raw compressed bytes, not Base64
        const QString gz = Arquivo(QStringLiteral("dados.gz"));
        {
            QFile f(gz);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromBase64(r->ToString().toLatin1()));
        }
        const ZLibResult deArquivo = NewZLibBase64()->Decompress()->GZip()->FromFile(gz);
        QCOMPARE(deArquivo->ToBytes(), dados);
        QCOMPARE(deArquivo->MD5Result(), Md5(dados));
        QByteArray bruto = QByteArray::fromBase64(r->ToString().toLatin1());
        QBuffer fluxo(&bruto);
        QVERIFY(fluxo.open(QIODevice::ReadOnly));
        fluxo.seek(5); // read from its start whatever the position
        const ZLibResult deFluxo = NewZLibBase64()->Decompress()->GZip()->Stream(&fluxo);
        QCOMPARE(deFluxo->ToBytes(), dados);
        // MD5Input covers the whole buffer despite the seek.
        QCOMPARE(deFluxo->MD5Input(), Md5(bruto));
        QCOMPARE(deFluxo->ToStream()->readAll(), dados);
        const QString saida = Arquivo(QStringLiteral("saida.txt"));
        // Decompress TextToFile reads Base64 text and writes the raw decompressed bytes.
        NewZLibBase64()->Decompress()->GZip()->TextToFile(r->ToString(), saida);
        QFile s(saida);
        QVERIFY(s.open(QIODevice::ReadOnly));
        QCOMPARE(s.readAll(), dados);
        // A missing input file throws ErroPrx rather than EZLibException.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, NewZLibBase64()->Compress()->GZip()->FromFile(Arquivo(QStringLiteral("nada"))));
    }

    void gzipToolReadsOursAndWeReadItsOutput()
    {
        const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
        if (gzip.isEmpty())
            QSKIP("gzip not installed");
        const QString texto = Texto();
        const QByteArray nosso = QByteArray::fromBase64(CompactarTexto(texto).toLatin1());
        // gzip -dc turns our output back into the original UTF-8 bytes.
        QCOMPARE(Rodar(gzip, {QStringLiteral("-dc")}, nosso), texto.toUtf8());

        const QByteArray daFerramenta = Rodar(gzip, {QStringLiteral("-9c")}, texto.toUtf8());
        QVERIFY(daFerramenta.startsWith("\x1F\x8B\x08"));
        // The tool's raw bytes are Base64-encoded first, because the helper takes Base64 text.
        QCOMPARE(DescompactarTexto(QString::fromLatin1(daFerramenta.toBase64())), texto);
    }

    void blobStreams()
    {
        QByteArray origem = Texto().toUtf8();
        QBuffer fonte(&origem);
        QVERIFY(fonte.open(QIODevice::ReadOnly));
        QByteArray compactado;
        QBuffer destino(&compactado);
        QVERIFY(destino.open(QIODevice::WriteOnly));
        CompressStream(fonte, destino);
        // destino is closed so compactado holds everything written before it is read.
        destino.close();
        QCOMPARE(compactado.left(2), QByteArray("\x78\x9C")); // zlib format, default level
        QBuffer leitura(&compactado);
        QVERIFY(leitura.open(QIODevice::ReadOnly));
        // Decompression still matches the original from a position of 3, so DecompressStream reads
        // the whole device regardless of where it stands.
        leitura.seek(3);
        QByteArray volta;
        QBuffer escrita(&volta);
        QVERIFY(escrita.open(QIODevice::WriteOnly));
        DecompressStream(leitura, escrita);
        QCOMPARE(volta, origem);
        // The blob helpers throw ErroZLib, a separate type from the EZLibException thrown by the
        // builder chains.
        QVERIFY_THROWS_EXCEPTION(ErroZLib, DecompressBytes(QByteArray("not zlib")));
    }
};

QTEST_GUILESS_MAIN(TstVxCompactacao)
#include "tst_vxcompactacao.moc"
