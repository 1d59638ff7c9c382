/*
 * Exercises the point-record component that owns four text writers and saves each one to a file
 * under its path, checking both what reaches the disk and what stays in memory afterwards. Every
 * test builds its own TKpPonto, while m_dir is one temporary folder for the whole run that also
 * becomes the program's home folder before any component exists. The helpers in the anonymous
 * namespace turn an EKpErro into its message, simulate a disk that fills part way by lowering the
 * process file-size limit, fill an AFD model with records, and list a folder's files so leftovers
 * can be asserted away.
 */
#include "collection/legal/kpponto.h"
#include "core/base/datafolder.h"
#include "legal_apoio.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs f and returns the message of an EKpErro it raises, or a null QString when f ends normally;
// any other exception type leaves the test through the caller.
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

// The error of f run while the disk takes no more than 4 KiB of any file: the write fails
// part way, as on a full disk.
template <class F>
QString ErroComDiscoCheio(F f)
{
    // The current limits are saved so the soft and hard values can both be put back unchanged
    // after f runs.
    rlimit antigo{};
    getrlimit(RLIMIT_FSIZE, &antigo);
    // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, whose default action ends the process; ignoring
    // it makes the oversized write fail with EFBIG instead, which the component can then report.
    // The previous handler is kept for restoring.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antigo;
    // Only the soft limit is lowered, so setting the saved value back at the end stays permitted.
    limite.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0)
        return QStringLiteral("setrlimit falhou");
    const QString msg = Erro(f);
    // Limit and handler are restored before returning, so the rest of this test and later tests
    // write normally.
    setrlimit(RLIMIT_FSIZE, &antigo);
    std::signal(SIGXFSZ, sinal);
    return msg;
}

// Appends to whatever records the writer already holds; it does not clear the model first.
void PreencherAfd(TPonto_AFD &w, int marcacoes)
{
    w.Cabecalho().Campo06 = QStringLiteral("Empresa");
    w.Registro2().Campo08 = QStringLiteral("Empresa");
    for (int i = 0; i < marcacoes; ++i) {
        auto *p = w.Registro3().New();
        p->Campo03 = "01012024";
        // The value is i wrapped at 1440 and zero-padded to four digits: i = 61 gives "0061" and i
        // = 1441 gives "0001".
        p->Campo04 = QStringLiteral("%1").arg(i % 1440, 4, 10, QChar(u'0'));
        p->Campo05 = "12345678901";
    }
}

QStringList Arquivos(const QString &pasta)
{
    // Hidden files are included so a temporary or partial file left by a failed save would still
    // show up; folders are not, and sorting by name keeps list comparisons stable.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TstLegalKpPonto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void configuracoesChegamAosEscritores();
    void caminhoEJuncao();
    void nomeOuCaminhoEmBranco_data();
    void nomeOuCaminhoEmBranco();
    void delimitadorEmCadaCampo();
    void falhaDeGravacao_data();
    void falhaDeGravacao();
    void falhaNoMeioPreservaArquivoAnterior();
    void falhaNoMeioDoAejPreservaArquivoAnterior_data();
    void falhaNoMeioDoAejPreservaArquivoAnterior();

private:
    // One folder for the whole run; tests that need an empty folder of their own make a local
    // QTemporaryDir.
    QTemporaryDir m_dir;
};

void TstLegalKpPonto::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before any test builds a TKpPonto, so whatever reads this variable during the run finds
    // the temporary folder.
    qputenv("PRONTIVEX_HOME", m_dir.path().toLocal8Bit());
}

void TstLegalKpPonto::configuracoesChegamAosEscritores()
{
    TKpPonto kp;
    const QList<TKpTXTClass *> escritores{&kp.Ponto_AFD(), &kp.Ponto_AFDT(), &kp.Ponto_ACJEF(), &kp.AEJ()};
    // TrimString starts true on the component and on each of its four writers.
    QVERIFY(kp.TrimString());
    for (TKpTXTClass *e : escritores)
        QVERIFY(e->TrimString());

    QStringList erros;
    kp.setDelimitador(QStringLiteral(";"));
    kp.setTrimString(false);
    kp.setReplaceDelimitador(true);
    kp.setCurMascara(QStringLiteral("0.00"));
    // The handler is set on the component only, and each writer's Check below must still reach it.
    kp.setOnError([&](const QString &m) { erros << m; });
    for (TKpTXTClass *e : escritores) {
        QCOMPARE(e->Delimitador(), QStringLiteral(";"));
        QVERIFY(!e->TrimString());
        QVERIFY(e->ReplaceDelimitador());
        QCOMPARE(e->CurMascara(), QStringLiteral("0.00"));
        // A false condition is reported, so four calls leave four messages in erros only if the
        // handler reached every writer.
        e->Check(false, QStringLiteral("x"));
    }
    QCOMPARE(erros.size(), 4);

    // A value set on one writer stays with it.
    kp.Ponto_AFDT().setDelimitador(QStringLiteral("#"));
    // The writer's own "#" does not flow back to the component.
    QCOMPARE(kp.Delimitador(), QStringLiteral(";"));

    // Models read from files start from the writers' own defaults, not the component's.
    GravarBytes(m_dir.filePath("m.txt"), QByteArray("000000001" "3" "01012024" "0800" "012345678901\r\n"));
    // The file holds one record line ended by CR LF; the writer returned is built by reading it.
    const auto afd = kp.ProcessarArquivo_AFD(m_dir.filePath("m.txt"));
    QCOMPARE(afd->Delimitador(), QString());
    QVERIFY(!afd->TrimString());
}

