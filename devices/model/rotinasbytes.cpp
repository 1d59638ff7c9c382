/*
 * Converts between texts, numbers, dates and byte arrays for the device routines. Multi-byte
 * integers are big-endian throughout, and BCD packs two decimal digits into each byte. Bad text
 * raises EConvertError, and sizes or values that do not fit raise ERangeError. Routines that take
 * a QByteArray& either append to it (InteiroParaBytes, HexParaBytes, the BCD and time and date
 * writers) or replace it (WordParaBytes, the fixed and ASCII text writers, CopiarBytes). The
 * appending ones can be chained to build one buffer.
 */
#include "devices/model/rotinasbytes.h"

#include "devices/model/excecoes.h"

namespace {

// QByteArray::at returns a signed char. The cast makes bytes above 0x7F read as 128 to 255 rather
// than negative values, which would spoil the shift-or in bigEndian.
quint8 byteEm(const QByteArray &bytes, int i)
{
    return static_cast<quint8>(bytes.at(i));
}

// Reads the first n bytes, most significant first, and ignores any bytes after them. For example,
// 01 02 03 with n = 3 gives 0x010203, which is 66051.
quint64 bigEndian(const QByteArray &bytes, int n, const char *rotina)
{
    if (bytes.size() < n)
        throw ERangeError(QStringLiteral("%1: são necessários %2 bytes").arg(QLatin1String(rotina)).arg(n));
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | byteEm(bytes, i);
    return v;
}

// Returns -1 for a character that is not a hex digit, and callers test for that.
int digitoHex(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

EConvertError erroHex(const QString &texto)
{
    return EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(texto));
}

// A decimal text of ASCII digits only, as a non-negative 64-bit number.
qint64 textoParaInt64(const QString &texto)
{
    // An empty text or any non-digit, such as a sign, is refused before toLongLong is called.
    // toLongLong still fails on a value beyond the qint64 range.
    bool ok = !texto.isEmpty();
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            ok = false;
    qint64 v = ok ? texto.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return v;
}

// Packs a non-negative value into (digits + 1) / 2 bytes, right-aligned, so an odd digit count
// leaves the first high nibble zero. For example, 12345 gives 01 23 45, and 0 gives a single 00.
QByteArray bcd(qint64 valor)
{
    if (valor < 0)
        throw ERangeError(QStringLiteral("Valor negativo não cabe em BCD: %1").arg(valor));
    const QByteArray digitos = QByteArray::number(valor);
    const int n = digitos.size();
    QByteArray r((n + 1) / 2, '\0');
    // From the least significant digit: even positions in the low nibble, odd in the high one.
    for (int j = 0; j < n; ++j) {
        const quint8 d = static_cast<quint8>(digitos.at(n - 1 - j) - '0');
        const int pos = r.size() - 1 - j / 2;
        r[pos] = static_cast<char>(static_cast<quint8>(r.at(pos)) | (j % 2 == 0 ? d : d << 4));
    }
    return r;
}

}

// Decimal with at least two digits: 7 gives "07", and 200 stays "200".
QString FormatarByte2(quint8 valor)
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

// Strips every dot, hyphen and slash, so "1.234-5/6" becomes "123456".
QString RemoverSeparadores(const QString &texto)
{
    QString r = texto;
    r.remove(QLatin1Char('.'));
    r.remove(QLatin1Char('-'));
    r.remove(QLatin1Char('/'));
    return r;
}

// Always keeps the last character, so "000" becomes "0" and "0070" becomes "70". An empty text
// stays empty.
QString RemoverZerosEsquerda(const QString &texto)
{
    int i = 0;
    while (i < texto.size() - 1 && texto.at(i) == QLatin1Char('0'))
        ++i;
    return texto.mid(i);
}

// Replaces bytes with exactly N bytes, or none when N is negative. Each byte is the low byte of a
// character's UTF-16 code. The text is cut at N, and any shortfall is padded with zero bytes.
void TextoParaBytesFixo(const QString &texto, int N, QByteArray &bytes)
{
    QByteArray r(qMax(N, 0), '\0');
    for (int i = 0; i < texto.size() && i < r.size(); ++i)
        r[i] = static_cast<char>(texto.at(i).unicode() & 0xFF);
    bytes = r;
}

// Writes each nibble as a decimal number, high nibble first: 0x45 gives "45".
QString BCDByteParaTexto(quint8 valor)
{
    return QString::number(valor >> 4) + QString::number(valor & 0x0F);
}

// Two characters per byte, with leading zeros kept: 01 23 45 gives "012345".
QString BCDParaTexto(const QByteArray &bytes)
{
    QString r;
    for (char c : bytes)
        r += BCDByteParaTexto(static_cast<quint8>(c));
    return r;
}

