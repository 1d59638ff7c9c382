/*
 * Qt tests for the AEJ text export built by TKpPonto and TPonto_AEJ, run against a temporary
 * directory and a TZ value that individual tests change and the test-case cleanup puts back. They
 * check the one-character enumeration codes, the fixed column layout of every record kind and of
 * the trailer, and how a local date-time gets its offset: from a given offset text, from the
 * machine's TZ rule, from a table worked out for a span, across summer-time changes and from
 * several threads at once. Other tests cover lines added as raw text or through a worker's file,
 * an empty model, and error messages.
 */
#include "collection/legal/kpponto.h"
#include "core/base/encoding.h"
#include "legal_apoio.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include <ctime>

namespace {

// Eight blanks; in the expected record 05 they follow the one-character clock id "7" so that field
// fills nine columns.
const QString kBrancos9 = QString(8, u' ');

// A count field of the 99 trailer: the number padded with blanks on the right to nine columns,
// e.g. 3 gives "3" and eight blanks; a longer number is not cut.
QString Contagem(int n) { return QString::number(n).leftJustified(9); }

// Runs f and returns the message of an EKpErro it throws, or an empty string when f returns
// normally; any other exception passes through.
template <class F>
QString Erro(F f)
{
    try {
        f();
    } catch (const EKpErro &e) {
        return e.Mensagem();
    }
    return QString();
}

// Sets TZ to a POSIX rule and calls tzset so the C library's local-time conversions use it at
// once; the zone stays in force for later tests until cleanupTestCase.
void MudarFuso(const char *tz)
{
    qputenv("TZ", tz);
    tzset();
}

} // namespace

class TstLegalAej : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void codigosDasEnumeracoes();
    void linhasDosRegistros();
    void dataHoraComFuso_data();
    void dataHoraComFuso();
    void fusoInvalido_data();
    void fusoInvalido();
    void semFusoUsaODeslocamentoLocal_data();
    void semFusoUsaODeslocamentoLocal();
    void horaNoSaltoDoHorarioDeVerao_data();
    void horaNoSaltoDoHorarioDeVerao();
    void deslocamentoDoPeriodo_data();
    void deslocamentoDoPeriodo();
    void horaQueVeioDuasVezes_data();
    void horaQueVeioDuasVezes();
    void linhasForaDaMemoria();
    void modeloVazio();
    void saveToFileEsvaziaOModelo();
    void saveToFileSemNome();

private:
    // Every file the tests save goes here.
    QTemporaryDir m_dir;
    // TZ as found at start; empty means it was unset, which cleanupTestCase restores by unsetting
    // it.
    QByteArray m_tzOriginal;
};

void TstLegalAej::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Exported before any test runs, pointing at the temporary directory.
    qputenv("PRONTIVEX_HOME", m_dir.path().toLocal8Bit());
    m_tzOriginal = qgetenv("TZ");
}

void TstLegalAej::cleanupTestCase()
{
    if (m_tzOriginal.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_tzOriginal);
    // Without tzset the C library would keep the rule of the last test's MudarFuso.
    tzset();
}

void TstLegalAej::codigosDasEnumeracoes()
{
    // Each pair or group is concatenated in the enumeration's order, so a wrong code or a swapped
    // pair both fail, e.g. empCNPJ then empCPF must give "1" then "2".
    QCOMPARE(EnumeradoParaStr(empCNPJ) + EnumeradoParaStr(empCPF), QStringLiteral("12"));
    QCOMPARE(EnumeradoParaStr(tpRepC) + EnumeradoParaStr(tpRepA) + EnumeradoParaStr(tpRepP), QStringLiteral("123"));
    QCOMPARE(EnumeradoParaStr(marcEntrada) + EnumeradoParaStr(marcSaida) + EnumeradoParaStr(marcDesconsiderada),
             QStringLiteral("ESD"));
    QCOMPARE(EnumeradoParaStr(fontOriginal) + EnumeradoParaStr(fontIncluidaManualmente)
                 + EnumeradoParaStr(fontPreAssinalada) + EnumeradoParaStr(fontExcecao)
                 + EnumeradoParaStr(fontOutrasFontes),
             QStringLiteral("OIPXT"));
    QCOMPARE(EnumeradoParaStr(acDSR) + EnumeradoParaStr(acFaltaNaoJustificada) + EnumeradoParaStr(acMovimentoBancoHoras)
                 + EnumeradoParaStr(acFolgaCompensatoriaFeriado),
             QStringLiteral("1234"));
    QCOMPARE(EnumeradoParaStr(devCNPJ) + EnumeradoParaStr(devCPF), QStringLiteral("12"));
}

