#include "bancoprogramateste.h"
#include "common/prompts.h"
#include "common/testdb.h"
#include "core/base/errorlog.h"
#include "core/dados/consultasql.h"
#include "core/dados/travas.h"
#include "core/base/padroes.h"
#include "shell/arquivoini.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/listabancos.h"
#include "shell/login.h"
#include "shell/funcoesuteis.h"
#include "shell/acessologin.h"
#include "shell/statusatualizacao.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlError>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

void escreverIni(const QString &texto)
{
    QFile f(qEnvironmentVariable("PRONTIVEX_HOME") + "/arquivo.ini");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

QString iniDoCluster(const QString &nome, const QString &extraBd = QString(), const QString &login = QString())
{
    return QString("[bd]\nhost=%1\nnome=%2\n%3\n[dadosbanco]\nlogin=%4\nsenha=\nporta=%5\n")
        .arg(TestDatabase::host(), nome, extraBd, login.isEmpty() ? TestDatabase::usuario() : login)
        .arg(TestDatabase::porta());
}

// The lines the server logged from here on for the role papel on one of the databases named:
// the log names each line's role and database.
class LogDoServidor
{
public:
    LogDoServidor()
        : m_log(TestDatabase::host() + "/server.log")
    {
        if (m_log.open(QIODevice::ReadOnly))
            m_log.seek(m_log.size());
    }
    bool aberto() const { return m_log.isOpen(); }
    QStringList erros(const QString &papel, const QStringList &bancos)
    {
        QStringList r;
        for (const QString &l : QString::fromUtf8(m_log.readAll()).split('\n'))
            for (const QString &b : bancos)
                if (l.contains(" " + papel + "@" + b + " ") && (l.contains("ERROR") || l.contains("FATAL")))
                    r << l;
        return r;
    }

private:
    QFile m_log;
};

// The test cluster of the small server while it lives: the connection-room tests count its
// sessions alone, so a test may revoke what every role has there.
class NoServidorPequeno
{
public:
    NoServidorPequeno()
        : m_host(qgetenv("PRX_TEST_PGHOST"))
        , m_porta(qgetenv("PRX_TEST_PGPORT"))
    {
        if (qEnvironmentVariableIsEmpty("PRX_TEST_PGHOST_PEQUENO"))
            return;
        qputenv("PRX_TEST_PGHOST", qgetenv("PRX_TEST_PGHOST_PEQUENO"));
        qputenv("PRX_TEST_PGPORT", qgetenv("PRX_TEST_PGPORT_PEQUENO"));
        m_ativo = true;
    }
    ~NoServidorPequeno()
    {
        qputenv("PRX_TEST_PGHOST", m_host);
        qputenv("PRX_TEST_PGPORT", m_porta);
    }
    bool ativo() const { return m_ativo; }

private:
    QByteArray m_host, m_porta;
    bool m_ativo = false;
};

// A company database with the whole schema (or only its first scripts), its users and,
// optionally, an employer.
bool prepararEmpresa(TestDatabase &tdb, const QString &razaosocial, int ate = -1)
{
    TDMAtualizacao dm;
    if (!dm.AtualizarBanco(tdb.db(), ate))
        return false;
    tdb.exec("insert into funcionario (nome, usuario, senha, administrador, inativo) values"
             " ('ADMINISTRADOR', 'admin', 'segredo', true, false),"
             " ('ANTIGO', 'inativo', 'x', false, true)");
    if (!razaosocial.isEmpty())
        ExecutarConsulta(tdb.db(), "insert into emitente (razaosocial, codcidade, codregime) values (?, 1, 1)",
                         {razaosocial});
    return !QTest::currentTestFailed();
}

}

class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void arquivoIniAusente();
    void arquivoIni_data();
    void arquivoIni();
    void listaDeEmpresas();
    void listaPeloPapelDaEstacao();
    void listaSemAcessoAoBancoPostgres();
    void entradaRecusada_data();
    void entradaRecusada();
    void confirmar_data();
    void confirmar();
    void upgradeRodaAntesDaSenha();
    void desistirDeEsperarOutraEstacao();
    void atualizacaoRecusadaNaoAbre();
    void atualizacaoPeloDono();
    void regrasReforma_data();
    void regrasReforma();
    void loginAutomatico();
    void semLoginAutomaticoSoComUsuario();
    void enterAteConfirmar();

