#pragma once
#include <QByteArray>
#include <QString>

// Windows-1252: the encoding of the legal files and of texts exchanged with older peers.
// A character with no Windows-1252 form becomes '?', so one character is always one byte.
QByteArray ParaWindows1252(const QString &texto);
QString DeWindows1252(const QByteArray &bytes);

// Reads text that may be UTF-8 (with or without BOM) or Windows-1252: a BOM or a valid
// UTF-8 sequence with non-ASCII bytes means UTF-8, anything else is Windows-1252.
QString DeUtf8OuWindows1252(const QByteArray &bytes);
