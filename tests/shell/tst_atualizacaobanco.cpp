#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "core/base/errorlog.h"
#include "core/dados/consultasql.h"
#include "core/dados/travas.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/scriptsql.h"
#include "shell/statusatualizacao.h"
#include "common/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>


namespace {

// A test's first script: the table of the stored version, as the base schema has it.
const QString kConfiguracao = "create table configuracao (codconfiguracao serial primary key, versaobanco varchar(20));"
                              "insert into configuracao (versaobanco) values ('');";

// Scripts of a test's own, named in list order ("0000_teste.sql", ...).
QList<TScriptBanco> scripts(const QStringList &textos)
{
    QList<TScriptBanco> r;
    for (const QString &t : textos)
        r.append({QString("%1_teste.sql").arg(r.size(), 4, 10, QChar('0')), t});
    return r;
}

// dm runs lista instead of the program's; a database that kept only the count counted the
// first contados of them.
void usarLista(TDMAtualizacao &dm, const QList<TScriptBanco> &lista, int contados = 0)
{
    dm.ListaAtualizacoes = lista;
    dm.ScriptsContados.clear();
    for (int i = 0; i < contados; ++i)
        dm.ScriptsContados << lista.at(i).Nome;
}

// Three scripts; the last changes a table, which only its owner may do.
QList<TScriptBanco> scriptsDoDono()
{
    return scripts({
        kConfiguracao,
        "create table t (a int);",
        "alter table t add column b int; insert into t values (1, 2);",
    });
}

}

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
    void objetoQueJaExisteParaAAtualizacao();
    void scriptRecusadoAntesDeRodar_data();
    void scriptRecusadoAntesDeRodar();
    void scriptQueMudaALeitura_data();
    void scriptQueMudaALeitura();
    void scriptDoDono_data();
    void scriptDoDono();
    void estacoesEsperamODono_data();
    void estacoesEsperamODono();
    void todoScriptReexecutavel();
    void scriptRecusadoNaoFicaRegistrado();
    void versaoGravadaAposCadaScript();
    void versaoNaoNumericaParaSemExecutar_data();
    void versaoNaoNumericaParaSemExecutar();
    void verificarAtualizacaoComJanela();
    void bancoSoComContagem_data();
    void bancoSoComContagem();
    void ordemDeChegadaIndiferente_data();
    void ordemDeChegadaIndiferente();
    void duasEstacoesAoMesmoTempo();
    void esperaPelaOutraEstacao_data();
    void esperaPelaOutraEstacao();
    void esperaSemErrosNoServidor();
    void verificarAtualizacaoEsperando_data();
    void verificarAtualizacaoEsperando();
    void scriptNoMeioDaListaRecusado();

private:
    QTemporaryDir m_home;
};

void TstAtualizacaoBanco::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
}

void TstAtualizacaoBanco::listaEmbutida()
{
    const QList<TScriptBanco> lista = TotasAtualizacoes();
    QVERIFY(lista.size() >= 16);
    for (const TScriptBanco &s : lista)
        QVERIFY2(!s.Sql.trimmed().isEmpty(), qPrintable(s.Nome));
    QCOMPARE(lista.first().Nome, QString("0000_configuracao.sql"));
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
    QVERIFY(dm.AtualizarBanco(tdb.db()));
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
    QTest::newRow("tabelas") << "select count(*) from information_schema.tables where table_schema = 'public' and table_type = 'BASE TABLE'" << "50";
    QTest::newRow("feriados") << "select count(*) from repferiado where ano is null" << "10";
    QTest::newRow("mei") << "select nomeregime from regimetributario where codregime = 4" << "MEI";
    QTest::newRow("remove_acento") << "select remove_acento('Çãé ÜÑÝ ação')" << "Cae UNY acao";
    QTest::newRow("colunas de rephorario") << "select count(*) from information_schema.columns where table_name = 'rephorario'" << "133";
    QTest::newRow("colunas de repparametros") << "select count(*) from information_schema.columns where table_name = 'repparametros'" << "120";
    QTest::newRow("colunas de repgerenciamentodeponto") << "select count(*) from information_schema.columns where table_name = 'repgerenciamentodeponto'" << "62";
    QTest::newRow("colunas de reprelapuracaoponto") << "select count(*) from information_schema.columns where table_name = 'reprelapuracaoponto'" << "61";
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
    QStringList textos7;
    for (int i = 0; i < 7; ++i)
        textos7 << QString("insert into aplicados values (%1);").arg(i);
    usarLista(dm, scripts(textos7), 7);
    QStringList textos;
    dm.Etapa = [&](int i, int ultimo) { textos << QString("Atualizando Banco de Dados Etapa : %1 De : %2").arg(i).arg(ultimo); };
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QCOMPARE(textos.first(), QString("Atualizando Banco de Dados Etapa : 4 De : 6"));
    QCOMPARE(textos.size(), 3);
    QCOMPARE(tdb.scalar("select string_agg(i::text, ',' order by i) from aplicados").toString(), QString("4,5,6"));
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("6"));
}

