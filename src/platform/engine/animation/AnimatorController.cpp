/*
 * Turns a controller's named layers and states into positions that animators can read directly,
 * and lets one controller play another with some clips swapped. StateIndex keeps its result until
 * revision() changes, so an edit to layers, parameters or clips has to raise that count. The
 * override controller forwards layers and parameters and steps in at Resolve, from which both
 * animationClips and StateIndex take their clips.
 */
#include "platform/engine/animation/AnimatorController.h"

#include <algorithm>

#include "platform/engine/animation/Animator.h"

namespace Engine {

// Clips are compared after Resolve, so two states overridden by the same clip add it once. Null
// clips are left out, and the override controller relies on that when it reads the names of its
// originals.
std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& layer : layers()) {
        for (const auto& state : layer.states) {
            auto clip = Resolve(state.motion);
            if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) {
                clips.push_back(std::move(clip));
            }
        }
    }
    return clips;
}

std::shared_ptr<const AnimatorStateIndex> RuntimeAnimatorController::StateIndex() const {
    const std::uint64_t current = revision();
    // The pointer is tested too because a new AnimatorController and indexRevision_ both start at
    // 0: the numbers match before there is an index.
    if (index_ && indexRevision_ == current) {
        return index_;
    }
    const auto& declared = parameters();
    const auto& allLayers = layers();
    auto index = std::make_shared<AnimatorStateIndex>();
    index->reserve(allLayers.size());
    for (const auto& layer : allLayers) {
        const auto find = [&layer](std::string_view stateName) {
            for (std::size_t i = 0; i < layer.states.size(); ++i) {
                if (layer.states[i].name == stateName) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        const auto indexed = [&declared, &find](const AnimatorStateTransition& transition) {
            // Points at the transition inside the controller's layers instead of copying it, so
            // the entry is usable only while those layers live.
            AnimatorIndexedTransition entry{&transition, find(transition.destination), {}, {}};
            for (const auto& condition : transition.conditions) {
                const int id = Animator::StringToHash(condition.parameter);
                // Matches by id and stops at the first hit: with Speed and Dig declared in that
                // order, a condition on Dig gets slot 1.
                int slot = -1;
                for (std::size_t i = 0; i < declared.size() && slot < 0; ++i) {
                    if (Animator::StringToHash(declared[i].name) == id) {
                        slot = static_cast<int>(i);
                    }
                }
                entry.conditionIds.push_back(id);
                entry.conditionSlots.push_back(slot);
            }
            return entry;
        };
        AnimatorIndexedLayer entry;
        entry.states.reserve(layer.states.size());
        for (const auto& state : layer.states) {
            // An empty next skips find, which would otherwise match a state whose name is empty.
            AnimatorIndexedState indexedState{
                Resolve(state.motion), state.speed, state.next.empty() ? -1 : find(state.next), {}};
            for (const auto& transition : state.transitions) {
                indexedState.transitions.push_back(indexed(transition));
            }
            entry.states.push_back(std::move(indexedState));
        }
        for (const auto& transition : layer.anyStateTransitions) {
            entry.anyStateTransitions.push_back(indexed(transition));
        }
        index->push_back(std::move(entry));
    }
    index_ = std::move(index);
    indexRevision_ = current;
    return index_;
}

int AnimatorController::AddLayer(AnimatorControllerLayer layer) {
    layers_.push_back(std::move(layer));
    ++revision_;
    return static_cast<int>(layers_.size()) - 1;
}

void AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    parameters_.push_back(std::move(parameter));
    ++revision_;
}

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<RuntimeAnimatorController> controller) {
    SetRuntimeAnimatorController(std::move(controller));
}

// The count must be raised while controller_ is still the old one. With an own count of 2 over a
// controller at 5, revision() gives 7; the own count becomes 2 + 1 + 5 = 8, so a new controller at
// 0 still reports more.
void AnimatorOverrideController::SetRuntimeAnimatorController(
    std::shared_ptr<RuntimeAnimatorController> controller) {
    // Past anything the old controller's count reached, so the sum never comes back.
    revision_ += 1 + (controller_ ? controller_->revision() : 0);
    controller_ = std::move(controller);
    overrides_.clear();
    if (controller_) {
        // These are the clips the wrapped controller ends up playing, so over another override
        // controller the pairs start from its replacements.
        for (auto& clip : controller_->animationClips()) {
            overrides_.emplace_back(std::move(clip), nullptr);
        }
    }
}

const std::vector<AnimatorControllerLayer>& AnimatorOverrideController::layers() const {
    static const std::vector<AnimatorControllerLayer> none;
    return controller_ ? controller_->layers() : none;
}

const std::vector<AnimatorControllerParameter>& AnimatorOverrideController::parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters() : none;
}

// Asks the wrapped controller first, because the pairs are keyed by its answers. With the pair
// (dig, goldenDig), dig gives goldenDig; with (dig, null) it stays dig.
std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(
    const std::shared_ptr<AnimationClip>& clip) const {
    auto base = controller_ ? controller_->Resolve(clip) : clip;
    for (const auto& [original, replacement] : overrides_) {
        if (original == base) {
            return replacement ? replacement : base;
        }
    }
    return base;
}

void AnimatorOverrideController::GetOverrides(std::vector<ClipOverride>& overrides) const {
    overrides = overrides_;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<ClipOverride>& overrides) {
    for (const auto& [original, replacement] : overrides) {
        for (auto& entry : overrides_) {
            if (entry.first == original) {
                entry.second = replacement;
                ++revision_;
                break;
            }
        }
    }
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Get(std::string_view clipName) const {
    for (const auto& [original, replacement] : overrides_) {
        if (original->name() == clipName) {
            return replacement;
        }
    }
    return nullptr;
}

// Changes the first pair of that name. An unknown name leaves the revision alone, so the index is
// not rebuilt for nothing.
void AnimatorOverrideController::Set(std::string_view clipName,
                                     std::shared_ptr<AnimationClip> clip) {
    for (auto& entry : overrides_) {
        if (entry.first->name() == clipName) {
            entry.second = std::move(clip);
            ++revision_;
            return;
        }
    }
}

}  // namespace Engine
