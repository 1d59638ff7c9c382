#pragma once
#include "devices/model/excecoes.h"

#include <QByteArray>
#include <QString>

// The packet cipher of the RWTech clocks: AES in ECB mode, block by block, the last partial
// block filled up with 0xFF. The key is a text of hexadecimal digits, two per byte (an odd
// last digit is ignored); 16, 24 or 32 bytes select AES-128, AES-192 or AES-256.

class EChaveInvalida : public EDispositivo
{
public:
    EChaveInvalida();
};

// The key bytes; anything but 16, 24 or 32 bytes of hexadecimal digits raises EChaveInvalida.
QByteArray ChaveParaBytes(const QString &chave);
bool ChaveValida(const QString &chave);

// n rounded up to the next multiple of 16.
int TamanhoCriptografado(int n);

QByteArray CriptografarPacote(const QByteArray &dados, const QString &chave);
QByteArray DescriptografarPacote(const QByteArray &dados, const QString &chave);
// One 16-byte block with the key bytes.
QByteArray CriptografarBloco(const QByteArray &bloco, const QByteArray &chave);
QByteArray DescriptografarBloco(const QByteArray &bloco, const QByteArray &chave);
