/*
 * Decides which log lines reach the console and under which tag, and keeps the per-source switches
 * behind that choice. Write sends errors and warnings straight out, and checks a plain line
 * against the settings object that consoleTagEnablerObject() picks: the held asset, one loaded
 * from resources, or an in-memory fallback. The asset and the fallback share one process state,
 * guarded by its mutex.
 */
#include "sdk/toolkit/ShellLog.h"

#include <array>
#include <memory>

#include "platform/console/ConsoleLogger.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/util/AsciiText.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Tools {
namespace {

// Indexed by the numeric value of LogSource, so the order must match the enum. The entries must
// stay string literals: EnumNames passes their data() on as null-terminated text.
constexpr std::array<std::string_view, LogSourceCount> kSourceNames = {
    "ABTesting",      "Achievements", "Ads",   "Analytics",     "ChestRoom",
    "CrossPromotion", "GDPR",         "IAP",   "Notifications", "PatternManager",
    "PopupsManager",  "Sequence",     "Shell", "Shop",          "Web"};

struct LogState {
    std::mutex mutex;
    Engine::Ref<ConsoleTagEnablerObject> asset;
    // Used when no runtime holds the asset (before start-up, after shutdown, in plain tools).
    std::unique_ptr<ConsoleTagEnablerObject> fallback;
};

LogState& State() {
    return ProcessState<LogState, &ShellLog::Reset, ResetStage::Log>::Get();
}

}  // namespace

std::string_view LogSourceName(LogSource source) {
    const auto index = static_cast<std::size_t>(source);
    // A negative value becomes a huge index in the cast, so it also falls back to "Shell".
    return index < kSourceNames.size() ? kSourceNames[index] : std::string_view("Shell");
}

std::string LogSourceTag(LogSource source) {
    return Engine::AsciiLower(LogSourceName(source));
}

// Fills in only an absent list. One that exists but is empty or partial stays as it is, and its
// missing sources count as disabled.
void ConsoleTagEnablerObject::EnsureList() {
    if (!TagsEnabled) {
        CreateDictionary();
    }
}

// Replaces any existing list, so earlier switches are lost, and turns custom tags back on.
void ConsoleTagEnablerObject::CreateDictionary() {
    TagsEnabled.emplace();
    for (int i = 0; i < LogSourceCount; ++i) {
        TagsEnabled->emplace_back(static_cast<LogSource>(i), false);
    }
    CustomTagsEnabled = true;
}

void ConsoleTagEnablerObject::EnableTag(LogSource tag, bool enabled) {
    EnsureList();
    SetTag(tag, enabled);
}

void ConsoleTagEnablerObject::SetAllTags(bool enabled) {
    EnsureList();
    for (int i = 0; i < LogSourceCount; ++i) {
        EnableTag(static_cast<LogSource>(i), enabled);
    }
}

// Unlike EnableTag, this does not fill in the full list first. Called on an absent list it leaves
// a single entry, and EnsureList will not add the other sources later.
void ConsoleTagEnablerObject::SetTag(LogSource source, bool enabled) {
    if (!TagsEnabled) {
        TagsEnabled.emplace();
    }
    for (auto& entry : *TagsEnabled) {
        if (entry.source == source) {
            entry.enabled = enabled;
            return;
        }
    }
    TagsEnabled->emplace_back(source, enabled);
}

// The pointer leads into the vector, so it must not be kept across SetTag or CreateDictionary,
// which may reallocate or replace the list.
const TagEnabler* ConsoleTagEnablerObject::GetTag(LogSource source) const {
    if (!TagsEnabled) {
        return nullptr;
    }
    for (const auto& entry : *TagsEnabled) {
        if (entry.source == source) {
            return &entry;
        }
    }
    return nullptr;
}

bool ConsoleTagEnablerObject::IsTagEnabled(LogSource tag) {
    EnsureList();
    const TagEnabler* entry = GetTag(tag);
    return entry != nullptr && entry->enabled;
}

std::map<LogSource, bool> ConsoleTagEnablerObject::GetTags() {
    EnsureList();
    std::map<LogSource, bool> tags;
    for (const auto& entry : *TagsEnabled) {
        tags[entry.source] = entry.enabled;
    }
    return tags;
}

void RegisterLoggingTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<TagEnabler>("TagEnabler")
        .Field("source", &TagEnabler::source)
        .Field("enabled", &TagEnabler::enabled);
    registry.Add<ConsoleTagEnablerObject, Engine::ScriptableObject>("ConsoleTagEnablerObject")
        .Field("TagsEnabled", &ConsoleTagEnablerObject::TagsEnabled)
        .Field("CustomFlagKey", &ConsoleTagEnablerObject::CustomFlagKey)
        .Field("CustomTagsEnabled", &ConsoleTagEnablerObject::CustomTagsEnabled);
}

// The fallback is never stored as the asset, so each call tries the load again until a runtime
// provides one. Switches set on the fallback do not carry over to the loaded asset. The returned
// reference must not be used after Reset, which destroys the fallback.
ConsoleTagEnablerObject& ShellLog::consoleTagEnablerObject() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (ConsoleTagEnablerObject* held = state.asset.get()) {
        return *held;
    }
    if (Engine::Runtime::Current() != nullptr) {
        if (auto* loaded = Engine::Resources::Load<ConsoleTagEnablerObject>(
                ConsoleTagEnablerObject::ResourcePath)) {
            state.asset = loaded;
            return *loaded;
        }
    }
    if (!state.fallback) {
        state.fallback = std::make_unique<ConsoleTagEnablerObject>();
    }
    return *state.fallback;
}

// Passing null drops the held asset, so the next lookup goes back to loading.
void ShellLog::SetconsoleTagEnablerObject(ConsoleTagEnablerObject* asset) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.asset = asset;
}

void ShellLog::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.asset.Reset();
    state.fallback.reset();
}

void ShellLog::Write(std::string_view customTag, LogSource source, LogType type,
                     const std::string& message) {
    // Made only for a line that is written: most plain lines are filtered out.
    const auto tag = [&] {
        return customTag.empty() ? LogSourceTag(source) : std::string(customTag);
    };
    // Errors and warnings return before the settings are looked up, so they neither load the asset
    // nor take its lock.
    switch (type) {
        case LogType::Error:
            Platform::ConsoleLogger::LogError(message, tag());
            return;
        case LogType::Warning:
            Platform::ConsoleLogger::LogWarning(message, tag());
            return;
        case LogType::Log:
            break;
    }
    auto& settings = consoleTagEnablerObject();
    const bool enabled =
        customTag.empty() ? settings.IsTagEnabled(source) : settings.AreCustomTagsEnabled();
    if (enabled) {
        Platform::ConsoleLogger::Log(message, tag());
    }
}

}  // namespace Vorlin::Tools
