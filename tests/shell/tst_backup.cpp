/*
 * Tests the backup path of the shell: turning a company name into file names, the one-entry
 * compressed container written by CompactarArquivosBackup, the pg_dump argument list, and
 * EfetuarCopiaSeguranca run end to end against the test database. Helpers in the anonymous
 * namespace read a .Bkp back by inflating it with zlib and walking its fields, so the tests check
 * bytes rather than the writer's own view of them. The fixture points PRONTIVEX_HOME at a
 * temporary directory for the whole run. Before every test, init clears the error log, the
 * file-dialog responder and the BACKUP folder, so no test sees files or answers left by another.
 */
#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/ui/arquivos.h"
#include "shell/backup.h"
#include "shell/copiaseguranca.h"
#include "shell/acoes/acoes.h"
#include "shell/principal/principal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <zlib.h>

namespace {

// Inflates a complete zlib stream in 64 KiB steps; each pass appends exactly the bytes inflate
// produced, the buffer size minus avail_out. The loop stops on the first result other than Z_OK:
// Z_STREAM_END, an error, or Z_BUF_ERROR when input ends early. Only a stream that reached its end
// is returned; anything else yields an empty array, which lerBkp rejects by its size check.
QByteArray inflar(const QByteArray &dados)
{
    QByteArray r;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    // zlib declares next_in as non-const, hence the const_cast; inflate only reads through it.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = uInt(dados.size());
    char buf[65536];
    int ret = Z_OK;
    while (ret == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof buf;
        ret = inflate(&z, Z_NO_FLUSH);
        r.append(buf, int(sizeof buf - z.avail_out));
    }
    inflateEnd(&z);
    return ret == Z_STREAM_END ? r : QByteArray();
}

// A missing file and an empty one both give an empty array, so callers cannot tell them apart.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads four bytes at pos as an unsigned little-endian value, lowest byte first: bytes 01 02 00 00
// give 0x0201 = 513. Each byte goes through uchar so values above 0x7F are not sign-extended. The
// caller must keep pos + 3 inside b.
quint32 u32(const QByteArray &b, int pos)
{
    return quint32(uchar(b[pos])) | quint32(uchar(b[pos + 1])) << 8 | quint32(uchar(b[pos + 2])) << 16
           | quint32(uchar(b[pos + 3])) << 24;
}

// The .Bkp layout read back: the single file's name bytes and contents.
struct Bkp {
    // Set only when the fields use up the inflated stream exactly, with the closing zero byte
    // last.
    bool ok = false;
    // First word of the stream: the number of entries, which every test here expects to be 1.
    quint32 quantidade = 0;
    // Second word: the name length, which the tests compare with the name's count of UTF-16 units,
    // while nome holds that many raw bytes.
    quint32 tamanhoNome = 0;
    QByteArray nome;
    QByteArray conteudo;
};
// Walks the inflated layout: count (4 bytes), name length n (4), n name bytes, content length m
// (4), m content bytes, then one zero byte. For a 5-letter name and 3 content bytes, pos ends at
// 8+5+4+3 = 20 and the stream must be 21 bytes long.
Bkp lerBkp(const QString &caminho)
{
    Bkp r;
    const QByteArray comprimido = lerArquivo(caminho);
    // zlib header of the best compression level
    if (comprimido.size() < 2 || uchar(comprimido[0]) != 0x78 || uchar(comprimido[1]) != 0xDA)
        return r;
    const QByteArray b = inflar(comprimido);
    if (b.size() < 8)
        return r;
    r.quantidade = u32(b, 0);
    r.tamanhoNome = u32(b, 4);
    int pos = 8;
    // mid stops at the end of b, so a name or content cut short shows up as a mismatch in the
    // tests rather than here.
    r.nome = b.mid(pos, int(r.tamanhoNome));
    pos += int(r.tamanhoNome);
    const quint32 tamanho = u32(b, pos);
    pos += 4;
    r.conteudo = b.mid(pos, int(tamanho));
    pos += int(tamanho);
    // one byte 0 closes the entry, and nothing follows
    r.ok = pos + 1 == b.size() && b[pos] == '\0';
    return r;
}

// pg_restore is looked for in the same directory as the pg_dump that LocalizarPgDump returns.
QString pgRestore()
{
    return QFileInfo(LocalizarPgDump()).dir().filePath(QStringLiteral("pg_restore"));
}

} // namespace

