/*
 * TDMConexao owns access to one named PostgreSQL connection and caches three records read from it:
 * the logged-in employee, the emitente row and the merged configuration. The constructor registers
 * it as the global instance and installs callbacks that publish the logged-in user and
 * configuration values. The destructor removes them only if this object is still the registered
 * instance. ConfigurarServidor must run before TentarConectar or Conectar, otherwise the
 * connection is reported as not configured. The Abrir… methods clear their cache first, then log
 * query errors (ErroPrx) and return false, leaving the cache empty.
 */
#include "core/dados/conexao.h"
#include "shell/conexao.h"

#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/registroemitente.h"

#include <QSqlError>
#include <QVariant>

namespace {
// The instance returned by instancia(); the most recently constructed TDMConexao wins.
TDMConexao *g_instancia = nullptr;
}

TDMConexao::TDMConexao(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DMConexao"));
    g_instancia = this;
    // The lambdas read the members at call time, so later logins and configuration reloads show
    // through without reinstalling them.
    DefinirFonteUsuarioLogado([this] { return TUsuarioSessao{CodFuncionarioLogado, NomeFuncionarioLogado}; });
    DefinirFonteConfiguracao([this](const QString &coluna) {
        return QConfiguracao.isEmpty() ? QVariant() : QConfiguracao.value(coluna);
    });
}

TDMConexao::~TDMConexao()
{
    // Only the registered instance clears the pointer and callbacks, so destroying an older,
    // replaced instance leaves the current one working.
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
    // Passing false only looks the connection up, without opening it; an unregistered name gives
    // an invalid QSqlDatabase.
    return QSqlDatabase::database(QString::fromLatin1(NomeConexao), false);
}

// Reuses the registered connection or creates it. It closes the connection first so the new
// settings take effect on the next open. The database name is cleared, so each connect must supply
// one. connect_timeout is the PostgreSQL client option, in seconds.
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

// Closes and reopens on every call, so switching databases works on the same connection. erro may
// be null when the caller only needs the result.
bool TDMConexao::TentarConectar(const QString &banco, QSqlError *erro)
{
    QSqlDatabase db = DBPostgres();
    if (!db.isValid()) {
        if (erro)
            *erro = QSqlError(QStringLiteral("Conexão não configurada."), QString(), QSqlError::ConnectionError);
        return false;
    }
    db.close();
    db.setDatabaseName(banco);
    if (db.open())
        return true;
    if (erro)
        *erro = db.lastError();
    return false;
}

// Like TentarConectar, but a failure is also logged and shown to the user.
bool TDMConexao::Conectar(const QString &banco)
{
    QSqlError erro;
    if (TentarConectar(banco, &erro))
        return true;
    DBPostgresError(erro.text());
    return false;
}

void TDMConexao::DBPostgresError(const QString &mensagem)
{
    GravarLogErroMostrar(QStringLiteral("Conexao Banco de Dados"),
                         QStringLiteral("Erro de Conexão com o Banco de Dados\r\n") + mensagem, true, true);
}

// The old user is cleared first, so a failed or unmatched login leaves no one logged in. The nome
// alias to nomefuncionario is the column read below. With duplicate credentials, the lowest
// codfuncionario wins.
bool TDMConexao::AbrirFuncionarioLogado(const QString &usuario, const QString &senha)
{
    LimparFuncionarioLogado();
    try {
        QSqlQuery q = ExecutarConsultaNomeada(
            DBPostgres(),
            QStringLiteral(
                "select codfuncionario, codcidade, nome as nomefuncionario, cpf, rg, logradouro, numero, complemento,"
                " bairro, cep, telefone as telefone01, celular as telefone02, email, datanascimento, usuario, senha,"
                " administrador, inativo, restauranteimprimirfechamentoembranco, alertacorrecaort"
                " from funcionario where usuario = :usuario and senha = :senha order by codfuncionario limit 1"),
            {{QStringLiteral("usuario"), usuario}, {QStringLiteral("senha"), senha}});
        if (!q.next())
            return false;
        QFuncionarioLogado = q.record();
    } catch (const ErroPrx &e) {
        // The text of a failed statement never carries the bound values.
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("funcionario"),
                      QStringLiteral("QFuncionarioLogado"), e.mensagem());
        return false;
    }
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

