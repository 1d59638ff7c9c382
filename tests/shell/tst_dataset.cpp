/*
 * Runs the DataSet class against a live PostgreSQL database and checks each result twice: through
 * the data set itself and by querying the tables directly through m_db. Before every test
 * function, init() rebuilds the grupo and item tables with the same five items. Each test then
 * builds a DataSet, usually through itens(), and drives it through open, navigation, edit, append,
 * post and either cached or immediate writes. Data-driven tests pair a _data function, which fills
 * named columns and rows, with a body that reads them back by QFETCH. The last two tests read
 * pg_locks to see which advisory locks the lock helpers take, using extra connections and a
 * thread.
 */
#include "core/dados/dataset.h"
#include "core/dados/datasource.h"
#include "core/base/erros.h"
#include "core/dados/metadados.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "common/sqlteste.h"
#include "common/testdb.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

// Qt Test object: each private slot is a test function, and QTEST_MAIN at the end runs them all.
class TstDataSet : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    // Asks m_db for the connection on every call instead of keeping a copy in the test object.
    QSqlDatabase db() { return m_db->db(); }
    // The where text goes between the join and the order by, so it must bring its own keyword, as
    // in "where i.coditem = :coditem". The left join keeps item 5, whose codgrupo is null.
    // Ordering by coditem makes record n hold coditem n in the seed data, and many tests rely on
    // that.
    std::unique_ptr<DataSet> itens(const QString &where = QString())
    {
        // With a null parent the unique_ptr is the only owner, so resetting it destroys the data
        // set at a point the test chooses.
        auto ds = std::make_unique<DataSet>(nullptr, db());
        ds->setObjectName(QStringLiteral("TabItem"));
        // The trailing space after the join condition keeps an appended where clause from running
        // into "i.codgrupo".
        ds->setSql(QStringLiteral("select i.coditem, i.codgrupo, i.nome, i.preco, i.ativo, i.obs, i.criado, i.quando, "
                                  "g.nome as nomegrupo from item i left join grupo g on g.codgrupo = i.codgrupo ")
                   + where + QStringLiteral(" order by i.coditem"));
        // Naming item and its key coditem is what lets edits be written back; nomegrupo comes from
        // the join, and the tests expect it to be read-only.
        ds->setUpdateTable(QStringLiteral("item"), {QStringLiteral("coditem")});
        return ds;
    }

