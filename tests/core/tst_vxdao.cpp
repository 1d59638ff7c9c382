/*
 * Runs the generic entity DAO against live PostgreSQL and MySQL databases, each only when it is
 * reachable, using one entity mapped to a person table left-joined to a department table.
 * initTestCase builds the schema once per server. init empties the person table before every test
 * so generated keys restart at 1. Most tests take a "dialeto" data row and skip through PRX_BANCO
 * when that server is absent, seed rows with Popular and compare results by name through Nomes.
 * Later tests cover paging, writes, synchronisation pages, the per-thread query pool and catalogue
 * reads.
 */
#include "core/base/erros.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/dados/metadados.h"
#include "core/vx/vxdao.h"
#include "core/vx/vxpoolquery.h"
#include "testdb.h"
#include "testdbmy.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <functional>

using namespace vx;

namespace {

// A person with a department read through a join, mapped alike on both servers.
class TPessoaTeste : public TvxEntidade
{
    VX_ENTIDADE(TPessoaTeste)
public:
    // Receives the generated key after an insert; after init it counts from 1, so the six rows
    // from Popular hold codes 1 to 6.
    qint32 Codigo = 0;
    QString Nome;
    QString Setor;
    qint32 Codsetor = 0;
    // Nullable so a row with no birth date reads back with HasValue() false rather than a default
    // date.
    Nullable<QDate> Nascimento;
    double Salario = 0;
    bool Ativo = false;
    QDateTime UpdatedAt;
    // Only the MySQL table has an empresa_id column; the mapping skips it on PostgreSQL through
    // IgnorePg.
    qint32 EmpresaId = 0;
};

// Builds the map once, in a function-local static, on the first call. Setor comes from the joined
// alias "s" and is named "setor" in conditions, as conditionsOnRealRows uses it. Codigo is the
// auto-increment key on both servers. The tests show that an empty Nome is written as NULL and
// that a Codsetor of 0 is stored as NULL.
const MapaVx &TPessoaTeste::Mapeamento()
{
    using T = TPessoaTeste;
    static const MapaVx mapa =
        ConstrutorMapa<T>(Tabela("pessoa", "pessoa", "p"), RelacionamentoPg(" left join setor s on s.codsetor = p.codsetor "),
                          RelacionamentoMy(" left join setor s on s.codsetor = p.codsetor "))
            .Propriedade("Codigo", &T::Codigo, Campo("codigo", "codigo", "p"), PKPg | PKMy | AutoIncPG | AutoIncMy)
            .Propriedade("Nome", &T::Nome, Campo("nome", "nome", "p"), FormatField(60, 0), VazioNull)
            .Propriedade("Setor", &T::Setor, Campo("descricao", "descricao", "s"), AliasCampo("setor"), CampoJoinPg | CampoJoinMy)
            .Propriedade("Codsetor", &T::Codsetor, Campo("codsetor", "codsetor", "p"), FKPg | FKMy)
            .Propriedade("Nascimento", &T::Nascimento, Campo("nascimento", "nascimento", "p"))
            .Propriedade("Salario", &T::Salario, Campo("salario", "salario", "p"), FormatField(10, 2))
            .Propriedade("Ativo", &T::Ativo, Campo("ativo", "ativo", "p"))
            .Propriedade("UpdatedAt", &T::UpdatedAt, Campo("updated_at", "updated_at", "p"))
            .Propriedade("EmpresaId", &T::EmpresaId, Campo("empresa_id", "empresa_id", "p"), IgnorePg);
    return mapa;
}

using Dao = std::shared_ptr<ivxDAO<TPessoaTeste>>;

// Every person built here is active. The default department 0 ends up as NULL through the FK
// mapping, and the salary is 0.
std::unique_ptr<TPessoaTeste> Pessoa(const QString &nome, qint32 setor = 0, double salario = 0)
{
    auto p = std::make_unique<TPessoaTeste>();
    p->Nome = nome;
    p->Codsetor = setor;
    p->Salario = salario;
    p->Ativo = true;
    return p;
}

// Keeps the list order, so each comparison also checks the order of the rows.
QStringList Nomes(const TObjectList<TPessoaTeste> &lista)
{
    QStringList r;
    for (const auto &p : lista)
        r << p->Nome;
    return r;
}

// The accent function as the program's schema creates it.
QString FuncaoRemoveAcento()
{
    // Cuts the remove_acento definition out of the schema file, from its CREATE OR REPLACE header
    // through the first "IMMUTABLE;" after it. If the file cannot be opened, or either marker is
    // missing, it returns an empty string, which initTestCase rejects.
    QFile f(QStringLiteral(PRX_SOURCE_DIR "/resources/schema/0001_cadastros_base.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    const qsizetype ini = texto.indexOf(QStringLiteral("CREATE OR REPLACE FUNCTION remove_acento"));
    const QString fim = QStringLiteral("IMMUTABLE;");
    const qsizetype f2 = texto.indexOf(fim, ini);
    // The length covers the closing marker. For example, ini = 100, f2 = 400 and a 10-character
    // marker give mid(100, 310), which ends just after the semicolon.
    return ini < 0 || f2 < 0 ? QString() : texto.mid(ini, f2 + fim.size() - ini);
}

// Turns an ErroPrx from ExecutarComando into false plus a warning naming the statement, so QVERIFY
// reports the failure. Any other exception type still propagates.
bool Executar(const QSqlDatabase &db, const QString &sql)
{
    try {
        ExecutarComando(db, sql);
        return true;
    } catch (const ErroPrx &e) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(e.mensagem()));
        return false;
    }
}

} // namespace

