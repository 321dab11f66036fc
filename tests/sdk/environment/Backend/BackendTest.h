#pragma once
// Fixture for tests that talk to the local test backend: the environment fixture, a backend on
// loopback, shipped files in a test assets folder (workspace settings on STAGE with a one-second
// time-out, an application record), the signature settings, and helpers that step frames until
// a promise settles.
//
//   TEST_F(BackendTest, Echo) {
//       auto reply = Settle(RequestHandler::Post("/public/echo", params, false));
//       ASSERT_TRUE(reply.value);
//   }
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../EnvironmentTest.h"
#include "TestBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/web/WebTransport.h"
#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/MemberController.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/SDK/SDK.h"
#include "sdk/environment/Signature/Encryption.h"

namespace BackendTests {

inline constexpr const char* kSignatureKey = "0123456789abcdef0123456789ABCDEF";
inline constexpr const char* kSignatureDigits = "QWERTYUIOP";

// What a promise came to: its value, or the exception it was rejected with.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    [[nodiscard]] bool settled() const { return value.has_value() || error != nullptr; }
    // The rejection's message ("" when resolved or pending).
    [[nodiscard]] std::string message() const {
        return error ? Engine::ExceptionMessage(error) : std::string();
    }
};

class BackendTest : public EnvironmentTests::EnvironmentTest {
  protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        backend_ = std::make_unique<TestBackend>(certificates_.path());
        Ship("workspace_settings.json", R"([{"environment":"STAGE","requestTimeout":1000}])");
        Ship("application.json",
             R"([{"slug":"dunmere","name":"Dunmere","versionNumber":"1.4.0"}])");
        Vorlin::Services::DevTools::Encryption::Configure(kSignatureKey, kSignatureDigits);
        StartBackendRuntime();
    }
    void TearDown() override {
        EnvironmentTest::TearDown();
        backend_.reset();
    }

    [[nodiscard]] TestBackend& backend() { return *backend_; }
    [[nodiscard]] static Engine::WebTransport& transport() {
        return Engine::WebTransport::For(Engine::Runtime::Require());
    }

    // The test assets folder (scenes/, StreamingAssets/).
    [[nodiscard]] const TestHarness::TempFolder& assets() const { return assets_; }
    // Writes a streaming-assets file of the test assets folder.
    void Ship(const std::string& name, std::string_view contents) {
        assets_.Write(std::filesystem::path("StreamingAssets") / name, contents);
    }
    // An empty folder: the game's shipped assets.
    void StartBackendRuntime(const std::filesystem::path& assetsFolder) {
        StartRuntime({.assetsFolder = assetsFolder});
        backend_->Attach(transport());
    }
    void StartBackendRuntime() { StartBackendRuntime(assets_.path()); }
    // A new process on the same data folder, reaching the same backend.
    void RestartProcess() { RestartProcessOn(assets_.path()); }
    // The same, reading the game's shipped assets instead of the test assets folder.
    void RestartOnShippedAssets() { RestartProcessOn({}); }
    void RestartProcessOn(const std::filesystem::path& assetsFolder) {
        StopRuntime();
        ResetProcessState();
        Vorlin::Services::DevTools::Encryption::Configure(kSignatureKey, kSignatureDigits);
        StartBackendRuntime(assetsFolder);
    }

    // Steps frames until the condition holds (at most about 15 s of real time, for replies on
    // the way); returns whether it does.
    template <class Condition>
    bool StepUntil(Condition condition) {
        return StepUntilReplied(std::move(condition));
    }

    // Watches a promise; the outcome fills in when it settles.
    template <class T>
    std::shared_ptr<Outcome<T>> Watch(const Platform::Promise<T>& promise) {
        auto outcome = std::make_shared<Outcome<T>>();
        promise.Done([outcome](const T& value) { outcome->value = value; },
                     [outcome](const std::exception_ptr& error) { outcome->error = error; });
        return outcome;
    }
    // Steps frames until the promise settles.
    template <class T>
    Outcome<T> Settle(const Platform::Promise<T>& promise) {
        auto outcome = Watch(promise);
        EXPECT_TRUE(StepUntil([&] { return outcome->settled(); })) << "the promise never settled";
        return *outcome;
    }

  private:
    TestHarness::TempFolder certificates_;
    TestHarness::TempFolder assets_;
    std::unique_ptr<TestBackend> backend_;
};

}  // namespace BackendTests