void TstLegalKpPonto::caminhoEJuncao()
{
    TKpPonto kp;
    // The default path is the absolute data folder and ends with a separator.
    QCOMPARE(kp.Path(), QDir(PastaDados()).absolutePath() + u'/');

    QDir(m_dir.path()).mkpath(QStringLiteral("dados"));
    kp.setPath(m_dir.filePath("dados")); // no final separator: one is put in between
    // No records were added: a writer with nothing in it still saves and returns true.
    QVERIFY(kp.SaveFileTXT_ACJEF(QStringLiteral("ACJEF.TXT")));
    QVERIFY(QFile::exists(m_dir.filePath("dados/ACJEF.TXT")));
    QVERIFY(!QFile::exists(m_dir.filePath("dadosACJEF.TXT")));

    kp.setPath(m_dir.filePath("dados") + u'/');
    QVERIFY(kp.SaveFileTXT_AFDT(QStringLiteral("AFDT.TXT")));
    QVERIFY(QFile::exists(m_dir.filePath("dados/AFDT.TXT")));
    // Exactly two files: neither a name joined without separator nor a leftover temporary file was
    // created.
    QCOMPARE(Arquivos(m_dir.filePath("dados")), QStringList({"ACJEF.TXT", "AFDT.TXT"}));
}

void TstLegalKpPonto::nomeOuCaminhoEmBranco_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("nome de brancos") << "." << "   ";
    QTest::newRow("nome vazio") << "." << "";
    // "." is a marker handled below: the test then points the path at a fresh empty folder.
    QTest::newRow("caminho de brancos") << "  " << "AFD.txt";
}

void TstLegalKpPonto::nomeOuCaminhoEmBranco()
{
    QFETCH(QString, path);
    QFETCH(QString, arquivo);
    QTemporaryDir vazio;
    TKpPonto kp;
    // A real empty folder makes it possible to assert afterwards that nothing was written into it.
    kp.setPath(path == u"." ? vazio.path() : path);
    const QString esperado = QStringLiteral("Caminho ou nome do arquivo não informado!");
    PreencherAfd(kp.Ponto_AFD(), 2);
    kp.Ponto_AFDT().Registro2().New();
    kp.Ponto_ACJEF().Registro3().New();
    kp.AEJ().Registro02().New();
    // All four save methods raise the same message whether the name or the path is blank.
    QCOMPARE(Erro([&] { kp.SaveFileTXT_AFD(arquivo); }), esperado);
    QCOMPARE(Erro([&] { kp.SaveFileTXT_AFDT(arquivo); }), esperado);
    QCOMPARE(Erro([&] { kp.SaveFileTXT_ACJEF(arquivo); }), esperado);
    QCOMPARE(Erro([&] { kp.SaveFileTXT_AEJ(arquivo); }), esperado);
    QVERIFY(Arquivos(vazio.path()).isEmpty());
    // Counts unchanged: the name check happens before the model is written or emptied.
    QCOMPARE(kp.Ponto_AFD().Registro3().Count(), 2);
    QCOMPARE(kp.Ponto_AFDT().Registro2().Count(), 1);
    QCOMPARE(kp.Ponto_ACJEF().Registro3().Count(), 1);
    QCOMPARE(kp.AEJ().Registro02().Count(), 1);
}