// Reads only the first three bytes, big-endian. Fewer than three bytes raises ERangeError.
QString Bytes3ParaTexto(const QByteArray &bytes)
{
    return QString::number(bigEndian(bytes, 3, "Bytes3ParaTexto"));
}

// The same for five bytes: 00 00 00 01 00 gives "256".
QString Bytes5ParaTexto(const QByteArray &bytes)
{
    return QString::number(bigEndian(bytes, 5, "Bytes5ParaTexto"));
}

QString Bytes6ParaTexto(const QByteArray &bytes)
{
    return QString::number(bigEndian(bytes, 6, "Bytes6ParaTexto"));
}

// Each byte is read as a Latin-1 character, and reading stops at the first zero byte, so a
// zero-padded field comes back without its padding.
QString BytesParaTexto(const QByteArray &bytes)
{
    QString r;
    for (char c : bytes) {
        if (c == '\0')
            break;
        r += QChar(static_cast<quint8>(c));
    }
    return r;
}

// Lower-case hex, two characters per byte.
QString BytesParaHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Reads only lengths 4 and 2; any other length gives 0. Four bytes are taken as signed, so FF FF
// FF FF gives -1. Two bytes stay unsigned, so FF FF gives 65535.
qint32 BytesParaInteiro(const QByteArray &bytes)
{
    if (bytes.size() == 4)
        return static_cast<qint32>(static_cast<quint32>(bigEndian(bytes, 4, "BytesParaInteiro")));
    if (bytes.size() == 2)
        return static_cast<qint32>(bigEndian(bytes, 2, "BytesParaInteiro"));
    return 0;
}

int ByteParaInteiro(quint8 valor)
{
    return valor;
}

// Replaces bytes with the value's two big-endian bytes: 0x1234 gives 12 34.
void WordParaBytes(quint16 valor, QByteArray &bytes)
{
    bytes = QByteArray();
    bytes.append(static_cast<char>(valor >> 8));
    bytes.append(static_cast<char>(valor & 0xFF));
}

// Appends the low byte of each value, so 256 appends 00 and -1 appends FF.
void AdicionarValores(const QList<int> &valores, QByteArray &bytes)
{
    for (int v : valores)
        bytes.append(static_cast<char>(v & 0xFF));
}

// Appends four bytes: a zero, then the second, minute and hour. For example, 13:45:30 appends 00
// 1E 2D 0D.
void HoraParaBytes(const QTime &hora, QByteArray &bytes)
{
    bytes.append('\0');
    bytes.append(static_cast<char>(hora.second()));
    bytes.append(static_cast<char>(hora.minute()));
    bytes.append(static_cast<char>(hora.hour()));
}

void DataParaBytes(const QDate &data, QByteArray &bytes)
{
    // The day goes from bit 16 up, the month into bits 12 to 15 and the year into the low 12 bits.
    // For a year below 4096 the fields do not overlap, so the XOR acts as an OR. The result is
    // appended as four big-endian bytes, and HexParaData reads that layout back.
    const qint64 codigo = (qint64(data.day()) << 16) ^ (qint64(data.month()) << 12) ^ qint64(data.year());
    InteiroParaBytes(4, codigo, bytes);
}

// Accepts any number of hex digits. Each shift pushes the oldest nibble out of the byte, so only
// the last two digits remain: "A" gives 0x0A, and "1FF" gives 0xFF.
quint8 HexParaByte(const QString &texto)
{
    if (texto.isEmpty())
        throw erroHex(texto);
    quint8 v = 0;
    for (QChar c : texto) {
        const int d = digitoHex(c);
        if (d < 0)
            throw erroHex(texto);
        v = static_cast<quint8>((v << 4) | d);
    }
    return v;
}

// Reads the hex text of DataParaBytes's four bytes. Characters 0 and 1 are skipped, 2 and 3 are
// the day, 4 is the month and 5 to 7 are the year. All eight characters must be hex digits before
// any parsing, and an impossible day or month raises EConvertError showing the date as read.
QDate HexParaData(const QString &texto)
{
    if (texto.size() != 8)
        throw erroHex(texto);
    for (QChar c : texto)
        if (digitoHex(c) < 0)
            throw erroHex(texto);
    const int dia = texto.mid(2, 2).toInt(nullptr, 16);
    const int mes = texto.mid(4, 1).toInt(nullptr, 16);
    const int ano = texto.mid(5, 3).toInt(nullptr, 16);
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        throw EConvertError(QStringLiteral("'%1/%2/%3' não é uma data válida")
                                .arg(dia, 2, 10, QLatin1Char('0'))
                                .arg(mes, 2, 10, QLatin1Char('0'))
                                .arg(ano));
    return data;
}

