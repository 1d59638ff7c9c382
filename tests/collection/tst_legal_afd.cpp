/*
 * Tests the AFD writer and reader. Each test fills a TPonto_AFD model (a header, one employer
 * line, and lists of type 3, 4 and 5 records), saves it through TKpPonto, and compares the exact
 * fixed-width, CR LF-ended bytes in Windows-1252; other tests parse hand-made files. The tests
 * cover record numbering and counts, field cutting and padding, reading of malformed or
 * mixed-encoding files, and the EKpErro messages for bad trailers and missing files. All tests
 * share one temporary directory made in initTestCase, and each builds its own component.
 */
#include "collection/legal/kpponto.h"
#include "core/base/encoding.h"
#include "legal_apoio.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Has accented letters, so the Windows-1252 byte check and the 150-column padding both apply to
// it.
const QString kEmpresa = QStringLiteral("Padaria São João Ltda");

// Sets every header and employer field and adds one record each of types 3, 4 and 5, in that
// order. linhasGravadas and idaEVolta compare against these exact values.
void PreencherAfd(TPonto_AFD &w)
{
    auto &c = w.Cabecalho();
    c.Campo03 = "1";
    c.Campo04 = "12345678000190";
    // Empty here, and written as twelve zeros in linhasGravadas: numeric fields are zero-filled on
    // the left.
    c.Campo05 = "";
    c.Campo06 = kEmpresa;
    c.Campo07 = "00004003650006781";
    c.Campo08 = "01012024";
    c.Campo09 = "31012024";
    c.Campo10 = "01022024";
    c.Campo11 = "0830";
    auto &r2 = w.Registro2();
    r2.Campo03 = "15012024";
    r2.Campo04 = "0915";
    r2.Campo05 = "1";
    r2.Campo06 = "12345678000190";
    r2.Campo07 = "123";
    r2.Campo08 = kEmpresa;
    r2.Campo09 = QStringLiteral("Rua das Flores, 100 - Centro");
    auto *p = w.Registro3().New();
    p->Campo03 = "01012024";
    p->Campo04 = "0800";
    // Eleven digits; the writer left-pads this to twelve, giving "012345678901".
    p->Campo05 = "12345678901";
    auto *a = w.Registro4().New();
    a->Campo03 = "02012024";
    a->Campo04 = "1000";
    a->Campo05 = "02012024";
    a->Campo06 = "1005";
    auto *e = w.Registro5().New();
    e->Campo03 = "03012024";
    e->Campo04 = "1100";
    e->Campo05 = "I";
    e->Campo06 = "12345678901";
    e->Campo07 = QStringLiteral("José Conceição");
}

// Expected text goes through the same Windows-1252 conversion, so accented characters compare as
// the single bytes found in the file.
QByteArray B(const QString &s) { return ParaWindows1252(s); }

// Runs f and returns the Mensagem of a thrown Ex, or an empty string if nothing is thrown. A
// missing exception then fails the later contains/startsWith checks; other exception types
// propagate.
template <class Ex, class F>
QString Erro(F f)
{
    try {
        f();
    } catch (const Ex &e) {
        return e.Mensagem();
    }
    return QString();
}

} // namespace

class TstLegalAfd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linhasGravadas();
    void numeracaoEContagens();
    void cortesDeCampo();
    void leituraCompleta();
    void leituraRobusta();
    void codificacao_data();
    void codificacao();
    void trailerComContagemInvalida_data();
    void trailerComContagemInvalida();
    void arquivoInexistente();
    void idaEVolta();

private:
    // The one directory used for every file in the run. initTestCase fails if it could not be
    // created.
    QTemporaryDir m_dir;
    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }
};

void TstLegalAfd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any test builds a TKpPonto.
    qputenv("PRONTIVEX_HOME", m_dir.path().toLocal8Bit());
}

