// Receipts by e-mail on the program's schema against the loopback SMTP server: plain text,
// STARTTLS and TLS from the first byte; TLS asked for but not offered; a refused login; login
// only with both credentials; the punch row's columns and protocol; refused recipients; the
// queue (what it selects, the cut-off, the 50 newest, odd times, never-tried first).
#include "bancoprogramateste.h"
#include "collection/comprovantes/emailcomprovante.h"
#include "common/prompts.h"
#include "core/base/padroes.h"
#include "core/dados/consultasql.h"
#include "simuladorsmtp.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Runs the receipt sender's three entry points, EnviarComprovanteIndividual,
// TestarConfiguracaoSMTP and ProcessarFilaPendentes, against four local SMTP simulators and a test
// database. It checks both what each simulator recorded and what was written back to the punch
// table. initTestCase starts the simulators, writes their certificates into a CA file named by
// padroes.ini, reloads defaults and seeds an issuer and three employees. Each test points
// repconfiguracao at one simulator through configurar, inserts punches with marcacao and reads
// them back with linha. Tests share the database and the simulators' logs, so they compare against
// counts taken just before each call rather than absolute totals.
class TstComprovanteEmail : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // When this database is not active, initTestCase stops before seeding the issuer and
    // employees.
    BancoProgramaTeste m_banco;
    // One simulator per connection kind: plain text with login, STARTTLS, TLS from the first byte
    // on port 465, and plain text with no credentials (m_aberto). m_tls stays null when port 465
    // cannot be bound, and envio then skips that row.
    std::unique_ptr<SimuladorSmtp> m_texto, m_starttls, m_tls, m_aberto;
    // Employee keys set by initTestCase: m_ana has a valid address, restored by init; m_bia has a
    // typed null; m_caio has only spaces.
    int m_ana = 0, m_bia = 0, m_caio = 0;

    // Builds and starts one simulator, returning nullptr when Iniciar fails. The default porta 0
    // is passed straight to Iniciar, and the port actually used is read back later through
    // Porta().
    static std::unique_ptr<SimuladorSmtp> simulador(SimuladorSmtp::Modo modo, const QString &usuario, quint16 porta = 0)
    {
        SimuladorSmtp::Opcoes o;
        o.modo = modo;
        o.usuario = usuario;
        // This is the same literal as configurar's default senha, so tests that keep the default
        // log in, while loginRecusado's other value is refused. An empty usuario leaves the
        // password empty too.
        o.senha = usuario.isEmpty() ? QString() : QStringLiteral("s3nha forte");
        auto s = std::make_unique<SimuladorSmtp>(o);
        if (!s->Iniciar(porta))
            return nullptr;
        return s;
    }

    // Rewrites the settings for one test: loopback server, the given port, SSL flag and
    // credentials, and a sender that is empty unless given. It clears the send cut-off and sets a
    // body template whose placeholders mix case; envio's expected text shows all of them replaced.
    // The update has no where clause, so it covers every settings row.
    void configurar(quint16 porta, bool ssl, const QString &usuario, const QString &senha = QStringLiteral("s3nha forte"),
                    const QString &remetente = QString())
    {
        ExecutarConsulta(m_banco.db(),
                         QStringLiteral("update repconfiguracao set email_smtp_servidor = '127.0.0.1', email_smtp_porta = ?, "
                                        "email_smtp_usar_ssl_tls = ?, email_smtp_usuario = ?, email_smtp_senha = ?, "
                                        "email_smtp_remetente = ?, envio_comprovante_a_partir_data_hora = null, "
                                        "email_corpo = 'Olá {nome}, ponto de {Data} às {HORA} (NSR {nsr}, CPF {CPF}).'"),
                         {porta, ssl, usuario, senha, remetente});
    }

    // Inserts one punch and returns its generated key. A funcionario of 0 or less stores a null
    // employee. data must be ISO yyyy-mm-dd, while hora is bound as the given text, so odd times
    // such as '1O:30' or '' reach the sender unchanged. nsr defaults to 77, the value envio
    // expects in the body.
    int marcacao(int funcionario, const QString &data, const QString &hora, int nsr = 77)
    {
        QSqlQuery q = ExecutarConsulta(
            m_banco.db(),
            QStringLiteral("insert into repafdregistro3 (codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                           "values (?, ?, ?, ?, '12345678901') returning codrepafdregistro3"),
            {funcionario > 0 ? QVariant(funcionario) : QVariant(QMetaType(QMetaType::Int)), nsr,
             QDate::fromString(data, Qt::ISODate), hora});
        // Moves onto the row returned by "returning"; value(0) has nothing to read before next().
        q.next();
        return q.value(0).toInt();
    }

    // Inserts an employee with fixed CPF, matricula and PIS and returns its key. email is a
    // QVariant so that a typed null can be stored as well as text.
    int funcionario(const QString &nome, const QVariant &email)
    {
        QSqlQuery q = ExecutarConsulta(m_banco.db(),
                                       QStringLiteral("insert into repfuncionario (nome, cpf, matricula, pis, email) values "
                                                      "(?, '123.456.789-09', '7', '12345678901', ?) returning codrepfuncionario"),
                                       {nome, email});
        q.next();
        return q.value(0).toInt();
    }

    // Copies one punch row into a map keyed by column name. For an unknown code the map is empty,
    // so value() gives an invalid QVariant: toBool is false and isNull is true.
    QVariantMap linha(int cod)
    {
        QSqlQuery q = ExecutarConsulta(m_banco.db(),
                                       QStringLiteral("select * from repafdregistro3 where codrepafdregistro3 = ?"), {cod});
        QVariantMap r;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r.insert(q.record().fieldName(i), q.value(i));
        return r;
    }

private Q_SLOTS:
    // Order matters: the simulators must run before their certificates can be written, and the
    // home variable, CA file and padroes.ini must exist before RecarregarPadroes.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the home variable at the temporary directory, which also receives the CA file and
        // padroes.ini below.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        m_texto = simulador(SimuladorSmtp::Modo::Texto, QStringLiteral("rh@padaria.test"));
        m_starttls = simulador(SimuladorSmtp::Modo::StartTLS, QStringLiteral("rh@padaria.test"));
        m_aberto = simulador(SimuladorSmtp::Modo::Texto, QString());
        // m_tls is not part of this check; failing to bind 465 only skips one envio row.
        QVERIFY(m_texto && m_starttls && m_aberto);
        // TLS from the first byte is chosen by the port number itself.
        m_tls = simulador(SimuladorSmtp::Modo::TLSImplicito, QStringLiteral("rh@padaria.test"), 465);
        QFile ca(m_dir.filePath(QStringLiteral("smtp.pem")));
        QVERIFY(ca.open(QIODevice::WriteOnly));
        // Both TLS simulators' certificates go into one PEM file; the plain-text ones need none.
        // The guard covers a null m_tls.
        ca.write(m_starttls->CertificadoPem());
        if (m_tls)
            ca.write(m_tls->CertificadoPem());
        ca.close();
        QFile f(m_dir.filePath(QStringLiteral("padroes.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The ca key of the [email] section names that PEM file; RecarregarPadroes then reloads
        // the defaults.
        f.write("[email]\nca=" + ca.fileName().toUtf8() + "\n");
        f.close();
        RecarregarPadroes();

        m_banco.preparar(QStringLiteral("(1, 'ANA', 'ana', '1', true, false)"));
        // Without a database the seeding stops here, but the simulators and CA file are already in
        // place.
        if (!m_banco.ativo())
            return;
        // An aggregate select with no group by yields exactly one row, so exactly one issuer is
        // inserted, using the lowest city and regime keys.
        m_banco.exec(QStringLiteral("insert into emitente (razaosocial, logradouro, numero, bairro, cep, codcidade, codregime, "
                                    "cnpjcpf) select 'PADARIA PÃO QUENTE LTDA', 'Rua das Flores', '120', 'Centro', "
                                    "'78000-000', min(codcidade), (select min(codregime) from regimetributario), "
                                    "'12.345.678/0001-95' from cidade"));
        // Three employees covering the address cases: valid, typed null, and blank. The queue must
        // skip the last two without recording an error.
        m_ana = funcionario(QStringLiteral("ANA LIMA"), QStringLiteral("ana@padaria.test"));
        m_bia = funcionario(QStringLiteral("BIA COSTA"), QVariant(QMetaType(QMetaType::QString)));
        m_caio = funcionario(QStringLiteral("CAIO SOUZA"), QStringLiteral("   "));
    }

    // Runs before every test function and data row. destinatarioRecusado overwrites m_ana's
    // address, so this puts the valid one back.
    void init()
    {
        if (m_banco.ativo())
            m_banco.exec(QStringLiteral("update repfuncionario set email = 'ana@padaria.test' where codrepfuncionario = %1").arg(m_ana));
    }

    // One receipt over each kind of connection: the message as the worker gets it and the
    // punch row as the audit reads it.
    void envio_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("tls");
        // modo picks the simulator (0 plain, 1 STARTTLS, 2 TLS from the first byte). ssl is
        // written to the settings, and tls is what the simulator is expected to record for the
        // session.
        QTest::newRow("texto") << 0 << false << false;
        QTest::newRow("starttls") << 1 << true << true;
        QTest::newRow("tls implícito (465)") << 2 << true << true;
    }
    void envio()
    {
        PRX_REQUIRE_DB();
        QFETCH(int, modo);
        QFETCH(bool, ssl);
        QFETCH(bool, tls);
        // m_tls may be null, which the next line turns into a skip.
        SimuladorSmtp *s = modo == 0 ? m_texto.get() : modo == 1 ? m_starttls.get() : m_tls.get();
        if (!s)
            QSKIP("a porta 465 não está livre nesta máquina");
        configurar(s->Porta(), ssl, QStringLiteral("rh@padaria.test"));
        const int cod = marcacao(m_ana, QStringLiteral("2025-01-15"), QStringLiteral("08:30"));
        // A stale error is planted first, so the success path can be seen clearing it to null.
        m_banco.exec(QStringLiteral("update repafdregistro3 set erro_envio_email = 'falha antiga' where codrepafdregistro3 = %1").arg(cod));
        // Messages from earlier rows and tests stay in the simulator, so only the growth from this
        // count is checked.
        const int antes = int(s->Mensagens().size());
        QString erro;
        // the stored moment falls within the call (a second's leeway either side: the server
        // keeps microseconds, the driver rounds them)
        const QDateTime inicio = QDateTime::currentDateTime().addMSecs(-1000);
        QVERIFY2(TREPEmailComprovante::EnviarComprovanteIndividual(cod, erro), qPrintable(erro));
        const QDateTime fim = QDateTime::currentDateTime().addMSecs(1000);
        QVERIFY(erro.isEmpty());

        const QVariantMap r = linha(cod);
        QCOMPARE(r.value("enviado_email").toBool(), true);
        QVERIFY(r.value("erro_envio_email").isNull());
        QCOMPARE(r.value("email_destinatario_envio").toString(), QStringLiteral("ana@padaria.test"));
        QCOMPARE(r.value("pdf_gerado").toBool(), true);
        QVERIFY(r.value("datahora_geracao_pdf").toDateTime().isValid());
        const QDateTime enviado = r.value("datahora_envio_email").toDateTime();
        QVERIFY2(enviado >= inicio && enviado <= fim, qPrintable(enviado.toString(Qt::ISODateWithMs)));
        const QString hash = r.value("pdf_hash_sha256").toString();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{64}$")).match(hash).hasMatch());
        // The protocol is REP-, fourteen digits, the punch code and the hash's first eight
        // characters; for code 42 and a hash starting 0A1B2C3D it ends in -42-0A1B2C3D.
        QVERIFY(QRegularExpression(QStringLiteral("^REP-\\d{14}-%1-%2$").arg(cod).arg(hash.left(8)))
                    .match(r.value("email_protocolo_envio").toString())
                    .hasMatch());
        const QString caminho = r.value("caminho_recibo_pdf").toString();
        // The file name is the name with spaces as underscores, the date as dd-mm-yyyy, the time
        // with seconds, and the code: 2025-01-15 at 08:30 gives 15-01-2025_08-30-00.
        QVERIFY(caminho.endsWith(QStringLiteral("RECIBO_FUNCIONARIO/ANA_LIMA_15-01-2025_08-30-00_%1.PDF").arg(cod)));

        const auto msgs = s->Mensagens();
        QCOMPARE(int(msgs.size()), antes + 1);
        // The simulator records tls as true for both STARTTLS and TLS from the first byte, and
        // false for plain text.
        QCOMPARE(msgs.last().tls, tls);
        QCOMPARE(msgs.last().usuario, QStringLiteral("rh@padaria.test"));
        QCOMPARE(msgs.last().destinatarios, QStringList{QStringLiteral("ana@padaria.test")});
        // LerMensagemMime parses the raw message data into headers, decoded body text and
        // attachments.
        const MensagemMime m = LerMensagemMime(msgs.last().dados);
        QVERIFY(m.ok);
        QCOMPARE(m.cabecalhos.value("subject"), QStringLiteral("Comprovante de Registro de Ponto - Prontivex"));
        QVERIFY(m.cabecalhos.value("from").contains(QStringLiteral("Comprovante de Ponto - rh@padaria.test")));
        QVERIFY(m.cabecalhos.value("reply-to").contains(QStringLiteral("rh@padaria.test")));
        // Traces the template: {nome} becomes the name, {Data} becomes 15/01/2025, {HORA} becomes
        // 08:30 without seconds, {nsr} becomes 77 and {CPF} becomes the formatted CPF.
        QCOMPARE(m.texto.trimmed(), QStringLiteral("Olá ANA LIMA, ponto de 15/01/2025 às 08:30 (NSR 77, CPF 123.456.789-09)."));
        QCOMPARE(m.anexos.size(), 1);
        QCOMPARE(m.anexos.first().nome, QFileInfo(caminho).fileName());
        QFile pdf(caminho);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The attachment must match the file on disk byte for byte, and the uppercase hash text
        // must appear inside the PDF bytes.
        QCOMPARE(m.anexos.first().dados, pdf.readAll());
        QVERIFY(m.anexos.first().dados.contains(hash.toLatin1()));
    }

    // TLS on, and a server that does not offer STARTTLS: nothing goes out and the password is
    // never sent; the reason stays in the row.
    void tlsNaoOferecido()
    {
        PRX_REQUIRE_DB();
        // ssl is on, but the target is the plain-text simulator, which does not offer STARTTLS.
        configurar(m_texto->Porta(), true, QStringLiteral("rh@padaria.test"));
        const int cod = marcacao(m_ana, QStringLiteral("2025-01-16"), QStringLiteral("09:00"));
        const int antes = int(m_texto->Mensagens().size());
        // Offset into the command log, so only this call's commands are inspected.
        const int comandos = int(m_texto->Comandos().size());
        QString erro;
        QVERIFY(!TREPEmailComprovante::EnviarComprovanteIndividual(cod, erro));
        QVERIFY(!erro.isEmpty());
        QCOMPARE(int(m_texto->Mensagens().size()), antes);
        // No AUTH command in this call's commands means the credentials never left the program.
        for (const QString &c : m_texto->Comandos().mid(comandos))
            QVERIFY2(!c.startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive), qPrintable(c));
        const QVariantMap r = linha(cod);
        QCOMPARE(r.value("enviado_email").toBool(), false);
        // The stored error is the returned message cut to 500 characters.
        QCOMPARE(r.value("erro_envio_email").toString(), erro.left(500));
        QCOMPARE(r.value("email_destinatario_envio").toString(), QStringLiteral("ana@padaria.test"));
        // The PDF and its hash exist even though sending failed, so they are produced before the
        // connection is tried.
        QVERIFY(QFile::exists(r.value("caminho_recibo_pdf").toString()));
        QCOMPARE(r.value("pdf_hash_sha256").toString().size(), 64);
    }

    // A refused login (535) is the row's error; the password appears nowhere.
    void loginRecusado()
    {
        PRX_REQUIRE_DB();
        // Right user, wrong password, against the STARTTLS simulator that expects the literal from
        // simulator().
        configurar(m_starttls->Porta(), true, QStringLiteral("rh@padaria.test"), QStringLiteral("errada-XYZ"));
        const int cod = marcacao(m_ana, QStringLiteral("2025-01-16"), QStringLiteral("09:01"));
        QString erro;
        QVERIFY(!TREPEmailComprovante::EnviarComprovanteIndividual(cod, erro));
        QVERIFY2(erro.contains(QStringLiteral("535")), qPrintable(erro));
        // The attempted password must not show up in the error text.
        QVERIFY(!erro.contains(QStringLiteral("errada-XYZ")));
        QCOMPARE(linha(cod).value("erro_envio_email").toString(), erro.left(500));
    }

    // Login only with user and password: a user without password sends without AUTH, and
    // with no sender of its own the user is the sender.
    void loginSoComOsDois()
    {
        PRX_REQUIRE_DB();
        // A user with an empty password and no sender, against the simulator that has no
        // credentials.
        configurar(m_aberto->Porta(), false, QStringLiteral("rh@padaria.test"), QString());
        const int cod = marcacao(m_ana, QStringLiteral("2025-01-16"), QStringLiteral("09:02"));
        const int comandos = int(m_aberto->Comandos().size());
        QString erro;
        QVERIFY2(TREPEmailComprovante::EnviarComprovanteIndividual(cod, erro), qPrintable(erro));
        for (const QString &c : m_aberto->Comandos().mid(comandos))
            QVERIFY2(!c.startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive), qPrintable(c));
        // The envelope sender falls back to the user, and an empty usuario shows that no login
        // took place.
        QCOMPARE(m_aberto->Mensagens().last().remetente, QStringLiteral("rh@padaria.test"));
        QVERIFY(m_aberto->Mensagens().last().usuario.isEmpty());
    }

    // An address that could add a recipient or a header is refused before anything is sent.
    void destinatarioRecusado_data()
    {
        QTest::addColumn<QString>("email");
        // The CR LF value would add a Bcc header; the other two values carry brackets or a space
        // inside the address.
        QTest::newRow("quebra de linha") << "ana@padaria.test\r\nBcc: intruso@mal.test";
        QTest::newRow("colchetes") << "<ana@padaria.test>";
        QTest::newRow("espaço") << "ana @padaria.test";
    }
    void destinatarioRecusado()
    {
        PRX_REQUIRE_DB();
        QFETCH(QString, email);
        configurar(m_aberto->Porta(), false, QStringLiteral("rh@padaria.test"));
        ExecutarConsulta(m_banco.db(), QStringLiteral("update repfuncionario set email = ? where codrepfuncionario = ?"),
                         {email, m_ana});
        const int cod = marcacao(m_ana, QStringLiteral("2025-01-16"), QStringLiteral("09:03"));
        // Counting connections shows the address is rejected before any connection opens, not
        // merely before DATA.
        const int antes = m_aberto->Conexoes();
        QString erro;
        QVERIFY(!TREPEmailComprovante::EnviarComprovanteIndividual(cod, erro));
        QVERIFY2(erro.startsWith(QStringLiteral("Endereço de e-mail inválido")), qPrintable(erro));
        QCOMPARE(m_aberto->Conexoes(), antes);
        // Unlike the SMTP failures, this comparison uses the full text, not a 500-character cut.
        QCOMPARE(linha(cod).value("erro_envio_email").toString(), erro);
        QCOMPARE(linha(cod).value("enviado_email").toBool(), false);
    }

    // The failures that never reach the server, each with its text and its trace in the row.
    void semEnvio()
    {
        PRX_REQUIRE_DB();
        configurar(m_aberto->Porta(), false, QStringLiteral("rh@padaria.test"));
        QString erro;
        // m_bia's null address fails before the PDF is made, so no hash is stored, but the error
        // is.
        const int semEmail = marcacao(m_bia, QStringLiteral("2025-01-16"), QStringLiteral("09:04"));
        QVERIFY(!TREPEmailComprovante::EnviarComprovanteIndividual(semEmail, erro));
        QCOMPARE(erro, QStringLiteral("Colaborador não possui e-mail cadastrado."));
        QCOMPARE(linha(semEmail).value("erro_envio_email").toString(), erro);
        QVERIFY(linha(semEmail).value("pdf_hash_sha256").isNull());

        // A punch with a null employee fails the lookup, and its row is left untouched.
        const int semFuncionario = marcacao(0, QStringLiteral("2025-01-16"), QStringLiteral("09:05"));
        QVERIFY(!TREPEmailComprovante::EnviarComprovanteIndividual(semFuncionario, erro));
        QCOMPARE(erro, QStringLiteral("Marcação código %1 não encontrada ou sem funcionário vinculado.").arg(semFuncionario));
        QVERIFY(linha(semFuncionario).value("erro_envio_email").isNull());

        // No settings row: nothing is tried.
        m_banco.exec(QStringLiteral("create temp table guardada as select * from repconfiguracao"));
        m_banco.exec(QStringLiteral("delete from repconfiguracao"));
        QVERIFY(!TREPEmailComprovante::EnviarComprovanteIndividual(semEmail, erro));
        QCOMPARE(erro, QStringLiteral("Configurações de SMTP do REP não cadastradas."));
        QVERIFY(!TREPEmailComprovante::TestarConfiguracaoSMTP(QStringLiteral("x@padaria.test"), erro));
        QCOMPARE(erro, QStringLiteral("Configurações de SMTP incompletas ou não salvas no banco de dados."));
        // The counters start at -1 to prove the queue writes them; with no settings it still
        // returns true, with both counters at zero.
        int enviados = -1, erros = -1;
        QVERIFY(TREPEmailComprovante::ProcessarFilaPendentes(enviados, erros));
        QCOMPARE(enviados, 0);
        QCOMPARE(erros, 0);
        m_banco.exec(QStringLiteral("insert into repconfiguracao select * from guardada"));
        m_banco.exec(QStringLiteral("drop table guardada"));
    }

    // The test message: to the address given, else the test address, else the sender; the
    // stored subject behind "[TESTE] "; nothing written to the punch table.
    void teste()
    {
        PRX_REQUIRE_DB();
        configurar(m_aberto->Porta(), false, QStringLiteral("rh@padaria.test"));
        // Count of punches with a PDF, used to show that the test message writes nothing to the
        // punch table.
        const QVariant antes = m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3 where pdf_gerado"));
        QString erro;
        // With an empty argument and no stored test address, the message goes to the user, who is
        // also the sender here.
        QVERIFY2(TREPEmailComprovante::TestarConfiguracaoSMTP(QString(), erro), qPrintable(erro));
        QCOMPARE(m_aberto->Mensagens().last().destinatarios, QStringList{QStringLiteral("rh@padaria.test")});
        const MensagemMime m = LerMensagemMime(m_aberto->Mensagens().last().dados);
        QCOMPARE(m.cabecalhos.value("subject"), QStringLiteral("[TESTE] Comprovante de Registro de Ponto - Prontivex"));
        QVERIFY(m.texto.startsWith(QStringLiteral("Este é um e-mail de teste disparado pelo ProntivexREP")));
        QVERIFY(QRegularExpression(QStringLiteral("Hash SHA-256 do Comprovante: [0-9A-F]{64}")).match(m.texto).hasMatch());
        QCOMPARE(m.anexos.size(), 1);
        QVERIFY(m.anexos.first().nome.startsWith(QStringLiteral("COLABORADOR_TESTE_")));
        QCOMPARE(m_banco.scalar(QStringLiteral("select count(*) from repafdregistro3 where pdf_gerado")), antes);
        m_banco.exec(QStringLiteral("update repconfiguracao set email_smtp_destinatario_teste = 'teste@padaria.test'"));
        QVERIFY(TREPEmailComprovante::TestarConfiguracaoSMTP(QString(), erro));
        QCOMPARE(m_aberto->Mensagens().last().destinatarios, QStringList{QStringLiteral("teste@padaria.test")});
        // A given address wins over the stored test address and is trimmed before use.
        QVERIFY(TREPEmailComprovante::TestarConfiguracaoSMTP(QStringLiteral(" dono@padaria.test "), erro));
        QCOMPARE(m_aberto->Mensagens().last().destinatarios, QStringList{QStringLiteral("dono@padaria.test")});
        m_banco.exec(QStringLiteral("update repconfiguracao set email_smtp_destinatario_teste = null"));
    }

    // The queue: unsent punches of employees with an address, never-tried first and newest
    // first, 50 a run.
    void fila()
    {
        PRX_REQUIRE_DB();
        configurar(m_aberto->Porta(), false, QStringLiteral("rh@padaria.test"));
        // The table is emptied so the counts and the order checked below are exact.
        m_banco.exec(QStringLiteral("delete from repafdregistro3"));
        QList<int> ana;
        // 55 punches from 2024-01-02 to 2024-02-25, all at 08:00; ana[0] is the oldest.
        for (int d = 1; d <= 55; ++d)
            ana << marcacao(m_ana, QDate(2024, 1, 1).addDays(d).toString(Qt::ISODate), QStringLiteral("08:00"));
        // The newest punch, but with an earlier error, so it ranks behind every never-tried row.
        const int falhou = marcacao(m_ana, QStringLiteral("2024-12-31"), QStringLiteral("08:00"));
        m_banco.exec(QStringLiteral("update repafdregistro3 set erro_envio_email = 'falha antiga' where codrepafdregistro3 = %1").arg(falhou));
        const int jaEnviada = marcacao(m_ana, QStringLiteral("2024-12-30"), QStringLiteral("08:00"));
        m_banco.exec(QStringLiteral("update repafdregistro3 set enviado_email = true where codrepafdregistro3 = %1").arg(jaEnviada));
        // This row and the next two are never picked: null address, blank address, and no
        // employee.
        const int semEmail = marcacao(m_bia, QStringLiteral("2024-12-30"), QStringLiteral("08:00"));
        const int emBranco = marcacao(m_caio, QStringLiteral("2024-12-30"), QStringLiteral("08:00"));
        const int semFuncionario = marcacao(0, QStringLiteral("2024-12-30"), QStringLiteral("08:00"));

        int enviados = 0, erros = 0;
        QVERIFY(TREPEmailComprovante::ProcessarFilaPendentes(enviados, erros));
        // 56 rows qualify: the 55 fresh ones plus the failed one. Never-tried and newest first
        // means ana[5] through ana[54] go, and ana[0] to ana[4] plus the failed row wait.
        QCOMPARE(enviados, 50);
        QCOMPARE(erros, 0);
        // The 50 newest never-tried punches went; the five oldest and the failed one wait.
        QCOMPARE(m_banco.scalar(QStringLiteral("select string_agg(codrepafdregistro3::text, ',' order by codrepafdregistro3) "
                                               "from repafdregistro3 where not enviado_email")).toString(),
                 QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9").arg(ana[0]).arg(ana[1]).arg(ana[2]).arg(ana[3]).arg(ana[4])
                     .arg(falhou).arg(semEmail).arg(emBranco).arg(semFuncionario));
        // A null error shows that the address-less row was skipped, not attempted.
        QVERIFY(linha(semEmail).value("erro_envio_email").isNull());

        QVERIFY(TREPEmailComprovante::ProcessarFilaPendentes(enviados, erros));
        // The second run takes the remaining six, the five oldest and the one that had failed; the
        // third finds nothing.
        QCOMPARE(enviados, 6);
        QCOMPARE(erros, 0);
        QVERIFY(TREPEmailComprovante::ProcessarFilaPendentes(enviados, erros));
        QCOMPARE(enviados, 0);
    }

    // The cut-off reads "hh:mm" only: 09:59 stays out, 10:00 goes, and any other text counts
    // as the start of its day without breaking the run.
    void corte()
    {
        PRX_REQUIRE_DB();
        configurar(m_aberto->Porta(), false, QStringLiteral("rh@padaria.test"));
        m_banco.exec(QStringLiteral("delete from repafdregistro3"));
        // Cut-off at 10:00 on 2025-01-15.
        m_banco.exec(QStringLiteral("update repconfiguracao set envio_comprovante_a_partir_data_hora = '2025-01-15 10:00:00'"));
        const int antes = marcacao(m_ana, QStringLiteral("2025-01-15"), QStringLiteral("09:59"));
        const int depois = marcacao(m_ana, QStringLiteral("2025-01-15"), QStringLiteral("10:00"));
        // "1O:30" uses a letter O, so it counts as 00:00 on the 15th, before 10:00, and stays.
        // "25:99" and the empty time on the 16th become 00:00 on the 16th and go.
        const int estranhaNoDia = marcacao(m_ana, QStringLiteral("2025-01-15"), QStringLiteral("1O:30"));
        const int estranhaDepois = marcacao(m_ana, QStringLiteral("2025-01-16"), QStringLiteral("25:99"));
        const int vazia = marcacao(m_ana, QStringLiteral("2025-01-16"), QStringLiteral(""));
        int enviados = 0, erros = 0;
        QVERIFY(TREPEmailComprovante::ProcessarFilaPendentes(enviados, erros));
        // Three are sent: the 10:00 punch and the two odd times on the 16th. The odd values do not
        // stop the run.
        QCOMPARE(enviados, 3);
        QCOMPARE(linha(antes).value("enviado_email").toBool(), false);
        QCOMPARE(linha(estranhaNoDia).value("enviado_email").toBool(), false);
        QCOMPARE(linha(depois).value("enviado_email").toBool(), true);
        QCOMPARE(linha(estranhaDepois).value("enviado_email").toBool(), true);
        QCOMPARE(linha(vazia).value("enviado_email").toBool(), true);
        // Clears the cut-off so that it does not leak into other tests.
        m_banco.exec(QStringLiteral("update repconfiguracao set envio_comprovante_a_partir_data_hora = null"));
    }
};

// Runs without a GUI application object; the .moc include provides the meta-object code for a
// QObject class defined in this .cpp.
QTEST_GUILESS_MAIN(TstComprovanteEmail)
#include "tst_comprovanteemail.moc"