void TstLegalKpPonto::delimitadorEmCadaCampo()
{
    TKpPonto kp;
    kp.setPath(m_dir.path());
    // Set on the component, so all writers put "|" in front of every field.
    kp.setDelimitador(QStringLiteral("|"));
    PreencherAfd(kp.Ponto_AFD(), 1);
    kp.Ponto_AFD().Registro5().New();
    kp.Ponto_AFDT().Registro2().New();
    kp.Ponto_ACJEF().Registro2().New();
    kp.Ponto_ACJEF().Registro3().New();
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("d-afd.txt")));
    QVERIFY(kp.SaveFileTXT_AFDT(QStringLiteral("d-afdt.txt")));
    QVERIFY(kp.SaveFileTXT_ACJEF(QStringLiteral("d-acjef.txt")));

    struct Caso
    {
        const char *arquivo;
        QList<int> campos; // fields per line
        QList<int> larguras; // width without delimiters
    };
    // Example: the first AFD line has 11 fields, so 11 delimiters plus 232 data characters make a
    // 243-byte line.
    const QList<Caso> casos{
        {"d-afd.txt", {11, 9, 5, 7, 6}, {232, 299, 34, 87, 46}},
        {"d-afdt.txt", {10, 10, 2}, {215, 155, 10}},
        {"d-acjef.txt", {10, 7, 23, 2}, {215, 30, 91, 10}},
    };
    for (const Caso &c : casos) {
        const QList<QByteArray> l = LinhasCrLf(LerBytes(m_dir.filePath(c.arquivo)));
        QCOMPARE(l.size(), c.campos.size());
        for (int i = 0; i < l.size(); ++i) {
            // A delimiter opens each field and none closes the line, so the count of "|" equals
            // the field count.
            QVERIFY2(l[i].startsWith('|') && !l[i].endsWith('|'), l[i].constData());
            QCOMPARE(l[i].count('|'), c.campos[i]);
            QCOMPARE(l[i].size() - c.campos[i], c.larguras[i]);
        }
    }
}

void TstLegalKpPonto::falhaDeGravacao_data()
{
    // Three ways for the target to be unwritable: its folder does not exist, the folder lacks
    // write permission, or a folder already holds the file name.
    QTest::addColumn<QString>("caso");
    QTest::newRow("pasta inexistente") << "falta";
    QTest::newRow("pasta somente leitura") << "leitura";
    QTest::newRow("nome ocupado por pasta") << "pasta";
}

void TstLegalKpPonto::falhaDeGravacao()
{
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QString path = dir.path();
    if (caso == u"falta") {
        path = dir.filePath("nao/existe");
    } else if (caso == u"leitura") {
        // A process running as root ignores permission bits, so the read-only case cannot fail
        // there.
        if (geteuid() == 0)
            QSKIP("o administrador grava mesmo em pasta somente leitura");
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    } else {
        // Creating "AFD.txt/dentro" makes AFD.txt a non-empty directory that the save cannot
        // replace.
        QDir(dir.path()).mkpath(QStringLiteral("AFD.txt/dentro"));
    }
    TKpPonto kp;
    kp.setPath(path);
    PreencherAfd(kp.Ponto_AFD(), 3);
    // The next record number is set to 10, so a successful save numbers the first record 11.
    kp.Ponto_AFD().setNSR(10);
    const QString msg = Erro([&] { kp.SaveFileTXT_AFD(QStringLiteral("AFD.txt")); });
    // Write permission comes back before any assertion, so a failing check still lets
    // QTemporaryDir delete the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(msg.startsWith(QStringLiteral("Não foi possível")) && msg.contains(QStringLiteral("AFD.txt")),
             qPrintable(msg));
    QVERIFY(!QFileInfo(dir.filePath("AFD.txt")).isFile());
    QVERIFY(Arquivos(dir.path()).isEmpty());
    // The model is untouched: written elsewhere it numbers from where the caller set it.
    QCOMPARE(kp.Ponto_AFD().Registro3().Count(), 3);
    // NSR and the trailer field keep their values: the failed save did not advance the numbering.
    QCOMPARE(kp.Ponto_AFD().NSR(), 10);
    QCOMPARE(kp.Ponto_AFD().Trailer().Campo03, 0);
    kp.setPath(m_dir.path());
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("depois.txt")));
    const QList<QByteArray> l = LinhasCrLf(LerBytes(m_dir.filePath("depois.txt")));
    // Six lines: two before the three records and the trailer after them.
    QCOMPARE(l.size(), 6);
    // The first record line starts with 11 zero-padded to nine digits followed by 3, one past the
    // NSR set at the start.
    QCOMPARE(l[2].left(10), QByteArray("0000000113"));
    QCOMPARE(l[5], QByteArray("999999999" "000000001" "000000003" "000000000" "000000000" "9"));
}