private:
    // The company list refused as it is shown: one message, Portuguese first, whose motivo says
    // what failed and what an administrator grants, the server's words last; the connection's
    // error goes to the error log.
    void listaRecusada(QString &motivo);

    QTemporaryDir m_home;
    std::unique_ptr<PromptRecorder> m_prompts;
    int m_aberturasEmitente = 0;
    int m_usuarioNaAbertura = -1;
};

void TstLogin::initTestCase()
{
    qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
    RecarregarPadroes();
    DefinirAberturaEmitente([this] {
        ++m_aberturasEmitente;
        m_usuarioNaAbertura = CodigoUsuarioLogado();
    });
}

void TstLogin::init()
{
    QFile::remove(m_home.filePath("arquivo.ini"));
    m_prompts = std::make_unique<PromptRecorder>();
    m_aberturasEmitente = 0;
    m_usuarioNaAbertura = -1;
}

void TstLogin::cleanup()
{
    m_prompts.reset();
}

void TstLogin::arquivoIniAusente()
{
    const TArquivoIni ini = LerArquivoIni();
    QCOMPARE(ini.host, QString("127.0.0.1"));
    QCOMPARE(ini.nome, QString("prontivex"));
    QCOMPARE(ini.login, QString("postgres"));
    QCOMPARE(ini.senhaBanco, QString("K72VENTARO35"));
    QCOMPARE(ini.porta, 5432);
    QVERIFY(ini.usuario.isEmpty());
    QVERIFY(ini.senha.isEmpty());
}

void TstLogin::arquivoIni_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("senhaBanco");
    QTest::addColumn<QString>("usuario");
    QTest::newRow("porta nao numerica") << "[dadosbanco]\nporta=54x\n" << 5432 << "K72VENTARO35" << "";
    QTest::newRow("porta vazia") << "[dadosbanco]\nporta=\n" << 5432 << "K72VENTARO35" << "";
    QTest::newRow("porta e senha") << "[dadosbanco]\r\nporta = 5433\r\nsenha=abc,def\r\n" << 5433 << "abc,def" << "";
    QTest::newRow("secoes sem caixa") << "[BD]\nUsuario=Maria \n[DadosBanco]\nSenha=\"x y\"\n" << 5432 << "x y" << "Maria";
    QTest::newRow("primeira ocorrencia") << "[bd]\nusuario=a\nusuario=b\n" << 5432 << "K72VENTARO35" << "a";
}

void TstLogin::arquivoIni()
{
    QFETCH(QString, texto);
    escreverIni(texto);
    const TArquivoIni ini = LerArquivoIni();
    QTEST(ini.porta, "porta");
    QTEST(ini.senhaBanco, "senhaBanco");
    QTEST(ini.usuario, "usuario");
}

void TstLogin::listaDeEmpresas()
{
    PRX_REQUIRE_DB();
    TestDatabase comEmitente, semEmitente, vazio, recusa;
    QVERIFY(comEmitente.ok() && semEmitente.ok() && vazio.ok() && recusa.ok());
    QVERIFY(prepararEmpresa(comEmitente, "PADARIA D'OESTE LTDA"));
    QVERIFY(prepararEmpresa(semEmitente, QString(), 2));
    QVERIFY(prepararEmpresa(recusa, "NAO DEVE APARECER"));
    // The last database refuses every connection.
    QVERIFY(TestDatabase::executarAdmin(QString("alter database %1 allow_connections false").arg(recusa.nome())));
    escreverIni(iniDoCluster(semEmitente.nome()));

    TDMListaBancos lista;
    TDMConexao conexao;
    TAcessoLogin login(lista, conexao);
    QVERIFY(login.ListarBancos());
    const int linhaCom = lista.LinhaDoBanco(comEmitente.nome());
    const int linhaSem = lista.LinhaDoBanco(semEmitente.nome());
    QVERIFY(linhaCom >= 0);
    QVERIFY(linhaSem >= 0);
    QVERIFY(linhaCom < linhaSem);
    QCOMPARE(lista.Empresa(linhaCom), QString("PADARIA D'OESTE LTDA"));
    QCOMPARE(lista.Empresa(linhaSem), QString("CADASTRAR EMITENTE"));
    QCOMPARE(lista.LinhaDoBanco(recusa.nome()), -1);
    QCOMPARE(lista.LinhaDoBanco(vazio.nome()), -1);
    QCOMPARE(login.LinhaPreSelecionada(), linhaSem);
    QVERIFY(m_prompts->alertas.isEmpty());
}

