/*
 * Keeps a bounded, process-wide history of log lines and forwards each line to the engine log. The
 * public log calls differ only in the level they hand to Write, and readers receive a copy taken
 * under the mutex that also guards writing.
 */
#include "platform/console/ConsoleLogger.h"

#include <mutex>

namespace Platform {
namespace {

struct ConsoleState {
    std::mutex mutex;
    std::deque<ConsoleLogger::Line> lines;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

}  // namespace

void ConsoleLogger::Log(std::string_view message, std::string_view tag) {
    Write(Engine::LogType::Log, message, tag);
}
void ConsoleLogger::LogWarning(std::string_view message, std::string_view tag) {
    Write(Engine::LogType::Warning, message, tag);
}
void ConsoleLogger::LogError(std::string_view message, std::string_view tag) {
    Write(Engine::LogType::Error, message, tag);
}

void ConsoleLogger::Write(Engine::LogType type, std::string_view message, std::string_view tag) {
    {
        // This block ends before the engine log is called, so slow output does not hold the lock,
        // and a log handler that logs here again cannot deadlock on the mutex.
        auto& state = State();
        std::lock_guard lock(state.mutex);
        state.lines.push_back(Line{type, std::string(tag), std::string(message)});
        // With 1000 lines stored, one more makes 1001 and the oldest is dropped.
        while (state.lines.size() > Capacity) {
            state.lines.pop_front();
        }
    }
    std::string line;
    // The 3 covers the two brackets and the space.
    line.reserve(tag.size() + message.size() + 3);
    line.append("[").append(tag).append("] ").append(message);
    Engine::Debug::Write(type, line);
}

std::vector<ConsoleLogger::Line> ConsoleLogger::RecentLines() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return {state.lines.begin(), state.lines.end()};
}

void ConsoleLogger::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
}

}  // namespace Platform
