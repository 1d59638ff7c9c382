#include "legal_apoio.h"

#include <QFile>

QByteArray LerBytes(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void GravarBytes(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QList<QByteArray> LinhasCrLf(const QByteArray &bytes)
{
    QList<QByteArray> linhas = bytes.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas) {
        if (l.endsWith('\r'))
            l.chop(1);
        else
            l.append("<sem CR>");
    }
    return linhas;
}