// A station's own role, with no database named like it, that may read one company of the
// server: the list is read on "postgres" and names that company alone. Databases it may not enter,
// that hold no company, or whose employer it may not read are left out without an error line in
// the server's log, and no visit stays open in a company database.
void TstLogin::listaPeloPapelDaEstacao()
{
    PRX_REQUIRE_DB();
    LogDoServidor log;
    QVERIFY(log.aberto());
    const QString papel = "prx_estacao_lista";
    TestDatabase empresa, semLeitura, outroUso, fechado;
    QVERIFY(empresa.ok() && semLeitura.ok() && outroUso.ok() && fechado.ok());
    QVERIFY(prepararEmpresa(empresa, "EMPRESA DA ESTAÇÃO"));
    QVERIFY(prepararEmpresa(semLeitura, "SEM LEITURA"));
    QVERIFY(prepararEmpresa(fechado, "FECHADA"));
    outroUso.exec("create table outra_coisa (a int)");
    empresa.concederAEstacao(papel);
    fechado.exec(QString("revoke connect on database %1 from public").arg(fechado.nome()));
    escreverIni(iniDoCluster(empresa.nome(), QString(), papel));
    {
        TDMListaBancos lista;
        TDMConexao conexao;
        TAcessoLogin login(lista, conexao);
        QVERIFY2(login.ListarBancos(), qPrintable(m_prompts->textos().join(" | ")));
        QVERIFY(m_prompts->alertas.isEmpty());
        const int linha = lista.LinhaDoBanco(empresa.nome());
        QVERIFY(linha >= 0);
        QCOMPARE(lista.Empresa(linha), QString("EMPRESA DA ESTAÇÃO"));
        QCOMPARE(login.LinhaPreSelecionada(), linha);
        for (const TestDatabase *b : {&semLeitura, &outroUso, &fechado})
            QCOMPARE(lista.LinhaDoBanco(b->nome()), -1);
        // A closed session leaves pg_stat_activity when its server process has ended, a moment
        // after the client let go: wait for that, since one kept open never would.
        QTRY_COMPARE_WITH_TIMEOUT(empresa.scalar(QString("select count(*) from pg_stat_activity where usename = '%1' "
                                                         "and datname is distinct from 'postgres'").arg(papel)).toInt(),
                                  0, 60000);
        // The login goes on as the station's role.
        QCOMPARE(login.Confirmar(empresa.nome(), "admin", "segredo"), TAcessoLogin::LoginOk);
    }
    QCOMPARE(log.erros(papel, {"postgres", papel, empresa.nome(), semLeitura.nome(), outroUso.nome(), fechado.nome()}),
             QStringList());
}

// A role kept out of "postgres" reads the list on the company database of arquivo.ini; kept out
// of that one too, it is told in Portuguese what an administrator grants.
void TstLogin::listaSemAcessoAoBancoPostgres()
{
    PRX_REQUIRE_DB();
    NoServidorPequeno pequeno;
    if (!pequeno.ativo())
        QSKIP("no small test PostgreSQL (run through ./test.sh)");
    const QString papel = "prx_estacao_sem_postgres";
    {
        TestDatabase empresa;
        QVERIFY(empresa.ok());
        QVERIFY(prepararEmpresa(empresa, "EMPRESA SEM POSTGRES"));
        empresa.concederAEstacao(papel);
        QVERIFY(TestDatabase::executarAdmin("revoke connect on database postgres from public"));
        const auto devolver = qScopeGuard([] { TestDatabase::executarAdmin("grant connect on database postgres to public"); });
        escreverIni(iniDoCluster(empresa.nome(), QString(), papel));
        {
            TDMListaBancos lista;
            TDMConexao conexao;
            TAcessoLogin login(lista, conexao);
            QVERIFY2(login.ListarBancos(), qPrintable(m_prompts->textos().join(" | ")));
            QCOMPARE(lista.Empresa(lista.LinhaDoBanco(empresa.nome())), QString("EMPRESA SEM POSTGRES"));
            QCOMPARE(conexao.DBPostgres().databaseName(), empresa.nome());
        }
        QVERIFY(m_prompts->alertas.isEmpty());

        escreverIni(iniDoCluster("prx_banco_que_nao_existe", QString(), papel));
        QString motivo;
        listaRecusada(motivo);
        QVERIFY2(motivo.startsWith(QString("O usuário \"%1\" não conseguiu entrar no servidor de banco de dados").arg(papel))
                     && motivo.contains(QString("GRANT CONNECT ON DATABASE postgres TO %1;").arg(papel))
                     && motivo.contains("prx_banco_que_nao_existe"),
                 qPrintable(motivo));
    }
}

