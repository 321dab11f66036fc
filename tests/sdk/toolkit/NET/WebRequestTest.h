#pragma once
// Fixture for tests of the web requests: the SDK fixture's fresh runtime and process state, a
// loopback server whose routes the test gives, and a way to run frames until a promise settles.
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"
#include "platform/promise/Promise.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace NetTests {

// How a promise settled.
template <typename T>
struct Outcome {
    bool settled = false;
    std::optional<T> value;
    std::string error;  // the rejection's message
    [[nodiscard]] bool resolved() const { return value.has_value(); }
};

inline std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "(not a std::exception)";
    }
}

class WebRequestTest : public TestHarness::SdkTest {
  protected:
    void TearDown() override {
        gate.Open();
        // The runtime goes first, closing its connections; then the process state, whose queued
        // work may hold the test's locals.
        SdkTest::TearDown();
        server.reset();
    }

    void Serve(const TestHarness::LoopbackServer::Routes& routes) {
        server = std::make_unique<TestHarness::LoopbackServer>(routes);
        ASSERT_GT(server->port(), 0);
    }
    [[nodiscard]] std::string Url(const std::string& path) const { return server->Url(path); }

    // Runs frames until the promise settles, waiting for the transport in between; bounded in
    // real time so that a fault cannot hang the suite.
    template <typename T>
    Outcome<T> Await(const Platform::Promise<T>& promise) {
        auto outcome = std::make_shared<Outcome<T>>();
        promise
            .Then([outcome](const T& value) {
                outcome->settled = true;
                outcome->value = value;
            })
            .Catch([outcome](const std::exception_ptr& error) {
                outcome->settled = true;
                outcome->error = MessageOf(error);
            });
        EXPECT_TRUE(StepUntilReplied([&] { return outcome->settled; }))
            << "the promise did not settle";
        return *outcome;
    }

    std::unique_ptr<TestHarness::LoopbackServer> server;
    TestHarness::Gate gate;
};

}  // namespace NetTests
