#pragma once
#include "devices/rwtech/comando.h"

// Writes one fingerprint template of a user (two 400-byte halves, 1600 hexadecimal
// digits). The clock takes it in two phases, each sent in pieces aligned on 0xFF filler
// blocks and each answered by the clock.
class TcEnviaDigital : public TCComando
{
public:
    static constexpr int Codigo = 0xBF;
    static constexpr int DigitosTemplate = 1600;
    static constexpr int TamanhoBloco = 803;

    TcEnviaDigital(TREPRwTech *AOwner, const QString &vIP);

    // An empty PIS or template gives 205 and sends nothing; a template that is not 1600
    // hexadecimal digits, or a PIS that is no number of up to 12 digits, is refused before
    // connecting. The outcome is the status of the clock's last answer.
    void Execute(const QString &vPIS, const QString &vDigital);

    // 01 20 03, the template's 800 bytes and the checksum byte.
    static QByteArray CriaPacoteDados(quint8 CheckSumCabecalho, const QString &Digital);
    // vBytes and the filler that completes its block, then a whole filler block; or,
    // without incluirBytesNoInicio, the filler first and vBytes at the block's end.
    void EnviaBlocoVazio(const QByteArray &vBytes, bool incluirBytesNoInicio);

    static bool TemplateValido(const QString &Digital);
};
