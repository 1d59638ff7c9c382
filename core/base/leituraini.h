#pragma once
#include <QHash>
#include <QString>

// A Windows-style INI file as people write it by hand: UTF-8 or Windows-1252, CR LF or LF,
// sections and keys compared without case (kept in lower case here), blanks around a value and
// one pair of enclosing quotes removed, the first occurrence of a key winning. A missing file
// reads as empty.
using TSecoesIni = QHash<QString, QHash<QString, QString>>;
TSecoesIni LerSecoesIni(const QString &caminho);

// One value of such a file; seAusente when the file or key is missing.
QString LerValorIni(const QString &caminho, const QString &secao, const QString &chave,
                    const QString &seAusente = QString());
