/*
 * Tests how update scripts are read and run. LerScriptSql splits a script into statements, names
 * the first statement that controls the transaction, or says where the script cannot be read.
 * ExecutarScriptSql runs a script on a live database. The reading slots compare its result
 * directly. The database slots go through recusaDaEstacao, which runs the script as a restricted
 * role on a second connection and returns the refusal text. Afterwards the owner's connection
 * checks that table t exists only when the script landed, and that u never does.
 */
#include "shell/scriptsql.h"
#include "common/testdb.h"
#include "core/dados/consultasql.h"

#include <QSqlQuery>
#include <QTest>

// Each test slot is run once per row that its _data slot adds. QFETCH reads the columns by the
// names given to addColumn.
class TstScriptSql : public QObject
{
    Q_OBJECT
private slots:
    void divide_data();
    void divide();
    void transacao_data();
    void transacao();
    void naoLido_data();
    void naoLido();
    void falhaDesfazOScript_data();
    void falhaDesfazOScript();
    void leituraDoTexto_data();
    void leituraDoTexto();
};

namespace {

// The refusal of the script run by a station's role (neither superuser nor owner, it may create
// in the schema), empty when it lands; antes runs first as the database's owner.
QString recusaDaEstacao(TestDatabase &tdb, const QString &script, const QString &antes = {})
{
    // Both grants come before antes, so a row's antes, such as an alter role on this role, finds
    // the role in place.
    tdb.concederAEstacao("prx_estacao_script");
    tdb.exec("grant create on schema public to prx_estacao_script");
    if (!antes.isEmpty())
        tdb.exec(antes);
    // Stays empty only when ExecutarScriptSql returns without throwing, which is what the rows'
    // empty erro means.
    QString recusa;
    {
        // Scoped so the handle is gone before removeDatabase, which Qt warns about while a
        // QSqlDatabase for that name is still alive.
        const QSqlDatabase estacao = tdb.abrirComo("prx_estacao_script", "estacao_script");
        try {
            // A failed login gives fixed text, so a row expecting an empty refusal cannot pass by
            // running nothing.
            if (!estacao.isOpen())
                recusa = QStringLiteral("sem conexão");
            else
                ExecutarScriptSql(estacao, script);
        } catch (const ErroBanco &e) {
            // Caught before ErroPrx, so a database failure compares the server's own wording, such
            // as relation "t" already exists, and not a longer message.
            recusa = e.servidor();
        } catch (const ErroPrx &e) {
            // The refusals made before the server runs anything, such as a COMMIT named in the
            // script, arrive here.
            recusa = e.mensagem();
        }
    }
    // Frees the connection name so the next row can open "estacao_script" again.
    QSqlDatabase::removeDatabase("estacao_script");
    return recusa;
}

}

