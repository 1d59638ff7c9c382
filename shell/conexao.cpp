#include "core/dados/conexao.h"
#include "shell/conexao.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"

#include <QSqlError>
#include <QVariant>

namespace {
TDMConexao *g_instancia = nullptr;
}

TDMConexao::TDMConexao(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMConexao"));
    g_instancia = this;
    DefinirFonteUsuarioLogado([this] { return TUsuarioSessao{CodFuncionarioLogado, NomeFuncionarioLogado}; });
    DefinirFonteConfiguracao([this](const QString &coluna) {
        return QConfiguracao.isEmpty() ? QVariant() : QConfiguracao.value(coluna);
    });
}

TDMConexao::~TDMConexao()
{
    if (g_instancia == this) {
        g_instancia = nullptr;
        DefinirFonteUsuarioLogado({});
        DefinirFonteConfiguracao({});
    }
}

TDMConexao *TDMConexao::instancia()
{
    return g_instancia;
}

QSqlDatabase TDMConexao::DBPostgres() const
{
    return QSqlDatabase::database(QString::fromLatin1(NomeConexao), false);
}

void TDMConexao::ConfigurarServidor(const QString &host, const QString &usuario, const QString &senha, int porta)
{
    const QString nome = QString::fromLatin1(NomeConexao);
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : NovaConexaoPostgres(nome);
    db.close();
    db.setHostName(host);
    db.setUserName(usuario);
    db.setPassword(senha);
    db.setPort(porta);
    db.setDatabaseName(QString());
    db.setConnectOptions(QStringLiteral("application_name=%1;connect_timeout=10").arg(QLatin1String(NomeAplicacao)));
}

bool TDMConexao::Conectar(const QString &banco)
{
    QSqlDatabase db = DBPostgres();
    if (!db.isValid()) {
        DBPostgresError(QStringLiteral("Conexão não configurada."));
        return false;
    }
    db.close();
    db.setDatabaseName(banco);
    if (db.open())
        return true;
    DBPostgresError(db.lastError().text());
    return false;
}

void TDMConexao::DBPostgresError(const QString &mensagem)
{
    GravarLogErroMostrar(QStringLiteral("Conexao Banco de Dados"),
                         QStringLiteral("Erro de Conexão com o Banco de Dados\r\n") + mensagem, true, true);
}

bool TDMConexao::AbrirFuncionarioLogado(const QString &usuario, const QString &senha)
{
    LimparFuncionarioLogado();
    QSqlQuery q(DBPostgres());
    q.prepare(QStringLiteral(
        "select codfuncionario, codcidade, nome as nomefuncionario, cpf, rg, logradouro, numero, complemento,"
        " bairro, cep, telefone as telefone01, celular as telefone02, email, datanascimento, usuario, senha,"
        " administrador, inativo, restauranteimprimirfechamentoembranco, alertacorrecaort"
        " from funcionario where usuario = :usuario and senha = :senha order by codfuncionario limit 1"));
    q.bindValue(QStringLiteral(":usuario"), usuario);
    q.bindValue(QStringLiteral(":senha"), senha);
    if (!q.exec()) {
        // The text of a failed statement never carries the bound values.
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("funcionario"),
                      QStringLiteral("QFuncionarioLogado"), q.lastError().text());
        return false;
    }
    if (!q.next())
        return false;
    QFuncionarioLogado = q.record();
    CodFuncionarioLogado = QFuncionarioLogado.value(QStringLiteral("codfuncionario")).toInt();
    NomeFuncionarioLogado = QFuncionarioLogado.value(QStringLiteral("nomefuncionario")).toString();
    return true;
}

void TDMConexao::LimparFuncionarioLogado()
{
    QFuncionarioLogado = QSqlRecord();
    CodFuncionarioLogado = 0;
    NomeFuncionarioLogado.clear();
}

QString TDMConexao::SqlTabEmitente()
{
    return QStringLiteral(
        "select e.*, v.crt, c.nomecidade, c.uf, c.codigomunicipio, r.nomeregime,"
        " 1058 as codpais, cast('BRASIL' as varchar(20)) as nomepais, cast('' as varchar(20)) as iest"
        " from emitente e"
        // Left joins: an employer whose city or regime is missing is still found, so the
        // employer window edits it instead of inserting a second one.
        " left join vcrtemitente v on v.codemitente = e.codemitente"
        " left join cidade c on c.codcidade = e.codcidade"
        " left join regimetributario r on r.codregime = e.codregime"
        " order by e.codemitente limit 1");
}

