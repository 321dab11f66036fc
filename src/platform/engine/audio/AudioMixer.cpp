/*
 * Works out a group's gain at a given moment of unscaled time. Build turns the authored settings
 * into group and snapshot objects, which point back to the mixer and pass their calls to it.
 * TransitionTo only records the starting gains, target, start time and duration; GainAt computes
 * the gain from them on demand, so no per-frame update is needed.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Time.h"

namespace Engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name) : mixer_(&mixer) {
    SetName(std::move(name));
}

float AudioMixerGroup::gain() const {
    return mixer_->GainAt(name(), Time::unscaledTimeAsDouble());
}

AudioMixerSnapshot::AudioMixerSnapshot(AudioMixer& mixer, std::string name) : mixer_(&mixer) {
    SetName(std::move(name));
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    mixer_->TransitionTo(*this, seconds, Time::unscaledTimeAsDouble());
}

AudioMixer::AudioMixer(std::vector<AudioMixerGroupSettings> groupList,
                       std::vector<AudioMixerSnapshotSettings> snapshotList)
    : groups(std::move(groupList)), snapshots(std::move(snapshotList)) {
    Build();
}

void AudioMixer::OnAfterLoad(const ResourceStore&) {
    Build();
}

// Starts from empty lists, so group and snapshot pointers handed out before a rebuild do not
// outlive it.
void AudioMixer::Build() {
    groupObjects_.clear();
    snapshotObjects_.clear();
    for (const auto& group : groups) {
        if (group.name.empty()) {
            throw std::invalid_argument("a mixer group needs a name");
        }
        // FindGroup sees the groups built so far in this loop, so the second of two equal names is
        // the one that throws.
        if (FindGroup(group.name) != nullptr) {
            throw std::invalid_argument("two mixer groups are named \"" + group.name + "\"");
        }
        groupObjects_.push_back(std::make_unique<AudioMixerGroup>(*this, group.name));
    }
    for (const auto& snapshot : snapshots) {
        // Every group exists by now, so a misspelt group name in a snapshot stops the build
        // instead of being ignored.
        for (const auto& [group, volume] : snapshot.volumes) {
            (void)volume;
            if (FindGroup(group) == nullptr) {
                throw std::invalid_argument("snapshot \"" + snapshot.name + "\" names no group \"" +
                                            group + "\"");
            }
        }
        snapshotObjects_.push_back(std::make_unique<AudioMixerSnapshot>(*this, snapshot.name));
    }
}

// A group wins over a snapshot of the same name.
Object* AudioMixer::FindSubAsset(std::string_view name) {
    if (AudioMixerGroup* group = FindGroup(name)) {
        return group;
    }
    return FindSnapshot(name);
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groupObjects_) {
        if (group->name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : snapshotObjects_) {
        if (snapshot->name() == name) {
            return snapshot.get();
        }
    }
    return nullptr;
}

float AudioMixer::AuthoredVolume(const std::string& group) const {
    for (const auto& settings : groups) {
        if (settings.name == group) {
            return settings.volume;
        }
    }
    return 1.0f;
}

// The snapshot object carries only its name, so its volumes are looked up in the settings by that
// name.
float AudioMixer::TargetVolume(const std::string& group) const {
    if (target_ != nullptr) {
        for (const auto& settings : snapshots) {
            if (settings.name == target_->name()) {
                if (const auto it = settings.volumes.find(group); it != settings.volumes.end()) {
                    return it->second;
                }
                break;
            }
        }
    }
    return AuthoredVolume(group);
}

// With Music going from 1 to 0.2 over 2 seconds, half a second in gives progress 0.25 and a gain
// of 1 + (0.2 - 1) * 0.25 = 0.8. A negative target counts as 0.
float AudioMixer::GainAt(const std::string& group, double now) const {
    const float target = std::max(0.0f, TargetVolume(group));
    // Returning here for a zero duration also keeps the division below from dividing by zero.
    if (target_ == nullptr || duration_ <= 0.0 || now >= start_ + duration_) {
        return target;
    }
    const auto from = from_.find(group);
    const float start = from != from_.end() ? from->second : AuthoredVolume(group);
    const double progress = std::clamp((now - start_) / duration_, 0.0, 1.0);
    return static_cast<float>(start + (target - start) * progress);
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds, double now) {
    if (snapshot.audioMixer() != this) {
        throw std::invalid_argument("snapshot \"" + snapshot.name() + "\" is of another mixer");
    }
    // GainAt reads from_, target_, start_ and duration_, so all current gains are collected before
    // any of these changes. A transition begun while another runs thus starts from the gains of
    // the moment: one interrupted at 0.8 goes on from 0.8, without a jump.
    std::map<std::string, float> current;
    for (const auto& group : groupObjects_) {
        current[group->name()] = GainAt(group->name(), now);
    }
    from_ = std::move(current);
    target_ = &snapshot;
    start_ = now;
    duration_ = std::max(0.0f, seconds);
}

}  // namespace Engine