void TstLogin::listaRecusada(QString &motivo)
{
    TDMListaBancos lista;
    TDMConexao conexao;
    TAcessoLogin login(lista, conexao);
    QFile::remove(ArquivoLogErro());
    QVERIFY(!login.ListarBancos());
    const QStringList textos = m_prompts->textos();
    QCOMPARE(textos.size(), 1);
    const QString inicio = QStringLiteral("Não foi possível Conectar ao Banco de Dados.\n\n");
    QVERIFY2(textos[0].startsWith(inicio), qPrintable(textos[0]));
    motivo = textos[0].mid(inicio.size());
    const qsizetype servidor = motivo.indexOf(QStringLiteral("\n\nMensagem do servidor: "));
    QVERIFY2(servidor > 0 && !motivo.mid(servidor).trimmed().endsWith(QLatin1Char(':')), qPrintable(motivo));
    QFile log(ArquivoLogErro());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Erro de Conexão com o Banco de Dados")));
}

// A login the server cannot take says what happened and what to do: a server that does not
// answer is to be started (the address and port checked), a password it refuses checked; neither
// is told to ask for a right to connect.
void TstLogin::entradaRecusada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fazer");
    QTest::newRow("servidor parado na rede")
        << "rede" << "O servidor de banco de dados 127.0.0.1:1 não respondeu: ele está parado"
        << "Inicie o serviço do PostgreSQL nesse computador";
    QTest::newRow("servidor parado, pasta do socket sem servidor")
        << "socket" << "O servidor de banco de dados %1 não respondeu: ele está parado"
        << "Inicie o serviço do PostgreSQL nesse computador";
    QTest::newRow("senha errada") << "senha" << "O servidor de banco de dados %1 recusou a senha do usuário \"%2\"."
                                  << "Confira a senha do banco de dados no arquivo.ini";
}

void TstLogin::entradaRecusada()
{
    QFETCH(QString, caso);
    QFETCH(QString, inicio);
    QFETCH(QString, fazer);
    QTemporaryDir semServidor;
    const QString papel = QStringLiteral("prx_login_senha_%1").arg(QCoreApplication::applicationPid());
    const auto apagar = qScopeGuard([&] {
        if (caso == u"senha")
            TestDatabase::executarAdmin(QStringLiteral("drop role if exists %1").arg(papel));
    });
    if (caso == u"rede") {
        // A port on loopback where nothing listens.
        escreverIni("[bd]\nhost=127.0.0.1\n[dadosbanco]\nporta=1\nsenha=x\n");
    } else if (caso == u"socket") {
        // A socket folder no server serves, as a stopped local server leaves it.
        const QString servidor = QStringLiteral("%1:%2").arg(semServidor.path()).arg(TestDatabase::porta());
        inicio = inicio.arg(servidor);
        escreverIni(QStringLiteral("[bd]\nhost=%1\n[dadosbanco]\nporta=%2\nsenha=x\n")
                        .arg(semServidor.path())
                        .arg(TestDatabase::porta()));
    } else {
        PRX_REQUIRE_DB();
        // Members of prx_com_senha log in with their password on the test cluster.
        TestDatabase::executarAdmin(QStringLiteral(
            "do $$ begin create role prx_com_senha nologin; exception when duplicate_object then null; end $$"));
        TestDatabase::executarAdmin(QStringLiteral("drop role if exists %1").arg(papel));
        QString erro;
        QVERIFY2(TestDatabase::executarAdmin(
                     QStringLiteral("create role %1 login password 'certa' in role prx_com_senha").arg(papel), &erro),
                 qPrintable(erro));
        {
            QSqlDatabase errada = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("senha_errada"));
            errada.setHostName(TestDatabase::host());
            errada.setPort(TestDatabase::porta());
            errada.setUserName(papel);
            errada.setPassword(QStringLiteral("errada"));
            errada.setDatabaseName(QStringLiteral("postgres"));
            const bool entrou = errada.open();
            errada.close();
            errada = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("senha_errada"));
            if (entrou)
                QSKIP("the test cluster does not ask members of prx_com_senha for a password");
        }
        inicio = inicio.arg(QStringLiteral("%1:%2").arg(TestDatabase::host()).arg(TestDatabase::porta()), papel);
        escreverIni(QStringLiteral("[bd]\nhost=%1\n[dadosbanco]\nlogin=%2\nsenha=errada\nporta=%3\n")
                        .arg(TestDatabase::host(), papel)
                        .arg(TestDatabase::porta()));
    }
    QString motivo;
    listaRecusada(motivo);
    QVERIFY2(motivo.startsWith(inicio) && motivo.contains(fazer) && !motivo.contains(QStringLiteral("GRANT")),
             qPrintable(motivo));
}

