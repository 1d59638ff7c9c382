#pragma once
#include "collection/legal/kptxtclass.h"
#include "collection/legal/leitura.h"
#include "collection/legal/textocurto.h"

#include <algorithm>
#include <cstddef>

// Records of the 1510 files (AFD, AFDT, ACJEF): columns 1-9 hold the record number, column 10
// the type, and the text fields follow one another from column 11. One table per record lists
// those fields with their widths; the writer and the reader both work from it, so a record's
// layout is stated once.

enum PreenchimentoFixo { ZerosAEsquerda, BrancosADireita };

template <class R, class T = QString>
struct CampoFixo
{
    T R::*campo;
    int largura;
    PreenchimentoFixo preenchimento = ZerosAEsquerda;
};

// The AFDT and the ACJEF share their header: employer, period and generation.
template <class C>
inline constexpr CampoFixo<C, decltype(C::Campo03)> kCabecalhoPeriodo[] = {
    {&C::Campo03, 1},  {&C::Campo04, 14}, {&C::Campo05, 12}, {&C::Campo06, 150, BrancosADireita},
    {&C::Campo07, 8},  {&C::Campo08, 8},  {&C::Campo09, 8},  {&C::Campo10, 4},
};

// Appends the value filled as the writer's LFill (zeros on the left) or RFill (blanks on the
// right) returns it, straight into the line: a file of thousands of records builds no text per
// field. A value the fills would change in other ways (a control character, a combining accent,
// a delimiter to remove) goes through the fill routines themselves.
inline void AcrescentarCampo(QString &linha, const TKpTXTClass &w, QStringView valor, int largura,
                             PreenchimentoFixo preenchimento)
{
    QStringView v(valor);
    bool simples = !(w.ReplaceDelimitador() && !w.Delimitador().isEmpty());
    if (simples && w.TrimString()) {
        while (!v.isEmpty() && v.front().unicode() < 33)
            v = v.sliced(1);
        while (!v.isEmpty() && v.back().unicode() < 33)
            v.chop(1);
    }
    for (QChar c : v)
        if (c.unicode() < 32 || c.unicode() >= 0x300) {
            simples = false;
            break;
        }
    if (!simples) {
        const QString texto = valor.toString();
        linha += preenchimento == BrancosADireita ? w.RFill(texto, largura) : w.LFill(texto, largura);
        return;
    }
    linha += w.Delimitador();
    if (v.size() >= largura) {
        linha += v.left(largura);
    } else if (preenchimento == ZerosAEsquerda) {
        linha.resize(linha.size() + largura - v.size(), u'0');
        linha += v;
    } else {
        linha += v;
        linha.resize(linha.size() + largura - v.size(), u' ');
    }
}

// The record number (9 digits) and the type.
inline void AcrescentarNumeroTipo(QString &linha, const TKpTXTClass &w, qint64 numero, const char *tipo)
{
    if (numero >= 0) {
        char digitos[20];
        int n = 0;
        do {
            digitos[n++] = char('0' + numero % 10);
            numero /= 10;
        } while (numero > 0);
        linha += w.Delimitador();
        if (n < 9)
            linha.resize(linha.size() + 9 - n, u'0');
        // Longer than 9 digits: the first 9, as the fill cuts any text.
        for (int i = n - 1; i >= n - std::min(n, 9); --i)
            linha += QLatin1Char(digitos[i]);
    } else {
        linha += w.LFill(numero, 9);
    }
    linha += w.Delimitador();
    linha += QLatin1StringView(tipo);
}

// A line holding only the record number and the type, ended by CR LF.
inline QString LinhaNumerada(const TKpTXTClass &w, qint64 numero, const char *tipo)
{
    QString linha;
    AcrescentarNumeroTipo(linha, w, numero, tipo);
    return linha + QStringLiteral("\r\n");
}

// Appends the record's line: its number, its type, then every field of the table, and CR LF.
template <class R, class T, std::size_t N>
void AcrescentarLinhaFixa(QString &out, const TKpTXTClass &w, qint64 numero, const char *tipo, const R &r,
                          const CampoFixo<R, T> (&campos)[N])
{
    AcrescentarNumeroTipo(out, w, numero, tipo);
    for (const CampoFixo<R, T> &c : campos)
        AcrescentarCampo(out, w, VistaTexto(r.*c.campo), c.largura, c.preenchimento);
    out += QLatin1StringView("\r\n");
}

// The record's line: its number, its type, then every field of the table, ended by CR LF.
template <class R, class T, std::size_t N>
QString LinhaFixa(const TKpTXTClass &w, qint64 numero, const char *tipo, const R &r,
                  const CampoFixo<R, T> (&campos)[N])
{
    QString linha;
    AcrescentarLinhaFixa(linha, w, numero, tipo, r, campos);
    return linha;
}

// One line per record of the list, numbered from `numero` + 1; `numero` ends at the last one.
template <class R, class T, std::size_t N>
QString LinhasNumeradas(const TKpTXTClass &w, int &numero, const char *tipo, const TListaRegistros<R> &lista,
                        const CampoFixo<R, T> (&campos)[N])
{
    QString out;
    int largura = 12 + int(N + 2) * int(w.Delimitador().size());
    for (const CampoFixo<R, T> &c : campos)
        largura += c.largura;
    out.reserve(qsizetype(lista.Count()) * largura);
    for (int i = 0; i < lista.Count(); ++i)
        AcrescentarLinhaFixa(out, w, ++numero, tipo, *lista.Items(i), campos);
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
