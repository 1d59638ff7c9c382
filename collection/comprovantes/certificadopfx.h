#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What the settings window shows of an A1 certificate kept as PFX/P12 bytes. Read with
// OpenSSL; the legacy provider is loaded too, since older A1 files are protected with RC2 or
// 3DES. Nothing is signed with it.
struct TDadosCertificado
{
    QString Titular;   // the holder's name
    QString CNPJ;      // CNPJ (or CPF) of the holder, digits
    QDateTime Validade; // end of validity, local time
};

// The certificate of the file, or nothing when the bytes or the password do not open it. The
// password is tried as UTF-8 and then as Latin-1 (files made on Windows).
std::optional<TDadosCertificado> LerCertificadoPFX(const QByteArray &Pfx, const QString &Senha);

// Loads OpenSSL's default and legacy providers once (also for code that writes old files).
void CarregarProvedoresOpenSSL();
