/*
 * Tests the AFDT and ACJEF writers and readers through TKpPonto. Each test fills a shared-style
 * header and records, saves them, and compares the exact fixed-width bytes. AFDT output is also
 * checked with VerificarLayout and read back, including malformed input. ACJEF tests cover how
 * field values are zero-filled, cut or blanked; how reassigned and copied fields keep the last
 * value; how NSR keeps running across direct Write calls until LimpaRegistros; and how a save
 * clears the model. In both formats the header carries NSR 1 and the trailer takes the next
 * number.
 */
#include "collection/legal/kpponto.h"
#include "core/base/encoding.h"
#include "legal_apoio.h"
#include "verificadorlayout.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Accented letters here exercise Windows-1252 output and 150-column padding.
const QString kEmpresa = QStringLiteral("Confecções Açaí S/A");

// A template because the AFDT and ACJEF headers share the field names Campo03 to Campo10.
template <class C>
void PreencherCabecalho(C &c)
{
    c.Campo03 = "1";
    c.Campo04 = "12345678000190";
    c.Campo05 = "98765";
    c.Campo06 = kEmpresa;
    c.Campo07 = "01012024";
    c.Campo08 = "31012024";
    c.Campo09 = "01022024";
    c.Campo10 = "0830";
}

// Campo05 "98765" is zero-filled to twelve digits. Width is 9+1+1+14+12+150+8+8+8+4 = 215.
QString CabecalhoEsperado(const char *nsr)
{
    return QString::fromLatin1(nsr) + "1" + "1" + "12345678000190" + "000000098765" + kEmpresa.leftJustified(150)
           + "01012024" + "31012024" + "01022024" + "0830";
}

QByteArray B(const QString &s) { return ParaWindows1252(s); }

} // namespace

class TstLegalAfdtAcjef : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void afdtLinhasGravadas();
    void afdtModeloVazio();
    void afdtMotivoEmVariasLinhas();
    void afdtLeitura();
    void afdtIdaEVolta();
    void acjefLinhasGravadas();
    void acjefValoresDeCampo_data();
    void acjefValoresDeCampo();
    void acjefCampoReatribuido_data();
    void acjefCampoReatribuido();
    void acjefNumeracaoContinuaSemLimpar();
    void acjefGravadoDuasVezes();

private:
    QTemporaryDir m_dir;
    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }
};

void TstLegalAfdtAcjef::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("PRONTIVEX_HOME", m_dir.path().toLocal8Bit());
}

void TstLegalAfdtAcjef::afdtLinhasGravadas()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    TPonto_AFDT &w = kp.Ponto_AFDT();
    PreencherCabecalho(w.Cabecalho());
    auto *p = w.Registro2().New();
    p->Campo03 = "02012024";
    p->Campo04 = "0800";
    p->Campo05 = "12345678901";
    // Thirteen digits, left-padded with zeros to the seventeen-column field.
    p->Campo06 = "4003650006781";
    p->Campo07 = "E";
    // A one-digit pair number is written as "01".
    p->Campo08 = "1";
    p->Campo09 = "O";
    // An empty reason becomes one hundred spaces.
    p->Campo10 = QString();
    auto *q = w.Registro2().New();
    q->Campo03 = "02012024";
    q->Campo04 = "1200";
    q->Campo05 = "12345678901";
    q->Campo06 = "00004003650006781";
    q->Campo07 = "S";
    q->Campo08 = "";
    q->Campo09 = "I";
    q->Campo10 = QString(120, u'm');
    QVERIFY(kp.SaveFileTXT_AFDT(QStringLiteral("AFDT.txt")));

    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("AFDT.txt")));
    // A type 2 line is 9+1+8+4+12+17+1+2+1+100 = 155 wide; the trailer is NSR plus "9", 10 wide.
    QCOMPARE(l.size(), 4);
    QCOMPARE(l[0].size(), 215);
    QCOMPARE(l[1].size(), 155);
    QCOMPARE(l[2].size(), 155);
    QCOMPARE(l[3].size(), 10);
    QCOMPARE(l[0], B(CabecalhoEsperado("000000001")));
    QCOMPARE(l[1], QByteArray("000000002" "2" "02012024" "0800" "012345678901" "00004003650006781" "E" "01" "O")
                       + QByteArray(100, ' '));
    // An empty pair number is "00"; a reason of 120 characters keeps its first 100.
    QCOMPARE(l[2], QByteArray("000000003" "2" "02012024" "1200" "012345678901" "00004003650006781" "S" "00" "I")
                       + QByteArray(100, 'm'));
    // The trailer takes the next number.
    QCOMPARE(l[3], QByteArray("000000004" "9"));
    // Returns a list of layout errors for the file bytes; an empty list means every line passed.
    const QStringList erros = VerificarLayout(LayoutArquivo::AFDT, LerBytes(Arquivo("AFDT.txt")));
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(u'\n')));
}