void TstLegalAej::linhasDosRegistros()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    kp.setFusoHorario(QStringLiteral("-03:00"));
    kp.setDelimitador(QStringLiteral("|")); // the AEJ has no separator whatever the component says
    TPonto_AEJ &m = kp.AEJ();

    auto *c = m.Cabecalho().New();
    c->idtEmpregador = QStringLiteral("123456780001901");
    c->razaoOuNome = QStringLiteral("Padaria São João");
    c->dataInicialAej = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    c->dataFinalAej = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
    c->dataHoraGerAej = QDateTime(QDate(2024, 4, 1), QTime(9, 15, 30));
    auto *r2 = m.Registro02().New();
    r2->idRepAej = "7";
    r2->tpRep = tpRepP;
    r2->nrRep = "00004003650006781";
    auto *r3 = m.Registro03().New();
    r3->idtVinculoAej = "57";
    r3->cpf = "12345678901";
    r3->nomeEmp = QString(150, u'N') + QStringLiteral("cortado");
    auto *r4 = m.Registro04().New();
    r4->codHorContratual = "H1";
    r4->durJornada = 480;
    r4->hrEntrada01 = "800";
    r4->hrSaida01 = "1200";
    r4->hrEntrada02 = "1300";
    for (int i = 0; i < 3; ++i) {
        auto *r5 = m.Registro05().New();
        r5->idtVinculoAej = "57";
        r5->dataHoraMarc = QDateTime(QDate(2024, 3, 5), QTime(8 + i, 30, 45));
        r5->idRepAej = "7";
        r5->tpMarc = marcSaida;
        r5->seqEntSaida = 2;
        r5->fonteMarc = fontIncluidaManualmente;
        r5->codHorContratual = "H1";
        r5->motivo = QStringLiteral("Esquecimento");
    }
    auto *r6 = m.Registro06().New();
    r6->idtVinculoAej = "57";
    r6->matEsocial = "MAT-001";
    auto *r7 = m.Registro07().New();
    r7->idtVinculoAej = "57";
    r7->tipoAusenOuComp = acMovimentoBancoHoras;
    r7->qtMinutos = "120";
    r7->tipoMovBH = "1";
    auto *r8 = m.Registro08().New();
    r8->nomeProg = "ProntivexREP";
    r8->versaoProg = "1.0.0";
    r8->idtDesenv = "98765432000100";
    r8->razaoNomeDesenv = "Prontivex Sistemas";
    r8->emailDesenv = "suporte@prontivex.com.br";
    QVERIFY(kp.SaveFileTXT_AEJ(QStringLiteral("AEJ.txt")));

    const QList<QByteArray> l = LinhasCrLf(LerBytes(m_dir.filePath("AEJ.txt")));
    // One line each for 01, 02, 03, 04, the three 05 marks, 06, 07, 08, the 99 trailer and the
    // signature line.
    QCOMPARE(l.size(), 12);
    const QList<QString> esperado{
        // 01: type, id kind, employer (15 cut to 14), caepf, cno, name, period, generation, version
        QStringLiteral("01") + "1" + "12345678000190" + QString(14, u'0') + QString(12, u'0')
            + QStringLiteral("Padaria São João").leftJustified(150) + "2024-03-01" + "2024-03-31"
            + "2024-04-01T09:15:00-0300" + "001",
        // 02: clock id zero-filled, kind, number
        QStringLiteral("02") + "000000007" + "3" + "00004003650006781",
        // 03: link id zero-filled, CPF, name cut to 150
        QStringLiteral("03") + "000000057" + "12345678901" + QString(150, u'N'),
        // 04: schedule code, duration blank-filled, first pair zero-filled, second blank-filled
        QStringLiteral("04") + QStringLiteral("H1").leftJustified(30) + QStringLiteral("480").leftJustified(12)
            + "0800" + "1200" + "1300" + "    ",
        // 05: link and clock ids blank-filled; seconds always 00
        QStringLiteral("05") + "57" + QString(7, u' ') + "2024-03-05T08:30:00-0300" + "7" + kBrancos9 + "S" + "002"
            + "I" + QStringLiteral("H1").leftJustified(30) + QStringLiteral("Esquecimento").leftJustified(150),
        QString(), QString(), // the other two marks, checked below
        QStringLiteral("06") + "57" + QString(7, u' ') + QStringLiteral("MAT-001").leftJustified(30),
        // 07: a date left at zero is 1899-12-30
        QStringLiteral("07") + "57" + QString(7, u' ') + "3" + "1899-12-30" + QStringLiteral("120").leftJustified(12)
            + QStringLiteral("1").leftJustified(9),
        QStringLiteral("08") + QStringLiteral("ProntivexREP").leftJustified(150) + QStringLiteral("1.0.0").leftJustified(8)
            + "1" + "98765432000100" + QStringLiteral("Prontivex Sistemas").leftJustified(150)
            + QStringLiteral("suporte@prontivex.com.br").leftJustified(50),
        QStringLiteral("99") + Contagem(1) + Contagem(1) + Contagem(1) + Contagem(1) + Contagem(3) + Contagem(1)
            + Contagem(1) + Contagem(1),
        QStringLiteral("ASSINATURA_DIGITAL_EM_ARQUIVO_P7S").leftJustified(100),
    };
    const QList<int> larguras{240, 29, 172, 60, 229, 229, 229, 41, 43, 375, 74, 100};
    for (int i = 0; i < l.size(); ++i) {
        QCOMPARE(l[i].size(), larguras[i]);
        // Empty entries are checked for width only; the others are compared byte for byte after
        // converting the expected text with ParaWindows1252, because the file holds that encoding
        // (the "ã" in the name is one byte).
        if (!esperado[i].isEmpty())
            QCOMPARE(l[i], ParaWindows1252(esperado[i]));
    }
    // The date-time of a 05 line starts at column 11, after the two-character type and the
    // nine-column link id.
    QCOMPARE(l[5].mid(11, 24), QByteArray("2024-03-05T09:30:00-0300"));
    QCOMPARE(l[6].mid(11, 24), QByteArray("2024-03-05T10:30:00-0300"));
    QCOMPARE(l[10].mid(38, 9), QByteArray("3        "));
    // Saving emptied the marks from the model.
    QCOMPARE(m.Registro05().Count(), 0);
}

