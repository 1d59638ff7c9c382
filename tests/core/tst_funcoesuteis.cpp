// General time-text, date, mask and file-dialog helpers.
#include "core/base/funcoesuteis.h"

#include <QTemporaryDir>
#include <QtTest>

class TstFuncoesUteis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void somarSubtrairHoras_data();
    void somarSubtrairHoras();
    void somarSubtrairHorasErros_data();
    void somarSubtrairHorasErros();
    void horaParaMinutos_data();
    void horaParaMinutos();
    void textoParaHora_data();
    void textoParaHora();
    void dataComHora_data();
    void dataComHora();
    void dataComHoraEmBranco();
    void formatarHora();
    void textoParaData_data();
    void textoParaData();
    void formatarDataHora_data();
    void formatarDataHora();
    void validaData_data();
    void validaData();
    void mascaraTelefone_data();
    void mascaraTelefone();
    void floatParaTextoPonto();
    void digitosNaoAscii_data();
    void digitosNaoAscii();

private:
    // Created with the test object; initTestCase checks it and points the home variable at its
    // path, and QTemporaryDir removes the directory again when the test object is destroyed.
    QTemporaryDir m_dados;
};

// Runs once before any other slot, so every test already sees the variable set. A directory that
// could not be created fails the whole case here rather than letting later tests write elsewhere.
void TstFuncoesUteis::initTestCase()
{
    QVERIFY(m_dados.isValid());
    qputenv("PRONTIVEX_HOME", m_dados.path().toUtf8());
}

// Rows read as a, b, op and the expected text; an empty expected text is what comes back for input
// too long to read.
void TstFuncoesUteis::somarSubtrairHoras_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("soma") << "08:30" << "01:45" << "+" << "10:15";
    // Plain "-" gives the difference without sign, so 08:30 and 10:00 give 01:30 in either order.
    QTest::newRow("diferenca sem sinal") << "08:30" << "10:00" << "-" << "01:30";
    QTest::newRow("diferenca ordem inversa") << "10:00" << "08:30" << "-" << "01:30";
    // With "-*" a second value of hour 12 or less is taken as the next day: 02:00 counts as 26:00,
    // and 26:00 - 22:00 = 04:00. Hour 13 stays as it is (22 - 13 = 09), while 12:00 against 12:00
    // becomes 36 - 12 = 24:00.
    QTest::newRow("-* depois da meia-noite") << "22:00" << "02:00" << "-*" << "04:00";
    QTest::newRow("-* hora 13 nao muda") << "22:00" << "13:00" << "-*" << "09:00";
    QTest::newRow("-* hora 12 muda") << "12:00" << "12:00" << "-*" << "24:00";
    // "*-" moves the first value instead: 01:00 counts as 25:00, and 25:00 - 22:00 = 03:00.
    QTest::newRow("*- no primeiro valor") << "01:00" << "22:00" << "*-" << "03:00";
    QTest::newRow("*- hora 13 nao muda") << "13:00" << "22:00" << "*-" << "09:00";
    // The sign is kept through the sum: -90 + 20 = -70 minutes, written -01:10. A negative value
    // under one hour still keeps its sign.
    QTest::newRow("negativo mais positivo") << "-01:30" << "00:20" << "+" << "-01:10";
    QTest::newRow("negativo menor que 1h") << "-00:30" << "00:00" << "+" << "-00:30";
    // Hours may run past two digits; a text of seven characters, in either position, gives an
    // empty result rather than an error.
    QTest::newRow("tres digitos de hora") << "100:30" << "00:30" << "+" << "101:00";
    QTest::newRow("vazios") << "" << "" << "+" << "00:00";
    QTest::newRow("mascara vazia") << "  :  " << "01:00" << "+" << "01:00";
    QTest::newRow("sete caracteres") << "1000:00" << "00:00" << "+" << "";
    QTest::newRow("sete no segundo") << "00:00" << "-100:00" << "-" << "";
    // Only a text of at most six characters can be an empty mask: longer blank texts are too long.
    QTest::newRow("mascara com segundos e longa") << "  :  :  " << "01:00" << "+" << "";
    QTest::newRow("sete brancos") << "01:00" << "       " << "-" << "";
}

// The result is compared as text, so padding and the sign must match exactly.
void TstFuncoesUteis::somarSubtrairHoras()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, op);
    QFETCH(QString, esperado);
    QCOMPARE(SomarSubtrairHoras(a, b, op), esperado);
}

