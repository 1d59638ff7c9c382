/*
 * Opens a PKCS#12 container with OpenSSL to read the holder, CNPJ and expiry of its certificate,
 * for display only. LerCertificadoPFX ensures the providers are loaded, then calls Abrir with the
 * password as UTF-8. If that fails and the encodings differ, it calls Abrir again with the
 * password as Latin-1. Abrir parses the container, takes the holder and CNPJ from the common name
 * and falls back to the subject alternative name for the CNPJ. It then converts the expiry to
 * local time and frees what OpenSSL handed out.
 */
#include "collection/comprovantes/certificadopfx.h"

#include "core/base/documentos.h"

#include <QTimeZone>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

namespace {

// ICP-Brasil otherName of the holder's CNPJ in the subject alternative name.
constexpr const char *kOidCNPJ = "2.16.76.1.3.3";

// Reads the first common-name entry and gives an empty result when there is none or it cannot be
// converted to UTF-8. The UTF-8 buffer belongs to this function and is freed after being copied.
QString NomeComum(X509 *cert)
{
    X509_NAME *nome = X509_get_subject_name(cert);
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (i < 0)
        return {};
    ASN1_STRING *dado = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i));
    unsigned char *utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, dado);
    if (n < 0)
        return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
    OPENSSL_free(utf8);
    return r;
}

QString CNPJAlternativo(X509 *cert)
{
    QString r;
    // The decoded list belongs to the caller, hence the free before returning; a certificate
    // without the extension gives an empty result.
    auto *nomes = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    if (!nomes)
        return r;
    // The loop ends at the first match that yields digits. A match whose value has another type
    // leaves r empty, and the search goes on.
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && r.isEmpty(); ++i) {
        GENERAL_NAME *g = sk_GENERAL_NAME_value(nomes, i);
        if (g->type != GEN_OTHERNAME)
            continue;
        char oid[80] = {};
        // The OID is rendered in numeric dotted form so it can be compared with kOidCNPJ.
        OBJ_obj2txt(oid, sizeof oid, g->d.otherName->type_id, 1);
        if (qstrcmp(oid, kOidCNPJ) != 0)
            continue;
        const ASN1_TYPE *v = g->d.otherName->value;
        // Only string-like ASN.1 types are read; their bytes are taken as Latin-1 and reduced to
        // digits.
        if (v && (v->type == V_ASN1_OCTET_STRING || v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_UTF8STRING
                  || v->type == V_ASN1_IA5STRING))
            r = Digitos(QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(v->value.asn1_string)),
                                            ASN1_STRING_length(v->value.asn1_string)));
    }
    GENERAL_NAMES_free(nomes);
    return r;
}

std::optional<TDadosCertificado> Abrir(const QByteArray &pfx, const QByteArray &senha)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(pfx.constData());
    // d2i_PKCS12 advances p; the unique_ptr frees the container on every return path.
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &p, long(pfx.size())), PKCS12_free);
    if (!p12)
        return std::nullopt;
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *cadeia = nullptr;
    // A failed parse may still have set some outputs, so all three are freed. A container without
    // a certificate also counts as a failure.
    if (PKCS12_parse(p12.get(), senha.constData(), &chave, &cert, &cadeia) != 1 || !cert) {
        EVP_PKEY_free(chave);
        X509_free(cert);
        sk_X509_pop_free(cadeia, X509_free);
        return std::nullopt;
    }
    TDadosCertificado d;
    const QString cn = NomeComum(cert);
    // ICP-Brasil e-CNPJ: "RAZAO SOCIAL:CNPJ" in the common name.
    const qsizetype doisPontos = cn.lastIndexOf(QLatin1Char(':'));
    // The last colon splits the name: "EMPRESA X:12345678000190" gives Titular "EMPRESA X" and the
    // 14 digits. A leading colon, or one with no digits after it, leaves the whole trimmed name as
    // Titular.
    if (doisPontos > 0 && !Digitos(cn.mid(doisPontos + 1)).isEmpty()) {
        d.Titular = cn.left(doisPontos).trimmed();
        d.CNPJ = Digitos(cn.mid(doisPontos + 1));
    } else {
        d.Titular = cn.trimmed();
    }
    if (d.CNPJ.isEmpty())
        d.CNPJ = CNPJAlternativo(cert);
    struct tm t = {};
    // The expiry is filled in UTC as a struct tm, with years counted from 1900 and months from 0.
    // If the conversion fails, Validade stays invalid.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &t) == 1)
        d.Validade = QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                               Qt::UTC)
                         .toLocalTime();
    EVP_PKEY_free(chave);
    X509_free(cert);
    sk_X509_pop_free(cadeia, X509_free);
    return d;
}

} // namespace

void CarregarProvedoresOpenSSL()
{
    static std::once_flag uma;
    // call_once runs this once per process, even with several threads calling; the load results
    // are not checked, and any errors they queued are cleared.
    std::call_once(uma, [] {
        // Loading one provider by hand stops the default one from loading by itself.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

std::optional<TDadosCertificado> LerCertificadoPFX(const QByteArray &Pfx, const QString &Senha)
{
    if (Pfx.isEmpty())
        return std::nullopt;
    CarregarProvedoresOpenSSL();
    std::optional<TDadosCertificado> r = Abrir(Pfx, Senha.toUtf8());
    // The Latin-1 retry happens only when the two encodings differ, i.e. the password has a
    // non-ASCII character; an ASCII password is tried once.
    if (!r && Senha.toUtf8() != Senha.toLatin1())
        r = Abrir(Pfx, Senha.toLatin1());
    // Nothing of a failed attempt stays queued for the next OpenSSL user of this thread.
    ERR_clear_error();
    return r;
}
