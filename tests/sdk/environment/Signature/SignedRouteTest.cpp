// A signed post end to end: the client signs with Encryption and posts through WebRequest; the
// loopback server checks the signature with its own copy of the test key and digit table.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SignatureTest.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/NET/WebRequest.h"

namespace {

using Vorlin::Libs::JSON::JSONNodeRef;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::DevTools::Encryption;
using Vorlin::Tools::NET::WebRequest;

// Gives each test its own server with one signed route; Post sends one request and waits, so a
// test only chooses which value to falsify.
class SignedRouteTest : public SignatureTests::SignatureTest {
  protected:
    void SetUp() override {
        SignatureTest::SetUp();
        // Configure is static, so its key and table outlast a test; setting them here means each
        // test starts from the shared pair, whatever an earlier one configured.
        Encryption::Configure(SignatureTests::kTestKey, SignatureTests::kTestDigits);
        server = std::make_unique<TestHarness::LoopbackServer>([](httplib::Server& routes) {
            // Signed route: "signature" must decipher to the time stamp's digits and the id;
            // "scoreKey", when sent, to the score.
            routes.Post("/api/ranking/signed/score", [](const httplib::Request& req,
                                                        httplib::Response& res) {
                // Kept as the text that arrived: the strings are joined below, so the client's
                // number must be written as the same plain digits that were signed.
                const auto timestamp = req.get_param_value("timestamp");
                const auto text =
                    SignatureTests::ServerDecipher(req.get_param_value("signature"), timestamp);
                bool valid = text == timestamp + req.get_param_value("id");
                if (req.has_param("scoreKey")) {
                    valid = valid && SignatureTests::ServerDecipher(req.get_param_value("scoreKey"),
                                                                    timestamp) ==
                                         req.get_param_value("score");
                }
                res.status = valid ? 200 : 403;
                res.set_content(valid ? R"({"status":1})" : R"({"status":0})", "application/json");
            });
        });
        // A fatal failure in SetUp keeps the test body from running without a server.
        ASSERT_GT(server->port(), 0);
    }
    void TearDown() override {
        SignatureTest::TearDown();
        server.reset();
    }

    // The reply's "status", or the rejection's message.
    std::string Post(const std::string& signature, double timestamp, const std::string& id,
                     const std::string& scoreKey = {}, int score = 0) {
        const auto parameters = JSONObject::Create();
        parameters->Add("id", id);
        parameters->Add("signature", signature);
        parameters->Add("timestamp", timestamp);
        if (!scoreKey.empty()) {
            parameters->Add("score", score);
            parameters->Add("scoreKey", scoreKey);
        }
        // Shared with the handlers, which may still run after Post has given up waiting and
        // returned.
        auto result = std::make_shared<std::string>();
        auto settled = std::make_shared<bool>(false);
        WebRequest::PostRequest(server->Url("/api/ranking/signed/score"), parameters)
            .Then([result, settled](const JSONNodeRef& reply) {
                *result = "status " + reply["status"].ToText();
                *settled = true;
            })
            .Catch([result, settled](const std::exception_ptr& error) {
                // An exception_ptr is read by rethrowing it; for a refused post the message is the
                // HTTP status line.
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    *result = e.what();
                }
                *settled = true;
            });
        // EXPECT, since ASSERT cannot be used in a function that returns a value. Without a reply
        // the empty result fails the caller's comparison too.
        EXPECT_TRUE(StepUntilReplied([&] { return *settled; }));
        return *result;
    }

    std::unique_ptr<TestHarness::LoopbackServer> server;
};

TEST_F(SignedRouteTest, ServerAcceptsOnlyTheSignatureOfWhatWasSent) {
    const double t = Encryption::GetTimeStamp();
    // The cast drops any fraction; to_string on the double itself would append six decimals, as in
    // 1767225600000.000000, and the signed text would no longer match.
    const std::string digits = std::to_string(static_cast<std::int64_t>(t));
    const std::string id = "player-7";
    // The time stamp enters twice, as digits in the text and as the number given to Encrypt, just
    // as the server uses it both to decipher and to compare.
    const std::string signature = Encryption::Encrypt(digits + id, t);
    constexpr const char* kRefused = "HTTP/1.1 403 Forbidden";

    EXPECT_EQ(Post(signature, t, id), "status 1");
    EXPECT_EQ(Post(signature, t, id, Encryption::Encrypt(1200, t), 1200), "status 1");

    // Changed on the way: another player, another time stamp, another score.
    EXPECT_EQ(Post(signature, t, "player-8"), kRefused);
    EXPECT_EQ(Post(signature, t + 1, id), kRefused);
    // The signature is still right here; 1200 deciphered from scoreKey against a sent 1201 is
    // enough to refuse.
    EXPECT_EQ(Post(signature, t, id, Encryption::Encrypt(1200, t), 1201), kRefused);

    // Signed under another key or table: the server's copy does not match.
    Encryption::Configure("another-test-key-of-32-bytes-xyz", SignatureTests::kTestDigits);
    // Signed anew after Configure: the earlier signature was made under the shared key and would
    // still be accepted.
    EXPECT_EQ(Post(Encryption::Encrypt(digits + id, t), t, id), kRefused);
    // The shared key comes back so that only the digit table differs.
    Encryption::Configure(SignatureTests::kTestKey, "PQWERTYUIO");
    EXPECT_EQ(Post(Encryption::Encrypt(digits + id, t), t, id), kRefused);
}

}  // namespace