// Each expected statement loses its ";" and surrounding whitespace, keeps comments that share its
// piece, and pieces holding only comments are dropped.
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
    // In an E'' text a backslash escapes the quote after it, so E'a\';b' is a single text and its
    // ";" splits nothing.
    QTest::newRow("texto E com barra invertida") << "select E'a\\';b', e'\\\\'; select 2"
                                                 << QStringList{"select E'a\\';b', e'\\\\'", "select 2"};
    // In a plain text the backslash is an ordinary character, so the quote after it closes 'a\'.
    QTest::newRow("barra invertida em texto comum") << "select 'a\\'; select 2"
                                                    << QStringList{"select 'a\\'", "select 2"};
    QTest::newRow("identificador entre aspas") << "select 1 as \"a;b\"; select 2"
                                               << QStringList{"select 1 as \"a;b\"", "select 2"};
    // The semicolons inside the $$ body belong to the function; only the one after "language
    // plpgsql" ends a statement.
    QTest::newRow("corpo $$") << "create function f() returns int as $$ begin x := 1; return 2; end; $$ language plpgsql; select 3"
                              << QStringList{"create function f() returns int as $$ begin x := 1; return 2; end; $$ language plpgsql",
                                             "select 3"};
    // A $f$ body closes only at the same tag, so the '$$;' inside it is plain text.
    QTest::newRow("corpo $tag$ com $$ dentro") << "do $f$ begin perform '$$;'; end $f$; select 1"
                                              << QStringList{"do $f$ begin perform '$$;'; end $f$", "select 1"};
    // $1 is a positional parameter; it must not be taken as a dollar tag, or "select 2" would be
    // swallowed.
    QTest::newRow("parametro $1 nao abre corpo") << "select translate($1, 'a', 'b'); select 2"
                                                 << QStringList{"select translate($1, 'a', 'b')", "select 2"};
    QTest::newRow("comentario com ponto e virgula") << "select 1 -- a; b\n; select 2"
                                                    << QStringList{"select 1 -- a; b", "select 2"};
    // A "$" inside a name opens no dollar quote.
    QTest::newRow("cifrao num identificador") << "create table a$b$c (x int); create table b (x int);"
                                              << QStringList{"create table a$b$c (x int)", "create table b (x int)"};
    // The server ends a "--" comment at a carriage return too.
    QTest::newRow("linhas terminadas em CR") << "-- as tabelas\rcreate table a (x int);\rcreate table b (x int);\r"
                                             << QStringList{"-- as tabelas\rcreate table a (x int)", "create table b (x int)"};
    QTest::newRow("comentario aninhado") << "/* a /* b */ commit; */ select 1; select 2"
                                         << QStringList{"/* a /* b */ commit; */ select 1", "select 2"};
    // The semicolons between BEGIN ATOMIC and its END stay inside the function's statement.
    QTest::newRow("corpo BEGIN ATOMIC")
        << "create function f() returns int language sql begin atomic select 1; select 2; end; select 3"
        << QStringList{"create function f() returns int language sql begin atomic select 1; select 2; end", "select 3"};
    // A multi-action rule's parenthesised actions keep their semicolons.
    QTest::newRow("regra de varias acoes") << "create rule r as on insert to t do also (select 1; select 2); select 3"
                                           << QStringList{"create rule r as on insert to t do also (select 1; select 2)",
                                                          "select 3"};
    // A script holding only comments reads without error into an empty list.
    QTest::newRow("so comentarios") << "-- nada\n/* nada */\n" << QStringList{};
}

void TstScriptSql::divide()
{
    QFETCH(QString, script);
    QFETCH(QStringList, esperado);
    const TScriptSqlLido lido = LerScriptSql(script);
    // An empty Erro confirms each row is a readable script, so the statement list is compared for
    // a script the reader accepted.
    QCOMPARE(lido.Erro, QString());
    QCOMPARE(lido.Comandos, esperado);
}

// The statement that ends, opens or cuts the transaction, as its first line reads: whatever the
// comments around it, and only where the server would run one.
void TstScriptSql::transacao_data()
{
    // Transacao is empty when no statement controls the transaction.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("commit") << "create table t (a int); commit; create table u (a int);" << "commit";
    QTest::newRow("commit com comentario de bloco") << "create table t (a int); commit/**/; select 1" << "commit/**/";
    QTest::newRow("commit com comentario de linha") << "create table t (a int); commit--x\n; select 1" << "commit--x";
    QTest::newRow("rollback com comentario de bloco") << "create table t (a int); rollback/**/; select 1"
                                                      << "rollback/**/";
    QTest::newRow("depois de um cifrao num identificador")
        << "create table a$b$c (x int); commit; create table b (x int);" << "commit";
    // Traced: the nested comment and "-- d" are skipped along with the spaces, and the first line
    // then ends at the CR before "work", giving "END".
    QTest::newRow("comentarios antes, linhas em CR") << "select 1;\r/* a /* b */ c */ -- d\r  END\rwork;" << "END";
    // A savepoint counts as controlling the transaction just as a commit does.
    QTest::newRow("savepoint") << "savepoint x; release x;" << "savepoint x";
    QTest::newRow("rollback to") << "select 1; rollback to savepoint x" << "rollback to savepoint x";
    QTest::newRow("start transaction") << "start transaction isolation level serializable;"
                                       << "start transaction isolation level serializable";
    QTest::newRow("begin") << "begin;" << "begin";
    QTest::newRow("abort") << "abort;" << "abort";
    QTest::newRow("prepare transaction") << "prepare transaction 'x';" << "prepare transaction 'x'";
    // Each row from here expects "", because "commit", "begin" or "end" appears only inside a
    // comment, a text or a function body.
    QTest::newRow("commit num comentario aninhado") << "/* a /* b */ commit; */ select 1;" << "";
    QTest::newRow("commit num texto") << "select 'commit; rollback'; -- commit" << "";
    QTest::newRow("BEGIN ATOMIC ... END")
        << "create function f() returns int language sql\nbegin atomic\n  select 1;\nend;" << "";
    QTest::newRow("begin e end de um bloco") << "do $$ begin perform 1; end $$;" << "";
}

