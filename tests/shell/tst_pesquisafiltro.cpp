/*
 * Exercises the list search behind a data grid: PalavrasPesquisa splits typed text into words,
 * CamposOrdenacao takes the column names out of an ordering string, and PesquisaFiltrarLista
 * filters the dataset the grid shows. initTestCase builds one table of five people and a single
 * DataSet, DataSource and TDBGridC that every filtrar row shares. Each row sets the dataset's
 * order, empties the list with a search for zzz, runs its own search and compares the codes left,
 * then clears the filter and the order for the next row. Mode 0 searches only the columns named in
 * the order; mode 1 searches every visible column. PromptRecorder catches any message the search
 * shows.
 */
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "shell/framework/dbgridc.h"
#include "shell/janelas/pesquisafiltro.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Holds one shared fixture; the filtrar rows reuse it, and each row undoes its own filter and
// order at the end.
class TstPesquisaFiltro : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Members are destroyed in reverse order, so the grid goes before its data source, the source
    // before the dataset, and the dataset before the database connection.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataSet> m_ds;
    std::unique_ptr<DataSource> m_fonte;
    std::unique_ptr<TDBGridC> m_grade;

    // Collects the cod of every row the dataset currently shows and sorts the list, so the
    // expected lists do not depend on the order a row sets, such as nome DESC.
    QList<int> codigos()
    {
        QList<int> l;
        for (int r = 0; r < m_ds->recordCount(); ++r)
            l << m_ds->valueAt(r, m_ds->fieldIndex("cod")).toInt();
        std::sort(l.begin(), l.end());
        return l;
    }

private slots:
    void initTestCase();
    void palavras_data();
    void palavras();
    void camposOrdenacao_data();
    void camposOrdenacao();
    void filtrar_data();
    void filtrar();
    void simplesSemOrdem();
};

void TstPesquisaFiltro::initTestCase()
{
    // PRONTIVEX_HOME points at m_home, which is removed along with the test object.
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    // Without a test database the pointers stay null; palavras and camposOrdenacao still run
    // because they touch no data.
    if (!TestDatabase::disponivel())
        return;
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->ok());
    m_db->exec("create table pessoa (cod serial primary key, nome varchar(40), cidade varchar(40), obs varchar(40))");
    // The serial cod gives these rows codes 1 to 5 in this order: row 1 hides 'segredo' in obs,
    // row 2 has Ana in its city, row 3 has an apostrophe, row 4 has a percent sign and an
    // underscore, and row 5 has a null obs.
    m_db->exec("insert into pessoa (nome, cidade, obs) values "
               "('Ana Paula', 'Lavras', 'segredo'), ('Paula Souza', 'Ana Rech', ''), "
               "('João D''Ávila', 'São Paulo', ''), ('100% Útil', 'Rio_Claro', ''), ('Pedro', 'Ijaci', null)");
    m_ds = std::make_unique<DataSet>(nullptr, m_db->db());
    m_ds->setSql("select cod, nome, cidade, obs from pessoa order by cod");
    // obs is marked invisible, so the advanced search must not match 'segredo' in row 1.
    FieldMeta oculto;
    oculto.name = "obs";
    oculto.visible = false;
    m_ds->setFieldMeta({oculto});
    m_ds->open();
    m_fonte = std::make_unique<DataSource>(nullptr, m_ds.get());
    m_grade = std::make_unique<TDBGridC>();
    m_grade->setDataSource(m_fonte.get());
}

void TstPesquisaFiltro::palavras_data()
{
    // Rules traced by the rows: blanks split words, a pair of | keeps a phrase whole, || inside a
    // phrase gives one |, and an unclosed | runs to the end. Each * also splits and keeps empty
    // words, so a**b gives a, an empty word, and b.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("blanks") << "joão silva" << QStringList{"joão", "silva"};
    QTest::newRow("quoted phrase") << "|ana paula| x" << QStringList{"ana paula", "x"};
    QTest::newRow("asterisk") << "a*b" << QStringList{"a", "b"};
    QTest::newRow("empty between asterisks") << "a**b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing asterisk") << "a*" << QStringList{"a", ""};
    QTest::newRow("doubled quote") << "|a||b|" << QStringList{"a|b"};
    QTest::newRow("unclosed quote") << "|ana pa" << QStringList{"ana pa"};
    QTest::newRow("apostrophe and percent") << "d'ávila 100%" << QStringList{"d'ávila", "100%"};
    QTest::newRow("only blanks") << "   " << QStringList{};
}

void TstPesquisaFiltro::palavras()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    QCOMPARE(PalavrasPesquisa(texto), esperado);
}

void TstPesquisaFiltro::camposOrdenacao_data()
{
    // CamposOrdenacao drops ASC or DESC in any case, along with the blanks around commas;
    // nomecidade and ascii show that a name is cut only at a whole direction word, never inside a
    // name.
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("asc") << "nomecidade ASC" << QStringList{"nomecidade"};
    QTest::newRow("user order") << " nome DESC , codigo" << QStringList{"nome", "codigo"};
    QTest::newRow("lower case") << "descricao desc,ascii asc" << QStringList{"descricao", "ascii"};
    QTest::newRow("empty") << "  " << QStringList{};
}