// An object a script makes found there already, made by hand or by another program: the upgrade
// stops with the script and the object named, in the program's words first, and records
// nothing. The statement is not passed over, since the object may have another shape (here a
// column of another type) and the rest of the statement would be lost with it. Run by a
// station's role, neither superuser nor owner, that may create in the schema.
void TstAtualizacaoBanco::objetoQueJaExisteParaAAtualizacao()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    tdb.concederAEstacao("prx_estacao_atualiza");
    tdb.exec("grant create on schema public to prx_estacao_atualiza");
    {
        const QSqlDatabase estacao = tdb.abrirComo("prx_estacao_atualiza", "estacao_atualiza");
        TDMAtualizacao dm;
        usarLista(dm, scripts({
            kConfiguracao,
            "create table t (a int);",
            "alter table t add column b int, add column c int; insert into t values (1, 2, 3);",
        }));
        QVERIFY(dm.AtualizarBanco(estacao, 1));
        ExecutarTeste(estacao, "alter table t add column b text");
        QVERIFY(!dm.AtualizarBanco(estacao));
        QCOMPARE(dm.Falha(), QString("O script de atualização \"0002_teste.sql\" não pôde ser aplicado; nada dele foi "
                                     "gravado. Ele cria um objeto que já existe no banco de dados, feito fora das "
                                     "atualizações do programa, e que por isso não é aproveitado como está. Mensagem "
                                     "do servidor: column \"b\" of relation \"t\" already exists"));
    }
    QSqlDatabase::removeDatabase("estacao_atualiza");
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("1"));
    QCOMPARE(tdb.scalar("select count(*) from scriptaplicado where nome = '0002_teste.sql'").toInt(), 0);
    QCOMPARE(tdb.scalar("select string_agg(column_name || ' ' || data_type, ',' order by ordinal_position) "
                        "from information_schema.columns where table_name = 't'").toString(),
             QString("a integer,b text"));
}

// A script that commits would land what came before its COMMIT on its own, and one the parser
// cannot read would stop the list halfway: the upgrade refuses it by name before anything runs,
// the scripts before it included.
void TstAtualizacaoBanco::scriptRecusadoAntesDeRodar_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("falha");
    const auto transacao = [](const char *comando) {
        return QString("O script de atualização \"0001_teste.sql\" controla a transação por conta própria (\"%1\") e "
                       "não foi aplicado: cada script roda inteiro numa só transação.")
            .arg(comando);
    };
    QTest::newRow("commit") << "create table antes (a int); commit; create table depois (a int);" << transacao("commit");
    QTest::newRow("commit com comentario de bloco")
        << "create table antes (a int); commit/**/; create table depois (a int); select 1 / 0;" << transacao("commit/**/");
    QTest::newRow("rollback em linhas terminadas em CR")
        << "create table antes (a int);\r-- desfaz\rROLLBACK;\rcreate table depois (a int);" << transacao("ROLLBACK");
    QTest::newRow("não lido") << "create table antes (a int);\ncreate table depois (a int) x;"
                              << "O script de atualização \"0001_teste.sql\" não pôde ser lido e não foi aplicado; nada "
                                 "foi alterado no banco de dados: erro na linha 2, coluna 29 (syntax error at or near "
                                 "\"x\").";
}

void TstAtualizacaoBanco::scriptRecusadoAntesDeRodar()
{
    QFETCH(QString, script);
    QFETCH(QString, falha);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    usarLista(dm, scripts({
        kConfiguracao,
        script,
    }));
    bool iniciou = false;
    dm.Inicio = [&](int) { iniciou = true; };
    QVERIFY(!dm.AtualizarBanco(tdb.db()));
    QVERIFY(!iniciou);
    QCOMPARE(dm.Falha(), falha);
    QCOMPARE(tdb.scalar("select count(*) from pg_class where relname in ('configuracao', 'antes', 'depois')").toInt(), 0);
}

