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

QString Cabecalho671()
{
    return QStringLiteral("000000000") + "1" + "1" + "12345678000199" + QString(14, u'0')
           + QStringLiteral("EMPRESA 671").leftJustified(150) + "00004003650000001" + "2024-03-01" + "2024-03-31"
           + "2024-04-05T10:15:00-0300" + "003" + "1" + "11222333000144" + QStringLiteral("REP-P").leftJustified(30)
           + "ABCD";
}

QString Marcacao671(int nsr, const QString &iso, const QString &cpf, char tipo)
{
    return QString::number(nsr).rightJustified(9, u'0') + QChar::fromLatin1(tipo) + iso.leftJustified(24, u' ', true)
           + cpf.leftJustified(12, u' ', true) + "ABCD";
}
