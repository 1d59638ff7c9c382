#pragma once
#include "collection/legal/kptxtclass.h"
#include "collection/legal/leitura.h"
#include "collection/legal/textocurto.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// Writes at p the value filled as the writer's LFill (zeros on the left) or RFill (blanks on
// the right) returns it, the delimiter first, and returns the position after it: a file of
// thousands of records builds no text per field. A value the fills would change in other ways
// (a control character, a combining accent, a delimiter to remove) goes through the fill
// routines themselves. Either way the piece is the delimiter and exactly `largura` characters.
inline char16_t *EscreverCampo(char16_t *p, const TKpTXTClass &w, QStringView delimitador, QStringView valor,
                               int largura, PreenchimentoFixo preenchimento)
{
    QStringView v(valor);
    bool simples = !(w.ReplaceDelimitador() && !delimitador.isEmpty());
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
    const char16_t preencher = preenchimento == BrancosADireita ? u' ' : u'0';
    if (!simples) {
        const QString texto = valor.toString();
        const QString campo = preenchimento == BrancosADireita ? w.RFill(texto, largura) : w.LFill(texto, largura);
        const qsizetype n = delimitador.size() + largura;
        const qsizetype copiar = std::min(campo.size(), n);
        p = std::copy_n(reinterpret_cast<const char16_t *>(campo.utf16()), copiar, p);
        return std::fill_n(p, n - copiar, preencher);
    }
    p = std::copy_n(delimitador.utf16(), delimitador.size(), p);
    const qsizetype n = std::min<qsizetype>(v.size(), largura);
    if (preenchimento == ZerosAEsquerda)
        p = std::fill_n(p, largura - n, preencher);
    p = std::copy_n(v.utf16(), n, p);
    if (preenchimento == BrancosADireita)
        p = std::fill_n(p, largura - n, preencher);
    return p;
}

// Writes the record number (9 digits, the delimiter first) and the type.
inline char16_t *EscreverNumeroTipo(char16_t *p, const TKpTXTClass &w, QStringView delimitador, qint64 numero,
                                    const char *tipo)
{
    if (numero >= 0) {
        char digitos[20];
        int n = 0;
        do {
            digitos[n++] = char('0' + numero % 10);
            numero /= 10;
        } while (numero > 0);
        p = std::copy_n(delimitador.utf16(), delimitador.size(), p);
        if (n < 9)
            p = std::fill_n(p, 9 - n, u'0');
        // Longer than 9 digits: the first 9, as the fill cuts any text.
        for (int i = n - 1; i >= n - std::min(n, 9); --i)
            *p++ = char16_t(digitos[i]);
    } else {
        const QString campo = w.LFill(numero, 9);
        p = std::copy_n(reinterpret_cast<const char16_t *>(campo.utf16()), campo.size(), p);
    }
    p = std::copy_n(delimitador.utf16(), delimitador.size(), p);
    for (; *tipo != '\0'; ++tipo)
        *p++ = char16_t(static_cast<unsigned char>(*tipo));
    return p;
}

// Characters of a line holding the number, the type, the fields of these widths and CR LF.
template <class R, class T, std::size_t N>
qsizetype LarguraLinha(QStringView delimitador, const char *tipo, const CampoFixo<R, T> (&campos)[N])
{
    qsizetype largura = 9 + qsizetype(std::strlen(tipo)) + 2 + qsizetype(N + 2) * delimitador.size();
    for (const CampoFixo<R, T> &c : campos)
        largura += c.largura;
    return largura;
}

// A line holding only the record number and the type, ended by CR LF.
inline QString LinhaNumerada(const TKpTXTClass &w, qint64 numero, const char *tipo)
{
    const QString delimitador = w.Delimitador();
    const qsizetype largura = 9 + qsizetype(std::strlen(tipo)) + 2 + 2 * delimitador.size();
    QString linha(largura, Qt::Uninitialized);
    char16_t *p = EscreverNumeroTipo(reinterpret_cast<char16_t *>(linha.data()), w, delimitador, numero, tipo);
    *p++ = u'\r';
    *p = u'\n';
    return linha;
}

// Writes the record's line at p: its number, its type, then every field of the table, and CR LF.
template <class R, class T, std::size_t N>
char16_t *EscreverLinhaFixa(char16_t *p, const TKpTXTClass &w, QStringView delimitador, qint64 numero,
                            const char *tipo, const R &r, const CampoFixo<R, T> (&campos)[N])
{
    p = EscreverNumeroTipo(p, w, delimitador, numero, tipo);
    for (const CampoFixo<R, T> &c : campos)
        p = EscreverCampo(p, w, delimitador, VistaTexto(r.*c.campo), c.largura, c.preenchimento);
    *p++ = u'\r';
    *p++ = u'\n';
    return p;
}

// The record's line: its number, its type, then every field of the table, ended by CR LF.
template <class R, class T, std::size_t N>
QString LinhaFixa(const TKpTXTClass &w, qint64 numero, const char *tipo, const R &r,
                  const CampoFixo<R, T> (&campos)[N])
{
    const QString delimitador = w.Delimitador();
    QString linha(LarguraLinha(delimitador, tipo, campos), Qt::Uninitialized);
    EscreverLinhaFixa(reinterpret_cast<char16_t *>(linha.data()), w, delimitador, numero, tipo, r, campos);
    return linha;
}

// One line per record of the list, numbered from `numero` + 1; `numero` ends at the last one.
// Every line has the same width, so the text is made at its final size and written in place.
template <class R, class T, std::size_t N>
QString LinhasNumeradas(const TKpTXTClass &w, int &numero, const char *tipo, const TListaRegistros<R> &lista,
                        const CampoFixo<R, T> (&campos)[N])
{
    const QString delimitador = w.Delimitador();
    QString out(qsizetype(lista.Count()) * LarguraLinha(delimitador, tipo, campos), Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    for (int i = 0; i < lista.Count(); ++i)
        p = EscreverLinhaFixa(p, w, delimitador, ++numero, tipo, *lista.Items(i), campos);
    Q_ASSERT(p == reinterpret_cast<const char16_t *>(out.constData()) + out.size());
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