void TstLegalAfd::linhasGravadas()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    PreencherAfd(kp.Ponto_AFD());
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("AFD.txt")));

    // Entries exclude the line ending, so each size is the record width alone (cortesDeCampo shows
    // the same line with CR LF is two longer).
    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("AFD.txt")));
    QCOMPARE(l.size(), 6);
    // Header 9+1+1+14+12+150+17+8+8+8+4 = 232; employer 9+1+8+4+1+14+12+150+100 = 299; type 3
    // 9+1+8+4+12 = 34; type 5 9+1+8+4+1+12+52 = 87; trailer 5×9+1 = 46.
    const QList<int> larguras{232, 299, 34, 34, 87, 46};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(l[i].size(), larguras[i]);

    // Each piece below is one field, in column order.
    QCOMPARE(l[0], B(QStringLiteral("000000000") + "1" + "1" + "12345678000190" + "000000000000"
                     + kEmpresa.leftJustified(150) + "00004003650006781" + "01012024" + "31012024" + "01022024"
                     + "0830"));
    // The employer line carries the current NSR (0 here) without advancing it; the first type 3
    // record then gets 1.
    QCOMPARE(l[1], B(QStringLiteral("000000000") + "2" + "15012024" + "0915" + "1" + "12345678000190"
                     + "000000000123" + kEmpresa.leftJustified(150)
                     + QStringLiteral("Rua das Flores, 100 - Centro").leftJustified(100)));
    QCOMPARE(l[2], QByteArray("000000001" "3" "01012024" "0800" "012345678901"));
    QCOMPARE(l[3], QByteArray("000000002" "4" "02012024" "1000" "02012024" "1005"));
    QCOMPARE(l[4], B(QStringLiteral("000000003") + "5" + "03012024" + "1100" + "I" + "012345678901"
                     + QStringLiteral("José Conceição").leftJustified(52)));
    // The four counts are employer lines, type 3, type 4 and type 5, each 1 here, followed by the
    // fixed "9".
    QCOMPARE(l[5], QByteArray("999999999" "000000001" "000000001" "000000001" "000000001" "9"));
    // Windows-1252: "ã" of the employer's name is the single byte E3 at column 38 + 9.
    QCOMPARE(l[0].at(37 + 9), '\xE3');
    // The component clears the model after a successful write.
    QCOMPARE(kp.Ponto_AFD().Registro3().Count(), 0);
    // NSR is reset too, so the next save starts numbering again from the value the model holds, 0.
    QCOMPARE(kp.Ponto_AFD().NSR(), 0);
}

void TstLegalAfd::numeracaoEContagens()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    TPonto_AFD &w = kp.Ponto_AFD();
    // Employer line gets 5 unchanged, the three punches 6, 7 and 8, and the type 5 record 9. With
    // no type 4 records, numbering runs straight from type 3 to type 5.
    w.setNSR(5);
    for (int i = 0; i < 3; ++i)
        w.Registro3().New()->Campo04 = QStringLiteral("08%1").arg(i, 2, 10, QChar(u'0'));
    w.Registro5().New()->Campo07 = QStringLiteral("X");
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("n.txt")));
    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("n.txt")));
    QCOMPARE(l.size(), 7);
    QCOMPARE(l[1].left(10), QByteArray("0000000052"));
    QCOMPARE(l[2].left(10), QByteArray("0000000063"));
    QCOMPARE(l[3].left(10), QByteArray("0000000073"));
    QCOMPARE(l[4].left(10), QByteArray("0000000083"));
    QCOMPARE(l[5].left(10), QByteArray("0000000095"));
    // The employer line is counted with the others.
    QCOMPARE(l[6], QByteArray("999999999" "000000001" "000000003" "000000000" "000000001" "9"));

    // An empty model: header, employer line and trailer.
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("vazio.txt")));
    // The previous save cleared the model, so this writes an empty one with NSR back at 0.
    const QList<QByteArray> v = LinhasCrLf(LerBytes(Arquivo("vazio.txt")));
    QCOMPARE(v.size(), 3);
    QCOMPARE(v[0].size(), 232);
    QCOMPARE(v[1].left(10), QByteArray("0000000002"));
    // Even an empty model reports one employer line, since that line is always written.
    QCOMPARE(v[2], QByteArray("999999999" "000000001" "000000000" "000000000" "000000000" "9"));
}

