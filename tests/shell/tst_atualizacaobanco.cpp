#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "core/dados/consultasql.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/statusatualizacao.h"
#include "common/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>


class TstAtualizacaoBanco : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listaEmbutida();
    void todoScriptListadoUmaVez();
    void desdeBancoVazio();
    void objetosDoEsquema_data();
    void objetosDoEsquema();
    void gatilhoDeVigencia();
    void ultimoScriptNaoFazNada();
    void doMeioDaLista();
    void falhaNoScriptNaoBloqueia();
    void versaoGravadaAposCadaScript();
    void versaoNaoNumericaParaSemExecutar_data();
    void versaoNaoNumericaParaSemExecutar();
    void verificarAtualizacaoComJanela();

private:
    QTemporaryDir m_home;
};

void TstAtualizacaoBanco::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
}

void TstAtualizacaoBanco::listaEmbutida()
{
    const QStringList lista = TotasAtualizacoes();
    QVERIFY(lista.size() >= 16);
    for (const QString &s : lista)
        QVERIFY(!s.trimmed().isEmpty());
}

void TstAtualizacaoBanco::todoScriptListadoUmaVez()
{
    // A script left out of the list never runs; one listed twice runs twice.
    QFile lista(":/schema/lista.txt");
    QVERIFY(lista.open(QIODevice::ReadOnly));
    QStringList nomes;
    for (const QString &linha : QString::fromUtf8(lista.readAll()).split('\n')) {
        const QString nome = linha.trimmed();
        if (!nome.isEmpty() && !nome.startsWith('#'))
            nomes << nome;
    }
    QStringList arquivos = QDir(":/schema").entryList({"*.sql"}, QDir::Files, QDir::Name);
    QStringList unicos = nomes;
    unicos.removeDuplicates();
    QCOMPARE(unicos.size(), nomes.size());
    unicos.sort();
    QCOMPARE(unicos, arquivos);
}

void TstAtualizacaoBanco::desdeBancoVazio()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    const int n = int(dm.ListaAtualizacoes.size());
    QList<int> etapas;
    int inicios = 0;
    int fins = 0;
    dm.Inicio = [&](int total) { ++inicios; QCOMPARE(total, n); };
    dm.Etapa = [&](int i, int ultimo) { etapas << i; QCOMPARE(ultimo, n - 1); };
    dm.Fim = [&] { ++fins; };
    QElapsedTimer t;
    t.start();
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString("upgrade took %1 ms").arg(t.elapsed())));
    QCOMPARE(inicios, 1);
    QCOMPARE(fins, 1);
    QCOMPARE(etapas.size(), n);
    QCOMPARE(etapas.first(), 0);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString::number(n - 1));
    // One settings row each, even though the version is written after every script.
    QCOMPARE(tdb.scalar("select count(*) from configuracao").toInt(), 1);
    QCOMPARE(tdb.scalar("select count(*) from configuracao2").toInt(), 1);
    QCOMPARE(tdb.scalar("select count(*) from repconfiguracao").toInt(), 1);
}

void TstAtualizacaoBanco::objetosDoEsquema_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("tabelas") << "select count(*) from information_schema.tables where table_schema = 'public' and table_type = 'BASE TABLE'" << "49";
    QTest::newRow("feriados") << "select count(*) from repferiado where ano is null" << "10";
    QTest::newRow("mei") << "select nomeregime from regimetributario where codregime = 4" << "MEI";
    QTest::newRow("remove_acento") << "select remove_acento('Çãé ÜÑÝ ação')" << "Cae UNY acao";
    QTest::newRow("colunas de rephorario") << "select count(*) from information_schema.columns where table_name = 'rephorario'" << "133";
    QTest::newRow("colunas de repparametros") << "select count(*) from information_schema.columns where table_name = 'repparametros'" << "120";
    QTest::newRow("colunas de repgerenciamentodeponto") << "select count(*) from information_schema.columns where table_name = 'repgerenciamentodeponto'" << "52";
    QTest::newRow("colunas de reprelapuracaoponto") << "select count(*) from information_schema.columns where table_name = 'reprelapuracaoponto'" << "60";
    QTest::newRow("colunas de repconfiguracao") << "select count(*) from information_schema.columns where table_name = 'repconfiguracao'" << "43";
    QTest::newRow("padrao verdadeiro") << "select naoabonardiatodomarcarcomotrabalhado from repconfiguracao" << "true";
    QTest::newRow("copia automatica") << "select copiasegurancaautomatica from configuracao" << "true";
    QTest::newRow("sequencia serial") << "select pg_get_serial_sequence('repafdregistro3', 'codrepafdregistro3')" << "public.repafdregistro3_codrepafdregistro3_seq";
    QTest::newRow("cargo sem chave estrangeira")
        << "select count(*) from information_schema.key_column_usage k join information_schema.table_constraints c"
           " on c.constraint_name = k.constraint_name where c.constraint_type = 'FOREIGN KEY'"
           " and k.table_name = 'repfuncionario' and k.column_name in ('codrepcargo', 'codrepidentificacao', 'codrephorariomovel')"
        << "0";
    QTest::newRow("crt simples") << "select (select count(*) from vcrtemitente) = 0" << "true";
}