int TDMConexao::CodEmitente() const
{
    return TabEmitente.isEmpty() ? 0 : TabEmitente.value(QStringLiteral("codemitente")).toInt();
}

// Cleared first, so after a failure CodEmitente() returns 0.
bool TDMConexao::AbrirTabEmitente()
{
    TabEmitente = QSqlRecord();
    try {
        TabEmitente = LerEmitente(DBPostgres());
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("emitente"), QStringLiteral("TabEmitente"),
                      e.mensagem());
        return false;
    }
    return true;
}

// Returns the struct's defaults when the table has no row. Query errors are not caught here; they
// reach the caller.
TConfiguracaoBackup TDMConexao::LerConfiguracaoBackup(const QSqlDatabase &db)
{
    TConfiguracaoBackup c;
    QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select copiasegurancaautomatica, naoefetuarcopia from configuracao "
                                                      "order by codconfiguracao limit 1"));
    if (q.next()) {
        c.CopiaSegurancaAutomatica = q.value(0).toBool();
        c.NaoEfetuarCopia = q.value(1).toBool();
    }
    return c;
}

// Only the row with the lowest codconfiguracao is updated.
void TDMConexao::GravarHoraBackup(const QSqlDatabase &db, const QString &hora)
{
    ExecutarConsulta(db,
                     QStringLiteral("update configuracao set horabackup = ? where codconfiguracao ="
                                    " (select codconfiguracao from configuracao order by codconfiguracao limit 1)"),
                     {hora});
}

void TDMConexao::RegistrarCopiaSeguranca(const QSqlDatabase &db, int codUsuario)
{
    ExecutarConsulta(db,
                     QStringLiteral("insert into copiadeseguranca (codusuariologado, modulo) values (?, 'RETAGUARDA')"),
                     {codUsuario});
}

// Cross join of the two tables, keeping the first pair by key. If either table is empty there is
// no row, and the configuration callback yields an invalid QVariant.
bool TDMConexao::AbrirConfiguracao()
{
    QConfiguracao = QSqlRecord();
    try {
        // configuracao2 keeps its own key name: read it under another alias so both survive.
        QSqlQuery q = ExecutarConsulta(
            DBPostgres(), QStringLiteral("select c1.*, c2.codconfiguracao as codconfiguracao2, c2.ativourtautomatico,"
                                         " c2.ativaregrasreforma from configuracao c1, configuracao2 c2"
                                         " order by c1.codconfiguracao, c2.codconfiguracao limit 1"));
        if (q.next())
            QConfiguracao = q.record();
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("configuracao"), QStringLiteral("QConfiguracao"),
                      e.mensagem());
        return false;
    }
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

// Returns true only when it ran the update. It returns false when configuracao2 has no row, when
// automatic activation already happened, before the cutoff date, when the rules are already
// active, or on a query error.
bool TDMConexao::AtivarRegrasReforma(const QDate &hoje)
{
    try {
        QSqlQuery q = ExecutarConsulta(DBPostgres(),
                                       QStringLiteral("select codconfiguracao, ativourtautomatico, ativaregrasreforma"
                                                      " from configuracao2 order by codconfiguracao limit 1"));
        if (!q.next())
            return false;
        const int cod = q.value(0).toInt();
        if (q.value(1).toBool())
            return false;
        if (hoje < QDate(2026, 1, 1))
            return false;
        if (q.value(2).toBool())
            return false;
        ExecutarConsulta(DBPostgres(),
                         QStringLiteral("update configuracao2 set ativaregrasreforma = true, ativourtautomatico = true"
                                        " where codconfiguracao = ?"),
                         {cod});
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("configuracao2"),
                      QStringLiteral("AtivarRegrasReforma"), e.mensagem());
        return false;
    }
    return true;
}

QString TDMConexao::VersaoDadosPAF() const
{
    // The version only goes into a suggestion's text: a failed read is logged, the text goes on.
    try {
        QSqlQuery q = ExecutarConsulta(DBPostgres(), QStringLiteral("select versao from dadospaf limit 1"));
        if (q.next())
            return q.value(0).toString();
    } catch (const ErroPrx &e) {
        GravarLogErro(QStringLiteral("ConexaoBanco"), QStringLiteral("dadospaf"), QStringLiteral("QDadosPAF"),
                      e.mensagem());
    }
    // An empty string means no row or a failed read.
    return QString();
}

