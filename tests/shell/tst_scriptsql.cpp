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
    void falhaDesfazOScript_data();
    void falhaDesfazOScript();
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

// A script lands whole or not at all: a statement refused leaves nothing of the script, and the
// server's message goes to the caller; one that makes what is there already is refused too (it
// met an object of a shape nobody checked, and its other effects would be lost with it); a
// script that commits is refused by name before anything of it runs. The station's role runs it:
// neither superuser nor owner, it may create in the schema.
void TstScriptSql::falhaDesfazOScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("erro"); // empty: the script lands
    QTest::addColumn<int>("linhas");
    QTest::newRow("texto numa coluna de número")
        << "create table t (a int); insert into t values (1); insert into t values ('não é número'); insert into t values (2);"
        << "invalid input syntax for type integer: \"não é número\"" << -1;
    QTest::newRow("tabela que não existe") << "create table t (a int); alter table inexistente add column x int;"
                                           << "relation \"inexistente\" does not exist" << -1;
    QTest::newRow("coluna que já existe")
        << "create table t (a int); alter table t add column a int; alter table t add column b int;"
           " insert into t values (1, 2);"
        << "column \"a\" of relation \"t\" already exists" << -1;
    QTest::newRow("uma coluna existe, a outra não")
        << "create table t (x int); alter table t add column x int, add column y int;"
        << "column \"x\" of relation \"t\" already exists" << -1;
    QTest::newRow("tabela que já existe") << "create table t (a int); create table t (b int);"
                                          << "relation \"t\" already exists" << -1;
    QTest::newRow("bloco que encontra a tabela")
        << "create table t (a int); do $$ begin create table u (a int); create table t (a int); end $$;"
        << "relation \"t\" already exists" << -1;
    QTest::newRow("reexecutável") << "create table if not exists t (a int); create table if not exists t (a int);"
                                     " alter table t add column if not exists b int; insert into t values (1, 2);"
                                  << QString() << 1;
    QTest::newRow("commit no meio")
        << "create table t (a int);\n  -- até aqui\n  COMMIT ;\ncreate table u (a int);"
        << "o script controla a transação por conta própria (\"COMMIT\"); um script de atualização roda inteiro "
           "numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN ou SAVEPOINT." << -1;
    QTest::newRow("savepoint") << "create table t (a int); savepoint x; insert into t values (1);"
                               << "o script controla a transação por conta própria (\"savepoint x\"); um script de "
                                  "atualização roda inteiro numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN "
                                  "ou SAVEPOINT." << -1;
}

void TstScriptSql::falhaDesfazOScript()
{
    QFETCH(QString, script);
    QFETCH(QString, erro);
    QFETCH(int, linhas);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    tdb.concederAEstacao("prx_estacao_script");
    tdb.exec("grant create on schema public to prx_estacao_script");
    QString recusa;
    {
        const QSqlDatabase estacao = tdb.abrirComo("prx_estacao_script", "estacao_script");
        QVERIFY(estacao.isOpen());
        try {
            ExecutarScriptSql(estacao, script);
        } catch (const ErroBanco &e) {
            recusa = e.servidor();
        } catch (const ErroPrx &e) {
            recusa = e.mensagem();
        }
    }
    QSqlDatabase::removeDatabase("estacao_script");
    QCOMPARE(recusa, erro);
    QCOMPARE(tdb.scalar("select to_regclass('t') is not null").toBool(), erro.isEmpty());
    QVERIFY(tdb.scalar("select to_regclass('u') is null").toBool());
    if (linhas >= 0)
        QCOMPARE(tdb.scalar("select count(*) from t").toInt(), linhas);
}

QTEST_GUILESS_MAIN(TstScriptSql)
#include "tst_scriptsql.moc"