void TstAtualizacaoBanco::objetosDoEsquema()
{
    PRX_REQUIRE_DB();
    static std::unique_ptr<TestDatabase> tdb;
    if (!tdb) {
        tdb = std::make_unique<TestDatabase>();
        QVERIFY(tdb->ok());
        TDMAtualizacao dm;
        QVERIFY(dm.AtualizarBanco(tdb->db()));
    }
    QFETCH(QString, sql);
    QFETCH(QString, esperado);
    QSqlQuery q = ExecutarComando(tdb->db(), sql);
    QVERIFY(q.next());
    const QVariant v = q.value(0);
    QCOMPARE(v.typeId() == QMetaType::Bool ? QString(v.toBool() ? "true" : "false") : v.toString(), esperado);
}

void TstAtualizacaoBanco::gatilhoDeVigencia()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    tdb.exec("insert into rephorario (identificacao) values ('H1'), ('H2')");
    tdb.exec("insert into repparametros (descricao) values ('P1')");
    tdb.exec("insert into repdepartamento (descricao) values ('D')");
    tdb.exec("insert into repfuncionario (nome, codrepcargo, codrepdepartamento, codrephorario, codrepparametros, dataadmissao)"
             " values ('ANA', 0, 1, 1, 1, '2024-02-01')");
    QCOMPARE(tdb.scalar("select datainicio::text || '/' || coalesce(datafim::text, 'aberto') from repfuncionariohorariovigencia").toString(),
             QString("2024-02-01/aberto"));
    // A change of something else opens no period.
    tdb.exec("update repfuncionario set nome = 'ANA MARIA'");
    QCOMPARE(tdb.scalar("select count(*) from repfuncionariohorariovigencia").toInt(), 1);
    tdb.exec("update repfuncionario set codrephorario = 2");
    QCOMPARE(tdb.scalar("select count(*) from repfuncionariohorariovigencia").toInt(), 2);
    QCOMPARE(tdb.scalar("select datafim = current_date - 1 from repfuncionariohorariovigencia where codrephorario = 1").toBool(), true);
    QCOMPARE(tdb.scalar("select datainicio = current_date and datafim is null from repfuncionariohorariovigencia where codrephorario = 2").toBool(), true);
}

void TstAtualizacaoBanco::ultimoScriptNaoFazNada()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    TDMAtualizacao outra;
    bool iniciou = false;
    outra.Inicio = [&](int) { iniciou = true; };
    QVERIFY(outra.AtualizarBanco(tdb.db()));
    QVERIFY(!iniciou);
    QCOMPARE(outra.VersaoBanco(), int(outra.ListaAtualizacoes.size()) - 1);
}