void TstPesquisaFiltro::camposOrdenacao()
{
    QFETCH(QString, ordem);
    QFETCH(QStringList, esperado);
    QCOMPARE(CamposOrdenacao(ordem), esperado);
}

void TstPesquisaFiltro::filtrar_data()
{
    // modo 0 is the simple search over the order's columns; modo 1 is the advanced search over
    // every visible column. Example: advanced 'ana paula' keeps row 1 (nome Ana Paula) and row 2
    // (Paula in nome, Ana in cidade), since each word may sit in a different column. Quoting the
    // phrase keeps only row 1.
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("esperado");
    QTest::newRow("simple: column of the order") << 0 << "nome ASC" << "paula" << QList<int>{1, 2};
    QTest::newRow("simple: order's other column ignored") << 0 << "cidade" << "paulo" << QList<int>{3};
    QTest::newRow("simple: two order columns") << 0 << "nome DESC , cidade" << "ana" << QList<int>{1, 2};
    QTest::newRow("simple: apostrophe") << 0 << "nome" << "d'á" << QList<int>{3};
    // A lone % would match every row if it were passed on as a LIKE wildcard; only row 4 holds it
    // literally. Likewise o_c matches only Rio_Claro.
    QTest::newRow("simple: percent is literal") << 0 << "nome" << "%" << QList<int>{4};
    QTest::newRow("simple: underscore is literal") << 0 << "cidade" << "o_c" << QList<int>{4};
    QTest::newRow("simple: empty text shows all") << 0 << "nome" << "" << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("advanced: both words, any column") << 1 << "" << "ana paula" << QList<int>{1, 2};
    QTest::newRow("advanced: quoted phrase") << 1 << "" << "|ana paula|" << QList<int>{1};
    QTest::newRow("advanced: asterisk") << 1 << "" << "ana*lavras" << QList<int>{1};
    QTest::newRow("advanced: repeated word") << 1 << "" << "paula paula" << QList<int>{1, 2};
    QTest::newRow("advanced: hidden column not searched") << 1 << "" << "segredo" << QList<int>{};
    // '5' finds row 5 through cod, and no visible text column contains 5.
    QTest::newRow("advanced: code column") << 1 << "" << "5" << QList<int>{5};
    QTest::newRow("advanced: apostrophe, any case") << 1 << "" << "D'ÁVILA" << QList<int>{3};
    QTest::newRow("advanced: empty word") << 1 << "" << "pedro**" << QList<int>{5};
    QTest::newRow("advanced: empty text shows all") << 1 << "" << "" << QList<int>{1, 2, 3, 4, 5};
    // 5000 characters match nothing and, as checked after the search, raise no alert.
    QTest::newRow("simple: long text") << 0 << "nome" << QString(5000, 'a') << QList<int>{};
}

void TstPesquisaFiltro::filtrar()
{
    PRX_REQUIRE_DB();
    QFETCH(int, modo);
    QFETCH(QString, ordem);
    QFETCH(QString, texto);
    QFETCH(QList<int>, esperado);
    PromptRecorder prompts;
    m_ds->setIndexFieldNames(ordem);
    // Each search replaces the one before; an empty text brings every row back.
    PesquisaFiltrarLista(m_grade.get(), m_fonte.get(), "zzz", 1);
    // No visible column of any fixture row contains zzz, so the list is empty before the real
    // search.
    QCOMPARE(m_ds->recordCount(), 0);
    PesquisaFiltrarLista(m_grade.get(), m_fonte.get(), texto, modo);
    QCOMPARE(codigos(), esperado);
    QVERIFY(prompts.alertas.isEmpty());
    // Resets the shared dataset so the next data row starts with all five rows and no order.
    m_ds->clearFilter();
    m_ds->setIndexFieldNames(QString());
}

// With no order set, the simple search has no column to search: both calls show the same request
// to pick a column, and the list is left with all five rows.
void TstPesquisaFiltro::simplesSemOrdem()
{
    PRX_REQUIRE_DB();
    PromptRecorder prompts;
    m_ds->setIndexFieldNames(QString());
    PesquisaFiltrarLista(m_grade.get(), m_fonte.get(), "nome", 0); // a previous filter goes
    PesquisaFiltrarLista(m_grade.get(), m_fonte.get(), "x", 0);
    QCOMPARE(prompts.textos(), QStringList({"Selecione uma Coluna a ser Pesquisada!", "Selecione uma Coluna a ser Pesquisada!"}));
    QCOMPARE(codigos(), (QList<int>{1, 2, 3, 4, 5}));
}

QTEST_MAIN(TstPesquisaFiltro)
#include "tst_pesquisafiltro.moc"