void TstLegalAfdtAcjef::afdtModeloVazio()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    QVERIFY(kp.SaveFileTXT_AFDT(QStringLiteral("vazio.txt")));
    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("vazio.txt")));
    QCOMPARE(l.size(), 2);
    // With no records, the header still takes NSR 1 and the trailer 2.
    QCOMPARE(l[0].left(10), QByteArray("0000000011"));
    QCOMPARE(l[0].size(), 215);
    QCOMPARE(l[1], QByteArray("000000002" "9"));
}

void TstLegalAfdtAcjef::afdtMotivoEmVariasLinhas()
{
    // A reason typed on two lines stays inside its record: one line per record, width kept.
    TKpPonto kp;
    kp.setPath(m_dir.path());
    auto *p = kp.Ponto_AFDT().Registro2().New();
    // Each CR and LF becomes a space, so "\r\n" gives two spaces and the final "\n" merges into
    // the padding.
    p->Campo10 = QStringLiteral("Esqueceu\r\no crachá\n");
    QVERIFY(kp.SaveFileTXT_AFDT(QStringLiteral("motivo.txt")));
    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("motivo.txt")));
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[1].size(), 155);
    // Offset 55 is where the reason starts: 9+1+8+4+12+17+1+2+1.
    QCOMPARE(l[1].mid(55), B(QStringLiteral("Esqueceu  o crachá").leftJustified(100)));
    QCOMPARE(l[2], QByteArray("000000003" "9"));
}

void TstLegalAfdtAcjef::afdtLeitura()
{
    // The first header ends early and is replaced by the full second one. "xyz" is skipped, and
    // the trailer has no line ending.
    GravarBytes(Arquivo("r.txt"),
                QByteArray("000000001" "1" "1" "11111111000111\r\n")
                    + "000000001" "1" "2" "22222222000122" "000000000001" + QByteArray(150, 'E')
                    + "01012024" "31012024" "01022024" "0830\n"
                    + "000000002" "2" "02012024" "0800" "012345678901" "00004003650006781" "E" "01" "O" "motivo\r"
                    + "xyz\r\n"
                    + "000000003" "2" "02012024" "12\r\n" // cut inside the time
                    + "000000004" "9");
    TKpPonto kp;
    const auto afdt = kp.ProcessarArquivo_AFDT(Arquivo("r.txt"));
    QCOMPARE(afdt->Cabecalho().Campo03, QStringLiteral("2"));
    QCOMPARE(afdt->Cabecalho().Campo05, QStringLiteral("000000000001"));
    QCOMPARE(afdt->Cabecalho().Campo10, QStringLiteral("0830"));
    QCOMPARE(afdt->Registro2().Count(), 2);
    QCOMPARE(afdt->Registro2()[0]->Campo06, QStringLiteral("00004003650006781"));
    QCOMPARE(afdt->Registro2()[0]->Campo08, QStringLiteral("01"));
    // The field stops at the CR that ends the line.
    QCOMPARE(afdt->Registro2()[0]->Campo10, QStringLiteral("motivo"));
    QCOMPARE(afdt->Registro2()[1]->Campo04, QStringLiteral("12"));
    // A record cut inside the time keeps "12" and leaves later fields empty.
    QCOMPARE(afdt->Registro2()[1]->Campo05, QString());
    QCOMPARE(afdt->Trailer().Campo01, QStringLiteral("000000004"));
    QCOMPARE(afdt->Trailer().Campo02, QStringLiteral("9"));
}