int TDMConexao::CodEmitente() const
{
    return TabEmitente.isEmpty() ? 0 : TabEmitente.value(QStringLiteral("codemitente")).toInt();
}

bool TDMConexao::AbrirTabEmitente()
{
    TabEmitente = QSqlRecord();
    try {
        TabEmitente = LerTabEmitente(DBPostgres());
    } catch (...) {
        return false;
    }
    return true;
}

QSqlRecord TDMConexao::LerTabEmitente(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(SqlTabEmitente()))
        Falhar(q.lastError().text());
    return q.next() ? q.record() : QSqlRecord();
}

TConfiguracaoBackup TDMConexao::LerConfiguracaoBackup(const QSqlDatabase &db)
{
    TConfiguracaoBackup c;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select copiasegurancaautomatica, naoefetuarcopia from configuracao "
                               "order by codconfiguracao limit 1")))
        Falhar(q.lastError().text());
    if (q.next()) {
        c.CopiaSegurancaAutomatica = q.value(0).toBool();
        c.NaoEfetuarCopia = q.value(1).toBool();
    }
    return c;
}

void TDMConexao::GravarHoraBackup(const QSqlDatabase &db, const QString &hora)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update configuracao set horabackup = :hora where codconfiguracao ="
                             " (select codconfiguracao from configuracao order by codconfiguracao limit 1)"));
    q.bindValue(QStringLiteral(":hora"), hora);
    if (!q.exec())
        Falhar(q.lastError().text());
}

void TDMConexao::RegistrarCopiaSeguranca(const QSqlDatabase &db, int codUsuario)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into copiadeseguranca (codusuariologado, modulo) values (:usuario, 'RETAGUARDA')"));
    q.bindValue(QStringLiteral(":usuario"), codUsuario);
    if (!q.exec())
        Falhar(q.lastError().text());
}

bool TDMConexao::AbrirConfiguracao()
{
    QConfiguracao = QSqlRecord();
    QSqlQuery q(DBPostgres());
    // configuracao2 keeps its own key name: read it under another alias so both survive.
    if (!q.exec(QStringLiteral("select c1.*, c2.codconfiguracao as codconfiguracao2, c2.ativourtautomatico,"
                               " c2.ativaregrasreforma from configuracao c1, configuracao2 c2"
                               " order by c1.codconfiguracao, c2.codconfiguracao limit 1")))
        return false;
    if (q.next())
        QConfiguracao = q.record();
    return true;
}

bool TDMConexao::NaoExibirUsuarioInativo() const
{
    return !QConfiguracao.isEmpty() && QConfiguracao.value(QStringLiteral("naoexibir_usuario_inativo")).toBool();
}

void TDMConexao::AtualizarConfiguracao()
{
    AbrirConfiguracao();
    AbrirTabEmitente();
}

bool TDMConexao::AtivarRegrasReforma(const QDate &hoje)
{
    QSqlQuery q(DBPostgres());
    if (!q.exec(QStringLiteral("select codconfiguracao, ativourtautomatico, ativaregrasreforma from configuracao2"
                               " order by codconfiguracao limit 1"))
        || !q.next())
        return false;
    const int cod = q.value(0).toInt();
    if (q.value(1).toBool())
        return false;
    if (hoje < QDate(2026, 1, 1))
        return false;
    if (q.value(2).toBool())
        return false;
    QSqlQuery u(DBPostgres());
    u.prepare(QStringLiteral("update configuracao2 set ativaregrasreforma = true, ativourtautomatico = true"
                             " where codconfiguracao = :c"));
    u.bindValue(QStringLiteral(":c"), cod);
    return u.exec();
}

QSqlQuery TDMConexao::QExecutaComando() const
{
    return QSqlQuery(DBPostgres());
}

QString TDMConexao::VersaoDadosPAF() const
{
    QSqlQuery q(DBPostgres());
    if (q.exec(QStringLiteral("select versao from dadospaf limit 1")) && q.next())
        return q.value(0).toString();
    return QString();
}

