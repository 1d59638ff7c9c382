/*
 * Checks the JSON encoding, parsing and date helpers with Qt Test. Each slot ending in _data
 * declares columns and rows, and the slot of the same name reads them with QFETCH. Other slots
 * parse text into TJsonData, inspect the kinds and values, and compare the re-serialized text. A
 * failed FromJson is expected to leave the object undefined, printing as null, even when it held
 * data before. The summer-time slot changes the TZ environment variable and then puts it back.
 */
#include "core/vx/jsonbr.h"
#include "core/vx/jsondata.h"
#include "core/vx/jsonutils.h"

#include <QtTest>

using namespace vx;

class TstVxJson : public QObject
{
    Q_OBJECT

    static QString Aninhado(int niveis)
    {
        // Builds niveis opening brackets followed by as many closing ones, so niveis 3 gives
        // [[[]]]: a valid array nested exactly that deep, used to probe ProfundidadeMaximaJson.
        return QString(niveis, QLatin1Char('[')) + QString(niveis, QLatin1Char(']'));
    }

private Q_SLOTS:
    void stringToJson_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("json");
        QTest::newRow("plain") << "abc" << "\"abc\"";
        // Tab becomes \t and the quote becomes \", and the C++ literal doubles every backslash, so
        // the expected text is "a\tb\"c" with its surrounding quotes.
        QTest::newRow("tab and quote") << "a\tb\"c" << "\"a\\tb\\\"c\"";
        QTest::newRow("accented unchanged") << "é" << "\"é\"";
        QTest::newRow("code 1") << QString(QChar(1)) << "\"\\u0001\"";
        QTest::newRow("code 31 and controls") << QStringLiteral("\x1F\b\f\n\r") << "\"\\u001F\\b\\f\\n\\r\"";
        // Only the backslash is doubled; the forward slash is written as is.
        QTest::newRow("backslash, slash kept") << "a\\b/c" << "\"a\\\\b/c\"";
        QTest::newRow("line separator kept") << QString(QChar(0x2028)) << QString(QLatin1Char('"') + QChar(0x2028) + QLatin1Char('"'));
        QTest::newRow("empty") << "" << "\"\"";
    }
    void stringToJson()
    {
        QFETCH(QString, texto);
        QFETCH(QString, json);
        // Only an object or an array is accepted at the top level (see the "string alone" row), so
        // the encoded string is wrapped in brackets before reading it back.
        QCOMPARE(StringToJson(texto), json);
        // and the parser reads it back
        TJsonData d;
        QVERIFY(d.FromJson(QLatin1Char('[') + json + QLatin1Char(']')));
        QCOMPARE(d.Values().at(0).toString(), texto);
    }

    void numberForm_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("json");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative") << -1234.25 << "-1234.25";
        // 0.1 + 0.2 is not exactly 0.3 in binary, and the expected "0.3" shows the output is
        // limited to fifteen significant digits.
        QTest::newRow("fifteen digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("large fixed") << 123456789012345.0 << "123456789012345";
        // At this size the form switches to an exponent with an uppercase E, no plus sign and no
        // leading zeros, while the fifteen-digit whole number above stays fixed.
        QTest::newRow("large exponent") << 1e15 << "1E15";
        QTest::newRow("small fixed") << 0.0001 << "0.0001";
        // Small values flip to exponent form one decimal place below 0.0001.
        QTest::newRow("small exponent") << 0.00001 << "1E-5";
        QTest::newRow("exponent with digits") << -1.5e-7 << "-1.5E-7";
        QTest::newRow("rounding carries") << 9.9999999999999999e14 << "1E15";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void numberForm()
    {
        QFETCH(double, valor);
        QFETCH(QString, json);
        QCOMPARE(NumeroJson(valor), json);
    }

    void valueToJson_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("json");
        QTest::newRow("null") << QVariant() << "null";
        // A QVariant that carries a type but no value still counts as null.
        QTest::newRow("typed null") << QVariant(QMetaType::fromType<int>()) << "null";
        QTest::newRow("true") << QVariant(true) << "true";
        // A 64-bit integer is written with all its digits, not rounded through a double.
        QTest::newRow("int64") << QVariant::fromValue<qint64>(-9007199254740993LL) << "-9007199254740993";
        QTest::newRow("double") << QVariant(2.5) << "2.5";
        // Currency is written as a bare number with its four decimals, without quotes.
        QTest::newRow("currency") << QVariant::fromValue(Currency::FromDouble(10.1234)) << "10.1234";
        QTest::newRow("text") << QVariant(QStringLiteral("a\"b")) << "\"a\\\"b\"";
        // Midnight drops the time part; any other time adds hours, minutes and seconds, and an
        // empty QDateTime gives null.
        QTest::newRow("date at midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "\"2024-03-05\"";
        QTest::newRow("date with time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7))) << "\"2024-03-05 14:07:00\"";
        QTest::newRow("empty date") << QVariant(QDateTime()) << "null";
        QTest::newRow("bytes as text") << QVariant(QByteArray("a\"b")) << "\"a\\\"b\"";
        // JsonVariant wraps parsed data in a QVariant; re-encoding puts ", " between array items
        // but no space after the colon.
        QTest::newRow("data") << TJsonBrObject::JsonVariant(QStringLiteral("{\"a\":[1,2]}")) << "{\"a\":[1, 2]}";
    }
    void valueToJson()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, json);
        QCOMPARE(ValueToJson(valor), json);
    }

    void arrayEncoders()
    {
        // Every array encoder joins items with ", ", and an empty list gives [].
        QCOMPARE(TJsonBrObject::DynArrayStringToJson({QStringLiteral("a"), QStringLiteral("\"")}), QStringLiteral("[\"a\", \"\\\"\"]"));
        QCOMPARE(TJsonBrObject::DynArrayIntegerToJson(QList<qint32>{1, -2}), QStringLiteral("[1, -2]"));
        QCOMPARE(TJsonBrObject::DynArrayDoubleToJson(QList<double>{1.5, 2}), QStringLiteral("[1.5, 2]"));
        QCOMPARE(TJsonBrObject::DynArrayIntegerToJson(QList<qint32>{}), QStringLiteral("[]"));
    }

    void parsesAnObjectWithEveryValueKind()
    {
        TJsonData d;
        // Blanks before the brace, around the colon of a quoted name, and the trailing word after
        // the closing brace are all accepted.
        QVERIFY(d.FromJson(QStringLiteral(" {\"codrep\" : 7, \"ativo\":true, \"x\":null, \"lista\":[1, 12.0, 1e3, -2E-2, \"t\"]} resto")));
        QCOMPARE(d.Kind(), TJsonTypeKind::jtkObject);
        QCOMPARE(d.Names(), (QStringList{"codrep", "ativo", "x", "lista"}));
        // A number with no point or exponent becomes LongLong; 12.0 and 1e3 become Double, as the
        // list checks show.
        QCOMPARE(d.Values().at(0).typeId(), QMetaType::LongLong);
        QCOMPARE(d.Values().at(0).toLongLong(), 7);
        QCOMPARE(d.Values().at(1), QVariant(true));
        QVERIFY(!d.Values().at(2).isValid());
        const TJsonData *lista = DadosJson(d.Valor(QStringLiteral("lista")));
        QVERIFY(lista);
        QCOMPARE(lista->Kind(), TJsonTypeKind::jtkArray);
        QCOMPARE(lista->Values().at(0).typeId(), QMetaType::LongLong);
        QCOMPARE(lista->Values().at(1).typeId(), QMetaType::Double);
        QCOMPARE(lista->Values().at(2).typeId(), QMetaType::Double);
        QCOMPARE(lista->Values().at(2).toDouble(), 1000.0);
        QCOMPARE(lista->Values().at(3).toDouble(), -0.02);
        // Doubles are re-encoded through the number form, so 12.0 prints 12 and 1e3 prints 1000;
        // members are joined by ", " with no space after the colon.
        QCOMPARE(d.ToJson(), QStringLiteral("{\"codrep\":7, \"ativo\":true, \"x\":null, \"lista\":[1, 12, 1000, -0.02, \"t\"]}"));
    }

    void duplicatesAreKept()
    {
        TJsonData d(QStringLiteral("{\"a\":1,\"b\":2,\"a\":3}"));
        QCOMPARE(d.Count(), 3);
        // Lookup is case-sensitive and stops at the first match, so "a" gives index 0 and value 1,
        // not 3.
        QCOMPARE(d.NameIndex(QStringLiteral("a")), 0);
        QCOMPARE(d.NameIndex(QStringLiteral("A")), -1);
        QCOMPARE(d.Valor(QStringLiteral("a")).toInt(), 1);
        QCOMPARE(d.ToJson(), QStringLiteral("{\"a\":1, \"b\":2, \"a\":3}"));
        // DefinirValor updates only the first member named "a"; the later duplicate keeps 3.
        d.DefinirValor(QStringLiteral("a"), 9);
        QCOMPARE(d.ToJson(), QStringLiteral("{\"a\":9, \"b\":2, \"a\":3}"));
    }

    void parseOutcomes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        // Unquoted names may start with $ but may not contain it later: "_x$" fails while "$a_2"
        // parses.
        QTest::newRow("dollar only first") << "{codrep:1,_x$:2}" << false;
        QTest::newRow("unquoted names") << "{codrep:1, $a_2:\"x\"}" << true;
        // "=" is accepted as a separator only after an unquoted name; after a quoted name it
        // fails. A blank is allowed before the colon only after a quoted name.
        QTest::newRow("unquoted with equals") << "{codrep=1}" << true;
        QTest::newRow("blank before separator") << "{codrep :1}" << false;
        QTest::newRow("quoted name with equals") << "{\"codrep\"=1}" << false;
        QTest::newRow("empty object, blanks inside") << "{ }" << true;
        QTest::newRow("empty array") << "[]" << true;
        QTest::newRow("true alone") << "true" << false;
        QTest::newRow("number alone") << "12" << false;
        QTest::newRow("string alone") << "\"a\"" << false;
        QTest::newRow("empty text") << "" << false;
        QTest::newRow("trailing comma") << "[1,]" << false;
        QTest::newRow("missing close") << "[1, 2" << false;
        QTest::newRow("bad word") << "[tru]" << false;
        QTest::newRow("bare minus") << "[-]" << false;
        QTest::newRow("two points") << "[1.2.3]" << false;
        // An integer too big for 64 bits falls back to a double, but a value outside double range
        // such as 1e999 is rejected.
        QTest::newRow("overflow to double") << "[99999999999999999999]" << true;
        QTest::newRow("out of range") << "[1e999]" << false;
        QTest::newRow("unicode escape") << "[\"\\u00e9\\u0041\"]" << true;
        QTest::newRow("short unicode escape") << "[\"\\u00e\"]" << false;
        QTest::newRow("bad hex") << "[\"\\u00zz\"]" << false;
        QTest::newRow("escape cut by end") << "[\"\\u00" << false;
        QTest::newRow("backslash at end") << "[\"abc\\" << false;
        QTest::newRow("unterminated string") << "[\"abc" << false;
        // An unknown escape such as \x yields the character itself.
        QTest::newRow("other escaped char") << "[\"\\x\\/\"]" << true;
        QTest::newRow("at the depth limit") << Aninhado(ProfundidadeMaximaJson) << true;
        QTest::newRow("beyond the depth limit") << Aninhado(ProfundidadeMaximaJson + 1) << false;
        // Deep input that is never closed must still end in failure.
        QTest::newRow("very deep, never closed") << QString(100000, QLatin1Char('[')) << false;
    }
    void parseOutcomes()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        // The object starts out holding [1], so each failing row also proves that FromJson clears
        // the earlier content.
        TJsonData d(QStringLiteral("[1]"));
        QCOMPARE(d.FromJson(json), ok);
        if (!ok) {
            QCOMPARE(d.Kind(), TJsonTypeKind::jtkUndefined);
            QCOMPARE(d.ToJson(), QStringLiteral("null"));
        }
    }

    void escapesGiveTheirCharacters()
    {
        TJsonData d(QStringLiteral("[\"\\u00e9\\uD83D\\uDE00\\x\\/\\t\"]"));
        QCOMPARE(d.Values().at(0).toString(), QString(QChar(0xE9)) + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("x/\t"));
    }

    void buildingValues()
    {
        TJsonData d;
        // A fresh TJsonData is undefined and prints null. The first AddValue makes it an array,
        // and then AddNameValue throws.
        QCOMPARE(d.ToJson(), QStringLiteral("null"));
        d.AddValue(1);
        d.AddValue(QStringLiteral("a"));
        QCOMPARE(d.ToJson(), QStringLiteral("[1, \"a\"]"));
        QVERIFY_THROWS_EXCEPTION(EJsonBrException, d.AddNameValue(QStringLiteral("x"), 1));
        TJsonData o;
        // AddNameValue on a fresh object makes it an object and keeps repeated names. AddValue on
        // it throws, and so does DefinirValor with an empty name.
        o.AddNameValue(QStringLiteral("a"), 1);
        o.AddNameValue(QStringLiteral("a"), 2);
        QCOMPARE(o.ToJson(), QStringLiteral("{\"a\":1, \"a\":2}"));
        QVERIFY_THROWS_EXCEPTION(EJsonBrException, o.AddValue(1));
        QVERIFY_THROWS_EXCEPTION(EJsonBrException, o.DefinirValor(QString(), 1));
        QCOMPARE(TJsonData(QStringLiteral("{}")).ToJson(), QStringLiteral("{}"));
        QCOMPARE(TJsonData(QStringLiteral("[ ]")).ToJson(), QStringLiteral("[]"));
        // InitFrom builds an array from the initializer list, in order.
        QCOMPARE(TJsonData::InitFrom({1, true}).ToJson(), QStringLiteral("[1, true]"));

        QVariant v = TJsonBrObject::JsonVariant(QStringLiteral("{\"a\":1}"));
        QCOMPARE(MembroJson(v, QStringLiteral("a")).toInt(), 1);
        QVERIFY(!MembroJson(v, QStringLiteral("b")).isValid());
        // DefinirMembroJson appends the new member to the data held in the variant itself, which
        // toString then prints. On a variant holding plain text it throws.
        DefinirMembroJson(v, QStringLiteral("b"), QStringLiteral("x"));
        QCOMPARE(v.toString(), QStringLiteral("{\"a\":1, \"b\":\"x\"}"));
        QVariant texto(QStringLiteral("a"));
        QVERIFY_THROWS_EXCEPTION(EJsonBrException, DefinirMembroJson(texto, QStringLiteral("b"), 1));
        // DadosJson of a non-container value still returns data, whose kind is undefined.
        QCOMPARE(DadosJson(TJsonBrObject::JsonVariant(QStringLiteral("1")))->Kind(), TJsonTypeKind::jtkUndefined);
    }

    void dateTexts()
    {
        // true selects year-month-day with hyphens, and false selects day/month/year with slashes.
        // An empty QDateTime gives an empty string.
        QCOMPARE(DateTimeToJsonText(true, QDateTime()), QString());
        QCOMPARE(DateTimeToJsonText(true, QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QCOMPARE(DateTimeToJsonText(false, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("05/03/2024 14:07:09"));
        // A time alone is placed on a fixed base day; at midnight only that day is printed, and an
        // invalid time gives an empty string.
        QCOMPARE(DateTimeToJsonText(true, QTime(12, 0)), QStringLiteral("1899-12-30 12:00:00"));
        QCOMPARE(DateTimeToJsonText(true, QTime(0, 0)), QStringLiteral("1899-12-30"));
        QCOMPARE(DateTimeToJsonText(true, QTime()), QString());
    }

    void jsonTextToDateTime_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDateTime>("esperado");
        QTest::newRow("ISO with time") << "2024-01-15 10:30:00" << QDateTime(QDate(2024, 1, 15), QTime(10, 30));
        // The T separator, fractional seconds and Z are ignored. A time without seconds is not
        // read as a time, so only the date is kept.
        QTest::newRow("T and fraction ignored") << "2024-01-15T10:30:00.500Z" << QDateTime(QDate(2024, 1, 15), QTime(10, 30));
        QTest::newRow("no seconds: date alone") << "2024-01-15 10:30" << QDateTime(QDate(2024, 1, 15), QTime(0, 0));
        QTest::newRow("date") << "2024-01-15" << QDateTime(QDate(2024, 1, 15), QTime(0, 0));
        QTest::newRow("Brazilian with time") << "15/01/2024 10:30:05" << QDateTime(QDate(2024, 1, 15), QTime(10, 30, 5));
        QTest::newRow("Brazilian date") << "15/01/2024" << QDateTime(QDate(2024, 1, 15), QTime(0, 0));
        QTest::newRow("impossible day") << "2024-02-30" << QDateTime();
        // An invalid time keeps the parsed date at midnight, while an impossible date gives an
        // empty result.
        QTest::newRow("bad hour falls back to the date") << "2024-01-15 25:00:00" << QDateTime(QDate(2024, 1, 15), QTime(0, 0));
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("garbage") << "abcdefghijklmnopqrstuvwxyz" << QDateTime();
    }
    void jsonTextToDateTime()
    {
        QFETCH(QString, texto);
        QFETCH(QDateTime, esperado);
        const QDateTime d = JsonTextToDateTime(texto);
        // Date and time are compared separately, so the time zone of the result does not affect
        // the check.
        QCOMPARE(d.date(), esperado.date());
        QCOMPARE(d.time(), esperado.time());
    }

    void summerTimeGapKeepsItsDateAndTime()
    {
        // 04/11/2018 00:00 never happened in São Paulo: the moment is kept, not emptied
        const QByteArray antes = qgetenv("TZ");
        // In this zone the local midnight of the row's day was skipped by the clock change, so the
        // check is that the given date and time survive parsing and printing instead of being
        // emptied.
        qputenv("TZ", "America/Sao_Paulo");
        const QDateTime d = JsonTextToDateTime(QStringLiteral("2018-11-04 00:30:00"));
        QCOMPARE(d.date(), QDate(2018, 11, 4));
        QCOMPARE(d.time(), QTime(0, 30));
        QCOMPARE(DateTimeToJsonText(true, d), QStringLiteral("2018-11-04 00:30:00"));
        // isNull tells "TZ was unset" apart from "TZ was set to an empty value", so the original
        // state is put back exactly.
        if (antes.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", antes);
    }
};

// Runs the slots under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstVxJson)
#include "tst_vxjson.moc"