void TstLegalAfdtAcjef::afdtIdaEVolta()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    PreencherCabecalho(kp.Ponto_AFDT().Cabecalho());
    for (int i = 0; i < 3; ++i) {
        auto *p = kp.Ponto_AFDT().Registro2().New();
        p->Campo03 = "05012024";
        // Times "0800", "0900", "1000", zero-filled to four digits.
        p->Campo04 = QStringLiteral("%1").arg(800 + i * 100, 4, 10, QChar(u'0'));
        p->Campo05 = "12345678901";
        p->Campo07 = i % 2 ? "S" : "E";
        // Pair numbers 1, 1, 2, read back as "01", "01", "02".
        p->Campo08 = QString::number(i / 2 + 1);
        p->Campo09 = "P";
        p->Campo10 = QStringLiteral("Esquecimento nº %1").arg(i);
    }
    QVERIFY(kp.SaveFileTXT_AFDT(QStringLiteral("volta.txt")));
    const auto afdt = kp.ProcessarArquivo_AFDT(Arquivo("volta.txt"));
    QCOMPARE(afdt->Cabecalho().Campo01, QStringLiteral("000000001"));
    QCOMPARE(afdt->Cabecalho().Campo06, kEmpresa.leftJustified(150));
    QCOMPARE(afdt->Registro2().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto *r = afdt->Registro2()[i];
        // Details are numbered from 2, because the header holds 1.
        QCOMPARE(r->Campo01, QStringLiteral("%1").arg(i + 2, 9, 10, QChar(u'0')));
        QCOMPARE(r->Campo02, QStringLiteral("2"));
        QCOMPARE(r->Campo05, QStringLiteral("012345678901"));
        QCOMPARE(r->Campo08, QStringLiteral("0%1").arg(i / 2 + 1));
        QCOMPARE(r->Campo10, QStringLiteral("Esquecimento nº %1").arg(i).leftJustified(100));
    }
    QCOMPARE(afdt->Trailer().Campo01, QStringLiteral("000000005"));
    QCOMPARE(afdt->Trailer().Campo02, QStringLiteral("9"));
}

void TstLegalAfdtAcjef::acjefLinhasGravadas()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    TPonto_ACJEF &w = kp.Ponto_ACJEF();
    PreencherCabecalho(w.Cabecalho());
    for (int i = 0; i < 2; ++i) {
        auto *h = w.Registro2().New();
        // "1" and "2", written as "0001" and "0002".
        h->Campo03 = QString::number(i + 1);
        h->Campo04 = "0800";
        h->Campo05 = "1200";
        h->Campo06 = "1300";
        h->Campo07 = "1700";
    }
    for (int i = 0; i < 5; ++i) {
        auto *d = w.Registro3().New();
        // Values for Campo03 to Campo23 in order: "10000" shows a cut to four characters, "" a
        // zero fill, and " " a blank modality.
        const QStringList v{"12345678901", QStringLiteral("0") + QString::number(i + 1) + QStringLiteral("012024"), "0758", "1", "0800", "0030",
                            "0100", "5000", "D", "0015", "10000", "F", "", "", "", " ", "", "", "0010", "-", "0045"};
        // Pointers let v[k] land in field Campo(k+3) in a single loop.
        TTextoCurto *campos[] = {&d->Campo03, &d->Campo04, &d->Campo05, &d->Campo06, &d->Campo07, &d->Campo08,
                                 &d->Campo09, &d->Campo10, &d->Campo11, &d->Campo12, &d->Campo13, &d->Campo14,
                                 &d->Campo15, &d->Campo16, &d->Campo17, &d->Campo18, &d->Campo19, &d->Campo20,
                                 &d->Campo21, &d->Campo22, &d->Campo23};
        for (int k = 0; k < 21; ++k)
            *campos[k] = v[k];
    }
    QVERIFY(kp.SaveFileTXT_ACJEF(QStringLiteral("ACJEF.txt")));

    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("ACJEF.txt")));
    QCOMPARE(l.size(), 9);
    QCOMPARE(l[0], B(CabecalhoEsperado("000000001")));
    QCOMPARE(l[0].size(), 215);
    QCOMPARE(l[1], QByteArray("000000002" "2" "0001" "0800" "1200" "1300" "1700"));
    QCOMPARE(l[2].left(14), QByteArray("000000003" "2" "0002"));
    // PIS, day, first entry, schedule, day and night hours, then four overtime groups of
    // hours, percentage (cut to 4) and modality, absence, sign and balance.
    QCOMPARE(l[3], QByteArray("000000004" "3" "012345678901" "01012024" "0758" "0001" "0800" "0030"
                              "0100" "5000" "D"
                              "0015" "1000" "F"
                              "0000" "0000" "0"
                              "0000" "0000" "0"
                              "0010" "-" "0045"));
    // A detail is 9+1+12+8+4+4+4+4 = 46, plus four groups of 4+4+1, plus 4+1+4 = 91.
    for (int i = 3; i < 8; ++i)
        QCOMPARE(l[i].size(), 91);
    // The fifth detail line, whose NSR is 8.
    QCOMPARE(l[7].left(10), QByteArray("0000000083"));
    QCOMPARE(l[8], QByteArray("000000009" "9"));
}