// Each fixture pointer stays null when its server is not available, and every test checks it
// before use.
class TstVxDao : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_pg;
    // Banco dereferences this for any dialect other than "postgresql", so callers must pass
    // PRX_BANCO or an explicit check first.
    std::unique_ptr<TestDatabaseMy> m_my;

    // PostgreSQL goes through the program's default connection rather than m_pg->db(). The DAO,
    // init and the metadata test therefore all share that connection.
    QSqlDatabase Banco(const QString &dialeto)
    {
        return dialeto == QLatin1String("postgresql") ? DefaultConnection() : m_my->db();
    }
    // A fresh DAO per call, so conditions and order left pending on another DAO cannot leak into
    // this one.
    Dao NovoDao(const QString &dialeto) { return TvxDAO<TPessoaTeste>::New(Banco(dialeto), true); }
    // One data row per server; the test bodies read the row through PRX_BANCO.
    void Dialetos()
    {
        QTest::addColumn<QString>("dialeto");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
        QTest::newRow("mysql") << QStringLiteral("mysql");
    }
    // Six people; Zeca without department, birth date or salary.
    void Popular(const QString &dialeto)
    {
        // After init these get codes 1 to 6. Department 1 holds José da Silva, Maria and 00042,
        // and department 2 holds JOSE SOUZA and the phone-like name. Zeca has a NULL department,
        // salary 0 and is the only inactive row. Birth years run from 1980 to 1984 for the first
        // five.
        TObjectList<TPessoaTeste> l;
        l.Add(Pessoa(QStringLiteral("José da Silva"), 1, 1500));
        l.Add(Pessoa(QStringLiteral("JOSE SOUZA"), 2, 2500.5));
        l.Add(Pessoa(QStringLiteral("Maria O'Neil"), 1, 3000));
        l.Add(Pessoa(QStringLiteral("(11) 3333-4444"), 2, 100));
        l.Add(Pessoa(QStringLiteral("00042"), 1, 42));
        l.Add(Pessoa(QStringLiteral("Zeca")));
        for (int i = 0; i < 5; ++i)
            l.At(i)->Nascimento = QDate(1980 + i, 1, 15);
        l.At(5)->Ativo = false;
        // Company 0 for every row; only the MySQL table stores it.
        NovoDao(dialeto)->Insert(true, l, 0);
    }

// Fetches the dialect column and skips the data row when that server is down. It must run before
// Banco or Popular, which would otherwise reach a null m_my.
#define PRX_BANCO()                                                                                \
    QFETCH(QString, dialeto);                                                                      \
    if (dialeto == QLatin1String("postgresql") && !(m_pg && m_pg->ok()))                           \
        QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));                                     \
    if (dialeto == QLatin1String("mysql") && !(m_my && m_my->ok()))                                \
        QSKIP(qPrintable(TestDatabaseMy::motivoIndisponivel()));