// These texts make SomarSubtrairHoras throw instead of returning a value. Four characters such as
// "8:30" are an error here, though TextoParaHora reads them.
void TstFuncoesUteis::somarSubtrairHorasErros_data()
{
    QTest::addColumn<QString>("a");
    QTest::newRow("quatro caracteres") << "8:30";
    QTest::newRow("letras") << "ab:cd";
    QTest::newRow("minutos ilegiveis") << "08:3x";
    QTest::newRow("so horas") << "08";
}

// The same text is tried as the first value with "+" and as the second with "-", so both positions
// are checked.
void TstFuncoesUteis::somarSubtrairHorasErros()
{
    QFETCH(QString, a);
    QVERIFY_THROWS_EXCEPTION(ErroConversao, SomarSubtrairHoras(a, QStringLiteral("01:00"), QStringLiteral("+")));
    QVERIFY_THROWS_EXCEPTION(ErroConversao, SomarSubtrairHoras(QStringLiteral("01:00"), a, QStringLiteral("-")));
}

// 08:30 gives 8 × 60 + 30 = 510; 26:15 gives 1575, with no wrap at 24 hours. Unreadable input
// gives 0 instead of throwing.
void TstFuncoesUteis::horaParaMinutos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("minutos");
    QTest::newRow("hh:mm") << "08:30" << 510;
    QTest::newRow("passa de 24h") << "26:15" << 1575;
    QTest::newRow("branco") << "     " << 0;
    QTest::newRow("vazio") << "" << 0;
    // Four characters give 0, but the same time padded to five with a leading blank gives 510.
    // Unreadable minutes still keep the hours: 08:xx gives 480.
    QTest::newRow("quatro caracteres") << "8:30" << 0;
    QTest::newRow("branco a esquerda") << " 8:30" << 510;
    QTest::newRow("letras") << "ab:cd" << 0;
    QTest::newRow("minutos ilegiveis") << "08:xx" << 480;
}

void TstFuncoesUteis::horaParaMinutos()
{
    QFETCH(QString, texto);
    QFETCH(int, minutos);
    QCOMPARE(HoraParaMinutos(texto), minutos);
}

// Without seconds the time takes the last second of its minute, 08:30 becoming 08:30:59. The
// one-digit hour row, though, gets second 0.
void TstFuncoesUteis::textoParaHora_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QTime>("esperado"); // invalid: the current time of day
    QTest::newRow("ultimo segundo") << "08:30" << QTime(8, 30, 59);
    QTest::newRow("com segundos") << "08:30:15" << QTime(8, 30, 15);
    QTest::newRow("hora de um digito") << "8:30" << QTime(8, 30, 0);
    QTest::newRow("mascara") << "  :  " << QTime();
    QTest::newRow("mascara com segundos") << "  :  :  " << QTime();
    QTest::newRow("vazio") << "" << QTime();
    QTest::newRow("invalida") << "25:00" << QTime();
    QTest::newRow("letras") << "ab:cd" << QTime();
}

// For unreadable rows the result is only known to lie between two readings of the clock, taken
// just before and just after the call.
void TstFuncoesUteis::textoParaHora()
{
    QFETCH(QString, texto);
    QFETCH(QTime, esperado);
    const QTime antes = QTime::currentTime();
    const QTime t = TextoParaHora(texto);
    const QTime depois = QTime::currentTime();
    if (esperado.isValid()) {
        QCOMPARE(t, esperado);
    } else if (antes <= depois) { // a run across midnight cannot be bracketed
        QVERIFY(t >= antes && t <= depois);
    }
}

