/*
 * Checks that two TestDatabase fixtures get separate, differently named databases: a table created
 * through one is not visible through the other.
 */
#include "common/testdb.h"

#include <QSqlQuery>
#include <QtTest>

// The throwaway cluster that the other database tests stand on.
class TstTestCluster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshDatabasePerFixture()
    {
        PRX_REQUIRE_DB();
        TestDatabase a;
        TestDatabase b;
        QVERIFY(a.ok());
        QVERIFY(b.ok());
        QVERIFY(a.nome() != b.nome());
        QSqlQuery q(a.db());
        QVERIFY(q.exec(QStringLiteral("create table t (id serial primary key, nome text)")));
        QSqlQuery q2(b.db());
        QVERIFY(!q2.exec(QStringLiteral("select * from t")));
    }
};

QTEST_MAIN(TstTestCluster)
#include "tst_testcluster.moc"