// A script that changes how the server reads the rest of it (standard_conforming_strings, the
// client encoding), so that a COMMIT or ROLLBACK hidden in a text runs: refused with nothing of
// it left and not recorded, and once mended it lands on the next upgrade.
void TstAtualizacaoBanco::scriptQueMudaALeitura_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("ajuste");
    const QString commitEscondido = "create table a (x int); select 'a\\''; commit; select ' as x -- '\n"
                                    "; create table b (x int); select 1/0;";
    QTest::newRow("commit escondido, falha depois")
        << "set standard_conforming_strings = off; " + commitEscondido << "set standard_conforming_strings = off"
        << "standard_conforming_strings \"off\"";
    QTest::newRow("rollback escondido, nada falha")
        << "set standard_conforming_strings = off; create table a (x int); select 'a\\''; rollback; "
           "select ' as x -- '\n; create table b (x int);"
        << "set standard_conforming_strings = off" << "standard_conforming_strings \"off\"";
    QTest::newRow("set_config") << "select set_config('standard_conforming_strings', 'off', false); " + commitEscondido
                                << "select set_config('standard_conforming_strings', 'off', false)"
                                << "standard_conforming_strings \"off\"";
    QTest::newRow("client_encoding SJIS")
        << "set client_encoding = 'SJIS'; create table a (x int); select E'ā\\'; commit; select ' as x -- '\n"
           "; create table b (x int); select 1/0;"
        << "set client_encoding = 'SJIS'" << "client_encoding \"SJIS\"";
}

void TstAtualizacaoBanco::scriptQueMudaALeitura()
{
    QFETCH(QString, script);
    QFETCH(QString, comando);
    QFETCH(QString, ajuste);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    usarLista(dm, scripts({
        kConfiguracao,
        "create table antes (x int);",
        script,
    }));
    QVERIFY(!dm.AtualizarBanco(tdb.db()));
    QCOMPARE(dm.Falha(), QString("O script de atualização \"0002_teste.sql\" não pôde ser aplicado; nada dele foi "
                                 "gravado: o comando \"%1\" muda como o servidor lê o texto dos comandos (%2); um "
                                 "script de atualização é lido com standard_conforming_strings \"on\" e "
                                 "client_encoding \"UTF8\" e não pode mudá-los.")
                             .arg(comando, ajuste));
    QCOMPARE(tdb.scalar("select string_agg(relname, ',' order by relname) from pg_class "
                        "where relname in ('antes', 'a', 'b')").toString(),
             QString("antes"));
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("1"));

    TDMAtualizacao outra;
    QList<TScriptBanco> mendada = dm.ListaAtualizacoes;
    mendada[2].Sql = "create table a (x int); create table b (x int);";
    usarLista(outra, mendada);
    QVERIFY2(outra.AtualizarBanco(tdb.db()), qPrintable(outra.Falha()));
    QCOMPARE(tdb.scalar("select count(*) from pg_class where relname in ('a', 'b')").toInt(), 2);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("2"));
}

// A station whose role does not own the schema meets a script it may not apply: nothing of it
// stays, and the station waits, as for another station's upgrade, until the owner has applied
// it (or gives up); with nobody to ask, the upgrade fails saying who must apply it.
void TstAtualizacaoBanco::scriptDoDono_data()
{
    QTest::addColumn<QString>("espera"); // "": nobody asked; "desiste"; "dono aplica"
    QTest::newRow("sem espera") << "";
    QTest::newRow("desiste") << "desiste";
    QTest::newRow("o dono aplica") << "dono aplica";
}

void TstAtualizacaoBanco::scriptDoDono()
{
    QFETCH(QString, espera);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    const QList<TScriptBanco> lista = scriptsDoDono();
    {
        TDMAtualizacao dono;
        usarLista(dono, lista);
        QVERIFY(dono.AtualizarBanco(tdb.db(), 1));
    }
    tdb.concederAEstacao("prx_estacao_dono");
    int perguntas = 0;
    bool atualizado = false;
    TDMAtualizacao dm;
    {
        const QSqlDatabase estacao = tdb.abrirComo("prx_estacao_dono", "estacao_dono");
        usarLista(dm, lista);
        if (!espera.isEmpty()) {
            dm.AguardarDono = [&] {
                ++perguntas;
                // Nothing of the script stayed while the station waits.
                if (perguntas == 1 && tdb.scalar("select count(*) from information_schema.columns where "
                                                 "table_name = 't' and column_name = 'b'").toInt() != 0)
                    return false;
                if (espera == "desiste")
                    return perguntas < 3;
                if (perguntas == 2) {
                    TDMAtualizacao dono;
                    usarLista(dono, lista);
                    dono.AtualizarBanco(tdb.db());
                }
                return true;
            };
        }
        atualizado = dm.AtualizarBanco(estacao);
    }
    QSqlDatabase::removeDatabase("estacao_dono");
    QCOMPARE(dm.Dono(), QString("postgres"));
    QCOMPARE(atualizado, espera == "dono aplica");
    QCOMPARE(dm.Desistiu(), espera == "desiste");
    QCOMPARE(perguntas, espera.isEmpty() ? 0 : espera == "desiste" ? 3 : 2);
    QCOMPARE(dm.Falha(), espera.isEmpty() ? TextoAtualizacaoPeloDono("postgres", "prx_estacao_dono") : QString());
    QCOMPARE(tdb.scalar("select coalesce(sum(b), 0) from t").toInt(), espera == "dono aplica" ? 2 : 0);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString(espera == "dono aplica" ? "2" : "1"));
}

