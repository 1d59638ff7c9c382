/*
 * Reads and writes whole files as bytes, splits them into CR LF lines, and picks one employee's
 * records of a given type out of an AEJ file. RegistrosAEJ checks the file's layout before
 * reading, and MarcasAEJ and AusenciasAEJ return those layout errors in place of the records when
 * there are any.
 */
#include "legal_apoio.h"
#include "verificadorlayout.h"

#include <QFile>

QByteArray LerBytes(const QString &arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened yields an empty array, the same as an empty file.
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
    // "a\r\nb" becomes "a" and "b<sem CR>", and the empty piece after a final LF is dropped.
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

namespace {

// The AEJ's lines of a record type for one employee (Windows-1252 read as Latin-1).
QStringList RegistrosAEJ(const QString &arquivo, const char *tipo, int cod, QStringList &erros)
{
    erros = VerificarLayoutArquivo(LayoutArquivo::AEJ, arquivo);
    QStringList r;
    for (const QByteArray &l : LinhasCrLf(LerBytes(arquivo))) {
        const QString linha = QString::fromLatin1(l);
        if (linha.startsWith(QLatin1String(tipo)) && linha.mid(2, 9).trimmed() == QString::number(cod))
            r << linha;
    }
    return r;
}

} // namespace

QStringList MarcasAEJ(const QString &arquivo, int cod)
{
    QStringList erros;
    QStringList marcas;
    for (const QString &l : RegistrosAEJ(arquivo, "05", cod, erros))
        marcas << l.mid(11, 19) + l.mid(44, 4);
    return erros.isEmpty() ? marcas : erros;
}

QStringList AusenciasAEJ(const QString &arquivo, int cod)
{
    QStringList erros;
    QStringList r;
    for (const QString &l : RegistrosAEJ(arquivo, "07", cod, erros))
        r << QStringList{l.mid(11, 1), l.mid(12, 10), l.mid(22, 12).trimmed(), l.mid(34, 9).trimmed()}
                 .join(u' ')
                 .trimmed();
    return erros.isEmpty() ? r : erros;
}
