/*
 * Tests the error log and the private-file helpers with the data folder moved to a temporary
 * directory and the log file removed before each test. Blocks written by GravarLogErro are
 * compared byte for byte with a fixture once the timestamp is masked. Other tests cover rotation
 * at the 20 MiB mark, the screenshot line, a log that cannot be opened, owner-only modes on files
 * and folders, and the order of writing the block and showing the message.
 */
#include "core/base/datafolder.h"
#include "core/base/errorlog.h"
#include "prompts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSaveFile>
#include <QtTest>

#include <sys/stat.h>

class TstErrorLog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Returns the permission bits, setuid, setgid and sticky included, or -1 when stat fails, so a
    // missing file never matches an expected mode.
    static int modo(const QString &caminho)
    {
        struct stat st;
        return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    QByteArray lerLog() const
    {
        QFile f(ArquivoLogErro());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces each timestamp after "Data / Hora : " with a fixed marker, so a run at any moment
    // can match the fixture.
    static QByteArray semDataHora(QByteArray b)
    {
        static const QRegularExpression re(QStringLiteral("Data / Hora : \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
        return QString::fromUtf8(b).replace(re, QStringLiteral("Data / Hora : <agora>")).toUtf8();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
    }
    // QTest runs init before every test function, so each starts without a log file.
    void init() { QFile::remove(ArquivoLogErro()); }

    void dataFolderFollowsEnvironment()
    {
        QCOMPARE(PastaDados(), QDir(m_dir.path()).absolutePath());
        QCOMPARE(CaminhoDados(QStringLiteral("AFD")), m_dir.path() + QStringLiteral("/AFD"));
    }

    void blockMatchesFixtureByteForByte()
    {
        GravarLogErro(QStringLiteral("FCadastroPadrao"), QStringLiteral("Geral"), QStringLiteral("Gravar"),
                      QStringLiteral("Falha na gravação\r\nSegunda linha"));
        // A blank module and empty or space-padded arguments test how the block renders them; the
        // fixture holds the expected bytes.
        GravarLogErro(QStringLiteral("   "), QString(), QStringLiteral(" ComBrancos"), QStringLiteral("Outro erro"));
        QFile fixture(QStringLiteral(PRX_FIXTURES_DIR "/core/errorlog-two-blocks.txt"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QCOMPARE(semDataHora(lerLog()), fixture.readAll());
        QVERIFY(QDir(CaminhoDados(QStringLiteral("LOG"))).exists());
    }

    void rotation_data()
    {
        QTest::addColumn<qint64>("tamanho");
        QTest::addColumn<bool>("rotaciona");
        // 20 MiB is 20 × 1048576 = 20971520 bytes. At that size the next write rotates the log,
        // while one byte less does not.
        QTest::newRow("one byte below 20 MiB") << qint64(20971519) << false;
        QTest::newRow("exactly 20 MiB") << qint64(20971520) << true;
    }
    void rotation()
    {
        QFETCH(qint64, tamanho);
        QFETCH(bool, rotaciona);
        const QString log = ArquivoLogErro();
        const QString antigo = log + QStringLiteral(".1");
        {
            QFile old(antigo);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // A five-byte .1 shows whether rotation replaced the older copy.
            old.write("velho");
            QFile f(log);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize sets the size without writing any data.
            QVERIFY(f.resize(tamanho));
        }
        GravarLogErroFuncao(QStringLiteral("Rotina"), QStringLiteral("erro"));
        if (rotaciona) {
            // When rotated, the full log became .1, replacing the old one, and the new log holds
            // only the fresh block. Otherwise .1 is untouched and the block was appended.
            QCOMPARE(QFileInfo(antigo).size(), tamanho);
            QVERIFY(QFileInfo(log).size() < 1000);
        } else {
            QCOMPARE(QFileInfo(antigo).size(), qint64(5));
            QVERIFY(QFileInfo(log).size() > tamanho);
        }
        QFile::remove(antigo);
    }

    void screenshotLineOnlyWhenSaved()
    {
        // The last argument asks for a screenshot. The Foto line is checked only when present, and
        // then the file it names must exist.
        GravarLogErro(QStringLiteral("ConexaoBanco"), QString(), QString(), QStringLiteral("x"), false, true);
        const QString texto = QString::fromUtf8(lerLog());
        const QRegularExpression foto(QStringLiteral("Foto        : (.*LOG/ConexaoBanco_\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d\\.bmp)\r\n"));
        const auto m = foto.match(texto);
        if (m.hasMatch())
            QVERIFY(QFile::exists(m.captured(1)));
        QVERIFY(texto.contains(QStringLiteral("Erro        : x\r\n")));
    }

    void unwritableLogDoesNotThrowAndStillShowsMessage()
    {
        const QString log = ArquivoLogErro();
        QDir().mkpath(log); // a folder where the file should be: the open fails
        PromptRecorder prompts;
        GravarLogErro(QStringLiteral("M"), QString(), QString(), QStringLiteral("mensagem ao usuário"), true);
        // Even with the log unwritable the message reaches the user, once, as a press-ESC alert.
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("mensagem ao usuário")});
        QCOMPARE(prompts.alertas.first().tipo, TAPressioneESC);
        QDir(log).removeRecursively();
    }

    // The log, its LOG folder and whatever else the program writes there hold PIS, CPF and
    // pictures of the screen: owner-only, whatever the umask, and also when an older version
    // left them readable. The data folder itself may only be passed through by others.
    void privateFilesAndFolders()
    {
        // With umask 0 nothing masks the modes the code sets, so every owner-only mode below comes
        // from the code itself.
        const mode_t umaskAnterior = ::umask(0);
        const QString novaPasta = m_dir.filePath(QStringLiteral("nova/dados"));
        qputenv("PRONTIVEX_HOME", novaPasta.toUtf8());
        QCOMPARE(PastaDados(), novaPasta);
        // A data folder created from scratch gets 0711: others may pass through it but not list
        // it.
        const int modoPastaNova = modo(novaPasta);

        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        const QString log = ArquivoLogErro();
        const QString pastaLog = CaminhoDados(QStringLiteral("LOG"));
        QDir().mkpath(pastaLog);
        for (const QString &antigo : {log, log + QStringLiteral(".1")}) {
            QFile f(antigo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Sets older, readable modes of 0755 and 0644; the next log write must bring them to 0700
        // and 0600.
        for (const QString &c : {pastaLog, log, log + QStringLiteral(".1")})
            QVERIFY(::chmod(QFile::encodeName(c).constData(), QFileInfo(c).isDir() ? 0755 : 0644) == 0);
        GravarLogErro(QStringLiteral("M"), QString(), QString(), QStringLiteral("erro"));

        // Private from the first byte: the mode is right before anything is written.
        QFile novo(CaminhoDados(QStringLiteral("novo.txt")));
        QVERIFY(AbrirArquivoPrivado(novo, QIODevice::WriteOnly));
        // Read while the file is still open and empty, so the mode was set at creation and not
        // afterwards.
        const int modoNovo = modo(novo.fileName());
        novo.close();
        QFile existente(CaminhoDados(QStringLiteral("existente.txt")));
        QVERIFY(existente.open(QIODevice::WriteOnly));
        existente.close();
        QVERIFY(::chmod(QFile::encodeName(existente.fileName()).constData(), 0664) == 0);
        QVERIFY(AbrirArquivoPrivado(existente, QIODevice::WriteOnly | QIODevice::Append));
        const int modoExistente = modo(existente.fileName());
        existente.close();
        // Creates both AFD and AFD/2025, each with mode 0700, and returns the full path.
        const QString afd = CriarPastaPrivada(QStringLiteral("AFD/2025"));
        // Whole-file writes (AFD downloads, legal files, entity files): owner-only when they
        // appear, also over a file an older version left readable.
        QList<int> modosGravacao;
        // The second round starts from the 0644 file the first one left, which the commit
        // replaces.
        for (int vez = 0; vez < 2; ++vez) {
            QSaveFile g(CaminhoDados(QStringLiteral("AFD/2025/afd.txt")));
            QVERIFY(AbrirGravacaoPrivada(g));
            g.write("0000000011...");
            QVERIFY(g.commit());
            modosGravacao << modo(g.fileName());
            QVERIFY(::chmod(QFile::encodeName(g.fileName()).constData(), 0644) == 0);
        }
        ::umask(umaskAnterior);
        QCOMPARE(modosGravacao, QList<int>({0600, 0600}));

        QCOMPARE(modoPastaNova, 0711);
        QCOMPARE(modo(pastaLog), 0700);
        QCOMPARE(modo(log), 0600);
        QCOMPARE(modo(log + QStringLiteral(".1")), 0600);
        QCOMPARE(modoNovo, 0600);
        QCOMPARE(modoExistente, 0600);
        QCOMPARE(afd, CaminhoDados(QStringLiteral("AFD/2025")));
        QCOMPARE(modo(afd), 0700);
        QCOMPARE(modo(CaminhoDados(QStringLiteral("AFD"))), 0700);
        QVERIFY(lerLog().contains("Erro        : erro"));
        QFile::remove(log + QStringLiteral(".1"));
    }

    void messageShownAfterBlockWritten()
    {
        PromptRecorder prompts;
        QByteArray noMomento;
        // Replaces the alert with a callback that reads the log at the moment the message would be
        // shown.
        DefinirRespondedorAlerta([&](const QString &, TTipoAlerta, const QString &, const QString &) -> std::optional<bool> {
            noMomento = lerLog();
            return false;
        });
        GravarLogErro(QStringLiteral("M"), QString(), QString(), QStringLiteral("visto"), true);
        // At that moment the block is complete, down to its closing line of 70 dashes, so the
        // message comes after the write.
        QVERIFY(noMomento.endsWith(QByteArray(70, '-') + "\r\n"));
        QVERIFY(noMomento.contains("Erro        : visto"));
    }
};

QTEST_MAIN(TstErrorLog)
#include "tst_errorlog.moc"
