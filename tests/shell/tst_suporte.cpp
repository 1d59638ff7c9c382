/*
 * Tests AbrirSuporte end to end against a loopback HTTP server. Each case writes a [suporte]
 * section to padroes.ini in a temporary PRONTIVEX_HOME, points its url at the server and sets the
 * expected SHA-256, then checks the downloads, the alerts recorded by PromptRecorder and the
 * processes the tool starts. The "tool" is a shell script that appends its pid to pids.txt, so
 * pids() and vivo() tell which copies ran and whether they still run. The cases share the
 * downloaded file, pids.txt and the request counter, and Qt Test runs them in declaration order,
 * so each case starts from the state the previous one left.
 */
#include "common/prompts.h"
#include "common/servidorhttp.h"
#include "core/base/padroes.h"
#include "core/base/processos.h"
#include "core/ui/suporte.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


// Running: present and not a zombie (nobody may be reaping orphans here).
bool vivo(int pid)
{
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // The command name in parentheses may itself hold spaces or ')', so the state letter is found
    // two characters past the last ')'. In "123 (sh) S 1 ..." it is the 'S'; a 'Z' means the
    // process exited but was not reaped.
    const qsizetype fim = stat.lastIndexOf(')');
    return fim > 0 && fim + 2 < stat.size() && stat.at(fim + 2) != 'Z';
}

class TstSuporte : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void baixaConfereEInicia();
    void naPastaNaoBaixaEEncerraACopiaAnterior();
    void digestoDiferenteNaoExecuta();
    void downloadFalhoAvisa();
    void encerraSoProcessosDoUsuario();

private:
    void configurar(const QString &sha256, const QString &caminhoUrl = "/uploads/fileLink/vxDesk.exe");
    QList<int> pids() const;

    QTemporaryDir m_home;
    ServidorHttp m_servidor;
    int m_porta = 0;
    std::atomic<int> m_pedidos{0};
    QByteArray m_script;
    QString m_digesto;
};

void TstSuporte::initTestCase()
{
    // Points the code under test at the temporary folder, so padroes.ini, the download and
    // pids.txt all live there and vanish with m_home.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    // The "tool": writes its pid and stays running until it is ended.
    m_script = QString("#!/bin/sh\necho $$ >> '%1'\nwhile :; do sleep 0.2; done\n").arg(m_home.filePath("pids.txt")).toUtf8();
    // Hex digest of the exact bytes served; configurar writes this value as sha256 for the cases
    // that expect a match.
    m_digesto = QString::fromLatin1(QCryptographicHash::hash(m_script, QCryptographicHash::Sha256).toHex());
    m_servidor.responder = [this](const QByteArray &caminho) -> std::pair<int, QByteArray> {
        // Counts every request, 404 replies included; later cases compare the running total.
        ++m_pedidos;
        if (caminho == "/uploads/fileLink/vxDesk.exe")
            return {200, m_script};
        return {404, "nao encontrado"};
    };
    m_porta = m_servidor.iniciar();
    QVERIFY(m_porta > 0);
}

void TstSuporte::cleanupTestCase()
{
    // Ends any copy of the tool still running when a case stopped before ending it itself.
    EncerrarProcesso("vxDesk.exe");
    m_servidor.parar();
}

