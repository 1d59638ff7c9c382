#include "shell/scriptsql.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"

#include <QSqlQuery>
#include <QTest>

class TstScriptSql : public QObject
{
    Q_OBJECT
private slots:
    void divide_data();
    void divide();
    void falhaNaoBloqueiaOsSeguintes();
};

void TstScriptSql::divide_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("simples") << "select 1; select 2;" << QStringList{"select 1", "select 2"};
    QTest::newRow("sem ponto e virgula final") << "select 1;\nselect 2" << QStringList{"select 1", "select 2"};
    QTest::newRow("vazios e comentarios") << ";;\n-- nada;\n/* nem; isto */;select 1;"
                                          << QStringList{"select 1"};
    QTest::newRow("texto com ponto e virgula") << "insert into t values ('a;b'); select 'it''s;';"
                                               << QStringList{"insert into t values ('a;b')", "select 'it''s;'"};
    QTest::newRow("texto E com barra invertida") << "select E'a\\';b', e'\\\\'; select 2"
                                                 << QStringList{"select E'a\\';b', e'\\\\'", "select 2"};
    QTest::newRow("barra invertida em texto comum") << "select 'a\\'; select 2"
                                                    << QStringList{"select 'a\\'", "select 2"};
    QTest::newRow("identificador entre aspas") << "select 1 as \"a;b\"; select 2"
                                               << QStringList{"select 1 as \"a;b\"", "select 2"};
    QTest::newRow("corpo $$") << "create function f() returns int as $$ begin x := 1; return 2; end; $$ language plpgsql; select 3"
                              << QStringList{"create function f() returns int as $$ begin x := 1; return 2; end; $$ language plpgsql",
                                             "select 3"};
    QTest::newRow("corpo $tag$ com $$ dentro") << "do $f$ begin perform '$$;'; end $f$; select 1"
                                              << QStringList{"do $f$ begin perform '$$;'; end $f$", "select 1"};
    QTest::newRow("parametro $1 nao abre corpo") << "select translate($1, 'a', 'b'); select 2"
                                                 << QStringList{"select translate($1, 'a', 'b')", "select 2"};
    QTest::newRow("comentario com ponto e virgula") << "select 1 -- a; b\n; select 2"
                                                    << QStringList{"select 1 -- a; b", "select 2"};
}

void TstScriptSql::divide()
{
    QFETCH(QString, script);
    QFETCH(QStringList, esperado);
    QCOMPARE(DividirComandosSql(script), esperado);
}

void TstScriptSql::falhaNaoBloqueiaOsSeguintes()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QStringList falhas;
    const int n = ExecutarScriptSql(tdb.db(),
                                    "alter table inexistente add column x int;"
                                    "create table t (a int);"
                                    "insert into t values (1);"
                                    "insert into t values ('não é número');"
                                    "insert into t values (2);",
                                    &falhas);
    QCOMPARE(n, 2);
    QCOMPARE(falhas.size(), 2);
    QSqlQuery q = ExecutarComando(tdb.db(), "select count(*), sum(a) from t");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toInt(), 3);
}

QTEST_GUILESS_MAIN(TstScriptSql)
#include "tst_scriptsql.moc"
