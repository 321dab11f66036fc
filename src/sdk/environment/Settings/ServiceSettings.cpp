/*
 * Looks up run-time settings by name, trying values set by code first, then the environment, then
 * a JSON file. The overrides and the file's texts share one state object behind a mutex. The file
 * is read on the first lookup that gets as far as it, and its texts are kept until SetDataFolder
 * or a reset drops them, while the environment is asked anew each time a lookup reaches it.
 * Missing and Describe use the same names to report what is absent.
 */
#include "sdk/environment/Settings/ServiceSettings.h"

#include <openssl/crypto.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Environment {
namespace {

// A text whose bytes are wiped when it goes.
struct SecretText {
    std::string value;
    SecretText() = default;
    explicit SecretText(std::string text) : value(std::move(text)) {}
    SecretText(const SecretText&) = default;
    SecretText& operator=(const SecretText&) = default;
    // OPENSSL_cleanse is used because a plain memset just before the memory is released may be
    // optimised away.
    ~SecretText() { OPENSSL_cleanse(value.data(), value.size()); }
};

struct SettingsState {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
    std::map<std::string, SecretText, std::less<>> overrides;
    // The file's texts, read once per folder.
    bool fileRead = false;
    std::map<std::string, SecretText, std::less<>> file;
};

// Declared ahead because State needs its address while its body needs State.
void ResetSettings();
using State = Tools::ProcessState<SettingsState, &ResetSettings>;

void ResetSettings() {
    SettingsState& state = State::Get();
    std::lock_guard lock(state.mutex);
    state.folder.reset();
    state.overrides.clear();
    state.fileRead = false;
    state.file.clear();
}

std::optional<std::filesystem::path> EngineDataFolder() {
    try {
        return Engine::Application::persistentDataPath();
    } catch (...) {
        return std::nullopt;
    }
}

// The file's text members; a missing or unreadable file has none (the service that needs a
// setting then says which one is missing).
void ReadFile(SettingsState& state) {
    // Set before anything can fail, so a missing or broken file is not tried again on each lookup.
    state.fileRead = true;
    const auto folder = state.folder ? state.folder : EngineDataFolder();
    if (!folder) {
        return;
    }
    std::ifstream in(*folder / ServiceSettings::FileName, std::ios::binary);
    if (!in) {
        return;
    }
    // The parser's own messages may quote the file's bytes, so none is kept.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, a parse error shows as a discarded value.
    if (document.is_discarded() || !document.is_object()) {
        return;
    }
    for (const auto& [key, value] : document.items()) {
        // Other kinds are passed over: {"a": 5} leaves "a" without a value.
        if (value.is_string()) {
            state.file.emplace(key, SecretText(value.get<std::string>()));
        }
    }
}

}  // namespace

std::string ServiceSettings::VariableName(std::string_view name) {
    std::string variable = VariablePrefix;
    for (const char c : name) {
        // toupper is undefined for a negative int other than EOF, which a plain char may become;
        // hence the detour through unsigned char.
        variable.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return variable;
}

std::optional<std::string> ServiceSettings::Read(std::string_view name) {
    SettingsState& state = State::Get();
    std::lock_guard lock(state.mutex);
    if (const auto found = state.overrides.find(name); found != state.overrides.end()) {
        // An empty override ends the search here, so the variable and the file cannot bring the
        // setting back.
        if (found->second.value.empty()) {
            return std::nullopt;
        }
        return found->second.value;
    }
    if (const char* value = std::getenv(VariableName(name).c_str());
        value != nullptr && *value != '\0') {
        return std::string(value);
    }
    if (!state.fileRead) {
        ReadFile(state);
    }
    if (const auto found = state.file.find(name);
        found != state.file.end() && !found->second.value.empty()) {
        return found->second.value;
    }
    return std::nullopt;
}

std::vector<std::string> ServiceSettings::Missing(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const auto& name : names) {
        if (auto value = Read(name); value) {
            // Only the presence counts, so the copy that Read returned is wiped at once.
            OPENSSL_cleanse(value->data(), value->size());
        } else {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string ServiceSettings::Describe(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) {
            text += ", ";
        }
        text += name + " (" + VariableName(name) + " or \"" + name + "\" in " + FileName + ")";
    }
    return text;
}

void ServiceSettings::SetDataFolder(const std::filesystem::path& folder) {
    SettingsState& state = State::Get();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
    // Only marks the file as unread; the next lookup that needs it opens it in the new folder.
    // Overrides stay.
    state.fileRead = false;
    state.file.clear();
}

void ServiceSettings::Set(std::string_view name, std::string_view value) {
    SettingsState& state = State::Get();
    std::lock_guard lock(state.mutex);
    state.overrides.insert_or_assign(std::string(name), SecretText(std::string(value)));
}

void ServiceSettings::Reset() {
    State::Reset();
}

}  // namespace Vorlin::Environment
