#pragma once
#include "collection/legal/kptxtclass.h"
#include "collection/legal/leitura.h"

#include <cstddef>

// Records of the 1510 files (AFD, AFDT, ACJEF): columns 1-9 hold the record number, column 10
// the type, and the text fields follow one another from column 11. One table per record lists
// those fields with their widths; the writer and the reader both work from it, so a record's
// layout is stated once.

enum PreenchimentoFixo { ZerosAEsquerda, BrancosADireita };

template <class R>
struct CampoFixo
{
    QString R::*campo;
    int largura;
    PreenchimentoFixo preenchimento = ZerosAEsquerda;
};

// The AFDT and the ACJEF share their header: employer, period and generation.
template <class C>
inline constexpr CampoFixo<C> kCabecalhoPeriodo[] = {
    {&C::Campo03, 1},  {&C::Campo04, 14}, {&C::Campo05, 12}, {&C::Campo06, 150, BrancosADireita},
    {&C::Campo07, 8},  {&C::Campo08, 8},  {&C::Campo09, 8},  {&C::Campo10, 4},
};

// A line holding only the record number and the type, ended by CR LF.
inline QString LinhaNumerada(const TKpTXTClass &w, qint64 numero, const char *tipo)
{
    return w.LFill(numero, 9) + w.LFill(tipo, 1) + QStringLiteral("\r\n");
}

// The record's line: its number, its type, then every field of the table, ended by CR LF.
template <class R, std::size_t N>
QString LinhaFixa(const TKpTXTClass &w, qint64 numero, const char *tipo, const R &r,
                  const CampoFixo<R> (&campos)[N])
{
    QString linha = w.LFill(numero, 9);
    linha += w.LFill(tipo, 1);
    for (const CampoFixo<R> &c : campos)
        linha += c.preenchimento == BrancosADireita ? w.RFill(r.*c.campo, c.largura) : w.LFill(r.*c.campo, c.largura);
    return linha + QStringLiteral("\r\n");
}

// One line per record of the list, numbered from `numero` + 1; `numero` ends at the last one.
template <class R, std::size_t N>
QString LinhasNumeradas(const TKpTXTClass &w, int &numero, const char *tipo, const TListaRegistros<R> &lista,
                        const CampoFixo<R> (&campos)[N])
{
    QString out;
    int largura = 12 + int(N + 2) * int(w.Delimitador().size());
    for (const CampoFixo<R> &c : campos)
        largura += c.largura;
    out.reserve(qsizetype(lista.Count()) * largura);
    for (int i = 0; i < lista.Count(); ++i)
        out += LinhaFixa(w, ++numero, tipo, *lista.Items(i), campos);
    return out;
}

// Reads a line into the record as it stands: Campo01 from columns 1-9, Campo02 from column 10,
// then the table's fields. A field past the end of the line comes out empty, one crossing it
// shorter.
template <class R, std::size_t N>
void LerLinhaFixa(const QString &linha, R &r, const CampoFixo<R> (&campos)[N])
{
    r.Campo01 = Coluna(linha, 1, 9);
    r.Campo02 = Coluna(linha, 10, 1);
    int inicio = 11;
    for (const CampoFixo<R> &c : campos) {
        r.*c.campo = Coluna(linha, inicio, c.largura);
        inicio += c.largura;
    }
}

// Columns of the record's line: the number (9), the type (1) and every field of the table.
template <class R, std::size_t N>
constexpr int LarguraFixa(const CampoFixo<R> (&campos)[N])
{
    int largura = 10;
    for (const CampoFixo<R> &c : campos)
        largura += c.largura;
    return largura;
}

// The record's own columns as read: Campo01, Campo02 and the table's fields joined.
template <class R, std::size_t N>
QString CamposJuntos(const R &r, const CampoFixo<R> (&campos)[N])
{
    QString t = r.Campo01 + r.Campo02;
    for (const CampoFixo<R> &c : campos)
        t += r.*c.campo;
    return t;
}
