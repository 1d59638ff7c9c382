/*
 * Runs the prontivexrep-preparar tool as a child process against the test PostgreSQL cluster and
 * checks everything it leaves behind: its exit code, console text, the arquivo.ini in its home
 * folder and the database it prepares. Every run goes through iniciar, which points PRONTIVEX_HOME
 * at a temporary directory, so each case sees only the files its own run wrote. primeiraPartida
 * then logs in through the shell's login classes inside this process, variasAoMesmoTempo holds the
 * preparation lock so four runs collide, and empresaDemo reads the demo company's rows. Each case
 * that needs a database drops it by name before starting and drops it with force at the end.
 */
#include "common/prompts.h"
#include "common/sqlteste.h"
#include "common/testdb.h"
#include "core/base/documentos.h"
#include "core/dados/consultasql.h"
#include "core/dados/travas.h"
#include "shell/atualizacao.h"
#include "shell/conexao.h"
#include "shell/listabancos.h"
#include "shell/funcoesuteis.h"
#include "shell/acessologin.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The first-start tool that run.sh calls: the database it prepares must be listed by the login
// and accept the administrator it printed.
class TstPreparar : public QObject
{
    Q_OBJECT
private slots:
    void primeiraPartida();
    void nomeDeBancoInvalido();
    void variasAoMesmoTempo();
    void empresaDemo();
};

namespace {

// Starts the tool without waiting for it, and the caller owns the returned process.
// PRX_SENHA_BANCO is overridden with an empty value instead of being inherited from the test's own
// environment.
QProcess *iniciar(const QStringList &args, const QString &home)
{
    auto *p = new QProcess();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PRONTIVEX_HOME", home);
    env.insert("PRX_SENHA_BANCO", "");
    p->setProcessEnvironment(env);
    // PRX_BINARY_DIR is a compile-time string macro, joined to the literal so the path to the
    // built tool is fixed when the test is compiled.
    p->start(QStringLiteral(PRX_BINARY_DIR "/app/prontivexrep-preparar"), args);
    return p;
}

// Blocks for up to 60 seconds while the tool runs, then hands back the process so the caller can
// read its exit code and output.
QProcess *rodar(const QStringList &args, const QString &home)
{
    QProcess *p = iniciar(args, home);
    p->waitForFinished(60000);
    return p;
}

}