void TstLegalAfdtAcjef::acjefValoresDeCampo_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QByteArray>("esperado");
    // Column 55 is the first overtime modality; column 31 is the first entry time; column 11 is
    // the PIS.
    QTest::newRow("modalidade em branco") << 55 << 1 << " " << QByteArray("0");
    QTest::newRow("modalidade D") << 55 << 1 << "D" << QByteArray("D");
    QTest::newRow("hora sem zero") << 31 << 4 << "730" << QByteArray("0730");
    // Characters are not checked as digits: "07:30" is just cut to four.
    QTest::newRow("hora com dois-pontos") << 31 << 4 << "07:30" << QByteArray("07:3");
    // Blanks are trimmed to empty and then zero-filled.
    QTest::newRow("hora em branco") << 31 << 4 << "    " << QByteArray("0000");
    QTest::newRow("PIS de 11") << 11 << 12 << "12345678901" << QByteArray("012345678901");
    QTest::newRow("PIS de 13") << 11 << 12 << "1234567890123" << QByteArray("123456789012");
}

void TstLegalAfdtAcjef::acjefValoresDeCampo()
{
    QFETCH(int, coluna);
    QFETCH(int, largura);
    QFETCH(QString, valor);
    QFETCH(QByteArray, esperado);
    TKpPonto kp; // trims values, as the component does by default
    auto *d = kp.Ponto_ACJEF().Registro3().New();
    if (coluna == 55)
        d->Campo11 = valor;
    else if (coluna == 31)
        d->Campo05 = valor;
    else
        d->Campo03 = valor;
    // One detail line including CR LF, hence 91 + 2.
    const QByteArray linha = B(kp.Ponto_ACJEF().WriteRegistro3());
    QCOMPARE(linha.size(), 91 + 2);
    // coluna counts from 1, so the zero-based start is coluna - 1.
    QCOMPARE(linha.mid(coluna - 1, largura), esperado);
}

// A detail's fields hold short texts in the record and long ones apart: a value given over
// another of the other kind, and a copy of the record, must write the last value given.
void TstLegalAfdtAcjef::acjefCampoReatribuido_data()
{
    QTest::addColumn<QString>("primeiro");
    QTest::addColumn<QByteArray>("segundoUtf8");
    QTest::addColumn<QByteArray>("esperado");
    // The spaces are trimmed, leaving fourteen digits that are cut to twelve.
    QTest::newRow("curto, depois longo") << "123" << QByteArray("  98765432109876  ") << QByteArray("987654321098");
    QTest::newRow("longo, depois curto") << "1234567890123456" << QByteArray("99") << QByteArray("000000000099");
    QTest::newRow("longo, depois longo") << "1234567890123456" << QByteArray("987654321098765") << QByteArray("987654321098");
    // Two accented letters given as UTF-8 bytes end up as one Windows-1252 byte each, left-padded
    // to twelve.
    QTest::newRow("acentos em UTF-8") << "1234567890123456" << QByteArray("\xC3\x87\xC3\x83" "1") << QByteArray("000000000\xC7\xC3" "1");
    // Assigning an empty text after a long one must write all zeros, not the old value.
    QTest::newRow("vazio") << "1234567890123456" << QByteArray() << QByteArray("000000000000");
}

