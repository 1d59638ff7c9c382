/*
 * Checks Nullable<T> and TBlob. For Nullable it covers null versus empty values, conversion from
 * QVariant (throwing EInvalidCast for unsupported source kinds), ToString rendering and QVariant
 * output. For TBlob it covers Base64 text split into lines, taking bytes from a QSqlField or a
 * file with optional compression, and decoding images after detecting their format from the
 * leading bytes. A temporary directory created with the test object holds the files written by the
 * picture round trip, and Png() supplies small sample image bytes.
 */
#include "core/vx/blob.h"
#include "core/vx/nullable.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

class TstVxNullable : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Encodes a 4x3 red image as PNG in memory. The picture tests check that size and colour after
    // decoding, and cut it short to get bytes that cannot be recognised.
    static QByteArray Png()
    {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return b;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void emptyAndNullCompare()
    {
        // A Nullable built from an invalid QVariant equals a default-constructed one, but differs
        // from an explicit 0. It renders as Null, converts to 0 and returns the given default.
        const Nullable<qint32> nulo = Nullable<qint32>::Create(QVariant());
        const Nullable<qint32> vazio;
        QVERIFY(nulo == vazio);
        QVERIFY(nulo != Nullable<qint32>(0));
        QCOMPARE(nulo.ToString(), QStringLiteral("Null"));
        QCOMPARE(static_cast<qint32>(nulo), 0);
        QCOMPARE(nulo.GetValueOrDefault(7), 7);
        QVERIFY(!nulo.HasValue());
        // Its QVariant is null but still typed as qint32, not an invalid QVariant.
        QVERIFY(EhNulo(nulo.ToVariant()));
        QCOMPARE(nulo.ToVariant().metaType(), QMetaType::fromType<qint32>());
        QVERIFY(Nullable<qint32>::Create(QVariant(QMetaType::fromType<qint32>())) == vazio); // a NULL column

        Nullable<qint32> n = 5;
        QCOMPARE(n.GetValueOrDefault(7), 5);
        n = nullptr; // clears
        QVERIFY(!n.HasValue());
        n = 5;
        // Clear resets the stored value to 0 as well as dropping the has-value state.
        n.Clear();
        QCOMPARE(n.FValue, 0);
        QVERIFY(!n.HasValue());
    }

    // An empty QString counts as a value, unlike an unset number. It yields a typed, non-null
    // QVariant and differs from an empty Nullable, and text equality is case-sensitive.
    void emptyTextIsAValue()
    {
        const Nullable<QString> t = QString();
        QVERIFY(t.HasValue());
        QCOMPARE(t.ToVariant().typeId(), QMetaType::QString);
        QVERIFY(!EhNulo(t.ToVariant()));
        QVERIFY(t != Nullable<QString>());
        QVERIFY(Nullable<QString>(QStringLiteral("a")) != Nullable<QString>(QStringLiteral("A")));
    }

    // texto holds the expected ToString result, or falha when EInvalidCast must be thrown. Only
    // matching kinds convert: no text to number or date, no number to bool or text, and no bool to
    // date.
    void createFromVariant_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto"); // ToString, or "falha" for an invalid cast
        QTest::newRow("int from text") << "int" << QVariant(QStringLiteral("12")) << "falha";
        QTest::newRow("int from double") << "int" << QVariant(12.0) << "falha";
        QTest::newRow("int from int64") << "int" << QVariant::fromValue<qint64>(12) << "12";
        // An int64 converts to int only when it fits, so 2^40 fails while 12 passes.
        QTest::newRow("int from big int64") << "int" << QVariant::fromValue<qint64>(1LL << 40) << "falha";
        QTest::newRow("int64 from int") << "int64" << QVariant(-3) << "-3";
        QTest::newRow("bool from int") << "bool" << QVariant(1) << "falha";
        QTest::newRow("bool from bool") << "bool" << QVariant(true) << "True";
        QTest::newRow("string from number") << "string" << QVariant(1) << "falha";
        QTest::newRow("string from string") << "string" << QVariant(QStringLiteral("x")) << "x";
        QTest::newRow("double from int") << "double" << QVariant(3) << "3";
        // Dates and doubles convert through a day count in which 1900-01-01 is day 2 and the
        // fraction is the time of day. So noon on that day gives 2,5, and 0.75 gives 18:00.
        // Numbers render with a comma as the decimal separator.
        QTest::newRow("double from date") << "double" << QVariant(QDateTime(QDate(1900, 1, 1), QTime(12, 0))) << "2,5";
        QTest::newRow("double from text") << "double" << QVariant(QStringLiteral("1")) << "falha";
        // Currency keeps four decimals, so 1.23456 rounds to 1,2346.
        QTest::newRow("currency from double") << "currency" << QVariant(1.23456) << "1,2346";
        QTest::newRow("date from int") << "date" << QVariant(2) << "01/01/1900";
        QTest::newRow("date from bool") << "date" << QVariant(true) << "falha";
        QTest::newRow("datetime from double") << "datetime" << QVariant(45356.5) << "05/03/2024 12:00:00";
        QTest::newRow("datetime from text") << "datetime" << QVariant(QStringLiteral("2024-03-05")) << "falha";
        QTest::newRow("time from double") << "time" << QVariant(0.75) << "18:00:00";
        // A date read as a date-time sits at midnight and renders without a time part.
        QTest::newRow("datetime from date") << "datetime" << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
    }
    void createFromVariant()
    {
        QFETCH(QString, tipo);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        // Chooses the Nullable type from the row's name; any name not listed falls through to
        // QDateTime, which is how the datetime rows reach it.
        auto criar = [&]() -> QString {
            if (tipo == QLatin1String("int"))
                return Nullable<qint32>::Create(valor).ToString();
            if (tipo == QLatin1String("int64"))
                return Nullable<qint64>::Create(valor).ToString();
            if (tipo == QLatin1String("bool"))
                return Nullable<bool>::Create(valor).ToString();
            if (tipo == QLatin1String("string"))
                return Nullable<QString>::Create(valor).ToString();
            if (tipo == QLatin1String("double"))
                return Nullable<double>::Create(valor).ToString();
            if (tipo == QLatin1String("currency"))
                return Nullable<Currency>::Create(valor).ToString();
            if (tipo == QLatin1String("date"))
                return Nullable<QDate>::Create(valor).ToString();
            if (tipo == QLatin1String("time"))
                return Nullable<QTime>::Create(valor).ToString();
            return Nullable<QDateTime>::Create(valor).ToString();
        };
        // Rows marked falha only check that the exception is thrown and skip the text comparison.
        if (texto == QLatin1String("falha")) {
            QVERIFY_THROWS_EXCEPTION(EInvalidCast, criar());
            return;
        }
        QCOMPARE(criar(), texto);
    }

    void toVariantKinds()
    {
        QCOMPARE(Nullable<bool>(false).ToVariant().typeId(), QMetaType::Bool);
        QCOMPARE(Nullable<qint64>(1).ToVariant().typeId(), QMetaType::LongLong);
        // Currency holds its value scaled by 10000 in Bruto, so 2 is stored as 20000, which
        // matches the four decimals seen in createFromVariant.
        QCOMPARE(Nullable<Currency>(Currency::FromDouble(2)).ToVariant().value<Currency>().Bruto, 20000);
        QCOMPARE(Nullable<QDate>(QDate(2024, 1, 2)).ToVariant(), QVariant(QDate(2024, 1, 2)));
        // a moment the summer-time change skips still compares by its fields
        const QDateTime a(QDate(2024, 1, 2), QTime(3, 4));
        QVERIFY(Nullable<QDateTime>(a) == Nullable<QDateTime>(QDateTime(QDate(2024, 1, 2), QTime(3, 4))));
    }

    // 100 bytes encode to 136 Base64 characters, since ceil(100 / 3) * 4 = 136. These are split
    // after 76 characters with a CRLF, giving 76 + 2 + 60 = 138.
    void blobBase64Lines()
    {
        TBlob b;
        QByteArray bytes(100, '\0');
        for (int i = 0; i < 100; ++i)
            bytes[i] = char(i * 7);
        b.SetBytes(bytes);
        const QString texto = b.ToBytesString();
        QCOMPARE(texto.size(), 138);
        const QStringList linhas = texto.split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas.at(0).size(), 76);
        QCOMPARE(linhas.at(1).size(), 60);
        QCOMPARE(b.ToString(), texto);
        QCOMPARE(b.ToSize(), 100);

        TBlob c;
        // Decodes the line-broken text back into bytes, returning true on success, and renders the
        // same text again.
        QVERIFY(c.ToStringBytes(texto));
        QCOMPARE(c.ToBytes(), bytes);
        QCOMPARE(c.ToString(), texto);
        TBlob vazio;
        vazio.SetBytes({});
        // An empty blob gives a null QString, not a single line break.
        QCOMPARE(vazio.ToBytesString(), QString());
    }

    void blobFromField()
    {
        QSqlField campo(QStringLiteral("foto"), QMetaType(QMetaType::QByteArray));
        campo.setValue(QByteArray("abc"));
        TBlob b;
        // With false the field's bytes are taken as they are, and the field is remembered; with
        // true they are compressed on the way in, and DecompressBytes restores them.
        b.SetBlobField(campo, false);
        QCOMPARE(b.ToBytes(), QByteArray("abc"));
        QCOMPARE(b.FBlobField.name(), QStringLiteral("foto"));
        b.SetBlobField(campo, true);
        QCOMPARE(DecompressBytes(b.ToBytes()), QByteArray("abc"));

        QSqlField texto(QStringLiteral("nome"), QMetaType(QMetaType::QString));
        texto.setValue(QStringLiteral("x"));
        // A field whose value is not a blob raises ErroPrx naming the column in brackets, and the
        // blob keeps the field it had before.
        try {
            b.SetBlobField(texto, false);
            QFAIL("no exception");
        } catch (const ErroPrx &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Column [nome] must have blob value"));
        }
        QCOMPARE(b.FBlobField.name(), QStringLiteral("foto")); // nothing changed
    }

    void compressedPictureRoundTrip()
    {
        const QByteArray png = Png();
        const QString arquivo = m_dir.filePath(QStringLiteral("foto.png"));
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(png);
        }
        TBlob b;
        // Loading with compression stores compressed bytes, so they no longer equal the file.
        b.LoadFromFile(arquivo, true);
        QVERIFY(b.ToBytes() != png);
        const QString salvo = m_dir.filePath(QStringLiteral("salvo.bin"));
        b.SaveToFile(salvo);
        QFile s(salvo);
        QVERIFY(s.open(QIODevice::ReadOnly));
        QCOMPARE(s.readAll(), b.ToBytes()); // written compressed, as held

        QImage img;
        // With true the bytes are decompressed before decoding, and the red 4x3 image comes back.
        b.ToPicture(img, true);
        QCOMPARE(img.size(), QSize(4, 3));
        QCOMPARE(QColor(img.pixel(0, 0)), QColor(Qt::red));

        TBlob vazio;
        // An empty blob clears the image instead of raising.
        vazio.ToPicture(img, false);
        QVERIFY(img.isNull());
    }

    // com pads a leading byte pattern with 44 zero bytes. The rows show that a PNG cut to 43 bytes
    // is not recognised, that the TIFF pattern must match exactly, and that the GIF pattern is
    // case-sensitive. The EMF row instead sets byte 0 to 1 and writes its mark at offset 40.
    void pictureRecognition_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("classe");
        auto com = [](const QByteArray &inicio) { return inicio + QByteArray(44, '\0'); };
        QTest::newRow("PNG") << Png() << int(TGraphicClass::Png);
        QTest::newRow("43 bytes of PNG") << Png().left(43) << int(TGraphicClass::None);
        QTest::newRow("TIFF little endian") << com("II\x2A") << int(TGraphicClass::WICImage);
        QTest::newRow("II without TIFF mark") << com("II\x2B") << int(TGraphicClass::None);
        QTest::newRow("TIFF big endian") << com(QByteArray("MM\0\x2A", 4)) << int(TGraphicClass::WICImage);
        QTest::newRow("bitmap") << com("BM") << int(TGraphicClass::Bitmap);
        QTest::newRow("JPEG") << com("\xFF\xD8") << int(TGraphicClass::Jpeg);
        QTest::newRow("WMF") << com("\xD7\xCD\xC6\x9A") << int(TGraphicClass::Metafile);
        QByteArray emf(44, '\0');
        emf[0] = 1;
        emf.replace(40, 4, " EMF");
        QTest::newRow("EMF") << emf << int(TGraphicClass::Metafile);
        QTest::newRow("GIF") << com("GIF89a") << int(TGraphicClass::Gif);
        QTest::newRow("gif lower case") << com("gif89a") << int(TGraphicClass::None);
        QTest::newRow("icon") << com(QByteArray("\0\0\x01\0", 4)) << int(TGraphicClass::Icon);
    }
    void pictureRecognition()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, classe);
        QCOMPARE(int(DetectGraphicClass(bytes)), classe);
    }

    // A failed decode raises EInvalidGraphic and leaves both the image and the blob as they were.
    // This holds when no format is recognised and when the leading bytes name bitmap but the rest
    // cannot be decoded.
    void unrecognisedPictureLeavesEverythingAsItWas()
    {
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(Qt::blue);
        TBlob b;
        b.SetBytes(Png().left(43));
        try {
            b.ToPicture(img, false);
            QFAIL("no exception");
        } catch (const EInvalidGraphic &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Invalid image"));
        }
        QCOMPARE(img.size(), QSize(2, 2));
        QCOMPARE(b.ToSize(), 43);
        // recognised as a bitmap but not one
        b.SetBytes(QByteArray("BM") + QByteArray(60, 'x'));
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, b.ToPicture(img, false));
        QCOMPARE(img.size(), QSize(2, 2));
    }
};

// Runs the slots in declaration order without a GUI application.
QTEST_GUILESS_MAIN(TstVxNullable)
#include "tst_vxnullable.moc"
