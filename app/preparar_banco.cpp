// Prepares a company database on a local server for a first start: creates the database,
// applies the first schema scripts through the program's own upgrade, creates one
// administrator with a generated password and writes arquivo.ini in the data folder.
//
//   prontivexrep-preparar --pasta-dados
//   prontivexrep-preparar --host H --porta P --login L --banco NOME [--usuario admin] [--demo]
// --demo (run.sh, on a cluster it has just created): all scripts and a demo company, only on a
// database this run created.
// The database password comes from the environment (PRX_SENHA_BANCO), never the command line.

#include "app/empresademo.h"
#include "core/base/erros.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/dados/travas.h"
#include "core/base/datafolder.h"
#include "shell/atualizacao.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVariant>

#include <cstdio>

namespace {

// Scripts 0 to 2 hold the settings, the employer and the users: enough for the login to list
// the database and check the administrator. The rest runs at the first login, with its window.
constexpr int UltimoScriptBase = 2;

QString gerarSenha()
{
    static const char alfabeto[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString s;
    for (int i = 0; i < 12; ++i)
        s += QLatin1Char(alfabeto[QRandomGenerator::system()->bounded(int(sizeof(alfabeto) - 1))]);
    return s;
}

QSqlDatabase abrir(const QString &nome, const QString &host, int porta, const QString &login,
                   const QString &senha, const QString &banco)
{
    QSqlDatabase db = NovaConexaoPostgres(nome);
    db.setHostName(host);
    db.setPort(porta);
    db.setUserName(login);
    db.setPassword(senha);
    db.setDatabaseName(banco);
    // The scripts' and the demo's "IF EXISTS" notices would land on the terminal of run.sh.
    if (db.open()) {
        try {
            ExecutarComando(db, QStringLiteral("set client_min_messages = warning"));
        } catch (const ErroPrx &e) {
            // Only the notices stay on: the preparation goes on and reports its own failures.
            fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        }
    }
    return db;
}

int falhar(const QString &texto)
{
    fprintf(stderr, "%s\n", qPrintable(texto));
    return 1;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("prontivexrep-preparar"));
    QCommandLineParser p;
    p.addOption({QStringLiteral("pasta-dados"), QStringLiteral("Mostra a pasta de dados.")});
    p.addOption({QStringLiteral("host"), QStringLiteral("Servidor."), QStringLiteral("host"), QStringLiteral("127.0.0.1")});
    p.addOption({QStringLiteral("porta"), QStringLiteral("Porta."), QStringLiteral("porta"), QStringLiteral("5432")});
    p.addOption({QStringLiteral("login"), QStringLiteral("Usuário do banco."), QStringLiteral("login"), QStringLiteral("postgres")});
    p.addOption({QStringLiteral("banco"), QStringLiteral("Banco da empresa."), QStringLiteral("banco"), QStringLiteral("prontivex")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Administrador."), QStringLiteral("usuario"), QStringLiteral("admin")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("Cria uma empresa de demonstração num banco novo.")});
    p.process(app);

    if (p.isSet(QStringLiteral("pasta-dados"))) {
        printf("%s\n", qPrintable(PastaDados()));
        return 0;
    }

    const QString host = p.value(QStringLiteral("host"));
    const int porta = p.value(QStringLiteral("porta")).toInt();
    const QString login = p.value(QStringLiteral("login"));
    const QString banco = p.value(QStringLiteral("banco"));
    const QString usuario = p.value(QStringLiteral("usuario"));
    const QString senhaBanco = qEnvironmentVariable("PRX_SENHA_BANCO");
    bool demo = p.isSet(QStringLiteral("demo"));
    // The name goes into CREATE DATABASE, where no value can be bound.
    if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$")).match(banco).hasMatch())
        return falhar(QStringLiteral("Nome de banco inválido: %1").arg(banco));

    const QString ini = CaminhoDados(QStringLiteral("arquivo.ini"));
    if (QFile::exists(ini))
        return falhar(QStringLiteral("%1 já existe.").arg(ini));

    // Preparations of one server take turns from the first look at it to the administrator:
    // started together on a new database, one creates it and its administrator, and the others
    // find both. The lock lives on the maintenance database, which every preparation reaches.
    QSqlDatabase adm = abrir(QStringLiteral("adm"), host, porta, login, senhaBanco, QStringLiteral("postgres"));
    if (!adm.isOpen())
        return falhar(adm.lastError().text());
    QString senhaAdmin;
    try {
        TravaSessao vez(adm, ChaveTrava::PreparacaoBanco, TravaSessao::Esperar);
        const bool existe =
            ExecutarConsulta(adm, QStringLiteral("select 1 from pg_database where datname = ?"), {banco}).next();
        // The name was checked above: letters, digits and "_" only.
        if (!existe)
            ExecutarComando(adm, QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(banco));
        else
            printf("O banco de dados \"%s\" já existe: ele é usado como está.\n", qPrintable(banco));
        // Never on a database someone already had.
        demo = demo && !existe;

        QSqlDatabase db = abrir(QStringLiteral("empresa"), host, porta, login, senhaBanco, banco);
        if (!db.isOpen())
            return falhar(db.lastError().text());
        TDMAtualizacao dm;
        bool avisado = false;
        dm.AguardarOutraEstacao = [&avisado] {
            if (!avisado)
                fprintf(stderr, "Outra estação está atualizando o banco de dados; aguardando que ela termine.\n");
            avisado = true;
            return true;
        };
        if (!dm.AtualizarBanco(db, demo ? -1 : UltimoScriptBase))
            return falhar(QStringLiteral("Falha ao criar as tabelas básicas: %1").arg(dm.Falha()));
        if (demo) {
            QTemporaryDir pasta;
            const TEmpresaDemo e = CriarEmpresaDemo(db, QDate::currentDate(), pasta.path());
            printf("Empresa de demonstração criada: %s, %lld funcionários, %d marcações.\n",
                   qPrintable(e.RazaoSocial), qlonglong(e.Funcionarios.size()), e.Marcacoes);
        }
        bool temAdministrador = true;
        {
            // Freed before the connection closes, or the driver complains on the console.
            QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select count(*) from funcionario where administrador"));
            temAdministrador = q.next() && q.value(0).toInt() > 0;
        }
        if (!temAdministrador) {
            senhaAdmin = gerarSenha();
            ExecutarConsulta(db,
                             QStringLiteral("insert into funcionario (nome, usuario, senha, administrador, inativo)"
                                            " values (?, ?, ?, true, false)"),
                             {QStringLiteral("ADMINISTRADOR"), usuario, senhaAdmin});
        } else {
            printf("O banco de dados \"%s\" já tem um administrador: entre com o usuário e a senha mostrados quando "
                   "ele foi criado.\n",
                   qPrintable(banco));
        }
        db.close();
    } catch (...) {
        return falhar(TextoExcecaoAtual());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("empresa"));

    // It holds passwords: owner-only from its first byte, and never a file someone else put there.
    QFile f(ini);
    if (!AbrirArquivoPrivado(f, QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
        return falhar(QStringLiteral("Não foi possível gravar %1.").arg(ini));
    QTextStream out(&f);
    out << "[bd]\n"
        << "host=" << host << "\n"
        << "nome=" << banco << "\n";
    if (!senhaAdmin.isEmpty())
        out << "usuario=" << usuario << "\n"
            << "senha=" << senhaAdmin << "\n";
    out << "\n[dadosbanco]\n"
        << "login=" << login << "\n"
        << "senha=" << senhaBanco << "\n"
        << "porta=" << porta << "\n";
    f.close();

    if (!senhaAdmin.isEmpty())
        printf("Administrador criado: usuário \"%s\", senha \"%s\"\n", qPrintable(usuario), qPrintable(senhaAdmin));
    return 0;
}
