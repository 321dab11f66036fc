#pragma once
// The mixer: a settings asset of named groups, each with a gain (linear, 1 = as recorded), and
// named snapshots, each a gain per group. A source that outputs to a group is scaled by the
// group's gain; `TransitionTo(seconds)` on a snapshot moves every group from its gain of the
// moment to the snapshot's, linearly over that many seconds of real (unscaled) time.
//
//   Resources/Audio/Mixer.json:
//   {"type": "AudioMixer", "fields": {
//       "groups": [{"name": "Music", "volume": 1}, {"name": "Fx", "volume": 1}],
//       "snapshots": [{"name": "Quiet", "volumes": {"Music": 0.2}}]}}
//
// Groups and snapshots are named in authored files as sub-assets of the mixer's path:
// {"asset": "Audio/Mixer/Music"}. A snapshot that leaves a group out keeps its authored volume.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"

namespace Engine {

class AudioMixer;

struct AudioMixerGroupSettings {
    std::string name;
    float volume = 1.0f;
};

struct AudioMixerSnapshotSettings {
    std::string name;
    std::map<std::string, float> volumes;
};

class AudioMixerGroup final : public Object {
  public:
    AudioMixerGroup(AudioMixer& mixer, std::string name);
    [[nodiscard]] AudioMixer* audioMixer() const { return mixer_; }
    // The group's gain at this frame's real time.
    [[nodiscard]] float gain() const;

  private:
    AudioMixer* mixer_;
};

class AudioMixerSnapshot final : public Object {
  public:
    AudioMixerSnapshot(AudioMixer& mixer, std::string name);
    [[nodiscard]] AudioMixer* audioMixer() const { return mixer_; }
    // Moves the mixer to this snapshot over `seconds` of real time (at once for 0 or less).
    void TransitionTo(float seconds);

  private:
    AudioMixer* mixer_;
};

class AudioMixer final : public ScriptableObject {
  public:
    AudioMixer() = default;
    AudioMixer(std::vector<AudioMixerGroupSettings> groups,
               std::vector<AudioMixerSnapshotSettings> snapshots);

    void OnAfterLoad(const ResourceStore& store) override;
    [[nodiscard]] Object* FindSubAsset(std::string_view name) override;

    [[nodiscard]] AudioMixerGroup* FindGroup(std::string_view name) const;
    [[nodiscard]] AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<AudioMixerGroup>>& groupObjects() const {
        return groupObjects_;
    }

    // The gain of a group at a real time (seconds, as Time::unscaledTimeAsDouble).
    [[nodiscard]] float GainAt(const std::string& group, double now) const;
    // The snapshot the mixer moves to (or rests at); null before the first transition.
    [[nodiscard]] const AudioMixerSnapshot* targetSnapshot() const { return target_; }
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds, double now);

    std::vector<AudioMixerGroupSettings> groups;
    std::vector<AudioMixerSnapshotSettings> snapshots;

  private:
    void Build();
    [[nodiscard]] float AuthoredVolume(const std::string& group) const;
    [[nodiscard]] float TargetVolume(const std::string& group) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groupObjects_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshotObjects_;
    // The transition in progress: the gains it started from, the snapshot it goes to.
    std::map<std::string, float> from_;
    const AudioMixerSnapshot* target_ = nullptr;
    double start_ = 0.0;
    double duration_ = 0.0;
};

}  // namespace Engine
