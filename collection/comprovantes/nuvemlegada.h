#pragma once
#include "core/dados/conexao.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// The maker's older cloud: a MySQL database shared with the mobile punch application, where
// every company's rows carry its CNPJ/CPF in column cnpjcpf. Punches come in from table ponto;
// the company, its employees and its reasons go out to emitente, funcionario and motivo.

// Where the cloud database is: [nuvemlegada] of arquivo.ini, key by key over the same section
// of padroes.ini. The password is never logged nor shown.
struct TConfiguracaoNuvemLegada {
    QString Host;
    int Porta = 3306;
    QString Banco;
    QString Usuario;
    QString Senha;
    QString ArquivoCA;                    // PEM file of trusted authorities; empty: the system's
    bool PermitirSemCriptografia = false; // a legacy server without TLS

    static TConfiguracaoNuvemLegada Ler();
};

// ConMysql: the named MySQL connection, opened for one operation and closed when this object
// goes. Raises ErroPrx when the server is not configured, cannot be reached, refuses the login,
// or (unless allowed) does not encrypt the session.
class TConMysql
{
public:
    static const QString NomeConexao;

    TConMysql();
    ~TConMysql();
    TConMysql(const TConMysql &) = delete;
    TConMysql &operator=(const TConMysql &) = delete;

    QSqlDatabase db() const;

    // Sets the server, port, database, login and TLS of the connection from the settings, again
    // before every connect.
    static void ConMysqlBeforeConnect(QSqlDatabase &db, const TConfiguracaoNuvemLegada &c);
};

namespace cFuncoesModuloRep_Configuracao {

// Imports the company's unsynchronised cloud punches (asks first; messages, loading window and
// error log as the menu item shows them). Each cloud row is one local transaction; its receipt
// goes after the commit.
void ReceberMarcacoesNuvem(const QSqlDatabase &local = DefaultConnection());

// Uploads the company, every employee (dismissed too) and every reason after confirmation.
void EnviarDadosNuvem(const QSqlDatabase &local = DefaultConnection());

// For each field of Destino except "id": when Origem has a field of that name (any letter
// case) and its value differs (a null differs from any value, two nulls are equal), Destino
// takes it. Answers the names of the fields changed.
QStringList CopiarCampos(QSqlRecord &Destino, const QSqlRecord &Origem);

// Deletes every time-sheet row (reprelapuracaoponto) of an employee and date that occurs more
// than once, all of them. A database error reaches the caller.
void ExcluirApuracoesDuplicadas(const QSqlDatabase &local = DefaultConnection());

} // namespace cFuncoesModuloRep_Configuracao

// Puts the three routines behind the main window's menu and the device-punch window's button.
void RegistrarNuvemLegada();
