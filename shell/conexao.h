#pragma once
#include "core/dados/conexao.h"
#include "core/dados/registroemitente.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>

// TabConfiguracaoBackup: what the main window's closing reads of the first row of
// configuracao (both False when there is none; an empty flag reads as False).
struct TConfiguracaoBackup
{
    bool CopiaSegurancaAutomatica = false;
    bool NaoEfetuarCopia = false;
};

// The connection data module: the one PostgreSQL connection "DBPostgres" on which the data
// modules and the entity framework run, the employer row, the settings row and the user
// logged in for the whole run.
class TDMConexao : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *NomeConexao = NomeConexaoPrincipal;
    static constexpr const char *NomeAplicacao = "ProntivexRetaguarda";

    explicit TDMConexao(QObject *parent = nullptr);
    ~TDMConexao() override;

    // The module created at start-up (null before, or in tests that do not create one).
    static TDMConexao *instancia();

    QSqlDatabase DBPostgres() const;

    // Disconnects DBPostgres and gives it server, user, password and port (no database).
    void ConfigurarServidor(const QString &host, const QString &usuario, const QString &senha, int porta);
    // Connects DBPostgres to banco (empty: the server's default database). A failure goes
    // through DBPostgresError and gives false.
    bool Conectar(const QString &banco = QString());
    // The same without a word: why it failed goes to erro.
    bool TentarConectar(const QString &banco, QSqlError *erro);
    // Every error of the main connection: logged with a screenshot and shown.
    void DBPostgresError(const QString &mensagem);

    // QFuncionarioLogado: the logged-in user (codfuncionario keys history, layouts, backups).
    int CodFuncionarioLogado = 0;
    QString NomeFuncionarioLogado;
    QSqlRecord QFuncionarioLogado;
    // Reads the user whose usuario and senha are exactly these (bound, case-sensitive,
    // untrimmed). True when a row was found; the row becomes the logged-in user.
    bool AbrirFuncionarioLogado(const QString &usuario, const QString &senha);
    void LimparFuncionarioLogado();

    // TabEmitente: the employer row of the main connection (LerEmitente, core/dados); a failed
    // read is logged and leaves it empty.
    QSqlRecord TabEmitente;
    int CodEmitente() const;
    bool AbrirTabEmitente();
    // The employer row on db (LerEmitente). Throws on a query error.

    // Reads TabConfiguracaoBackup on db. Throws on a query error.
    static TConfiguracaoBackup LerConfiguracaoBackup(const QSqlDatabase &db);
    // horabackup of the settings row := hora. Throws on a query error.
    static void GravarHoraBackup(const QSqlDatabase &db, const QString &hora);
    // QCopiaSeguranca: one row of copiadeseguranca for a backup made by the user. Throws on a
    // query error.
    static void RegistrarCopiaSeguranca(const QSqlDatabase &db, int codUsuario);

    // QConfiguracao: the settings row (configuracao with configuracao2).
    QSqlRecord QConfiguracao;
    bool AbrirConfiguracao();
    bool NaoExibirUsuarioInativo() const;

    // Reopens QConfiguracao and TabEmitente.
    void AtualizarConfiguracao();

    // The one-time switch of the tax-reform rules from 01/01/2026. True when it was switched now.
    bool AtivarRegrasReforma(const QDate &hoje = QDate::currentDate());

    // QDadosPAF: the program data version text (empty when there is none).
    QString VersaoDadosPAF() const;
};
