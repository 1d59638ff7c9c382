/*
 * Reads a record count from a trailer line and turns a malformed count into an error naming the
 * file, line, record type and columns.
 */
#include "collection/legal/leitura.h"

#include "collection/legal/kptxtclass.h"

int ContagemDoTrailer(const QString &linha, int inicio, int tipo, const QString &arquivo, int numeroLinha)
{
    const QString texto = Coluna(linha, inicio, 9);
    bool ok = !texto.isEmpty();
    for (qsizetype i = 0; ok && i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Only ASCII digits are accepted, with one optional leading sign that must be followed by
        // a digit. "+12" gives 12, while " 12", a lone sign or a line ending before the column
        // throws.
        ok = (c.isDigit() && c.unicode() < 128) || (i == 0 && (c == u'-' || c == u'+') && texto.size() > 1);
    }
    const int valor = ok ? texto.toInt(&ok) : 0;
    if (!ok)
        throw EKpErro(QStringLiteral("Arquivo \"%1\", linha %2: a quantidade de registros do tipo %3 no "
                                     "trailer (colunas %4 a %5) não é um número: \"%6\". Nenhum registro foi lido.")
                          .arg(arquivo)
                          .arg(numeroLinha)
                          .arg(tipo)
                          .arg(inicio)
                          .arg(inicio + 8)
                          .arg(texto));
    return valor;
}