// DataComHora reads as TextoParaHora does, but throws where that one falls back to the current
// time.
void TstFuncoesUteis::dataComHora_data()
{
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QTime>("esperado"); // invalid: must throw
    QTest::newRow("hh:mm no ultimo segundo") << "08:30" << QTime(8, 30, 59);
    QTest::newRow("hh:mm:ss exato") << "08:30:00" << QTime(8, 30, 0);
    QTest::newRow("hora invalida") << "25:00:00" << QTime();
    QTest::newRow("letras") << "ab:cd:00" << QTime();
    QTest::newRow("minutos ilegiveis") << "08:3x" << QTime();
    QTest::newRow("dois pontos so") << ":00" << QTime();
    // Five characters take the last second even with blanks around the parts; one number of
    // five characters is the hour at its last minute.
    QTest::newRow("brancos em cinco") << " 8:5 " << QTime(8, 5, 59);
    // A single number of five characters is the hour: "  12 " gives 12:59:00, so the last minute
    // is filled and the seconds stay 0.
    QTest::newRow("so a hora em cinco") << "  12 " << QTime(12, 59, 0);
    QTest::newRow("brancos entre as partes") << " 08 : 30 : 15 " << QTime(8, 30, 15);
    QTest::newRow("partes demais") << "1:2:3:4" << QTime();
    // Three parts packed into five characters are refused, as is an empty part after the last
    // colon.
    QTest::newRow("tres partes em cinco") << "1:2:3" << QTime();
    QTest::newRow("parte vazia no fim") << "08:30:" << QTime();
}

// An unreadable time must not become the current time of day: callers build legal files
// from the result and need the error.
void TstFuncoesUteis::dataComHora()
{
    QFETCH(QString, hora);
    QFETCH(QTime, esperado);
    // The date keeps its day, but its time, milliseconds included, is replaced whole by the time
    // that was read.
    const QDateTime d(QDate(2025, 12, 25), QTime(13, 14, 15, 678));
    if (esperado.isValid()) {
        QCOMPARE(DataComHora(hora, d), QDateTime(QDate(2025, 12, 25), esperado));
        return;
    }
    // The message repeats the input text exactly as given, blanks included.
    try {
        DataComHora(hora, d);
        QFAIL("sem erro");
    } catch (const ErroConversao &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Hora inválida: ") + hora);
    }
}

// A blank mask takes the current time with milliseconds cut to 0. An invalid date throws even when
// the time itself is readable.
void TstFuncoesUteis::dataComHoraEmBranco()
{
    const QDateTime d(QDate(2025, 12, 25), QTime(13, 14, 15, 678));
    // A blank text takes the current time of day, on the given date.
    const QDateTime r = DataComHora(QStringLiteral("  :  "), d);
    QCOMPARE(r.date(), d.date());
    QCOMPARE(r.time().msec(), 0);
    QVERIFY_THROWS_EXCEPTION(ErroConversao, DataComHora(QStringLiteral("08:30"), QDateTime()));
}

// Four digits get a colon after the hour, and surrounding blanks are dropped.
void TstFuncoesUteis::formatarHora()
{
    QCOMPARE(FormatarHora(QStringLiteral("0830")), QStringLiteral("08:30"));
    QCOMPARE(FormatarHora(QStringLiteral(" 2359 ")), QStringLiteral("23:59"));
}

// Only eight digits in day, month, year order are read. Slashes, impossible dates and the empty
// text give an invalid QDate; 29/02 holds only in leap years.
void TstFuncoesUteis::textoParaData_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("esperado");
    QTest::newRow("ddmmyyyy") << "25122025" << QDate(2025, 12, 25);
    QTest::newRow("brancos em volta") << " 01012000 " << QDate(2000, 1, 1);
    QTest::newRow("bissexto") << "29022024" << QDate(2024, 2, 29);
    QTest::newRow("nao bissexto") << "29022025" << QDate();
    QTest::newRow("noves") << "99999999" << QDate();
    QTest::newRow("zeros") << "00000000" << QDate();
    QTest::newRow("vazio") << "" << QDate();
    QTest::newRow("com barras") << "25/12/2025" << QDate();
}

void TstFuncoesUteis::textoParaData()
{
    QFETCH(QString, texto);
    QFETCH(QDate, esperado);
    QCOMPARE(TextoParaData(texto), esperado);
}

// Both ISO and day/month/year input come out as day/month/year with hours and minutes. Seconds and
// fractions are dropped, a date alone gets 00:00, and anything unreadable gives an empty text.
void TstFuncoesUteis::formatarDataHora_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("iso") << "2025-12-31 08:30" << "31/12/2025 08:30";
    QTest::newRow("iso com segundos e fracao") << "2025-12-31 08:30:15.123" << "31/12/2025 08:30";
    QTest::newRow("iso so data") << "2025-12-31" << "31/12/2025 00:00";
    QTest::newRow("brasileira") << "31/12/2025 08:30:45" << "31/12/2025 08:30";
    QTest::newRow("brasileira so data") << "01/02/2025" << "01/02/2025 00:00";
    QTest::newRow("mascara") << "  /  /    " << "";
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("ilegivel") << "abc" << "";
    QTest::newRow("data inexistente") << "2025-02-30 08:00" << "";
    QTest::newRow("hora inexistente") << "31/12/2025 25:00" << "";
}

