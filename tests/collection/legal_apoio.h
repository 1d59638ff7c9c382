#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Small file helpers of the legal-file tests.
QByteArray LerBytes(const QString &arquivo);
void GravarBytes(const QString &arquivo, const QByteArray &bytes);
// Lines of a file whose every line ends in CR LF; a stray CR or LF shows up in a line.
QList<QByteArray> LinhasCrLf(const QByteArray &bytes);

// The AEJ's records of one employee (his link: his code), the file's layout checked first (its
// errors in place of the records when it fails). Marks (05): date, time and kind with the
// sequence, "2024-03-08T22:00:00E001". Absences and compensations (07): kind, date, minutes and
// the bank's sign, "2 2024-03-04 60", "3 2024-03-04 120 2".
QStringList MarcasAEJ(const QString &arquivo, int cod);
QStringList AusenciasAEJ(const QString &arquivo, int cod);
