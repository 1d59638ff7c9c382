#pragma once
#include <QByteArray>
#include <QString>

// A throw-away self-signed certificate (EC P-256) for loopback HTTPS peers, in PEM.
struct CertificadoTeste {
    QByteArray certificadoPem;
    QByteArray chavePem;
    bool valido() const { return !certificadoPem.isEmpty() && !chavePem.isEmpty(); }
};

CertificadoTeste GerarCertificadoAutoassinado(const QString &nomeComum = QStringLiteral("127.0.0.1"));
