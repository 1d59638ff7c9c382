/*
 * Checks TKpTXTClass, the writer that formats single fields into fixed-width or delimited text,
 * collects lines in memory, and writes, appends, loads or deletes them in the file named by
 * NomeArquivo. The table-driven fills test makes one formatting call per row on a fresh writer
 * configured from that row, so each row pins one rule of padding, cutting, trimming, delimiting,
 * rounding or masking. The other tests follow the line list through Add, the line buffer and the
 * file, reading raw bytes with the legal_apoio helpers so line ends and the single-byte encoding
 * are checked exactly. The last tests cover the error paths and Check.
 */
#include "collection/legal/kptxtclass.h"
#include "legal_apoio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstLegalTxtClass : public QObject
{
    Q_OBJECT

private slots:
    void fills_data();
    void fills();
    void vlfillRecusaTextoNaoNumerico();
    void addApara();
    void bufferGravaAoAtingirLimite();
    void saveToFileDuasVezesAcrescenta();
    void loadFromFileEReset();
    void semNomeDeArquivo();
    void check();
};

void TstLegalTxtClass::fills_data()
{
    // op: L text left, I integer left, F floating left, R right, D DFill, VD VDFill,
    // VL VLFill, DT date-time left.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<bool>("nulo");
    QTest::addColumn<QString>("caracter");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("delim");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<bool>("tiraDelim");
    QTest::addColumn<QString>("esperado");

    // Each row gives, in order: the call, value, width, decimals, null flag, fill character, mask,
    // delimiter, trim flag, delimiter-removal flag and the exact expected text.
    auto row = [](const char *nome, const char *op, QVariant v, int tam, int dec, bool nulo, const char *car,
                  const char *masc, const char *delim, bool trim, bool tira, const QString &esp) {
        // Fill, mask and delimiter are read as UTF-8 so non-ASCII literals arrive intact.
        QTest::newRow(nome) << QString::fromLatin1(op) << v << tam << dec << nulo << QString::fromUtf8(car)
                            << QString::fromUtf8(masc) << QString::fromUtf8(delim) << trim << tira << esp;
    };
    // cut and pad
    row("corta à direita", "L", "98765", 3, 0, false, "0", "", "", false, false, "987");
    // Shorter values are padded on the left with the fill character; longer ones, as in the row
    // above, keep their left part.
    row("zeros à esquerda", "L", "7", 4, 0, false, "0", "", "", false, false, "0007");
    row("vazio preenchido", "L", "", 8, 0, false, "0", "", "", false, false, "00000000");
    // An empty value with the null flag gives an empty field; with a delimiter (next row) the
    // delimiter alone is written, so the line keeps its field count.
    row("vazio nulo", "L", "", 8, 0, true, "0", "", "", false, false, "");
    row("vazio nulo com delimitador", "L", "", 8, 0, true, "0", "", "|", false, false, "|");
    // Width 0 means no cutting and no padding.
    row("tamanho 0 mantém", "L", "abc", 0, 0, false, "0", "", "|", false, false, "|abc");
    row("tamanho 0 apara", "L", "  abc\t", 0, 0, false, "0", "", "", true, false, "abc");
    // The null flag does not empty blanks: trimmed to nothing, the value is still padded to
    // "0000".
    row("brancos nulo aparados enchem", "L", "   ", 4, 0, true, "0", "", "", true, false, "0000");
    // trimming
    row("apara antes de encher", "L", "  12 ", 4, 0, false, "0", "", "", true, false, "0012");
    // Without trimming the spaces count as characters, and " 12 " already fills the width.
    row("sem aparar já cabe", "L", " 12 ", 4, 0, false, "0", "", "", false, false, " 12 ");
    // Trimming also removes the leading CR LF and the trailing control character before the right
    // padding.
    row("apara controles", "R", "\r\nAB\x01", 3, 0, false, " ", "", "", true, false, "AB ");
    // right fill
    row("direita brancos", "R", "AB", 5, 0, false, " ", "", "", false, false, "AB   ");
    row("direita interrogação", "R", "A B", 5, 0, false, "?", "", "", false, false, "A?B??");
    row("direita corta", "R", "ABCDEF", 4, 0, false, " ", "", "", false, false, "ABCD");
    // Width counts characters, not encoded bytes: four letters plus two blanks.
    row("direita 1252", "R", "Ação", 6, 0, false, " ", "", "", false, false, "Ação  ");
    // an accent typed as a separate combining mark is one Windows-1252 character, not two
    row("acento decomposto à direita", "R", "Joa\xCC\x83o", 6, 0, false, " ", "", "", false, false, "João  ");
    // The letter and its separate mark count as one character, so a single "0" pads them to width
    // 3.
    row("acento decomposto à esquerda", "L", "c\xCC\xA7", 3, 0, false, "0", "", "", false, false, "00ç");
    // a line break or other control character inside a value would split the record
    row("quebra no meio à esquerda", "L", "A\r\nB", 5, 0, false, "0", "", "", false, false, "0A  B");
    // Control characters inside become blanks: the CR LF in the middle turns "um…dois" into eight
    // characters, padded to ten; the row above does the same with a left fill.
    row("quebra no meio à direita", "R", "um\r\ndois", 10, 0, false, " ", "", "", false, false, "um  dois  ");
    row("controles aparados e do meio", "L", "\tA\tB\t", 4, 0, false, "0", "", "", true, false, "0A B");
    // The control character is replaced before the cut, giving "A B" rather than a raw control
    // byte in the field.
    row("controle antes do corte", "R", "A\x1A" "BCD", 3, 0, false, " ", "", "", false, false, "A B");
    // delimiter
    row("inteiro com delimitador", "I", qint64(1), 9, 0, false, "0", "", "|", false, false, "|000000001");
    // With removal on, a left fill strips the delimiter from the value before padding ("AB" to
    // "0AB"); the right fill in the next row keeps it.
    row("remove delimitador à esquerda", "L", "A|B", 3, 0, false, "0", "", "|", false, true, "|0AB");
    row("direita mantém delimitador", "R", "A|B", 3, 0, false, " ", "", "|", false, true, "|A|B");
    // A delimiter longer than one character is removed as a whole.
    row("delimitador longo removido", "L", "A;;B", 4, 0, false, "0", "", ";;", false, true, ";;00AB");
    // integers
    row("negativo", "I", qint64(-5), 4, 0, false, "0", "", "", false, false, "00-5");
    // Zero with the null flag gives an empty field; the row above shows a negative number padded
    // as text, the sign after the fill.
    row("inteiro zero nulo", "I", qint64(0), 9, 0, true, "0", "", "", false, false, "");
    // An integer longer than the width is cut like text, keeping its first nine digits.
    row("inteiro longo corta", "I", qint64(1234567890123), 9, 0, false, "0", "", "", false, false, "123456789");
    // floating point and masks
    row("decimal sem vírgula", "F", 12.5, 6, 2, false, "0", "", "", false, false, "001250");
    // "#" behaves as no mask: the decimals become plain digits, 12.5 with two decimals gives 1250,
    // padded to 001250, as in the row above.
    row("máscara # é sem máscara", "F", 12.5, 6, 2, false, "0", "#", "", false, false, "001250");
    // With a real mask the width is ignored and a comma marks the decimals; the next row adds a
    // dot between groups of thousands.
    row("máscara ignora tamanho", "F", 1234.5, 3, 2, false, "0", "0.00", "", false, false, "1234,50");
    row("máscara agrupa", "F", 1234567.891, 3, 2, false, "0", "#,##0.00", "", false, false, "1.234.567,89");
    row("máscara opcional", "F", 3.1, 3, 2, false, "0", "0.##", "", false, false, "3,1");
    row("máscara com texto", "F", 7.0, 3, 2, false, "0", "R$ 000", "", false, false, "R$ 007");
    // 0.001 rounds to zero at two decimals, so the null flag treats it as empty; without the flag
    // the next row pads zeros.
    row("quase zero nulo", "F", 0.001, 5, 2, true, "0", "", "|", false, false, "|");
    row("quase zero preenchido", "F", 0.001, 5, 2, false, "0", "", "", false, false, "00000");
    // The nearest double to 2.675 lies just below it, yet the expected result rounds up to 268.
    row("arredonda meio para cima", "F", 2.675, 5, 2, false, "0", "", "", false, false, "00268");
    // decimal texts
    row("DFill duas casas", "D", 12.5, 0, 2, false, "0", "", "", false, false, "12,50");
    // DFill writes a comma before the decimals (row above); with none, 12.4 gives "12".
    row("DFill sem casas", "D", 12.4, 0, 0, false, "0", "", "", false, false, "12");
    // -1.5 with no decimals rounds away from zero to -2.
    row("DFill negativo", "D", -1.5, 0, 0, false, "0", "", "", false, false, "-2");
    // A value that rounds to zero loses its minus sign.
    row("DFill menos zero", "D", -0.001, 0, 2, false, "0", "", "", false, false, "0,00");
    row("DFill zero nulo", "D", 0.0, 0, 2, true, "0", "", "|", false, false, "|");
    // A null variant gives an empty field, shown here by the lone delimiter.
    row("VDFill nulo", "VD", QVariant(), 0, 2, false, "0", "", "|", false, false, "|");
    // Text with a comma is read as a number, so "3,25" at one decimal gives "3,3".
    row("VDFill texto numérico", "VD", "3,25", 0, 1, false, "0", "", "", false, false, "3,3");
    // A null variant gives empty text even without the null flag.
    row("VLFill nulo", "VL", QVariant(), 8, 2, false, "0", "", "", false, false, "");
    // An integer goes through the decimal rule: 42 with two decimals is 4200, padded to six.
    row("VLFill inteiro", "VL", 42, 6, 2, false, "0", "", "", false, false, "004200");
    // date-time
    row("data e hora", "DT", QDateTime(QDate(2024, 3, 5), QTime(8, 30, 45)), 0, 0, false, "", "dd/mm/yyyy hh:nn:ss",
        "", false, false, "05/03/2024 08:30:45");
    // Right after "hh", "mm" means minutes, like "nn" in the row above; elsewhere "mm" is the
    // month.
    row("mm depois de hh é minuto", "DT", QDateTime(QDate(2024, 3, 5), QTime(8, 7)), 0, 0, false, "", "ddmmyyyy hh:mm",
        "", false, false, "05032024 08:07");
    // The zero date-time with the null flag counts as empty; unflagged, the next row writes it
    // through the mask.
    row("data zero nula", "DT", DataHoraZero(), 0, 0, true, "", "dd/mm/yyyy", "|", false, false, "|");
    row("data zero escrita", "DT", DataHoraZero(), 0, 0, false, "", "yyyy-mm-dd", "", false, false, "1899-12-30");
}