void TstFuncoesUteis::formatarDataHora()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(FormatarDataHora(texto), esperado);
}

// Unlike TextoParaData, slashes are accepted here. Six digits put the year in the 1900s, so 311225
// is 31/12/1925, while 290200 is 29/02/1900, which is not a leap year, though 29/02/2000 is.
void TstFuncoesUteis::validaData_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valida");
    QTest::newRow("com barras") << "31/12/2025" << true;
    QTest::newRow("oito digitos") << "31122025" << true;
    QTest::newRow("seis digitos no seculo 20") << "311225" << true;
    QTest::newRow("29/02/00 e 1900") << "290200" << false;
    QTest::newRow("29/02/2000") << "29022000" << true;
    QTest::newRow("30 de fevereiro") << "30/02/2025" << false;
    QTest::newRow("mascara vazia") << "  /  /    " << false;
    QTest::newRow("vazio") << "" << false;
    QTest::newRow("sete digitos") << "3112202" << false;
    QTest::newRow("letras") << "ab/cd/efgh" << false;
    QTest::newRow("mes 13") << "01/13/2025" << false;
}

void TstFuncoesUteis::validaData()
{
    QFETCH(QString, texto);
    QFETCH(bool, valida);
    QCOMPARE(ValidaData(texto), valida);
}

// Punctuation is dropped before the digits are counted. Eleven digits give (DD)NNNNN-NNNN and ten
// give (DD)NNNN-NNNN; nine or eight get a blank area code. Any other count, or a leading plus,
// leaves the text as it came.
void TstFuncoesUteis::mascaraTelefone_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("11 digitos") << "32999998888" << "(32)99999-8888";
    QTest::newRow("10 digitos") << "3299998888" << "(32)9999-8888";
    QTest::newRow("9 digitos") << "999998888" << "(  )99999-8888";
    QTest::newRow("8 digitos") << "99998888" << "(  )9999-8888";
    QTest::newRow("ja formatado") << "(32)99999-8888" << "(32)99999-8888";
    QTest::newRow("sem DDD ja formatado") << "(  )9999-8888" << "(  )9999-8888";
    QTest::newRow("pontuacao variada") << "32 9.9999,8888" << "(32)99999-8888";
    QTest::newRow("12 digitos fica") << "329999988881" << "329999988881";
    QTest::newRow("com codigo do pais fica") << "+55 32 99999-8888" << "+55 32 99999-8888";
    QTest::newRow("vazio fica") << "" << "";
}

// The in-place form leaves the field alone when passed false, and with true writes the same text
// the returning form gives.
void TstFuncoesUteis::mascaraTelefone()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(MascaraTelefone(texto), esperado);
    QString campo = texto;
    MascaraTelefone(campo, false);
    QCOMPARE(campo, texto);
    MascaraTelefone(campo, true);
    QCOMPARE(campo, esperado);
}

// The text always uses a point and no thousands separators. 0.1 + 0.2 must come out as 0.3, not
// the full binary expansion.
void TstFuncoesUteis::floatParaTextoPonto()
{
    QCOMPARE(FloatParaTextoPonto(1.5), QStringLiteral("1.5"));
    QCOMPARE(FloatParaTextoPonto(2), QStringLiteral("2"));
    QCOMPARE(FloatParaTextoPonto(-0.25), QStringLiteral("-0.25"));
    QCOMPARE(FloatParaTextoPonto(1234567.89), QStringLiteral("1234567.89"));
    // The user's locale writes a decimal comma and thousands dots; the text must not follow it.
    const QLocale anterior;
    // setDefault changes every QLocale built afterwards without arguments, so the earlier default
    // is saved first and put back after the checks.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(FloatParaTextoPonto(-1234567.891), QStringLiteral("-1234567.891"));
    QCOMPARE(FloatParaTextoPonto(0.1 + 0.2), QStringLiteral("0.3"));
    QLocale::setDefault(anterior);
}