// Two stations of a role that does not own the schema start at once on a pending script, the
// owner's upgrade after them or beside them: neither fails nor leaves anything of it, both go on
// once the owner applied it, and it ran once.
void TstAtualizacaoBanco::estacoesEsperamODono_data()
{
    QTest::addColumn<bool>("donoJunto");
    QTest::newRow("o dono depois que esperam") << false;
    QTest::newRow("o dono ao mesmo tempo") << true;
}

void TstAtualizacaoBanco::estacoesEsperamODono()
{
    QFETCH(bool, donoJunto);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    const QList<TScriptBanco> lista = scriptsDoDono();
    {
        TDMAtualizacao dono;
        usarLista(dono, lista);
        QVERIFY(dono.AtualizarBanco(tdb.db(), 1));
    }
    tdb.concederAEstacao("prx_estacao_duas");
    {
        const QSqlDatabase a = tdb.abrirComo("prx_estacao_duas", "estacao_a");
        const QSqlDatabase b = tdb.abrirComo("prx_estacao_duas", "estacao_b");
        std::atomic<int> esperando = 0, terminadas = 0;
        std::atomic<bool> okDono = false, donoTerminou = false;
        bool okA = false, okB = false;
        const auto estacao = [&](QSqlDatabase origem, bool *ok) {
            {
                TDMAtualizacao dm;
                usarLista(dm, lista);
                bool contou = false;
                dm.AguardarDono = [&] {
                    if (!contou)
                        ++esperando;
                    contou = true;
                    // an owner's upgrade that failed is waited for no longer
                    return !donoTerminou || okDono;
                };
                *ok = dm.AtualizarBanco(origem);
            }
            ++terminadas;
        };
        // taken on this thread: the upgrade makes its own connection from it on its thread
        const QSqlDatabase doDono = tdb.db();
        const auto dono = [&] {
            TDMAtualizacao dm;
            usarLista(dm, lista);
            okDono = dm.AtualizarBanco(doDono);
            donoTerminou = true;
        };
        std::thread ta(estacao, a, &okA), tb(estacao, b, &okB);
        std::optional<std::thread> td;
        if (donoJunto) {
            td.emplace(dono);
        } else {
            while (esperando < 2 && terminadas == 0)
                std::this_thread::yield();
            QCOMPARE(int(esperando), 2);
            QCOMPARE(tdb.scalar("select count(*) from information_schema.columns where table_name = 't' "
                                "and column_name = 'b'").toInt(), 0);
            dono();
        }
        ta.join();
        tb.join();
        if (td)
            td->join();
        QVERIFY(okA);
        QVERIFY(okB);
        QVERIFY(okDono);
    }
    QSqlDatabase::removeDatabase("estacao_a");
    QSqlDatabase::removeDatabase("estacao_b");
    QCOMPARE(tdb.scalar("select count(*) from t").toInt(), 1);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("2"));
}

// Every script is written to run again on a database that has it (a database that kept only the
// count may run one again): each of the list, the newest included, runs again after the whole
// list without a refusal, so that one that cannot is caught when it lands.
void TstAtualizacaoBanco::todoScriptReexecutavel()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QVERIFY(dm.ListaAtualizacoes.size() > dm.ScriptsContados.size());
    for (const TScriptBanco &s : std::as_const(dm.ListaAtualizacoes)) {
        try {
            ExecutarScriptSql(tdb.db(), s.Sql);
        } catch (const ErroPrx &e) {
            QFAIL(qPrintable(s.Nome + ": " + e.mensagem()));
        }
    }
}

