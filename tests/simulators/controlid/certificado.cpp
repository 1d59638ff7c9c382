#include "certificado.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

QByteArray lerBio(BIO *bio)
{
    char *dados = nullptr;
    // Points at the BIO's own buffer; the QByteArray copies it before the BIO is freed.
    const long n = BIO_get_mem_data(bio, &dados);
    return QByteArray(dados, int(n));
}

}

CertificadoTeste GerarCertificadoAutoassinado(const QString &nomeComum)
{
    CertificadoTeste r;
    EVP_PKEY *chave = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    if (!chave || !cert) {
        EVP_PKEY_free(chave);
        X509_free(cert);
        return r;
    }
    // The version field counts from 0, so 2 means v3, which the extension below requires.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_set_pubkey(cert, chave);
    X509_NAME *nome = X509_get_subject_name(cert);
    const QByteArray cn = nomeComum.toUtf8();
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    // Issuer equal to subject is what makes the certificate self-signed.
    X509_set_issuer_name(cert, nome);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const QByteArray san = "IP:127.0.0.1,DNS:localhost";
    // If the extension cannot be built, the certificate is still signed, just without the
    // alternative names.
    if (X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san.constData())) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_sign(cert, chave, EVP_sha256()) > 0) {
        BIO *bc = BIO_new(BIO_s_mem());
        BIO *bk = BIO_new(BIO_s_mem());
        if (PEM_write_bio_X509(bc, cert) && PEM_write_bio_PrivateKey(bk, chave, nullptr, nullptr, 0, nullptr, nullptr)) {
            r.certificadoPem = lerBio(bc);
            r.chavePem = lerBio(bk);
        }
        BIO_free(bc);
        BIO_free(bk);
    }
    X509_free(cert);
    EVP_PKEY_free(chave);
    return r;
}