void TstScriptSql::transacao()
{
    QFETCH(QString, script);
    QFETCH(QString, esperado);
    const TScriptSqlLido lido = LerScriptSql(script);
    QCOMPARE(lido.Erro, QString());
    QCOMPARE(lido.Transacao, esperado);
}

// A script the parser cannot read says where, by line and column (characters, not bytes), and
// yields no statement.
void TstScriptSql::naoLido_data()
{
    QTest::addColumn<QString>("script");
    // The message has the form "erro na linha L, coluna C (server text)".
    QTest::addColumn<QString>("erro");
    QTest::newRow("palavra errada") << "create table t (a int);\ncreate tabel u (a int);"
                                    << "erro na linha 2, coluna 8 (syntax error at or near \"tabel\")";
    QTest::newRow("acentos antes, linhas em CR LF") << "select 'ação';\r\nselect 'é' frm x;"
                                                    << "erro na linha 2, coluna 16 (syntax error at or near \"x\")";
    // A lone CR also starts a line, and in "select from where;" the w is character 13.
    QTest::newRow("linhas em CR") << "select 1;\rselect 2;\rselect from where;"
                                  << "erro na linha 3, coluna 13 (syntax error at or near \"where\")";
    // At end of input the column is one past the last character: "select 2 from" has 13, so 14.
    QTest::newRow("fim no meio do comando") << "select 1;\nselect 2 from"
                                            << "erro na linha 2, coluna 14 (syntax error at end of input)";
    // Column 4 is the "$" that opens the body in "do $$", where the unterminated text starts.
    QTest::newRow("corpo $$ sem fim") << "create table t (a int);\ndo $$ begin perform 1; end;"
                                      << "erro na linha 2, coluna 4 (unterminated dollar-quoted string at or near "
                                         "\"$$ begin perform 1; end;\")";
    QTest::newRow("comentario sem fim") << "select 1; /* a /* b */ select 2;"
                                        << "erro na linha 1, coluna 11 (unterminated /* comment at or near "
                                           "\"/* a /* b */ select 2;\")";
    QTest::newRow("caractere nulo") << QString("select 1;\nselect 2;") .replace("2", QString(QChar(0)))
                                    << "erro na linha 2, coluna 8 (caractere nulo, que o PostgreSQL não aceita)";
}

void TstScriptSql::naoLido()
{
    QFETCH(QString, script);
    QFETCH(QString, erro);
    const TScriptSqlLido lido = LerScriptSql(script);
    QCOMPARE(lido.Erro, erro);
    // Nothing is returned to run when reading fails, even for the statements before the error.
    QVERIFY(lido.Comandos.isEmpty());
}

