#pragma once
// An animation clip as the animator sees it: a name, a length in seconds, whether it loops, its
// events, each a method called by name on the animated object when playback passes its time, and
// the objects below the animated one that the clip holds shown or hidden while it plays (set as
// its state is entered). The poses themselves are the window's business.
#include <string>
#include <utility>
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

// An object the clip shows or hides, by its path below the animated object ("Patch3",
// "Patches/Patch3").
struct ObjectActivation {
    std::string path;
    bool active = true;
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

    // In the order they were added; a later entry for the same path wins.
    [[nodiscard]] const std::vector<ObjectActivation>& activations() const { return activations_; }
    void AddActivation(ObjectActivation activation) {
        activations_.push_back(std::move(activation));
    }

  private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;
    std::vector<ObjectActivation> activations_;
};

}  // namespace Engine