void TstAtualizacaoBanco::doMeioDaLista()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    tdb.exec("create table configuracao (codconfiguracao serial primary key, versaobanco varchar(20))");
    tdb.exec("insert into configuracao (versaobanco) values ('3')");
    tdb.exec("create table aplicados (i int)");
    TDMAtualizacao dm;
    dm.ListaAtualizacoes.clear();
    for (int i = 0; i < 7; ++i)
        dm.ListaAtualizacoes << QString("insert into aplicados values (%1);").arg(i);
    QStringList textos;
    dm.Etapa = [&](int i, int ultimo) { textos << QString("Atualizando Banco de Dados Etapa : %1 De : %2").arg(i).arg(ultimo); };
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QCOMPARE(textos.first(), QString("Atualizando Banco de Dados Etapa : 4 De : 6"));
    QCOMPARE(textos.size(), 3);
    QCOMPARE(tdb.scalar("select string_agg(i::text, ',' order by i) from aplicados").toString(), QString("4,5,6"));
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("6"));
}

void TstAtualizacaoBanco::falhaNoScriptNaoBloqueia()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    dm.ListaAtualizacoes = QStringList{
        "create table configuracao (codconfiguracao serial primary key, versaobanco varchar(20));"
        "insert into configuracao (versaobanco) values ('');",
        "create table t (a int);",
        // The first statement fails (the column exists already); the others still run.
        "alter table t add column a int; alter table t add column b int; insert into t values (1, 2);",
        "insert into t values (3, 4);",
    };
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QCOMPARE(tdb.scalar("select sum(a + b) from t").toInt(), 10);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("3"));
}

void TstAtualizacaoBanco::versaoGravadaAposCadaScript()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    // Each script records the version it finds: the one written after the script before it.
    dm.ListaAtualizacoes = QStringList{
        "create table configuracao (codconfiguracao serial primary key, versaobanco varchar(20));"
        "insert into configuracao (versaobanco) values (''); create table vistas (i int, versao text);"};
    for (int i = 1; i <= 3; ++i)
        dm.ListaAtualizacoes << QString("insert into vistas select %1, versaobanco from configuracao;").arg(i);
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QCOMPARE(tdb.scalar("select string_agg(i || ':' || versao, ',' order by i) from vistas").toString(),
             QString("1:0,2:1,3:2"));
}

void TstAtualizacaoBanco::versaoNaoNumericaParaSemExecutar_data()
{
    QTest::addColumn<QString>("versao");
    QTest::newRow("texto") << "abc";
    // Below -1 no script index fits: it must not be taken as a place in the list.
    QTest::newRow("negativa") << "-2";
}

void TstAtualizacaoBanco::versaoNaoNumericaParaSemExecutar()
{
    QFETCH(QString, versao);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    tdb.exec("create table configuracao (codconfiguracao serial primary key, versaobanco varchar(20))");
    ExecutarConsulta(tdb.db(), "insert into configuracao (versaobanco) values (?)", {versao});
    TDMAtualizacao dm;
    dm.ListaAtualizacoes = QStringList{"create table nao_deve_existir (a int);"};
    QVERIFY(!dm.AtualizarBanco(tdb.db()));
    QVERIFY(tdb.scalar("select to_regclass('nao_deve_existir') is null").toBool());
}

void TstAtualizacaoBanco::verificarAtualizacaoComJanela()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    PromptRecorder prompts;
    QVERIFY(AbrirConexaoPrincipal(tdb));
    QString primeiroTexto;
    bool janelaVisivel = false;
    // Looks at the window while the first script runs (the routine processes events).
    QTimer::singleShot(0, [&] {
        if (TFStatusAtualizacao *j = TFStatusAtualizacao::Aberta()) {
            janelaVisivel = j->isVisible();
            primeiroTexto = j->LbStatus->text();
        }
    });
    VerificarAtualizacao(false, true);
    QVERIFY(janelaVisivel);
    QVERIFY(primeiroTexto.startsWith("Atualizando Banco de Dados"));
    QCoreApplication::processEvents();
    QVERIFY(!TFStatusAtualizacao::Aberta() || !TFStatusAtualizacao::Aberta()->isVisible());
    QVERIFY(tdb.scalar("select versaobanco from configuracao").toInt() > 0);
    // Up to date: no window at all.
    VerificarAtualizacao(false, true);
    QVERIFY(prompts.alertas.isEmpty());
    QSqlDatabase::removeDatabase(TDMConexao::NomeConexao);
}

QTEST_MAIN(TstAtualizacaoBanco)
#include "tst_atualizacaobanco.moc"
