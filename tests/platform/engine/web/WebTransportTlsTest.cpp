#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "harness/Harness.h"
#include "platform/engine/web/HttpRequest.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"

namespace {

using namespace std::chrono_literals;
using Engine::HttpRequest;
using Engine::HttpResult;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// A self-signed certificate for one host name, good for a day; it is its own CA.
void WriteCertificate(const std::string& hostName, const std::filesystem::path& certificateFile,
                      const std::filesystem::path& keyFile) {
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    const std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    if (!key || !certificate) {
        throw std::runtime_error("cannot make a test certificate");
    }
    X509* cert = certificate.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(hostName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    const std::string altName = "DNS:" + hostName;
    X509_EXTENSION* extension =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altName.c_str());
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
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

class WebTransportTlsTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        certificate = data().path() / "server.pem";
        const auto key = data().path() / "server.key";
        WriteCertificate("secure.dunmere.test", certificate, key);
        server = std::make_unique<TestHarness::LoopbackServer>(
            certificate.string(), key.string(), [](httplib::Server& routes) {
                routes.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
                    res.set_content("secret", "text/plain");
                });
            });
        ASSERT_GT(server->port(), 0);
        Engine::WebTransport::Current().hosts().Map("secure.dunmere.test", "127.0.0.1",
                                                    server->port());
    }
    void TearDown() override {
        EngineTest::TearDown();
        server.reset();
    }

    std::shared_ptr<Engine::HttpOperation> Fetch(const std::string& url) {
        auto operation = HttpRequest::Get(url).Send();
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!operation->isDone() && std::chrono::steady_clock::now() < deadline) {
            Engine::WebTransport::Current().WaitForReplies(20ms);
            Step();
        }
        EXPECT_TRUE(operation->isDone()) << url;
        return operation;
    }

    std::filesystem::path certificate;
    std::unique_ptr<TestHarness::LoopbackServer> server;
};

TEST_F(WebTransportTlsTest, VerifiesThePeerAgainstTheConfiguredCaFile) {
    const std::string url = "https://secure.dunmere.test/secure";
    const auto untrusted = Fetch(url);
    EXPECT_EQ(untrusted->result(), HttpResult::ConnectionError);
    EXPECT_EQ(untrusted->error(), "Unable to complete SSL connection");

    Engine::WebTransport::Current().SetCaFile(certificate);
    const auto trusted = Fetch(url);
    ASSERT_EQ(trusted->result(), HttpResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secret");

    // The certificate names secure.dunmere.test, not the address.
    const auto wrongName = Fetch("https://127.0.0.1:" + std::to_string(server->port()) + "/secure");
    EXPECT_EQ(wrongName->error(), "Unable to complete SSL connection");
}

}  // namespace
