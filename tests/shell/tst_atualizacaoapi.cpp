/*
 * Tests the updater client against a local HTTPS update simulator. init gives each test function
 * and data row a fresh simulator and a fresh updater folder. A test then publishes a program
 * version and an updater archive, runs TAtualizadorExecutavel or TDMAtualizacaoAPI with config(),
 * and checks several results: the downloads the simulator logged, the updater that was started
 * (each one notes its start in atualizador_iniciado.txt), the updaters left in the folder, and the
 * errors reported. The zip archives are built in memory with QuaZip, including ones with entries
 * the client must refuse.
 */
#include "core/base/errorlog.h"
#include "shell/arquivoinfo.h"
#include "shell/atualizacaoapi.h"
#include "shell/programa.h"
#include "simuladoratualizacao.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Path of a helper binary built for the update tests.
QString binario(const QString &nome)
{
    return QStringLiteral(PRX_BINARY_DIR "/tests/simulators/atualizacao/") + nome;
}

// Returns an empty array when the file cannot be opened, so a missing log or start file reads as
// empty.
QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// With link set, the entry is stored as a symbolic link whose data is its target path.
struct EntradaZip {
    QString nome;
    QByteArray dados;
    bool link = false;
};

// Builds the archive in memory and returns an empty array if the zip or any entry fails to open.
QByteArray criarZip(const QList<EntradaZip> &entradas)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        for (const EntradaZip &e : entradas) {
            QuaZipNewInfo info(e.nome);
            // The upper 16 bits of the external attributes carry the Unix mode: a symbolic link
            // when link is set, otherwise an executable regular file.
            info.externalAttr = (e.link ? 0120777u : 0100755u) << 16;
            QuaZipFile f(&zip);
            if (!f.open(QIODevice::WriteOnly, info))
                return {};
            f.write(e.dados);
            f.close();
        }
        zip.close();
    }
    return buffer.data();
}

