#include "common/testdb.h"
#include "core/base/erros.h"
#include "core/dados/datasetmodel.h"
#include "core/dados/datasource.h"
#include "core/dados/metadados.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The data set seen through its table model: row-level signals, the order kept on post, and
// bulk edits that notify once.
class TstDataSetModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    std::unique_ptr<DataSet> itens(const QString &ordem = QStringLiteral("order by coditem"))
    {
        auto ds = std::make_unique<DataSet>(nullptr, m_db->db());
        ds->setObjectName(QStringLiteral("QItem"));
        ds->setSql(QStringLiteral("select coditem, nome, preco from item ") + ordem);
        ds->setUpdateTable(QStringLiteral("item"), {QStringLiteral("coditem")});
        ds->addCalculatedField(QStringLiteral("marcado"));
        return ds;
    }
    static QList<int> codigos(const DataSet &ds)
    {
        QList<int> l;
        for (int r = 0; r < ds.recordCount(); ++r)
            l << ds.valueAt(r, 0).toInt();
        return l;
    }
    // What a view of the model shows in the name column.
    static QStringList nomes(const QAbstractItemModel &m)
    {
        QStringList l;
        for (int r = 0; r < m.rowCount(); ++r)
            l << m.data(m.index(r, 1)).toString();
        return l;
    }