private Q_SLOTS:
    // Each server is prepared only if disponivel() says it is reachable. After that, ok() must
    // hold, or the whole run fails instead of skipping.
    void initTestCase()
    {
        if (TestDatabase::disponivel()) {
            m_pg = std::make_unique<TestDatabase>();
            QVERIFY(m_pg->ok());
            QSqlDatabase db = m_pg->abrirOutraConexao(QString::fromLatin1(NomeConexaoPrincipal));
            QVERIFY(db.isOpen());
            const QString funcao = FuncaoRemoveAcento();
            QVERIFY(!funcao.isEmpty());
            // The accent-removal function is installed before any table, from the program's own
            // schema text.
            QVERIFY(Executar(db, funcao));
            // The PostgreSQL person table has no empresa_id column, matching IgnorePg in the
            // mapping.
            QVERIFY(Executar(db, QStringLiteral("CREATE TABLE setor (codsetor serial PRIMARY KEY, descricao varchar(40))")));
            QVERIFY(Executar(db, QStringLiteral(
                                     "CREATE TABLE pessoa (codigo serial PRIMARY KEY, nome varchar(60) NOT NULL, codsetor "
                                     "integer REFERENCES setor, nascimento date, salario numeric(10,2), ativo boolean, "
                                     "updated_at timestamp)")));
            // Serial order makes Produção department 1 and Vendas department 2, which the expected
            // joined names rely on.
            QVERIFY(Executar(db, QStringLiteral("INSERT INTO setor (descricao) VALUES ('Produção'), ('Vendas')")));
        }
        if (TestDatabaseMy::disponivel()) {
            m_my = std::make_unique<TestDatabaseMy>();
            QVERIFY(m_my->ok());
            QSqlDatabase db = m_my->db();
            QVERIFY(Executar(db, QStringLiteral("CREATE TABLE setor (codsetor int AUTO_INCREMENT PRIMARY KEY, descricao varchar(40))")));
            QVERIFY(Executar(db, QStringLiteral(
                                     "CREATE TABLE pessoa (codigo int AUTO_INCREMENT PRIMARY KEY, nome varchar(60) NOT NULL, "
                                     "codsetor int, nascimento date, salario decimal(10,2), ativo tinyint(1), updated_at "
                                     "datetime, empresa_id int)")));
            // Same two departments with the same codes as on PostgreSQL, so both dialects share
            // one set of expected results.
            QVERIFY(Executar(db, QStringLiteral("INSERT INTO setor (descricao) VALUES ('Produção'), ('Vendas')")));
        }
    }

    void init()
    {
        // RESTART IDENTITY resets the serial, so keys start at 1 again. The department rows are
        // left untouched.
        if (m_pg && m_pg->ok())
            QVERIFY(Executar(DefaultConnection(), QStringLiteral("TRUNCATE pessoa RESTART IDENTITY")));
        if (m_my && m_my->ok())
            QVERIFY(Executar(m_my->db(), QStringLiteral("TRUNCATE pessoa")));
    }

    void cleanupTestCase()
    {
        // Pooled queries bound to the default connection are released before the fixtures close
        // the databases.
        TvxPoolQuery::LiberarConexao(DefaultConnection());
        m_pg.reset();
        m_my.reset();
    }

    void conditionsOnRealRows_data()
    {
        QTest::addColumn<QString>("dialeto");
        QTest::addColumn<int>("caso");
        // The case index is the position in this array and must match the order of the lambdas in
        // conditionsOnRealRows. That gives 14 cases times 2 servers, or 28 rows.
        const char *casos[] = {"like without accents", "contains without accents", "contains", "starts", "only digits",
                               "digits start", "without zeros", "in", "not in", "null", "not null", "greater",
                               "different", "or"};
        for (const char *d : {"postgresql", "mysql"})
            for (int i = 0; i < int(std::size(casos)); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(d), QLatin1String(casos[i]))))
                    << QString::fromLatin1(d) << i;
    }
    void conditionsOnRealRows()
    {
        PRX_BANCO();
        QFETCH(int, caso);
        Popular(dialeto);
        const QString n = QStringLiteral("nome");
        // Each lambda sets one condition. The expected names are in code order because the find
        // orders by codigo.
        const std::vector<std::pair<std::function<void(ivxDAO<TPessoaTeste> &)>, QStringList>> casos = {
            {[&](auto &d) { d.AddWhere(n, "jose souza", twLikeSemAcento); }, {"JOSE SOUZA"}},
            {[&](auto &d) { d.AddWhere(n, "JOSÉ", twLikeAllSemAcento); }, {"José da Silva", "JOSE SOUZA"}},
            {[&](auto &d) { d.AddWhere(n, "o'n", twLikeAll); }, {"Maria O'Neil"}},
            {[&](auto &d) { d.AddWhere(n, "ma", twLikeEnd); }, {"Maria O'Neil"}},
            {[&](auto &d) { d.AddWhere(n, "33334", twLikeAllOnlyNumber); }, {"(11) 3333-4444"}},
            {[&](auto &d) { d.AddWhere(n, "1133", twLikeEndOnlyNumber); }, {"(11) 3333-4444"}},
            {[&](auto &d) { d.AddWhere(n, "042", twIgualSemZeros); }, {"00042"}},
            {[&](auto &d) { d.AddWhereIn(n, QStringList{"Zeca", "00042", "ninguém"}); }, {"00042", "Zeca"}},
            {[&](auto &d) { d.AddWhereNotIn(QStringLiteral("codsetor"), QList<qint32>{1}); }, {"JOSE SOUZA", "(11) 3333-4444"}},
            {[&](auto &d) { d.AddWhereIsNull(QStringLiteral("nascimento")); }, {"Zeca"}},
            {[&](auto &d) { d.AddWhereIsNotNull(QStringLiteral("setor")).AddWhere(QStringLiteral("setor"), "vendas", twLikeAll); },
             {"JOSE SOUZA", "(11) 3333-4444"}},
            {[&](auto &d) { d.AddWhere(QStringLiteral("salario"), 2500.0, twMaior); }, {"JOSE SOUZA", "Maria O'Neil"}},
            {[&](auto &d) { d.AddWhere(QStringLiteral("ativo"), true, twDiferente); }, {"Zeca"}},
            {[&](auto &d) {
                 // Either the first person's birth date (code 1) or code 6 matches, combined as
                 // one OR group.
                 d.AddWhereOr({CriarCampoValorDate(QStringLiteral("nascimento"), QDate(1980, 1, 15), twIgual),
                               CriarCampoValorInteger(QStringLiteral("codigo"), 6, twIgual)});
             },
             {"José da Silva", "Zeca"}},
        };
        Dao dao = NovoDao(dialeto);
        // at() throws if the index is past the case list.
        casos.at(size_t(caso)).first(*dao);
        // Find(0) reads every matching row; readPaths shows that a positive argument limits the
        // row count instead.
        dao->Order(QStringLiteral("codigo")).Find(0);
        QCOMPARE(Nomes(dao->Itens()), casos.at(size_t(caso)).second);
    }

    void readPaths_data() { Dialetos(); }
    void readPaths()
    {
        PRX_BANCO();
        Popular(dialeto);
        Dao dao = NovoDao(dialeto);
        // joined column, nullable date and the order of the rows
        dao->Order(CriarCampoOrder(QStringLiteral("salario"), tcoDecrescente, true)).Find(2);
        QCOMPARE(Nomes(dao->Itens()), QStringList({"Maria O'Neil", "JOSE SOUZA"}));
        QCOMPARE(dao->Itens().At(1)->Setor, QStringLiteral("Vendas"));
        QCOMPARE(dao->Itens().At(1)->Salario, 2500.5);
        QCOMPARE(dao->Itens().At(1)->Nascimento.Value(), QDate(1981, 1, 15));
        // Both values are taken before the next Find. The checks below show they stay intact when
        // Itens is refilled.
        auto copia = dao->ItensCopia();
        auto primeiro = dao->First();
        dao->AddWhere("nome", "ninguém", twIgual).Find(0);
        QCOMPARE(dao->Itens().Count(), 0);
        QCOMPARE(copia->Count(), 2);      // copies outlive the next find
        QCOMPARE(primeiro->Nome, QStringLiteral("Maria O'Neil"));
        // With no rows, First still returns a new default entity rather than null.
        QCOMPARE(dao->First()->Codigo, 0); // no row: a new empty entity
        QVERIFY(!dao->First()->Nascimento.HasValue());

        // a count keeps the conditions and the order for the following find
        dao->AddWhere(QStringLiteral("codsetor"), 1, twIgual).Order(CriarCampoOrder(QStringLiteral("nome"), tcoDecrescente, true));
        // Department 1 has three people. Count leaves the pending condition and order for the Find
        // on the next line.
        QCOMPARE(dao->Count(), 3);
        dao->Find(0);
        QCOMPARE(Nomes(dao->Itens()), QStringList({"Maria O'Neil", "José da Silva", "00042"}));
        // All six rows now count, because the Find consumed the pending condition.
        QCOMPARE(dao->Count(), 6); // the find cleared them

        // pages
        auto pagina = dao->AddWhere(QStringLiteral("codsetor"), 1, twIgual).Order(QStringLiteral("codigo")).FindPage(2, 0);
        QCOMPARE(pagina->TotalItems, 3);
        QCOMPARE(Nomes(pagina->Items), QStringList({"José da Silva", "Maria O'Neil"}));
        QVERIFY(pagina->HasNextPage);
        // Conditions must be set again for every page, because each FindPage consumes them. Offset
        // 2 leaves only 00042.
        pagina = dao->AddWhere(QStringLiteral("codsetor"), 1, twIgual).Order(QStringLiteral("codigo")).FindPage(2, 2);
        QCOMPARE(Nomes(pagina->Items), QStringList({"00042"}));
        QVERIFY(!pagina->HasNextPage);
        // A zero limit and negative offset are clamped to a limit of 1 and an offset of 0.
        pagina = dao->Order(QStringLiteral("codigo")).FindPage(0, -5);
        QCOMPARE(pagina->Limit, 1);
        QCOMPARE(pagina->Offset, 0);
        QCOMPARE(pagina->Items.Count(), 1);
        // An empty result still yields a page object, with a zero total and no next page.
        pagina = dao->AddWhere("nome", "ninguém", twIgual).FindPage(10, 0);
        QCOMPARE(pagina->TotalItems, 0);
        QCOMPARE(pagina->Items.Count(), 0);
        QVERIFY(!pagina->HasNextPage);
        QVERIFY(pagina->ToJSON().contains(QStringLiteral("\"total_items\":0")));

        // a raw field of the statement, then a column list (which stays the base statement)
        QCOMPARE(dao->AddWhere(QStringLiteral("codigo"), 2, twIgual).FindField(QStringLiteral("salario")).value().toDouble(),
                 2500.5);
        // Only the listed columns are read, so unselected fields keep their defaults.
        dao->Campos({QStringLiteral("nome"), QStringLiteral("setor")}).AddWhere(QStringLiteral("codigo"), 3, twIgual).Find(0);
        QCOMPARE(dao->Itens().At(0)->Nome, QStringLiteral("Maria O'Neil"));
        QCOMPARE(dao->Itens().At(0)->Salario, 0.0); // not selected
        QVERIFY(dao->Find(1).ItensJson().startsWith(QStringLiteral("[{\"codigo\":")));
    }

    void readErrorsAreRaisedAndClearTheConditions_data() { Dialetos(); }
    // A raw order on an unknown column makes the server reject the statement. The following Find
    // must not throw, which shows the bad order was dropped. Itens is empty because this test
    // inserts nothing.
    void readErrorsAreRaisedAndClearTheConditions()
    {
        PRX_BANCO();
        Dao dao = NovoDao(dialeto);
        dao->Order({[] {
            TCampoOrder o(QStringLiteral("coluna_que_nao_existe"), tcoCrescente);
            o.Raw = true;
            return o;
        }()});
        dao->AddWhere(QStringLiteral("codigo"), 1, twIgual);
        QVERIFY_THROWS_EXCEPTION(ErroPrx, dao->Find(0));
        dao->Find(0); // nothing of the failed statement is left
        QCOMPARE(dao->Itens().Count(), 0);
    }

    void writePaths_data() { Dialetos(); }
    void writePaths()
    {
        PRX_BANCO();
        Popular(dialeto);
        Dao dao = NovoDao(dialeto);
        // a new entity gets the generated key and its joined column
        auto nova = Pessoa(QStringLiteral("Nova"), 2, 10);
        // With six rows present, the insert gets code 7 and also reads back the joined name for
        // department 2, Vendas.
        dao->InsertOrUpdate(*nova, 0);
        QCOMPARE(nova->Codigo, 7);
        QCOMPARE(nova->Setor, QStringLiteral("Vendas"));
        // the same row again is an update
        nova->Salario = 20;
        nova->Codsetor = 1;
        // A non-zero key now turns the same call into an update. Code 7 stays, the join is re-read
        // as Produção, and the count stays at 7.
        dao->InsertOrUpdate(*nova, 0);
        QCOMPARE(nova->Codigo, 7);
        QCOMPARE(nova->Setor, QStringLiteral("Produção"));
        QCOMPARE(dao->Count(), 7);

        dao->AddWhere(QStringLiteral("codigo"), 1, twIgual).Find(0);
        std::unique_ptr<TPessoaTeste> p = dao->First();
        p->Nome = QStringLiteral("José Alterado");
        p->Salario = 1.5;
        p->Codsetor = 0; // FK 0 is NULL
        // A full update, where Codsetor 0 writes NULL.
        dao->Update(*p);
        p->Salario = 99;
        p->Nome = QStringLiteral("ignorado");
        // Only salario is written, so "ignorado" never reaches the row.
        dao->Update({QStringLiteral("salario")}, *p);
        // A set-list update with an explicit condition, independent of any loaded entity.
        dao->Update({CriarCampoValorBoolean(QStringLiteral("ativo"), false, twIgual)},
                    {CriarCampoValorInteger(QStringLiteral("codigo"), 1, twIgual)});
        dao->AddWhere(QStringLiteral("codigo"), 1, twIgual).Find(0);
        QCOMPARE(dao->Itens().At(0)->Nome, QStringLiteral("José Alterado"));
        QCOMPARE(dao->Itens().At(0)->Salario, 99.0);
        QVERIFY(!dao->Itens().At(0)->Ativo);
        // Row 1 now joins Zeca with a NULL department.
        QCOMPARE(NovoDao(dialeto)->AddWhereIsNull(QStringLiteral("codsetor")).Count(), 2);

        // Department 2 now holds only JOSE SOUZA and the phone-like name, since Nova moved to 1,
        // so 7 becomes 5.
        dao->Delete(QStringLiteral("codsetor"), 2, 0);
        QCOMPARE(dao->Count(), 5);
        // The match on "zeca" removes Zeca despite the lowercase value, leaving 4.
        dao->Delete({CriarCampoValorString(QStringLiteral("nome"), QStringLiteral("zeca"), twLikeAll)}, 0);
        QCOMPARE(dao->Count(), 4);
        // A field string that is not a plain column name is refused with ErroPrx, and the count
        // shows nothing was deleted.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, dao->Delete(QStringLiteral("nome = nome or 1"), 1, 0));
        QCOMPARE(dao->Count(), 4);
    }

    void upsertKeepsAGivenKeyOnPostgres()
    {
        if (!(m_pg && m_pg->ok()))
            QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));
        Dao dao = NovoDao(QStringLiteral("postgresql"));
        auto p = Pessoa(QStringLiteral("Chave dada"));
        p->Codigo = 50;
        // An explicit key of 50 is kept and inserted as given.
        dao->InsertOrUpdate(*p, 0);
        QCOMPARE(p->Codigo, 50);
        QCOMPARE(NovoDao(QStringLiteral("postgresql"))->AddWhere(QStringLiteral("codigo"), 50, twIgual).Count(), 1);
        // without key and without reading back: the database's sequence gives it
        dao->InsertSemPkERetorno(*Pessoa(QStringLiteral("Sem chave")));
        dao->AddWhere("nome", "Sem chave", twIgual).Find(0);
        QCOMPARE(dao->Itens().At(0)->Codigo, 1);
    }

    void mysqlCompanyAndUnsupportedCalls()
    {
        if (!(m_my && m_my->ok()))
            QSKIP(qPrintable(TestDatabaseMy::motivoIndisponivel()));
        Dao dao = NovoDao(QStringLiteral("mysql"));
        TObjectList<TPessoaTeste> l;
        l.Add(Pessoa(QStringLiteral("Da empresa 3")));
        // Companies 3 and 4 insert codes 1 and 2.
        dao->Insert(true, l, 3);
        l.Clear();
        l.Add(Pessoa(QStringLiteral("Da empresa 4")));
        dao->Insert(true, l, 4);
        dao->AddEmpresaID(4).Find(0);
        QCOMPARE(Nomes(dao->Itens()), QStringList({"Da empresa 4"}));
        // Code 1 belongs to company 3, so a delete scoped to company 4 removes nothing.
        dao->Delete(QStringLiteral("codigo"), 1, 4); // not its company
        QCOMPARE(dao->Count(), 2);
        // an existing row keeps its own id
        auto p = dao->AddWhere(QStringLiteral("codigo"), 2, twIgual).Find(0).First();
        p->Nome = QStringLiteral("Mudou");
        // An existing key keeps its row: still code 2, and no third row is added.
        dao->InsertOrUpdate(*p, 4);
        QCOMPARE(p->Codigo, 2);
        QCOMPARE(dao->Count(), 2);
        // The keyless insert raises ErroPrx on MySQL.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, dao->InsertSemPkERetorno(*p));
        // on PostgreSQL the company is no condition
        if (m_pg && m_pg->ok()) {
            Dao pg = NovoDao(QStringLiteral("postgresql"));
            pg->AddEmpresaID(4);
            // The cast relies on New returning a TvxDAO. On PostgreSQL, AddEmpresaID adds no
            // parameter and no where clause.
            QVERIFY(static_cast<TvxDAO<TPessoaTeste> &>(*pg).Nucleo().Params().isEmpty());
            QVERIFY(!static_cast<TvxDAO<TPessoaTeste> &>(*pg).Nucleo().MontarWhereOrder().contains(QStringLiteral("where")));
        }
    }

    void mysqlPrivateConnectionNamesNoSetting()
    {
        if (!(m_my && m_my->ok()))
            QSKIP(qPrintable(TestDatabaseMy::motivoIndisponivel()));
        // The clone under a separate name, with a wrong user, makes New fail while connecting.
        QSqlDatabase errada = QSqlDatabase::cloneDatabase(m_my->db(), QStringLiteral("my_errada"));
        errada.setUserName(QStringLiteral("usuario_inexistente"));
        errada.setPassword(QStringLiteral("senha-secreta"));
        QString mensagem;
        try {
            TvxDAO<TPessoaTeste>::New(errada, true);
        } catch (const ErroPrx &e) {
            mensagem = e.mensagem();
        }
        // The handle is dropped first so that removeDatabase runs with no live copy of the
        // connection.
        errada = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("my_errada"));
        // The error starts with the program's own wording and never echoes the credentials.
        QVERIFY(mensagem.startsWith(QStringLiteral("Não foi possível conectar")));
        QVERIFY(!mensagem.contains(QStringLiteral("usuario_inexistente")));
        QVERIFY(!mensagem.contains(QStringLiteral("senha-secreta")));
    }

    void quotesAndBackslashesRoundTrip_data() { Dialetos(); }
    void quotesAndBackslashesRoundTrip()
    {
        PRX_BANCO();
        // Mixes single quotes, doubled quotes, backslashes and the LIKE wildcards % and _. An
        // equality find must match it exactly on both servers.
        const QString texto = QStringLiteral("O'Brien \\' C:\\temp\\ '' \\\\ %_");
        Dao dao = NovoDao(dialeto);
        TObjectList<TPessoaTeste> l;
        l.Add(Pessoa(texto));
        dao->Insert(true, l, 0);
        dao->AddWhere(QStringLiteral("nome"), texto, twIgual).Find(0);
        QCOMPARE(Nomes(dao->Itens()), QStringList({texto}));
        auto p = dao->First();
        p->Nome = texto + QStringLiteral("'");
        // The extra trailing quote must survive the update path too, both on the entity and when
        // read back.
        dao->InsertOrUpdate(*p, 0);
        QCOMPARE(p->Nome, texto + QStringLiteral("'"));
        dao->Find(0);
        QCOMPARE(Nomes(dao->Itens()), QStringList({texto + QStringLiteral("'")}));
    }

    void largeInsertIsSplitInOneTransaction_data() { Dialetos(); }
    void largeInsertIsSplitInOneTransaction()
    {
        PRX_BANCO();
        const int total = 70000;
        TObjectList<TPessoaTeste> l;
        // Salary equals the index and departments alternate between 1 and 2, so P69999 must read
        // back 69999.
        for (int i = 0; i < total; ++i)
            l.Add(Pessoa(QStringLiteral("P%1").arg(i), 1 + i % 2, i));
        Dao dao = NovoDao(dialeto);
        dao->Insert(true, l, 0);
        QCOMPARE(dao->Count(), total);
        QCOMPARE(dao->AddWhere(QStringLiteral("nome"), "P69999", twIgual).Find(0).First()->Salario, 69999.0);
        // a row the database refuses in a later statement takes the rows of the earlier ones
        // with it (10,000 rows of 7 values need two statements)
        TObjectList<TPessoaTeste> recusada;
        for (int i = 0; i < 10000; ++i)
            recusada.Add(Pessoa(i < 9999 ? QStringLiteral("R%1").arg(i) : QString())); // NULL into NOT NULL
        QVERIFY_THROWS_EXCEPTION(ErroPrx, dao->Insert(true, recusada, 0));
        QCOMPARE(dao->Count(), total);
    }

    void synchronisationPages_data() { Dialetos(); }
    void synchronisationPages()
    {
        PRX_BANCO();
        const QDateTime base(QDate(2024, 5, 1), QTime(8, 0));
        TObjectList<TPessoaTeste> l;
        for (int i = 0; i < 302; ++i) {
            auto p = Pessoa(QStringLiteral("S%1").arg(i));
            // Rows are one minute apart, so S300 sits 300 minutes after base.
            p->UpdatedAt = base.addSecs(60 * i);
            l.Add(std::move(p));
        }
        Dao dao = NovoDao(dialeto);
        dao->Insert(true, l, 5);
        TAtualizacaoApp<TPessoaTeste> att;
        att.Pagina = 1;
        // Only rows strictly after the start are sent, so S0 is excluded and 301 rows remain. At
        // 300 per page, that makes two pages.
        att.DataInicio = base; // the first row is not after it
        att.Empresa_id = 5;
        dao->FindUpdate(att);
        QCOMPARE(att.QtdRegistros, 301);
        QCOMPARE(att.QtdPagina, 2);
        QCOMPARE(att.Dados.Count(), 300);
        QCOMPARE(att.Dados.At(0)->Nome, QStringLiteral("S1"));
        QCOMPARE(att.MaxDate, base.addSecs(60 * 301));
        // The start moves up to the newest timestamp sent, S301's, ready for the next round.
        QCOMPARE(att.DataInicio, att.MaxDate);

        TAtualizacaoApp<TPessoaTeste> pagina2;
        pagina2.Pagina = 2;
        pagina2.DataInicio = base;
        dao->FindUpdate(pagina2);
        QCOMPARE(Nomes(pagina2.Dados), QStringList({"S301"}));
        // Page 2 returns S301, but the total is computed on page 1 only.
        QCOMPARE(pagina2.QtdRegistros, 0); // counted on page 1 only

        // Gives the newest timestamp of company 5 as text. UltimoUpdate returns the same text in
        // compressed form.
        QCOMPARE(dao->UltimoUpdateData(5), base.addSecs(60 * 301).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(DescompactarTexto(dao->UltimoUpdate(5)), dao->UltimoUpdateData(5));
        dao->AddWhereUpdateAt(QStringLiteral("todos")).AddWhereUpdateAt(QStringLiteral("  "));
        QCOMPARE(dao->Count(), 302);
        // Strictly after S300's time leaves only S301.
        dao->AddWhereUpdateAt(base.addSecs(60 * 300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(dao->Count(), 1);
        // Consumes the pending condition so it cannot reach a later find.
        dao->Find(0);

        // the page travels as JSON and comes back whole
        auto lida = TAtualizacaoApp<TPessoaTeste>::Parse({{QStringLiteral("atualizacao"), pagina2.ToJSON()}}, 9);
        QCOMPARE(lida->Pagina, 2);
        QCOMPARE(lida->Empresa_id, 9);
        QCOMPARE(Nomes(lida->Dados), QStringList({"S301"}));
        QVERIFY_THROWS_EXCEPTION(ErroPrx, TAtualizacaoApp<TPessoaTeste>::Parse({}, 9));
    }

    void poolLendsPerThreadAndText()
    {
        if (!(m_pg && m_pg->ok()))
            QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));
        const QSqlDatabase db = m_pg->db();
        const QString sql = QStringLiteral("select 1 as um");
        // The first query is still lent when the second is asked for, so the same SQL yields a
        // second entry.
        QSqlQuery *a = TvxPoolQuery::Obter(db, sql, false);
        QSqlQuery *b = TvxPoolQuery::Obter(db, sql, false);
        QVERIFY(a != b);
        TvxPoolQuery::Devolver(a);
        TvxPoolQuery::Devolver(b);
        QSqlQuery *c = TvxPoolQuery::Obter(db, sql, false);
        QCOMPARE(c, a); // the older entry first
        QVERIFY(c->exec() && c->next());
        TvxPoolQuery::Devolver(c);
        // These are snapshots that the checks after the thread compare against.
        const int minhas = TvxPoolQuery::QtdEntradasThread();
        const int todas = TvxPoolQuery::QtdEntradas();

        // another thread, with its own connection, gets its own entries, gone when it ends; the
        // per-thread limit trims its least recently lent free entry, never one lent out
        QList<int> naThread;
        // naThread is captured by reference and read only after wait() returns, so the two threads
        // never touch it at the same time.
        QThread *t = QThread::create([&] {
            {
                QSqlDatabase dbt = NovaConexaoPostgres(QStringLiteral("thread_pool"));
                dbt.setHostName(TestDatabase::host());
                dbt.setPort(TestDatabase::porta());
                dbt.setUserName(TestDatabase::usuario());
                dbt.setDatabaseName(m_pg->nome());
                if (dbt.open()) {
                    TvxPoolQuery::Devolver(TvxPoolQuery::Obter(dbt, sql, false));
                    naThread << TvxPoolQuery::QtdEntradasThread();
                    // With a limit of 2, returning select 2 to select 4 trims the free entries
                    // down to 2.
                    TvxPoolQuery::DefinirLimitePorThread(2);
                    for (int i = 2; i <= 4; ++i)
                        TvxPoolQuery::Devolver(TvxPoolQuery::Obter(dbt, QStringLiteral("select %1").arg(i), false));
                    naThread << TvxPoolQuery::QtdEntradasThread();
                    QList<QSqlQuery *> emprestadas;
                    // Select 3 and select 4 reuse the two free entries, while select 5 adds a
                    // third. All three are lent at once, so none is trimmed even above the limit.
                    for (int i = 3; i <= 5; ++i)
                        emprestadas << TvxPoolQuery::Obter(dbt, QStringLiteral("select %1").arg(i), false);
                    naThread << TvxPoolQuery::QtdEntradasThread();
                    for (QSqlQuery *q : emprestadas)
                        TvxPoolQuery::Devolver(q);
                    // Raises the limit back so the lower one does not stay in effect.
                    TvxPoolQuery::DefinirLimitePorThread(128);
                }
                // The inner scope destroys dbt before removeDatabase, which Qt requires for a
                // clean removal.
                TvxPoolQuery::LiberarConexao(dbt);
            }
            QSqlDatabase::removeDatabase(QStringLiteral("thread_pool"));
        });
        t->start();
        QVERIFY(t->wait(30000));
        delete t;
        QCOMPARE(naThread, QList<int>({1, 2, 3}));
        QCOMPARE(TvxPoolQuery::QtdEntradas(), todas);
        QCOMPARE(TvxPoolQuery::QtdEntradasThread(), minhas);

        // a DAO reuses its prepared reads; more than 200 values run on a query of their own
        Dao dao = NovoDao(QStringLiteral("postgresql"));
        QList<qint32> codigos;
        for (int i = 0; i < 200; ++i)
            codigos << i;
        const int antes = TvxPoolQuery::QtdEntradasThread();
        // 200 values reuse one pooled prepared read across both finds, adding a single entry.
        dao->AddWhereIn(QStringLiteral("codigo"), codigos).Find(0);
        dao->AddWhereIn(QStringLiteral("codigo"), codigos).Find(0);
        QCOMPARE(TvxPoolQuery::QtdEntradasThread(), antes + 1);
        codigos << 200;
        // 201 values go past the pooled size and run on a separate query, so the pool count stays
        // the same.
        dao->AddWhereIn(QStringLiteral("codigo"), codigos).Find(0);
        QCOMPARE(TvxPoolQuery::QtdEntradasThread(), antes + 1);
    }

    void poolSurvivesAConnectionMadeAgain()
    {
        if (!(m_pg && m_pg->ok()))
            QSKIP(qPrintable(TestDatabase::motivoIndisponivel()));
        const QString nome = QStringLiteral("refeita");
        const QString sql = QStringLiteral("select 2");
        // Opens, uses and removes a connection under the same name twice, so the second round
        // meets a pool entry tied to a dropped connection.
        for (int vez = 0; vez < 2; ++vez) {
            {
                // The inner scope ends the query and the handle before removeDatabase runs.
                QSqlDatabase db = m_pg->abrirOutraConexao(nome);
                QVERIFY(db.isOpen());
                QueryEmprestada q(db, sql, false);
                QVERIFY2(q->exec() && q->next(), qPrintable(q->lastError().text()));
                QCOMPARE(q->value(0).toInt(), 2);
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        }
        // a pooled query whose connection was dropped is not lent again
        QSqlDatabase db = m_pg->abrirOutraConexao(nome);
        QueryEmprestada q(db, sql, false);
        QVERIFY(q->exec());
    }

    void catalogueOnBothServers_data() { Dialetos(); }
    void catalogueOnBothServers()
    {
        PRX_BANCO();
        const QSqlDatabase db = Banco(dialeto);
        // Reads the column catalogue for the person table on each server and maps the native types
        // onto FieldKind.
        const auto info = MetadadosTabela(db, QStringLiteral("pessoa"));
        QVERIFY(info);
        QCOMPARE(info->coluna(QStringLiteral("nascimento"))->kind, FieldKind::Date);
        QCOMPARE(info->coluna(QStringLiteral("nome"))->kind, FieldKind::String);
        QVERIFY(info->coluna(QStringLiteral("nome"))->naoNulo);
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ExigirColuna(db, QStringLiteral("pessoa"), QStringLiteral("nada")));
        // The identifier is lowercased, then quoted with backticks on MySQL and double quotes on
        // PostgreSQL.
        QCOMPARE(IdentificadorSql(db, QStringLiteral("Nome")),
                 dialeto == QLatin1String("mysql") ? QStringLiteral("`nome`") : QStringLiteral("\"nome\""));
    }

    // A connection the server ended is told as such also when the first statement to meet it
    // reads a table's structure: the program's words first, as for any other statement.
    void estruturaNumaConexaoEncerrada()
    {
        if (!m_pg || !m_pg->ok())
            QSKIP("PostgreSQL indisponível");
        const QString nome = QStringLiteral("estruturaEncerrada");
        {
            QSqlDatabase db = m_pg->abrirOutraConexao(nome);
            QVERIFY(db.isOpen());
            QSqlQuery pid(db);
            // The connection's own backend id is read here, and the session is then ended from the
            // default connection.
            QVERIFY(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next());
            QVERIFY(Executar(DefaultConnection(),
                             QStringLiteral("select pg_terminate_backend(%1)").arg(pid.value(0).toInt())));
            QString texto;
            try {
                MetadadosTabela(db, QStringLiteral("setor"));
            } catch (...) {
                // TextoFalhaAtual is called inside catch(...), so it formats the exception in
                // flight with the given lead and closing words.
                texto = TextoFalhaAtual(QStringLiteral("Não lido"), QStringLiteral("Tente novamente"));
            }
            QVERIFY2(texto.startsWith(QStringLiteral("Não lido: a conexão com o servidor de banco de dados foi encerrada. "
                                                     "Tente novamente.")),
                     qPrintable(texto));
        }
        QSqlDatabase::removeDatabase(nome);
    }
};

// No GUI application object is created. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(TstVxDao)
#include "tst_vxdao.moc"
