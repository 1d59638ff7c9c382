/*
 * Builds a period copy of a Portaria 1510 AFD in two passes over the source. The first pass finds
 * the last header line and refuses a file in the 671 layout. The second copies type-3 punch lines
 * dated in the range, encoded as Windows-1252 and written through QSaveFile in 1 MiB blocks.
 * Destino therefore changes only on commit. NomeExtratoAFD builds the file name from the period
 * and the current day.
 */
#include "collection/extratoafd.h"

#include "collection/importacaoafd.h"
#include "collection/legal/kpponto_afd.h"
#include "collection/leitorlinhas.h"
#include "core/base/datafolder.h"
#include "core/base/encoding.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"

#include <QSaveFile>

QString NomeExtratoAFD(const QDate &DataInicial, const QDate &DataFinal, const QDate &Hoje)
{
    const auto d = [](const QDate &x) { return x.toString(QStringLiteral("ddMMyyyy")); };
    return QStringLiteral("AFD_%1_%2_%3.txt").arg(d(DataInicial), d(DataFinal), d(Hoje));
}

int GerarExtratoAFD(const QString &Origem, const QDate &DataInicial, const QDate &DataFinal, const QString &Destino)
{
    using namespace KpPonto_AFD;
    // First pass: the last header, and the layout before any line is taken as a punch. Lines
    // are read through the records' tables and written back as their fields joined.
    QString cabecalho;
    {
        TLeitorLinhas leitor(Origem, kLimiteLinhaAFD);
        QString l;
        bool conferido = false;
        TCabecalho c;
        while (leitor.Proxima(l)) {
            // Lines shorter than 10 characters have no type in column 10; lines starting with
            // "999999999" are the trailer.
            if (l.size() < 10 || QStringView(l).left(9) == u"999999999")
                continue;
            const QChar tipo = l.at(9);
            // Only the first line of type 1, 2, 3, 4, 5 or 7 decides the layout; later lines are
            // not checked again.
            if (!conferido && QStringLiteral("123457").contains(tipo)) {
                if (LayoutDaLinhaAFD(l) == u"671")
                    Falhar(QStringLiteral("O arquivo \"%1\" está no leiaute da Portaria 671: o AFD por período é "
                                          "gerado somente de arquivos da Portaria 1510.")
                               .arg(Origem));
                conferido = true;
            }
            // Each header replaces the one before, so the last one wins; with no header, the first
            // output line is empty.
            if (tipo == u'1') {
                LerLinha(l, c);
                cabecalho = TextoLinha(c);
            }
        }
    }
    QSaveFile f(Destino);
    if (!AbrirGravacaoPrivada(f))
        Falhar(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(Destino, f.errorString()));
    QByteArray bloco = ParaWindows1252(cabecalho) + "\r\n";
    int copiadas = 0;
    TLeitorLinhas leitor(Origem, kLimiteLinhaAFD);
    QString l;
    TRegistro3 r;
    while (leitor.Proxima(l)) {
        if (l.size() < 10 || l.at(9) != u'3')
            continue;
        LerLinha(l, r);
        const QDate d = TextoParaData(r.Campo03);
        // Both ends are inclusive; a punch with an unreadable date is left out.
        if (!d.isValid() || d < DataInicial || d > DataFinal)
            continue;
        bloco += ParaWindows1252(TextoLinha(r)) + "\r\n";
        ++copiadas;
        // 1 << 20 is 1,048,576 bytes. A short write stops the loop, and what remains goes to the
        // final write and commit check.
        if (bloco.size() > (1 << 20)) {
            if (f.write(bloco) != bloco.size())
                break;
            bloco.clear();
        }
    }
    if (f.write(bloco) != bloco.size() || !f.commit()) {
        const QString motivo = f.errorString();
        // Discards the temporary file and leaves Destino as it was; the reason is read first.
        f.cancelWriting();
        Falhar(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(Destino, motivo));
    }
    // Counts punches only; the header line is not included.
    return copiadas;
}