void TstLegalTxtClass::fills()
{
    QFETCH(QString, op);
    QFETCH(QVariant, valor);
    QFETCH(int, tamanho);
    QFETCH(int, decimais);
    QFETCH(bool, nulo);
    QFETCH(QString, caracter);
    QFETCH(QString, mascara);
    QFETCH(QString, delim);
    QFETCH(bool, trim);
    QFETCH(bool, tiraDelim);
    QFETCH(QString, esperado);

    TKpTXTClass t;
    t.setDelimitador(delim);
    t.setTrimString(trim);
    t.setReplaceDelimitador(tiraDelim);
    // The date-time rows give no fill character, so a blank is used.
    const QChar c = caracter.isEmpty() ? QChar(u' ') : caracter.at(0);
    QString r;
    if (op == u"L")
        r = t.LFill(valor.toString(), tamanho, nulo, c);
    else if (op == u"I")
        r = t.LFill(valor.toLongLong(), tamanho, nulo, c);
    else if (op == u"F")
        r = t.LFill(valor.toDouble(), tamanho, decimais, nulo, c, mascara);
    else if (op == u"R")
        r = t.RFill(valor.toString(), tamanho, c);
    else if (op == u"D")
        r = t.DFill(valor.toDouble(), decimais, nulo);
    else if (op == u"VD")
        r = t.VDFill(valor, decimais);
    else if (op == u"VL")
        r = t.VLFill(valor, tamanho, decimais, c, mascara);
    else if (op == u"DT")
        r = t.LFill(valor.toDateTime(), mascara, nulo);
    // Each row runs on a fresh writer, so no setting leaks from one row into the next.
    QCOMPARE(r, esperado);
}