void TstPreparar::primeiraPartida()
{
    PRX_REQUIRE_DB();
    QTemporaryDir home;
    // Putting the PID in the name keeps two runs of this test on one cluster from using the same
    // database, and the drop clears one left behind by an aborted earlier run.
    const QString banco = QString("t_preparar_%1").arg(QCoreApplication::applicationPid());
    TestDatabase::executarAdmin("drop database if exists " + banco);
    const QStringList args{"--host", TestDatabase::host(), "--porta", QString::number(TestDatabase::porta()),
                           "--login", TestDatabase::usuario(), "--banco", banco};
    std::unique_ptr<QProcess> p(rodar(args, home.path()));
    QCOMPARE(p->exitCode(), 0);
    // Nothing on the console but what it says to the user: no driver complaint.
    const QString erros = QString::fromUtf8(p->readAllStandardError());
    // A driver message printed to stderr would contain "Unable to"; when the check fails, the
    // whole stderr is shown.
    QVERIFY2(!erros.contains("Unable to"), qPrintable(erros));
    const QString saida = QString::fromUtf8(p->readAllStandardOutput());
    // Captures the text between the quotes after `senha `, which is the administrator password the
    // tool printed for the user.
    const QRegularExpressionMatch m = QRegularExpression("senha \"([^\"]+)\"").match(saida);
    QVERIFY2(m.hasMatch(), qPrintable(saida));
    const QString senha = m.captured(1);
    QVERIFY(senha.size() >= 12);

    const QString ini = home.filePath("arquivo.ini");
    // Masking with both read bits and comparing to an empty set requires that neither the group
    // nor others can read the file holding the password.
    QCOMPARE(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The trailing newline anchors each value, so a longer user name or password that merely
    // starts with the expected text fails the check.
    QVERIFY(texto.contains("usuario=admin\n"));
    QVERIFY(texto.contains("senha=" + senha + "\n"));

    {
        // Points this process at the same home folder the tool wrote into, so the login below
        // works from its arquivo.ini.
        qputenv("PRONTIVEX_HOME", home.path().toLocal8Bit());
        PromptRecorder prompts;
        int aberturas = 0;
        DefinirAberturaEmitente([&] { ++aberturas; });
        TDMListaBancos lista;
        TDMConexao conexao;
        TAcessoLogin login(lista, conexao);
        QVERIFY(login.ListarBancos());
        QVERIFY(login.LoginAutomatico());
        const int linha = login.LinhaPreSelecionada();
        QVERIFY(linha >= 0);
        // A freshly prepared database has no emitente yet, so the pre-selected row carries the
        // placeholder company name.
        QCOMPARE(lista.Empresa(linha), QString("CADASTRAR EMITENTE"));
        // Logs in with the user and password that the login read from arquivo.ini, so this passes
        // only if the printed administrator really exists.
        QCOMPARE(login.Confirmar(banco, login.usuarioini, login.senhaini), TAcessoLogin::LoginOk);
        QCOMPARE(aberturas, 1);
        // The schema must have gone through every update: with N updates the stored version is N -
        // 1, the index of the last one.
        QCOMPARE(EscalarTeste(conexao.DBPostgres(), "select versaobanco from configuracao").toInt(),
                 int(TotasAtualizacoes().size()) - 1);
        DefinirAberturaEmitente({});
        conexao.DBPostgres().close();
    }
    // The connection is removed only after the block, once no QSqlDatabase handle to it remains,
    // because Qt warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(TDMConexao::NomeConexao);

    // A second run never overwrites an existing arquivo.ini.
    p.reset(rodar(args, home.path()));
    // The home folder already holds an arquivo.ini, so a second run with the same arguments must
    // fail rather than replace it.
    QVERIFY(p->exitCode() != 0);
    // `with (force)` ends any session still attached to the test database so that the drop can go
    // through.
    QVERIFY(TestDatabase::executarAdmin("drop database if exists " + banco + " with (force)"));
}

void TstPreparar::nomeDeBancoInvalido()
{
    QTemporaryDir home;
    // Port 1 leaves no server to reach, so the expected message has to come from the check on the
    // name itself. The name carries a second SQL statement after a semicolon.
    std::unique_ptr<QProcess> p(rodar({"--host", "127.0.0.1", "--porta", "1", "--banco", "x; drop database y"}, home.path()));
    QVERIFY(p->exitCode() != 0);
    QVERIFY(QString::fromUtf8(p->readAllStandardError()).contains("Nome de banco inválido"));
    // A refused name must not leave a half-written arquivo.ini in the home folder.
    QVERIFY(!QFile::exists(home.filePath("arquivo.ini")));
}

// Four first set-ups started together on a new database: one creates the database and its
// administrator, the others wait their turn and are told both exist.
void TstPreparar::variasAoMesmoTempo()
{
    PRX_REQUIRE_DB();
    const QString banco = QString("t_corrida_%1").arg(QCoreApplication::applicationPid());
    TestDatabase::executarAdmin("drop database if exists " + banco);
    const QStringList args{"--host", TestDatabase::host(), "--porta", QString::number(TestDatabase::porta()),
                           "--login", TestDatabase::usuario(), "--banco", banco};
    {
        // The test holds the preparations' turn until all four wait for it: then they start
        // together.
        QSqlDatabase adm = QSqlDatabase::addDatabase("QPSQL", "vez");
        adm.setHostName(TestDatabase::host());
        adm.setPort(TestDatabase::porta());
        adm.setUserName(TestDatabase::usuario());
        adm.setDatabaseName("postgres");
        QVERIFY(adm.open());
        // Wrapping the lock in std::optional lets it be released at a chosen moment with reset()
        // instead of at the end of the block.
        std::optional<TravaSessao> vez(std::in_place, adm, ChaveTrava::PreparacaoBanco, TravaSessao::Esperar);
        QTemporaryDir homes[4];
        std::unique_ptr<QProcess> processos[4];
        for (int i = 0; i < 4; ++i)
            processos[i].reset(iniciar(args, homes[i].path()));
        // Counts the requests still waiting on the preparation key in the postgres database.
        // objsubid 1 marks a lock taken with a single bigint key, and PostgreSQL stores that key's
        // low 32 bits in objid.
        const auto esperando = [&] {
            return EscalarTeste(adm, "select count(*) from pg_locks where locktype = 'advisory' and not granted and "
                                     "database = (select oid from pg_database where datname = 'postgres') and "
                                     "objid = ? and objsubid = 1",
                                {qint64(ChaveTrava::PreparacaoBanco)})
                .toInt();
        };
        // Polls for up to 60 seconds until all four tools are blocked on the lock, which proves
        // they were all started before any of them could go ahead.
        QTRY_COMPARE_WITH_TIMEOUT(esperando(), 4, 60000);
        // Releasing the lock lets the four tools go ahead, each taking its turn.
        vez.reset();
        int criou = 0;
        for (int i = 0; i < 4; ++i) {
            QProcess &p = *processos[i];
            // The timeout is longer than rodar's 60 seconds because the four tools finish one
            // after another.
            QVERIFY(p.waitForFinished(120000));
            const QString saida = QString::fromUtf8(p.readAllStandardOutput());
            const QString erros = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitCode() == 0, qPrintable(erros));
            // A "duplicate" in stderr would mean two runs tried to create the same database or
            // administrator rows.
            QVERIFY2(!erros.contains("duplicate"), qPrintable(erros));
            QFile ini(homes[i].filePath("arquivo.ini"));
            QVERIFY(ini.open(QIODevice::ReadOnly));
            // Only the run that created the administrator may write its credentials into its own
            // arquivo.ini.
            const bool temSenha = ini.readAll().contains("usuario=admin");
            if (saida.contains("Administrador criado")) {
                ++criou;
                QVERIFY(temSenha);
            } else {
                QVERIFY2(saida.contains(QString("O banco de dados \"%1\" já existe").arg(banco))
                             && saida.contains("já tem um administrador"),
                         qPrintable(saida));
                QVERIFY(!temSenha);
            }
        }
        // Exactly one of the four reports creating the administrator. The other three must report
        // both the existing database and the existing administrator.
        QCOMPARE(criou, 1);
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "corrida");
        db.setHostName(TestDatabase::host());
        db.setPort(TestDatabase::porta());
        db.setUserName(TestDatabase::usuario());
        db.setDatabaseName(banco);
        QVERIFY(db.open());
        // The database itself must hold a single administrator, whatever the tools printed.
        QCOMPARE(EscalarTeste(db, "select count(*) from funcionario where administrador").toInt(), 1);
        db.close();
        adm.close();
    }
    QSqlDatabase::removeDatabase("corrida");
    // Both connections were closed inside the block, so they can be removed here without Qt's
    // still-in-use warning.
    QSqlDatabase::removeDatabase("vez");
    QVERIFY(TestDatabase::executarAdmin("drop database if exists " + banco + " with (force)"));
}

