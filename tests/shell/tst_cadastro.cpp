/*
 * Tests the generic register module, TModuloCadastro, on a throwaway item table: required fields,
 * the duplicate test, saving new and changed records, cancelling, sequence repair, deleting,
 * lookups, searches and child registers within a parent. The module is driven through a
 * description and a pair of window factories. The register window runs m_noCadastro on the next
 * event-loop turn as the user's actions, then rejects itself if still open, so Novo and Alterar
 * return once that script has run. init rebuilds item, uso and hist with four fixed rows before
 * every test. A history writer installed once records each call and inserts into hist inside the
 * change's transaction.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "shell/framework/cadastro.h"
#include "shell/framework/controles.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/historico.h"
#include "core/dados/metadados.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// A small test register: its description, its register window, and the form routines on it.
class JanelaItem : public QDialog, public TJanelaRegistro
{
public:
    // Both editors are bound to the module's Tab. nome is required, titled by lbNome for the 'Não
    // Informado' message, and marked for the duplicate test; valor has no checks.
    explicit JanelaItem(TModuloCadastro &m)
    {
        auto *l = new QVBoxLayout(this);
        DSTabela = new DataSource(this, m.DM()->Tab);
        DSTabela->setObjectName(QStringLiteral("DSTabela"));
        lbNome = new QLabel(QStringLiteral("Nome"), this);
        EdtNome = new TDBEditC(this);
        EdtNome->setDataSource(DSTabela);
        EdtNome->setDataField(QStringLiteral("nome"));
        EdtNome->set_02Titulo(lbNome);
        EdtNome->set_01Obrigatorio(true);
        EdtNome->_04VerificaDuplicado = true;
        EdtValor = new TDBEditC(this);
        EdtValor->setDataSource(DSTabela);
        EdtValor->setDataField(QStringLiteral("valor"));
        l->addWidget(lbNome);
        l->addWidget(EdtNome);
        l->addWidget(EdtValor);
    }
    DataSource *DSTabela;
    QLabel *lbNome;
    TDBEditC *EdtNome;
    TDBEditC *EdtValor;
};

// A search window that answers at once.
class JanelaPesquisa : public QDialog, public TJanelaRegistro
{
public:
    // Static, so a test can set the answer before the module creates the window itself through
    // CriarPesquisa.
    static inline int resposta = 0;
    static inline QString valor;
    // Counts the windows created, so a test can tell whether a search was opened at all.
    static inline int abertas = 0;
    JanelaPesquisa()
    {
        ++abertas;
        // The answer comes on the first event-loop turn after construction, once the window is
        // running; accept ends it with codigo and ValorCampo filled.
        QTimer::singleShot(0, this, [this] {
            codigo = resposta;
            ValorCampo = valor;
            accept();
        });
    }
};

class TstCadastro : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_home;
    std::function<void(JanelaItem &)> m_noCadastro; // what the "user" does in the register window
    // One line per history write: module, table, type and code, such as 'Item item 0 5' for the
    // insert of code 5.
    QStringList m_historico;
    // When true, the history writer fails after its insert, so the whole save is refused.
    bool m_historicoFalha = false;


    // The item register: list, single-record, search and lookup queries, and grid columns with
    // their widths. SqlRegistro selects by :coditem, the parameter the tests set on Tab.
    static TDescricaoCadastro descricao()
    {
        TDescricaoCadastro d;
        d.Modulo = QStringLiteral("Item");
        d.Tabela = QStringLiteral("item");
        d.CampoCodigo = QStringLiteral("coditem");
        d.SqlLista = QStringLiteral("select i.coditem, i.nome, i.valor, i.codgrupo from item i order by i.coditem");
        d.SqlRegistro = QStringLiteral("select i.coditem, i.codgrupo, i.nome, i.valor from item i where i.coditem = :coditem");
        d.SqlPesquisa = QStringLiteral("select i.coditem, i.nome from item i");
        d.SqlLookup = QStringLiteral("select coditem, nome from item order by nome");
        d.CampoLookup = QStringLiteral("nome");
        d.Colunas = {{QStringLiteral("coditem"), QStringLiteral("Código"), 6},
                     {QStringLiteral("nome"), QStringLiteral("Nome"), 40},
                     {QStringLiteral("valor"), QStringLiteral("Valor"), 10}};
        return d;
    }
    // Neither window ever waits for a person: the register window runs the test's script and
    // closes, and the search window answers with the preset code.
    TJanelasCadastro janelas()
    {
        TJanelasCadastro j;
        j.CriarCadastro = [this](TModuloCadastro &m) {
            auto *j = new JanelaItem(m);
            QTimer::singleShot(0, j, [this, j] {
                if (m_noCadastro)
                    m_noCadastro(*j);
                if (j->isVisible())
                    j->reject();
            });
            return j;
        };
        j.CriarPesquisa = [](TModuloCadastro &) { return new JanelaPesquisa; };
        return j;
    }

private slots:
    // Connects once to the test database; every test then rebuilds its tables in init.
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        qputenv("PRONTIVEX_HOME", m_home.path().toUtf8());
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
        // The history writer of the register, in the same transaction as the change.
        DefinirEscritorHistorico([this](DataSet &tab, const QString &modulo, const QString &tabela, int tipo, int, int codigo) {
            // Type and code are recorded as numbers: 0 for the insert and 2 for the deletion, as
            // the tests read them.
            m_historico << QStringLiteral("%1 %2 %3 %4").arg(modulo, tabela).arg(tipo).arg(codigo);
            ExecutarConsulta(tab.database(), QStringLiteral("insert into hist (tipo, codigo) values (?, ?)"),
                             {tipo, codigo}, QStringLiteral("histórico"));
            // Falhar runs after the hist insert, so the absence of a hist row after a failure
            // shows that the insert was rolled back with the change.
            if (m_historicoFalha)
                Falhar(QStringLiteral("falha no histórico"));
        });
    }
    // The writer captures this fixture, so it is removed before the fixture goes away.
    void cleanupTestCase() { DefinirEscritorHistorico({}); }

    void init()
    {
        // The metadata cache is cleared because the tables it may describe are dropped and created
        // again.
        LimparCacheMetadados();
        // uso references item, so it is dropped first.
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS uso; DROP TABLE IF EXISTS item; DROP TABLE IF EXISTS hist"));
        m_db->exec(QStringLiteral("CREATE TABLE hist (tipo integer, codigo integer)"));
        m_db->exec(QStringLiteral("CREATE TABLE item (coditem serial primary key, codgrupo integer, nome varchar(60), valor numeric(10,2))"));
        m_db->exec(QStringLiteral("CREATE TABLE uso (coditem integer references item)"));
        // A fresh serial gives codes 1 to 4. 'Lavras' and 'lavras' differ only in case, 'D''Ávila'
        // holds an apostrophe, and the groups are 1, 1, 2, 2. Many tests rely on these codes.
        m_db->exec(QStringLiteral("INSERT INTO item (codgrupo, nome, valor) VALUES (1, 'Lavras', 1.5), (1, 'D''Ávila', 2), "
                            "(2, 'Perdões', 3), (2, 'lavras', 4)"));
        m_noCadastro = {};
        m_historico.clear();
        m_historicoFalha = false;
    }

    // Required fields: nothing while browsing, the title's message, or the generic one.
    void requiredFields()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->Tab->setParam(QStringLiteral("coditem"), 1);
        m.DM()->Tab->open();
        JanelaItem j(m);
        QVERIFY(!VerificaCamposObrigatorios(&j)); // browsing: False, no message
        QVERIFY(prompts.alertas.isEmpty());
        m.DM()->Tab->edit();
        QVERIFY(VerificaCamposObrigatorios(&j));
        // Emptying the titled required name makes the check fail with '<title> Não Informado';
        // without a title, the generic message is shown.
        m.DM()->Tab->setValue(QStringLiteral("nome"), QString());
        QVERIFY(!VerificaCamposObrigatorios(&j));
        QCOMPARE(prompts.ultimo(), QStringLiteral("Nome Não Informado"));
        j.EdtNome->set_02Titulo(nullptr);
        QVERIFY(!VerificaCamposObrigatorios(&j));
        QCOMPARE(prompts.ultimo(), QStringLiteral("Verifique Os Campos Em Negrito!"));
        j.EdtNome->setText(QStringLiteral("x"));
        auto *data = new TDBDateEditC(&j); // a required date is checked like any other field
        auto *rotulo = new QLabel(QStringLiteral("Data"), &j);
        data->set_01Obrigatorio(true);
        data->set_02Titulo(rotulo);
        QVERIFY(!VerificaCamposObrigatorios(&j));
        QCOMPARE(prompts.ultimo(), QStringLiteral("Data Não Informado"));
        // Once the date is filled, both required fields pass.
        data->setText(QStringLiteral("10/03/2026"));
        QVERIFY(VerificaCamposObrigatorios(&j));
    }

    // Duplicate test: case-insensitive text, own row excluded, inside the parent, bound values.
    void duplicates_data()
    {
        // proprio is the record opened for editing; its own code is excluded from the search.
        QTest::addColumn<int>("proprio");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("comPai");
        QTest::addColumn<QString>("mensagem"); // empty: no duplicate
        QTest::newRow("other case") << 3 << "LAVRAS" << false << "Nome LAVRAS já Informado no Código 1";
        QTest::newRow("own row excluded") << 1 << "Lavras" << false << "Nome Lavras já Informado no Código 4";
        QTest::newRow("apostrophe bound") << 3 << "d'ávila" << false << "Nome d'ávila já Informado no Código 2";
        QTest::newRow("new name") << 3 << "Bom Sucesso" << false << "";
        // With CampoPai codgrupo, only rows of the edited record's group count. Record 1 is in
        // group 1, while 'lavras' (code 4) is in group 2, which record 3 shares.
        QTest::newRow("same parent only") << 1 << "lavras" << true << "";
        QTest::newRow("same parent hit") << 3 << "lavras" << true << "Nome lavras já Informado no Código 4";
        // Text holding quotes and an or-clause is compared as a plain name and matches nothing.
        QTest::newRow("injection is a value") << 3 << "x') or ('1'='1" << false << "";
    }
    void duplicates()
    {
        QFETCH(int, proprio);
        QFETCH(QString, nome);
        QFETCH(bool, comPai);
        QFETCH(QString, mensagem);
        PromptRecorder prompts;
        auto d = descricao();
        if (comPai)
            d.CampoPai = QStringLiteral("codgrupo");
        TModuloCadastro m(d, janelas(), m_db->db());
        m.CriarDM();
        m.DM()->Tab->setParam(QStringLiteral("coditem"), proprio);
        m.DM()->Tab->open();
        m.DM()->Tab->edit();
        JanelaItem j(m);
        j.EdtNome->setText(nome);
        // setText does not emit textEdited, so the signal is emitted as typing would emit it.
        emit j.EdtNome->textEdited(nome);
        // True means no duplicate was found, which matches an empty expected message.
        QCOMPARE(VerificaRegistroExistente(d.Tabela, d.CampoCodigo, d.CampoPai, &j), mensagem.isEmpty());
        QCOMPARE(prompts.ultimo(), mensagem);
    }

    // A lookup marked for the duplicate test compares the key it shows, also when its list
    // was bound after the record had been read (as the module's Lista does in a window).
    void duplicateLookupUsesShownKey()
    {
        PromptRecorder prompts;
        // Record 4 moves to group 3, which no other row has.
        m_db->exec(QStringLiteral("update item set codgrupo = 3 where coditem = 4"));
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->Tab->setParam(QStringLiteral("coditem"), 4);
        m.DM()->Tab->open();
        m.DM()->Tab->edit();
        DataSet grupos(nullptr, m_db->db());
        // generate_series gives groups 1 to 3, each named 'Grupo n'.
        grupos.setSql(QStringLiteral("select g as codgrupo, 'Grupo ' || g as nome from generate_series(1, 3) g"));
        grupos.open();
        DataSource dsGrupos(nullptr, &grupos);
        DataSource dsTab(nullptr, m.DM()->Tab);
        QWidget form;
        auto *lc = new TDBLookupComboBoxC(&form);
        lc->_04VerificaDuplicado = true;
        lc->setDataSource(&dsTab);
        lc->setDataField(QStringLiteral("codgrupo"));
        // The list source is bound after the data field, while Tab already holds its record.
        lc->setListSource(&dsGrupos);
        lc->setListField(QStringLiteral("nome"));
        lc->setKeyField(QStringLiteral("codgrupo"));
        // The combo shows the record's group through its key.
        QCOMPARE(lc->textoControle(), QStringLiteral("Grupo 3"));
        // No other row is in group 3: no duplicate, no message.
        QVERIFY(VerificaRegistroExistente(QStringLiteral("item"), QStringLiteral("coditem"), QString(), &form));
        QVERIFY(prompts.alertas.isEmpty());
        // Group 2 holds record 3, and the message starts with the field name because the combo has
        // no title.
        m.DM()->Tab->setValue(QStringLiteral("codgrupo"), 2);
        QVERIFY(!VerificaRegistroExistente(QStringLiteral("item"), QStringLiteral("coditem"), QString(), &form));
        QCOMPARE(prompts.ultimo(), QStringLiteral("codgrupo 2 já Informado no Código 3"));
    }

    // A table name that is not in the catalogue never reaches SQL.
    void duplicateTestChecksNames()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->Tab->setParam(QStringLiteral("coditem"), 1);
        m.DM()->Tab->open();
        const CampoRef codigo{m.DM()->Tab, QStringLiteral("coditem")};
        const CampoRef nome{m.DM()->Tab, QStringLiteral("nome")};
        // A table name with a statement appended is refused before any SQL runs; the count shows
        // that item still has its four rows.
        QVERIFY(!TestaCampoDuplicado(QStringLiteral("item; drop table item"), nullptr, codigo, nome));
        QVERIFY(prompts.ultimo().contains(QStringLiteral("não encontrada")));
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 4);
    }

    // Novo + Confirmar: key known at append, history and row in one transaction, the list
    // refreshed on the new row, the success message.
    void novoGravar()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->QLista->open();
        int codigoNaJanela = 0;
        m_noCadastro = [&](JanelaItem &j) {
            // Inside the window the record is already in Insert state and holds its code, drawn
            // when the row was appended.
            QCOMPARE(m.DM()->Tab->state(), DataSetState::Insert);
            codigoNaJanela = m.DM()->Tab->value(QStringLiteral("coditem")).toInt();
            // The window knows the list it was opened from.
            QCOMPARE(j.ListaChamada, m.DM()->DSLista);
            j.EdtNome->setText(QStringLiteral("Ijaci"));
            emit j.EdtNome->textEdited(QStringLiteral("Ijaci"));
            m.Gravar(true);
        };
        m.Novo(m.DM()->DSLista);
        // Code 5 is the serial's next value after the four fixture rows.
        QCOMPARE(codigoNaJanela, 5);
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 5")).toString(), QStringLiteral("Ijaci"));
        QCOMPARE(m_historico, QStringList{QStringLiteral("Item item 0 5")});
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from hist where tipo = 0 and codigo = 5")).toInt(), 1);
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Operação realizada com sucesso!")});
        QCOMPARE(m.DM()->QLista->value(QStringLiteral("coditem")).toInt(), 5);
        QCOMPARE(m.DM()->Tab->state(), DataSetState::Browse);
        // FCadastro is cleared once the window has closed.
        QVERIFY(!m.FCadastro);
    }

    // Save stops at the checks: nothing written, window still open.
    void gravarStopsAtChecks()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->QLista->open();
        m_noCadastro = [&](JanelaItem &j) {
            m.Gravar(true); // empty required name
            QVERIFY(j.isVisible());
            // 'perdões' matches 'Perdões' (code 3) regardless of case.
            j.EdtNome->setText(QStringLiteral("perdões"));
            emit j.EdtNome->textEdited(QStringLiteral("perdões"));
            m.Gravar(true); // duplicate
            QVERIFY(j.isVisible());
        };
        m.Novo(m.DM()->DSLista);
        QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("Nome Não Informado"),
                                                QStringLiteral("Nome perdões já Informado no Código 3")}));
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 4);
        QVERIFY(m_historico.isEmpty());
    }

    // A refused change leaves no history row claiming it, and the record still editable.
    void failedSaveLeavesNoHistory()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->QLista->open();
        m.DM()->QLista->moveTo(2);
        m_historicoFalha = true;
        m_noCadastro = [&](JanelaItem &j) {
            j.EdtNome->setText(QStringLiteral("Novo nome"));
            emit j.EdtNome->textEdited(QStringLiteral("Novo nome"));
            // The first save fails in the history writer. Its message is shown, the window stays
            // open, and Tab stays in Edit so the user can save again.
            m.Gravar(true);
            QVERIFY(j.isVisible());
            QCOMPARE(m.DM()->Tab->state(), DataSetState::Edit);
            m_historicoFalha = false;
            // The second save writes the row and a single hist row; the failed attempt left none.
            m.Gravar(true);
        };
        m.Alterar(m.DM()->DSLista);
        QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("falha no histórico"), QStringLiteral("Operação realizada com sucesso!")}));
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from hist")).toInt(), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 2")).toString(), QStringLiteral("Novo nome"));
        // The list stays on the changed record.
        QCOMPARE(m.DM()->QLista->value(QStringLiteral("coditem")).toInt(), 2);
    }

    // Cancel gives the number back, but not past a number another workstation took.
    void cancelReturnsSequence()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        // Cancelling inside the window gives code 5 back, so the next nextval returns 5 again.
        m_noCadastro = [&](JanelaItem &) { m.Cancelar(); };
        m.Novo(nullptr);
        QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Operação Cancelada Com Sucesso!")});
        QCOMPARE(m.DM()->Tab->state(), DataSetState::Browse);
        QCOMPARE(m_db->scalar(QStringLiteral("select nextval('item_coditem_seq')")).toInt(), 5);
        // setval back to 4 undoes the nextval just used for the check.
        m_db->exec(QStringLiteral("select setval('item_coditem_seq', 4)"));

        // A second connection plays another workstation drawing from the same sequence.
        QSqlDatabase outra = m_db->abrirOutraConexao(QStringLiteral("outra_estacao"));
        m_noCadastro = [&](JanelaItem &) {
            QSqlQuery q = ExecutarConsulta(outra, QStringLiteral("select nextval('item_coditem_seq')"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 6); // ours took 5, the other workstation 6
            m.Cancelar();
        };
        m.Novo(nullptr);
        // Our 5 could not be given back because 6 had been drawn after it; this nextval returns 7
        // and uses it up.
        QCOMPARE(m_db->scalar(QStringLiteral("select nextval('item_coditem_seq')")).toInt(), 7);

        // The other workstation takes 8 first and is still typing; ours takes 9 and cancels:
        // only 9 comes back, 8 is never handed out a second time.
        int nosso = 0;
        m_noCadastro = [&](JanelaItem &) {
            nosso = m.DM()->Tab->value(QStringLiteral("coditem")).toInt();
            m.Cancelar();
        };
        // The sequence stands at 7 after the check above, so the other connection draws 8.
        QSqlQuery q = ExecutarConsulta(outra, QStringLiteral("select nextval('item_coditem_seq')"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 8);
        m.Novo(nullptr);
        // Ours drew 9; on cancel the sequence goes back to 8, so 9 is handed out again.
        QCOMPARE(nosso, 9);
        m_noCadastro = [&](JanelaItem &) {
            nosso = m.DM()->Tab->value(QStringLiteral("coditem")).toInt();
            m.Cancelar();
        };
        m.Novo(nullptr);
        // The next new record gets 9 again, never 8.
        QCOMPARE(nosso, 9);
        outra.close();
    }

    void atualizaSequencia_data()
    {
        QTest::addColumn<QString>("apagar"); // rows deleted first
        // ultimoEntregue is the last value set with setval; devolvido is the code given back, with
        // 0 for none; proximo is the expected next nextval.
        QTest::addColumn<int>("ultimoEntregue");
        QTest::addColumn<int>("devolvido");
        QTest::addColumn<int>("proximo");
        // The fixture holds codes 1 to 4. Giving back 5 when 5 was the last value rewinds to 5;
        // when 6 was already drawn, 5 stays lost and the next is 7.
        QTest::newRow("cancelled insert 5 comes back") << "" << 5 << 5 << 5;
        QTest::newRow("later number taken: untouched") << "" << 6 << 5 << 7;
        // With nothing given back, a sequence ahead of the table is left alone (9 gives 10), but
        // one behind the highest code 4 is raised to follow it (2 gives 5).
        QTest::newRow("repair only without a number") << "" << 9 << 0 << 10;
        QTest::newRow("behind the table is raised") << "" << 2 << 0 << 5;
        // 5 may be another workstation's record not saved yet: only our 6 comes back.
        QTest::newRow("only the number given back returns") << "" << 6 << 6 << 6;
        // Deleting the highest code lets it come back; deleting a middle code changes nothing; an
        // emptied table restarts at 1.
        QTest::newRow("deleted highest is reused") << "coditem = 4" << 4 << 4 << 4;
        QTest::newRow("deleted middle: untouched") << "coditem = 2" << 4 << 2 << 5;
        QTest::newRow("emptied table starts at 1") << "true" << 1 << 1 << 1;
    }
    void atualizaSequencia()
    {
        QFETCH(QString, apagar);
        QFETCH(int, ultimoEntregue);
        QFETCH(int, devolvido);
        QFETCH(int, proximo);
        PromptRecorder prompts;
        if (!apagar.isEmpty())
            m_db->exec(QStringLiteral("delete from item where ") + apagar);
        m_db->exec(QStringLiteral("select setval('item_coditem_seq', %1)").arg(ultimoEntregue));
        // The repair is silent in every row: no alert.
        AtualizaSequencia(QStringLiteral("item"), QStringLiteral("coditem"), devolvido, m_db->db());
        QVERIFY(prompts.alertas.isEmpty());
        QCOMPARE(m_db->scalar(QStringLiteral("select nextval('item_coditem_seq')")).toInt(), proximo);
    }

    // Delete: question, history and deletion together, sequence, list repositioned; a refused
    // deletion shows its message and leaves no history row.
    void excluir()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->QLista->open();
        m.DM()->QLista->last(); // code 4, the highest
        // No to the question: nothing is deleted.
        prompts.respostas = {false};
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 4);
        prompts.respostas = {true};
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 3);
        QCOMPARE(m_historico, QStringList{QStringLiteral("Item item 2 4")});
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        // After the last row is deleted, the list moves to the previous one, code 3.
        QCOMPARE(m.DM()->QLista->value(QStringLiteral("coditem")).toInt(), 3);
        QCOMPARE(m_db->scalar(QStringLiteral("select nextval('item_coditem_seq')")).toInt(), 4); // reused
        // A uso row referencing code 1 makes the database refuse its deletion.
        m_db->exec(QStringLiteral("insert into uso values (1)"));
        m.DM()->QLista->first();
        prompts.respostas = {true};
        prompts.limpar();
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("Deseja Excluir O Registro Selecionado?"),
                                                QStringLiteral("Não Foi Possível Excluir o Registro Selecionado!")}));
        // Still only one hist row of type 2, from the first deletion; the refused one left none.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from hist where tipo = 2")).toInt(), 1);
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        // An empty list: the Part's messages.
        m_db->exec(QStringLiteral("delete from uso; delete from item"));
        m.DM()->QLista->refresh();
        prompts.limpar();
        m.Excluir(m.DM()->DSLista);
        // On an empty list, Excluir and Alterar only show their messages.
        m.Alterar(m.DM()->DSLista);
        QCOMPARE(prompts.textos(), (QStringList{QStringLiteral("Não Existe Informação A Ser Excluída!"),
                                                QStringLiteral("Não Existe Informação A Ser Alterada!")}));
    }

    // Lookups and searches: the combo is filled from the description; a read-only data field
    // opens no search window; the chosen code positions a list.
    void listaEPesquisa()
    {
        PromptRecorder prompts;
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        DataSet uso(nullptr, m_db->db());
        // A data set over uso with an extra computed column fixo, updatable only through coditem.
        uso.setSql(QStringLiteral("select u.coditem, 1 as fixo from uso u"));
        uso.setUpdateTable(QStringLiteral("uso"), {QStringLiteral("coditem")});
        uso.open();
        DataSource dsUso(nullptr, &uso);
        TDBLookupComboBoxC combo;
        combo.setDataSource(&dsUso);
        combo.setDataField(QStringLiteral("fixo"));
        // Lista fills the combo from SqlLookup, ordered by name, so 'D'Ávila' comes first of the
        // four.
        m.Lista(&combo);
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.itemText(0), QStringLiteral("D'Ávila"));
        QVERIFY(!combo.isEnabled()); // "fixo" is not a column of the table
        JanelaPesquisa::abertas = 0;
        // Pesquisa on a combo whose data field is not a column of the table opens no search
        // window.
        m.Pesquisa(&combo);
        QCOMPARE(JanelaPesquisa::abertas, 0);
        combo.setDataField(QStringLiteral("coditem"));
        // Bound to coditem, a real column of uso, the combo is enabled.
        m.Lista(&combo);
        QVERIFY(combo.isEnabled());

        m.DM()->QLista->open();
        // A row added behind the open list gets code 5.
        m_db->exec(QStringLiteral("insert into item (nome) values ('Nova')"));
        JanelaPesquisa::resposta = 5; // added from the search window: found after a refresh
        m.Pesquisa(m.DM()->DSLista);
        QCOMPARE(JanelaPesquisa::abertas, 1);
        QCOMPARE(m.DM()->QLista->value(QStringLiteral("coditem")).toInt(), 5);
        JanelaPesquisa::resposta = 0; // nothing chosen: stays
        m.Pesquisa(m.DM()->DSLista);
        QCOMPARE(m.DM()->QLista->value(QStringLiteral("coditem")).toInt(), 5);
        QLineEdit edit;
        JanelaPesquisa::resposta = 2;
        JanelaPesquisa::valor = QStringLiteral("D'Ávila");
        // Searching for a line edit by a field fills the edit with the chosen row's value, here
        // the nome of code 2.
        m.Pesquisa(&edit, QStringLiteral("nome"));
        QCOMPARE(edit.text(), QStringLiteral("D'Ávila"));
        QVERIFY(prompts.alertas.isEmpty());
    }

    // PreencheParametro loads the record of the list's current row.
    void preencheParametro()
    {
        TModuloCadastro m(descricao(), janelas(), m_db->db());
        m.CriarDM();
        m.DM()->QLista->open();
        // moveTo(3) lands on code 3, Perdões; PreencheParametro opens Tab on that single record.
        m.DM()->QLista->moveTo(3);
        DataSource tab(nullptr, m.DM()->Tab);
        PreencheParametro(&tab, m.DM()->DSLista);
        QCOMPARE(m.DM()->Tab->recordCount(), 1);
        QCOMPARE(m.DM()->Tab->value(QStringLiteral("nome")).toString(), QStringLiteral("Perdões"));
    }

    // A register's own questions come after the required fields and before the duplicate
    // test: a "no" stops the save before the database is asked.
    void confirmacoesAntesDoDuplicado()
    {
        // A module whose ConfirmacoesProprias logs each call and returns the preset answer.
        class Perguntador : public TModuloCadastro
        {
        public:
            using TModuloCadastro::TModuloCadastro;
            QStringList *feito = nullptr;
            bool resposta = false;

        protected:
            bool ConfirmacoesProprias() override
            {
                *feito << QStringLiteral("pergunta");
                return resposta;
            }
        };
        PromptRecorder prompts;
        QStringList feito;
        Perguntador m(descricao(), janelas(), m_db->db());
        m.feito = &feito;
        m.CriarDM();
        m_noCadastro = [&](JanelaItem &j) {
            m.Gravar(true); // required name empty: not asked
            QCOMPARE(feito, QStringList());
            j.EdtNome->setText(QStringLiteral("lavras"));
            emit j.EdtNome->textEdited(QStringLiteral("lavras"));
            m.Gravar(true); // "no": the duplicate is not looked for
            // Only the required-field message so far: the 'no' showed nothing, and no duplicate
            // message has appeared.
            QCOMPARE(prompts.textos(), QStringList{QStringLiteral("Nome Não Informado")});
            m.resposta = true;
            // With a yes, the duplicate test runs and refuses 'lavras' against code 1.
            m.Gravar(true);
            QCOMPARE(feito, (QStringList{QStringLiteral("pergunta"), QStringLiteral("pergunta")}));
        };
        m.Novo(nullptr);
        QCOMPARE(prompts.textos().value(1), QStringLiteral("Nome lavras já Informado no Código 1"));
        // Every attempt was refused, so there are still four rows.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 4);
    }

    // Rows that point to a record without a foreign key refuse its deletion, as the database
    // refuses one with a key: nothing deleted, no history row, the register's message.
    void exclusaoComReferencias()
    {
        // marca points at code 2 without a foreign key.
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS marca; CREATE TABLE marca (coditem integer); "
                            "INSERT INTO marca VALUES (2)"));
        TDescricaoCadastro d = descricao();
        // Each entry names a table.column pair that is checked for references before a deletion.
        d.ReferenciasExclusao = {QStringLiteral("marca.coditem")};
        TModuloCadastro m(d, janelas(), m_db->db());
        m.CriarDM();
        m.DM()->QLista->open();
        PromptRecorder prompts;
        prompts.padrao = true;
        m.DM()->QLista->moveTo(2);
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(prompts.ultimo(), QStringLiteral("Não Foi Possível Excluir o Registro Selecionado!"));
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item where coditem = 2")).toInt(), 1);
        QVERIFY(m_historico.isEmpty());
        // Code 3 has no marca row and is deleted.
        m.DM()->QLista->moveTo(3);
        m.Excluir(m.DM()->DSLista);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item where coditem = 3")).toInt(), 0);
        m_db->exec(QStringLiteral("DROP TABLE marca"));
    }

    // A child register opens its record inside its parent: the parent's code is the record's
    // parameter and, for a new record, its value; the window knows it.
    void registroFilho()
    {
        TDescricaoCadastro d = descricao();
        d.CampoPai = QStringLiteral("codgrupo");
        // Both queries take :codgrupo, so the record and the list are read within one group.
        d.SqlRegistro = QStringLiteral("select i.coditem, i.codgrupo, i.nome, i.valor from item i "
                                       "where i.coditem = :coditem and i.codgrupo = :codgrupo");
        d.SqlLista = QStringLiteral("select i.coditem, i.nome, i.valor, i.codgrupo from item i "
                                    "where i.codgrupo = :codgrupo order by i.coditem");
        TModuloCadastro m(d, janelas(), m_db->db());
        m.CriarDM();
        // The list shows group 2: codes 3 and 4.
        m.DM()->QLista->setParam(QStringLiteral("codgrupo"), 2);
        m.DM()->QLista->open();
        PromptRecorder prompts;
        int paiNaJanela = 0;
        m_noCadastro = [&](JanelaItem &j) {
            paiNaJanela = j.CodigoPai;
            QCOMPARE(j.CampoPai, QStringLiteral("codgrupo"));
            QCOMPARE(m.DM()->Tab->value(QStringLiteral("codgrupo")).toInt(), 2);
            j.EdtNome->setText(QStringLiteral("Ijaci"));
            emit j.EdtNome->textEdited(QStringLiteral("Ijaci"));
            m.Gravar(true);
        };
        // Novo with parent 2 puts 2 in the new record's codgrupo and in the window's CodigoPai.
        m.Novo(m.DM()->DSLista, 2);
        QCOMPARE(paiNaJanela, 2);
        QCOMPARE(m_db->scalar(QStringLiteral("select codgrupo from item where nome = 'Ijaci'")).toInt(), 2);
        // The list holds that parent's records only.
        QCOMPARE(m.DM()->QLista->recordCount(), 3);
        QString nome;
        m_noCadastro = [&](JanelaItem &) { nome = m.DM()->Tab->value(QStringLiteral("nome")).toString(); };
        // 'lavras', code 4, is in group 2.
        QVERIFY(m.DM()->QLista->locate(QStringLiteral("nome"), QStringLiteral("lavras")));
        m.Alterar(m.DM()->DSLista, 2);
        QCOMPARE(nome, QStringLiteral("lavras"));
        // Asked under another parent, the record is not there.
        m.Alterar(m.DM()->DSLista, 1);
        // Under parent 1, the record query for code 4 returns no row.
        QCOMPARE(m.DM()->Tab->recordCount(), 0);
    }
};

QTEST_MAIN(TstCadastro)
#include "tst_cadastro.moc"
