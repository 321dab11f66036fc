#pragma once
// ShellLog: the one logging front of the SDK and the game. A line has a level and a tag: one of
// the SDK's sources (written as its name in lower case) or a free text tag. Warnings and errors
// are always written; plain lines only when their source (or custom tags as a whole) is enabled
// in the settings asset "Console/ConsoleTagEnablerObject".
//
//   ShellLog::Log(LogSource::Ads, "Loaded", 3, "items");   // "Loaded 3 items", tag "ads"
//   ShellLog::LogWarning("MyTag", "careful");              // tag "MyTag"
//   ShellLog::LogError("something broke");                 // tag "shell"
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "sdk/toolkit/LogText.h"

namespace Vorlin::Tools {

enum class LogType : std::int32_t { Log = 0, Warning = 1, Error = 2 };

enum class LogSource : std::int32_t {
    ABTesting = 0,
    Achievements = 1,
    Ads = 2,
    Analytics = 3,
    ChestRoom = 4,
    CrossPromotion = 5,
    GDPR = 6,
    IAP = 7,
    Notifications = 8,
    PatternManager = 9,
    PopupsManager = 10,
    Sequence = 11,
    Shell = 12,
    Shop = 13,
    Web = 14,
};
inline constexpr int LogSourceCount = 15;

[[nodiscard]] std::string_view LogSourceName(LogSource source);
// The tag written for a source: its name in lower case.
[[nodiscard]] std::string LogSourceTag(LogSource source);

struct TagEnabler {
    TagEnabler() = default;
    TagEnabler(LogSource s, bool e) : source(s), enabled(e) {}
    LogSource source = LogSource::ABTesting;
    bool enabled = false;
};

// Which sources write their plain lines. Changes last for the process and are not stored.
class ConsoleTagEnablerObject : public Engine::ScriptableObject {
  public:
    static constexpr const char* ResourcePath = "Console/ConsoleTagEnablerObject";

    // Absent until authored or created.
    std::optional<std::vector<TagEnabler>> TagsEnabled;
    std::string CustomFlagKey = "CUSTOM_FLAGS_ENABLED";
    bool CustomTagsEnabled = true;

    void EnableTag(LogSource tag, bool enabled);
    void SetAllTags(bool enabled);
    void SetTag(LogSource source, bool enabled);
    // The first entry of that source, or null.
    [[nodiscard]] const TagEnabler* GetTag(LogSource source) const;
    [[nodiscard]] bool IsTagEnabled(LogSource tag);
    [[nodiscard]] bool AreCustomTagsEnabled() const { return CustomTagsEnabled; }
    [[nodiscard]] std::map<LogSource, bool> GetTags();
    // Every source disabled, custom tags enabled.
    void CreateDictionary();

  private:
    void EnsureList();
};

class ShellLog {
  public:
    template <class First, class... Rest>
    static void Log(const First& first, const Rest&... rest) {
        Dispatch(LogType::Log, first, rest...);
    }
    template <class First, class... Rest>
    static void LogWarning(const First& first, const Rest&... rest) {
        Dispatch(LogType::Warning, first, rest...);
    }
    template <class First, class... Rest>
    static void LogError(const First& first, const Rest&... rest) {
        Dispatch(LogType::Error, first, rest...);
    }

    // The current settings asset, loaded (or made) on first use.
    [[nodiscard]] static ConsoleTagEnablerObject& consoleTagEnablerObject();
    static void SetconsoleTagEnablerObject(ConsoleTagEnablerObject* asset);
    // Forgets the asset (the next line loads it again).
    static void Reset();

    // The one routine every form funnels into.
    static void Write(std::string_view customTag, LogSource source, LogType type,
                      const std::string& message);

  private:
    template <class T>
    static constexpr bool IsText = std::is_convertible_v<const T&, std::string_view>;

    template <class First, class... Rest>
    static void Dispatch(LogType type, const First& first, const Rest&... rest) {
        if constexpr (std::is_same_v<First, LogSource>) {
            static_assert(sizeof...(Rest) >= 1, "a line of a source needs a text");
            Write({}, first, type, BuildLogMessage(rest...));
        } else if constexpr (IsText<First> && sizeof...(Rest) >= 1) {
            Write(std::string_view(first), LogSource::Shell, type, BuildLogMessage(rest...));
        } else {
            Write({}, LogSource::Shell, type, BuildLogMessage(first, rest...));
        }
    }
};

// Registers the settings asset's types with the engine (idempotent).
void RegisterLoggingTypes();

}  // namespace Vorlin::Tools

template <>
struct Engine::EnumNames<Vorlin::Tools::LogSource> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Vorlin::Tools::LogSource, const char*>> Names() {
        std::vector<std::pair<Vorlin::Tools::LogSource, const char*>> names;
        for (int i = 0; i < Vorlin::Tools::LogSourceCount; ++i) {
            const auto source = static_cast<Vorlin::Tools::LogSource>(i);
            names.emplace_back(source, Vorlin::Tools::LogSourceName(source).data());
        }
        return names;
    }
};
