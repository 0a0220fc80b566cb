/*
 * Builds a small certificate chain in memory with OpenSSL: a self-signed authority and a server
 * certificate signed by its key. One helper makes both kinds, and the issuer argument and a flag
 * decide which. The authority has to come first, since its name and key go into the server
 * certificate. Failures come back as text naming the step.
 */
#include "TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace promo_server {

namespace {

// Takes the oldest entry off the thread's OpenSSL error queue, so a second call would report the
// next one.
std::string lastOpenSslError(const char* step) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return std::string(step) + ": " + text;
}

// `value` uses OpenSSL's configuration syntax, where a leading "critical," marks the extension as
// critical.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not the call worked.
    X509_EXTENSION_free(ext);
    return added;
}

X509Ptr makeCertificate(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                        bool authority) {
    X509Ptr cert(X509_new());
    if (!cert) return nullptr;
    // Version numbers count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the number fits in 16 DER bytes; a first byte of 0xff becomes 0x7f
    // instead of needing a zero byte in front.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour back lets a client whose clock is slightly behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Copperleaf Studio"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    // Without an issuer the certificate names itself, so its subject must be filled in before the
    // next line copies it.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    bool ok = true;
    if (authority) {
        ok = addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost") &&
             addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) return nullptr;
    return cert;
}

}  // namespace

// On failure the result is only partly filled, so check `error` before using it.
Certificates makeCertificates(std::string& error) {
    Certificates out;
    out.caKey.reset(EVP_EC_gen("P-256"));
    out.serverKey.reset(EVP_EC_gen("P-256"));
    if (!out.caKey || !out.serverKey) {
        error = lastOpenSslError("key generation");
        return out;
    }
    out.ca = makeCertificate(out.caKey.get(), "Copperleaf Studio test authority", nullptr, out.caKey.get(), true);
    if (!out.ca) {
        error = lastOpenSslError("authority certificate");
        return out;
    }
    out.server = makeCertificate(out.serverKey.get(), "localhost", out.ca.get(), out.caKey.get(), false);
    if (!out.server) {
        error = lastOpenSslError("server certificate");
        return out;
    }
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, out.ca.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer and has no terminating zero, so it is copied by
    // length before the BIO is freed.
    out.caPem.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
}

}  // namespace promo_server
