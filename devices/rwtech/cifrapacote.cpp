/*
 * Runs packets through AES in ECB mode with OpenSSL. The hexadecimal key text is turned into
 * bytes, and its length picks AES-128, 192 or 256. The data is filled with 0xFF to a multiple of
 * 16 and processed in one pass with OpenSSL's own padding off. The block variants take raw key
 * bytes and use only the first 16 bytes of their input.
 */
#include "devices/rwtech/cifrapacote.h"

#include "devices/model/rotinasbytes.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int kBloco = 16;

const EVP_CIPHER *cifraPara(const QByteArray &chave)
{
    switch (chave.size()) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    case 32:
        return EVP_aes_256_ecb();
    default:
        throw EChaveInvalida();
    }
}

// Whole buffer through one initialised cipher: ECB keeps no state between blocks, so this
// gives the same bytes as a fresh cipher per block.
QByteArray processar(const QByteArray &dados, const QByteArray &chave, bool cifrar)
{
    // The key length is checked first, so a bad key throws even for empty data.
    const EVP_CIPHER *cifra = cifraPara(chave);
    const int total = TamanhoCriptografado(dados.size());
    QByteArray entrada = dados;
    // E.g. 20 bytes of data get 12 bytes of 0xFF to make 32; empty data gives an empty result
    // without creating a cipher context.
    entrada.append(QByteArray(total - dados.size(), char(0xFF)));
    if (total == 0)
        return QByteArray();

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                          &EVP_CIPHER_CTX_free);
    // One spare block is room for EVP_CipherFinal_ex; the truncate below keeps only the n + fim
    // bytes actually written.
    QByteArray saida(total + kBloco, '\0');
    int n = 0;
    int fim = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(chave.constData());
    // Padding is off in both directions, so decryption hands back the 0xFF fill along with the
    // data.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cifra, nullptr, k, nullptr, cifrar ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(saida.data()), &n,
                            reinterpret_cast<const unsigned char *>(entrada.constData()), total) != 1
        || EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(saida.data()) + n, &fim) != 1)
        throw EDispositivo(QStringLiteral("Falha na criptografia do pacote"));
    saida.truncate(n + fim);
    return saida;
}

}

EChaveInvalida::EChaveInvalida()
    : EDispositivo(QStringLiteral("Chave criptográfica inválida"))
{
}

QByteArray ChaveParaBytes(const QString &chave)
{
    QByteArray bytes;
    try {
        HexParaBytes(chave, bytes);
    } catch (const EConvertError &) {
        // A character that is not a hexadecimal digit is reported the same way as a wrong key
        // length.
        throw EChaveInvalida();
    }
    if (bytes.size() != 16 && bytes.size() != 24 && bytes.size() != 32)
        throw EChaveInvalida();
    return bytes;
}

bool ChaveValida(const QString &chave)
{
    try {
        ChaveParaBytes(chave);
        return true;
    } catch (const EChaveInvalida &) {
        return false;
    }
}

int TamanhoCriptografado(int n)
{
    // E.g. 33 gives 48, 32 stays 32 and 0 gives 0.
    return (n + kBloco - 1) / kBloco * kBloco;
}

QByteArray CriptografarPacote(const QByteArray &dados, const QString &chave)
{
    return processar(dados, ChaveParaBytes(chave), true);
}

QByteArray DescriptografarPacote(const QByteArray &dados, const QString &chave)
{
    return processar(dados, ChaveParaBytes(chave), false);
}

QByteArray CriptografarBloco(const QByteArray &bloco, const QByteArray &chave)
{
    return processar(bloco.left(kBloco), chave, true);
}

QByteArray DescriptografarBloco(const QByteArray &bloco, const QByteArray &chave)
{
    return processar(bloco.left(kBloco), chave, false);
}