void TstLegalAej::dataHoraComFuso_data()
{
    QTest::addColumn<QString>("fuso");
    QTest::addColumn<QString>("esperado");
    // Every accepted spelling, with or without a colon, only an hour, or surrounded by blanks,
    // comes out as sign plus four digits.
    QTest::newRow("-0300") << "-0300" << "2024-03-05T08:30:00-0300";
    QTest::newRow("-03:00 normalizado") << "-03:00" << "2024-03-05T08:30:00-0300";
    QTest::newRow("-3") << "-3" << "2024-03-05T08:30:00-0300";
    QTest::newRow("+05:30") << "+05:30" << "2024-03-05T08:30:00+0530";
    QTest::newRow("com brancos") << " -02:00 " << "2024-03-05T08:30:00-0200";
}

void TstLegalAej::dataHoraComFuso()
{
    QFETCH(QString, fuso);
    QFETCH(QString, esperado);
    // With an offset text given, the offset written is that text normalized, not one looked up for
    // the date; the seconds (45) become 00.
    const QString t = KpPonto_AEJ::TextoDataHoraAEJ(QDateTime(QDate(2024, 3, 5), QTime(8, 30, 45)), fuso);
    QCOMPARE(t, esperado);
    // 19 characters of date-time plus 5 of offset.
    QCOMPARE(t.size(), 24);
}

