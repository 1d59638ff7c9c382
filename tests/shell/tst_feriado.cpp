/*
 * Checks the holiday rule two ways against one table: ConsultarFeriado asks the database for each
 * date, and a TFeriados loaded once in initTestCase answers from memory, and both must give the
 * same count and description. Rows cover holidays that recur every year, holidays of one year
 * only, and rows missing a day or month or having only a full date. A database without the table
 * makes both paths throw std::runtime_error.
 */
#include "common/testdb.h"
#include "shell/cadastros/feriado.h"

#include <QSqlError>
#include <QtTest>

// The holiday rule, asked of the database and of the table read once: both must agree.
class TstFeriado : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr;
    // Loaded once from the table in initTestCase; regra compares its answers with the database
    // query for the same date.
    TFeriados m_feriados;


private Q_SLOTS:
    void initTestCase()
    {
        PRX_REQUIRE_DB();
        m_db = new TestDatabase;
        QVERIFY(m_db->ok());
        m_db->exec(QStringLiteral("create table repferiado (codrepferiado serial primary key, descricao "
                                    "varchar(60) default '', data date, dia integer, mes integer, ano integer)"));
        // Codes given out of physical order: the description must come from the lowest code.
        m_db->exec(QStringLiteral(
            "insert into repferiado (codrepferiado, descricao, data, dia, mes, ano) values "
            "(9, 'ANIVERSÁRIO DA CIDADE 2025', null, 21, 4, 2025),"
            "(1, 'TIRADENTES', null, 21, 4, null),"
            "(2, 'CARNAVAL 2025', null, 4, 3, 2025),"
            "(3, 'ANO ZERO', null, 15, 8, 0),"
            "(4, 'ANO NEGATIVO', null, 16, 8, -1),"
            "(5, 'SEM DIA', '2025-10-01', null, 10, null),"
            "(6, 'SEM MES', '2025-10-02', 2, null, null),"
            "(7, 'SO DATA', '2025-12-24', null, null, null)"));
        // Read after the rows are inserted, so the in-memory answers see the same data as the
        // database query.
        m_feriados.Carregar(m_db->db());
    }
    void cleanupTestCase() { delete m_db; }

    void regra_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QString>("descricao");
        // A null year recurs, so TIRADENTES also falls in 1999.
        QTest::newRow("recorrente, outro ano") << QDate(1999, 4, 21) << 1 << "TIRADENTES";
        // Code 9 and code 1 both fall on 21 April 2025: two holidays are counted, and the
        // description comes from code 1.
        QTest::newRow("recorrente e do ano: um dia, primeiro codigo") << QDate(2025, 4, 21) << 2 << "TIRADENTES";
        QTest::newRow("do ano") << QDate(2025, 3, 4) << 1 << "CARNAVAL 2025";
        QTest::newRow("do ano, outro ano") << QDate(2026, 3, 4) << 0 << "";
        // Year 0 and year -1 recur like a null year.
        QTest::newRow("ano zero recorre") << QDate(2031, 8, 15) << 1 << "ANO ZERO";
        QTest::newRow("ano negativo recorre") << QDate(2031, 8, 16) << 1 << "ANO NEGATIVO";
        // A missing day or month never matches, even when the date column holds that date.
        QTest::newRow("sem dia nunca") << QDate(2025, 10, 1) << 0 << "";
        QTest::newRow("sem mes nunca") << QDate(2025, 10, 2) << 0 << "";
        // Only the day, month and year columns count; the row with just a date never matches.
        QTest::newRow("coluna data nao conta") << QDate(2025, 12, 24) << 0 << "";
        QTest::newRow("dia comum") << QDate(2025, 4, 22) << 0 << "";
    }
    void regra()
    {
        QFETCH(QDate, data);
        QFETCH(int, quantidade);
        QFETCH(QString, descricao);
        const TConsultaFeriado bd = ConsultarFeriado(m_db->db(), data);
        QCOMPARE(bd.Quantidade, quantidade);
        QCOMPARE(bd.Descricao, descricao);
        QCOMPARE(bd.Feriado(), quantidade > 0);
        const TConsultaFeriado mem = m_feriados.Consultar(data);
        QCOMPARE(mem.Quantidade, quantidade);
        QCOMPARE(mem.Descricao, descricao);
    }

    void erroDeConsulta()
    {
        // A fresh database with no repferiado table, so both the query and the load fail.
        TestDatabase vazio;
        QVERIFY(vazio.ok());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ConsultarFeriado(vazio.db(), QDate(2025, 1, 1)));
        TFeriados f;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.Carregar(vazio.db()));
    }
};

QTEST_MAIN(TstFeriado)
#include "tst_feriado.moc"