void TstLegalAfd::cortesDeCampo()
{
    TPonto_AFD w;
    // 160 characters; only the first 150 fit, at zero-based offset 49 = 9+1+8+4+1+14+12.
    w.Registro2().Campo08 = QString(150, u'N') + QStringLiteral("0123456789");
    auto *p = w.Registro3().New();
    p->Campo05 = QStringLiteral("1234567890123"); // 13 characters: cut to 12
    p->Campo03 = QStringLiteral("1012024");       // short date gets a zero in front
    // Called directly on a model with no component, so no file is written; the returned text
    // includes CR LF, hence 299 + 2.
    const QString l2 = w.WriteRegistro2();
    QCOMPARE(l2.mid(49, 150), QString(150, u'N'));
    QCOMPARE(l2.size(), 299 + 2);
    // Empty time Campo04 becomes "0000"; numbering starts at 1 because a fresh model's NSR is 0.
    QCOMPARE(w.WriteRegistro3(), QStringLiteral("000000001" "3" "01012024" "0000" "123456789012\r\n"));
}

void TstLegalAfd::leituraCompleta()
{
    // Header, employer line, two type 3 records and a trailer counting one employer line and two
    // type 3 records, all at their exact columns.
    GravarBytes(Arquivo("l.txt"),
                QByteArray("000000000" "1" "1" "12345678000190" "000000000000") + QByteArray(150, 'E')
                    + "00004003650006781" "01012024" "31012024" "01022024" "0830\r\n"
                    + "000000001" "2" "15012024" "0915" "1" "12345678000190" "000000000123" + QByteArray(150, 'R')
                    + QByteArray(100, 'L') + "\r\n"
                    + "000000002" "3" "01012024" "0800" "012345678901\r\n"
                    + "000000003" "3" "01012024" "1200" "012345678902\r\n"
                    + "999999999" "000000001" "000000002" "000000000" "000000000" "9\r\n");
    TKpPonto kp;
    // Read values stay as text with zeros and padding kept, except the trailer counts, which are
    // parsed to int.
    const std::unique_ptr<TPonto_AFD> afd = kp.ProcessarArquivo_AFD(Arquivo("l.txt"));
    QCOMPARE(afd->Cabecalho().Campo01, QStringLiteral("000000000"));
    QCOMPARE(afd->Cabecalho().Campo02, QStringLiteral("1"));
    QCOMPARE(afd->Cabecalho().Campo06, QString(150, u'E'));
    QCOMPARE(afd->Cabecalho().Campo07, QStringLiteral("00004003650006781"));
    QCOMPARE(afd->Cabecalho().Campo11, QStringLiteral("0830"));
    QCOMPARE(afd->Registro2().Campo01, QStringLiteral("000000001"));
    QCOMPARE(afd->Registro2().Campo07, QStringLiteral("000000000123"));
    QCOMPARE(afd->Registro2().Campo09, QString(100, u'L'));
    QCOMPARE(afd->Registro3().Count(), 2);
    QCOMPARE(afd->Registro3()[1]->Campo01, QStringLiteral("000000003"));
    QCOMPARE(afd->Registro3()[1]->Campo04, QStringLiteral("1200"));
    QCOMPARE(afd->Registro3()[1]->Campo05, QStringLiteral("012345678902"));
    QCOMPARE(afd->Trailer().Campo01, QStringLiteral("999999999"));
    QCOMPARE(afd->Trailer().Campo02, 1);
    QCOMPARE(afd->Trailer().Campo03, 2);
    QCOMPARE(afd->Trailer().Campo04, 0);
    QCOMPARE(afd->Trailer().Campo05, 0);
    QCOMPARE(afd->Trailer().Campo06, QStringLiteral("9"));
    // Reading does not move the counter: record numbers land in Campo01 only.
    QCOMPARE(afd->NSR(), 0);
}