// m_dir holds the home directory and the BACKUP folder for the whole run; m_banco is the prepared
// program database that every test shares.
class TstBackup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    BancoProgramaTeste m_banco;

    // The folder where the tests expect the backup files, under the directory given as
    // PRONTIVEX_HOME.
    QString pastaBackup() const { return m_dir.filePath(QStringLiteral("BACKUP")); }

    void limparPastaBackup() { QDir(pastaBackup()).removeRecursively(); }

    // Replaces the emitente row with one of code 1 and the given company name. City and regime
    // take the lowest existing codes, so the insert uses only rows the prepared database already
    // has. This name is what the backup turns into the file base.
    void emitente(const QString &razao)
    {
        m_banco.exec(QStringLiteral("delete from emitente"));
        ExecutarTeste(m_banco.db(),
                      QStringLiteral("insert into emitente (codemitente, razaosocial, cnpjcpf, codcidade, codregime) values "
                                     "(1, ?, '12.345.678/0001-90', (select min(codcidade) from cidade), "
                                     "(select min(codregime) from regimetributario))"),
                      {razao});
    }

    // A fixed moment, so the file names and the hour written to configuracao can be compared
    // literally.
    static TOpcoesCopia opcoes(const QDateTime &momento = QDateTime(QDate(2025, 3, 7), QTime(9, 5, 1)))
    {
        TOpcoesCopia op;
        op.Momento = momento;
        return op;
    }