private slots:
    // Runs once before all the test functions.
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
    }

    // Runs before every test function and before every data row, so each case starts from the same
    // tables, rows and serial counters.
    void init()
    {
        LimparCacheMetadados();
        // item goes first because it references grupo, and grupo could not be dropped while that
        // foreign key exists.
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS item; DROP TABLE IF EXISTS grupo"));
        m_db->exec(QStringLiteral("CREATE TABLE grupo (codgrupo serial primary key, nome varchar(40) not null default '')"));
        // The columns cover every field kind checked below. Because the serials restart at 1, the
        // seed items get coditem 1 to 5 and the next append gets 6.
        m_db->exec(QStringLiteral("CREATE TABLE item (coditem serial primary key, codgrupo integer references grupo, "
                            "nome varchar(60) not null default '', preco numeric(12,2) default 0, "
                            "ativo boolean default true, obs text, criado date default date '2024-02-29', "
                            "foto bytea, quando timestamp, hora time, grande bigint, pequeno smallint, real8 double precision)"));
        m_db->exec(QStringLiteral("INSERT INTO grupo (nome) VALUES ('Ferramentas'), ('Limpeza')"));
        // Seed rows by coditem: 1 Martelo, group 1, 25.5; 2 alicate, group 1, 12; 3 Vassoura,
        // group 2, no price, inactive; 4 Álcool, group 2, 8.9; 5 martelo de borracha, no group,
        // 30, inactive.
        m_db->exec(QStringLiteral("INSERT INTO item (codgrupo, nome, preco, ativo) VALUES "
                            "(1, 'Martelo', 25.5, true), (1, 'alicate', 12, true), (2, 'Vassoura', null, false), "
                            "(2, 'Álcool', 8.9, true), (null, 'martelo de borracha', 30, false)"));
    }

    // Field kinds and the class names that some tables store.
    void fieldClassNames_data()
    {
        // One row per column kind of item, with the class name its field is expected to report.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("classe");
        QTest::newRow("varchar") << "nome" << "TStringField";
        QTest::newRow("text") << "obs" << "TMemoField";
        QTest::newRow("serial") << "coditem" << "TIntegerField";
        QTest::newRow("numeric") << "preco" << "TFloatField";
        QTest::newRow("boolean") << "ativo" << "TBooleanField";
        QTest::newRow("date") << "criado" << "TDateField";
        QTest::newRow("timestamp") << "quando" << "TDateTimeField";
        QTest::newRow("time") << "hora" << "TTimeField";
        QTest::newRow("bytea") << "foto" << "TBlobField";
        QTest::newRow("bigint") << "grande" << "TLargeintField";
        QTest::newRow("smallint") << "pequeno" << "TSmallintField";
        QTest::newRow("double") << "real8" << "TFloatField";
    }
    void fieldClassNames()
    {
        QFETCH(QString, campo);
        QFETCH(QString, classe);
        // "coditem = 0" matches no row, so the open reads only the field definitions.
        DataSet ds(nullptr, db());
        ds.setSql(QStringLiteral("select * from item where coditem = 0"));
        ds.open();
        QCOMPARE(ds.fieldByName(campo).className(), classe);
        // Turning the class name back into a kind must give the kind the field holds, so names and
        // kinds map both ways.
        QCOMPARE(fieldKindFromClassName(classe), ds.fieldByName(campo).kind);
        // The catalogue reading names the same kinds.
        const auto info = MetadadosTabela(db(), QStringLiteral("item"));
        // The table information must be found before coluna() is used on it.
        QVERIFY(info);
        QCOMPARE(fieldClassName(info->coluna(campo)->kind), classe);
        // Only nome has a declared length (varchar(60)), so the size check applies to that row
        // alone.
        if (campo == QLatin1String("nome"))
            QCOMPARE(ds.fieldByName(campo).size, 60);
    }

    // ":name" parameters: bound as values, repeated names, casts and quoted colons untouched.
    void parameters()
    {
        // The SQL holds every case that must not count as a parameter: a colon inside a quoted
        // string, a "::" cast, and a name after "--" in a line comment.
        auto ds = std::make_unique<DataSet>(nullptr, db());
        ds->setSql(QStringLiteral("select coditem, ':naoparam' as txt, nome::text as n from item "
                                  "where (codgrupo = :grupo or :grupo is null) and nome <> :nome -- :comentario\n order by coditem"));
        // grupo appears twice in the SQL but is listed once, in order of first appearance.
        QCOMPARE(ds->paramNames(), (QStringList{QStringLiteral("grupo"), QStringLiteral("nome")}));
        ds->setParam(QStringLiteral("grupo"), 1);
        // The name matches whatever its case. The quoted text must travel as a plain value: it
        // equals no name in group 1, so both Martelo and alicate come back.
        ds->setParam(QStringLiteral("NOME"), QStringLiteral("x' or '1'='1"));
        ds->open();
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->value(QStringLiteral("txt")).toString(), QStringLiteral(":naoparam"));
        ds->close();
        ds->setParam(QStringLiteral("grupo"), QVariant());
        ds->setParam(QStringLiteral("nome"), QStringLiteral("Martelo"));
        // With grupo null, ":grupo is null" holds for every row, so 5 rows minus the one named
        // exactly Martelo leaves 4. "martelo de borracha" is a different name and stays.
        ds->open();
        QCOMPARE(ds->recordCount(), 4);
        // An unknown name raises ErroPrx instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->setParam(QStringLiteral("inexistente"), 1));
    }

    // Prepared once and run again with other values: the same rows as prepared each time, one
    // statement kept on the server (none without the option), a new one for a new SQL.
    void prepareOnce()
    {
        // pg_prepared_statements lists only this session's statements, so the count moves only
        // with what this connection prepares.
        const auto preparados = [this] {
            return EscalarTeste(db(), QStringLiteral("select count(*) from pg_prepared_statements")).toInt();
        };
        const int antes = preparados();
        auto ds = std::make_unique<DataSet>(nullptr, db());
        ds->setSql(QStringLiteral("select coditem, nome from item where codgrupo = :grupo order by coditem"));
        ds->setParam(QStringLiteral("grupo"), 1);
        ds->open();
        QCOMPARE(ds->recordCount(), 2);
        ds->close();
        // Without the option, opening and closing leaves no statement on the server.
        QCOMPARE(preparados(), antes);
        ds->setPrepareOnce(true);
        // Groups 2, 1 and 2 each have two items, and the first by coditem is Vassoura for group 2
        // and Martelo for group 1. The count stays at one more than before on every pass, so the
        // statement is reused and not prepared again.
        for (int grupo : {2, 1, 2}) {
            ds->setParam(QStringLiteral("grupo"), grupo);
            ds->open();
            QCOMPARE(ds->recordCount(), 2);
            QCOMPARE(ds->value(QStringLiteral("nome")).toString(), grupo == 1 ? QStringLiteral("Martelo") : QStringLiteral("Vassoura"));
            ds->close();
            QCOMPARE(preparados(), antes + 1);
        }
        // One the server no longer has is prepared again, after the failure it meets.
        ExecutarComando(db(), QStringLiteral("DEALLOCATE ALL"));
        // DEALLOCATE ALL removes the statement behind the data set's back, so the next open fails.
        // The open after it is expected to prepare again and succeed.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->open());
        ds->open();
        QCOMPARE(ds->recordCount(), 2);
        ds->close();
        // Replacing the SQL is expected to release the old statement before the new one is opened.
        ds->setSql(QStringLiteral("select coditem from item where codgrupo is null"));
        QCOMPARE(preparados(), antes);
        ds->open();
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(preparados(), antes + 1);
        // Destroying the data set must also release its statement.
        ds.reset();
        QCOMPARE(preparados(), antes);
    }

    // The usual walk over a result: every row once, the last one included, both ways.
    void walkUntilEof()
    {
        auto ds = itens();
        ds->open();
        QStringList nomes;
        // eof() turns true only on a move past the last row, not on arriving at it, so this loop
        // reads all five rows.
        for (ds->first(); !ds->eof(); ds->next())
            nomes << ds->value(QStringLiteral("nome")).toString();
        QCOMPARE(nomes.size(), 5);
        QStringList volta;
        // last() sets eof but not bof, and bof turns true only on a move before the first row, so
        // the backward walk also reads five rows.
        for (ds->last(); !ds->bof(); ds->prior())
            volta << ds->value(QStringLiteral("nome")).toString();
        std::reverse(volta.begin(), volta.end());
        QCOMPARE(volta, nomes);
        ds->close();
        // A "where false" query gives an empty result, on which bof and eof are both true at once.
        ds->setSql(QStringLiteral("select 1 as x where false"));
        ds->open();
        QVERIFY(ds->bof() && ds->eof());
    }

    void navigationAndStates()
    {
        auto ds = itens();
        // Counts state transitions. The four expected are open, edit, cancel and close; the second
        // open comes after the count is checked.
        QSignalSpy estados(ds.get(), &DataSet::stateChanged);
        QCOMPARE(ds->state(), DataSetState::Inactive);
        ds->open();
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(ds->recordCount(), 5);
        QCOMPARE(ds->recNo(), 1);
        // A freshly opened set sits on the first row with bof already set.
        QVERIFY(ds->bof());
        ds->last();
        QVERIFY(ds->eof());
        QCOMPARE(ds->recNo(), 5);
        // next() at the end leaves the position at 5 and eof set.
        ds->next();
        QVERIFY(ds->eof());
        QCOMPARE(ds->recNo(), 5);
        // Moving back clears eof and lands on record 4, Álcool.
        ds->prior();
        QVERIFY(!ds->eof());
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Álcool"));
        // There are only 5 records, so position 9 is refused with false.
        QVERIFY(!ds->moveTo(9));
        ds->edit();
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        QCOMPARE(ds->state(), DataSetState::Browse);
        ds->close();
        QCOMPARE(ds->state(), DataSetState::Inactive);
        QCOMPARE(estados.count(), 4);
        // Values cannot be written while browsing.
        ds->open();
        // Browse state refuses writes with ErroPrx.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->setValue(QStringLiteral("nome"), QStringLiteral("x")));
    }

    // The serial key and the column defaults are known the moment a row is appended.
    void appendTakesServerDefaults()
    {
        // Key 0 matches no row, so the set opens empty and the append is its only row.
        auto ds = itens(QStringLiteral("where i.coditem = :coditem"));
        ds->setParam(QStringLiteral("coditem"), 0);
        ds->open();
        QVERIFY(ds->isEmpty());
        ds->append();
        QCOMPARE(ds->state(), DataSetState::Insert);
        // The seed used serial values 1 to 5, so the new row's key is 6 as soon as it is appended,
        // before any post.
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 6);
        QCOMPARE(ds->value(QStringLiteral("ativo")).toBool(), true);
        QCOMPARE(ds->value(QStringLiteral("preco")).toDouble(), 0.0);
        QCOMPARE(ds->value(QStringLiteral("criado")).toDate(), QDate(2024, 2, 29));
        QVERIFY(ds->value(QStringLiteral("obs")).isNull());
        // Dates show as dd/MM/yyyy and true shows as "Sim".
        QCOMPARE(ds->text(QStringLiteral("criado")), QStringLiteral("29/02/2024"));
        QCOMPARE(ds->text(QStringLiteral("ativo")), QStringLiteral("Sim"));
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Serrote"));
        // The text takes a point for thousands and a comma for decimals, so "1.234,5" becomes
        // 1234.5, which numeric(12,2) shows as 1234.50.
        ds->setText(QStringLiteral("preco"), QStringLiteral("1.234,5"));
        QVERIFY(ds->updatesPending() == false); // the row being inserted is not pending yet
        ds->post();
        QVERIFY(ds->updatesPending());
        // Still 5 rows, because a posted row waits in the cache until applyUpdates.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 5); // cached
        ds->applyUpdates();
        QVERIFY(!ds->updatesPending());
        QCOMPARE(m_db->scalar(QStringLiteral("select nome || '|' || preco from item where coditem = 6")).toString(),
                 QStringLiteral("Serrote|1234.50"));
        // The next append takes the next number.
        ds->append();
        // The first append already used 6, so this one gets 7 even though the row is cancelled
        // right after.
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 7);
        ds->cancel();
        // Cancel drops the appended row, which leaves only the saved row 6 in the set.
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->state(), DataSetState::Browse);
    }

    // Joined columns are read-only; only changed columns are written; old values stay until applied.
    void editKeepsOldValuesAndWritesChangedColumns()
    {
        auto ds = itens();
        ds->open();
        // nomegrupo comes from the joined grupo table, not from the update table.
        QVERIFY(ds->fieldByName(QStringLiteral("nomegrupo")).readOnly);
        QVERIFY(!ds->fieldByName(QStringLiteral("nome")).readOnly);
        ds->edit();
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->setValue(QStringLiteral("nomegrupo"), QStringLiteral("x")));
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Martelo grande"));
        ds->post();
        // The old value stays until the change is applied, so the write can still tell which
        // columns changed.
        QCOMPARE(ds->oldValue(QStringLiteral("nome")).toString(), QStringLiteral("Martelo"));
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Martelo grande"));
        // Another workstation changes another column meanwhile: ours writes only "nome".
        m_db->exec(QStringLiteral("update item set preco = 99 where coditem = 1"));
        // The concurrent change to preco survives because the update writes only nome, the one
        // column changed here.
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(QStringLiteral("select nome || '|' || preco from item where coditem = 1")).toString(),
                 QStringLiteral("Martelo grande|99.00"));
        // After a successful apply, the written value becomes the new old value.
        QCOMPARE(ds->oldValue(QStringLiteral("nome")).toString(), QStringLiteral("Martelo grande"));
        // The apply reads the row back, so the 99 written by the other connection shows up here.
        QCOMPARE(ds->value(QStringLiteral("preco")).toDouble(), 99.0); // read back from the database
        // Cancel returns the values from before the edit.
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("outro"));
        ds->cancel();
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Martelo grande"));
    }

    // Cached updates land in one transaction: one failing row leaves the database as it was.
    void applyUpdatesIsAllOrNothing()
    {
        // The cache ends up holding an edit of row 1, the delete of row 5 and an insert that is
        // never posted before applyUpdates.
        auto ds = itens();
        ds->open();
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Mudado"));
        ds->post();
        ds->last();
        ds->remove();
        ds->append();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Sem grupo válido"));
        // No grupo has code 77, so the insert breaks the foreign key.
        ds->setValue(QStringLiteral("codgrupo"), 77); // foreign key refuses it
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->applyUpdates());
        // Count and name unchanged: the edit and the delete were written in the same transaction
        // as the failing insert and were rolled back with it.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 5);
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 1")).toString(), QStringLiteral("Martelo"));
        // The row is back in insert state, so the user can mend it and save again.
        QCOMPARE(ds->state(), DataSetState::Insert);
        QVERIFY(ds->updatesPending());
        // Fixing the field in place is enough; the same applyUpdates call then writes all three
        // changes.
        ds->setValue(QStringLiteral("codgrupo"), 2);
        ds->applyUpdates();
        QCOMPARE(ds->state(), DataSetState::Browse);
        // Five rows: five seeded, minus the deleted item 5, plus the new one.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item")).toInt(), 5);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item where nome = 'Mudado'")).toInt(), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item where coditem = 5")).toInt(), 0);
    }

    // A row another workstation deleted is an error, not a silent success.
    void updateOfVanishedRowFails()
    {
        auto ds = itens();
        ds->open();
        // The row is deleted after the data set read it, so the data set still shows it.
        m_db->exec(QStringLiteral("delete from item where coditem = 1"));
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("x"));
        // The update matches no row, and the test expects ErroPrx rather than a silent success.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->applyUpdates());
        // The failed apply leaves the row in Edit, so the change is not lost.
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        ds->remove();
        // Deleting a row that is already gone fails the same way.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->applyUpdates());
    }

    // Inside an outer transaction, a later failure rolls back the data set's writes too.
    void outerTransactionRollsBackApply()
    {
        auto ds = itens();
        ds->open();
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Na transação"));
        try {
            // The outer transaction starts before applyUpdates, so the apply becomes part of it.
            Transacao t(db());
            ds->applyUpdates();
            // The apply must leave the outer transaction open instead of committing it.
            QVERIFY(Transacao::ativa(db()));
            // Key 1 already exists, so this insert fails inside the same transaction.
            QVERIFY_THROWS_EXCEPTION(ErroPrx, ExecutarComando(db(), QStringLiteral("insert into item (coditem) values (1)"))); // duplicate key
            // Leaves the block with an ErroPrx, so the Transacao is destroyed without confirmar.
            Falhar(QStringLiteral("falhou"));
        } catch (const ErroPrx &) {
        }
        // Nothing is confirmed, so after the block no transaction is active and the applied name
        // has been rolled back.
        QVERIFY(!Transacao::ativa(db()));
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 1")).toString(), QStringLiteral("Martelo"));
        // The data set is back in Edit with its change, so the retry below writes it again outside
        // any transaction.
        QCOMPARE(ds->state(), DataSetState::Edit);
        QVERIFY(ds->updatesPending() || ds->isEditing());
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 1")).toString(), QStringLiteral("Na transação"));
    }

    // Without cached updates post and remove write at once; a refused post stays in edit.
    void uncachedWritesAtOnce()
    {
        auto ds = itens();
        // Set before open; with it off, every post and remove goes straight to the database.
        ds->setCachedUpdates(false);
        ds->open();
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Direto"));
        ds->post();
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 1")).toString(), QStringLiteral("Direto"));
        ds->edit();
        ds->setValue(QStringLiteral("codgrupo"), 55);
        // Group 55 does not exist, so the immediate write fails and the row stays in Edit for
        // correction.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->post());
        QCOMPARE(ds->state(), DataSetState::Edit);
        ds->cancel();
        // Group 9 gets a child item, so deleting the group will break the foreign key.
        m_db->exec(QStringLiteral("insert into grupo (codgrupo, nome) values (9, 'x')"));
        m_db->exec(QStringLiteral("insert into item (coditem, codgrupo, nome) values (100, 9, 'filho')"));
        DataSet grupos(nullptr, db());
        grupos.setCachedUpdates(false);
        grupos.setSql(QStringLiteral("select * from grupo order by codgrupo"));
        grupos.setUpdateTable(QStringLiteral("grupo"), {QStringLiteral("codgrupo")});
        grupos.open();
        grupos.last();
        // The refused delete must leave the row in the set, still current: 3 groups, on code 9.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, grupos.remove()); // still referenced
        QCOMPARE(grupos.recordCount(), 3);
        QCOMPARE(grupos.value(QStringLiteral("codgrupo")).toInt(), 9);
        // Moves to record 2, which holds coditem 2, and deletes it at once.
        ds->moveTo(2);
        ds->remove();
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item where coditem = 2")).toInt(), 0);
    }

    // A recno of 0 means the row is not found; the test starts at record 2 and expects a failed
    // locate to leave it there.
    void locate_data()
    {
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<int>("opcoes");
        QTest::addColumn<int>("recno"); // 0: not found
        QTest::newRow("exact") << "nome" << QVariantList{"Vassoura"} << 0 << 3;
        QTest::newRow("exact is case-sensitive") << "nome" << QVariantList{"vassoura"} << 0 << 0;
        QTest::newRow("case-insensitive") << "nome" << QVariantList{"VASSOURA"} << int(LocateCaseInsensitive) << 3;
        // A case-sensitive prefix "Mar" matches only Martelo; "martelo de borracha" starts with a
        // lower-case m.
        QTest::newRow("partial") << "nome" << QVariantList{"Mar"} << int(LocatePartialKey) << 1;
        // Ignoring case, both rows 1 and 5 start with "mart"; the first in order, row 1, wins.
        QTest::newRow("partial ci, first match") << "nome" << QVariantList{"mart"} << int(LocatePartialKey | LocateCaseInsensitive) << 1;
        QTest::newRow("partial needs prefix") << "nome" << QVariantList{"telo"} << int(LocatePartialKey) << 0;
        // The text "4" is converted to an integer before the key is compared.
        QTest::newRow("integer from text") << "coditem" << QVariantList{"4"} << 0 << 4;
        // Fields are separated by a semicolon and paired with the values in order: group 2 and
        // inactive is only Vassoura, row 3.
        QTest::newRow("two fields") << "codgrupo;ativo" << QVariantList{2, false} << 0 << 3;
        QTest::newRow("null") << "codgrupo" << QVariantList{QVariant()} << 0 << 5;
        // Text that is no number finds nothing, and the test expects no exception.
        QTest::newRow("bad number") << "coditem" << QVariantList{"abc"} << 0 << 0;
    }
    void locate()
    {
        QFETCH(QString, campos);
        QFETCH(QVariantList, valores);
        QFETCH(int, opcoes);
        QFETCH(int, recno);
        auto ds = itens();
        ds->open();
        // Starting away from record 1 shows whether a failed locate keeps the position.
        ds->moveTo(2);
        // The result must be true exactly when a row is expected.
        QCOMPARE(ds->locate(campos, valores, opcoes), recno > 0);
        QCOMPARE(ds->recNo(), recno > 0 ? recno : 2);
    }

    // Expected coditem order for each sort text, traced from the seed rows.
    void sortInMemory_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QList<int>>("codigos");
        // Álcool comes before alicate because "alc" sorts before "ali" once the accent is ignored.
        // Martelo then comes before "martelo de borracha" because case is ignored too.
        QTest::newRow("text ascending, case-insensitive") << "nome" << QList<int>{4, 2, 1, 5, 3};
        // Prices 30, 25.5, 12, 8.9, and then item 3, whose price is null and sorts last even in
        // descending order.
        QTest::newRow("number descending, null last") << "preco DESC" << QList<int>{5, 1, 2, 4, 3};
        // Blanks around names and commas are accepted. Group 2 (Álcool, Vassoura) comes first,
        // then group 1 (alicate, Martelo), and the item with a null group last.
        QTest::newRow("two keys with blanks") << " codgrupo DESC , nome" << QList<int>{4, 3, 2, 1, 5};
        // false sorts before true, so the inactive items 5 and 3 come first, each block by coditem
        // descending.
        QTest::newRow("boolean then key") << "ativo, coditem desc" << QList<int>{5, 3, 4, 2, 1};
        // An empty text brings back the order of the query.
        QTest::newRow("query order") << "" << QList<int>{1, 2, 3, 4, 5};
    }
    void sortInMemory()
    {
        QFETCH(QString, ordem);
        QFETCH(QList<int>, codigos);
        auto ds = itens();
        ds->open();
        ds->moveTo(3);
        // Sorting in memory must keep the current row: coditem 3 is still current afterwards.
        ds->setIndexFieldNames(ordem);
        QCOMPARE(ds->indexFieldNames(), ordem);
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 3); // stays on its row
        QList<int> lidos;
        for (int r = 0; r < ds->recordCount(); ++r)
            lidos << ds->valueAt(r, ds->fieldIndex(QStringLiteral("coditem"))).toInt();
        QCOMPARE(lidos, codigos);
        // The order survives a refresh.
        ds->refresh();
        QCOMPARE(ds->valueAt(0, 0).toInt(), codigos.first());
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 3);
        // An unknown field raises ErroPrx and leaves the previous order in place.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->setIndexFieldNames(QStringLiteral("naoexiste")));
        QCOMPARE(ds->indexFieldNames(), ordem);
    }

    void filterAndCalculatedMarker()
    {
        auto ds = itens();
        // The calculated field must be added before open; it appears as a boolean that starts
        // false.
        ds->addCalculatedField(QStringLiteral("marcado"));
        ds->open();
        QCOMPARE(ds->fieldByName(QStringLiteral("marcado")).className(), QStringLiteral("TBooleanField"));
        QCOMPARE(ds->value(QStringLiteral("marcado")).toBool(), false);
        // Only items 1, 2 and 4 are active, so 3 records remain and the last of them is Álcool.
        ds->setFilter([](const RecordView &r) { return r.value(QStringLiteral("ativo")).toBool(); });
        QCOMPARE(ds->recordCount(), 3);
        ds->last();
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Álcool"));
        ds->edit();
        ds->setValue(QStringLiteral("marcado"), true);
        ds->post();
        // A marker change alone writes nothing (no statement, no error).
        ds->applyUpdates();
        QVERIFY(!ds->updatesPending());
        // Clearing the filter keeps the current row and the marker value set while filtered.
        ds->clearFilter();
        QCOMPARE(ds->recordCount(), 5);
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Álcool"));
        QCOMPARE(ds->value(QStringLiteral("marcado")).toBool(), true);
        // A list without update table toggles its marker freely.
        DataSet lista(nullptr, db());
        lista.setSql(QStringLiteral("select coditem, nome from item order by coditem"));
        lista.addCalculatedField(QStringLiteral("marcado"));
        lista.open();
        lista.edit();
        lista.setValue(QStringLiteral("marcado"), true);
        lista.applyUpdates();
        QCOMPARE(lista.value(QStringLiteral("marcado")).toBool(), true);
        lista.edit();
        lista.setValue(QStringLiteral("nome"), QStringLiteral("x"));
        // A change to a real column has nowhere to be written, so the apply fails.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, lista.applyUpdates());
    }

    // Each row gives the text typed in, the text expected back from editText, and whether it is
    // accepted at all.
    void textForms_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<bool>("valido");
        QTest::newRow("decimal comma") << "preco" << "12,5" << "12,5" << true;
        // Shown again without the thousands point and with a decimal comma.
        QTest::newRow("thousands and comma") << "preco" << "1.234,56" << "1234,56" << true;
        // A point with no comma is read as the decimal separator.
        QTest::newRow("point alone") << "preco" << "7.25" << "7,25" << true;
        QTest::newRow("letters in number") << "preco" << "12a" << "" << false;
        QTest::newRow("date") << "criado" << "01/03/2025" << "01/03/2025" << true;
        QTest::newRow("impossible date") << "criado" << "31/02/2025" << "" << false;
        // An empty date text is valid and makes the field null.
        QTest::newRow("empty date is null") << "criado" << "" << "" << true;
        QTest::newRow("date-time") << "quando" << "05/03/2025 14:07:09" << "05/03/2025 14:07:09" << true;
        QTest::newRow("boolean word") << "ativo" << "Não" << "Não" << true;
        QTest::newRow("integer") << "codgrupo" << "2" << "2" << true;
        QTest::newRow("integer with fraction") << "codgrupo" << "2,5" << "" << false;
        // 3000000000 is above the 32-bit integer limit of 2147483647, so the integer column
        // refuses it.
        QTest::newRow("integer beyond 32 bits") << "codgrupo" << "3000000000" << "" << false;
    }
    void textForms()
    {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(QString, exibido);
        QFETCH(bool, valido);
        auto ds = itens();
        ds->open();
        ds->edit();
        if (!valido) {
            // Refused text raises ErroPrx at setText, before any post.
            QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->setText(campo, entrada));
            return;
        }
        ds->setText(campo, entrada);
        // editText returns the form the user would edit, which for numbers uses a decimal comma.
        QCOMPARE(ds->editText(campo), exibido);
    }

    // Each field kind keeps null, empty and zero apart and lands exactly as the column
    // stores it, through insert and update alike.
    void valuesRoundTrip_data()
    {
        // Values go in as variants; the expected text is what PostgreSQL stores, read back as text
        // or, for bytea, as hex.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("gravado"); // column::text, "<null>" for NULL
        const QVariant nulo;
        QTest::newRow("text empty") << "obs" << QVariant(QStringLiteral("")) << "";
        QTest::newRow("text null") << "obs" << nulo << "<null>";
        QTest::newRow("text with quote and accents") << "obs" << QVariant(QStringLiteral("D'Ávila\\n;--")) << "D'Ávila\\n;--";
        QTest::newRow("varchar empty") << "nome" << QVariant(QStringLiteral("")) << "";
        QTest::newRow("smallint zero") << "pequeno" << QVariant(0) << "0";
        QTest::newRow("smallint null") << "pequeno" << nulo << "<null>";
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value must travel as a
        // 64-bit integer to arrive intact.
        QTest::newRow("bigint beyond double") << "grande" << QVariant(qlonglong(9007199254740993LL)) << "9007199254740993";
        QTest::newRow("numeric zero") << "preco" << QVariant(0.0) << "0.00";
        QTest::newRow("numeric null") << "preco" << nulo << "<null>";
        QTest::newRow("numeric money") << "preco" << QVariant(1234.56) << "1234.56";
        // As a double, 0.1 + 0.2 is 0.30000000000000004, and numeric(12,2) rounds it to 0.30.
        QTest::newRow("numeric 0.1+0.2") << "preco" << QVariant(0.1 + 0.2) << "0.30";
        // Ten integer digits and two decimals, the most that numeric(12,2) allows.
        QTest::newRow("numeric largest") << "preco" << QVariant(9999999999.99) << "9999999999.99";
        QTest::newRow("numeric negative") << "preco" << QVariant(-0.01) << "-0.01";
        // A text value for a numeric column is read with the same thousands point and decimal
        // comma as setText.
        QTest::newRow("numeric text") << "preco" << QVariant(QStringLiteral("1.234,56")) << "1234.56";
        // A double precision column keeps the inexact sum in full, unlike numeric.
        QTest::newRow("double 0.1+0.2") << "real8" << QVariant(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("boolean false") << "ativo" << QVariant(false) << "false";
        QTest::newRow("boolean null") << "ativo" << nulo << "<null>";
        QTest::newRow("date") << "criado" << QVariant(QDate(2025, 12, 31)) << "2025-12-31";
        QTest::newRow("date null") << "criado" << nulo << "<null>";
        QTest::newRow("time midnight") << "hora" << QVariant(QTime(0, 0)) << "00:00:00";
        QTest::newRow("time") << "hora" << QVariant(QTime(23, 59, 59)) << "23:59:59";
        QTest::newRow("timestamp") << "quando" << QVariant(QDateTime(QDate(2025, 3, 9), QTime(0, 30)))
                                   << "2025-03-09 00:30:00";
        // Five bytes with a zero byte, a quote and a backslash must all arrive unchanged.
        QTest::newRow("bytea binary") << "foto" << QVariant(QByteArray("\x00\xff'\\x", 5)) << "00ff275c78";
        QTest::newRow("bytea null") << "foto" << nulo << "<null>";
    }
    void valuesRoundTrip()
    {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, gravado);
        // bytea is compared as hex text; every other column through ::text. NULL becomes "<null>"
        // in both cases.
        const QString leitura = campo == QLatin1String("foto")
            ? QStringLiteral("select coalesce(encode(%1, 'hex'), '<null>') from item where coditem = %2")
            : QStringLiteral("select coalesce(%1::text, '<null>') from item where coditem = %2");
        auto ds = std::make_unique<DataSet>(nullptr, db());
        ds->setSql(QStringLiteral("select * from item order by coditem"));
        ds->setUpdateTable(QStringLiteral("item"), {QStringLiteral("coditem")});
        ds->open();
        ds->append();
        // The appended row's key, known before the insert, is where the first check reads.
        const int novo = ds->value(QStringLiteral("coditem")).toInt();
        ds->setValue(campo, valor);
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(leitura.arg(campo).arg(novo)).toString(), gravado);
        // The same value written over another one by an update.
        m_db->exec(QStringLiteral("update item set obs = 'x', nome = 'x', pequeno = 7, grande = 7, preco = 7, real8 = 7, "
                            "ativo = true, criado = '2000-01-01', hora = '12:00', quando = '2000-01-01 12:00', "
                            "foto = '\\x01' where coditem = 1"));
        ds->refresh();
        // The single-value form of locate finds coditem 1 in the refreshed data.
        QVERIFY(ds->locate(QStringLiteral("coditem"), 1));
        ds->edit();
        ds->setValue(campo, valor);
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(leitura.arg(campo).arg(1)).toString(), gravado);
        // Read back, the value is what the column holds; saving it untouched writes nothing new.
        ds->refresh();
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 1);
        const QVariant lido = ds->value(campo);
        QCOMPARE(lido.isNull(), gravado == QLatin1String("<null>"));
        ds->edit();
        ds->setValue(campo, lido);
        ds->post();
        // Setting the value just read back counts as no change, so the post leaves nothing
        // pending.
        QVERIFY(!ds->updatesPending());
    }

    // An edited key: the update finds the row by its old key, and refresh stays on the new one.
    void editedKeyUpdatesTheRightRow()
    {
        auto ds = itens();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("coditem"), 2));
        ds->edit();
        // The key changes from 2 to 50. The update must find the row by its old key 2 and write 50
        // into it.
        ds->setValue(QStringLiteral("coditem"), 50);
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Alicate novo"));
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from item where coditem = 2")).toInt(), 0);
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 50")).toString(), QStringLiteral("Alicate novo"));
        // After the apply the old key becomes 50, so later updates look for the row under 50.
        QCOMPARE(ds->oldValue(QStringLiteral("coditem")).toInt(), 50);
        // refresh returns to the row by its new key.
        ds->refresh();
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 50);
        // A second edit now goes to the new key.
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Alicate"));
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(QStringLiteral("select nome from item where coditem = 50")).toString(), QStringLiteral("Alicate"));
    }

    // A failure in the middle of several changes leaves the data set as it was before the
    // apply: every change still pending, none marked written, and a retry writes them all.
    void failedApplyKeepsEveryPendingChange()
    {
        auto ds = itens();
        ds->open();
        // Four changes wait in the cache: a new row, an edit that breaks the foreign key, a valid
        // edit and a delete.
        ds->append();
        const int novo = ds->value(QStringLiteral("coditem")).toInt();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Novo"));
        ds->post();
        QVERIFY(ds->locate(QStringLiteral("coditem"), 2));
        ds->edit();
        ds->setValue(QStringLiteral("codgrupo"), 77); // refused by the foreign key
        ds->post();
        QVERIFY(ds->locate(QStringLiteral("coditem"), 3));
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Vassoura nova"));
        ds->post();
        QVERIFY(ds->locate(QStringLiteral("coditem"), 5));
        ds->remove();
        // The invalid group on item 2 fails the whole apply.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->applyUpdates());
        // Every change was posted before the apply, so the failure leaves Browse state, not Edit
        // or Insert.
        QCOMPARE(ds->state(), DataSetState::Browse);
        QVERIFY(ds->updatesPending());
        // The table still holds exactly the seed rows, with a null codgrupo shown as 0.
        QCOMPARE(m_db->scalar(QStringLiteral("select string_agg(coditem || ':' || nome || ':' || coalesce(codgrupo, 0), ',' "
                                       "order by coditem) from item")).toString(),
                 QStringLiteral("1:Martelo:1,2:alicate:1,3:Vassoura:2,4:Álcool:2,5:martelo de borracha:0"));
        // 5 seeded, plus 1 appended, minus 1 deleted, so the deletion and the insert both remain
        // in the set.
        QCOMPARE(ds->recordCount(), 5);
        QVERIFY(!ds->locate(QStringLiteral("coditem"), 5));
        QVERIFY(ds->locate(QStringLiteral("coditem"), 3));
        // The old value is still the seeded name, so the edit of row 3 is not treated as written.
        QCOMPARE(ds->oldValue(QStringLiteral("nome")).toString(), QStringLiteral("Vassoura"));
        QVERIFY(ds->locate(QStringLiteral("coditem"), 2));
        ds->edit();
        ds->setValue(QStringLiteral("codgrupo"), 2);
        // One apply now writes all four changes; the new row appears with a null group, shown as
        // 0.
        ds->applyUpdates();
        QVERIFY(!ds->updatesPending());
        QCOMPARE(m_db->scalar(QStringLiteral("select string_agg(coditem || ':' || nome || ':' || coalesce(codgrupo, 0), ',' "
                                       "order by coditem) from item")).toString(),
                 QStringLiteral("1:Martelo:1,2:alicate:2,3:Vassoura nova:2,4:Álcool:2,%1:Novo:0").arg(novo));
    }

    // What a rolled-back apply read back is no value of ours: the retry must not write it over
    // a column another workstation changed after the failure.
    void retryAfterFailureKeepsOthersColumns()
    {
        auto ds = itens();
        ds->open();
        // The data set read row 1 before this change, so it still holds 25.5 for preco.
        m_db->exec(QStringLiteral("update item set preco = 99 where coditem = 1")); // before our apply
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Martelo novo"));
        ds->post();
        // Moves to item 2, whose invalid group will make the apply fail after item 1's update has
        // run in the same transaction.
        ds->next();
        ds->edit();
        ds->setValue(QStringLiteral("codgrupo"), 77); // refused by the foreign key
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->applyUpdates());
        // Drops only the unposted edit of item 2; the posted change to item 1 stays pending.
        ds->cancel();
        QVERIFY(ds->locate(QStringLiteral("coditem"), 1));
        // The failed apply read 99 back for item 1, but the rollback must also discard that read,
        // leaving the value from before the apply.
        QCOMPARE(ds->value(QStringLiteral("preco")).toDouble(), 25.5); // as it was before the apply
        m_db->exec(QStringLiteral("update item set preco = 120 where coditem = 1")); // after the failure
        // The retry writes only nome, so the 120 set after the failure survives and is then read
        // back.
        ds->applyUpdates();
        QCOMPARE(m_db->scalar(QStringLiteral("select nome || '|' || preco from item where coditem = 1")).toString(),
                 QStringLiteral("Martelo novo|120.00"));
        QCOMPARE(ds->value(QStringLiteral("preco")).toDouble(), 120.0);
    }

    // A moment that does not exist (the hour skipped when daylight saving began) is refused,
    // not written as NULL; an empty moment still clears the field.
    void impossibleMomentIsRefused()
    {
        auto ds = itens();
        ds->open();
        ds->edit();
        // The test asserts that this local time is invalid in that zone.
        const QDateTime salto(QDate(2018, 11, 4), QTime(0, 30), QTimeZone("America/Sao_Paulo"));
        QVERIFY(!salto.isValid());
        // An invalid moment raises ErroPrx instead of quietly becoming null.
        QVERIFY_THROWS_EXCEPTION(ErroPrx, ds->setValue(QStringLiteral("quando"), salto));
        ds->setValue(QStringLiteral("quando"), QDateTime(QDate(2025, 1, 2), QTime(3, 4)));
        // An empty QDateTime, like the empty QDate below, is accepted and clears the field to
        // null.
        ds->setValue(QStringLiteral("quando"), QDateTime());
        QVERIFY(ds->value(QStringLiteral("quando")).isNull());
        ds->setValue(QStringLiteral("criado"), QDate());
        QVERIFY(ds->value(QStringLiteral("criado")).isNull());
    }

    void refreshReturnsToKeyAndSignals()
    {
        auto ds = itens();
        // The DataSource is attached to the data set and reports field changes through its own
        // signal.
        DataSource fonte(nullptr, ds.get());
        QSignalSpy mudancas(&fonte, &DataSource::fieldChanged);
        ds->open();
        // Record 4 holds coditem 4. Once item 2 is deleted, that row becomes record 3.
        ds->moveTo(4);
        m_db->exec(QStringLiteral("delete from item where coditem = 2"));
        // After the query reruns, refresh goes back to the same key, not the same position.
        ds->refresh();
        QCOMPARE(ds->recordCount(), 4);
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 4);
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("novo"));
        ds->setValue(QStringLiteral("nome"), QStringLiteral("novo")); // same value: no signal
        // Only the first setValue emits; the signal's first argument is the index of the changed
        // field.
        QCOMPARE(mudancas.count(), 1);
        QCOMPARE(mudancas.first().first().toInt(), ds->fieldIndex(QStringLiteral("nome")));
    }

    // Workstations of every version lock on the same keys: each named key must land on the
    // advisory lock the older programs take (the bigint form or the class + code form).
    void travasNasChavesDeSempre_data()
    {
        // Each row gives a lock key, an optional code, and the classid, objid and objsubid that
        // pg_locks is expected to show for it.
        QTest::addColumn<ChaveTrava>("chave");
        // For -1, TravarTransacao is called without a code.
        QTest::addColumn<int>("codigo"); // -1: the one-key form
        QTest::addColumn<qint64>("classid");
        QTest::addColumn<qint64>("objid");
        QTest::addColumn<int>("objsubid");
        // For a one-bigint advisory lock, pg_locks shows objsubid 1 with the high half in classid
        // and the low half in objid; classid 0 means the key fits in 32 bits.
        QTest::newRow("configuracao do REP") << ChaveTrava::ConfiguracaoRep << -1 << 0LL << 671131LL << 1;
        // For a lock on two integers, pg_locks shows objsubid 2, the first integer in classid and
        // the second in objid, here the code 7.
        QTest::newRow("marcacoes de um REP") << ChaveTrava::GravacaoMarcacoes << 7 << 671510LL << 7LL << 2;
        QTest::newRow("recalculo de um funcionario") << ChaveTrava::RecalculoPonto << 42 << 20190LL << 42LL << 2;
        QTest::newRow("apuracao") << ChaveTrava::Apuracao << -1 << 0x50525845LL << 0x41505552LL << 1;
    }

    void travasNasChavesDeSempre()
    {
        QFETCH(ChaveTrava, chave);
        QFETCH(int, codigo);
        QFETCH(qint64, classid);
        QFETCH(qint64, objid);
        QFETCH(int, objsubid);
        // Lists the advisory locks held by this connection only.
        const QString minhas = QStringLiteral(
            "select classid::bigint, objid::bigint, objsubid from pg_locks "
            "where locktype = 'advisory' and pid = pg_backend_pid()");
        // Expects exactly one such lock, with these three values. A failed check inside the lambda
        // ends only the lambda, but it still fails the test.
        const auto conferir = [&] {
            QSqlQuery q = ExecutarConsulta(db(), minhas);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toLongLong(), classid);
            QCOMPARE(q.value(1).toLongLong(), objid);
            QCOMPARE(q.value(2).toInt(), objsubid);
            QVERIFY(!q.next());
        };
        // This key is taken as a session lock through TravaSessao rather than inside a
        // transaction.
        if (chave == ChaveTrava::Apuracao) {
            {
                TravaSessao trava(db(), chave);
                QVERIFY(trava.obtida());
                conferir();
                // Another workstation does not get it while this one holds it.
                TravaSessao outra(m_db->abrirOutraConexao(QStringLiteral("outra_estacao")), chave);
                QVERIFY(!outra.obtida());
            }
            // Both lock objects have left scope here, and this session must hold no advisory lock
            // any more.
            QVERIFY(!ExecutarConsulta(db(), minhas).next());
            return;
        }
        // The lock lasts as long as the transaction, so it is checked while t is still alive.
        Transacao t(db());
        if (codigo < 0)
            TravarTransacao(db(), chave);
        else
            TravarTransacao(db(), chave, codigo);
        conferir();
    }

    // The locks of a list are taken in ascending order of the codes, whatever the list's order:
    // held up at 5, a workstation locking 7, 5 and 3 holds 3 and has not touched 7.
    void travaDeVariosEmOrdem()
    {
        // A separate connection holds code 5 in an open transaction, so the other workstation's
        // lock request stops there.
        QSqlDatabase dono = m_db->abrirOutraConexao(QStringLiteral("dono_da_trava"));
        // The optional lets the transaction be confirmed and destroyed at a chosen point, before
        // the join.
        std::optional<Transacao> segura(std::in_place, dono);
        TravarTransacao(dono, ChaveTrava::RecalculoPonto, 5);
        // The thread stands for the other workstation. It needs its own connection, opened and
        // removed inside the thread.
        std::thread outra([this] {
            {
                QSqlDatabase db = m_db->abrirOutraConexao(QStringLiteral("trava_em_ordem"));
                Transacao t(db);
                TravaPreparada trava(db, ChaveTrava::RecalculoPonto);
                // The list is unsorted and names 7 twice. The test expects the locks in order 3,
                // 5, 7, so the thread holds 3 and then waits on 5.
                trava.Travar(QList<int>{7, 5, 3, 7});
                t.confirmar();
            }
            // removeDatabase comes after the block so that no QSqlDatabase handle for that name is
            // still alive.
            QSqlDatabase::removeDatabase(QStringLiteral("trava_em_ordem"));
        });
        // This database's: tests running beside this one wait on the same key in theirs.
        const QString esperando = QStringLiteral(
            "select pid from pg_locks where locktype = 'advisory' and classid = 20190 and not granted "
            "and database = (select oid from pg_database where datname = current_database())");
        // Spins until some connection in this database waits on this classid, which is the thread
        // stuck on 5.
        while (!ExecutarConsulta(db(), esperando).next())
            std::this_thread::yield();
        // Lists the waiting connection's advisory locks by objid, with "?" on any not yet granted.
        QSqlQuery q = ExecutarConsulta(db(), QStringLiteral(
            "select string_agg(objid::text || case when granted then '' else '?' end, ',' order by objid) "
            "from pg_locks where locktype = 'advisory' and classid = 20190 and pid = (") + esperando + u')');
        // Read before the holder lets go, so this captures the moment the thread is blocked.
        const QString vistas = q.next() ? q.value(0).toString() : QString();
        // Committing and destroying the holder frees 5, so the thread can take 5 and 7 and finish;
        // without this, the join would wait forever.
        segura->confirmar();
        segura.reset();
        outra.join();
        // 3 granted, 5 waiting, and 7 absent: the thread had not touched 7 while it waited on 5.
        QCOMPARE(vistas, QStringLiteral("3,5?"));
    }
};

QTEST_MAIN(TstDataSet)
#include "tst_dataset.moc"
