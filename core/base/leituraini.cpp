/*
 * Reads a whole INI file into a hash of lower-case section names, each holding a hash of
 * lower-case keys to values. LerValorIni is a one-value lookup on top of it, and it reopens and
 * parses the file on every call. Lines are read in order: a section header changes the current
 * section, and each later key line is stored under it.
 */
#include "core/base/leituraini.h"

#include "core/base/encoding.h"

#include <QFile>
#include <QStringList>

TSecoesIni LerSecoesIni(const QString &caminho)
{
    TSecoesIni secoes;
    QFile f(caminho);
    // A file that cannot be opened gives an empty result, the same as a missing one.
    if (!f.open(QIODevice::ReadOnly))
        return secoes;
    // Written by hand on Windows as often as by us: UTF-8 or Windows-1252, CR LF or LF.
    const QString texto = DeUtf8OuWindows1252(f.readAll());
    QString secao;
    // The split is on LF only. The trim below removes the CR of CR LF lines.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            // Keys before the first header go under the section named by an empty text.
            secao = linha.mid(1, linha.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // A line with no "=", or one that starts with "=", has no key and is skipped.
        if (igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        QString valor = linha.mid(igual + 1).trimmed();
        // Only one matching pair is removed. A value quoted as "a' keeps both quote marks.
        if (valor.size() >= 2 && ((valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
                                  || (valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\'')))))
            valor = valor.mid(1, valor.size() - 2);
        // The first occurrence wins, as on Windows.
        if (!secoes[secao].contains(chave))
            secoes[secao].insert(chave, valor);
    }
    return secoes;
}

QString LerValorIni(const QString &caminho, const QString &secao, const QString &chave, const QString &seAusente)
{
    const TSecoesIni s = LerSecoesIni(caminho);
    const auto it = s.constFind(secao.toLower());
    if (it == s.constEnd())
        return seAusente;
    return it->value(chave.toLower(), seAusente);
}