// A script lands whole or not at all: a statement refused leaves nothing of the script, and the
// server's message goes to the caller; one that makes what is there already is refused too (it
// met an object of a shape nobody checked, and its other effects would be lost with it); a
// script that commits is refused by name before anything of it runs. The station's role runs it:
// neither superuser nor owner, it may create in the schema.
void TstScriptSql::falhaDesfazOScript_data()
{
    QTest::addColumn<QString>("script");
    // linhas -1 skips the row count, since t must not exist then.
    QTest::addColumn<QString>("erro"); // empty: the script lands
    QTest::addColumn<int>("linhas");
    // The insert of 1 and the create table before the failure are undone too, so t is gone.
    QTest::newRow("texto numa coluna de número")
        << "create table t (a int); insert into t values (1); insert into t values ('não é número'); insert into t values (2);"
        << "invalid input syntax for type integer: \"não é número\"" << -1;
    QTest::newRow("tabela que não existe") << "create table t (a int); alter table inexistente add column x int;"
                                           << "relation \"inexistente\" does not exist" << -1;
    // Refused even though "add column b" and the insert after it would succeed.
    QTest::newRow("coluna que já existe")
        << "create table t (a int); alter table t add column a int; alter table t add column b int;"
           " insert into t values (1, 2);"
        << "column \"a\" of relation \"t\" already exists" << -1;
    // One clashing clause in a single alter table refuses the whole statement and the script.
    QTest::newRow("uma coluna existe, a outra não")
        << "create table t (x int); alter table t add column x int, add column y int;"
        << "column \"x\" of relation \"t\" already exists" << -1;
    QTest::newRow("tabela que já existe") << "create table t (a int); create table t (b int);"
                                          << "relation \"t\" already exists" << -1;
    // An error raised inside a do block undoes the tables made before it, in the block and
    // outside.
    QTest::newRow("bloco que encontra a tabela")
        << "create table t (a int); do $$ begin create table u (a int); create table t (a int); end $$;"
        << "relation \"t\" already exists" << -1;
    // The if not exists forms meet the existing table without error, so the script lands with one
    // row.
    QTest::newRow("reexecutável") << "create table if not exists t (a int); create table if not exists t (a int);"
                                     " alter table t add column if not exists b int; insert into t values (1, 2);"
                                  << QString() << 1;
    // Traced: the comment line and the indentation are dropped, and the space before ";" is
    // trimmed, so the refusal quotes "COMMIT".
    QTest::newRow("commit no meio")
        << "create table t (a int);\n  -- até aqui\n  COMMIT ;\ncreate table u (a int);"
        << "o script controla a transação por conta própria (\"COMMIT\"); um script de atualização roda inteiro "
           "numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN ou SAVEPOINT." << -1;
    QTest::newRow("savepoint") << "create table t (a int); savepoint x; insert into t values (1);"
                               << "o script controla a transação por conta própria (\"savepoint x\"); um script de "
                                  "atualização roda inteiro numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN "
                                  "ou SAVEPOINT." << -1;
    // Builds the refusal text for a named transaction statement, quoting it as Transacao gives it.
    const auto transacao = [](const char *comando) {
        return QString("o script controla a transação por conta própria (\"%1\"); um script de atualização roda "
                       "inteiro numa só transação e não pode ter COMMIT, ROLLBACK, BEGIN ou SAVEPOINT.")
            .arg(comando);
    };
    // The trailing "select 1 / 0" fails only if execution goes that far, so a missing t shows that
    // the commit was refused before anything ran.
    QTest::newRow("commit com comentario de bloco")
        << "create table t (a int); commit/**/; create table u (a int); select 1 / 0;" << transacao("commit/**/") << -1;
    QTest::newRow("commit com comentario de linha")
        << "create table t (a int); commit--x\n; create table u (a int); select 1 / 0;" << transacao("commit--x") << -1;
    QTest::newRow("rollback com comentario de bloco")
        << "create table t (a int); rollback/**/; create table u (a int);" << transacao("rollback/**/") << -1;
    // The "$" in a$b$c must not open a dollar quote that hides the commit.
    QTest::newRow("commit depois de um cifrao num identificador")
        << "create table t (a$b$c int); commit; create table u (a int); select 1 / 0;" << transacao("commit") << -1;
    // The server's reason, not one about an aborted transaction.
    QTest::newRow("falha depois de um cifrao num identificador")
        << "create table t (a$b$c int); insert into t values ('x'); create table u (a int);"
        << "invalid input syntax for type integer: \"x\"" << -1;
    // CR line ends read the same as LF here, and the script lands.
    QTest::newRow("linhas terminadas em CR")
        << "-- as tabelas\rcreate table t (a int);\rinsert into t values (1);\r" << QString() << 1;
    // A "commit" inside a nested comment is no transaction statement, so the script lands.
    QTest::newRow("commit num comentario aninhado")
        << "/* a /* b */ commit; */ create table t (a int); insert into t values (1);" << QString() << 1;
    // The END of BEGIN ATOMIC is not a transaction END; f() returns 2, and the insert adds one
    // row.
    QTest::newRow("corpo BEGIN ATOMIC")
        << "create table t (a int);\ncreate function f() returns int language sql\nbegin atomic\n  select 2;\nend;\n"
           "insert into t values (f());"
        << QString() << 1;
    // A script that cannot be read is refused with the reader's message, wrapped, before anything
    // runs.
    QTest::newRow("não lido") << "create table t (a int);\ncreate tabel u (a int);"
                              << "o script não pôde ser lido, e nada dele foi executado: erro na linha 2, coluna 8 "
                                 "(syntax error at or near \"tabel\")." << -1;
}