// A script the server refuses lands not at all: nothing it did stays, it is not recorded, the
// scripts after it (which may need it) do not run, and the upgrade says which and why. Once the
// cause is gone, the next upgrade applies it.
void TstAtualizacaoBanco::scriptRecusadoNaoFicaRegistrado()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    usarLista(dm, scripts({
        kConfiguracao,
        // The function's body reads a table that is not there: the server refuses it.
        "create table antes (a int); create function lida() returns int as 'select a from pendente' language sql;"
        " create table depois (a int);",
        "create table seguinte (a int);",
    }));
    QFile::remove(ArquivoLogErro());
    QVERIFY(!dm.AtualizarBanco(tdb.db()));
    QVERIFY(!dm.Desistiu());
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("0"));
    QCOMPARE(tdb.scalar("select string_agg(nome, ',') from scriptaplicado").toString(), QString("0000_teste.sql"));
    QCOMPARE(tdb.scalar("select count(*) from pg_class where relname in ('antes', 'depois', 'seguinte')").toInt(), 0);
    QVERIFY(tdb.scalar("select to_regprocedure('lida()') is null").toBool());
    QCOMPARE(dm.Falha(), QString("O script de atualização \"0001_teste.sql\" não pôde ser aplicado; nada dele foi "
                                 "gravado. Mensagem do servidor: relation \"pendente\" does not exist"));
    QFile log(ArquivoLogErro());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains("0001_teste.sql"));

    // The cause mended: the script and the one after it run, each once.
    tdb.exec("create table pendente (a int)");
    TDMAtualizacao outra;
    usarLista(outra, dm.ListaAtualizacoes);
    QList<int> etapas;
    outra.Etapa = [&](int i, int) { etapas << i; };
    QVERIFY(outra.AtualizarBanco(tdb.db()));
    QCOMPARE(etapas, (QList<int>{1, 2}));
    QVERIFY(outra.Falha().isEmpty());
    QCOMPARE(tdb.scalar("select count(*) from pg_class where relname in ('antes', 'depois', 'seguinte')").toInt(), 3);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("2"));
}

void TstAtualizacaoBanco::versaoGravadaAposCadaScript()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    TDMAtualizacao dm;
    // Each script records the version it finds: the one written after the script before it.
    QStringList textos{
        kConfiguracao + " create table vistas (i int, versao text);"};
    for (int i = 1; i <= 3; ++i)
        textos << QString("insert into vistas select %1, versaobanco from configuracao;").arg(i);
    usarLista(dm, scripts(textos));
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
    usarLista(dm, scripts({"create table nao_deve_existir (a int);"}));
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

namespace {

// Tables, columns, keys, indexes, functions, triggers and views of the public schema, one line
// each, sorted.
QStringList DescreverEsquema(const QSqlDatabase &db)
{
    static const char *const consultas[] = {
        "select table_name || '.' || column_name || ' ' || data_type || ' ' || coalesce(character_maximum_length, 0)"
        " || ' ' || is_nullable || ' ' || coalesce(column_default, '') from information_schema.columns"
        " where table_schema = 'public'",
        "select conrelid::regclass || ' ' || conname || ' ' || pg_get_constraintdef(oid) from pg_constraint"
        " where connamespace = 'public'::regnamespace",
        "select indexdef from pg_indexes where schemaname = 'public'",
        "select p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ') ' || md5(p.prosrc)"
        " from pg_proc p where p.pronamespace = 'public'::regnamespace",
        "select tgrelid::regclass || ' ' || tgname from pg_trigger where not tgisinternal",
        "select table_name || ' ' || md5(view_definition) from information_schema.views where table_schema = 'public'",
    };
    QStringList linhas;
    for (const char *sql : consultas) {
        QSqlQuery q = ExecutarComando(db, QString::fromLatin1(sql));
        while (q.next())
            linhas << q.value(0).toString();
    }
    linhas.sort();
    return linhas;
}

// The script of the list whose name begins with that number.
TScriptBanco ScriptNumero(const QString &numero)
{
    for (const TScriptBanco &s : TotasAtualizacoes())
        if (s.Nome.startsWith(numero + '_'))
            return s;
    return {};
}

}