void TstSuporte::configurar(const QString &sha256, const QString &caminhoUrl)
{
    QFile f(m_home.filePath("padroes.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QString("[suporte]\narquivo=vxDesk.exe\nurl=http://127.0.0.1:%1%2\nsha256=%3\n")
                .arg(m_porta).arg(caminhoUrl, sha256).toUtf8());
    f.close();
    RecarregarPadroes();
}

QList<int> TstSuporte::pids() const
{
    // One pid per line in start order, with blank lines skipped; the list is empty while the file
    // does not exist yet.
    QList<int> l;
    QFile f(m_home.filePath("pids.txt"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (!linha.trimmed().isEmpty())
                l << linha.trimmed().toInt();
    return l;
}

void TstSuporte::baixaConfereEInicia()
{
    configurar(m_digesto);
    PromptRecorder prompts;
    AbrirSuporte();
    QVERIFY2(prompts.alertas.isEmpty(), qPrintable(prompts.ultimo()));
    // First request of the run: the file was not in the folder, so it had to be downloaded.
    QCOMPARE(m_pedidos.load(), 1);
    QVERIFY(QFile::exists(m_home.filePath("vxDesk.exe")));
    QTRY_COMPARE(pids().size(), 1);
    QVERIFY(vivo(pids().first()));
}

void TstSuporte::naPastaNaoBaixaEEncerraACopiaAnterior()
{
    configurar(m_digesto);
    // Relies on the copy started by the previous case still running.
    QTRY_COMPARE(pids().size(), 1);
    const int anterior = pids().first();
    PromptRecorder prompts;
    AbrirSuporte();
    QVERIFY(prompts.alertas.isEmpty());
    // The total stays at one: the file already in the folder is expected to run without a new
    // download.
    QCOMPARE(m_pedidos.load(), 1);
    QTRY_COMPARE(pids().size(), 2);
    QTRY_VERIFY(!vivo(anterior));
    QVERIFY(vivo(pids().last()));
    // The name is passed in upper case, so the test expects the match to ignore case.
    QVERIFY(EncerrarProcesso("VXDESK.EXE"));
    QTRY_VERIFY(!vivo(pids().last()));
}

void TstSuporte::digestoDiferenteNaoExecuta()
{
    // The tool in the folder no longer matches: it is not started.
    configurar(QString(64, QLatin1Char('0')));
    const int antes = pids().size();
    PromptRecorder prompts;
    AbrirSuporte();
    // The user reads the tool's name, not a Windows file name.
    QCOMPARE(prompts.ultimo(), QString("A ferramenta de suporte (vxDesk) não confere com a versão esperada e não foi executada."));
    // A download that does not match is not even kept.
    QVERIFY(QFile::remove(m_home.filePath("vxDesk.exe")));
    prompts.limpar();
    AbrirSuporte();
    QCOMPARE(m_pedidos.load(), 2);
    QVERIFY(!QFile::exists(m_home.filePath("vxDesk.exe")));
    QVERIFY(prompts.ultimo().startsWith("Não foi possível obter a ferramenta de suporte"));
    QCOMPARE(pids().size(), antes);
}

void TstSuporte::downloadFalhoAvisa()
{
    configurar(m_digesto, "/nao/existe");
    PromptRecorder prompts;
    AbrirSuporte();
    // Relies on the previous case leaving no file, so the file's absence shows nothing was saved
    // from the failed download.
    QVERIFY(!QFile::exists(m_home.filePath("vxDesk.exe")));
    QCOMPARE(prompts.alertas.size(), 1);
    QCOMPARE(prompts.ultimo(), QString("Não foi possível obter a ferramenta de suporte (vxDesk)."));
}

void TstSuporte::encerraSoProcessosDoUsuario()
{
    // Another user's process of the same name is none of our business.
    if (geteuid() != 0)
        QSKIP("needs root to start a process as another user");
    // Copying /bin/sleep under a unique name means EncerrarProcesso can match only the two
    // processes started here.
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    // The folder and the copy are made readable and executable by others, so the child that drops
    // to another user can still run it.
    QFile::setPermissions(pasta.path(), QFile::permissions(pasta.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    const QString exe = pasta.filePath("prxalheio");
    QVERIFY(QFile::copy("/bin/sleep", exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOther | QFileDevice::ReadOther);

    QProcess alheio;
    alheio.setChildProcessModifier([] {
        // nobody/nogroup
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(127);
    });
    alheio.start(exe, {"30"});
    QVERIFY(alheio.waitForStarted());
    QProcess proprio;
    proprio.start(exe, {"30"});
    QVERIFY(proprio.waitForStarted());

    QVERIFY(EncerrarProcesso("prxalheio"));
    QVERIFY(proprio.waitForFinished(5000));
    // Started first, so signalled first if it were a target.
    const bool alheioVivo = vivo(int(alheio.processId()));
    // The result is read before killing and checked afterwards, so the child is ended even when
    // the check fails.
    alheio.kill();
    alheio.waitForFinished();
    QVERIFY(alheioVivo);
}

QTEST_GUILESS_MAIN(TstSuporte)
#include "tst_suporte.moc"