void TstLegalAej::fusoInvalido_data()
{
    QTest::addColumn<QString>("fuso");
    QTest::newRow("texto") << "abc";
    // Rejected cases: no sign, hour 25 and minute 75.
    QTest::newRow("sem sinal") << "03:00";
    QTest::newRow("hora demais") << "-25:00";
    QTest::newRow("minuto demais") << "-03:75";
}

void TstLegalAej::fusoInvalido()
{
    QFETCH(QString, fuso);
    TKpPonto kp;
    kp.setPath(m_dir.path());
    kp.setFusoHorario(fuso);
    kp.AEJ().Registro05().New()->dataHoraMarc = QDateTime(QDate(2024, 3, 5), QTime(8, 30));
    // The error comes out of SaveFileTXT_AEJ as an EKpErro; no file may be left behind and the
    // mark stays in the model, unlike a successful save.
    const QString msg = Erro([&] { kp.SaveFileTXT_AEJ(QStringLiteral("fuso.txt")); });
    QVERIFY2(msg.startsWith(QStringLiteral("Fuso horário inválido")), qPrintable(msg));
    QVERIFY(!QFile::exists(m_dir.filePath("fuso.txt")));
    QCOMPARE(kp.AEJ().Registro05().Count(), 1);
}

void TstLegalAej::semFusoUsaODeslocamentoLocal_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("fixo -3") << QByteArray("<-03>3") << QDate(2024, 3, 5) << "2024-03-05T08:30:00-0300";
    // POSIX signs are inverted: EST5EDT is -0500 in January and -0400 in July under its summer
    // rule, and "<+0530>-5:30" is east of Greenwich, written +0530.
    QTest::newRow("inverno") << QByteArray("EST5EDT,M3.2.0,M11.1.0") << QDate(2024, 1, 15) << "2024-01-15T08:30:00-0500";
    QTest::newRow("verão") << QByteArray("EST5EDT,M3.2.0,M11.1.0") << QDate(2024, 7, 15) << "2024-07-15T08:30:00-0400";
    QTest::newRow("leste") << QByteArray("<+0530>-5:30") << QDate(2024, 7, 15) << "2024-07-15T08:30:00+0530";
}

void TstLegalAej::semFusoUsaODeslocamentoLocal()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDate, data);
    QFETCH(QString, esperado);
    MudarFuso(tz.constData());
    // With no offset set, GetStr looks up the offset the current TZ gives for the mark's own date.
    TKpPonto kp; // no FusoHorario
    auto *r5 = kp.AEJ().Registro05().New();
    r5->dataHoraMarc = QDateTime(data, QTime(8, 30, 45));
    QCOMPARE(r5->GetStr().mid(11, 24), esperado);
}

// Summer time that began at midnight (as it did in Brazil until 2019): 00:00 to 00:59 of that
// day do not exist as local times, yet a day, a period or a mark may carry them.
void TstLegalAej::horaNoSaltoDoHorarioDeVerao_data()
{
    QTest::addColumn<QString>("fuso");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QString>("esperado");
    // In the rule used below, summer time starts at 00:00 on the first Sunday of November,
    // 2018-11-04, so 00:30 never existed locally; the clock time is kept as given with the
    // standard -0300, whether or not an offset text is set.
    QTest::newRow("no salto, sem fuso") << QString() << QTime(0, 30) << "2018-11-04T00:30:00-0300";
    QTest::newRow("no salto, com fuso") << "-03:00" << QTime(0, 30) << "2018-11-04T00:30:00-0300";
    QTest::newRow("depois do salto") << QString() << QTime(8, 30) << "2018-11-04T08:30:00-0200";
}

