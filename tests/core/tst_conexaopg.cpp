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

    // A server of max_connections 40 (three reserved to superusers, 37 for logins) with eight
    // stations logged in that start rebuilding one after another, each asking for four extra
    // connections: four more stations can still log in, each with the schema upgrade's second
    // connection beside its own.
    void folgaParaOutrasEstacoes()
    {
        const int limite = 40 - 3;
        int emUso = 8, extras = 0;
        for (int estacao = 0; estacao < 8; ++estacao) {
            const int n = std::min(4, ConexoesAlemDaFolga(limite, emUso));
            extras += n;
            emUso += n;
        }
        QCOMPARE(extras, 19);
        QVERIFY(limite - emUso >= 4 * 2);
        // No limit: no bound; a database at its limit: none.
        QVERIFY(ConexoesAlemDaFolga(-1, 1000) >= 4);
        QCOMPARE(ConexoesAlemDaFolga(10, 10), 0);
    }
};

QTEST_MAIN(TstConexaoPg)
#include "tst_conexaopg.moc"
