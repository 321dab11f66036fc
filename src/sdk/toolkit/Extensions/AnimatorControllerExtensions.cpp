/*
 * Runs actions when animator clips end and swaps clips in override controllers. An action at a
 * clip's end is a timed call: the length of the layer's current clip is read once and passed to
 * Sequence::Run. The next-clip form first starts a routine that polls the layer until its clip
 * changes, then takes that same path. Edits of overrides go through one helper, which reads the
 * list into a local one, lets the caller change it and applies it back.
 */
#include "sdk/toolkit/Extensions/AnimatorControllerExtensions.h"

#include "platform/engine/Routine.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Sequence/Sequence.h"

namespace AnimatorControllerExtensions {
namespace {

// The reference and the action are held by value because the routine goes on after the call that
// started it has returned.
Engine::Routine WatchForNextClip(Engine::Ref<Engine::Animator> animator, int layer,
                                 std::function<void()> action) {
    if (!animator) {
        co_return;
    }
    const auto noted = GetCurrentClipInfo(animator.get(), layer);
    if (!noted) {
        co_return;
    }
    for (;;) {
        co_await Engine::NextFrame{};
        // The animator may have been destroyed while the routine was suspended, so the reference
        // is tested again before each read.
        if (!animator) {
            co_return;
        }
        const auto now = GetCurrentClipInfo(animator.get(), layer);
        // A different clip or an empty layer ends the wait; for an empty layer OnClipFinished
        // finds no clip either, and the action is dropped.
        if (!now || now->clip != noted->clip) {
            OnClipFinished(animator.get(), layer, std::move(action));
            co_return;
        }
    }
}

// Reads the overrides, lets change edit them, and applies them back.
template <class Change>
void EditOverrides(Engine::AnimatorOverrideController* overrideController, Change&& change) {
    if (overrideController == nullptr) {
        return;
    }
    AnimationClipOverrides overrides(overrideController->overridesCount());
    overrideController->GetOverrides(overrides.items());
    change(overrides);
    overrideController->ApplyOverrides(overrides.items());
}

}  // namespace

AnimationClipOverrides::AnimationClipOverrides(int capacity) {
    // A negative capacity cast to size_t would become a huge number and make reserve throw, so it
    // counts as 0.
    items_.reserve(static_cast<std::size_t>(capacity > 0 ? capacity : 0));
}

std::shared_ptr<Engine::AnimationClip> AnimationClipOverrides::Get(std::string_view name) const {
    for (const auto& [original, replacement] : items_) {
        if (original && original->name() == name) {
            return replacement;
        }
    }
    return nullptr;
}

void AnimationClipOverrides::Set(std::string_view name,
                                 std::shared_ptr<Engine::AnimationClip> clip) {
    for (auto& entry : items_) {
        if (entry.first && entry.first->name() == name) {
            entry.second = std::move(clip);
            return;
        }
    }
}

std::optional<Engine::AnimatorClipInfo> GetCurrentClipInfo(const Engine::Animator* animator,
                                                           int layer) {
    if (animator == nullptr) {
        return std::nullopt;
    }
    auto clips = animator->GetCurrentAnimatorClipInfo(layer);
    if (clips.empty()) {
        return std::nullopt;
    }
    return std::move(clips.front());
}

void OnClipFinished(Engine::Animator* animator, int layer, std::function<void()> action) {
    const auto current = GetCurrentClipInfo(animator, layer);
    if (!current || !current->clip) {
        return;
    }
    Vorlin::Services::DevTools::Sequence::Run(std::move(action), current->clip->length());
}

void OnClipFinished(Engine::Animator* animator, std::function<void()> action) {
    OnClipFinished(animator, 0, std::move(action));
}

void OnNextClipFinished(Engine::Animator* animator, int layer, std::function<void()> action) {
    Vorlin::Tools::Runtime::MainThreadExecutor::ExecuteRoutine(
        WatchForNextClip(Engine::Ref<Engine::Animator>(animator), layer, std::move(action)));
}

void OnNextClipFinished(Engine::Animator* animator, std::function<void()> action) {
    OnNextClipFinished(animator, 0, std::move(action));
}

std::shared_ptr<Engine::AnimatorOverrideController> GetOverrideController(
    std::shared_ptr<Engine::RuntimeAnimatorController> controller) {
    return std::make_shared<Engine::AnimatorOverrideController>(std::move(controller));
}

void ReplaceAnimationBy(Engine::AnimatorOverrideController* overrideController,
                        std::string_view name, std::shared_ptr<Engine::AnimationClip> clip) {
    // Moving the captured clip is sound because EditOverrides calls the lambda at most once,
    // before it returns.
    EditOverrides(overrideController,
                  [&](AnimationClipOverrides& overrides) { overrides.Set(name, std::move(clip)); });
}

void ReplaceAllAnimationsBy(Engine::AnimatorOverrideController* overrideController,
                            std::shared_ptr<Engine::AnimationClip> clip) {
    EditOverrides(overrideController, [&](AnimationClipOverrides& overrides) {
        for (auto& entry : overrides.items()) {
            // Copied, not moved, so that all entries share the same clip.
            entry.second = clip;
        }
    });
}

void ReplaceAllAnimationsBy(
    Engine::AnimatorOverrideController* overrideController,
    const std::vector<std::pair<std::string, std::shared_ptr<Engine::AnimationClip>>>& clips) {
    EditOverrides(overrideController, [&](AnimationClipOverrides& overrides) {
        // The whole batch costs one read and one apply. A name listed twice keeps its later clip:
        // (Dig, A) then (Dig, B) leaves B.
        for (const auto& [name, clip] : clips) {
            overrides.Set(name, clip);
        }
    });
}

}  // namespace AnimatorControllerExtensions
