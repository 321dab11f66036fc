#pragma once
// WorkspaceSettings: which backend a workspace talks to (server, local address, request time-out,
// build team, custom build symbols), and the environment the program was built for.
//
// Two environments live side by side:
// - the build environment, `GetEnvironment()`: fixed when the program is built (PRODUCTION in the
//   shipped build); cache keys, streaming-asset names and administrative requests follow it;
// - the workspace environment, the `Environment` field read from "workspace_settings.json"
//   (STAGE when the file names none); `GetUrl()` without an argument follows it.
//
//   WorkspaceSettings::Get().Then([](const WorkspaceSettingsRef& settings) {
//       std::string server = settings->GetUrl();
//   });
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class WorkspaceSettings;
using WorkspaceSettingsRef = Libs::JSON::JSONRef<WorkspaceSettings>;

class WorkspaceSettings final : public Libs::JSON::JSONBasedClass {
  public:
    enum class ENVIRONMENT : std::int32_t { STAGE = 0, PRODUCTION = 1, LOCAL = 2 };

    static constexpr const char* CACHE_KEY = "WORKSPACE_SETTINGS";
    static constexpr const char* FILE_PATH = "workspace_settings.json";

    WorkspaceSettings() = default;
    explicit WorkspaceSettings(const Libs::JSON::JSONObjectRef& json);

    // The stored settings, else the shipped file's (stored on the way), else the defaults. Every
    // call that misses the cache reads the file itself.
    [[nodiscard]] static Platform::Promise<WorkspaceSettingsRef> Get();

    using JSONBasedClass::Init;
    // A null object changes nothing; members that are absent leave their field as it is.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "environment", "requestTimeout", "buildTeamName" (left out when empty), "customSymbols",
    // "localIP".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // Applies an edited settings object (null for none; its "customSymbols" is then an object of
    // symbol name to on/off), brings the build symbols in step and stores the record. Settles
    // once all of that is done.
    Platform::Promise<void> Save(const Libs::JSON::JSONObjectRef& json);

    // "QX_STAGE", "QX_PRODUCTION" or "QX_LOCAL" for this record's Environment; "" otherwise.
    [[nodiscard]] std::string GetEnvironmentSymbol() const;
    // The backend's base address with no trailing "/", for the given environment or this
    // record's. Throws std::invalid_argument for a value outside the three environments.
    [[nodiscard]] std::string GetUrl(std::optional<ENVIRONMENT> environment = std::nullopt) const;

    // The build environment.
    [[nodiscard]] static ENVIRONMENT GetEnvironment();
    // Runs the process as if it had been built for another environment, until
    // ResetBuildEnvironment. Tests only.
    static void SetBuildEnvironmentForTests(ENVIRONMENT environment);
    static void ResetBuildEnvironment();

    // The enumeration name ("STAGE", ...), or the number as text for any other value.
    [[nodiscard]] static std::string EnvironmentName(ENVIRONMENT environment);
    [[nodiscard]] static std::optional<ENVIRONMENT> ParseEnvironment(std::string_view name);
    // The host names of the stage and production backends (build configuration).
    [[nodiscard]] static std::string_view StageHost();
    [[nodiscard]] static std::string_view ProductionHost();

    ENVIRONMENT Environment = ENVIRONMENT::STAGE;
    std::string LocalIP;
    // Handed unchanged to the web request, which reads it as whole seconds.
    int RequestTimeout = 5000;
    std::vector<std::string> CustomSymbols;
    std::optional<std::string> BuildTeamName;
};

using ENVIRONMENT = WorkspaceSettings::ENVIRONMENT;

}  // namespace Vorlin::Services::GamingCloud