void TstLegalAej::horaNoSaltoDoHorarioDeVerao()
{
    QFETCH(QString, fuso);
    QFETCH(QTime, hora);
    QFETCH(QString, esperado);
    MudarFuso("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
    const QDate dia(2018, 11, 4);
    TKpPonto kp;
    kp.setFusoHorario(fuso);
    auto *c = kp.AEJ().Cabecalho().New();
    c->dataInicialAej = QDateTime(dia, QTime(0, 0));
    c->dataFinalAej = QDateTime(dia, QTime(0, 0));
    c->dataHoraGerAej = QDateTime(dia, hora);
    auto *r5 = kp.AEJ().Registro05().New();
    r5->dataHoraMarc = QDateTime(dia, hora);
    auto *r7 = kp.AEJ().Registro07().New();
    r7->data = QDateTime(dia, QTime(0, 0));

    const QString l01 = c->GetStr();
    // Column 193 = 2 + 1 + 14 + 14 + 12 + 150 is where the two 10-character dates begin; the
    // generation date-time follows at 213.
    QCOMPARE(l01.mid(193, 20), QStringLiteral("2018-11-042018-11-04"));
    QCOMPARE(l01.mid(213, 24), esperado);
    QCOMPARE(r5->GetStr().mid(11, 24), esperado);
    // The 07 date starts at column 12 (type, nine-column link id, one-character kind) and keeps
    // its day despite midnight not existing.
    QCOMPARE(r7->GetStr().mid(12, 10), QStringLiteral("2018-11-04"));
}

// The machine's offsets worked out once for a span write what asking the system for each
// date-time writes: on the days of a change of summer time (the hour that never was, the hour
// that came twice), next to them, and on days outside the span.
void TstLegalAej::deslocamentoDoPeriodo_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    const QByteArray brasil("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
    const QByteArray eua("EST5EDT,M3.2.0,M11.1.0");
    QTest::newRow("verão começa à meia-noite") << brasil << QDate(2018, 10, 30) << QDate(2018, 11, 10);
    QTest::newRow("verão acaba à meia-noite") << brasil << QDate(2019, 2, 10) << QDate(2019, 2, 20);
    QTest::newRow("verão começa às duas") << eua << QDate(2024, 3, 5) << QDate(2024, 3, 15);
    QTest::newRow("verão acaba às duas") << eua << QDate(2024, 11, 1) << QDate(2024, 11, 6);
    // 2024-03-10 is the second Sunday of March, so the change falls on the span's first day.
    QTest::newRow("mudança no primeiro dia") << eua << QDate(2024, 3, 10) << QDate(2024, 3, 12);
    QTest::newRow("sem horário de verão") << QByteArray("<-03>3") << QDate(2024, 3, 1) << QDate(2024, 3, 31);
}

void TstLegalAej::deslocamentoDoPeriodo()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    MudarFuso(tz.constData());
    // The table covers de to ate; each lookup through it must equal a direct lookup for the same
    // date-time, including dates the table does not cover.
    const KpPonto_AEJ::TDeslocamentoLocal tabela(de, ate);
    // Three days on either side of the span, every 10 minutes, i.e. 144 times a day, so both the
    // hour skipped and the hour repeated are sampled.
    for (QDate d = de.addDays(-3); d <= ate.addDays(3); d = d.addDays(1))
        for (int m = 0; m < 24 * 60; m += 10) {
            const QTime hora(m / 60, m % 60);
            const QString esperado = KpPonto_AEJ::TextoDataHoraAEJ(QDateTime(d, hora), QString());
            const QString obtido = KpPonto_AEJ::TextoDataHoraAEJ(KpPonto_AEJ::DataHoraAEJ(d, hora), QString(), &tabela);
            if (obtido != esperado)
                QFAIL(qPrintable(QStringLiteral("%1 %2: %3, esperado %4")
                                     .arg(d.toString(Qt::ISODate), hora.toString(), obtido, esperado)));
        }
}

