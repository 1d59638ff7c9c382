#include "core/base/datafolder.h"
#include "core/base/errorlog.h"
#include "prompts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TstErrorLog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QByteArray lerLog() const
    {
        QFile f(ArquivoLogErro());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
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
            old.write("velho");
            QFile f(log);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(tamanho));
        }
        GravarLogErroFuncao(QStringLiteral("Rotina"), QStringLiteral("erro"));
        if (rotaciona) {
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
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("mensagem ao usuário")});
        QCOMPARE(prompts.alertas.first().tipo, TAPressioneESC);
        QDir(log).removeRecursively();
    }

    void messageShownAfterBlockWritten()
    {
        PromptRecorder prompts;
        QByteArray noMomento;
        DefinirRespondedorAlerta([&](const QString &, TTipoAlerta, const QString &, const QString &) -> std::optional<bool> {
            noMomento = lerLog();
            return false;
        });
        GravarLogErro(QStringLiteral("M"), QString(), QString(), QStringLiteral("visto"), true);
        QVERIFY(noMomento.endsWith(QByteArray(70, '-') + "\r\n"));
        QVERIFY(noMomento.contains("Erro        : visto"));
    }
};

QTEST_MAIN(TstErrorLog)
#include "tst_errorlog.moc"
