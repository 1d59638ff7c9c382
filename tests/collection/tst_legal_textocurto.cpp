// The short field text of the ACJEF records, built under the undefined-behaviour sanitizer
// where the compiler has it: every way a value comes in (view, text, literal, copy) keeps it,
// and an empty one copies nothing from nowhere.
#include "collection/legal/textocurto.h"

#include <QtTest>

class TstLegalTextoCurto : public QObject
{
    Q_OBJECT

private slots:
    void valores_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("nulo") << QString();
        QTest::newRow("vazio") << QStringLiteral("");
        QTest::newRow("curto") << QStringLiteral("0730");
        QTest::newRow("doze") << QStringLiteral("012345678901");
        QTest::newRow("longo") << QStringLiteral("0123456789012");
    }

    void valores()
    {
        QFETCH(QString, valor);
        TTextoCurto a(QStringLiteral("VALOR ANTERIOR LONGO"));
        a = QStringView(valor);
        QCOMPARE(a.toString(), valor);
        a = valor;
        QCOMPARE(a.toString(), valor);
        TTextoCurto b(a);
        QCOMPARE(b.toString(), valor);
        b = TTextoCurto();
        QVERIFY(b.isEmpty());
        b = a;
        QCOMPARE(b.toString(), valor);
        const QByteArray utf8 = valor.toUtf8();
        TTextoCurto c(utf8.constData());
        QCOMPARE(c.toString(), valor);
        QCOMPARE(TTextoCurto(QStringView(valor)).size(), valor.size());
    }
};

QTEST_GUILESS_MAIN(TstLegalTextoCurto)
#include "tst_legal_textocurto.moc"
