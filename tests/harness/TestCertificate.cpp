/*
 * Makes a P-256 key and an X.509 certificate signed with that same key, then writes both as PEM
 * files. The first host name becomes the common name, and all of them go into the subject
 * alternative names, where TLS clients look for a match. The smart pointers free the OpenSSL
 * objects on return and on a throw alike.
 */
#include "harness/TestCertificate.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace TestHarness {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

}  // namespace

void WriteSelfSignedCertificate(const std::vector<std::string>& hostNames,
                                const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile) {
    if (hostNames.empty()) {
        throw std::runtime_error("a test certificate needs a host name");
    }
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    const std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    if (!key || !certificate) {
        throw std::runtime_error("cannot make a test certificate");
    }
    X509* cert = certificate.get();
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows the extension
    // added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour back lets a peer whose clock runs slightly behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(hostNames.front().c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    std::string altNames;
    for (const auto& host : hostNames) {
        // Hosts a.test and b.test give DNS:a.test,DNS:b.test.
        altNames += (altNames.empty() ? "DNS:" : ",DNS:") + host;
    }
    X509_EXTENSION* extension =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altNames.c_str());
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    // The signature covers the fields set above, so a new one must be set before this call.
    // X509_sign returns the signature's size, hence the test against 0.
    if (X509_sign(cert, key.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("cannot sign the test certificate");
    }
    const std::unique_ptr<BIO, BioDeleter> certOut(BIO_new_file(certificateFile.c_str(), "w"));
    const std::unique_ptr<BIO, BioDeleter> keyOut(BIO_new_file(keyFile.c_str(), "w"));
    if (!certOut || !keyOut || PEM_write_bio_X509(certOut.get(), cert) != 1 ||
        PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1) {
        throw std::runtime_error("cannot write the test certificate");
    }
}

}  // namespace TestHarness