void TstScriptSql::falhaDesfazOScript()
{
    QFETCH(QString, script);
    QFETCH(QString, erro);
    QFETCH(int, linhas);
    // Every check below needs a live server, so PRX_REQUIRE_DB guards the slot before the test
    // database is opened.
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QCOMPARE(recusaDaEstacao(tdb, script), erro);
    // t exists exactly when the script landed, which is the only way an empty erro is allowed.
    QCOMPARE(tdb.scalar("select to_regclass('t') is not null").toBool(), erro.isEmpty());
    // No row lets u land, so u must be missing for every row, refused or not.
    QVERIFY(tdb.scalar("select to_regclass('u') is null").toBool());
    if (linhas >= 0)
        QCOMPARE(tdb.scalar("select count(*) from t").toInt(), linhas);
}

// The parser reads a script with standard_conforming_strings on and the client encoding UTF-8.
// A script that changes either, in whatever form, would have the server read the rest of it
// otherwise: a text the parser saw go on ends at a backslash, or a byte swallows one, and a
// COMMIT or ROLLBACK hidden in it runs. Refused after the statement that changes it, nothing of
// the script left; a connection that reads otherwise from the start runs nothing of any script.
void TstScriptSql::leituraDoTexto_data()
{
    QTest::addColumn<QString>("script");
    // A "%1" in antes is replaced by the test database's name before it runs.
    QTest::addColumn<QString>("antes"); // as the database's owner, before the station connects
    QTest::addColumn<QString>("erro"); // empty: the script lands
    // Every refusal from a changed setting ends with this rule.
    const QString regra = "um script de atualização é lido com standard_conforming_strings \"on\" e "
                          "client_encoding \"UTF8\" e não pode mudá-los.";
    // Builds the refusal that quotes the changing statement and the setting it moved to.
    const auto muda = [&](const QString &comando, const QString &ajuste) {
        return QString("o comando \"%1\" muda como o servidor lê o texto dos comandos (%2); %3")
            .arg(comando, ajuste, regra);
    };
    // Read with standard_conforming_strings on, 'a\'' is one text that goes on to the quote in the
    // comment; off, it ends there, and the COMMIT after it runs.
    const QString commitEscondido = "create table t (a int); select 'a\\''; commit; select ' as x -- '\n"
                                    "; create table u (a int); select 1/0;";
    // Nothing after the hidden rollback fails, so only the refusal keeps u from being created.
    const QString rollbackEscondido = "create table t (a int); select 'a\\''; rollback; select ' as x -- '\n"
                                      "; create table u (a int);";
    const QString desligado = "standard_conforming_strings \"off\"";
    QTest::newRow("set, commit escondido") << "set standard_conforming_strings = off; " + commitEscondido << ""
                                           << muda("set standard_conforming_strings = off", desligado);
    QTest::newRow("set, rollback escondido sem falha depois")
        << "set standard_conforming_strings = off; " + rollbackEscondido << ""
        << muda("set standard_conforming_strings = off", desligado);
    QTest::newRow("set_config") << "select set_config('standard_conforming_strings', 'off', false); " + commitEscondido
                                << "" << muda("select set_config('standard_conforming_strings', 'off', false)", desligado);
    // set local changes the setting only until the transaction ends, and it is still refused.
    QTest::newRow("set local") << "set local standard_conforming_strings to off; " + rollbackEscondido << ""
                               << muda("set local standard_conforming_strings to off", desligado);
    // Writing to pg_settings changes the setting as set does, and it is refused the same way.
    QTest::newRow("update de pg_settings")
        << "update pg_settings set setting = 'off' where name = 'standard_conforming_strings'; " + commitEscondido << ""
        << muda("update pg_settings set setting = 'off' where name = 'standard_conforming_strings'", desligado);
    // The change is made by dynamic SQL inside a block; the refusal quotes the whole do statement.
    QTest::newRow("num bloco")
        << "do $$ begin execute 'set standard_conforming_strings = off'; end $$;\n" + commitEscondido << ""
        << muda("do $$ begin execute 'set standard_conforming_strings = off'; end $$", desligado);
    // In Shift JIS the last byte of "ā" in UTF-8 opens a character that takes the backslash after
    // it: E'ā\' ends there, where the parser read an escaped quote.
    QTest::newRow("client_encoding SJIS")
        << "set client_encoding = 'SJIS'; create table t (a int); select E'ā\\'; commit; select ' as x -- '\n"
           "; create table u (a int); select 1/0;"
        << "" << muda("set client_encoding = 'SJIS'", "client_encoding \"SJIS\"");
    // The role's per-database setting makes the connection start with standard_conforming_strings
    // off, so the script is refused before any statement runs.
    QTest::newRow("desligado no banco de dados")
        << commitEscondido << "alter role prx_estacao_script in database %1 set standard_conforming_strings = off"
        << "a conexão lê o texto dos comandos com " + desligado + " (um ajuste do banco de dados, do usuário ou do "
           "servidor), e nada do script foi executado; " + regra;
    // Setting both to the values the reader assumes is allowed. With backslashes taken literally,
    // 'a\' is two characters, so length gives 2.
    QTest::newRow("ajustes como o leitor os lê")
        << "set standard_conforming_strings = on; set client_encoding = 'UTF8'; create table t (a int);"
           " insert into t values (length('a\\'));"
        << "" << "";
}

void TstScriptSql::leituraDoTexto()
{
    QFETCH(QString, script);
    QFETCH(QString, antes);
    QFETCH(QString, erro);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    // Only antes strings that contain "%1" get the database name.
    QCOMPARE(recusaDaEstacao(tdb, script, antes.contains("%1") ? antes.arg(tdb.nome()) : antes), erro);
    QCOMPARE(tdb.scalar("select to_regclass('t') is not null").toBool(), erro.isEmpty());
    QVERIFY(tdb.scalar("select to_regclass('u') is null").toBool());
    // Only a landed script has t. Its sum must be 2, the length from the last row.
    if (erro.isEmpty())
        QCOMPARE(tdb.scalar("select sum(a) from t").toInt(), 2);
}

// A test run that needs no widgets, only a core application.
QTEST_GUILESS_MAIN(TstScriptSql)
#include "tst_scriptsql.moc"
