#pragma once
// The engine log: plain, warning and error lines handed to every attached sink.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

[[nodiscard]] std::string_view LogTypeName(LogType type);

using LogSink = std::function<void(LogType, std::string_view)>;

// Detaches its sink when destroyed.
class LogSinkHandle {
  public:
    LogSinkHandle() = default;
    explicit LogSinkHandle(std::size_t id) : id_(id) {}
    LogSinkHandle(const LogSinkHandle&) = delete;
    LogSinkHandle& operator=(const LogSinkHandle&) = delete;
    LogSinkHandle(LogSinkHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    LogSinkHandle& operator=(LogSinkHandle&& other) noexcept;
    ~LogSinkHandle();
    void Reset();

  private:
    std::size_t id_ = 0;
};

class Debug {
  public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception_ptr& error);
    static void Write(LogType type, std::string_view message);

    // Sinks are called in attachment order, on the thread that logs.
    [[nodiscard]] static LogSinkHandle AddSink(LogSink sink);
    // The default sink writes to standard error; tests and the headless runner may mute it.
    static void SetStandardErrorEnabled(bool enabled);
    // Back to the start-up state: no sinks, standard error on.
    static void Reset();

  private:
    friend class LogSinkHandle;
    static void RemoveSink(std::size_t id);
};

// The text of an exception held in an exception_ptr ("unknown exception" for non-standard ones).
[[nodiscard]] std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace Engine
