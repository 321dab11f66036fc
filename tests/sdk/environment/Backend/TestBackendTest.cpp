/*
 * Checks the loopback backend from the client's side, by posting forms to both host names through
 * the engine's HTTP classes and comparing the backend's record with what was sent.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BackendTest.h"
#include "platform/engine/web/HttpOperation.h"
#include "platform/engine/web/HttpRequest.h"
#include "platform/engine/web/WebForm.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"

namespace BackendTests {
namespace {

using Vorlin::Services::GamingCloud::WorkspaceSettings;

class TestBackendTest : public BackendTest {
  protected:
    // Sending does not block, so the runtime is stepped until the operation is done. A time-out
    // fails the test with the URL, but the operation is still returned.
    std::shared_ptr<Engine::HttpOperation> PostForm(const std::string& url, Engine::WebForm form) {
        auto operation = Engine::HttpRequest::Post(url, std::move(form)).Send();
        EXPECT_TRUE(StepUntil([&] { return operation->isDone(); })) << url;
        return operation;
    }
};

// The fixture's own road: TLS to both host names, the echo route, hit counts per route.
TEST_F(TestBackendTest, AnswersBothHostsOverTlsAndCountsHits) {
    Engine::WebForm form;
    form.AddField("deviceId", "abc");
    const auto stage = PostForm(
        "https://" + std::string(WorkspaceSettings::StageHost()) + "/api/public/echo", form);
    ASSERT_EQ(stage->result(), Engine::HttpResult::Success) << stage->error();
    EXPECT_NE(stage->text().find(R"("deviceId":"abc")"), std::string::npos) << stage->text();
    // Nothing answers this route, so the backend replies with HTTP 404, which the client reports
    // as a protocol error; the request is recorded all the same.
    const auto production = PostForm(
        "https://" + std::string(WorkspaceSettings::ProductionHost()) + "/x/public/missing", form);
    EXPECT_EQ(production->result(), Engine::HttpResult::ProtocolError);

    EXPECT_EQ(backend().Hits("/public/echo"), 1);
    EXPECT_EQ(backend().Hits("/public/missing"), 1);
    // "/x/public/missing" splits into the slug "x" and the route "/public/missing".
    EXPECT_EQ(backend().Requests("/public/missing").front().slug, "x");
    EXPECT_EQ(backend().Requests("/public/missing").front().host,
              WorkspaceSettings::ProductionHost());
}

}  // namespace
}  // namespace BackendTests
