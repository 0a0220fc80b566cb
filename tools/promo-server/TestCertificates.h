#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace promo_server {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// A throwaway authority and a server certificate it signed, made fresh at each
// start so that no key ever ships with the tool. The server certificate names
// 127.0.0.1, ::1 and localhost.
struct Certificates {
    KeyPtr caKey;
    X509Ptr ca;
    KeyPtr serverKey;
    X509Ptr server;
    std::string caPem;  // what a client needs to trust the server
};

// Empty `error` on success.
Certificates makeCertificates(std::string& error);

}  // namespace promo_server
