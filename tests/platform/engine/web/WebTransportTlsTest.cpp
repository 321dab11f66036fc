/*
 * Checks how web requests verify a TLS peer, against an HTTPS server on the loopback address.
 * SetUp writes a self-signed certificate, starts the server with it and maps the certificate's
 * host name to the server's port, so a request by name reaches it. Fetch sends a request and steps
 * the engine until it is done. The test asks before a CA file is set, after it is set, and once by
 * bare address.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/TestCertificate.h"
#include "platform/engine/web/HttpRequest.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"

namespace {

using namespace std::chrono_literals;
using Engine::HttpRequest;
using Engine::HttpResult;

class WebTransportTlsTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        certificate = data().path() / "server.pem";
        const auto key = data().path() / "server.key";
        // The files must exist before the server is built, because it is given their paths.
        TestHarness::WriteSelfSignedCertificate({"secure.dunmere.test"}, certificate, key);
        server = std::make_unique<TestHarness::LoopbackServer>(
            certificate.string(), key.string(), [](httplib::Server& routes) {
                routes.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
                    res.set_content("secret", "text/plain");
                });
            });
        ASSERT_GT(server->port(), 0);
        Engine::WebTransport::For(runtime()).hosts().Map("secure.dunmere.test", "127.0.0.1",
                                                         server->port());
    }
    void TearDown() override {
        EngineTest::TearDown();
        server.reset();
    }

    // A request that does not finish adds a failure naming the URL, and the operation is still
    // returned: the fatal ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<Engine::HttpOperation> Fetch(const std::string& url) {
        auto operation = HttpRequest::Get(url).Send();
        EXPECT_TRUE(StepUntilReplied([&] { return operation->isDone(); })) << url;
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

    // Being self-signed, the certificate is its own issuer and can serve as the CA file.
    Engine::WebTransport::For(runtime()).SetCaFile(certificate);
    const auto trusted = Fetch(url);
    ASSERT_EQ(trusted->result(), HttpResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "secret");

    // The certificate names secure.dunmere.test, not the address.
    const auto wrongName = Fetch("https://127.0.0.1:" + std::to_string(server->port()) + "/secure");
    EXPECT_EQ(wrongName->error(), "Unable to complete SSL connection");
}

}  // namespace