// Databases upgraded while only the count was kept, when a script was put in the list before
// one that had landed already: what they have is told by what the scripts left, and the upgrade
// brings each to the schema of a new database, running every missing script once and no other.
void TstAtualizacaoBanco::bancoSoComContagem_data()
{
    QTest::addColumn<QStringList>("aplicados"); // numbers, in the order they ran
    QTest::addColumn<int>("versao");
    QStringList ate18, ate22;
    for (int i = 0; i <= 22; ++i)
        (i <= 18 ? ate18 : ate22) << QString("%1").arg(i, 4, 10, QChar('0'));
    ate22 = ate18 + ate22;
    QTest::newRow("0025 na posição 23") << (ate22 + QStringList{"0025"}) << 23;
    QTest::newRow("0025 repetido na posição 24") << (ate22 + QStringList{"0025", "0025"}) << 24;
    QTest::newRow("0020 na posição 19") << (ate18 + QStringList{"0020"}) << 19;
    QTest::newRow("0020 repetido e 0019 nunca") << (ate18 + QStringList{"0020", "0020", "0021", "0022"}) << 22;
    QStringList contados;
    for (const TScriptBanco &s : TotasAtualizacoes())
        if (s.Nome.left(4).toInt() < 27)
            contados << s.Nome.left(4);
    QTest::newRow("tudo o que a contagem conheceu") << contados << int(contados.size()) - 1;
}

void TstAtualizacaoBanco::bancoSoComContagem()
{
    QFETCH(QStringList, aplicados);
    QFETCH(int, versao);
    PRX_REQUIRE_DB();
    static std::unique_ptr<TestDatabase> novo;
    static QStringList esquemaNovo;
    if (!novo) {
        novo = std::make_unique<TestDatabase>();
        QVERIFY(novo->ok());
        TDMAtualizacao dm;
        QVERIFY(dm.AtualizarBanco(novo->db()));
        esquemaNovo = DescreverEsquema(novo->db());
    }

    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QSet<QString> tem;
    for (const QString &numero : aplicados) {
        const TScriptBanco s = ScriptNumero(numero);
        QVERIFY2(!s.Nome.isEmpty(), qPrintable(numero));
        ExecutarScriptSql(tdb.db(), s.Sql);
        tem.insert(s.Nome);
    }
    ExecutarConsulta(tdb.db(), "update configuracao set versaobanco = ?", {QString::number(versao)});

    TDMAtualizacao dm;
    QStringList rodados, esperados;
    for (const TScriptBanco &s : std::as_const(dm.ListaAtualizacoes))
        if (!tem.contains(s.Nome))
            esperados << s.Nome;
    dm.Etapa = [&](int i, int) { rodados << dm.ListaAtualizacoes.at(i).Nome; };
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QCOMPARE(rodados, esperados);
    QCOMPARE(dm.VersaoBanco(), int(dm.ListaAtualizacoes.size()) - 1);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toInt(), int(dm.ListaAtualizacoes.size()) - 1);
    QCOMPARE(tdb.scalar("select count(*) from scriptaplicado").toInt(), int(dm.ListaAtualizacoes.size()));

    const QStringList esquema = DescreverEsquema(tdb.db());
    QStringList diferencas;
    for (const QString &l : esquema)
        if (!esquemaNovo.contains(l))
            diferencas << "a mais: " + l;
    for (const QString &l : std::as_const(esquemaNovo))
        if (!esquema.contains(l))
            diferencas << "faltando: " + l;
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join('\n')));
    // What the missing script was for: the AFD import's PIS form.
    QCOMPARE(tdb.scalar("select pis_armazenado('12067890141')").toString(), QString("012067890141"));

    // Once recorded by name, nothing runs again.
    TDMAtualizacao outra;
    bool iniciou = false;
    outra.Inicio = [&](int) { iniciou = true; };
    QVERIFY(outra.AtualizarBanco(tdb.db()));
    QVERIFY(!iniciou);
}

// Two scripts written at the same time land in either order; a database that had the one that
// landed first gets the other, wherever it stands in the list, and nothing twice.
void TstAtualizacaoBanco::ordemDeChegadaIndiferente_data()
{
    QTest::addColumn<QStringList>("depois");
    QTest::newRow("a outra antes") << QStringList{"0000_base.sql", "0001_a.sql", "0026_c.sql", "0027_d.sql"};
    QTest::newRow("a outra no fim") << QStringList{"0000_base.sql", "0001_a.sql", "0027_d.sql", "0026_c.sql"};
}

