#pragma once
// The in-game log console's logger: it receives a message, a tag and a level, and keeps the
// recent lines for the console to show. Every line also goes to the engine log as "[tag] text".
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace Platform {

class ConsoleLogger {
  public:
    struct Line {
        Engine::LogType type;
        std::string tag;
        std::string message;
    };

    static void Log(std::string_view message, std::string_view tag);
    static void LogWarning(std::string_view message, std::string_view tag);
    static void LogError(std::string_view message, std::string_view tag);

    // The most recent lines, oldest first (at most Capacity).
    [[nodiscard]] static std::vector<Line> RecentLines();
    static constexpr std::size_t Capacity = 1000;
    static void Reset();

  private:
    static void Write(Engine::LogType type, std::string_view message, std::string_view tag);
};

}  // namespace Platform
