#include "common/testdb.h"
#include "core/dados/conexao.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// A bound date-time is stored as the workstation sees it, whatever the server's own zone.
class TstConexaoPg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boundDateTimeIgnoresServerZone()
    {
        PRX_REQUIRE_DB();
        TestDatabase base;
        QVERIFY(base.ok());
        QVERIFY(TestDatabase::executarAdmin(
            QStringLiteral("ALTER DATABASE %1 SET timezone = 'Pacific/Kiritimati'").arg(base.nome())));
        {
            QSqlDatabase db = NovaConexaoPostgres(QStringLiteral("fuso"));
            db.setHostName(TestDatabase::host());
            db.setPort(TestDatabase::porta());
            db.setUserName(TestDatabase::usuario());
            db.setDatabaseName(base.nome());
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("create table t (momento timestamp)")));
            QVERIFY(q.prepare(QStringLiteral("insert into t values (:m)")));
            q.bindValue(QStringLiteral(":m"), QDateTime(QDate(2026, 1, 31), QTime(23, 30)));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("select to_char(momento, 'DD/MM/YYYY HH24:MI') from t")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("31/01/2026 23:30"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fuso"));
    }
};

QTEST_MAIN(TstConexaoPg)
#include "tst_conexaopg.moc"