namespace {

// Checks a PIS by its last digit: the first ten digits are weighted 3,2,9,8,7,6,5,4,3,2 and the
// check digit is 11 minus the sum mod 11, with results 10 and 11 counting as 0. For "12345678900"
// the weighted sum is 231, 231 mod 11 is 0, 11 - 0 = 11 counts as 0, and the number is valid.
bool pisValido(const QString &pis)
{
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (pis.size() != 11)
        return false;
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += pis.at(i).digitValue() * pesos[i];
    const int dv = 11 - soma % 11;
    return pis.at(10).digitValue() == (dv >= 10 ? 0 : dv);
}

// Returns every row as a list of its column values, and an empty list when there are no rows.
// Callers use value(0).value(0), which gives an invalid QVariant (toInt 0) on an empty result
// instead of crashing.
QList<QVariantList> linhas(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = ExecutarComando(db, sql);
    QList<QVariantList> r;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < q.record().count(); ++i)
            l << q.value(i);
        r << l;
    }
    return r;
}

}

// run.sh's first start on a new cluster: a company to try everything on, its punches put in
// by the AFD import; a database that already existed is left as it was.
void TstPreparar::empresaDemo()
{
    PRX_REQUIRE_DB();
    QTemporaryDir home;
    const QString banco = QString("t_demo_%1").arg(QCoreApplication::applicationPid());
    TestDatabase::executarAdmin("drop database if exists " + banco);
    const QStringList args{"--host", TestDatabase::host(), "--porta", QString::number(TestDatabase::porta()),
                           "--login", TestDatabase::usuario(), "--banco", banco, "--demo"};
    std::unique_ptr<QProcess> p(rodar(args, home.path()));
    QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    // The printed administrator password shows that the normal first-start output is still there
    // when --demo is given.
    QVERIFY(QString::fromUtf8(p->readAllStandardOutput()).contains("senha \""));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "demo");
        db.setHostName(TestDatabase::host());
        db.setPort(TestDatabase::porta());
        db.setUserName(TestDatabase::usuario());
        db.setDatabaseName(banco);
        QVERIFY(db.open());

        // What the login shows in place of "CADASTRAR EMITENTE".
        auto emitente = linhas(db, "select razaosocial, cnpjcpf, c.nomecidade from emitente e"
                                   " join cidade c using (codcidade) order by codemitente");
        QCOMPARE(emitente.size(), 1);
        QVERIFY(!emitente[0][0].toString().isEmpty());
        // ValidarCNPJ returns an empty message for a CNPJ it accepts, and the same applies to
        // ValidarCPF below.
        QCOMPARE(ValidarCNPJ(emitente[0][1].toString()), QString());
        QCOMPARE(emitente[0][2].toString(), QString("SÃO PAULO"));

        auto versao = linhas(db, "select versaobanco from configuracao");
        QCOMPARE(versao.value(0).value(0).toInt(), int(TotasAtualizacoes().size()) - 1);

        auto horario = linhas(db, "select segunda, segundaent1, segundasai2, segundachcan, sextachcan, sabado,"
                                  " sabadoent1 is null, domingo from rephorario");
        QCOMPARE(horario.size(), 1);
        // Monday 08:00 to 17:00 with an 08:00 daily load on Monday and Friday. Saturday is off
        // with no entry time, and Sunday is off.
        QCOMPARE(horario[0], (QVariantList{true, "08:00", "17:00", "08:00", "08:00", false, true, false}));

        auto func = linhas(db, "select f.nome, f.pis, f.cpf, f.codrepcargo is not null, f.codrepdepartamento is not null,"
                               " f.codrepparametros is not null, v.codigonorep is not null,"
                               " (select count(*) from repfuncionariohorariovigencia h"
                               "   where h.codrepfuncionario = f.codrepfuncionario)"
                               " from repfuncionario f join vinculorepfuncionario v using (codrepfuncionario)"
                               " order by f.nome");
        QStringList nomes;
        for (const auto &f : func) {
            nomes << f[0].toString();
            QVERIFY2(pisValido(f[1].toString()), qPrintable(f[1].toString()));
            QCOMPARE(ValidarCPF(f[2].toString()), QString());
            // The remaining columns say the employee has a position, a department, parameters and
            // a clock link, plus exactly one schedule-validity row.
            QCOMPARE(f.mid(3), (QVariantList{true, true, true, true, 1}));
        }
        QCOMPARE(nomes, (QStringList{"ANA PAULA SOUZA", "BRUNO HENRIQUE LIMA", "CARLA MENDES ROCHA",
                                     "DIEGO ALVES PEREIRA", "ELISA FERREIRA COSTA"}));

        // Punches of the previous month only, every one on its employee, numbered without a gap.
        const QDate hoje = QDate::currentDate();
        // On the 15th of any month, inicio is the 1st of the month before and fim is that month's
        // last day, so month lengths and year turns follow QDate.
        const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        const QDate fim = inicio.addMonths(1).addDays(-1);
        auto geral = linhas(db, "select min(datamarcacao), max(datamarcacao), count(*), count(codrepfuncionario),"
                                " min(nsr), max(nsr), count(distinct nsr), (select ultimonsr from rep),"
                                " (select count(*) from repafdregistro1),"
                                " count(*) filter (where extract(isodow from datamarcacao) > 5)"
                                " from repafdregistro3");
        QVERIFY(geral[0][0].toDate() >= inicio);
        QVERIFY(geral[0][1].toDate() <= fim);
        const int total = geral[0][2].toInt();
        // At least 5 employees × 4 punches × 15 workdays, so a handful of punches would not pass.
        QVERIFY(total > 5 * 4 * 15);
        QCOMPARE(geral[0][3].toInt(), total);
        // With as many distinct NSRs as punches and max - min + 1 equal to the count, the NSRs run
        // without gaps or repeats, and the clock's ultimonsr must equal the highest.
        QCOMPARE(geral[0][5].toInt() - geral[0][4].toInt() + 1, total);
        QCOMPARE(geral[0][6].toInt(), total);
        QCOMPARE(geral[0][7].toInt(), geral[0][5].toInt());
        QCOMPARE(geral[0][8].toInt(), 1);
        // ISO weekdays 6 and 7 are Saturday and Sunday, so no punch may fall on a weekend.
        QCOMPARE(geral[0][9].toInt(), 0);

        // Per employee: days with punches and the days whose count is not four.
        auto porFunc = linhas(db, "select f.nome, count(distinct r.datamarcacao), count(*),"
                                  " string_agg(distinct case when n <> 4 then to_char(d, 'YYYY-MM-DD') end, ',')"
                                  " from repfuncionario f join repafdregistro3 r using (codrepfuncionario)"
                                  " join (select codrepfuncionario, datamarcacao as d, count(*) as n from repafdregistro3"
                                  "       group by 1, 2) x on x.codrepfuncionario = f.codrepfuncionario"
                                  "   and x.d = r.datamarcacao"
                                  " group by f.nome order by f.nome");
        QCOMPARE(porFunc.size(), 5);
        // The first row, ANA PAULA SOUZA, sets the day count that the others are measured against.
        const int dias = porFunc[0][1].toInt();
        QVERIFY(dias >= 18);
        for (const auto &f : porFunc) {
            const QString nome = f[0].toString();
            // With dias = 21: CARLA has 20 days and 80 punches, DIEGO has 21 days and 83 punches
            // with the one short day listed, and everyone else has 21 days, 84 punches and a null
            // list.
            QCOMPARE(f[1].toInt(), nome == "CARLA MENDES ROCHA" ? dias - 1 : dias);
            QCOMPARE(f[2].toInt(), nome == "CARLA MENDES ROCHA" ? 4 * (dias - 1)
                                   : nome == "DIEGO ALVES PEREIRA" ? 4 * dias - 1 : 4 * dias);
            QCOMPARE(f[3].isNull(), nome != "DIEGO ALVES PEREIRA");
        }
        // The absent day: a workday with punches of everyone else and none of hers.
        auto ausente = linhas(db, "select distinct r.datamarcacao from repafdregistro3 r where not exists ("
                                  " select 1 from repafdregistro3 c join repfuncionario f using (codrepfuncionario)"
                                  " where f.nome = 'CARLA MENDES ROCHA' and c.datamarcacao = r.datamarcacao)");
        // CARLA's only missing day is the single date on which nobody else is missing too.
        QCOMPARE(ausente.size(), 1);
        // Realistic times: arrivals around eight, some overtime, some lateness.
        auto horas = linhas(db, "select count(*) filter (where horamarcacao > '17:20'),"
                                " count(*) filter (where horamarcacao between '08:06' and '08:30'),"
                                " count(*) filter (where horamarcacao < '07:50' or horamarcacao > '19:00')"
                                " from repafdregistro3");
        QVERIFY(horas[0][0].toInt() > 0);
        QVERIFY(horas[0][1].toInt() > 0);
        // None before 07:50 or after 19:00, while the two counts above show that some lateness and
        // some overtime did happen.
        QCOMPARE(horas[0][2].toInt(), 0);
        // The first correction has reasons and justifications to choose, and the punch window
        // shows the totals it changes.
        QVERIFY(linhas(db, "select count(*) from repmotivo where motivo = 'ESQUECIMENTO'").value(0).value(0).toInt() == 1);
        QVERIFY(linhas(db, "select count(*) from repjustificativas where descricao = 'ATESTADO MÉDICO'").value(0).value(0).toInt()
                == 1);
        QVERIFY(linhas(db, "select count(*) from repmotivo").value(0).value(0).toInt() >= 3);
        QVERIFY(linhas(db, "select count(*) from repjustificativas").value(0).value(0).toInt() >= 3);
        // bool_and is true only when every repconfiguracao row has the flag set.
        QCOMPARE(linhas(db, "select bool_and(gerenciarextrasefaltas) from repconfiguracao").value(0).value(0).toBool(), true);
        db.close();
    }
    QSqlDatabase::removeDatabase("demo");

    // On a database that already exists nothing is added.
    QTemporaryDir outro;
    // A fresh home folder, so the run is not refused for an existing arquivo.ini and reaches the
    // database that already exists.
    p.reset(rodar(args, outro.path()));
    QCOMPARE(p->exitCode(), 0);
    QVERIFY(!QString::fromUtf8(p->readAllStandardOutput()).contains("demonstração"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "demo2");
        db.setHostName(TestDatabase::host());
        db.setPort(TestDatabase::porta());
        db.setUserName(TestDatabase::usuario());
        db.setDatabaseName(banco);
        QVERIFY(db.open());
        // Still the five demo employees and one emitente, so nothing was inserted twice.
        QCOMPARE(linhas(db, "select count(*) from repfuncionario").value(0).value(0).toInt(), 5);
        QCOMPARE(linhas(db, "select count(*) from emitente").value(0).value(0).toInt(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase("demo2");
    QVERIFY(TestDatabase::executarAdmin("drop database if exists " + banco + " with (force)"));
}

QTEST_MAIN(TstPreparar)
#include "tst_preparar.moc"
