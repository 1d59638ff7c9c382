#include "common/prompts.h"
#include "common/testdb.h"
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
#include <QTemporaryDir>
#include <QTest>

// The first-start tool that run.sh calls: the database it prepares must be listed by the login
// and accept the administrator it printed.
class TstPreparar : public QObject
{
    Q_OBJECT
private slots:
    void primeiraPartida();
    void nomeDeBancoInvalido();
};

namespace {

QProcess *rodar(const QStringList &args, const QString &home)
{
    auto *p = new QProcess();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PRONTIVEX_HOME", home);
    env.insert("PRX_SENHA_BANCO", "");
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(PRX_BINARY_DIR "/app/prontivexrep-preparar"), args);
    p->waitForFinished(60000);
    return p;
}

}

void TstPreparar::primeiraPartida()
{
    PRX_REQUIRE_DB();
    QTemporaryDir home;
    const QString banco = QString("t_preparar_%1").arg(QCoreApplication::applicationPid());
    TestDatabase::executarAdmin("drop database if exists " + banco);
    const QStringList args{"--host", TestDatabase::host(), "--porta", QString::number(TestDatabase::porta()),
                           "--login", TestDatabase::usuario(), "--banco", banco};
    std::unique_ptr<QProcess> p(rodar(args, home.path()));
    QCOMPARE(p->exitCode(), 0);
    const QString saida = QString::fromUtf8(p->readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("senha \"([^\"]+)\"").match(saida);
    QVERIFY2(m.hasMatch(), qPrintable(saida));
    const QString senha = m.captured(1);
    QVERIFY(senha.size() >= 12);

    const QString ini = home.filePath("arquivo.ini");
    QCOMPARE(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY(texto.contains("usuario=admin\n"));
    QVERIFY(texto.contains("senha=" + senha + "\n"));

    {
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
        QCOMPARE(lista.Empresa(linha), QString("CADASTRAR EMITENTE"));
        QCOMPARE(login.Confirmar(banco, login.usuarioini, login.senhaini), TAcessoLogin::LoginOk);
        QCOMPARE(aberturas, 1);
        QSqlQuery q(conexao.DBPostgres());
        QVERIFY(q.exec("select versaobanco from configuracao") && q.next());
        QCOMPARE(q.value(0).toInt(), int(TotasAtualizacoes().size()) - 1);
        DefinirAberturaEmitente({});
        conexao.DBPostgres().close();
    }
    QSqlDatabase::removeDatabase(TDMConexao::NomeConexao);

    // A second run never overwrites an existing arquivo.ini.
    p.reset(rodar(args, home.path()));
    QVERIFY(p->exitCode() != 0);
    QVERIFY(TestDatabase::executarAdmin("drop database if exists " + banco + " with (force)"));
}

void TstPreparar::nomeDeBancoInvalido()
{
    QTemporaryDir home;
    std::unique_ptr<QProcess> p(rodar({"--host", "127.0.0.1", "--porta", "1", "--banco", "x; drop database y"}, home.path()));
    QVERIFY(p->exitCode() != 0);
    QVERIFY(QString::fromUtf8(p->readAllStandardError()).contains("Nome de banco inválido"));
    QVERIFY(!QFile::exists(home.filePath("arquivo.ini")));
}

QTEST_MAIN(TstPreparar)
#include "tst_preparar.moc"