void TstLegalKpPonto::falhaNoMeioPreservaArquivoAnterior()
{
    // A disk that fills up in the middle of the write: the file size limit makes every
    // write past 4 KiB fail, as a full disk would.
    QTemporaryDir dir;
    const QString nome = dir.filePath("AFD.txt");
    TKpPonto kp;
    kp.setPath(dir.path());
    PreencherAfd(kp.Ponto_AFD(), 2);
    // A first successful save makes the earlier file whose bytes must survive the failed save.
    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("AFD.txt")));
    const QByteArray anterior = LerBytes(nome);
    // Five lines: the two leading lines, the two records and the trailer.
    QCOMPARE(LinhasCrLf(anterior).size(), 5);

    // The count of 500 checked below shows the successful save emptied the record list, so these
    // 500 records alone make about 17 KiB, far over the 4 KiB allowed.
    PreencherAfd(kp.Ponto_AFD(), 500); // 17 KiB
    // A record in another writer, which this AFD save must leave alone.
    kp.Ponto_AFDT().Registro2().New();
    const QString msg = ErroComDiscoCheio([&] { kp.SaveFileTXT_AFD(QStringLiteral("AFD.txt")); });

    // The cause survives: the message ends with the system text for EFBIG, the error the capped
    // write returned.
    QVERIFY2(msg.startsWith(QStringLiteral("Não foi possível gravar"))
                 && msg.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(msg));
    // Byte for byte the earlier file, and nothing else in the folder: the failed save neither
    // truncated the old file nor left a partial one.
    QCOMPARE(LerBytes(nome), anterior);
    QCOMPARE(Arquivos(dir.path()), QStringList({"AFD.txt"}));
    // All 500 records are still there for a retry.
    QCOMPARE(kp.Ponto_AFD().Registro3().Count(), 500);

    QVERIFY(kp.SaveFileTXT_AFD(QStringLiteral("AFD.txt")));
    const QList<QByteArray> l = LinhasCrLf(LerBytes(nome));
    // 503 lines: two leading lines, the 500 records and the trailer.
    QCOMPARE(l.size(), 503);
    // The retry numbers from 1 again, like the first save of this test.
    QCOMPARE(l[2].left(10), QByteArray("0000000013"));
    QCOMPARE(l.last(), QByteArray("999999999" "000000001" "000000500" "000000000" "000000000" "9"));
}

// main is generated here; the two slots defined below are declared in the class and QtTest runs
// them like the others.
QTEST_GUILESS_MAIN(TstLegalKpPonto)
// The same for an AEJ whose marks are pieces of a worker's file, copied file to file by the
// system, or lines held in memory: the disk that fills up stops the copy, the message keeps its
// cause, and the older file and the lines stay.
void TstLegalKpPonto::falhaNoMeioDoAejPreservaArquivoAnterior_data()
{
    QTest::addColumn<bool>("doPosto");
    QTest::newRow("linhas de um posto, copiadas pelo sistema") << true;
    // Both rows append the same 100 lines, once through a shared TArquivoLinhasAEJ holder and once
    // as bytes handed to the register directly.
    QTest::newRow("linhas em memória") << false;
}

void TstLegalKpPonto::falhaNoMeioDoAejPreservaArquivoAnterior()
{
    QFETCH(bool, doPosto);
    QTemporaryDir dir;
    const QString nome = dir.filePath("AEJ.txt");
    TKpPonto kp;
    kp.setPath(dir.path());
    // An AEJ with no records saves too; its bytes are the file that must survive.
    QVERIFY(kp.SaveFileTXT_AEJ(QStringLiteral("AEJ.txt")));
    const QByteArray anterior = LerBytes(nome);

    QByteArray linhas;
    // Each line is "05" padded to 229 characters plus CR LF, 231 bytes; 100 of them make 23 100
    // bytes, past the 4 KiB limit.
    for (int i = 0; i < 100; ++i) // 23 KiB
        linhas += QByteArray("05").leftJustified(229, ' ') + "\r\n";
    auto posto = std::make_shared<KpPonto_AEJ::TArquivoLinhasAEJ>();
    // The holder receives the bytes through Acrescentar, and the register is given the offset it
    // returned, the byte length and the line count.
    if (doPosto)
        kp.AEJ().Registro05().AcrescentarLinhas(posto, posto->Acrescentar(linhas), linhas.size(), 100);
    else
        kp.AEJ().Registro05().AcrescentarLinhas(linhas, 100);
    const QString msg = ErroComDiscoCheio([&] { kp.SaveFileTXT_AEJ(QStringLiteral("AEJ.txt")); });

    // The EFBIG text must survive either write path, with no "Unknown error" in place of the real
    // cause.
    QVERIFY2(msg.startsWith(QStringLiteral("Não foi possível gravar"))
                 && msg.contains(QString::fromLocal8Bit(std::strerror(EFBIG))) && !msg.contains(u"Unknown error"),
             qPrintable(msg));
    QCOMPARE(LerBytes(nome), anterior);
    QCOMPARE(Arquivos(dir.path()), QStringList({"AEJ.txt"}));
    // The 100 lines stay in the register for the retry.
    QCOMPARE(kp.AEJ().Registro05().Total(), 100);

    QVERIFY(kp.SaveFileTXT_AEJ(QStringLiteral("AEJ.txt")));
    // 102 lines: the hundred appended lines and two more that the writer produces itself.
    QCOMPARE(LinhasCrLf(LerBytes(nome)).size(), 102);
}

#include "tst_legal_kpponto.moc"