void TstLegalTxtClass::vlfillRecusaTextoNaoNumerico()
{
    TKpTXTClass t;
    // A fully and a partly non-numeric text raise the same message.
    for (const QVariant &v : {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("12a"))}) {
        try {
            t.VLFill(v, 5);
            QFAIL("esperava erro");
        } catch (const EKpTXTClassErro &e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
        }
    }
}

void TstLegalTxtClass::addApara()
{
    TKpTXTClass t;
    t.setTrimString(true);
    t.setDelimitador(QStringLiteral("|"));
    // A text that trims to nothing is not added, and Add returns -1.
    QCOMPARE(t.Add(QStringLiteral("   \t ")), -1);
    QVERIFY(t.Conteudo().isEmpty());
    // The second argument appends the delimiter after the trimmed text while the inner "|" stays;
    // Add returns the new line's index.
    QCOMPARE(t.Add(QStringLiteral(" a|b "), true), 0);
    QCOMPARE(t.Add(QStringLiteral("c")), 1);
    QCOMPARE(t.Conteudo(), QStringList({QStringLiteral("a|b|"), QStringLiteral("c")}));
    // A negative buffer size is stored as 0.
    t.setLinhasBuffer(-3);
    QCOMPARE(t.LinhasBuffer(), 0);
}

