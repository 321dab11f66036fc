#pragma once
// An animation clip as the animator sees it: a name, a length in seconds, whether it loops, and
// its events, each a method called by name on the animated object when playback passes its time.
// The poses themselves are the window's business.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Engine {

struct AnimationEvent {
    // Seconds from the start of the clip.
    float time = 0.0f;
    std::string functionName;
    MethodArg parameter;
};

class AnimationClip final : public Object {
  public:
    // A negative or non-finite length counts as 0.
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    [[nodiscard]] float length() const { return length_; }
    void SetLength(float length);
    [[nodiscard]] bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }

    // In time order (events of equal time in the order they were added).
    [[nodiscard]] const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent event);

  private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;
};

}  // namespace Engine
