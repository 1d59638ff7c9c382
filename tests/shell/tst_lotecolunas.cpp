/*
 * Exercises the batch-insert helpers against a real database. InserirLinhasJson turns JSON values
 * into the types of the lote columns. ArrayCodigos and ArrayTextos build single array parameters
 * that unnest reads back. TLoteColunas::DaTabela rejects an unknown column, and one prepared
 * statement is reused across batches. The lote table is recreated before every test, so ordering
 * by its serial cod gives insertion order.
 */
#include "common/sqlteste.h"
#include "common/testdb.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// The one batch form: rows read from JSON objects into the table's types, inserted in their
// order, and a statement prepared once that takes batch after batch (as the time-sheet run does).
class TstLoteColunas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() { return m_db->db(); }
    // The expected strings show each row as its five columns joined by '|', with '-' for a null.
    QStringList linhas() { return LinhasTeste(db(), QStringLiteral("select t, n, d, b, dt from lote order by cod")); }

private slots:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
    }

    void init()
    {
        // Dropped and recreated before each test, so the serial cod restarts at 1 and no rows
        // carry over from an earlier test.
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS lote; CREATE TABLE lote (cod serial primary key, "
                                  "t varchar(40), n integer, d double precision, b boolean, dt date)"));
    }

    void valoresDeJson_data()
    {
        QTest::addColumn<QJsonObject>("linha");
        QTest::addColumn<QString>("gravada");
        // Quotes, a backslash, a comma and braces all have meaning in array-literal syntax. The
        // text must still arrive unchanged, and the four absent columns read as null.
        QTest::newRow("texto com aspas, barra, vírgula e chaves")
            << QJsonObject{{"t", "a \"b\" \\ c, {d}"}} << "a \"b\" \\ c, {d}|-|-|-|-";
        // Only n is present, as an explicit JSON null. It and the four absent columns all read
        // back as '-'.
        QTest::newRow("ausente e null são null") << QJsonObject{{"n", QJsonValue::Null}} << "-|-|-|-|-";
        // A JSON number bound to a varchar column is stored as its digits, here "7".
        QTest::newRow("inteiro") << QJsonObject{{"n", 42}, {"t", 7}} << "7|42|-|-|-";
        // A fraction as the shortest text that reads back the same, also in a text column.
        QTest::newRow("fração") << QJsonObject{{"t", 0.1}, {"d", 0.1}} << "0.1|-|0.1|-|-";
        // A JSON false bound to the text column is stored as the word "false".
        QTest::newRow("lógico") << QJsonObject{{"b", true}, {"t", false}} << "false|-|-|true|-";
        QTest::newRow("data") << QJsonObject{{"dt", "2025-03-01"}} << "-|-|-|-|2025-03-01";
        // A nested object in a text column is stored as compact JSON text.
        QTest::newRow("objeto como JSON") << QJsonObject{{"t", QJsonObject{{"a", 1}}}} << "{\"a\":1}|-|-|-|-";
    }
    void valoresDeJson()
    {
        QFETCH(QJsonObject, linha);
        QFETCH(QString, gravada);
        // One row, with the column list in the same order that linhas() selects.
        InserirLinhasJson(db(), QStringLiteral("lote"), {"t", "n", "d", "b", "dt"}, QJsonArray{linha});
        QCOMPARE(linhas(), QStringList{gravada});
    }

    // Code and text lists bound as one array value read back element by element, quotes,
    // backslashes and commas inside a text included.
    void arraysVinculados()
    {
        // Runs sql with the positional values and returns the first column of every result row as
        // text.
        const auto primeiraColuna = [](const QSqlDatabase &db, const QString &sql, const QVariantList &valores) {
            QSqlQuery q = ExecutarConsulta(db, sql, valores);
            QStringList r;
            while (q.next())
                r << q.value(0).toString();
            return r;
        };
        // The array's order is kept: a negative code and zero come back in place.
        QCOMPARE(primeiraColuna(db(), QStringLiteral("select unnest(cast(? as integer[]))"), {ArrayCodigos({3, -7, 0})}),
                 (QStringList{"3", "-7", "0"}));
        // An empty list yields zero rows rather than an error.
        QCOMPARE(primeiraColuna(db(), QStringLiteral("select count(*) from unnest(cast(? as integer[]))"),
                             {ArrayCodigos({})}),
                 QStringList{"0"});
        // coalesce would turn a null element into '-'. Getting the list back unchanged shows that
        // the empty string and the word NULL both arrive as text, not as null.
        const QStringList textos{"a \"b\"", "c\\d", "e,f", "{g}", "", "NULL"};
        QCOMPARE(primeiraColuna(db(), QStringLiteral("select coalesce(t, '-') from unnest(cast(? as text[])) t"),
                             {ArrayTextos(textos)}),
                 textos);
        // Dates travel as ISO text and are cast to date[] on the server.
        QCOMPARE(primeiraColuna(db(), QStringLiteral("select unnest(cast(? as date[]))"), {ArrayTextos({"2025-03-01"})}),
                 QStringList{"2025-03-01"});
    }

    void colunaQueNaoExiste()
    {
        // "x" is not a column of lote, so building the batch throws.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, TLoteColunas::DaTabela(db(), QStringLiteral("lote"), {"t", "x"}));
    }

    // Prepared once with positional values around the batch, run for two batches and an empty one.
    void preparadaUmaVez()
    {
        // Only t and n are filled; the other columns stay null.
        TLoteColunas lote = TLoteColunas::DaTabela(db(), QStringLiteral("lote"), {"t", "n"});
        QSqlQuery q(db());
        // The first ? belongs to the delete and the batch's array parameters follow it. That is
        // why each run binds 1 first and then Arrays().
        PrepararConsulta(q, QStringLiteral("with apagadas as (delete from lote where n = ?) ")
                                + lote.SqlInsercao(QStringLiteral("lote"), QString()));
        const auto rodar = [&](const QJsonArray &linhas) {
            // Cleared first so the previous batch's rows are not sent again.
            lote.Limpar();
            lote.Linhas(linhas);
            const QVariantList valores = QVariantList{1} + lote.Arrays();
            for (int i = 0; i < valores.size(); ++i)
                q.bindValue(i, valores[i]);
            ExecutarConsulta(q);
        };
        // First run: nothing has n = 1 yet, so the delete finds nothing; c, a and b get cods 1, 2
        // and 3.
        rodar({QJsonObject{{"t", "c"}, {"n", 1}}, QJsonObject{{"t", "a"}, {"n", 2}}, QJsonObject{{"t", "b"}, {"n", 3}}});
        // Second run: the delete removes c (n = 1) but not d, which the same statement inserts
        // with cod 4. Hence a|2, b|3, d|1.
        rodar({QJsonObject{{"t", "d"}, {"n", 1}}});
        QCOMPARE(LinhasTeste(db(), QStringLiteral("select t, n from lote order by cod")),
                 (QStringList{"a|2", "b|3", "d|1"}));
        // An empty batch still runs the delete, which removes d, and inserts nothing.
        rodar({});
        QCOMPARE(LinhasTeste(db(), QStringLiteral("select t, n from lote order by cod")), (QStringList{"a|2", "b|3"}));
    }
};

QTEST_GUILESS_MAIN(TstLoteColunas)
#include "tst_lotecolunas.moc"