void TstLegalTxtClass::bufferGravaAoAtingirLimite()
{
    QTemporaryDir dir;
    TKpTXTClass t;
    t.setNomeArquivo(dir.filePath(QStringLiteral("b.txt")));
    // With a limit of 2, reaching two lines writes them out and empties the list.
    t.setLinhasBuffer(2);
    t.Add(QStringLiteral("um"));
    QVERIFY(!QFile::exists(t.NomeArquivo()));
    t.Add(QStringLiteral("dois"));
    QVERIFY(t.Conteudo().isEmpty());
    t.Add(QStringLiteral("três"));
    // Only the first two lines are on disk; the third waits in memory until WriteBuffer appends
    // it.
    QCOMPARE(LerBytes(t.NomeArquivo()), QByteArray("um\r\ndois\r\n"));
    t.WriteBuffer();
    // Lines end in CR LF and "ê" is written as a single Windows-1252 byte.
    QCOMPARE(LerBytes(t.NomeArquivo()), QByteArray("um\r\ndois\r\ntr\xEAs\r\n"));
    QVERIFY(t.Conteudo().isEmpty());
}

void TstLegalTxtClass::saveToFileDuasVezesAcrescenta()
{
    QTemporaryDir dir;
    TKpTXTClass t;
    t.setNomeArquivo(dir.filePath(QStringLiteral("s.txt")));
    t.Add(QStringLiteral("ação"));
    t.Add(QStringLiteral("b"));
    t.SaveToFile();
    // SaveToFile appends and keeps the list, so two calls write both lines twice.
    t.SaveToFile();
    QCOMPARE(LerBytes(t.NomeArquivo()), QByteArray("a\xE7\xE3o\r\nb\r\na\xE7\xE3o\r\nb\r\n"));
    QCOMPARE(t.Conteudo().size(), 2);
}

void TstLegalTxtClass::loadFromFileEReset()
{
    QTemporaryDir dir;
    const QString nome = dir.filePath(QStringLiteral("l.txt"));
    GravarBytes(nome, QByteArray("um\r\ndois\nc\xE7\rquatro"));
    TKpTXTClass t;
    t.setNomeArquivo(nome);
    t.Add(QStringLiteral("antigo"));
    // LoadFromFile replaces the list ("antigo" is gone), splits on CR LF, LF or a lone CR, keeps a
    // last line that has no terminator, and reads the single-byte ç.
    t.LoadFromFile();
    QCOMPARE(t.Conteudo(), QStringList({"um", "dois", QStringLiteral("cç"), "quatro"}));
    // Reset empties the list and deletes the file.
    t.Reset();
    QVERIFY(t.Conteudo().isEmpty());
    QVERIFY(!QFile::exists(nome));
    t.Reset(); // no file: nothing to do, no error
}

void TstLegalTxtClass::semNomeDeArquivo()
{
    TKpTXTClass t;
    t.Add(QStringLiteral("x"));
    try {
        // WriteBuffer and LoadFromFile report the missing name with different texts, both asserted
        // below.
        t.WriteBuffer();
        QFAIL("esperava erro");
    } catch (const EKpTXTClassErro &e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("\"NomeArquivo\" não especificado"));
    }
    try {
        t.LoadFromFile();
        QFAIL("esperava erro");
    } catch (const EKpTXTClassErro &e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("\"Nome do Arquivo\" não especificado"));
    }
    // The failed write kept the unsaved line.
    QCOMPARE(t.Conteudo(), QStringList({"x"}));
}

void TstLegalTxtClass::check()
{
    TKpTXTClass t;
    // Without a handler Check does nothing.
    t.Check(false, QStringLiteral("sem manipulador")); // nothing happens, nothing raised
    QStringList msgs;
    t.setOnError([&](const QString &m) { msgs << m; });
    // Only a false condition is reported.
    t.Check(true, QStringLiteral("não aparece"));
    t.Check(false, QStringLiteral("campo vazio"));
    // printf-style formatting: %s and %d take the values, %.2f writes 37.5 as "37,50", %% gives a
    // literal percent, %5s right-aligns "ab" in five columns and %-3d left-aligns 7 in three.
    t.Check(false, QStringLiteral("%s tem %d linhas (%.2f%%) %5s|%-3d|"),
            {QStringLiteral("AFD"), 12, 37.5, QStringLiteral("ab"), 7});
    QCOMPARE(msgs, QStringList({QStringLiteral("campo vazio"), QStringLiteral("AFD tem 12 linhas (37,50%)    ab|7  |")}));
}

QTEST_GUILESS_MAIN(TstLegalTxtClass)
#include "tst_legal_txtclass.moc"