// The hour that came twice (summer time ending at midnight: 23:00 to 23:59 of the 16th) takes
// its first occurrence, whatever time was asked before it and on every thread at once, as the
// workers of an AEJ ask.
void TstLegalAej::horaQueVeioDuasVezes_data()
{
    QTest::addColumn<QTime>("antes");
    QTest::newRow("nada antes") << QTime();
    QTest::newRow("depois da mudança antes") << QTime(0, 30);
    QTest::newRow("a mesma hora antes") << QTime(23, 40);
    QTest::newRow("antes da mudança antes") << QTime(22, 0);
}

void TstLegalAej::horaQueVeioDuasVezes()
{
    QFETCH(QTime, antes);
    // Summer time ends at 00:00 on the third Sunday of February, 2019-02-17, so the clock goes
    // back to 23:00 of the 16th.
    MudarFuso("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
    const QDate dia(2019, 2, 16);
    const auto texto = [](const QDate &d, const QTime &h) {
        return KpPonto_AEJ::TextoDataHoraAEJ(KpPonto_AEJ::DataHoraAEJ(d, h), QString());
    };
    // A warm-up lookup that may leave earlier state behind; an hour of 0 means the 17th, any other
    // hour the 16th.
    if (antes.isValid())
        texto(antes.hour() == 0 ? dia.addDays(1) : dia, antes);
    // 23:40 of the 16th is taken in its first occurrence, still in summer time, hence -0200.
    QCOMPARE(texto(dia, QTime(23, 40)), QStringLiteral("2019-02-16T23:40:00-0200"));
    QCOMPARE(texto(dia.addDays(1), QTime(0, 30)), QStringLiteral("2019-02-17T00:30:00-0300"));

    std::atomic<int> erradas{0};
    std::vector<std::thread> threads;
    // Four threads of 2000 rounds; in half the rounds, staggered by thread, the after-change time
    // is asked between lookups of the repeated hour, and mismatches are counted in an atomic
    // shared by all threads.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if ((i + t) % 2 == 0 && texto(dia.addDays(1), QTime(0, 30)) != u"2019-02-17T00:30:00-0300")
                    ++erradas;
                if (texto(dia, QTime(23, 40)) != u"2019-02-16T23:40:00-0200")
                    ++erradas;
            }
        });
    for (auto &th : threads)
        th.join();
    QCOMPARE(erradas.load(), 0);
}

// Lines taken in memory (beyond what a list holds there, in a temporary file) and pieces of a
// worker's file of lines, interleaved: the file has every line in the order taken, whether the
// pieces are copied file to file or through memory, and the counts are the lines taken and
// the records held.
void TstLegalAej::linhasForaDaMemoria()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    TPonto_AEJ &m = kp.AEJ();
    const auto linhas = [](int de, int quantas) {
        QByteArray r;
        for (int i = de; i < de + quantas; ++i)
            r += QByteArray("05") + QByteArray::number(i).leftJustified(227, ' ') + "\r\n";
        return r;
    };
    auto posto = std::make_shared<KpPonto_AEJ::TArquivoLinhasAEJ>();
    const int grupos = 300, porGrupo = 200; // 60,000 lines of 229 characters, two thirds in memory
    for (int g = 0; g < grupos; ++g) {
        const QByteArray l = linhas(g * porGrupo, porGrupo);
        // Two groups in three go in as in-memory bytes; every third group is first written to the
        // worker's file and handed over by the value Acrescentar returns, its byte length and its
        // line count.
        if (g % 3 != 0)
            m.Registro05().AcrescentarLinhas(l, porGrupo);
        else
            m.Registro05().AcrescentarLinhas(posto, posto->Acrescentar(l), l.size(), porGrupo);
    }
    auto *r5 = m.Registro05().New();
    r5->idtVinculoAej = QStringLiteral("X");
    m.Registro07().AcrescentarLinhas(QByteArray("07Y").leftJustified(43, ' ') + "\r\n", 1);
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    // Writing to memory first must leave the model intact, because the file saved next has to
    // match it byte for byte.
    m.Gravar(memoria);
    QVERIFY(kp.SaveFileTXT_AEJ(QStringLiteral("grande.txt")));
    const QByteArray arquivo = LerBytes(m_dir.filePath("grande.txt"));
    QCOMPARE(arquivo.size(), memoria.data().size());
    QVERIFY(arquivo == memoria.data());

    const QList<QByteArray> l = LinhasCrLf(arquivo);
    // The 60,000 lines plus the 05X record, the 07 line, the trailer and the signature.
    QCOMPARE(l.size(), grupos * porGrupo + 4);
    for (int i = 0; i < grupos * porGrupo; ++i)
        if (l[i].mid(2).trimmed() != QByteArray::number(i))
            QFAIL(qPrintable(QStringLiteral("linha %1: %2").arg(i).arg(QString::fromLatin1(l[i].left(20)))));
    QCOMPARE(l[grupos * porGrupo].left(11), QByteArray("05X        "));
    QCOMPARE(l[grupos * porGrupo + 1].left(3), QByteArray("07Y"));
    // Fifth count (column 38): 60,000 raw lines plus one record gives 60,001; the seventh count at
    // column 56 = 2 + 6 × 9 is the single 07 line.
    QCOMPARE(l[grupos * porGrupo + 2].mid(38, 9), QByteArray::number(grupos * porGrupo + 1).leftJustified(9, ' '));
    QCOMPARE(l[grupos * porGrupo + 2].mid(56, 9), QByteArray("1        "));
    // After the save nothing is left in 05, neither raw lines nor records.
    QCOMPARE(m.Registro05().Total(), 0);
}