void TstAtualizacaoBanco::ordemDeChegadaIndiferente()
{
    QFETCH(QStringList, depois);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    auto lista = [](const QStringList &nomes) {
        QList<TScriptBanco> r;
        for (const QString &n : nomes)
            r.append({n, n == "0000_base.sql"
                             ? kConfiguracao + " create table rodados (nome text);"
                             : QString("insert into rodados values ('%1');").arg(n)});
        return r;
    };
    {
        TDMAtualizacao dm;
        usarLista(dm, lista({"0000_base.sql", "0001_a.sql", "0027_d.sql"}));
        QVERIFY(dm.AtualizarBanco(tdb.db()));
    }
    TDMAtualizacao dm;
    usarLista(dm, lista(depois));
    QList<int> etapas;
    dm.Etapa = [&](int i, int) { etapas << i; };
    QVERIFY(dm.AtualizarBanco(tdb.db()));
    QCOMPARE(etapas, QList<int>{int(depois.indexOf("0026_c.sql"))});
    QCOMPARE(tdb.scalar("select string_agg(nome, ',' order by nome) from rodados").toString(),
             QString("0001_a.sql,0026_c.sql,0027_d.sql"));
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("3"));
}

// Two workstations started together on a database one script behind: the second waits while
// the first upgrades, then reads what the first applied and runs nothing again.
void TstAtualizacaoBanco::duasEstacoesAoMesmoTempo()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    const QList<TScriptBanco> lista = scripts({
        kConfiguracao + " create table rodados (i int);",
        "insert into rodados values (1);",
    });
    {
        TDMAtualizacao dm;
        usarLista(dm, lista.mid(0, 1));
        QVERIFY(dm.AtualizarBanco(tdb.db()));
    }
    {
        // The first workstation is upgrading (it holds the lock) when the second starts.
        QSqlDatabase primeira = tdb.abrirOutraConexao(QStringLiteral("primeira_estacao"));
        std::optional<TravaSessao> trava(std::in_place, primeira, ChaveTrava::AtualizacaoBanco, TravaSessao::Esperar);
        QList<int> etapas;
        bool ok = false;
        std::atomic<bool> terminou = false, esperando = false;
        std::thread segunda([&, origem = tdb.db()] {
            {
                TDMAtualizacao dm;
                usarLista(dm, lista);
                dm.Etapa = [&](int i, int) { etapas << i; };
                dm.AguardarOutraEstacao = [&] {
                    esperando = true;
                    return true;
                };
                ok = dm.AtualizarBanco(origem);
            }
            terminou = true;
        });
        // Until it waits (or, should it not wait, ends).
        while (!terminou && !esperando)
            std::this_thread::yield();
        // Meanwhile the first one runs the script and records it.
        ExecutarTeste(primeira, lista.at(1).Sql);
        ExecutarTeste(primeira, "insert into scriptaplicado (nome) values (?)", {lista.at(1).Nome});
        trava.reset();
        segunda.join();
        QVERIFY(ok);
        QCOMPARE(etapas, QList<int>());
        QCOMPARE(tdb.scalar("select count(*) from rodados").toInt(), 1);
        primeira.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("primeira_estacao"));
}

// A workstation that finds another one upgrading waits for it in short steps, asking between
// them whether to go on: given up, it runs nothing; once the other ends, it upgrades.
void TstAtualizacaoBanco::esperaPelaOutraEstacao_data()
{
    QTest::addColumn<bool>("desistir");
    QTest::newRow("desiste") << true;
    QTest::newRow("a outra termina") << false;
}

