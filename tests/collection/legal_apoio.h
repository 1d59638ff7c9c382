#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Small file helpers of the legal-file tests.
QByteArray LerBytes(const QString &arquivo);
void GravarBytes(const QString &arquivo, const QByteArray &bytes);
// Lines of a file whose every line ends in CR LF; a stray CR or LF shows up in a line.
QList<QByteArray> LinhasCrLf(const QByteArray &bytes);

// Lines of a Portaria 671 AFD: its header, and a punch record (type 3, or 7) of an ISO date and
// time with zone and a CPF field of 12 columns.
QString Cabecalho671();
QString Marcacao671(int nsr, const QString &iso, const QString &cpf, char tipo = '3');