void TstLegalAej::modeloVazio()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    QVERIFY(kp.SaveFileTXT_AEJ(QStringLiteral("vazio.txt")));
    // An empty model still writes the trailer with eight zero counts and the signature placeholder
    // padded to 100 columns.
    QCOMPARE(LerBytes(m_dir.filePath("vazio.txt")),
             QByteArray("99") + QByteArray("0        ").repeated(8) + "\r\n"
                 + QByteArray("ASSINATURA_DIGITAL_EM_ARQUIVO_P7S") + QByteArray(67, ' ') + "\r\n");
}

void TstLegalAej::saveToFileEsvaziaOModelo()
{
    TPonto_AEJ m;
    m.Registro03().New()->idtVinculoAej = "1";
    m.Registro03().New()->idtVinculoAej = "2";
    m.AssinaturaDigital().assinDigital = QStringLiteral("OUTRA");
    m.SaveToFile(m_dir.filePath("a.txt"));
    QList<QByteArray> l = LinhasCrLf(LerBytes(m_dir.filePath("a.txt")));
    QCOMPARE(l.size(), 4);
    // Column 20 = 2 + 2 × 9 is the third count, the two 03 records.
    QCOMPARE(l[2].mid(20, 9), QByteArray("2        "));
    QCOMPARE(l[3], QByteArray("OUTRA").leftJustified(100));

    // The first save cleared the records and put back the placeholder signature, so only the
    // trailer and placeholder follow.
    m.SaveToFile(m_dir.filePath("b.txt"));
    l = LinhasCrLf(LerBytes(m_dir.filePath("b.txt")));
    QCOMPARE(l.size(), 2);
    QCOMPARE(l[0].left(2), QByteArray("99"));
    QCOMPARE(l[1].left(33), QByteArray("ASSINATURA_DIGITAL_EM_ARQUIVO_P7S"));
}

void TstLegalAej::saveToFileSemNome()
{
    TPonto_AEJ m;
    m.Registro02().New();
    // An empty name fails before anything is written.
    QCOMPARE(Erro([&] { m.SaveToFile(QString()); }), QStringLiteral("Nome do arquivo não informado!"));
    // A folder that does not exist: the error names the file and the model keeps its records.
    const QString msg = Erro([&] { m.SaveToFile(m_dir.filePath("falta/aej.txt")); });
    QVERIFY2(msg.contains(QStringLiteral("falta/aej.txt")), qPrintable(msg));
    QCOMPARE(m.Registro02().Count(), 1);
}

// Builds main with a non-GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TstLegalAej)
#include "tst_legal_aej.moc"
