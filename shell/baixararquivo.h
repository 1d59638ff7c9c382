#pragma once
#include <QByteArray>
#include <QString>

// Fetches url into memory over HTTP(S), following redirects. False (with the reason in *erro)
// on a transport failure or an HTTP status of 400 or more.
bool BaixarArquivoHttp(const QString &url, QByteArray &dados, QString *erro = nullptr, long timeoutSegundos = 120);
