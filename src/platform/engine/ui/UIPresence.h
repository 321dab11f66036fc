#pragma once
// How many canvases and event systems exist in a runtime (alive or not, of any scene), so that
// the UI pass skips its scans of every object in a frame of a runtime that holds no UI at all.
// Each canvas and event system holds one UIPresence::Share while it exists.
#include "platform/engine/Runtime.h"

namespace Engine::UI {

class UIPresence {
  public:
    int canvases = 0;
    int eventSystems = 0;

    // Whether the current runtime may hold one of the counted kind.
    [[nodiscard]] static bool Any(int UIPresence::*count) {
        Runtime* runtime = Runtime::Current();
        const UIPresence* presence =
            runtime != nullptr ? runtime->FindContext<UIPresence>() : nullptr;
        return presence != nullptr && presence->*count > 0;
    }

    // One component's part of a count, from its making to its end. The count lives in the
    // runtime's context, which outlives the runtime's objects.
    class Share {
      public:
        explicit Share(int UIPresence::*count) : count_(count) {
            if (Runtime* runtime = Runtime::Current()) {
                presence_ = &runtime->Context<UIPresence>();
                ++(presence_->*count_);
            }
        }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        ~Share() {
            if (presence_ != nullptr) {
                --(presence_->*count_);
            }
        }

      private:
        int UIPresence::*count_;
        UIPresence* presence_ = nullptr;
    };
};

}  // namespace Engine::UI
