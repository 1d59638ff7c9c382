#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <cstdint>

// Encodings of the RWTech clock frames and records: big-endian integers, packed BCD,
// hexadecimal text, the clock's date and time codes and XOR checksums.
// Conversion failures raise EConvertError, values that do not fit raise ERangeError;
// a failing routine appends nothing.

QString FormatarByte2(quint8 valor);
QString RemoverSeparadores(const QString &texto);
QString RemoverZerosEsquerda(const QString &texto);

void TextoParaBytesFixo(const QString &texto, int N, QByteArray &bytes);
QString BCDByteParaTexto(quint8 valor);
QString BCDParaTexto(const QByteArray &bytes);
QString Bytes3ParaTexto(const QByteArray &bytes);
QString Bytes5ParaTexto(const QByteArray &bytes);
QString Bytes6ParaTexto(const QByteArray &bytes);
QString BytesParaTexto(const QByteArray &bytes);
QString BytesParaHex(const QByteArray &bytes);
qint32 BytesParaInteiro(const QByteArray &bytes);
int ByteParaInteiro(quint8 valor);

void WordParaBytes(quint16 valor, QByteArray &bytes);
void AdicionarValores(const QList<int> &valores, QByteArray &bytes);
void HoraParaBytes(const QTime &hora, QByteArray &bytes);
void DataParaBytes(const QDate &data, QByteArray &bytes);
quint8 HexParaByte(const QString &texto);
QDate HexParaData(const QString &texto);
void HexParaBytes(const QString &texto, QByteArray &bytes);
void InteiroParaBytes(int N, qint64 valor, QByteArray &bytes);
void TextoParaBytesASCII(const QString &texto, int N, QByteArray &bytes);
void TextoParaBytes6(const QString &texto, QByteArray &bytes);
void TextoParaBytes5(const QString &texto, QByteArray &bytes);
// largura > 0: the BCD is left-padded with zero bytes to exactly that many bytes
// (a number that needs more raises ERangeError, it is never shortened).
void TextoParaBCD(const QString &texto, QByteArray &bytes, int largura = 0);
void InteiroParaBCD(qint64 valor, QByteArray &bytes);
void CopiarBytes(const QByteArray &origem, int primeiro, int ultimo, QByteArray &destino);
void AdicionarBytes(QByteArray &destino, const QByteArray &origem);
void AdicionarByte(QByteArray &bytes, quint8 valor);
quint8 CalcularBCC(const QByteArray &bytes);
quint8 CalcularChecksum(const QByteArray &bytes);
