#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Small file helpers of the legal-file tests.
QByteArray LerBytes(const QString &arquivo);
void GravarBytes(const QString &arquivo, const QByteArray &bytes);
// Lines of a file whose every line ends in CR LF; a stray CR or LF shows up in a line.
QList<QByteArray> LinhasCrLf(const QByteArray &bytes);
