#pragma once
// Progress of work the engine finishes over several frames (asynchronous scene loads).
#include <memory>
#include <string>

#include "platform/engine/Signal.h"

namespace Engine {

class AsyncOperation {
  public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // While false, a scene load stops at 0.9 and does not activate.
    [[nodiscard]] bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    [[nodiscard]] int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Set when the operation ended without doing its work.
    [[nodiscard]] const std::string& error() const { return error_; }

    // Raised once, when the operation is done.
    Signal<AsyncOperation&> completed;

    void SetProgress(float progress) { progress_ = progress; }
    void Complete(std::string error = {}) {
        if (done_) {
            return;
        }
        error_ = std::move(error);
        progress_ = 1.0f;
        done_ = true;
        completed.Emit(*this);
    }

  private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    int priority_ = 0;
    std::string error_;
};

}  // namespace Engine
