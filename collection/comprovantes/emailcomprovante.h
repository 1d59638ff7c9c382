#pragma once
#include "collection/comprovantes/comprovantepdf.h"
#include "core/dados/conexao.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The SMTP and receipt settings of the first repconfiguracao row, with their defaults.
struct TREPConfiguracaoEmail
{
    QString SmtpHost;
    qint32 SmtpPort = 587; // 0 or less reads as 587; 465 means TLS from the first byte
    QString SmtpUser;
    QString SmtpPass;
    QString Remetente; // empty reads as SmtpUser
    bool UsarSSL_TLS = true;
    QString DestinatarioTeste;
    QString Assunto;
    QString Corpo;
    bool EnviarAutomatico = false;
    qint32 IntervaloMinutos = 5;
    QString NumeroINPI;
    QString CertificadoTipo;
    QString CertificadoNumSerie;
    QString CertificadoSenha;
    bool TemCertificadoPFX = false; // the column is not null
    QByteArray CertificadoPFX;       // only its size is consulted here
    QString CertificadoSenhaPFX;
    QDateTime EnvioAPartirDataHora; // invalid: no cut-off
};

// A punch of one employee, as the sending window walks them.
struct TMarcacaoColaborador
{
    qint32 Codigo = 0;
    QDate Data;
    QString Hora;
    bool EnviadoEmail = false;
    QString Email; // the employee's
};

// Receipts by e-mail: one punch (made, sent and recorded in its row), the settings' test
// message, and the queue of punches not yet sent. Everything runs on the caller's thread, on
// the company connection; database errors are raised, every other failure is answered as
// false with its reason.
class TREPEmailComprovante
{
public:
    TREPEmailComprovante() = delete;

    static const QString AssuntoPadrao;
    static const QString INPIPadrao;
    // The body used when the stored template is blank.
    static const QString CorpoPadrao;

    // The receipt of one punch row. True only when the e-mail went out; AMsgErro says why not.
    static bool EnviarComprovanteIndividual(qint32 ACodRepAfdRegistro3, QString &AMsgErro,
                                            const QSqlDatabase &db = DefaultConnection());

    // A receipt of a fictitious punch to ADestinatario (else the test address, else the sender),
    // with the settings stored in the table. Writes nothing to the database.
    static bool TestarConfiguracaoSMTP(const QString &ADestinatario, QString &AMsgErro,
                                       const QSqlDatabase &db = DefaultConnection());

    // Sends the pending receipts (50 at most per run): punches never tried first, then those
    // that failed before, newest first in each. Always true; false counts go to AQtdErros.
    static bool ProcessarFilaPendentes(qint32 &AQtdEnviados, qint32 &AQtdErros,
                                       const QSqlDatabase &db = DefaultConnection());

    // The employee's punches from AInicial to AFinal (both included) by date and time; without
    // AReenviar only those not sent yet.
    static QList<TMarcacaoColaborador> MarcacoesColaborador(qint32 ACodFuncionario, const QDate &AInicial,
                                                            const QDate &AFinal, bool AReenviar,
                                                            const QSqlDatabase &db = DefaultConnection());

    // False when there is no settings row or no SMTP server.
    static bool CarregarConfiguracaoEmail(TREPConfiguracaoEmail &AConfig, const QSqlDatabase &db = DefaultConnection());
    static TDadosEmpregador CarregarDadosEmpregador(const QSqlDatabase &db = DefaultConnection());
    // {NOME}, {CPF}, {DATA}, {HORA}, {NSR}, {EMPRESA} in any letter case.
    static QString SubstituirTags(const QString &AModelo, const TDadosTrabalhador &ATrabalhador,
                                  const TDadosEmpregador &AEmpregador, const TDadosMarcacao &AMarcacao);
    // One message through the shared SMTP sender: TLS from the first byte on 465, STARTTLS
    // required on any other port, or plain text when TLS is off; login only with user and
    // password. The server's certificate is verified ([email] ca of padroes.ini, else the
    // system's).
    static bool EnviarEmailSMTP(const TREPConfiguracaoEmail &AConfig, const QString &ADestinatario, QString &AErro,
                                const QString &AAnexo, const QString &ACorpo, const QString &AAssunto);
};