void TstLogin::confirmar_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("mensagem");
    const QString incorreta = "Senha ou Usuário incorreto, por favor tente novamente.";
    QTest::newRow("certo") << "admin" << "segredo" << int(TAcessoLogin::LoginOk) << "";
    QTest::newRow("senha errada") << "admin" << "errada" << int(TAcessoLogin::SenhaIncorreta) << incorreta;
    QTest::newRow("branco no fim") << "admin " << "segredo" << int(TAcessoLogin::SenhaIncorreta) << incorreta;
    QTest::newRow("caixa diferente") << "ADMIN" << "segredo" << int(TAcessoLogin::SenhaIncorreta) << incorreta;
    QTest::newRow("senha com branco") << "admin" << "segredo " << int(TAcessoLogin::SenhaIncorreta) << incorreta;
    QTest::newRow("injecao") << "admin' or '1'='1" << "x' or '1'='1" << int(TAcessoLogin::SenhaIncorreta) << incorreta;
    QTest::newRow("inativo") << "inativo" << "x" << int(TAcessoLogin::UsuarioInativo) << "Usuário Inativo!";
}

void TstLogin::confirmar()
{
    PRX_REQUIRE_DB();
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(int, resultado);
    QFETCH(QString, mensagem);
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, QString()));
    escreverIni(iniDoCluster(tdb.nome()));

    TDMListaBancos lista;
    TDMConexao conexao;
    TAcessoLogin login(lista, conexao);
    QVERIFY(login.ListarBancos());
    QCOMPARE(int(login.Confirmar(tdb.nome(), usuario, senha)), resultado);
    QCOMPARE(m_prompts->ultimo(), mensagem);
    if (resultado == TAcessoLogin::LoginOk) {
        QVERIFY(conexao.CodFuncionarioLogado > 0);
        QCOMPARE(conexao.NomeFuncionarioLogado, QString("ADMINISTRADOR"));
        // No employer: its window opens, and only for a user who has logged in.
        QCOMPARE(m_aberturasEmitente, 1);
        QCOMPARE(m_usuarioNaAbertura, conexao.CodFuncionarioLogado);
    } else {
        QCOMPARE(conexao.CodFuncionarioLogado, 0);
        QCOMPARE(m_aberturasEmitente, 0);
    }
    QCOMPARE(conexao.DBPostgres().databaseName(), tdb.nome());
}

void TstLogin::upgradeRodaAntesDaSenha()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, QString(), 2));
    escreverIni(iniDoCluster(tdb.nome()));
    TDMListaBancos lista;
    TDMConexao conexao;
    TAcessoLogin login(lista, conexao);
    QVERIFY(login.ListarBancos());
    QCOMPARE(login.Confirmar(tdb.nome(), "admin", "errada"), TAcessoLogin::SenhaIncorreta);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toInt(), int(TotasAtualizacoes().size()) - 1);
    // Nothing else was written for a user who did not log in.
    QCOMPARE(tdb.scalar("select ativourtautomatico from configuracao2").toBool(), false);
}