private slots:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY(m_db->ok());
    }

    void init()
    {
        LimparCacheMetadados();
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS item"));
        m_db->exec(QStringLiteral("CREATE TABLE item (coditem serial primary key, nome varchar(60), preco numeric(12,2))"));
        m_db->exec(QStringLiteral("INSERT INTO item (nome, preco) VALUES ('Martelo', 25.5), ('alicate', 12), "
                            "('Vassoura', null), ('Álcool', 8.9), ('martelo de borracha', 30)"));
    }

    // Each change reaches the views as the row-level notice it is; only open, refresh, sort and
    // filter reset them. The model tester checks every notice against the rows it shows.
    void rowLevelNotices_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QList<int>>("avisos"); // inserted, removed, moved, changed, resets
        QTest::newRow("edit a value") << "edit" << QList<int>{0, 0, 0, 1, 0};
        QTest::newRow("post an edit that sorts elsewhere") << "renomear" << QList<int>{0, 0, 1, 1, 0};
        QTest::newRow("post an edit that keeps its place") << "preco" << QList<int>{0, 0, 0, 1, 0};
        QTest::newRow("append and post") << "inserir" << QList<int>{1, 0, 1, 1, 0};
        QTest::newRow("cancel an edit") << "cancelarEdicao" << QList<int>{0, 0, 0, 2, 0};
        QTest::newRow("cancel an append") << "cancelarInsercao" << QList<int>{1, 1, 0, 0, 0};
        QTest::newRow("delete") << "excluir" << QList<int>{0, 1, 0, 0, 0};
        QTest::newRow("another order") << "ordenar" << QList<int>{0, 0, 0, 0, 1};
        QTest::newRow("filter") << "filtrar" << QList<int>{0, 0, 0, 0, 1};
        QTest::newRow("refresh") << "refresh" << QList<int>{0, 0, 0, 0, 1};
    }
    void rowLevelNotices()
    {
        QFETCH(QString, operacao);
        QFETCH(QList<int>, avisos);
        auto ds = itens();
        ds->setIndexFieldNames(QStringLiteral("nome"));
        DataSource fonte(nullptr, ds.get());
        ds->open(); // Álcool, alicate, Martelo, martelo de borracha, Vassoura
        DataSetModel *m = fonte.model();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inseridas(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy removidas(m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy movidas(m, &QAbstractItemModel::rowsMoved);
        QSignalSpy mudadas(m, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        const QString nome = QStringLiteral("nome");
        if (operacao == "edit") {
            ds->moveTo(2);
            ds->edit();
            ds->setValue(nome, QStringLiteral("Alicate novo"));
            QCOMPARE(mudadas.first().at(0).toModelIndex().row(), 1);
            QCOMPARE(mudadas.first().at(1).toModelIndex().row(), 1);
        } else if (operacao == "renomear") {
            ds->edit();
            ds->setValue(nome, QStringLiteral("Zinco"));
            ds->post();
            QCOMPARE(ds->recNo(), 5); // the current row went with it
            QCOMPARE(ds->value(nome).toString(), QStringLiteral("Zinco"));
        } else if (operacao == "preco") {
            ds->moveTo(3);
            ds->edit();
            ds->setValue(QStringLiteral("preco"), 1);
            ds->post();
            QCOMPARE(ds->recNo(), 3);
        } else if (operacao == "inserir") {
            ds->append();
            ds->setValue(nome, QStringLiteral("Balde"));
            ds->post();
            QCOMPARE(ds->recNo(), 3); // Álcool, alicate, Balde
            QCOMPARE(m->rowCount(), 6);
        } else if (operacao == "cancelarEdicao") {
            ds->edit();
            ds->setValue(nome, QStringLiteral("Zinco"));
            ds->cancel();
        } else if (operacao == "cancelarInsercao") {
            ds->append();
            ds->cancel();
        } else if (operacao == "excluir") {
            ds->moveTo(3);
            ds->remove();
            QCOMPARE(ds->value(nome).toString(), QStringLiteral("martelo de borracha"));
        } else if (operacao == "ordenar") {
            ds->setIndexFieldNames(QStringLiteral("preco DESC"));
        } else if (operacao == "filtrar") {
            ds->setFilter([](const RecordView &r) { return r.text(QStringLiteral("nome")).startsWith(QLatin1Char('M')); });
        } else if (operacao == "refresh") {
            ds->refresh();
        }
        QCOMPARE((QList<int>{int(inseridas.count()), int(removidas.count()), int(movidas.count()), int(mudadas.count()),
                             int(resets.count())}),
                 avisos);
        // What a view shows is the data set's rows in its order.
        QStringList esperados;
        for (int r = 0; r < ds->recordCount(); ++r)
            esperados << ds->displayTextAt(r, 1);
        QCOMPARE(nomes(*m), esperados);
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("preco"));
    }

    // A posted row takes its place in the order in force: the title order, else the default
    // (key) order, and the row moved to keeps the cursor.
    void postedRowsKeepTheOrder()
    {
        auto ds = itens(QStringLiteral("order by nome")); // the database's order is not the list's
        ds->setDefaultOrder(QStringLiteral("coditem"));
        ds->open();
        QCOMPARE(codigos(*ds), (QList<int>{1, 2, 3, 4, 5}));
        ds->moveTo(1);
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Zinco"));
        ds->append(); // posts the edit first
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Aaa"));
        ds->post();
        QCOMPARE(codigos(*ds), (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(ds->recNo(), 6);

        ds->setIndexFieldNames(QStringLiteral("nome DESC"));
        QCOMPARE(codigos(*ds), (QList<int>{1, 3, 5, 2, 4, 6})); // Zinco, Vassoura, martelo de b., ...
        QCOMPARE(ds->recNo(), 6);
        // Moving away posts; the row asked for is reached even though the edited one moved.
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Xarope"));
        ds->moveTo(3); // martelo de borracha, before the post
        QCOMPARE(ds->value(QStringLiteral("coditem")).toInt(), 5);
        QCOMPARE(codigos(*ds), (QList<int>{1, 6, 3, 5, 2, 4}));
        // Equal values keep the query's order, also when another column of one of them changes.
        ds->setIndexFieldNames(QStringLiteral("preco"));
        QCOMPARE(codigos(*ds), (QList<int>{3, 6, 4, 2, 1, 5})); // two nulls first
        ds->locate(QStringLiteral("coditem"), 3);
        ds->edit();
        ds->setValue(QStringLiteral("nome"), QStringLiteral("Vassoura nova"));
        ds->post();
        QCOMPARE(codigos(*ds), (QList<int>{3, 6, 4, 2, 1, 5}));
        // No title order: the default order again.
        ds->setIndexFieldNames(QString());
        QCOMPARE(codigos(*ds), (QList<int>{1, 2, 3, 4, 5, 6}));
        ds->applyUpdates();
        ds->refresh();
        QCOMPARE(codigos(*ds), (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    // Marking every row in a bulk edit: no notice while it runs, one after it (the rows that
    // changed, or a reset when the marks re-sort the rows), and nested pairs count as one.
    void bulkEditNotifiesOnce_data()
    {
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<bool>("reset");
        QTest::newRow("by key") << "" << false;
        QTest::newRow("by the mark") << "marcado DESC, coditem" << true;
    }
    void bulkEditNotifiesOnce()
    {
        QFETCH(QString, ordem);
        QFETCH(bool, reset);
        auto ds = itens();
        ds->setIndexFieldNames(ordem);
        DataSource fonte(nullptr, ds.get());
        ds->open();
        DataSetModel *m = fonte.model();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy mudadas(m, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        QSignalSpy movidas(m, &QAbstractItemModel::rowsMoved);
        QSignalSpy atuais(ds.get(), &DataSet::currentChanged);
        QSignalSpy estados(ds.get(), &DataSet::stateChanged);
        {
            DataSetBulk lote(*ds);
            for (int linha = 1; linha <= ds->recordCount(); ++linha) {
                ds->moveTo(linha);
                DataSetBulk interno(*ds);
                ds->edit();
                if (linha % 2 == 1)
                    ds->setValue(QStringLiteral("marcado"), true);
                ds->post();
            }
            ds->first();
            QCOMPARE(mudadas.count() + resets.count() + movidas.count() + atuais.count() + estados.count(), 0);
        }
        QCOMPARE(resets.count(), reset ? 1 : 0);
        QCOMPARE(movidas.count(), 0);
        QCOMPARE(atuais.count(), 1);
        QCOMPARE(estados.count(), 1);
        if (!reset) {
            QCOMPARE(mudadas.count(), 1);
            QCOMPARE(mudadas.first().at(0).toModelIndex().row(), 0);
            QCOMPARE(mudadas.first().at(1).toModelIndex().row(), 4);
        }
        QList<bool> marcas;
        for (int r = 0; r < m->rowCount(); ++r)
            marcas << m->data(m->index(r, 3), Qt::EditRole).toBool();
        QCOMPARE(marcas, reset ? (QList<bool>{true, true, true, false, false}) : (QList<bool>{true, false, true, false, true}));
        QCOMPARE(codigos(*ds), reset ? (QList<int>{1, 3, 5, 2, 4}) : (QList<int>{1, 2, 3, 4, 5}));
    }

    // A control that cannot write its text does not stop the others: post() raises the refusal
    // after every listener had its turn, and the record stays in edit state.
    void refusedValueRaisedByPost()
    {
        auto ds = itens();
        DataSource fonte(nullptr, ds.get());
        ds->open();
        ds->edit();
        QStringList ordem;
        connect(&fonte, &DataSource::updateRecord, this, [&] {
            ordem << QStringLiteral("preco");
            ds->refuseValue(QStringLiteral("'abc' não é um valor válido para o campo preco."));
        });
        connect(&fonte, &DataSource::updateRecord, this, [&] {
            ordem << QStringLiteral("nome");
            ds->setValue(QStringLiteral("nome"), QStringLiteral("Marreta"));
        });
        try {
            ds->post();
            QFAIL("post accepted a refused value");
        } catch (const ErroPrx &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("'abc' não é um valor válido para o campo preco."));
        }
        QCOMPARE(ordem, (QStringList{QStringLiteral("preco"), QStringLiteral("nome")}));
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(ds->value(QStringLiteral("nome")).toString(), QStringLiteral("Marreta"));
        disconnect(&fonte, &DataSource::updateRecord, this, nullptr);
        ds->post(); // nothing refused now
        QCOMPARE(ds->state(), DataSetState::Browse);
    }
};

QTEST_GUILESS_MAIN(TstDataSetModel)
#include "tst_datasetmodel.moc"
