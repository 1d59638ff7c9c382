// The legacy cloud sync against the MariaDB server of ./test.sh standing in for the maker's MySQL
// database (reached over TCP with TLS, as the program reaches it) and the program's schema on
// PostgreSQL: the connection and its failures, the punch import (employee, PIS, reason, photo,
// receipts against the cut-off, failures inside and between rows), the upload of company,
// employees and reasons, the field copy and the clean-up of duplicated time-sheet rows.
#include "bancoprogramateste.h"
#include "collection/comprovantes/nuvemlegada.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "common/testdbmy.h"
#include "core/base/errorlog.h"
#include "core/base/padroes.h"
#include "simuladorsmtp.h"

#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace cFuncoesModuloRep_Configuracao;

namespace {
// CNPJ of the company that initTestCase writes into emitente. pontoNuvem also uses it by default
// as the cnpjcpf of each cloud row, so a row given any other CNPJ belongs to another company and
// must be left out of the import.
const char *kCnpj = "12.345.678/0001-95";
// Password of the MariaDB user created for each run; configurar writes it into arquivo.ini.
// conexaoRecusada checks that it never appears in the error log.
const char *kSenhaNuvem = "N0vem-s3creta";
} // namespace

// initTestCase builds the cloud database, its login and tables, the local company, employees,
// reason and SMTP settings once. init then empties the cloud tables and the local punches before
// each case, so every case seeds only the cloud rows it needs through pontoNuvem.
class TstNuvemLegada : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Local PostgreSQL schema of the program. When no server is available it is inactive, pronto()
    // is false and init skips every case.
    BancoProgramaTeste m_banco;
    // Cloud database on MariaDB. Its name feeds m_usuario, the GRANT and the "banco" key of
    // arquivo.ini.
    std::unique_ptr<TestDatabaseMy> m_nuvem;
    // SMTP simulator whose port is written into repconfiguracao, so receipts are sent to it. It
    // keeps messages across cases, which is why importacao only counts those sent after its own
    // start.
    std::unique_ptr<SimuladorSmtp> m_smtp;
    // Per-run login name: "nv" followed by the last 20 characters of the database name.
    // cleanupTestCase drops the user only when this was set.
    QString m_usuario;
    // Codes returned by the inserts in initTestCase. They stay 0 if setup stopped before reaching
    // them.
    int m_ana = 0, m_bia = 0, m_caio = 0, m_davi = 0, m_motivo = 0;

    // True only when the local schema is active and the cloud database opened; init skips the case
    // otherwise.
    bool pronto() const { return m_banco.ativo() && m_nuvem && m_nuvem->ok(); }

    // Runs a statement on the cloud database through ExecutarTeste.
    void nuvem(const QString &sql) const { ExecutarTeste(m_nuvem->db(), sql); }
    // Returns column 0 of the first row, or an invalid QVariant when the query fails or returns no
    // rows. A failed count therefore reads as 0 through toInt().
    QVariant nuvemValor(const QString &sql) const
    {
        QSqlQuery q(m_nuvem->db());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

    // arquivo.ini of the data folder: the cloud settings, with the keys of a case replaced.
    void configurar(const QHash<QString, QString> &trocas = {}) const
    {
        // Default settings: port and CA path come from the environment, and the database name is
        // empty if m_nuvem was never created.
        QHash<QString, QString> v{{"host", "127.0.0.1"},
                                  {"porta", qEnvironmentVariable("PRX_TEST_MYPORT")},
                                  {"banco", m_nuvem ? m_nuvem->nome() : QString()},
                                  {"usuario", m_usuario},
                                  {"senha", QString::fromLatin1(kSenhaNuvem)},
                                  {"ca", qEnvironmentVariable("PRX_TEST_MYCA")}};
        // Keys of a case overwrite the defaults. For example, {"host", ""} writes an empty "host="
        // line, which the "sem servidor" row expects to end in "não está configurado".
        for (auto it = trocas.begin(); it != trocas.end(); ++it)
            v[it.key()] = it.value();
        // The file goes into m_dir, the folder that initTestCase puts in PRONTIVEX_HOME, and
        // Truncate drops the settings of the previous case.
        QFile f(m_dir.filePath(QStringLiteral("arquivo.ini")));
        // Inside this void helper a failed QVERIFY records the failure and returns from the helper
        // only; the calling case goes on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The [bd] section is written before the [nuvemlegada] keys, which follow in QHash order;
        // that order is not fixed, so nothing may depend on the order of keys in the file.
        QByteArray texto = "[bd]\nhost=127.0.0.1\n\n[nuvemlegada]\n";
        for (auto it = v.begin(); it != v.end(); ++it)
            texto += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        f.write(texto);
    }

    // Inserts a local employee with a fixed CPF, matricula and senha and returns the new
    // codrepfuncionario. Without an email a typed null string is bound, so the column is stored as
    // NULL rather than as an empty string.
    int funcionario(const QString &nome, const QString &pis, bool demitido, const QVariant &email = QVariant())
    {
        return EscalarTeste(m_banco.db(),
                            QStringLiteral("insert into repfuncionario (nome, cpf, matricula, pis, email, demitido, senha) "
                                           "values (?, '123.456.789-09', '7', ?, ?, ?, '1234') returning codrepfuncionario"),
                            {nome, pis, email.isValid() ? email : QVariant(QMetaType(QMetaType::QString)), demitido})
            .toInt();
    }

    // A cloud punch of the company (or of cnpj) and the cloud employee row it joins.
    void pontoNuvem(int cod, const QString &pis, const QString &hora, int motivo = 0, const QVariant &foto = QVariant(),
                    const QString &cnpj = QString::fromLatin1(kCnpj), bool sincronizado = false)
    {
        // The cloud employee row is created only once per code and CNPJ, so several punches of one
        // person share it. Its name is always 'X', which is why every listed unknown punch begins
        // with "X (código".
        if (nuvemValor(QStringLiteral("select count(*) from funcionario where codrepfuncionario = %1 and cnpjcpf = '%2'")
                           .arg(cod)
                           .arg(cnpj))
                .toInt()
            == 0) {
            // The values are bound rather than formatted into the SQL, because PIS values such as
            // "1234567890-1" and empty strings must reach the column exactly as given.
            QSqlQuery f(m_nuvem->db());
            f.prepare(QStringLiteral("insert into funcionario (cnpjcpf, codrepfuncionario, pis, nome) values (?, ?, ?, 'X')"));
            f.addBindValue(cnpj);
            f.addBindValue(cod);
            f.addBindValue(pis);
            QVERIFY2(f.exec(), qPrintable(f.lastError().text()));
        }
        QSqlQuery q(m_nuvem->db());
        // Every punch has date 2025-01-15, latitude -15.6, longitude -56.1 and IMEI 3569870.
        // importacao expects exactly these values in repafdregistro3, and they fall on the cut-off
        // day set in initTestCase.
        q.prepare(QStringLiteral("insert into ponto (cnpjcpf, codrepfuncionario, codrepmotivo, hora, data, sincronizado, lat, "
                                 "lon, IMEI, img64) values (?, ?, ?, ?, '2025-01-15', ?, '-15.6', '-56.1', '3569870', ?)"));
        q.addBindValue(cnpj);
        q.addBindValue(cod);
        q.addBindValue(motivo);
        q.addBindValue(hora);
        // Unsynchronised rows are the ones the import reads; passing true seeds a row that
        // nadaNaNuvem expects to be ignored.
        q.addBindValue(sincronizado ? 1 : 0);
        // Without a photo a typed null string is bound, so img64 is NULL in the cloud.
        q.addBindValue(foto.isValid() ? foto : QVariant(QMetaType(QMetaType::QString)));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Reads the program's error log, or returns an empty string when the file is missing, as it is
    // right after init removes it.
    QString log() const
    {
        QFile f(ArquivoLogErro());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Number of punches stored locally, checked after each import.
    int locais() const { return m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3")).toInt(); }

    // The closing lines: punches stored before without employee now linked, and the punches of
    // people unknown here, stored without employee and listed.
    static QString vinculadas(int n)
    {
        return QStringLiteral("\r\n%1 marcação(ões) recebida(s) antes sem funcionário agora vinculada(s) ao funcionário "
                              "cadastrado.")
            .arg(n);
    }
    // Builds the header with the number of lines, then each line after its own CRLF. One line "X
    // (código 9002 na nuvem, PIS 1234567890): 15/01/2025 07:30" yields the "\r\n1 marcação(ões)"
    // header, then "\r\n", then that line.
    static QString desconhecidas(const QStringList &linhas)
    {
        return QStringLiteral("\r\n%1 marcação(ões) de pessoa(s) não cadastrada(s) aqui, gravada(s) sem funcionário; são "
                              "vinculadas quando a pessoa for cadastrada (com o código da nuvem ou o PIS) e a nuvem for "
                              "recebida de novo:")
                   .arg(linhas.size())
               + QStringLiteral("\r\n") + linhas.join(QStringLiteral("\r\n"));
    }
    // Closing message of an import that stored punches; vinculadas and desconhecidas texts are
    // appended to it.
    const QString kConcluida = QStringLiteral("Sincronização Concluída Com Sucesso!");

private Q_SLOTS:
    void initTestCase()
    {
        // Both macros come before any setup, so without servers nothing below runs and pronto()
        // stays false.
        PRX_REQUIRE_MYDB();
        PRX_REQUIRE_DB();
        QVERIFY(m_dir.isValid());
        // Without the CA path the "ca" key would be empty and the TLS cases would not test the
        // certificate.
        QVERIFY2(!qEnvironmentVariable("PRX_TEST_MYCA").isEmpty(), "PRX_TEST_MYCA: run through ./test.sh");
        // PRONTIVEX_HOME is pointed at the temporary folder before RecarregarPadroes runs, so
        // arquivo.ini and the error log are read from and written to m_dir.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        RecarregarPadroes();
        SimuladorSmtp::Opcoes o;
        o.modo = SimuladorSmtp::Modo::Texto;
        m_smtp = std::make_unique<SimuladorSmtp>(o);
        QVERIFY(m_smtp->Iniciar());

        m_nuvem = std::make_unique<TestDatabaseMy>();
        QVERIFY(m_nuvem->ok());
        // The program's login: a user with a password, over TCP.
        m_usuario = QStringLiteral("nv") + m_nuvem->nome().right(20);
        QVERIFY(TestDatabaseMy::executarAdmin(
            QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'").arg(m_usuario, QString::fromLatin1(kSenhaNuvem))));
        QVERIFY(TestDatabaseMy::executarAdmin(
            QStringLiteral("GRANT ALL ON %1.* TO '%2'@'127.0.0.1'").arg(m_nuvem->nome(), m_usuario)));
        // The cloud tables with the columns the program uses.
        nuvem(QStringLiteral("CREATE TABLE ponto (id int AUTO_INCREMENT PRIMARY KEY, cnpjcpf varchar(18), "
                             "codrepfuncionario int, codrepmotivo int, hora varchar(5), data date, "
                             "sincronizado boolean NOT NULL DEFAULT FALSE, lat varchar(80), lon varchar(80), "
                             "IMEI varchar(20), img64 longtext)"));
        nuvem(QStringLiteral("CREATE TABLE funcionario (id int AUTO_INCREMENT PRIMARY KEY, cnpjcpf varchar(18), "
                             "codrepfuncionario int NOT NULL, pis varchar(12), nome varchar(80), cpf varchar(15), "
                             "demitido boolean, senha varchar(6))"));
        // razaosocial holds 41 characters, and envio expects the 48-character company name cut to
        // "PADARIA PÃO QUENTE E CONFEITARIA DO CENTR", exactly 41 characters.
        nuvem(QStringLiteral("CREATE TABLE emitente (id int AUTO_INCREMENT PRIMARY KEY, razaosocial varchar(41), "
                             "cnpjcpf varchar(18))"));
        nuvem(QStringLiteral("CREATE TABLE motivo (id int AUTO_INCREMENT PRIMARY KEY, cnpjcpf varchar(18), "
                             "codrepmotivo int, motivo varchar(80))"));
        // What the upload writes: every statement, and each column whose value changed.
        nuvem(QStringLiteral("CREATE TABLE escritas (tabela varchar(20), coluna varchar(30))"));
        const QHash<QString, QStringList> colunas{
            {"funcionario", {"cnpjcpf", "codrepfuncionario", "pis", "nome", "cpf", "demitido", "senha"}},
            {"emitente", {"razaosocial", "cnpjcpf"}},
            {"motivo", {"cnpjcpf", "codrepmotivo", "motivo"}}};
        // For each table the update trigger compares each listed column with <=>, which treats
        // NULL as equal to NULL. A change from NULL to a value is therefore recorded, while NULL
        // to NULL is not. For example, renaming BIA records funcionario.#update and
        // funcionario.nome.
        for (auto it = colunas.begin(); it != colunas.end(); ++it) {
            QString corpo = QStringLiteral("INSERT INTO escritas VALUES ('%1', '#update');").arg(it.key());
            for (const QString &c : it.value())
                corpo += QStringLiteral(" IF NOT (OLD.%1 <=> NEW.%1) THEN INSERT INTO escritas VALUES ('%2', '%1'); END IF;")
                             .arg(c, it.key());
            nuvem(QStringLiteral("CREATE TRIGGER %1_upd AFTER UPDATE ON %1 FOR EACH ROW BEGIN %2 END").arg(it.key(), corpo));
            nuvem(QStringLiteral("CREATE TRIGGER %1_ins AFTER INSERT ON %1 FOR EACH ROW "
                                 "INSERT INTO escritas VALUES ('%1', '#insert')")
                      .arg(it.key()));
        }
        // Written only now, because the user name and the database name were unknown before.
        configurar();

        m_banco.preparar(QStringLiteral("(1, 'ANA', 'ana', '1', true, false)"));
        QVERIFY(m_banco.ativo());
        // The aggregate min() over cidade makes the select return exactly one row, so exactly one
        // emitente row with kCnpj is inserted.
        m_banco.exec(QStringLiteral("insert into emitente (razaosocial, logradouro, numero, bairro, cep, codcidade, codregime, "
                                    "cnpjcpf) select 'PADARIA PÃO QUENTE E CONFEITARIA DO CENTRO LTDA', 'Rua das Flores', "
                                    "'120', 'Centro', '78000-000', min(codcidade), "
                                    "(select min(codregime) from regimetributario), '%1' from cidade")
                         .arg(QString::fromLatin1(kCnpj)));
        // ANA is the only employee with an email, so every receipt in importacao goes to her
        // address.
        m_ana = funcionario(QStringLiteral("ANA LIMA"), QStringLiteral("11111111111"), false, QStringLiteral("ana@padaria.test"));
        // Three employees share one PIS, written two ways.
        m_bia = funcionario(QStringLiteral("BIA COSTA"), QStringLiteral("12345678901"), false);
        m_caio = funcionario(QStringLiteral("CAIO SOUZA"), QStringLiteral("1234567890-1"), false);
        m_davi = funcionario(QStringLiteral("DAVI ROCHA"), QStringLiteral("12345678901"), true);
        // A photo the company database refuses.
        m_banco.exec(QStringLiteral("create function prx_recusar_foto() returns trigger language plpgsql as $$ begin "
                                    "if new.img64 = 'recusar' then raise exception 'foto recusada'; end if; return new; "
                                    "end $$; create trigger recusar_foto before update of img64 on repafdregistro3 "
                                    "for each row execute function prx_recusar_foto()"));
        m_motivo = m_banco.scalar(QStringLiteral("insert into repmotivo (motivo) values ('Esqueceu o crachá') "
                                                 "returning codrepmotivo"))
                       .toInt();
        // The cut-off is 2025-01-15 10:00, the day of every cloud punch. Automatic sending
        // therefore applies to the 10:00 punch and not to the 09:59 one, and with the SSL/TLS flag
        // off it goes to the local simulator.
        m_banco.exec(QStringLiteral("update repconfiguracao set email_smtp_servidor = '127.0.0.1', email_smtp_porta = %1, "
                                    "email_smtp_usar_ssl_tls = false, email_smtp_usuario = '', email_smtp_senha = '', "
                                    "email_smtp_remetente = 'rh@padaria.test', email_enviar_automatico = true, "
                                    "envio_comprovante_a_partir_data_hora = '2025-01-15 10:00'")
                         .arg(m_smtp->Porta()));
    }

    void cleanupTestCase()
    {
        // Guarded because initTestCase may have stopped before the user was created; the database
        // itself is not dropped here.
        if (!m_usuario.isEmpty())
            TestDatabaseMy::executarAdmin(QStringLiteral("DROP USER IF EXISTS '%1'@'127.0.0.1'").arg(m_usuario));
    }

    void init()
    {
        // Skips every case when a server was missing in initTestCase.
        if (!pronto())
            QSKIP("no test servers");
        // Clears escritas too, so envio and envioRecusado read only what their own uploads wrote.
        for (const char *t : {"ponto", "funcionario", "emitente", "motivo", "escritas"})
            nuvem(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // A case that fails before dropping its ponto_falha trigger would otherwise make every
        // later mark fail.
        nuvem(QStringLiteral("DROP TRIGGER IF EXISTS ponto_falha"));
        // Local employees, the reason and the company are kept across cases; only the reason links
        // and the punches are cleared.
        m_banco.exec(QStringLiteral("delete from repmotivoponto; delete from repafdregistro3"));
        // Restores the default settings after a case that changed keys, and removing the log lets
        // each case read only its own entries.
        configurar();
        QFile::remove(ArquivoLogErro());
    }

    // A server that cannot be reached, a refused login, a certificate of another authority and
    // no server at all end in the import's error message, with nothing imported and the
    // password nowhere in the log.
    void conexaoRecusada_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("trecho");
        // Port 1 has nothing listening, "senha" is refused by the server, PRX_TEST_MYCA_OUTRA
        // names a CA that did not sign the server certificate, and an empty host means no server
        // is configured.
        QTest::newRow("servidor fora do ar") << "porta" << "1" << "Não foi possível conectar";
        QTest::newRow("senha recusada") << "senha" << "errada" << "Access denied";
        QTest::newRow("certificado de outra autoridade")
            << "ca" << qEnvironmentVariable("PRX_TEST_MYCA_OUTRA") << "certificate";
        QTest::newRow("sem servidor") << "host" << "" << "não está configurado";
    }
    void conexaoRecusada()
    {
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, trecho);
        // One pending punch, so a failed connection that still imported or marked something would
        // show in the counts below.
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("11:00"));
        configurar({{chave, valor}});
        PromptRecorder prompts;
        // The recorder answers each question with this value; naoImportarSemConfirmar sets it to
        // false.
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QVERIFY2(prompts.ultimo().startsWith(QStringLiteral("Erro ao receber pontos da nuvem: ")), qPrintable(prompts.ultimo()));
        QVERIFY2(prompts.ultimo().contains(trecho), qPrintable(prompts.ultimo()));
        QCOMPARE(locais(), 0);
        // The log names the failing function, while the line below proves the password was not
        // written with it.
        QVERIFY(log().contains(QStringLiteral("ReceberMarcacoesNuvem")));
        QVERIFY(!log().contains(QString::fromLatin1(kSenhaNuvem)));
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from ponto where sincronizado")).toInt(), 0);
    }

    // The encrypted session the program asks for is what the server gave.
    void conexaoCriptografada()
    {
        // TConMysql opens with the settings from arquivo.ini. A non-empty Ssl_cipher in the
        // session shows that the connection is encrypted.
        TConMysql con;
        QSqlQuery q(con.db());
        QVERIFY(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && q.next());
        QVERIFY(!q.value(1).toString().isEmpty());
    }

    void nadaNaNuvem()
    {
        // One punch belongs to another CNPJ and one is already marked. Neither counts, so only the
        // "not found" message is shown: no question and nothing stored.
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("11:00"), 0, {}, QStringLiteral("99.999.999/0001-99"));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("11:01"), 0, {}, QString::fromLatin1(kCnpj), true);
        PromptRecorder prompts;
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Não Foram Encontrados Pontos na Nuvem!")});
        QCOMPARE(locais(), 0);
    }

    // One run over a table of cloud punches; each row is checked by its time of day.
    void importacao_data()
    {
        QTest::addColumn<QString>("hora");
        // An empty name means the punch is stored with codrepfuncionario NULL, which the left join
        // in importacao reads as an empty string.
        QTest::addColumn<QString>("funcionario"); // the expected employee's name, empty: none
        QTest::addColumn<QString>("pis");
        QTest::addColumn<bool>("motivo");
        QTest::addColumn<QString>("foto");
        // The photo string is expected back unchanged in img64.
        QTest::newRow("código da nuvem, motivo e foto") << "08:00" << "ANA LIMA" << "011111111111" << true << "aGVsbG8=";
        // Stored in the punch table's form, as every punch.
        QTest::newRow("PIS: ativo antes do demitido, depois o maior código")
            << "07:00" << "CAIO SOUZA" << "012345678901" << false << "";
        // Cloud code 9002 is unknown locally and its PIS "1234567890" matches no one, so the punch
        // is stored without an employee and listed. Reason 777 is not in repmotivo, so no link to
        // a reason is made. Its PIS is stored as "001234567890".
        QTest::newRow("PIS de 10 caracteres sem funcionário, motivo desconhecido")
            << "07:30" << "" << "001234567890" << false << "";
        // The photo update is refused by the trigger, so img64 stays empty.
        QTest::newRow("foto que o banco recusa") << "08:03" << "ANA LIMA" << "011111111111" << false << "";
        // Stored anyway, but it leaves "Hora inválida: xx:yy" in the log; its blank photo "   "
        // ends up empty.
        QTest::newRow("hora que não é hora") << "xx:yy" << "ANA LIMA" << "011111111111" << false << "";
        QTest::newRow("antes do corte") << "09:59" << "ANA LIMA" << "011111111111" << false << "";
        QTest::newRow("no corte") << "10:00" << "ANA LIMA" << "011111111111" << false << "";
    }
    void importacao()
    {
        QFETCH(QString, hora);
        QFETCH(QString, funcionario);
        QFETCH(QString, pis);
        QFETCH(bool, motivo);
        QFETCH(QString, foto);
        const int enviadasAntes = m_smtp->Mensagens().size();
        // All eight cloud rows are seeded in every data row and each run checks one of them by its
        // time. The 10:01 row belongs to another CNPJ, so 7 are imported and that row stays
        // unsynchronised.
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("08:00"), m_motivo, QStringLiteral("aGVsbG8="));
        // Code 9001 is unknown locally, so this punch is matched through its PIS and goes to CAIO;
        // that is why only 9002 is listed below.
        pontoNuvem(9001, QStringLiteral("1234567890-1"), QStringLiteral("07:00"));
        pontoNuvem(9002, QStringLiteral("1234567890"), QStringLiteral("07:30"), 777);
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("08:03"), 0, QStringLiteral("recusar"));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("xx:yy"), 0, QStringLiteral("   "));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("09:59"));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("10:00"));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("10:01"), 0, {}, QStringLiteral("99.999.999/0001-99"));

        PromptRecorder prompts;
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("Deseja Importar os Pontos da Nuvem?"),
                                                kConcluida + desconhecidas({"X (código 9002 na nuvem, PIS 1234567890): "
                                                                            "15/01/2025 07:30"})}));
        QCOMPARE(locais(), 7);
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from ponto where not sincronizado")).toInt(), 1);

        QSqlQuery q(m_banco.db());
        // The punch is found by horamarcacao, which is unique in this data. The exists() column is
        // true only for a link to m_motivo with tipo 'I'.
        q.prepare(QStringLiteral("select f.nome, r.pis, r.tipo, r.tipomobile, r.imei, r.imeidispositivo, r.lat, r.lon, r.codrep, "
                                 "r.nsr, r.img64, exists(select 1 from repmotivoponto m where m.codrepgerenciamentodeponto = "
                                 "r.codrepafdregistro3 and m.codrepmotivo = ? and m.tipo = 'I'), r.datamarcacao "
                                 "from repafdregistro3 r left join repfuncionario f using (codrepfuncionario) "
                                 "where r.horamarcacao = ?"));
        q.addBindValue(m_motivo);
        q.addBindValue(hora);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), funcionario);
        QCOMPARE(q.value(1).toString(), pis);
        QCOMPARE(q.value(2).toString(), QStringLiteral("I"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("NUVEM"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("3569870"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("3569870"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("-15.6"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("-56.1"));
        // Cloud punches are stored with neither codrep nor nsr.
        QVERIFY(q.value(8).isNull() && q.value(9).isNull());
        QCOMPARE(q.value(10).toString(), foto);
        QCOMPARE(q.value(11).toBool(), motivo);
        QCOMPARE(q.value(12).toDate(), QDate(2025, 1, 15));
        // Only the 08:00 punch carries a known reason; 777 and 0 create no link.
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repmotivoponto")).toInt(), 1);

        // Only the punch at the cut-off got its receipt; the photo and the receipt that failed are
        // in the log and did not stop the run.
        const auto enviadas = m_smtp->Mensagens().mid(enviadasAntes);
        QCOMPARE(enviadas.size(), 1);
        QCOMPARE(enviadas.first().destinatarios, QStringList{QStringLiteral("ana@padaria.test")});
        QVERIFY(m_banco.scalar(QStringLiteral("select enviado_email from repafdregistro3 where horamarcacao = '10:00'")).toBool());
        const QString l = log();
        // The failures inside rows are logged under their own function names. The absence of
        // ReceberMarcacoesNuvem shows the run itself did not end in error.
        QVERIFY(l.contains(QStringLiteral("GravaFotoNuvem")));
        QVERIFY(l.contains(QStringLiteral("EnviarEmailComprovanteNuvem")));
        QVERIFY(l.contains(QStringLiteral("Hora inválida: xx:yy")));
        QVERIFY(!l.contains(QStringLiteral("ReceberMarcacoesNuvem")));
    }

    // A shared device at shift start: two employees without PIS punch in the same minute, known
    // here or only to the cloud. Each punch is stored with its reason; neither is taken for the
    // other's, not in one run, not when their marks are lost, not when a third comes later.
    void quiosqueCompartilhado_data()
    {
        QTest::addColumn<bool>("conhecidos");
        QTest::newRow("funcionários daqui") << true;
        QTest::newRow("funcionários só da nuvem") << false;
    }
    void quiosqueCompartilhado()
    {
        QFETCH(bool, conhecidos);
        // With conhecidos the codes are local employees without cloud PIS; otherwise 801 to 803
        // are unknown locally, so the punches are stored with no employee.
        const QList<int> codigos = conhecidos ? QList<int>{m_bia, m_caio, m_davi} : QList<int>{801, 802, 803};
        // Same minute, empty PIS and same reason: nothing but the cloud row tells these two
        // punches apart, yet each must be stored.
        pontoNuvem(codigos[0], QStringLiteral(""), QStringLiteral("08:00"), m_motivo);
        pontoNuvem(codigos[1], QStringLiteral(""), QStringLiteral("08:00"), m_motivo);
        PromptRecorder prompts;
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.ultimo(),
                 conhecidos ? kConcluida
                            : kConcluida + desconhecidas({"X (código 801 na nuvem, PIS não informado): 15/01/2025 08:00",
                                                          "X (código 802 na nuvem, PIS não informado): 15/01/2025 08:00"}));
        // One "code|time|number of reason links" line per local punch; a punch without employee
        // shows code 0.
        auto gravadas = [&] {
            return LinhasTeste(m_banco.db(), QStringLiteral("select coalesce(r.codrepfuncionario, 0), r.horamarcacao, "
                                                            "(select count(*) from repmotivoponto m where "
                                                            "m.codrepgerenciamentodeponto = r.codrepafdregistro3) "
                                                            "from repafdregistro3 r order by 1"));
        };
        // Expected lines for the first n codes, e.g. n = 2 without conhecidos gives "0|08:00|1"
        // twice. Both sides are sorted before comparing.
        auto esperadas = [&](int n) {
            QStringList l;
            for (int i = 0; i < n; ++i)
                l << QStringLiteral("%1|08:00|1").arg(conhecidos ? codigos[i] : 0);
            l.sort();
            return l;
        };
        QCOMPARE(gravadas(), esperadas(2));
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from ponto where not sincronizado")).toInt(), 0);
        // Run again over the same rows (their marks lost): nothing is stored twice.
        nuvem(QStringLiteral("UPDATE ponto SET sincronizado = FALSE"));
        ReceberMarcacoesNuvem();
        QCOMPARE(gravadas(), esperadas(2));
        // A third one of that minute reaches the cloud later.
        pontoNuvem(codigos[2], QStringLiteral(""), QStringLiteral("08:00"), m_motivo);
        ReceberMarcacoesNuvem();
        QCOMPARE(gravadas(), esperadas(3));
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from ponto where not sincronizado")).toInt(), 0);
    }

    // A kiosk punch of a cloud employee unknown here is stored without employee; he is then
    // registered here (without PIS) and another unknown employee's punch of that minute arrives:
    // each cloud row gives its own punch, also when the first run failed before marking its row
    // and when the first punch was stored by an earlier version (without the row's number). The
    // punch that keeps its row's number goes to him once he is registered.
    void cadastradoEntreSincronizacoes_data()
    {
        // Mode 0 runs twice normally, mode 1 makes the mark of 811's row fail, and mode 2 clears
        // idponto_nuvem from the stored punch.
        QTest::addColumn<int>("primeira"); // 0: whole; 1: its mark failed; 2: an earlier version's
        QTest::newRow("duas sincronizações") << 0;
        QTest::newRow("primeira interrompida antes da marca") << 1;
        QTest::newRow("primeira de uma versão anterior") << 2;
    }
    void cadastradoEntreSincronizacoes()
    {
        QFETCH(int, primeira);
        pontoNuvem(811, QString(), QStringLiteral("08:00"));
        if (primeira == 1) {
            // In mode 1, 812 is pending before the first run and the trigger refuses the mark of
            // 811's row. The run therefore stores 811's punch and stops before 812's, leaving one
            // local punch.
            pontoNuvem(812, QString(), QStringLiteral("08:00"));
            nuvem(QStringLiteral("CREATE TRIGGER ponto_falha BEFORE UPDATE ON ponto FOR EACH ROW "
                                 "IF NEW.codrepfuncionario = 811 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'nuvem caiu'; "
                                 "END IF"));
        }
        PromptRecorder prompts;
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QCOMPARE(locais(), 1);
        if (primeira == 1)
            nuvem(QStringLiteral("DROP TRIGGER ponto_falha"));
        else
            pontoNuvem(812, QString(), QStringLiteral("08:00"));
        if (primeira == 2)
            m_banco.exec(QStringLiteral("update repafdregistro3 set idponto_nuvem = null"));
        // Registers 811 locally with the cloud code and an empty PIS, so a link can come only
        // through the stored punch's cloud row.
        m_banco.exec(QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis) values (811, 'NOVO', '')"));
        const auto limpar = qScopeGuard([&] {
            m_banco.exec(QStringLiteral("delete from repafdregistro3; delete from repfuncionario where codrepfuncionario = 811"));
        });
        ReceberMarcacoesNuvem();
        // In modes 0 and 1 the stored punch is linked to 811 and 812's punch is listed. In mode 2
        // both stay without employee and no link sentence appears.
        QCOMPARE(prompts.ultimo(), kConcluida + (primeira < 2 ? vinculadas(1) : QString())
                                       + desconhecidas({"X (código 812 na nuvem, PIS não informado): 15/01/2025 08:00"}));
        QCOMPARE(LinhasTeste(m_banco.db(), QStringLiteral("select coalesce(codrepfuncionario, 0) || '|' || horamarcacao "
                                                          "from repafdregistro3 order by 1")),
                 primeira < 2 ? QStringList({"0|08:00", "811|08:00"}) : QStringList({"0|08:00", "0|08:00"}));
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from ponto where not sincronizado")).toInt(), 0);
    }

    // A cloud employee unknown here: his punch is stored without employee and listed. Once he
    // is registered here under another code with his PIS (11 digits, as the register keeps it),
    // the next run links it, also when the cloud has nothing new.
    void vinculadaDepoisPeloPIS()
    {
        // Code 830 is unknown locally and its PIS has 11 digits.
        pontoNuvem(830, QStringLiteral("22233344455"), QStringLiteral("09:00"));
        PromptRecorder prompts;
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.ultimo(),
                 kConcluida + desconhecidas({"X (código 830 na nuvem, PIS 22233344455): 15/01/2025 09:00"}));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3 where codrepfuncionario is null")).toInt(),
                 1);
        // EDU gets a different code with the same PIS, so the link can come only through the PIS.
        const int novo = funcionario(QStringLiteral("EDU MOTA"), QStringLiteral("22233344455"), false);
        const auto limpar = qScopeGuard([&] {
            m_banco.exec(QStringLiteral("delete from repafdregistro3; delete from repfuncionario where codrepfuncionario = %1")
                             .arg(novo));
        });
        prompts.limpar();
        ReceberMarcacoesNuvem();
        // No cloud row is pending, yet the run still links the earlier punch and appends the link
        // sentence to the "not found" message.
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Não Foram Encontrados Pontos na Nuvem!") + vinculadas(1)});
        // The linked punch keeps the 12-digit PIS "022233344455" it was stored with.
        QCOMPARE(LinhasTeste(m_banco.db(), QStringLiteral("select codrepfuncionario, pis, horamarcacao from repafdregistro3")),
                 QStringList({QStringLiteral("%1|022233344455|09:00").arg(novo)}));
        // Nothing left to link: the message says nothing more.
        prompts.limpar();
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Não Foram Encontrados Pontos na Nuvem!")});
    }

    // A cloud employee unknown here whose PIS is zeros is not the employee registered here with a
    // PIS of zeros (identified by his CPF): his punch is stored without an employee.
    void pisDeZerosNaoIdentifica()
    {
        // DORA is registered with a PIS of zeros and a CPF.
        m_banco.exec(QStringLiteral("insert into repfuncionario (codrepfuncionario, nome, pis, cpf) values "
                                    "(900, 'DORA', '000000000000', '987.654.321-00')"));
        const auto limpar = qScopeGuard([&] {
            m_banco.exec(QStringLiteral("delete from repafdregistro3; delete from repfuncionario where codrepfuncionario = 900"));
        });
        // A cloud PIS of zeros must not match DORA, so this punch stays without employee and is
        // listed.
        pontoNuvem(850, QStringLiteral("000000000000"), QStringLiteral("08:00"));
        PromptRecorder prompts;
        prompts.padrao = true;
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.ultimo(),
                 kConcluida + desconhecidas({"X (código 850 na nuvem, PIS 000000000000): 15/01/2025 08:00"}));
        QCOMPARE(LinhasTeste(m_banco.db(), QStringLiteral("select coalesce(codrepfuncionario, 0) || '|' || horamarcacao "
                                                          "from repafdregistro3")),
                 QStringList({"0|08:00"}));
    }

    // A row whose cloud mark fails stops the run after its punch was stored; the rows before it
    // stay imported and marked, the rows after it wait. The next run stores nothing twice. The
    // user reads one message, in Portuguese, saying what happened; the driver's own words go to
    // the log.
    void falhaEntreGravacaoEMarca()
    {
        // Three pending punches of ANA; the trigger refuses only the mark of the second one, found
        // by its id.
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("06:00"));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("06:01"));
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("06:02"));
        const int segundo = nuvemValor(QStringLiteral("select id from ponto where hora = '06:01'")).toInt();
        nuvem(QStringLiteral("CREATE TRIGGER ponto_falha BEFORE UPDATE ON ponto FOR EACH ROW "
                             "IF NEW.id = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'nuvem caiu'; END IF")
                  .arg(segundo));
        {
            PromptRecorder prompts;
            prompts.padrao = true;
            ReceberMarcacoesNuvem();
            // After the confirmation the user sees one Portuguese message naming the punch and the
            // cloud record number, with the server's own text "nuvem caiu" at the end.
            QCOMPARE(prompts.textos(),
                     QStringList({QStringLiteral("Deseja Importar os Pontos da Nuvem?"),
                                  QStringLiteral("Erro ao receber pontos da nuvem: a nuvem não aceitou marcar como recebida a "
                                                 "marcação de 15/01/2025 06:01 (registro %1 da nuvem): nuvem caiu. A marcação "
                                                 "ficou gravada aqui e não será gravada de novo; as seguintes serão recebidas "
                                                 "na próxima sincronização.")
                                      .arg(segundo)}));
            // The driver's name appears only in the log, not in the message.
            QVERIFY(log().contains(QStringLiteral("QMYSQL")));
            QVERIFY(log().contains(QStringLiteral("ReceberMarcacoesNuvem")));
        }
        // 06:00 and 06:01 were stored but only 06:00 was marked; 06:02 was never read.
        QCOMPARE(locais(), 2);
        QCOMPARE(nuvemValor(QStringLiteral("select group_concat(hora order by hora) from ponto where sincronizado")).toString(),
                 QStringLiteral("06:00"));
        nuvem(QStringLiteral("DROP TRIGGER ponto_falha"));
        PromptRecorder prompts;
        prompts.padrao = true;
        // 06:01 is pending again but must not be stored twice, and 06:02 is new. That gives 3
        // punches with 3 distinct times and no pending row.
        ReceberMarcacoesNuvem();
        QCOMPARE(prompts.ultimo(), QStringLiteral("Sincronização Concluída Com Sucesso!"));
        QCOMPARE(locais(), 3);
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(distinct horamarcacao) from repafdregistro3")).toInt(), 3);
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from ponto where not sincronizado")).toInt(), 0);
    }

    void naoImportarSemConfirmar()
    {
        pontoNuvem(m_ana, QStringLiteral("11111111111"), QStringLiteral("06:00"));
        PromptRecorder prompts;
        prompts.padrao = false;
        ReceberMarcacoesNuvem();
        // Answering no ends the run after the question: no further message and no punch stored.
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Deseja Importar os Pontos da Nuvem?")});
        QCOMPARE(locais(), 0);
    }

    // Company, every employee (dismissed too) and every reason go up; a second upload writes
    // nothing; a renamed employee has only its name rewritten.
    void envio()
    {
        PromptRecorder prompts;
        prompts.padrao = true;
        EnviarDadosNuvem();
        QCOMPARE(prompts.ultimo(), QStringLiteral("Dados Enviados Com Sucesso!"));
        QCOMPARE(nuvemValor(QStringLiteral("select concat(razaosocial, '|', cnpjcpf) from emitente")).toString(),
                 QStringLiteral("PADARIA PÃO QUENTE E CONFEITARIA DO CENTR|") + QString::fromLatin1(kCnpj));
        // Four employees, the dismissed DAVI included.
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from funcionario")).toInt(), 4);
        // demitido arrives as 1 and senha as the local value '1234'.
        QCOMPARE(nuvemValor(QStringLiteral("select concat_ws('|', cnpjcpf, pis, nome, cpf, demitido, senha) from funcionario "
                                           "where codrepfuncionario = %1")
                                .arg(m_davi))
                     .toString(),
                 QString::fromLatin1(kCnpj) + QStringLiteral("|12345678901|DAVI ROCHA|123.456.789-09|1|1234"));
        QCOMPARE(nuvemValor(QStringLiteral("select concat_ws('|', cnpjcpf, motivo) from motivo where codrepmotivo = %1")
                                .arg(m_motivo))
                     .toString(),
                 QString::fromLatin1(kCnpj) + QStringLiteral("|Esqueceu o crachá"));

        // With escritas emptied, an upload of unchanged data must issue no insert or update at
        // all, because any UPDATE would add a '#update' row.
        nuvem(QStringLiteral("DELETE FROM escritas"));
        EnviarDadosNuvem();
        QCOMPARE(prompts.ultimo(), QStringLiteral("Dados Enviados Com Sucesso!"));
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from escritas")).toInt(), 0);

        // After a rename only BIA's name changes, so escritas holds exactly the '#update' row and
        // the nome row.
        m_banco.exec(QStringLiteral("update repfuncionario set nome = 'BIA COSTA SILVA' where codrepfuncionario = %1").arg(m_bia));
        EnviarDadosNuvem();
        QCOMPARE(nuvemValor(QStringLiteral("select group_concat(concat(tabela, '.', coluna) order by coluna) from escritas"))
                     .toString(),
                 QStringLiteral("funcionario.#update,funcionario.nome"));
        // Restores the name set in initTestCase, since init does not clear local employees.
        m_banco.exec(QStringLiteral("update repfuncionario set nome = 'BIA COSTA' where codrepfuncionario = %1").arg(m_bia));
    }

    void envioRecusado()
    {
        // A refused login must write nothing, so escritas stays empty.
        configurar({{"senha", "errada"}});
        PromptRecorder prompts;
        prompts.padrao = true;
        EnviarDadosNuvem();
        QVERIFY2(prompts.ultimo().contains(QStringLiteral("Access denied")), qPrintable(prompts.ultimo()));
        QCOMPARE(nuvemValor(QStringLiteral("select count(*) from escritas")).toInt(), 0);
    }

    void copiarCampos()
    {
        // Destination field names differ from the source names only in case. The result lists the
        // destination fields whose value changed: Nome ("ANA" to "ANA LIMA"), pis (NULL to "123")
        // and cpf ("1" to NULL). id keeps 5 although ID is 9. senha is NULL on both sides and
        // demitido is char 1 against true, so neither counts as changed. "outro" has no
        // destination field, so the count stays 6.
        QSqlRecord destino;
        for (const char *n : {"id", "Nome", "pis", "cpf", "senha", "demitido"})
            destino.append(QSqlField(QString::fromLatin1(n)));
        destino.setValue("id", 5);
        destino.setValue("Nome", QStringLiteral("ANA"));
        destino.setValue("pis", QVariant(QMetaType(QMetaType::QString)));
        destino.setValue("cpf", QStringLiteral("1"));
        destino.setValue("senha", QVariant(QMetaType(QMetaType::QString)));
        destino.setValue("demitido", QVariant::fromValue<char>(1));
        QSqlRecord origem;
        for (const char *n : {"ID", "NOME", "PIS", "CPF", "SENHA", "DEMITIDO", "outro"})
            origem.append(QSqlField(QString::fromLatin1(n)));
        origem.setValue("ID", 9);
        origem.setValue("NOME", QStringLiteral("ANA LIMA"));
        origem.setValue("PIS", QStringLiteral("123"));
        origem.setValue("CPF", QVariant(QMetaType(QMetaType::QString)));
        origem.setValue("SENHA", QVariant(QMetaType(QMetaType::QString)));
        origem.setValue("DEMITIDO", true);
        origem.setValue("outro", QStringLiteral("x"));
        QCOMPARE(CopiarCampos(destino, origem), (QStringList{"Nome", "pis", "cpf"}));
        QCOMPARE(destino.value("id").toInt(), 5);
        QCOMPARE(destino.value("Nome").toString(), QStringLiteral("ANA LIMA"));
        QCOMPARE(destino.value("pis").toString(), QStringLiteral("123"));
        QVERIFY(destino.value("cpf").isNull());
        QCOMPARE(destino.count(), 6);
    }

    void limpezaDuplicados()
    {
        // ANA has two rows for 2025-01-10 and one for 2025-01-11, and BIA one for 2025-01-10.
        m_banco.exec(QStringLiteral("delete from reprelapuracaoponto; insert into reprelapuracaoponto (codrepfuncionario, data) "
                                    "values (%1, '2025-01-10'), (%1, '2025-01-10'), (%1, '2025-01-11'), (%2, '2025-01-10')")
                         .arg(m_ana)
                         .arg(m_bia));
        PromptRecorder prompts;
        ExcluirApuracoesDuplicadas();
        // The expected table keeps only ANA's 2025-01-11 and BIA's 2025-01-10. Both of ANA's
        // duplicated rows are removed, not just one of them.
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Registros Duplicados excluidos!")});
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(codrepfuncionario || ' ' || data, ',' order by "
                                               "codrepfuncionario, data) from reprelapuracaoponto"))
                     .toString(),
                 QStringLiteral("%1 2025-01-11,%2 2025-01-10").arg(m_ana).arg(m_bia));
    }
};

// Generates main() for this test class, with the moc file included below.
QTEST_MAIN(TstNuvemLegada)
#include "tst_nuvemlegada.moc"