private Q_SLOTS:
    // The home variable is set before the database is prepared, so paths taken from it during the
    // run fall inside m_dir.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        m_banco.preparar(QStringLiteral("(1, 'ANA', 'ana', '1', true, false)"));
    }
    void init()
    {
        // Without an earlier log, senhaErrada reads only what its own run wrote. The empty
        // responder drops any dialog answer set by a previous test.
        QFile::remove(ArquivoLogErro());
        DefinirRespondedorArquivo({});
        limparPastaBackup();
    }

    // Each row pairs a company name with the expected file-name part. Blanks, slashes, characters
    // reserved by Windows, control characters and the dots of a bare '..' each become one
    // underscore; accented letters and inner dots stay. 'ACME  LTDA ME' has two blanks and gives
    // two underscores.
    void nomes_data()
    {
        QTest::addColumn<QString>("razao");
        QTest::addColumn<QString>("empresa");
        QTest::newRow("brancos") << "ACME  LTDA ME" << "ACME__LTDA_ME";
        QTest::newRow("acentos ficam") << "Padaria São João" << "Padaria_São_João";
        QTest::newRow("barras") << "Pão/Cia\\Filial" << "Pão_Cia_Filial";
        QTest::newRow("invalidos no Windows") << "A:B*C?D\"E<F>G|H" << "A_B_C_D_E_F_G_H";
        QTest::newRow("controle") << "A\tB\nC" << "A_B_C";
        QTest::newRow("pontos") << ".." << "__";
        QTest::newRow("ponto no meio fica") << "A.B. LTDA" << "A.B._LTDA";
        QTest::newRow("vazio") << "" << "";
    }
    void nomes()
    {
        QFETCH(QString, razao);
        QFETCH(QString, empresa);
        // Data carries its own surrounding underscores, so Base is simply Empresa, then Data, then
        // Hora.
        const TNomeCopia n = NomeCopiaSeguranca(razao, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
        QCOMPARE(n.Empresa, empresa);
        QCOMPARE(n.Data, QStringLiteral("_31-12-2024_"));
        QCOMPARE(n.Hora, QStringLiteral("23-59-58"));
        QCOMPARE(n.Base(), empresa + QStringLiteral("_31-12-2024_23-59-58"));
    }

    // The container field by field, with a name whose UTF-16 holds more bytes than letters.
    void layoutBkp_data()
    {
        // The rows cover an ASCII name, a name with non-ASCII letters, an empty file, and 3 MiB
        // plus 17 bytes of content, which takes inflar through many 64 KiB passes.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tamanho");
        QTest::newRow("ascii") << "Empresa_01-02-2025_10-00-00.sql" << 5000;
        QTest::newRow("acentos") << "Ação_01-02-2025_10-00-00.sql" << 3;
        QTest::newRow("vazio") << "v.sql" << 0;
        QTest::newRow("varios blocos") << "grande.sql" << 3 * 1024 * 1024 + 17;
    }
    // Writes a file of known bytes, packs it alone, and reads the container back field by field.
    void layoutBkp()
    {
        QFETCH(QString, nome);
        QFETCH(int, tamanho);
        const QString origem = m_dir.filePath(nome);
        QByteArray conteudo(tamanho, Qt::Uninitialized);
        // The pattern shifts as i grows past multiples of 251, so a block put in the wrong place
        // would not compare equal.
        for (int i = 0; i < tamanho; ++i)
            conteudo[i] = char((i * 7 + i / 251) & 0xFF);
        {
            QFile f(origem);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        const QString destino = m_dir.filePath(QStringLiteral("saida.Bkp"));
        CompactarArquivosBackup(destino, {origem});
        const Bkp b = lerBkp(destino);
        QVERIFY(b.ok);
        QCOMPARE(b.quantidade, 1u);
        QCOMPARE(int(b.tamanhoNome), nome.size());
        // The name field holds only tamanhoNome bytes from the start of the name's UTF-16 bytes in
        // host order, not the whole encoding. For 'v.sql' that is 5 bytes: 'v', 0, '.', 0, 's'.
        // The test pins down exactly that cut.
        const QByteArray utf16le(reinterpret_cast<const char *>(nome.utf16()), nome.size() * 2);
        QCOMPARE(b.nome, utf16le.left(nome.size()));
        QCOMPARE(b.conteudo, conteudo);
        // Neither group nor others may read the container.
        QCOMPARE(QFile::permissions(destino) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }

    // A dump of 4 GiB would need a 33rd bit in the size field: refused, nothing written.
    void bkpDeQuatroGiB()
    {
        const QString origem = m_dir.filePath(QStringLiteral("enorme.sql"));
        {
            QFile f(origem);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing to one byte past TamanhoMaximoArquivoBkp gives a file of that size without
            // writing its bytes. Where the file system cannot do that, the test is skipped.
            if (!f.resize(TamanhoMaximoArquivoBkp + 1))
                QSKIP("no sparse files here");
        }
        const QString destino = m_dir.filePath(QStringLiteral("enorme.Bkp"));
        // The size must be refused before the destination exists; the next check shows that no
        // partial .Bkp remains.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, CompactarArquivosBackup(destino, {origem}));
        QVERIFY(!QFile::exists(destino));
        QFile::remove(origem);
    }

    // Values with spaces, quotes, backslashes and key=value text must each stay inside their own
    // argument. Host and file keep their spaces after --host= and --file=. The database name is
    // wrapped as a quoted dbname= connection string with a backslash before each quote and
    // backslash, so its text cannot add another key.
    void argumentos()
    {
        TParametrosDump p;
        p.Programa = QStringLiteral("pg_dump");
        p.Host = QStringLiteral("-h evil");
        p.Porta = 5433;
        p.Usuario = QStringLiteral("joão");
        p.Senha = QStringLiteral("segredo");
        p.Banco = QStringLiteral("host=evil' dbname='x\\");
        p.Arquivo = QStringLiteral("/tmp/a b.sql");
        const QStringList a = ArgumentosDump(p);
        QCOMPARE(a, (QStringList{QStringLiteral("--host=-h evil"), QStringLiteral("--port=5433"),
                                 QStringLiteral("--username=joão"), QStringLiteral("--no-password"),
                                 QStringLiteral("--format=c"), QStringLiteral("--verbose"),
                                 QStringLiteral("--file=/tmp/a b.sql"),
                                 QStringLiteral("--dbname=dbname='host=evil\\' dbname=\\'x\\\\'")}));
        // --no-password keeps pg_dump from prompting, and the password itself appears in no
        // argument.
        QVERIFY(!a.join(QLatin1Char(' ')).contains(QStringLiteral("segredo")));
        // A path or a literal address passes through unchanged; only localhost is turned into
        // 127.0.0.1.
        QCOMPARE(ResolverIPServidor(QStringLiteral("/tmp/pasta")), QStringLiteral("/tmp/pasta"));
        QCOMPARE(ResolverIPServidor(QStringLiteral("10.1.2.3")), QStringLiteral("10.1.2.3"));
        QCOMPARE(ResolverIPServidor(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    }

    // The whole backup on the test cluster, with an odd company name: a dump pg_restore reads,
    // its .Bkp, the time of the backup, the copy elsewhere and the record.
    void copiaCompleta()
    {
        PRX_REQUIRE_DB();
        emitente(QStringLiteral("Padaria São João / Filial: 1"));
        // horabackup is cleared, so the final comparison proves that this run wrote it.
        m_banco.exec(QStringLiteral("update configuracao set horabackup = null"));
        m_banco.exec(QStringLiteral("delete from copiadeseguranca"));
        // The subfolder is created first, so the copy to the chosen path has a folder to go into.
        const QString outro = m_dir.filePath(QStringLiteral("pendrive/copia.sql"));
        QDir().mkpath(QFileInfo(outro).path());
        QStringList pedidos;
        // Only save dialogs are answered: each records the suggested name and returns the path in
        // the subfolder.
        DefinirRespondedorArquivo([&](TDialogoArquivo tipo, const QString &, const QString &sugestao) -> std::optional<QString> {
            if (tipo != TDialogoArquivo::Salvar)
                return std::nullopt;
            pedidos << sugestao;
            return outro;
        });
        PromptRecorder prompts;
        prompts.respostas = {true, true}; // OK on the success message; "Sim" to another place
        int mostrou = 0, fechou = 0;
        TOpcoesCopia op = opcoes();
        op.MostrarAndamento = [&] { ++mostrou; };
        op.FecharAndamento = [&] { ++fechou; };
        // The progress window is shown once and closed once around the dump.
        QVERIFY(EfetuarCopiaSeguranca(m_banco.db(), op));
        QCOMPARE(mostrou, 1);
        QCOMPARE(fechou, 1);

        // 'Padaria São João / Filial: 1' gives 'Padaria_São_João___Filial__1': ' / ' becomes three
        // underscores and ': ' two, then Data and Hora follow.
        const QString base = QStringLiteral("Padaria_São_João___Filial__1_07-03-2025_09-05-01");
        const QString dump = pastaBackup() + QLatin1Char('/') + base + QStringLiteral(".sql");
        const QString bkp = pastaBackup() + QLatin1Char('/') + base + QStringLiteral(".Bkp");
        QVERIFY2(QFile::exists(dump), qPrintable(QDir(pastaBackup()).entryList().join(QLatin1Char(','))));
        // Exactly two files: the dump and its .Bkp.
        QCOMPARE(QDir(pastaBackup()).entryList(QDir::Files).size(), 2);
        QCOMPARE(prompts.textos(),
                 (QStringList{QStringLiteral("Cópia Concluída com Sucesso em ") + pastaBackup() + QLatin1Char('/'),
                              QStringLiteral("Deseja salvar essa cópia em outro local?"),
                              QStringLiteral("Processo finalizado. Verifique se sua cópia foi realizada corretamente.")}));
        // The save dialog was opened once and suggested the dump's file name.
        QCOMPARE(pedidos, QStringList{base + QStringLiteral(".sql")});

        QProcess restore;
        // pg_restore --list reads the archive's table of contents, showing that the dump is a
        // readable archive holding the emitente table and the copiadeseguranca data.
        restore.start(pgRestore(), {QStringLiteral("--list"), dump});
        QVERIFY(restore.waitForFinished(60000));
        QCOMPARE(restore.exitCode(), 0);
        const QString lista = QString::fromUtf8(restore.readAllStandardOutput());
        QVERIFY(lista.contains(QStringLiteral("TABLE public emitente")));
        QVERIFY(lista.contains(QStringLiteral("TABLE DATA public copiadeseguranca")));

        const QByteArray conteudo = lerArquivo(dump);
        // PGDMP is the signature of pg_dump's custom format, selected by --format=c.
        QVERIFY(conteudo.startsWith("PGDMP"));
        const Bkp b = lerBkp(bkp);
        QVERIFY(b.ok);
        QCOMPARE(b.quantidade, 1u);
        const QString nome = base + QStringLiteral(".sql");
        QCOMPARE(int(b.tamanhoNome), nome.size());
        // The same cut of the name's UTF-16 bytes as in layoutBkp, here for the real file name.
        QCOMPARE(b.nome, QByteArray(reinterpret_cast<const char *>(nome.utf16()), nome.size() * 2).left(nome.size()));
        QCOMPARE(b.conteudo, conteudo);
        // The copy elsewhere is byte for byte the dump, not the .Bkp.
        QCOMPARE(lerArquivo(outro), conteudo);
        for (const QString &f : {dump, bkp, outro})
            QCOMPARE(QFile::permissions(f) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

        // The hour of the fixed moment, in the same dashed form as Hora, is stored in
        // configuracao.
        QCOMPARE(m_banco.scalar(QStringLiteral("select horabackup from configuracao")).toString(), QStringLiteral("09-05-01"));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from copiadeseguranca")).toInt(), 1);
        // The record names user 1, the one prepared in initTestCase, and the module.
        QCOMPARE(m_banco.scalar(QStringLiteral("select codusuariologado || '/' || modulo from copiadeseguranca")).toString(),
                 QStringLiteral("1/RETAGUARDA"));
    }

    // The save dialog cancelled four times: three reminders, no copy, and the backup is
    // recorded all the same. Answering "Não" asks for no place at all.
    void outroLocalCancelado_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("cancelado") << true;
        QTest::newRow("nao") << false;
    }
    void outroLocalCancelado()
    {
        PRX_REQUIRE_DB();
        QFETCH(bool, sim);
        emitente(QStringLiteral("ACME"));
        m_banco.exec(QStringLiteral("delete from copiadeseguranca"));
        int dialogos = 0;
        DefinirRespondedorArquivo([&](TDialogoArquivo, const QString &, const QString &) -> std::optional<QString> {
            ++dialogos;
            return std::nullopt;
        });
        PromptRecorder prompts;
        // The first answer confirms the success message; the second answers the other-place
        // question with the row's value.
        prompts.respostas = {true, sim};
        QVERIFY(EfetuarCopiaSeguranca(m_banco.db(), opcoes()));
        // A yes opens the dialog four times: the first try and one more after each of the three
        // reminders.
        QCOMPARE(dialogos, sim ? 4 : 0);
        QStringList esperado{QStringLiteral("Deseja salvar essa cópia em outro local?")};
        if (sim)
            for (int i = 1; i <= 3; ++i)
                esperado << QStringLiteral("Selecione local válido para salvar a cópia. Tentativa %1 De 3").arg(i);
        // mid(1) skips the success message, whose text holds the temporary path.
        QCOMPARE(prompts.textos().mid(1), esperado);
        // The backup is recorded even though no copy went elsewhere.
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from copiadeseguranca")).toInt(), 1);
    }

    // A password that no longer opens the database: pg_dump fails, nothing is called a
    // backup and nothing is recorded; the password reaches neither the log nor the user.
    void senhaErrada()
    {
        PRX_REQUIRE_DB();
        // A random password and role name, so the text looked for in the log cannot be there by
        // chance, and repeated runs do not clash.
        const QString senha = QStringLiteral("Senha-Antiga-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        const QString papel = QStringLiteral("prx_senha_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        // Members of prx_com_senha log in with their password on the test cluster.
        TestDatabase::executarAdmin(QStringLiteral(
            "do $$ begin create role prx_com_senha nologin; exception when duplicate_object then null; end $$"));
        QString erro;
        QVERIFY2(TestDatabase::executarAdmin(QStringLiteral("create role %1 login password '%2' in role prx_com_senha")
                                                 .arg(papel, senha),
                                             &erro),
                 qPrintable(erro));
        // The role is dropped on every exit from this scope, including a failed check.
        auto apagar = qScopeGuard([&] { TestDatabase::executarAdmin(QStringLiteral("drop role if exists %1").arg(papel)); });
        m_banco.exec(QStringLiteral("grant select on all tables in schema public to %1").arg(papel));
        m_banco.exec(QStringLiteral("delete from copiadeseguranca"));
        emitente(QStringLiteral("ACME"));
        {
            // A probe with a wrong password. If it still connects, the cluster does not check this
            // role's password and no pg_dump failure can be shown, so the test is skipped.
            QSqlDatabase errada = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("senha_errada"));
            errada.setHostName(TestDatabase::host());
            errada.setPort(TestDatabase::porta());
            errada.setUserName(papel);
            errada.setPassword(QStringLiteral("outra"));
            errada.setDatabaseName(m_banco.banco().nome());
            const bool entrou = errada.open();
            errada.close();
            // The handle is released before removeDatabase, so Qt does not report the connection
            // as still in use.
            errada = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("senha_errada"));
            if (entrou) {
                // The guard is dismissed because the role is dropped by hand before QSKIP leaves
                // the test.
                apagar.dismiss();
                TestDatabase::executarAdmin(QStringLiteral("drop role if exists %1").arg(papel));
                QSKIP("the test cluster does not ask members of prx_com_senha for a password");
            }
        }
        {
            // This connection opens with the right password before the server changes it, so the
            // program stays connected while the backup, run with this connection, fails.
            QSqlDatabase db = NovaConexaoPostgres(QStringLiteral("papel_com_senha"));
            db.setHostName(TestDatabase::host());
            db.setPort(TestDatabase::porta());
            db.setUserName(papel);
            db.setPassword(senha);
            db.setDatabaseName(m_banco.banco().nome());
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            // changed on the server while the program runs
            QVERIFY(TestDatabase::executarAdmin(QStringLiteral("alter role %1 password 'nova'").arg(papel)));
            PromptRecorder prompts;
            QVERIFY(!EfetuarCopiaSeguranca(db, opcoes()));
            QCOMPARE(prompts.textos(),
                     QStringList{QStringLiteral("Ocorreu um erro ao efetuar a Cópia de Segurança, Entre em contato com o Suporte!")});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("papel_com_senha"));
        // The failure leaves no record and no file in the backup folder, not even a partial dump.
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from copiadeseguranca")).toInt(), 0);
        QVERIFY(QDir(pastaBackup()).entryList(QDir::Files).isEmpty());
        const QString log = QString::fromUtf8(lerArquivo(ArquivoLogErro()));
        // The log names pg_dump but not the password.
        QVERIFY(log.contains(QStringLiteral("pg_dump")));
        QVERIFY(!log.contains(senha));
    }

    // A pg_dump path that does not exist fails before the progress window and before any file is
    // written; the user sees only the support message.
    void semPgDump()
    {
        PRX_REQUIRE_DB();
        PromptRecorder prompts;
        TOpcoesCopia op = opcoes();
        int mostrou = 0;
        op.MostrarAndamento = [&] { ++mostrou; };
        op.PgDump = m_dir.filePath(QStringLiteral("nao-existe/pg_dump"));
        QVERIFY(!EfetuarCopiaSeguranca(m_banco.db(), op));
        QCOMPARE(mostrou, 0);
        QCOMPARE(prompts.textos(),
                 QStringList{QStringLiteral("Problemas com Aquivos Necessários para o Backup, Entre em contato URGENTE com o Suporte!")});
        // The folder may never have been created, or may be left empty.
        QVERIFY(!QDir(pastaBackup()).exists() || QDir(pastaBackup()).isEmpty());
    }

    // Closing the main window with the automatic copy on: the backup runs with its window,
    // without a question.
    void fecharJanelaPrincipal()
    {
        PRX_REQUIRE_DB();
        emitente(QStringLiteral("ACME"));
        // Automatic copy on and not suppressed, so closing the main window runs the backup.
        m_banco.exec(QStringLiteral("update configuracao set copiasegurancaautomatica = true, naoefetuarcopia = false"));
        m_banco.exec(QStringLiteral("delete from copiadeseguranca"));
        // The action the window triggers is bound here to ExecutarCopiaSeguranca and removed at
        // the end of the test.
        Acoes::Registrar<Acoes::Rotina>(Acoes::EfetuarCopiaSeguranca, [](QWidget *dono) { ExecutarCopiaSeguranca(dono); });
        bool janelaVista = false;
        PromptRecorder prompts;
        // Answers in order: yes to closing, OK on the success message, no to another place.
        prompts.respostas = {true, true, false};
        // the progress window is on screen while the dump runs
        QTimer vigia;
        // Every 10 ms the timer checks the top-level widgets; janelaVista turns true only if a
        // tick sees a visible TFCopiaSeguranca.
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<TFCopiaSeguranca *>(w) && w->isVisible())
                    janelaVista = true;
        });
        vigia.start(10);
        auto *principal = new TFPrincipal;
        // The window deletes itself once close() accepts, and it is not used after that.
        principal->setAttribute(Qt::WA_DeleteOnClose);
        // With automatic copy on, the copy button must be enabled.
        QVERIFY(principal->Botao(QStringLiteral("BtnCopia"))->isEnabled());
        QVERIFY(principal->close());
        QCOMPARE(prompts.textos().value(0), QStringLiteral("Você deseja fechar o Programa?"));
        QVERIFY(prompts.textos().value(1).startsWith(QStringLiteral("Cópia Concluída com Sucesso em ")));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from copiadeseguranca")).toInt(), 1);
        // Exactly one dump named from the company ACME is in the folder.
        QCOMPARE(QDir(pastaBackup()).entryList({QStringLiteral("ACME_*.sql")}, QDir::Files).size(), 1);
        QVERIFY(janelaVista);
        Acoes::Remover(Acoes::EfetuarCopiaSeguranca);
    }
};

// The fixture runs under QApplication, which the main-window test needs.
QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
