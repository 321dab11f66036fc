#pragma once
// ServiceSettings: the secrets and addresses the outside services need at run time (cloud access
// keys, key containers and their passwords, vendor keys, regions and end points). None of them is
// in the repository and none has a built-in value. A setting has a lower-case name such as
// "firehose_access_key_id"; Read() takes the first source that has it:
//   1. the environment variable "VORLIN_" + the name in upper case (VORLIN_FIREHOSE_ACCESS_KEY_ID);
//   2. the member of that name, a text, in the file "service_settings.json" in the data folder:
//        {"firehose_access_key_id": "...", "pubsub_key_password": "..."}
// An empty text counts as absent. Values are never logged: a service that lacks a setting says
// which one with Describe(), which names where it is looked for and never a value.
//
// Tests call Set() with their own values (they win over both sources) and Reset() (also run by
// ResetServiceState) forgets them and the file's contents.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlin::Environment {

class ServiceSettings {
  public:
    static constexpr const char* FileName = "service_settings.json";
    static constexpr const char* VariablePrefix = "VORLIN_";

    ServiceSettings() = delete;

    // The setting's value from the first source that has it; nullopt when none does.
    [[nodiscard]] static std::optional<std::string> Read(std::string_view name);
    // Read() of each name; the names that have no value, in the order given (empty: all there).
    [[nodiscard]] static std::vector<std::string> Missing(const std::vector<std::string>& names);
    // "firehose_access_key_id (VORLIN_FIREHOSE_ACCESS_KEY_ID or \"firehose_access_key_id\" in
    // service_settings.json)" for each name, joined with ", ".
    [[nodiscard]] static std::string Describe(const std::vector<std::string>& names);
    // The environment variable a setting is read from.
    [[nodiscard]] static std::string VariableName(std::string_view name);

    // Reads the file from this folder instead of the engine's data folder.
    static void SetDataFolder(const std::filesystem::path& folder);
    // A value that wins over every source (tests); an empty value hides the setting.
    static void Set(std::string_view name, std::string_view value);
    static void Reset();
};

}  // namespace Vorlin::Environment
