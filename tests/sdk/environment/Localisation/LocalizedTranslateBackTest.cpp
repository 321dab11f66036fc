/*
 * Runs LoadBack against a local HTTP server with canned replies and checks which of them replace
 * the translation table. The last part of the URL picks the reply, frames are stepped until the
 * promise settles, and the result is copied into an Outcome. Both tests first load a table from a
 * file, so that a kept table can be told from a replaced one.
 */
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "LocalisationTest.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/environment/Localisation/LocalizedTranslate.h"

namespace LocalisationTests {
namespace {

using Vorlin::Services::Localization::LocalizedTranslate;

// The canned replies of /translations/<name>: status and body.
const std::map<std::string, std::pair<int, std::string>>& Replies() {
    // Built on the first call and constant afterwards, so request handlers can read it without a
    // lock. "broken" carries a body that reports success under HTTP status 500, which separates a
    // failed request from a refused one.
    static const std::map<std::string, std::pair<int, std::string>> replies = {
        {"good", {200, R"({"status":1,"data":{"menu":{"play":{"en":"Go"}},"bye":{"en":"Bye"}}})"}},
        {"refused", {200, R"({"status":0,"errors":[{"code":3,"message":"no"}]})"}},
        {"nostatus", {200, R"({"data":{"bye":{"en":"Bye"}}})"}},
        {"words", {200, "not a document"}},
        {"broken", {500, R"({"status":1,"data":{}})"}},
    };
    return replies;
}

class LocalizedTranslateBackTest : public LocalisationTest {
  protected:
    void SetUp() override {
        LocalisationTest::SetUp();
        server_ = std::make_unique<TestHarness::LoopbackServer>([](httplib::Server& routes) {
            // The route takes POST requests, and its one group captures the reply name. The name
            // must consist of word characters and be a key of the map, since at() throws for
            // others.
            routes.Post(R"(/translations/(\w+))",
                        [](const httplib::Request& request, httplib::Response& response) {
                            const auto& [status, body] = Replies().at(request.matches[1]);
                            response.status = status;
                            response.set_content(body, "application/json");
                        });
        });
        // A fatal failure in SetUp makes the test framework skip the test body, so no request is
        // sent to a server that did not start.
        ASSERT_GT(server_->port(), 0);
    }
    void TearDown() override {
        LocalisationTest::TearDown();  // the runtime goes first, closing its connections
        server_.reset();
    }

    struct Outcome {
        bool settled = false;
        // Empty when the promise was rejected, false when a reply arrived but was no success.
        std::optional<bool> loaded;
        std::string error;
    };
    // Runs frames until the load settles, bounded in real time so that a fault cannot hang.
    Outcome LoadBack(LocalizedTranslate& table, const std::string& reply) {
        // Both callbacks share ownership of the outcome. If the wait gives up first, a late reply
        // then still writes to live memory and not to a stack frame that has gone.
        auto outcome = std::make_shared<Outcome>();
        table.LoadBack(server_->Url("/translations/" + reply))
            .Done(
                [outcome](bool loaded) {
                    outcome->settled = true;
                    outcome->loaded = loaded;
                },
                [outcome](const std::exception_ptr& error) {
                    outcome->settled = true;
                    outcome->error = Engine::ExceptionMessage(error);
                });
        EXPECT_TRUE(StepUntilReplied([&] { return outcome->settled; })) << reply;
        return *outcome;
    }

    std::unique_ptr<TestHarness::LoopbackServer> server_;
};

TEST_F(LocalizedTranslateBackTest, ASuccessfulReplyReplacesTheTable) {
    auto* table = Load("texts.json", R"({"quit": {"en": "Quit"}})");
    ASSERT_NE(table, nullptr);
    const Outcome outcome = LoadBack(*table, "good");
    EXPECT_EQ(outcome.loaded, true) << outcome.error;
    // The two entries are menu_play, joined from its group, and bye. The old "quit" has gone, so
    // its lookup below returns the key in small letters and not the text "Quit".
    EXPECT_EQ(table->translates().size(), 2U);
    EXPECT_EQ(LocalizedTranslate::GetLocalized("menu_play", "en"), "Go");
    EXPECT_EQ(LocalizedTranslate::GetLocalized("quit", "en"), "quit");
}

TEST_F(LocalizedTranslateBackTest, AReplyThatIsNoSuccessKeepsTheTable) {
    struct Case {
        const char* reply;
        bool rejects;
    };
    auto* table = Load("texts.json", R"({"quit": {"en": "Quit"}})");
    ASSERT_NE(table, nullptr);
    // The first three replies come with HTTP status 200 and resolve to false, even "words", which
    // is no JSON at all. One table serves all four cases, so damage done by one reply would also
    // show in the next.
    for (const Case& c : {Case{"refused", false}, Case{"nostatus", false}, Case{"words", false},
                          Case{"broken", true}}) {
        const Outcome outcome = LoadBack(*table, c.reply);
        if (c.rejects) {
            EXPECT_FALSE(outcome.loaded.has_value()) << c.reply;
            EXPECT_FALSE(outcome.error.empty()) << c.reply;
        } else {
            EXPECT_EQ(outcome.loaded, false) << c.reply << " " << outcome.error;
        }
        EXPECT_EQ(LocalizedTranslate::GetLocalized("quit", "en"), "Quit") << c.reply;
        EXPECT_EQ(table->translates().size(), 1U) << c.reply;
    }
}

}  // namespace
}  // namespace LocalisationTests