void TstLegalAfd::leituraRobusta()
{
    // Mixed line endings, repeated header and employer lines, short, blank and unknown lines,
    // cut punches and a trailer without its final "9".
    const QByteArray dados = QByteArray("000000000" "1" "1" "11111111000111\r")
                             + "000000000" "1" "2" "22222222000122\n"
                             + "000000001" "2" "01012024" "0800" "1\r\n"
                             + "000000002" "2" "02012024" "0900" "2\n"
                             + "\r\n"
                             + "abc\r"
                             + "000000003" "7" "qualquer coisa\n"
                             + "000000004" "3" "01012024" "0800" "01234567\r\n"   // cut after column 30
                             + "000000005" "3" "01012024" "08\r"                 // cut after column 20
                             + "000000006" "4" "02012024" "1000" "02012024" "1005\n"
                             + "000000007" "5" "03012024" "1100" "A" "012345678901" "Maria\r\n"
                             + "999999999" "000000001" "000000002" "000000001" "000000001"; // no final "9", no line end
    // This file has mixed CR, LF and CR LF endings, so the reader cannot rely on one line
    // separator.
    GravarBytes(Arquivo("r.txt"), dados);
    // Static entry point, with no TKpPonto involved.
    const std::unique_ptr<TPonto_AFD> afd = TPonto_AFD::ProcessarArquivo(Arquivo("r.txt"));
    // The second header line replaces the first. Campo05 is empty because that line ends at column
    // 25.
    QCOMPARE(afd->Cabecalho().Campo03, QStringLiteral("2"));
    QCOMPARE(afd->Cabecalho().Campo04, QStringLiteral("22222222000122"));
    QCOMPARE(afd->Cabecalho().Campo05, QString());
    // The second employer line also wins over the first.
    QCOMPARE(afd->Registro2().Campo01, QStringLiteral("000000002"));
    QCOMPARE(afd->Registro2().Campo03, QStringLiteral("02012024"));
    QCOMPARE(afd->Registro2().Campo05, QStringLiteral("2"));
    // The blank line, "abc" and the type 7 line are skipped; only the two type 3 lines remain.
    QCOMPARE(afd->Registro3().Count(), 2);
    QCOMPARE(afd->Registro3()[0]->Campo05, QStringLiteral("01234567"));
    // A cut record keeps the partial field as read and leaves later fields empty.
    QCOMPARE(afd->Registro3()[1]->Campo04, QStringLiteral("08"));
    QCOMPARE(afd->Registro3()[1]->Campo05, QString());
    QCOMPARE(afd->Registro4().Count(), 1);
    QCOMPARE(afd->Registro4()[0]->Campo06, QStringLiteral("1005"));
    QCOMPARE(afd->Registro5().Count(), 1);
    QCOMPARE(afd->Registro5()[0]->Campo05, QStringLiteral("A"));
    QCOMPARE(afd->Registro5()[0]->Campo07, QStringLiteral("Maria"));
    // Counts are still read from a trailer without its final "9"; only Campo06 is left empty.
    QCOMPARE(afd->Trailer().Campo03, 2);
    QCOMPARE(afd->Trailer().Campo05, 1);
    QCOMPARE(afd->Trailer().Campo06, QString());
}

void TstLegalAfd::codificacao_data()
{
    QTest::addColumn<QByteArray>("nome");
    // The same name as Windows-1252 bytes, as UTF-8 with a BOM, and as UTF-8 without a BOM.
    QTest::newRow("windows-1252") << QByteArray("Jo\xE3o Concei\xE7\xE3o");
    QTest::newRow("utf-8 com BOM") << QByteArray("\xEF\xBB\xBF") + QByteArray("Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o");
    QTest::newRow("utf-8 sem BOM") << QByteArray("Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o");
}