// Another workstation is upgrading the chosen database: a user who gives up waiting is not
// logged in on the half-upgraded schema, and the login window stays for another try.
void TstLogin::desistirDeEsperarOutraEstacao()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, QString(), 2));
    escreverIni(iniDoCluster(tdb.nome()));
    {
        QSqlDatabase outra = tdb.abrirOutraConexao(QStringLiteral("outra_estacao"));
        std::optional<TravaSessao> trava(std::in_place, outra, ChaveTrava::AtualizacaoBanco, TravaSessao::Esperar);
        TDMListaBancos lista;
        TDMConexao conexao;
        TAcessoLogin login(lista, conexao);
        QVERIFY(login.ListarBancos());
        QTimer::singleShot(0, [] {
            if (TFStatusAtualizacao *j = TFStatusAtualizacao::Aberta())
                j->BtnDesistir->click();
        });
        QCOMPARE(login.Confirmar(tdb.nome(), "admin", "segredo"), TAcessoLogin::AtualizacaoInterrompida);
        QCOMPARE(conexao.CodFuncionarioLogado, 0);
        QCOMPARE(m_aberturasEmitente, 0);
        QCOMPARE(tdb.scalar("select versaobanco from configuracao").toInt(), 2);
        QVERIFY(m_prompts->alertas.isEmpty());
        trava.reset();
        outra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
}

// The server refuses a script of the upgrade (here its function): the login says so, in
// Portuguese with the server's reason, and does not open on a schema that lacks what the time
// sheet needs; the script is not recorded, so once the cause is gone the next login applies it.
void TstLogin::atualizacaoRecusadaNaoAbre()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    const QList<TScriptBanco> programa = TotasAtualizacoes();
    int funcao = 0;
    while (funcao < programa.size() && programa.at(funcao).Nome != "0029_banco_de_horas_no_dia.sql")
        ++funcao;
    QVERIFY(funcao < programa.size());
    QVERIFY(prepararEmpresa(tdb, "EMPRESA DESATUALIZADA", funcao - 1));
    tdb.exec("create function recusa_funcao() returns event_trigger language plpgsql as $$ begin "
             "raise exception 'criação de funções recusada neste servidor'; end $$");
    tdb.exec("create event trigger recusa_funcao on ddl_command_start when tag in ('CREATE FUNCTION') "
             "execute function recusa_funcao()");
    escreverIni(iniDoCluster(tdb.nome()));
    TDMListaBancos lista;
    TDMConexao conexao;
    TFLogin janela(lista, conexao);
    QSignalSpy fim(&janela, &QDialog::finished);
    janela.open();
    QTRY_VERIFY(janela.DBLookupComboBox1->count() > 0);
    janela.EdtUsuario->setText("admin");
    janela.EdtSenha->setText("segredo");
    QTest::mouseClick(janela.BtnConfirmar, Qt::LeftButton);
    QCOMPARE(m_prompts->alertas.size(), 1);
    const QString texto = m_prompts->ultimo();
    QVERIFY2(texto.startsWith("O banco de dados não foi atualizado para esta versão do sistema, que por isso não "
                              "será aberto."), qPrintable(texto));
    QVERIFY2(texto.contains("O script de atualização \"0029_banco_de_horas_no_dia.sql\" não pôde ser aplicado; "
                            "nada dele foi gravado. Mensagem do servidor: criação de funções recusada neste "
                            "servidor"), qPrintable(texto));
    QVERIFY(fim.isEmpty());
    QVERIFY(janela.isVisible());
    QCOMPARE(conexao.CodFuncionarioLogado, 0);
    QCOMPARE(m_aberturasEmitente, 0);
    QCOMPARE(tdb.scalar("select count(*) from scriptaplicado where nome = '0029_banco_de_horas_no_dia.sql'").toInt(), 0);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toInt(), funcao - 1);
    QVERIFY(tdb.scalar("select to_regprocedure('banco_de_horas_no_dia(integer, date)') is null").toBool());

    // The cause gone, the same login goes through and the upgrade lands.
    tdb.exec("drop event trigger recusa_funcao");
    m_prompts->limpar();
    QTest::mouseClick(janela.BtnConfirmar, Qt::LeftButton);
    QCOMPARE(fim.size(), 1);
    QCOMPARE(fim.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(m_prompts->alertas.size(), 0);
    QVERIFY(tdb.scalar("select to_regprocedure('banco_de_horas_no_dia(integer, date)') is not null").toBool());
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toInt(), int(programa.size()) - 1);
}

