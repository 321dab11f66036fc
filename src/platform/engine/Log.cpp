/*
 * Writes each log line to standard error, unless muted, and then to the attached sinks. The
 * logging functions meet in Write, which reads the list kept in State(); AddSink puts a sink there
 * and returns a handle whose id later takes it out. One mutex guards this state, and it is not
 * held while a sink runs.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<std::size_t, LogSink>> sinks;
    // Starts at 1 because a LogSinkHandle with id 0 holds no sink.
    std::size_t nextId = 1;
    bool standardError = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

LogSinkHandle& LogSinkHandle::operator=(LogSinkHandle&& other) noexcept {
    if (this != &other) {
        // The sink held so far must go first, or its id would be lost and it would stay attached.
        Reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

LogSinkHandle::~LogSinkHandle() {
    Reset();
}

void LogSinkHandle::Reset() {
    if (id_ != 0) {
        Debug::RemoveSink(id_);
        id_ = 0;
    }
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(const std::exception_ptr& error) {
    Write(LogType::Exception, ExceptionMessage(error));
}

void Debug::Write(LogType type, std::string_view message) {
    // Copied under the lock and called after it, so a sink may itself log or detach without
    // locking the mutex twice. A sink detached after the copy can still receive this message.
    std::vector<LogSink> sinks;
    bool toStandardError = false;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        sinks.reserve(state.sinks.size());
        for (auto& entry : state.sinks) {
            sinks.push_back(entry.second);
        }
        toStandardError = state.standardError;
    }
    if (toStandardError) {
        const auto name = LogTypeName(type);
        // A string_view need not end in a null character, so each length is passed along.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(message.size()), message.data());
    }
    for (auto& sink : sinks) {
        sink(type, message);
    }
}

LogSinkHandle Debug::AddSink(LogSink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const auto id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return LogSinkHandle(id);
}

void Debug::SetStandardErrorEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.standardError = enabled;
}

// Leaves nextId alone, so a handle from before the reset cannot remove a sink added later.
void Debug::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
    state.standardError = true;
}

void Debug::RemoveSink(std::size_t id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) {
        return "no exception";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace Engine