void TstAtualizacaoBanco::esperaPelaOutraEstacao()
{
    QFETCH(bool, desistir);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    {
        QSqlDatabase outra = tdb.abrirOutraConexao(QStringLiteral("outra_estacao"));
        std::optional<TravaSessao> trava(std::in_place, outra, ChaveTrava::AtualizacaoBanco, TravaSessao::Esperar);
        TDMAtualizacao dm;
        usarLista(dm, scripts({kConfiguracao}));
        int perguntas = 0;
        // Asked again after a wait that the other workstation outlasted.
        dm.AguardarOutraEstacao = [&] {
            if (++perguntas < 2)
                return true;
            if (desistir)
                return false;
            trava.reset();
            return true;
        };
        QCOMPARE(dm.AtualizarBanco(tdb.db()), !desistir);
        QCOMPARE(dm.Desistiu(), desistir);
        QCOMPARE(perguntas, 2);
        QCOMPARE(tdb.scalar("select to_regclass('configuracao') is not null").toBool(), !desistir);
        trava.reset();
        outra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
}

// The wait for another workstation's upgrade leaves nothing in the server's log: an
// administrator reads its errors as faults.
void TstAtualizacaoBanco::esperaSemErrosNoServidor()
{
    PRX_REQUIRE_DB();
    QFile log(TestDatabase::host() + "/server.log");
    if (!log.open(QIODevice::ReadOnly))
        QSKIP("the test cluster's log is not beside its socket");
    log.seek(log.size());
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    {
        QSqlDatabase outra = tdb.abrirOutraConexao(QStringLiteral("outra_estacao"));
        std::optional<TravaSessao> trava(std::in_place, outra, ChaveTrava::AtualizacaoBanco, TravaSessao::Esperar);
        TDMAtualizacao dm;
        usarLista(dm, scripts({kConfiguracao}));
        int perguntas = 0;
        int pid = 0;
        // Three whole steps waited, then the other one ends.
        dm.AguardarOutraEstacao = [&] {
            if (!pid)
                pid = EscalarTeste(QSqlDatabase::database(dm.NomeConexaoLocal(), false), "select pg_backend_pid()").toInt();
            if (++perguntas == 4)
                trava.reset();
            return true;
        };
        QVERIFY(dm.AtualizarBanco(tdb.db()));
        QCOMPARE(perguntas, 4);
        QVERIFY(pid > 0);
        QStringList linhas;
        const QString marca = QString("[%1] ").arg(pid);
        for (const QString &l : QString::fromUtf8(log.readAll()).split('\n'))
            if (l.contains(marca))
                linhas << l;
        QCOMPARE(linhas, QStringList());
        outra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
}

// At login: the window says another workstation is upgrading and offers to give up, by its
// button or Esc; when the other ends first, the upgrade goes on in the same window.
void TstAtualizacaoBanco::verificarAtualizacaoEsperando_data()
{
    QTest::addColumn<QString>("acao");
    QTest::newRow("Desistir") << "Desistir";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("a outra termina") << "termina";
}

void TstAtualizacaoBanco::verificarAtualizacaoEsperando()
{
    QFETCH(QString, acao);
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    PromptRecorder prompts;
    QVERIFY(AbrirConexaoPrincipal(tdb));
    {
        QSqlDatabase outra = tdb.abrirOutraConexao(QStringLiteral("outra_estacao"));
        std::optional<TravaSessao> trava(std::in_place, outra, ChaveTrava::AtualizacaoBanco, TravaSessao::Esperar);
        QString texto;
        bool visivel = false, botao = false;
        // Runs as the routine first lets events through, with the window up.
        QTimer::singleShot(0, [&] {
            TFStatusAtualizacao *j = TFStatusAtualizacao::Aberta();
            if (!j)
                return;
            visivel = j->isVisible();
            texto = j->LbStatus->text();
            botao = j->BtnDesistir->isVisible();
            if (acao == "Desistir")
                QTest::mouseClick(j->BtnDesistir, Qt::LeftButton);
            else if (acao == "Esc")
                QTest::keyClick(j, Qt::Key_Escape);
            else
                trava.reset();
        });
        QCOMPARE(VerificarAtualizacao(false, true), acao == "termina");
        QVERIFY(visivel);
        QCOMPARE(texto, QString("Outra estação está atualizando o banco de dados"));
        QVERIFY(botao);
        QCOMPARE(tdb.scalar("select to_regclass('configuracao') is not null").toBool(), acao == "termina");
        QCoreApplication::processEvents();
        QVERIFY(!TFStatusAtualizacao::Aberta() || !TFStatusAtualizacao::Aberta()->isVisible());
        QVERIFY(prompts.alertas.isEmpty());
        trava.reset();
        outra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
    QSqlDatabase::removeDatabase(TDMConexao::NomeConexao);
}

// A script put in the middle of the scripts a count stands for: a database that kept only the
// count would skip it and run another one again, so the upgrade refuses the list and runs
// nothing.
void TstAtualizacaoBanco::scriptNoMeioDaListaRecusado()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    const QList<TScriptBanco> programa = TotasAtualizacoes();
    for (int i = 0; i < 10; ++i)
        ExecutarScriptSql(tdb.db(), programa.at(i).Sql);
    tdb.exec("update configuracao set versaobanco = '9'");
    QFile::remove(ArquivoLogErro());
    TDMAtualizacao dm;
    dm.ListaAtualizacoes.insert(5, {"0005_inserido.sql", "create table inserido (a int);"});
    bool iniciou = false;
    dm.Inicio = [&](int) { iniciou = true; };
    QVERIFY(!dm.AtualizarBanco(tdb.db()));
    QVERIFY(!iniciou);
    QVERIFY(tdb.scalar("select to_regclass('inserido') is null and to_regclass('scriptaplicado') is null").toBool());
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toString(), QString("9"));
    QFile log(ArquivoLogErro());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains("na posição 6 está \"0005_inserido.sql\" em vez de "
                                                      "\"0005_relatorios_backup.sql\""));
}

QTEST_MAIN(TstAtualizacaoBanco)
#include "tst_atualizacaobanco.moc"