// A station whose role does not own the schema meets a script it may not apply: the window says
// that the owner must update the database once and that nothing was changed, and waits as for
// another station's upgrade; given up, the login window stays with nothing changed and no other
// message. Once the owner has applied it, the same login goes through.
void TstLogin::atualizacaoPeloDono()
{
    PRX_REQUIRE_DB();
    const QString papel = "prx_estacao_login";
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    const int ultimo = int(TotasAtualizacoes().size()) - 1;
    QVERIFY(prepararEmpresa(tdb, "EMPRESA DO DONO", ultimo - 1));
    tdb.concederAEstacao(papel);
    escreverIni(iniDoCluster(tdb.nome(), QString(), papel));
    TDMListaBancos lista;
    TDMConexao conexao;
    TFLogin janela(lista, conexao);
    QSignalSpy fim(&janela, &QDialog::finished);
    janela.open();
    QTRY_VERIFY(janela.DBLookupComboBox1->count() > 0);
    janela.DBLookupComboBox1->setCurrentIndex(lista.LinhaDoBanco(tdb.nome()));
    janela.EdtUsuario->setText("admin");
    janela.EdtSenha->setText("segredo");
    QString cabecalho, titulo, estado;
    bool botao = false;
    // Once the window waits (its button shown): what it says, then "Desistir".
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        TFStatusAtualizacao *j = TFStatusAtualizacao::Aberta();
        if (!j || !j->isVisible() || !j->BtnDesistir->isVisible())
            return;
        vigia.stop();
        cabecalho = j->Label1->text();
        titulo = j->LbMotivo->text();
        estado = j->LbStatus->text();
        botao = true;
        j->grab().save(QDir::temp().filePath("prx-atualizacao-pelo-dono.png"));
        QTest::mouseClick(j->BtnDesistir, Qt::LeftButton);
    });
    vigia.start(0);
    QTest::mouseClick(janela.BtnConfirmar, Qt::LeftButton);
    vigia.stop();
    // Nothing is being done meanwhile: the caption says whom the station waits for.
    QCOMPARE(cabecalho, QString("Aguardando o Dono do Banco de Dados."));
    QCOMPARE(titulo, TextoAtualizacaoPeloDono("postgres", papel));
    QVERIFY(titulo.contains("Nada foi alterado."));
    QCOMPARE(estado, QString("Aguardando a atualização pelo dono do banco de dados"));
    QVERIFY(botao);
    QVERIFY(m_prompts->alertas.isEmpty());
    QVERIFY(fim.isEmpty());
    QVERIFY(janela.isVisible());
    QCOMPARE(conexao.CodFuncionarioLogado, 0);
    QCOMPARE(tdb.scalar("select versaobanco from configuracao").toInt(), ultimo - 1);

    // The owner applies it; the station's same login goes through.
    TDMAtualizacao dono;
    QVERIFY(dono.AtualizarBanco(tdb.db()));
    QTest::mouseClick(janela.BtnConfirmar, Qt::LeftButton);
    QCOMPARE(fim.size(), 1);
    QCOMPARE(fim.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(m_prompts->alertas.isEmpty());
    QCOMPARE(conexao.DBPostgres().userName(), papel);
}

void TstLogin::regrasReforma_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<bool>("automaticoAntes");
    QTest::addColumn<bool>("regrasAntes");
    QTest::addColumn<bool>("automaticoDepois");
    QTest::addColumn<bool>("regrasDepois");
    QTest::newRow("antes de 2026") << QDate(2025, 12, 31) << false << false << false << false;
    QTest::newRow("primeiro dia") << QDate(2026, 1, 1) << false << false << true << true;
    QTest::newRow("usuario desligou") << QDate(2026, 3, 1) << true << false << true << false;
    QTest::newRow("ja ligadas") << QDate(2026, 3, 1) << false << true << false << true;
}