void TstLegalAfdtAcjef::acjefCampoReatribuido()
{
    QFETCH(QString, primeiro);
    QFETCH(QByteArray, segundoUtf8);
    QFETCH(QByteArray, esperado);
    TKpPonto kp; // trims values, as the component does by default
    TPonto_ACJEF &w = kp.Ponto_ACJEF();
    auto *d = w.Registro3().New();
    d->Campo03 = primeiro;
    // A plain char pointer, read as UTF-8 per the row data.
    d->Campo03 = segundoUtf8.constData();
    auto *copia = w.Registro3().New();
    *copia = *d;
    // Self-assignment must not lose or change the stored text.
    d->Campo03 = d->Campo03; // given its own text
    const QByteArray linhas = B(w.WriteRegistro3());
    QCOMPARE(linhas.size(), 2 * (91 + 2));
    // Offset 10 is PIS column 11; the second line starts 93 bytes later.
    QCOMPARE(linhas.mid(10, 12), esperado);
    QCOMPARE(linhas.mid(91 + 2 + 10, 12), esperado);
}

void TstLegalAfdtAcjef::acjefNumeracaoContinuaSemLimpar()
{
    TPonto_ACJEF w;
    w.Registro3().New();
    // Each direct Write call advances NSR: header 1, detail 2, trailer 3, then header 4 and detail
    // 5 without a reset.
    QCOMPARE(w.WriteCabecalho().left(10), QStringLiteral("0000000011"));
    QCOMPARE(w.WriteRegistro3().left(10), QStringLiteral("0000000023"));
    QCOMPARE(w.WriteTrailer(), QStringLiteral("0000000039\r\n"));
    QCOMPARE(w.WriteCabecalho().left(10), QStringLiteral("0000000041"));
    QCOMPARE(w.WriteRegistro3().left(10), QStringLiteral("0000000053"));
    // Resets NSR and drops the details, so the header is 1 again and WriteRegistro3 returns empty
    // text.
    w.LimpaRegistros();
    QCOMPARE(w.WriteCabecalho().left(10), QStringLiteral("0000000011"));
    QCOMPARE(w.WriteRegistro3(), QString());
}

void TstLegalAfdtAcjef::acjefGravadoDuasVezes()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    PreencherCabecalho(kp.Ponto_ACJEF().Cabecalho());
    kp.Ponto_ACJEF().Registro2().New();
    kp.Ponto_ACJEF().Registro3().New();
    QVERIFY(kp.SaveFileTXT_ACJEF(QStringLiteral("um.txt")));
    // Header, one type 2, one type 3 and the trailer.
    QCOMPARE(LinhasCrLf(LerBytes(Arquivo("um.txt"))).size(), 4);
    QVERIFY(kp.SaveFileTXT_ACJEF(QStringLiteral("dois.txt")));
    const QList<QByteArray> l = LinhasCrLf(LerBytes(Arquivo("dois.txt")));
    // The first save cleared the model, so the second file has only a header with default fields
    // and a trailer, numbered again from 1.
    QCOMPARE(l.size(), 2);
    QCOMPARE(l[0], QByteArray("000000001" "1" "0" "00000000000000" "000000000000") + QByteArray(150, ' ')
                       + "00000000" "00000000" "00000000" "0000");
    QCOMPARE(l[1], QByteArray("000000002" "9"));
}

QTEST_GUILESS_MAIN(TstLegalAfdtAcjef)
#include "tst_legal_afdt_acjef.moc"
