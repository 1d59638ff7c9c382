/*
 * Drives the employer window TFEmitente the way a user would, against a company database built by
 * the schema scripts. It types into edits, picks lookup entries and clicks buttons, then checks
 * the emitente table, the prompts shown and the error log. initTestCase creates the database once
 * and opens a clone under the program's named connection. It then runs the schema scripts on that
 * connection and registers the registers the lookups reach. init empties emitente, removes the
 * test city and deletes the error log before each test. cleanupTestCase closes the named
 * connection before the database itself is released. PromptRecorder collects the messages each
 * test compares.
 */
#include "common/prompts.h"
#include "core/dados/consultasql.h"
#include "common/testdb.h"
#include "core/base/errorlog.h"
#include "shell/atualizacao.h"
#include "shell/cadastros/cadastrossimples.h"
#include "shell/emitente.h"
#include "shell/conexao.h"
#include "shell/framework/controles.h"
#include "core/dados/dataset.h"
#include "core/dados/registroemitente.h"
#include "shell/janelas/pesquisapadrao.h"
#include "registrocidadeteste.h"

#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The employer window on a real company database built by the schema scripts.
class TstEmitente : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Lives for the whole run; initTestCase clones its connection under the program's connection
    // name.
    std::unique_ptr<TestDatabase> m_db;

    // Sends a tab focus-out straight to the widget, as leaving a field does. The field's exit
    // handling (formatting, validation) then runs without moving real focus.
    static void sair(QWidget *e)
    {
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &ev);
    }
    // Types into an edit as a user does (replacing what it shows).
    static void digitar(TDBEditC *e, const QString &texto)
    {
        // Select-all followed by Backspace clears the shown text through key events, so the edit's
        // own input handling also sees the new text as typed keys.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // Picks a lookup entry by its text as a user does.
    static void escolher(TDBLookupComboBoxC *c, const QString &texto)
    {
        // An empty text clears the choice (index -1); a text that is not in the list fails the
        // test.
        const int i = texto.isEmpty() ? -1 : c->findText(texto);
        QVERIFY(texto.isEmpty() || i >= 0);
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice;
        // emitting it here gives listeners of that signal what a real pick would.
        if (i >= 0)
            emit c->activated(i);
    }
    // Fills every field the window requires with valid data, city and regime included, except the
    // one named by exceto. A test can thus leave out exactly one required value. The CNPJ is one
    // that saidaDosCampos also accepts and formats this way.
    static void preencher(TFEmitente &w, const QString &exceto = QString())
    {
        const QHash<QString, QString> v{{"razaosocial", "ACME COMERCIO LTDA"}, {"nomefantasia", "ACME"},
                                        {"logradouro", "RUA DAS FLORES"},      {"numero", "100"},
                                        {"bairro", "CENTRO"},                  {"cep", "37200-000"},
                                        {"telefone", "(35)3822-1000"},         {"responsavel", "MARIA"},
                                        {"cnpjcpf", "11.222.333/0001-81"}};
        // QHash iteration order is unspecified, so the edits are filled in no fixed order.
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            if (it.key() != exceto)
                digitar(w.Campos.value(it.key()), it.value());
        // City and regime are lookups rather than edits, so exceto names them by their columns
        // here.
        if (exceto != QLatin1String("codcidade"))
            escolher(w.DBLCidade, QStringLiteral("SÃO PAULO - SP"));
        if (exceto != QLatin1String("codregime"))
            escolher(w.DBLRegimeTributario, QStringLiteral("Simples Nacional"));
    }

private Q_SLOTS:
    // One database for the whole run: the register modules the window uses live as long as
    // the program's one connection.
    void initTestCase()
    {
        // Points PRONTIVEX_HOME at a temporary directory that m_dir removes when the test object
        // is destroyed.
        qputenv("PRONTIVEX_HOME", m_dir.path().toUtf8());
        // With no database available, setup stops here and leaves m_db null.
        if (!TestDatabase::disponivel())
            return;
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        // Clones the test connection under TDMConexao::NomeConexao and opens it, so code that
        // looks the connection up by that name reaches the test database.
        QSqlDatabase::cloneDatabase(m_db->db(), QString::fromLatin1(TDMConexao::NomeConexao)).open();
        TDMAtualizacao atualizacao;
        // The schema scripts run through that named connection, creating the tables, views and
        // rows the window reads.
        QVERIFY(atualizacao.AtualizarBanco(DefaultConnection()));
        // The lookups reach the city and regime registers through the action registry.
        RegistrarCadastros();
    }
    void init()
    {
        PRX_REQUIRE_DB();
        // Each test reads only the log lines it produced itself.
        QFile::remove(ArquivoLogErro());
        // Every test starts with no employer unless it inserts one; LAVRAS, matched by its
        // municipality code, is the city pesquisaCidade adds.
        m_db->exec("delete from emitente");
        m_db->exec("delete from cidade where codigomunicipio = 3138203");
    }
    void cleanupTestCase()
    {
        // database(name, false) fetches the clone without opening it, so it is closed before the
        // test database goes away.
        QSqlDatabase::database(QString::fromLatin1(TDMConexao::NomeConexao), false).close();
        m_db.reset();
    }

    // First use of a company database: a new record; confirming inserts it from the sequence.
    void primeiroCadastro()
    {
        // The connection module lives through the whole test, so its TabEmitente can be checked
        // after each confirm.
        TDMConexao dm;
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        // With emitente empty, the window starts in insert mode.
        QVERIFY(w.Inserindo());
        preencher(w);
        w.BtnConfirmar->click();
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Operação realizada com sucesso!")});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(m_db->scalar("select count(*) from emitente").toInt(), 1);
        QCOMPARE(m_db->scalar("select razaosocial from emitente").toString(), QStringLiteral("ACME COMERCIO LTDA"));
        // The new row's code equals the sequence's last value, so its key came from
        // emitente_codemitente_seq.
        QCOMPARE(m_db->scalar("select codemitente from emitente").toInt(),
                 m_db->scalar("select last_value from emitente_codemitente_seq").toInt());
        // Columns the window does not show keep the table's defaults.
        QCOMPARE(m_db->scalar("select cei || '|' || cpfresponsavel || '|' || farmacia || '|' || mei from emitente").toString(),
                 QStringLiteral("||false|false"));
        // The connection module's employer row follows, joined columns included.
        QCOMPARE(dm.TabEmitente.value(QStringLiteral("razaosocial")).toString(), QStringLiteral("ACME COMERCIO LTDA"));
        // nomecidade is not an emitente column; it comes with the row from the city chosen in the
        // lookup.
        QCOMPARE(dm.TabEmitente.value(QStringLiteral("nomecidade")).toString(), QStringLiteral("SÃO PAULO"));
        // Simples Nacional with neither flag set gives crt 1, as crt() also checks.
        QCOMPARE(dm.TabEmitente.value(QStringLiteral("crt")).toInt(), 1);

        // Opened again it edits that row; a second confirm updates, never inserts.
        TFEmitente w2;
        w2.Carregar();
        // A row now exists, so this window loads it for editing instead of inserting.
        QVERIFY(!w2.Inserindo());
        QCOMPARE(w2.Campos.value(QStringLiteral("nomefantasia"))->text(), QStringLiteral("ACME"));
        QCOMPARE(w2.DBLCidade->currentText(), QStringLiteral("SÃO PAULO - SP"));
        digitar(w2.Campos.value(QStringLiteral("nomefantasia")), QStringLiteral("ACME 2"));
        escolher(w2.DBLRegimeTributario, QStringLiteral("Regime Normal"));
        w2.BtnConfirmar->click();
        QCOMPARE(m_db->scalar("select count(*) from emitente").toInt(), 1);
        QCOMPARE(m_db->scalar("select nomefantasia from emitente").toString(), QStringLiteral("ACME 2"));
        // The test never reopens dm.TabEmitente, yet it shows crt 3 for Regime Normal after the
        // update.
        QCOMPARE(dm.TabEmitente.value(QStringLiteral("crt")).toInt(), 3);
    }

    // A read of the main connection's employer row that fails leaves it empty and goes to the
    // error log with the server's message.
    void leituraQueFalhaVaiAoLog()
    {
        TDMConexao dm;
        QFile::remove(ArquivoLogErro());
        const QSqlDatabase db = DefaultConnection();
        // Inside a transaction the view is renamed, so the read fails. The rollback restores the
        // view, and the last AbrirTabEmitente call proves reading works again.
        ExecutarComando(db, "begin");
        ExecutarComando(db, "alter view vcrtemitente rename to vcrtemitente_fora");
        // AbrirTabEmitente reports the failed read by returning false rather than throwing.
        QVERIFY(!dm.AbrirTabEmitente());
        ExecutarComando(db, "rollback");
        QVERIFY(dm.TabEmitente.isEmpty());
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The logged server message names the view that could not be found.
        QVERIFY(log.readAll().contains("vcrtemitente"));
        QVERIFY(dm.AbrirTabEmitente());
    }

    // Each data row leaves one required column empty and gives the exact message that confirming
    // must show.
    void obrigatorios_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("razao social") << "razaosocial" << "Razão Social Não Informado";
        QTest::newRow("numero") << "numero" << "Número Não Informado";
        QTest::newRow("cep") << "cep" << "CEP Não Informado";
        // codcidade is a lookup: preencher leaves the city unchosen instead of typing a value.
        QTest::newRow("cidade") << "codcidade" << "Cidade Não Informado";
        QTest::newRow("telefone") << "telefone" << "Telefone Não Informado";
        QTest::newRow("cnpj") << "cnpjcpf" << "CNPJ / CPF Não Informado";
    }
    void obrigatorios()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, mensagem);
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        preencher(w, coluna);
        w.BtnConfirmar->click();
        // The last prompt is the refusal; the dialog is not accepted, stays in insert mode, and
        // nothing reaches the table.
        QCOMPARE(prompts.ultimo(), mensagem);
        QVERIFY(w.result() != QDialog::Accepted);
        QVERIFY(w.Inserindo());
        QCOMPARE(m_db->scalar("select count(*) from emitente").toInt(), 0);
    }

    // No tax regime: the data set's required-field error is logged under GravarEmitente and
    // shown; nothing is written, and the user can choose one and confirm again.
    void semRegime()
    {
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        preencher(w, QStringLiteral("codregime"));
        w.BtnConfirmar->click();
        QCOMPARE(prompts.alertas.size(), 1);
        // The single alert names the column codregime, the one left unchosen.
        QVERIFY(prompts.ultimo().contains(QStringLiteral("codregime")));
        QFile log(ArquivoLogErro());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("GravarEmitente"));
        QCOMPARE(m_db->scalar("select count(*) from emitente").toInt(), 0);
        QVERIFY(w.Inserindo());

        // Choosing a regime and confirming again on the same window succeeds, so the failed
        // confirm left it usable.
        escolher(w.DBLRegimeTributario, QStringLiteral("MEI"));
        w.BtnConfirmar->click();
        QCOMPARE(prompts.ultimo(), QStringLiteral("Operação realizada com sucesso!"));
        // The row carries codregime 4, the code of the regime named MEI in the shipped data.
        QCOMPARE(m_db->scalar("select count(*) from emitente where codregime = 4").toInt(), 1);
    }

    // Leaving the document and phone fields.
    void saidaDosCampos_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<bool>("mensagem");
        // Valid numbers are formatted when the field is left; invalid ones stay as typed and raise
        // one alert.
        QTest::newRow("cnpj valido") << "cnpjcpf" << "11222333000181" << "11.222.333/0001-81" << false;
        QTest::newRow("cpf valido") << "cnpjcpf" << "52998224725" << "529.982.247-25" << false;
        QTest::newRow("cnpj invalido") << "cnpjcpf" << "11222333000182" << "11222333000182" << true;
        // An empty CNPJ alerts, while an empty CPF for the responsible person does not;
        // obrigatorios lists only cnpjcpf as required.
        QTest::newRow("cnpj vazio") << "cnpjcpf" << "" << "" << true;
        QTest::newRow("cpf responsavel vazio") << "cpfresponsavel" << "" << "" << false;
        QTest::newRow("cpf responsavel valido") << "cpfresponsavel" << "52998224725" << "529.982.247-25" << false;
        QTest::newRow("cpf responsavel invalido") << "cpfresponsavel" << "52998224700" << "52998224700" << true;
        // Phones with 10 or 11 digits get an area code in brackets and a hyphen; the 7-digit fax
        // is left exactly as typed.
        QTest::newRow("telefone 10 digitos") << "telefone" << "3538221000" << "(35)3822-1000" << false;
        QTest::newRow("celular 11 digitos") << "celular" << "35998221000" << "(35)99822-1000" << false;
        QTest::newRow("fax 7 digitos fica") << "fax" << "3822100" << "3822100" << false;
    }
    void saidaDosCampos()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, resultado);
        QFETCH(bool, mensagem);
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        TDBEditC *e = w.Campos.value(coluna);
        digitar(e, digitado);
        sair(e);
        QCOMPARE(e->text(), resultado);
        // The formatted text is also what the data set holds, not only what the edit shows.
        QCOMPARE(w.TabEmitente->value(coluna).toString(), resultado);
        // mensagem means exactly one alert when true and none otherwise.
        QCOMPARE(prompts.alertas.size(), mensagem ? 1 : 0);
    }

    // Digits only (the edits' number filter) and the column's width.
    void ceiSoDigitos()
    {
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        TDBEditC *cei = w.Campos.value(QStringLiteral("cei"));
        // Of "12a3-4b5" only the digits 12345 are kept.
        QTest::keyClicks(cei, QStringLiteral("12a3-4b5"));
        QCOMPARE(cei->text(), QStringLiteral("12345"));
        // The limit of 12 characters follows the cei column's width.
        QCOMPARE(cei->maxLength(), 12);
        TDBEditC *cpf = w.Campos.value(QStringLiteral("cpfresponsavel"));
        QTest::keyClicks(cpf, QStringLiteral("x529"));
        QCOMPARE(cpf->text(), QStringLiteral("529"));
    }

    // An employer row whose city is gone is still read, and saving edits it instead of
    // inserting a second employer.
    void emitenteSemCidade()
    {
        // PostgreSQL's replica role skips the foreign-key triggers for this session, so the row
        // can point at city 999999, which does not exist.
        m_db->exec("set session_replication_role = replica");
        m_db->exec("insert into emitente (razaosocial, nomefantasia, codcidade, codregime) values "
                     "('ORFA LTDA', 'ORFA', 999999, 1)");
        m_db->exec("set session_replication_role = origin");
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        QVERIFY(!w.Inserindo());
        QCOMPARE(w.Campos.value(QStringLiteral("razaosocial"))->text(), QStringLiteral("ORFA LTDA"));
        // The missing city shows as no selection in the lookup.
        QCOMPARE(w.DBLCidade->currentIndex(), -1);
        preencher(w);
        w.BtnConfirmar->click();
        QCOMPARE(prompts.ultimo(), QStringLiteral("Operação realizada com sucesso!"));
        QCOMPARE(m_db->scalar("select count(*) from emitente").toInt(), 1);
        // Still one row, now holding the typed data, so the orphan row was updated.
        QCOMPARE(m_db->scalar("select razaosocial from emitente").toString(), QStringLiteral("ACME COMERCIO LTDA"));
    }

    // Another workstation registered the employer while this window was inserting: what was
    // typed goes into that row; the database never holds two employers.
    void cadastradoEnquantoInseria()
    {
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        QVERIFY(w.Inserindo());
        preencher(w);
        // Another row arrives after the window went into insert mode, with regime 3 and farmacia
        // true.
        m_db->exec("insert into emitente (razaosocial, nomefantasia, codcidade, codregime, farmacia) "
                     "select 'OUTRA ESTACAO', 'OE', min(codcidade), 3, true from cidade");
        w.BtnConfirmar->click();
        QCOMPARE(prompts.ultimo(), QStringLiteral("Operação realizada com sucesso!"));
        QCOMPARE(m_db->scalar("select count(*) from emitente").toInt(), 1);
        // The typed fields and regime 1 overwrite that row, while farmacia, which the window does
        // not show, keeps the other station's true.
        QCOMPARE(m_db->scalar("select razaosocial || '|' || codregime || '|' || farmacia from emitente").toString(),
                 QStringLiteral("ACME COMERCIO LTDA|1|true"));
    }

    // Opened from the main window (a strip at the top of the screen) the window is in the
    // middle of the desktop, not over the menu.
    void centradaNaTela()
    {
        // A 700x71 strip at the top of the screen stands in as the window's parent.
        QWidget faixa;
        faixa.setGeometry(0, 0, 700, 71);
        faixa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&faixa));
        PromptRecorder prompts;
        TFEmitente w(&faixa);
        w.Carregar();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
        // The frame's centre must lie within 4 pixels (Manhattan distance) of the available
        // desktop's centre; a failure prints the actual centre.
        QVERIFY2((w.frameGeometry().center() - centro).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(w.frameGeometry().center().x()).arg(w.frameGeometry().center().y())));
        w.BtnCancelar->click();
    }

    void cancelar()
    {
        // An existing employer makes the window edit it, so the NOVA typed below must be
        // discarded.
        m_db->exec("insert into emitente (razaosocial, nomefantasia, codcidade, codregime) "
                     "select 'ANTIGA', 'A', min(codcidade), 1 from cidade");
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        digitar(w.Campos.value(QStringLiteral("razaosocial")), QStringLiteral("NOVA"));
        w.BtnCancelar->click();
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Operação Cancelada Com Sucesso!")});
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // Cancelling restores the data set's value as well as leaving the table untouched.
        QCOMPARE(w.TabEmitente->value(QStringLiteral("razaosocial")).toString(), QStringLiteral("ANTIGA"));
        QCOMPARE(m_db->scalar("select razaosocial from emitente").toString(), QStringLiteral("ANTIGA"));
    }

    // The search buttons write the chosen code into the employer's field and show it.
    void pesquisaCidade()
    {
        // LAVRAS is added for this test only; init removes it again by its municipality code.
        m_db->exec("insert into cidade (nomecidade, uf, codigomunicipio) values ('LAVRAS', 'MG', 3138203)");
        const int lavras = m_db->scalar("select codcidade from cidade where nomecidade = 'LAVRAS'").toInt();
        PromptRecorder prompts;
        TFEmitente w;
        w.Carregar();
        bool pesquisou = false;
        // The callback runs on the TFPesquisaPadrao that the button opens; it places the search on
        // LAVRAS and presses F9 to choose that row.
        NaJanelaModal<TFPesquisaPadrao>([&](TFPesquisaPadrao *p) {
            QVERIFY(p);
            pesquisou = true;
            QVERIFY(p->DSPesquisa->dataSet()->locate(QStringLiteral("codcidade"), lavras));
            QTest::keyClick(p, Qt::Key_F9);
        });
        w.btnPesquisaCidade->click();
        // pesquisou proves that the search window opened and the callback ran.
        QVERIFY(pesquisou);
        QCOMPARE(w.TabEmitente->value(QStringLiteral("codcidade")).toInt(), lavras);
        QCOMPARE(w.DBLCidade->currentText(), QStringLiteral("LAVRAS - MG"));
    }

    // crt from the regime's name and the two flags.
    void crt_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<bool>("excesso");
        QTest::addColumn<bool>("mei");
        QTest::addColumn<int>("crt");
        // Simples Nacional gives 1, or 2 with excessofaturamento, or 4 with mei; MEI and Regime
        // Normal give 3, even with the mei flag set.
        QTest::newRow("simples") << "Simples Nacional" << false << false << 1;
        QTest::newRow("simples excesso") << "Simples Nacional" << true << false << 2;
        QTest::newRow("simples mei") << "Simples Nacional" << false << true << 4;
        QTest::newRow("MEI sem Simples no nome") << "MEI" << false << true << 3;
        QTest::newRow("normal") << "Regime Normal" << false << false << 3;
    }
    void crt()
    {
        QFETCH(QString, regime);
        QFETCH(bool, excesso);
        QFETCH(bool, mei);
        QFETCH(int, crt);
        // Inserts straight into the table, bypassing the window, with the regime found by its name
        // and any city, so only the crt that LerEmitente derives is under test.
        ExecutarConsulta(m_db->db(),
                         "insert into emitente (razaosocial, codcidade, codregime, excessofaturamento, mei) "
                         "select 'X', min(c.codcidade), (select codregime from regimetributario where nomeregime = ?), "
                         "?, ? from cidade c",
                         {regime, excesso, mei});
        QCOMPARE(LerEmitente(m_db->db()).value(QStringLiteral("crt")).toInt(), crt);
    }
};

QTEST_MAIN(TstEmitente)
#include "tst_emitente.moc"
