#pragma once
// What the engine benchmarks share: a runtime on a manual clock of 1/60 s a frame over a data
// folder of this process's own, which goes with it.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Runtime.h"

namespace BenchSupport {

class BenchRuntime {
  public:
    explicit BenchRuntime(const std::string& name)
        : folder_{FolderFor(name)}, runtime_(Options()) {}

    [[nodiscard]] Engine::Runtime& runtime() { return runtime_; }

  private:
    static std::filesystem::path FolderFor(const std::string& name) {
        return std::filesystem::temp_directory_path() /
               ("dunmere-bench-" + name + "-" + std::to_string(getpid()));
    }
    [[nodiscard]] Engine::RuntimeOptions Options() const {
        Engine::RuntimeOptions options;
        options.dataFolder = folder_.path;
        options.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
        return options;
    }

    // Removed after the runtime has gone (members go in reverse order).
    struct Folder {
        explicit Folder(std::filesystem::path where) : path(std::move(where)) {}
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    } folder_;
    Engine::Runtime runtime_;
};

}  // namespace BenchSupport