void TstLogin::regrasReforma()
{
    PRX_REQUIRE_DB();
    QFETCH(QDate, hoje);
    QFETCH(bool, automaticoAntes);
    QFETCH(bool, regrasAntes);
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, QString(), 2));
    ExecutarConsulta(tdb.db(), "update configuracao2 set ativourtautomatico = ?, ativaregrasreforma = ?",
                     {automaticoAntes, regrasAntes});
    QVERIFY(AbrirConexaoPrincipal(tdb));
    TDMConexao conexao;
    conexao.AtivarRegrasReforma(hoje);
    QTEST(tdb.scalar("select ativourtautomatico from configuracao2").toBool(), "automaticoDepois");
    QTEST(tdb.scalar("select ativaregrasreforma from configuracao2").toBool(), "regrasDepois");
}

void TstLogin::loginAutomatico()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, "EMPRESA AUTOMATICA"));
    escreverIni(iniDoCluster(tdb.nome(), "usuario=admin\nsenha=segredo\n"));
    TDMListaBancos lista;
    TDMConexao conexao;
    TFLogin janela(lista, conexao);
    janela.Timer1->setInterval(10);
    QSignalSpy fim(&janela, &QDialog::finished);
    janela.open();
    QVERIFY(fim.wait(20000));
    QCOMPARE(fim.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(janela.BancoEscolhido(), tdb.nome());
    QCOMPARE(conexao.NomeFuncionarioLogado, QString("ADMINISTRADOR"));
    QCOMPARE(conexao.TabEmitente.value("razaosocial").toString(), QString("EMPRESA AUTOMATICA"));
    QCOMPARE(m_aberturasEmitente, 0);
    QVERIFY(!janela.Timer1->isActive());
}

void TstLogin::semLoginAutomaticoSoComUsuario()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, "EMPRESA"));
    escreverIni(iniDoCluster(tdb.nome(), "usuario=admin\n"));
    TDMListaBancos lista;
    TDMConexao conexao;
    TFLogin janela(lista, conexao);
    QSignalSpy fim(&janela, &QDialog::finished);
    janela.open();
    QTRY_VERIFY(janela.DBLookupComboBox1->count() > 0);
    QVERIFY(!janela.Timer1->isActive());
    QCOMPARE(janela.BancoEscolhido(), tdb.nome());
    // Wrong password by hand: the fields are emptied and the window stays.
    janela.EdtUsuario->setText("admin");
    janela.EdtSenha->setText("nao");
    QTest::mouseClick(janela.BtnConfirmar, Qt::LeftButton);
    QVERIFY(janela.isVisible());
    QVERIFY(janela.EdtUsuario->text().isEmpty() && janela.EdtSenha->text().isEmpty());
    QTest::mouseClick(janela.BtnCancelar, Qt::LeftButton);
    QCOMPARE(fim.size(), 1);
    QCOMPARE(fim.first().first().toInt(), int(QDialog::Rejected));
}

void TstLogin::enterAteConfirmar()
{
    PRX_REQUIRE_DB();
    TestDatabase tdb;
    QVERIFY(tdb.ok());
    QVERIFY(prepararEmpresa(tdb, "EMPRESA"));
    escreverIni(iniDoCluster(tdb.nome()));
    TDMListaBancos lista;
    TDMConexao conexao;
    TFLogin janela(lista, conexao);
    QSignalSpy fim(&janela, &QDialog::finished);
    janela.open();
    QTRY_VERIFY(janela.DBLookupComboBox1->count() > 0);
    // Enter moves from the company to the user and the password; from the password it logs in.
    janela.DBLookupComboBox1->setFocus();
    QTest::keyClick(janela.DBLookupComboBox1, Qt::Key_Return);
    QCOMPARE(janela.focusWidget(), janela.EdtUsuario);
    janela.EdtUsuario->setText("admin");
    QTest::keyClick(janela.EdtUsuario, Qt::Key_Return);
    QCOMPARE(janela.focusWidget(), janela.EdtSenha);
    QVERIFY(fim.isEmpty());
    janela.EdtSenha->setText("segredo");
    QTest::keyClick(janela.EdtSenha, Qt::Key_Return);
    QCOMPARE(fim.size(), 1);
    QCOMPARE(fim.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(conexao.NomeFuncionarioLogado, QString("ADMINISTRADOR"));
}

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