// Lowercase hex SHA-256, used as the digest the server publishes.
QString sha(const QByteArray &dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TstAtualizacaoApi : public QObject
{
    Q_OBJECT
    QTemporaryDir m_raiz;
    // The simulator is replaced in every init, so each test row starts with no publications and an
    // empty request log.
    std::unique_ptr<SimuladorAtualizacao> m_sim;
    // Fresh per test: the folder where updaters are installed, downloaded and started.
    std::unique_ptr<QTemporaryDir> m_pasta;
    // A single PEM file path kept for the whole run; init rewrites its contents.
    QString m_ca;

    // An empty servidor means the simulator's address. Any other value is used as given, such as
    // the blank one modulo uses to mean no server.
    TConfiguracaoAtualizacao config(const QString &servidor = QString())
    {
        TConfiguracaoAtualizacao c;
        c.Servidor = servidor.isEmpty() ? m_sim->Endereco() : servidor;
        c.Usuario = QStringLiteral("tavinor");
        c.Senha = QStringLiteral("segredo");
        c.ArquivoCA = m_ca;
        c.Pasta = m_pasta->path();
        c.Executavel = binario(QStringLiteral("prx_programa_teste")); // version 70
        c.TempoConexaoMs = 3000;
        c.TempoLeituraMs = 5000;
        return c;
    }

    // Copies the test updater built for versao into the folder under nome.
    void instalar(int versao, const QString &nome = QStringLiteral("ProntivexAtualizacao"))
    {
        const QString destino = m_pasta->filePath(nome);
        QVERIFY(QFile::copy(binario(QStringLiteral("prx_atualizador_teste_%1").arg(versao)), destino));
    }

    void publicarPrograma(int versao)
    {
        m_sim->Publicar(QStringLiteral("ProntivexREP"), {{QStringLiteral("codprogramas"), 1},
                                                          {QStringLiteral("nomeprograma"), QStringLiteral("ProntivexREP")},
                                                          {QStringLiteral("versao"), versao}});
    }

    // The updater published with its archive (url and digest as the server gives them).
    void publicarAtualizador(int versao, const QByteArray &zip, const QString &url = QString(),
                             const QString &digesto = QString())
    {
        // The archive is served under a fixed name. A null url or digest is replaced by the
        // simulator's archive address or by the archive's real hash. An empty but non-null digest
        // is published as it is.
        m_sim->DefinirArquivo(QStringLiteral("ProntivexAtualizacao.zip"), zip);
        m_sim->Publicar(QStringLiteral("ProntivexAtualizacao"),
                        {{QStringLiteral("codprogramas"), 2},
                         {QStringLiteral("versao"), versao},
                         {QStringLiteral("url"), url.isEmpty() ? m_sim->Endereco() + QStringLiteral("arquivos/ProntivexAtualizacao.zip") : url},
                         {QStringLiteral("sha256"), digesto.isNull() ? sha(zip) : digesto}});
    }

    // A valid updater archive: the updater binary of that version plus one text file.
    QByteArray zipAtualizador(int versao)
    {
        return criarZip({{QStringLiteral("ProntivexAtualizacao"), ler(binario(QStringLiteral("prx_atualizador_teste_%1").arg(versao)))},
                         {QStringLiteral("leiame.txt"), "Atualizador"}});
    }

    // What the started updaters noted (one line per start).
    QStringList inicios() const
    {
        return QString::fromUtf8(ler(m_pasta->filePath(QStringLiteral("atualizador_iniciado.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Counts only GETs of served archives, so version queries do not count as downloads.
    int downloads() const
    {
        int n = 0;
        for (const auto &r : m_sim->Requisicoes())
            if (r.caminho.startsWith(QStringLiteral("/arquivos/")) && r.metodo == QLatin1String("GET"))
                ++n;
        return n;
    }

    // Lists the files whose product name marks them as updaters, as "name=version", in QDir's
    // default name order.
    QStringList atualizadoresNaPasta() const
    {
        QStringList r;
        for (const QFileInfo &f : QDir(m_pasta->path()).entryInfoList(QDir::Files))
            if (TArquivoInfo(f.absoluteFilePath()).ProductName() == QLatin1String("ProntivexAtualizacao"))
                r << f.fileName() + QLatin1Char('=') + QString::number(TArquivoInfo(f.absoluteFilePath()).Versao());
        return r;
    }

private Q_SLOTS:
    // The variable is set once for the whole run. init replaces this simulator before every test
    // function and data row.
    void initTestCase()
    {
        QVERIFY(m_raiz.isValid());
        qputenv("PRONTIVEX_HOME", m_raiz.path().toUtf8());
        SimuladorAtualizacao::Opcoes o;
        m_sim = std::make_unique<SimuladorAtualizacao>(o);
        QVERIFY(m_sim->Iniciar());
        m_ca = m_raiz.filePath(QStringLiteral("atualizacao.pem"));
        QFile f(m_ca);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_sim->CertificadoPem());
    }
    void init()
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        // The old simulator is destroyed before the new one starts.
        m_sim.reset();
        SimuladorAtualizacao::Opcoes o;
        m_sim = std::make_unique<SimuladorAtualizacao>(o);
        QVERIFY(m_sim->Iniciar());
        // Each new simulator's certificate is written over the same PEM file, so config() keeps
        // pointing at a valid CA.
        QFile f(m_ca);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_sim->CertificadoPem());
        // The error log is removed so a test reads only what it caused.
        QFile::remove(ArquivoLogErro());
    }

    void arquivoInfo()
    {
        const TArquivoInfo a12(binario(QStringLiteral("prx_atualizador_teste_12")));
        QCOMPARE(a12.ProductName(), QStringLiteral("ProntivexAtualizacao"));
        QCOMPARE(a12.CompanyName(), QStringLiteral("Tavinor"));
        QCOMPARE(a12.Versao(), 12);
        const TArquivoInfo p(binario(QStringLiteral("prx_programa_teste")));
        QCOMPARE(p.InternalName(), QStringLiteral("ProntivexREP"));
        QCOMPARE(p.Versao(), 70);
        QCOMPARE(p.Values(QStringLiteral("FileVersion")), QStringLiteral("70.1.0.0"));
        const TArquivoInfo programa(QStringLiteral(PRX_BINARY_DIR "/app/prontivexrep"));
        if (QFileInfo::exists(programa.Filename())) {
            QCOMPARE(programa.InternalName(), QStringLiteral("ProntivexREP"));
            QCOMPARE(programa.Versao(), 70);
        }
        // The PEM file carries no version data, and a file that does not exist reads as version 0.
        QCOMPARE(TArquivoInfo(m_ca).TemVersao(), false);
        QCOMPARE(TArquivoInfo(m_pasta->filePath(QStringLiteral("nada"))).Versao(), 0);
        // Product names lose their spaces, and both spellings of the NFCE name map to the PDV
        // product.
        QCOMPARE(MapearNomeProduto(QStringLiteral("Prontivex Retaguarda")), QStringLiteral("ProntivexRetaguarda"));
        QCOMPARE(MapearNomeProduto(QStringLiteral("ProntivexNFCE")), QStringLiteral("ProntivexPDV"));
        QCOMPARE(MapearNomeProduto(QStringLiteral("ProntivexNFCe")), QStringLiteral("ProntivexPDV"));
        QCOMPARE(MapearNomeProduto(QStringLiteral("ProntivexAtualizacao")), QStringLiteral("ProntivexAtualizacao"));
    }

    // What getversao answers, and everything that gives nothing.
    void consultarVersao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("versao"); // 0: nothing
        QTest::newRow("publicado") << "ok" << 71;
        QTest::newRow("senha errada") << "senha" << 0;
        QTest::newRow("JSON ruim") << "json" << 0;
        QTest::newRow("corpo vazio") << "vazio" << 0;
        QTest::newRow("projeto desconhecido") << "404" << 0;
        QTest::newRow("fora do ar") << "fora" << 0;
        QTest::newRow("texto que nao e objeto") << "lista" << 0;
    }
    void consultarVersao()
    {
        QFETCH(QString, caso);
        QFETCH(int, versao);
        // Published under a name with a space. The 404 case asks for another project instead.
        m_sim->Publicar(QStringLiteral("Prontivex REP"), {{QStringLiteral("versao"), 71}, {QStringLiteral("url"), QStringLiteral("https://x/y.zip")},
                                                          {QStringLiteral("obs"), QStringLiteral("Ação")}});
        TConfiguracaoAtualizacao c = config();
        if (caso == QLatin1String("senha"))
            c.Senha = QStringLiteral("errada");
        else if (caso == QLatin1String("json"))
            m_sim->ForcarResposta(200, "{\"versao\": 71");
        else if (caso == QLatin1String("vazio"))
            m_sim->ForcarResposta(200, "");
        else if (caso == QLatin1String("lista"))
            m_sim->ForcarResposta(200, "[{\"versao\": 71}]");
        else if (caso == QLatin1String("fora"))
            m_sim->Parar();
        // Each failing case must give no result and exactly one error. For example, the "json" row
        // gets the truncated body "{\"versao\": 71", so p is empty and versao is expected as 0.
        std::atomic<bool> forcado{false};
        TAtualizadorExecutavel a(c, forcado);
        const auto p = a.ConsultarVersao(caso == QLatin1String("404") ? QStringLiteral("Outro") : QStringLiteral("Prontivex REP"));
        QCOMPARE(p ? p->Versao : 0, versao);
        if (p) {
            QCOMPARE(p->Url, QStringLiteral("https://x/y.zip"));
            QCOMPARE(p->Obs, QStringLiteral("Ação"));
            QVERIFY(a.Erros.isEmpty());
            QCOMPARE(m_sim->Requisicoes().first().projeto, QStringLiteral("Prontivex REP"));
        } else {
            QCOMPARE(a.Erros.size(), 1);
            // The reported error must not contain the configured password.
            QVERIFY(!a.Erros.first().contains(QStringLiteral("segredo")));
        }
        // An empty project name never yields a version.
        QVERIFY(!a.ConsultarVersao(QString()));
    }

    // One check from start to end, against the answers of the update server.
    void verificacao_data()
    {
        QTest::addColumn<int>("publicado");       // the program's published version (the running one is 70)
        QTest::addColumn<QString>("instalados");  // updaters in the folder: versions, "14c" a copy
        QTest::addColumn<QString>("arquivo");     // what is published for the updater
        QTest::addColumn<QString>("iniciado");    // the updater started: its version, "" none
        QTest::addColumn<int>("baixados");
        QTest::addColumn<QString>("restantes");   // updaters left in the folder
        QTest::addColumn<QString>("log");         // part of the error log, "" for an empty log

        QTest::newRow("mesma versao") << 70 << "14" << "bom" << "" << 0 << "ProntivexAtualizacao=14" << "";
        QTest::newRow("versao mais nova, atualizador em dia") << 71 << "14" << "bom" << "14" << 0 << "ProntivexAtualizacao=14" << "";
        QTest::newRow("sem atualizador") << 71 << "" << "bom" << "14" << 1 << "ProntivexAtualizacao=14" << "";
        QTest::newRow("atualizador velho") << 71 << "12" << "bom" << "14" << 1 << "ProntivexAtualizacao=14" << "";
        QTest::newRow("dois atualizadores") << 71 << "14,14c" << "bom" << "14" << 1
                                            << "ProntivexAtualizacao=14,ProntivexAtualizacao_copia=14" << "";
        QTest::newRow("arquivo que nao e zip") << 71 << "12" << "ruim" << "" << 1 << "ProntivexAtualizacao=12"
                                               << "não é um zip válido";
        QTest::newRow("SHA-256 diferente") << 71 << "12" << "sha" << "" << 1 << "ProntivexAtualizacao=12" << "SHA-256";
        QTest::newRow("sem SHA-256") << 71 << "12" << "semsha" << "12" << 0 << "ProntivexAtualizacao=12"
                                     << "não informou o SHA-256";
        QTest::newRow("endereco http") << 71 << "12" << "http" << "12" << 0 << "ProntivexAtualizacao=12" << "não é HTTPS";
        QTest::newRow("outro host") << 71 << "12" << "host" << "12" << 0 << "ProntivexAtualizacao=12"
                                    << "não é do servidor de atualização";
        QTest::newRow("entrada com ..") << 71 << "12" << "pai" << "" << 1 << "ProntivexAtualizacao=12" << "../fora";
        QTest::newRow("entrada absoluta") << 71 << "12" << "absoluto" << "" << 1 << "ProntivexAtualizacao=12" << "entrada recusada";
        QTest::newRow("entrada link") << 71 << "12" << "link" << "" << 1 << "ProntivexAtualizacao=12" << "entrada recusada";
        QTest::newRow("arquivo inexistente") << 71 << "12" << "404" << "" << 1 << "ProntivexAtualizacao=12" << "404";
    }
    void verificacao()
    {
        QFETCH(int, publicado);
        QFETCH(QString, instalados);
        QFETCH(QString, arquivo);
        QFETCH(QString, iniciado);
        QFETCH(int, baixados);
        QFETCH(QString, restantes);
        QFETCH(QString, log);

        // Each item is a two-digit version, with a trailing "c" for a copy under another name. So
        // "14,14c" installs version 14 twice: once as the updater and once as its copy.
        for (const QString &v : instalados.split(QLatin1Char(','), Qt::SkipEmptyParts))
            instalar(v.left(2).toInt(), v.endsWith(QLatin1Char('c')) ? QStringLiteral("ProntivexAtualizacao_copia")
                                                                     : QStringLiteral("ProntivexAtualizacao"));
        publicarPrograma(publicado);
        const QByteArray bom = zipAtualizador(14);
        const QString url = m_sim->Endereco() + QStringLiteral("arquivos/ProntivexAtualizacao.zip");
        // Chooses what the server publishes for updater 14. It can be a good archive, bytes that
        // are not a zip, a wrong or empty digest, an http address, the same server named
        // localhost, entries that climb out of the folder, an absolute entry path, a symbolic
        // link, or an address that does not exist.
        if (arquivo == QLatin1String("bom"))
            publicarAtualizador(14, bom);
        else if (arquivo == QLatin1String("ruim"))
            publicarAtualizador(14, "isto nao e um zip");
        else if (arquivo == QLatin1String("sha"))
            publicarAtualizador(14, bom, QString(), sha("outro"));
        else if (arquivo == QLatin1String("semsha"))
            publicarAtualizador(14, bom, QString(), QStringLiteral(""));
        else if (arquivo == QLatin1String("http"))
            publicarAtualizador(14, bom, QString(url).replace(QStringLiteral("https:"), QStringLiteral("http:")));
        else if (arquivo == QLatin1String("host"))
            publicarAtualizador(14, bom, QString(url).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")));
        else if (arquivo == QLatin1String("pai"))
            publicarAtualizador(14, criarZip({{QStringLiteral("ProntivexAtualizacao"), ler(binario(QStringLiteral("prx_atualizador_teste_14")))},
                                              {QStringLiteral("../fora.txt"), "fora"}}));
        else if (arquivo == QLatin1String("absoluto"))
            publicarAtualizador(14, criarZip({{m_pasta->filePath(QStringLiteral("sub/../../absoluto.txt")), "x"}}));
        else if (arquivo == QLatin1String("link"))
            publicarAtualizador(14, criarZip({{QStringLiteral("ProntivexAtualizacao"), "/bin/sh", true}}));
        else if (arquivo == QLatin1String("404"))
            publicarAtualizador(14, bom, m_sim->Endereco() + QStringLiteral("arquivos/Outro.zip"));

        std::atomic<bool> forcado{false};
        TAtualizadorExecutavel a(config(), forcado);
        // The updater is run only when the check finds a newer program.
        if (a.SistemaPossuiAtualizacao())
            a.ExecutarAtualizador();

        // The updater is a separate process that writes its start file, so the count is retried
        // until it holds or times out.
        QTRY_COMPARE(inicios().size(), iniciado.isEmpty() ? 0 : 1);
        if (!iniciado.isEmpty())
            QCOMPARE(inicios().first(), QStringLiteral("ProntivexAtualizacao %1.0.0.0").arg(iniciado));
        QCOMPARE(a.Iniciado.isEmpty(), iniciado.isEmpty());
        QCOMPARE(downloads(), baixados);
        QCOMPARE(atualizadoresNaPasta().join(QLatin1Char(',')), restantes);
        // Neither the downloaded archive nor any file from a refused entry may be left behind,
        // inside or beside the folder.
        QVERIFY(!QFile::exists(m_pasta->filePath(QStringLiteral("ProntivexAtualizacao.zip"))));
        QVERIFY(!QFile::exists(QFileInfo(m_pasta->path()).dir().filePath(QStringLiteral("fora.txt"))));
        QVERIFY(!QFile::exists(m_pasta->filePath(QStringLiteral("absoluto.txt"))));
        if (log.isEmpty())
            QVERIFY2(a.Erros.isEmpty(), qPrintable(a.Erros.join(QLatin1Char('|'))));
        else
            QVERIFY2(a.Erros.join(QLatin1Char('|')).contains(log), qPrintable(a.Erros.join(QLatin1Char('|'))));
        // a started updater may run from its file: nothing was left writable by others
        for (const QFileInfo &f : QDir(m_pasta->path()).entryInfoList(QDir::Files))
            QVERIFY(!(f.permissions() & (QFileDevice::WriteOther | QFileDevice::WriteGroup)) || f.fileName().endsWith(QStringLiteral(".txt")));
    }

    // An updater of version 12 while the server also publishes 12: one download in the run,
    // and the next check starts the installed one.
    void downloadForcadoUmaVez()
    {
        // The installed version equals the published one, and both are below a newer program.
        instalar(12);
        publicarPrograma(71);
        publicarAtualizador(12, zipAtualizador(12));
        std::atomic<bool> forcado{false};
        for (int i = 0; i < 2; ++i) {
            TAtualizadorExecutavel a(config(), forcado);
            QVERIFY(a.SistemaPossuiAtualizacao());
            a.ExecutarAtualizador();
            QVERIFY(!a.Iniciado.isEmpty());
        }
        QTRY_COMPARE(inicios().size(), 2);
        QCOMPARE(downloads(), 1);
        // Both runs share forcado. The first run downloads the archive and sets forcado, so the
        // second run starts the installed updater without downloading: 1 download, 2 starts.
        QVERIFY(forcado);
    }

    // The old updater moved aside takes the next free suffix, and comes back.
    void renomearERestaurar()
    {
        instalar(12);
        // The base name and its "_1" form already exist, so the old updater must move to "_2".
        const QString base = m_pasta->filePath(QStringLiteral("ProntivexAtualizacao_ProntivexAtualizacao_12"));
        for (const QString &n : {base, base + QStringLiteral("_1")}) {
            QFile f(n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        std::atomic<bool> forcado{false};
        TAtualizadorExecutavel a(config(), forcado);
        const QString novo = a.LocalizarAtualizador(QStringLiteral("ProntivexAtualizacao"));
        QCOMPARE(novo, base + QStringLiteral("_2"));
        // Locating the updater moves the installed one away from its usual name.
        QVERIFY(!QFile::exists(m_pasta->filePath(QStringLiteral("ProntivexAtualizacao"))));
        QVERIFY(a.RestaurarAtualizadorAntigo(novo));
        QCOMPARE(TArquivoInfo(m_pasta->filePath(QStringLiteral("ProntivexAtualizacao"))).Versao(), 12);
        // Restoring from the usual name itself fails.
        QVERIFY(!a.RestaurarAtualizadorAntigo(m_pasta->filePath(QStringLiteral("ProntivexAtualizacao"))));
    }

    // The module runs the check on its own thread, logs what went wrong and reports the end;
    // with no server set nothing is asked at all.
    void modulo()
    {
        // A blank server counts as no server: Verificar refuses and the simulator gets no request
        // at all.
        TDMAtualizacaoAPI desligado(config(QStringLiteral(" ")));
        QVERIFY(!desligado.Verificar());
        QVERIFY(m_sim->Requisicoes().isEmpty());

        instalar(12);
        publicarPrograma(71);
        // An archive that is not a zip makes the module's download fail after it starts.
        publicarAtualizador(14, "isto nao e um zip");
        TDMAtualizacaoAPI dm(config());
        QSignalSpy fim(&dm, &TDMAtualizacaoAPI::Concluido);
        QSignalSpy inicio(&dm, &TDMAtualizacaoAPI::DownloadIniciado);
        QVERIFY(dm.Verificar());
        // Waits up to 30 s for the module's thread to finish.
        QVERIFY(dm.Aguardar(30000));
        QCOMPARE(fim.size(), 1);
        // Concluido carries an empty string at the end of this run, even though the download
        // failed.
        QCOMPARE(fim.first().first().toString(), QString());
        QCOMPARE(inicio.size(), 1);
        QCOMPARE(inicio.first().first().toString(), QStringLiteral("ProntivexAtualizacao.zip"));
        // 17 is the length of "isto nao e um zip", the bytes served as the archive.
        QCOMPARE(inicio.first().at(1).toLongLong(), qint64(17));
        const QString log = QString::fromUtf8(ler(ArquivoLogErro()));
        QVERIFY2(log.contains(QStringLiteral("não é um zip válido")), qPrintable(log));
        // The log records the zip failure but never the configured password.
        QVERIFY(!log.contains(QStringLiteral("segredo")));
    }
};

// A non-GUI application object suffices here, since no widget is shown.
QTEST_GUILESS_MAIN(TstAtualizacaoApi)
#include "tst_atualizacaoapi.moc"
