#pragma once
// StreamingAssets: the read-only files shipped with the application in the engine's
// streaming-assets folder (default data such as "workspace_settings.json").
//
// Outside the production environment a file's name carries the environment's name in front
// ("STAGE_application.json"), except files in a subfolder and "workspace_settings.json" and
// "symbols.json". Loads return promises and run on the main thread in the next frame. The
// folder is read-only to the program: the writes and RemoveFile change nothing while it runs.
//
//   StreamingAssets::GetObject("application.json").Then([](const JSONObjectRef& app) { ... });
//
// Paths are relative and may not contain "..", backslashes or NUL bytes; other paths are refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Tools::Runtime {

class StreamingAssets {
  public:
    using ENVIRONMENT = Services::GamingCloud::ENVIRONMENT;
    // Absent: the build environment.
    using OptionalEnvironment = std::optional<ENVIRONMENT>;

    // The file's text (UTF-8, a byte-order mark dropped). Rejected with "Cannot find " + location
    // + "." when no file is there, std::invalid_argument for a refused path.
    [[nodiscard]] static Platform::Promise<std::string> GetFile(
        std::string_view pathInStreamingAsset, OptionalEnvironment environment = std::nullopt);
    [[nodiscard]] static Platform::Promise<std::vector<std::uint8_t>> GetFileBytes(
        std::string_view pathInStreamingAsset, OptionalEnvironment environment = std::nullopt);
    // The file's JSON as an array (null when it holds another value); rejected when the file is
    // missing or its text does not parse into a node.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONArrayRef> GetArray(
        std::string_view path, OptionalEnvironment environment = std::nullopt);
    // Element 0 of the file's array as an object; null for an empty array, a non-object element or
    // a file that holds no array.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONObjectRef> GetObject(
        std::string_view path, OptionalEnvironment environment = std::nullopt);

    // Writing defaults is the development tooling's business: nothing is written by the program.
    static void SaveArray(std::string_view path, const Libs::JSON::JSONArrayRef& json,
                          OptionalEnvironment environment = std::nullopt);
    static void SaveObject(std::string_view path, const Libs::JSON::JSONObjectRef& json,
                           OptionalEnvironment environment = std::nullopt);
    static void WriteFile(std::string_view path, std::string_view content,
                          OptionalEnvironment environment = std::nullopt);
    static void WriteFile(std::string_view path, const std::vector<std::uint8_t>& content,
                          OptionalEnvironment environment = std::nullopt);
    // Does nothing while the application runs (the shipped files stay); outside it (development
    // tooling) deletes the plain file of that name, if any.
    static void RemoveFile(std::string_view path, OptionalEnvironment environment = std::nullopt);

    // The name used for a file: the path, or the environment's name, "_" and the path.
    [[nodiscard]] static std::string GetStreamingAssetPath(
        std::string_view path, OptionalEnvironment environment = std::nullopt);
    // Whether the name is used without prefix in every environment.
    [[nodiscard]] static bool NeedProdKey(std::string_view path,
                                          OptionalEnvironment environment = std::nullopt);
    // Why a path is refused, or nothing when it is acceptable.
    [[nodiscard]] static std::optional<std::string> CheckPath(std::string_view path);
    // The location for development tooling; none while the application runs.
    [[nodiscard]] static std::optional<std::filesystem::path> _getFilePath(
        std::string_view path, OptionalEnvironment environment = std::nullopt);
};

}  // namespace Vorlin::Tools::Runtime
