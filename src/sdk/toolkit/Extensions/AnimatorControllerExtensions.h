#pragma once
// AnimatorControllerExtensions: callbacks at the end of the current or next animation clip, and
// clip overrides.
//
//   AnimatorControllerExtensions::OnClipFinished(animator, [this] { Hide(); });
//   auto skin = AnimatorControllerExtensions::GetOverrideController(animator->controller());
//   AnimatorControllerExtensions::ReplaceAnimationBy(skin.get(), "Dig", goldenDig);
//   animator->SetRuntimeAnimatorController(skin);
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"

namespace AnimatorControllerExtensions {

// The (base clip, override clip) pairs of an override controller, read by base clip name.
class AnimationClipOverrides {
  public:
    explicit AnimationClipOverrides(int capacity);

    [[nodiscard]] std::vector<Engine::ClipOverride>& items() { return items_; }
    [[nodiscard]] const std::vector<Engine::ClipOverride>& items() const { return items_; }
    // The override clip of the first pair whose base clip has this name; null when none matches.
    [[nodiscard]] std::shared_ptr<Engine::AnimationClip> Get(std::string_view name) const;
    // Replaces that pair's override clip; nothing when no pair matches.
    void Set(std::string_view name, std::shared_ptr<Engine::AnimationClip> clip);

  private:
    std::vector<Engine::ClipOverride> items_;
};

// When the layer has a current clip, runs the action through Sequence::Run after that clip's
// full length in seconds of game time, counted from this call; else does nothing.
void OnClipFinished(Engine::Animator* animator, int layer, std::function<void()> action);
void OnClipFinished(Engine::Animator* animator, std::function<void()> action);
// Starts a routine on the main-thread executor that notes the layer's current clip (none: it
// ends), then checks the layer once per frame; once the layer plays another clip it calls
// OnClipFinished for the layer and ends. It ends too when the animator is destroyed.
void OnNextClipFinished(Engine::Animator* animator, int layer, std::function<void()> action);
void OnNextClipFinished(Engine::Animator* animator, std::function<void()> action);
// The first clip-information entry of the layer, or none.
[[nodiscard]] std::optional<Engine::AnimatorClipInfo> GetCurrentClipInfo(
    const Engine::Animator* animator, int layer);

// A new override controller over the controller.
[[nodiscard]] std::shared_ptr<Engine::AnimatorOverrideController> GetOverrideController(
    std::shared_ptr<Engine::RuntimeAnimatorController> controller);
// Each of these reads the override list, changes it and applies the whole list back.
// The override of the first base clip with that name.
void ReplaceAnimationBy(Engine::AnimatorOverrideController* overrideController,
                        std::string_view name, std::shared_ptr<Engine::AnimationClip> clip);
// Every base clip's override.
void ReplaceAllAnimationsBy(Engine::AnimatorOverrideController* overrideController,
                            std::shared_ptr<Engine::AnimationClip> clip);
// For each (name, clip) in order, the override of the base clip of that name.
void ReplaceAllAnimationsBy(
    Engine::AnimatorOverrideController* overrideController,
    const std::vector<std::pair<std::string, std::shared_ptr<Engine::AnimationClip>>>& clips);

}  // namespace AnimatorControllerExtensions