void TstLegalAfd::codificacao()
{
    QFETCH(QByteArray, nome);
    // A BOM belongs at the start of the file, so the name line is the first one.
    const bool bom = nome.startsWith("\xEF\xBB\xBF");
    // The name starts at column 36 = 9+1+8+4+1+12+1, as the free-text field of a type 5 record.
    QByteArray linha = QByteArray("000000007" "5" "03012024" "1100" "I" "012345678901") + (bom ? nome.mid(3) : nome);
    GravarBytes(Arquivo("c.txt"), (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + linha + "\r\n");
    const auto afd = TPonto_AFD::ProcessarArquivo(Arquivo("c.txt"));
    QCOMPARE(afd->Registro5().Count(), 1);
    QCOMPARE(afd->Registro5()[0]->Campo01, QStringLiteral("000000007"));
    // All three rows must decode to the same text, so the reader tells the encodings apart by
    // itself.
    QCOMPARE(afd->Registro5()[0]->Campo07, QStringLiteral("João Conceição"));
}

void TstLegalAfd::trailerComContagemInvalida_data()
{
    QTest::addColumn<QByteArray>("trailer");
    QTest::addColumn<QString>("trecho");
    // A letter in the type 3 count and blanks in the type 4 count each name the faulty field. A
    // trailer ending after the type 3 count blames type 4, the first count it lacks.
    QTest::newRow("letra") << QByteArray("999999999" "000000001" "00000000A" "000000000" "000000000" "9")
                           << QStringLiteral("tipo 3");
    QTest::newRow("brancos") << QByteArray("999999999" "000000001" "000000002" "         " "000000000" "9")
                             << QStringLiteral("tipo 4");
    QTest::newRow("curto") << QByteArray("999999999" "000000001" "000000002") << QStringLiteral("tipo 4");
}

void TstLegalAfd::trailerComContagemInvalida()
{
    QFETCH(QByteArray, trailer);
    QFETCH(QString, trecho);
    // The trailer is on the second line, which the message must cite as "linha 2".
    GravarBytes(Arquivo("t.txt"), QByteArray("000000001" "3" "01012024" "0800" "012345678901\r\n") + trailer + "\r\n");
    // The parsed model is discarded; only the thrown message is checked.
    const QString msg = Erro<EKpErro>([&] { TPonto_AFD::ProcessarArquivo(Arquivo("t.txt")); });
    QVERIFY2(msg.contains(QStringLiteral("linha 2")), qPrintable(msg));
    QVERIFY2(msg.contains(trecho), qPrintable(msg));
}

void TstLegalAfd::arquivoInexistente()
{
    TKpPonto kp;
    // Opening a missing file throws EKpErro rather than returning an empty model.
    const QString msg = Erro<EKpErro>([&] { kp.ProcessarArquivo_AFD(Arquivo("nao-existe.txt")); });
    QVERIFY2(msg.startsWith(QStringLiteral("Não foi possível abrir o arquivo")), qPrintable(msg));
}

void TstLegalAfd::idaEVolta()
{
    TKpPonto kp;
    // A trailing separator on the path still puts the file where Arquivo looks for it.
    kp.setPath(m_dir.path() + u'/');
    PreencherAfd(kp.Ponto_AFD());
    // Added after PreencherAfd's type 4 and 5 records, yet written second: records are grouped by
    // type 3, 4, 5, so this one gets 2, type 4 gets 3 and type 5 gets 4.
    auto *p = kp.Ponto_AFD().Registro3().New();
    p->Campo03 = "01012024";
    p->Campo04 = "1200";
    p->Campo05 = "012345678901";
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("volta.txt")));

    const auto afd = kp.ProcessarArquivo_AFD(Arquivo("volta.txt"));
    QCOMPARE(afd->Cabecalho().Campo04, QStringLiteral("12345678000190"));
    // Written padding comes back as trailing spaces, because the reader does not trim.
    QCOMPARE(afd->Cabecalho().Campo06, kEmpresa.leftJustified(150));
    QCOMPARE(afd->Registro2().Campo09, QStringLiteral("Rua das Flores, 100 - Centro").leftJustified(100));
    QCOMPARE(afd->Registro3().Count(), 2);
    QCOMPARE(afd->Registro3()[0]->Campo01, QStringLiteral("000000001"));
    QCOMPARE(afd->Registro3()[1]->Campo01, QStringLiteral("000000002"));
    QCOMPARE(afd->Registro3()[1]->Campo04, QStringLiteral("1200"));
    QCOMPARE(afd->Registro4()[0]->Campo01, QStringLiteral("000000003"));
    QCOMPARE(afd->Registro5()[0]->Campo01, QStringLiteral("000000004"));
    QCOMPARE(afd->Registro5()[0]->Campo07, QStringLiteral("José Conceição").leftJustified(52));
    QCOMPARE(afd->Trailer().Campo02, 1);
    // Trailer counts written by the save match the list sizes that are read back.
    QCOMPARE(afd->Trailer().Campo03, afd->Registro3().Count());
    QCOMPARE(afd->Trailer().Campo04, afd->Registro4().Count());
    QCOMPARE(afd->Trailer().Campo05, afd->Registro5().Count());
}

QTEST_GUILESS_MAIN(TstLegalAfd)
#include "tst_legal_afd.moc"