// Digits of other scripts pass QChar::isDigit but read as 0: each reader must find the text
// unreadable instead of turning it into midnight, zero minutes or a date.
void TstFuncoesUteis::digitosNaoAscii_data()
{
    // The expected column holds a value written as text so that every reader's result can be
    // compared the same way. An empty text stands for an invalid date or an empty result.
    QTest::addColumn<QString>("leitor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado"); // "agora": the current time of day; "erro": throws
    QTest::newRow("TextoParaHora arabe") << "TextoParaHora" << "٠٨:٣٠" << "agora";
    QTest::newRow("TextoParaHora largura total") << "TextoParaHora" << "０８:３０" << "agora";
    QTest::newRow("TextoParaHora devanagari com segundos") << "TextoParaHora" << "०८:३०:००" << "agora";
    QTest::newRow("TextoParaHora so os minutos") << "TextoParaHora" << "08:٣٠" << "agora";
    QTest::newRow("DataComHora arabe") << "DataComHora" << "٠٨:٣٠" << "erro";
    QTest::newRow("DataComHora largura total") << "DataComHora" << "０８:３０:００" << "erro";
    QTest::newRow("SomarSubtrairHoras") << "SomarSubtrairHoras" << "٠٨:٣٠" << "erro";
    QTest::newRow("HoraParaMinutos") << "HoraParaMinutos" << "٠٨:٣٠" << "0";
    // Full-width minutes count as unreadable while the ASCII hour still counts, so 8 × 60 = 480.
    QTest::newRow("HoraParaMinutos so os minutos") << "HoraParaMinutos" << "08:３０" << "480";
    QTest::newRow("TextoParaData arabe") << "TextoParaData" << "٢٥١٢٢٠٢٥" << "";
    QTest::newRow("TextoParaData so o ano") << "TextoParaData" << "2512２０２５" << "";
    QTest::newRow("FormatarDataHora hora") << "FormatarDataHora" << "2025-12-31 ٠٨:٣٠" << "";
    QTest::newRow("FormatarDataHora data") << "FormatarDataHora" << "٣١/١٢/٢٠٢٥ 08:30" << "";
    QTest::newRow("ValidaData arabe") << "ValidaData" << "٣١/١٢/٢٠٢٥" << "false";
    QTest::newRow("ValidaData largura total") << "ValidaData" << "３１１２２０２５" << "false";
}

// Each row calls the reader it names, and an ErroConversao becomes the text "erro". A row that
// expects a value therefore fails if that reader throws.
void TstFuncoesUteis::digitosNaoAscii()
{
    QFETCH(QString, leitor);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QString obtido;
    try {
        if (leitor == u"TextoParaHora") {
            const QTime antes = QTime::currentTime();
            const QTime t = TextoParaHora(texto);
            const QTime depois = QTime::currentTime();
            if (antes > depois) // a run across midnight cannot be bracketed
                return;
            // A time outside the bracket is written out in full, so a failure shows what was
            // actually read.
            obtido = t >= antes && t <= depois ? QStringLiteral("agora") : t.toString(QStringLiteral("HH:mm:ss"));
        } else if (leitor == u"DataComHora") {
            // A readable time would show as an ISO date-time text; the rows expecting "erro" need
            // the call to throw before that.
            obtido = DataComHora(texto, QDateTime(QDate(2025, 12, 25), QTime(13, 0))).toString(Qt::ISODate);
        } else if (leitor == u"SomarSubtrairHoras") {
            obtido = SomarSubtrairHoras(texto, QStringLiteral("01:00"), QStringLiteral("+"));
        } else if (leitor == u"HoraParaMinutos") {
            obtido = QString::number(HoraParaMinutos(texto));
        } else if (leitor == u"TextoParaData") {
            obtido = TextoParaData(texto).toString(Qt::ISODate);
        } else if (leitor == u"FormatarDataHora") {
            obtido = FormatarDataHora(texto);
        } else if (leitor == u"ValidaData") {
            obtido = ValidaData(texto) ? QStringLiteral("true") : QStringLiteral("false");
        } else {
            // A reader name that is misspelt in the rows fails the test instead of passing
            // silently.
            QFAIL("leitor desconhecido");
        }
    } catch (const ErroConversao &) {
        obtido = QStringLiteral("erro");
    }
    QCOMPARE(obtido, esperado);
}

QTEST_MAIN(TstFuncoesUteis)
#include "tst_funcoesuteis.moc"