// Turns each pair of characters into one byte, and a trailing odd character is ignored. Bytes are
// gathered in novos and appended only after the whole text has been accepted, so a bad digit
// leaves bytes unchanged.
void HexParaBytes(const QString &texto, QByteArray &bytes)
{
    QByteArray novos;
    for (int i = 0; i + 1 < texto.size(); i += 2) {
        const int alto = digitoHex(texto.at(i));
        const int baixo = digitoHex(texto.at(i + 1));
        if (alto < 0 || baixo < 0)
            throw erroHex(texto);
        novos.append(static_cast<char>((alto << 4) | baixo));
    }
    bytes.append(novos);
}

// Appends valor big-endian in exactly N bytes. For N below 8, the check shifts the N bytes out and
// requires nothing to remain: 300 does not fit in 1 byte, and in 2 bytes it gives 01 2C. For N = 8
// the shift is skipped, since a 64-bit shift by 64 is undefined.
void InteiroParaBytes(int N, qint64 valor, QByteArray &bytes)
{
    if (N < 1 || N > 8)
        throw ERangeError(QStringLiteral("Tamanho inválido: %1 bytes").arg(N));
    if (valor < 0 || (N < 8 && static_cast<quint64>(valor) >> (8 * N)) != 0)
        throw ERangeError(QStringLiteral("O valor %1 não cabe em %2 bytes").arg(valor).arg(N));
    for (int i = N - 1; i >= 0; --i)
        bytes.append(static_cast<char>((static_cast<quint64>(valor) >> (8 * i)) & 0xFF));
}

// Replaces bytes. Characters above 0x7F become '?'. The text is padded with zeros up to N but
// never cut, so a longer text yields more than N bytes.
void TextoParaBytesASCII(const QString &texto, int N, QByteArray &bytes)
{
    QByteArray r;
    r.reserve(qMax(texto.size(), N));
    for (QChar c : texto)
        r.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    while (r.size() < N)
        r.append('\0');
    bytes = r;
}

// The text must be digits only, and its value must fit in six bytes.
void TextoParaBytes6(const QString &texto, QByteArray &bytes)
{
    InteiroParaBytes(6, textoParaInt64(texto), bytes);
}

// Unlike TextoParaBytes6, an empty text is written as five zero bytes.
void TextoParaBytes5(const QString &texto, QByteArray &bytes)
{
    InteiroParaBytes(5, texto.isEmpty() ? 0 : textoParaInt64(texto), bytes);
}

// With largura above zero, the BCD is left-padded with zero bytes to exactly largura bytes, so
// "123" in 3 bytes gives 00 01 23. With largura zero or less, InteiroParaBCD's three-byte minimum
// applies instead.
void TextoParaBCD(const QString &texto, QByteArray &bytes, int largura)
{
    const qint64 valor = textoParaInt64(texto);
    if (largura <= 0) {
        InteiroParaBCD(valor, bytes);
        return;
    }
    const QByteArray r = bcd(valor);
    if (r.size() > largura)
        throw ERangeError(QStringLiteral("O número %1 não cabe em %2 bytes BCD").arg(texto).arg(largura));
    bytes.append(QByteArray(largura - r.size(), '\0'));
    bytes.append(r);
}

// Appends at least three bytes: 5 gives 00 00 05, and 1234567 gives 01 23 45 67.
void InteiroParaBCD(qint64 valor, QByteArray &bytes)
{
    const QByteArray r = bcd(valor);
    if (r.size() < 3)
        bytes.append(QByteArray(3 - r.size(), '\0'));
    bytes.append(r);
}

// An inclusive range. If ultimo is below primeiro, the result is empty and the bounds are not
// checked. For example, 0..1 of "ABC" gives "AB".
void CopiarBytes(const QByteArray &origem, int primeiro, int ultimo, QByteArray &destino)
{
    if (ultimo < primeiro) {
        destino = QByteArray();
        return;
    }
    if (primeiro < 0 || ultimo >= origem.size())
        throw ERangeError(QStringLiteral("Fora das margens: %1..%2 de %3 bytes")
                              .arg(primeiro)
                              .arg(ultimo)
                              .arg(origem.size()));
    destino = origem.mid(primeiro, ultimo - primeiro + 1);
}

void AdicionarBytes(QByteArray &destino, const QByteArray &origem)
{
    destino.append(origem);
}

void AdicionarByte(QByteArray &bytes, quint8 valor)
{
    bytes.append(static_cast<char>(valor));
}

// XOR of every byte, so an empty array gives 0. CalcularChecksum returns this same value.
quint8 CalcularBCC(const QByteArray &bytes)
{
    quint8 r = 0;
    for (char c : bytes)
        r ^= static_cast<quint8>(c);
    return r;
}

quint8 CalcularChecksum(const QByteArray &bytes)
{
    return CalcularBCC(bytes);
}
