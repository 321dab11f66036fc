#pragma once
// The sound catalogue's records, as scene data sets them: a clip with its ID and sound type, a
// named category of clips, a named mixer group and a named mixer snapshot.
//
//   {"ID": "Drum", "Type": "FX", "AudioClip": {"asset": "Audio/GameToolsCheck/Drum"}}
#include <string>
#include <vector>

#include "game/GameTools/Sound/SoundType.h"
#include "platform/engine/Object.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"

namespace Vorlin::Services::GameTools::Sound::models {

// An object's text as the records show it: its name and kind, or nothing for none.
[[nodiscard]] std::string ObjectText(const Engine::Object* object, const char* kind);

class IdentifiedAudioClip {
  public:
    IdentifiedAudioClip() = default;
    IdentifiedAudioClip(Engine::AudioClip* audioClip, std::string id)
        : ID(std::move(id)), AudioClip(audioClip) {}
    IdentifiedAudioClip(Engine::AudioClip* audioClip, std::string id, SoundType type)
        : ID(std::move(id)), Type(type), AudioClip(audioClip) {}

    // "IdentifiedAudioClip{ \nID : <ID>\ntype : <type>\nAudioClip<clip>\n}"
    [[nodiscard]] std::string ToString() const;

    std::string ID;
    SoundType Type = SoundType::FX;
    Engine::Ref<Engine::AudioClip> AudioClip;
};

class AudioClipsCategory {
  public:
    AudioClipsCategory() = default;
    AudioClipsCategory(std::vector<IdentifiedAudioClip> audioClips, std::string id)
        : ID(std::move(id)), AudioClips(std::move(audioClips)) {}

    std::string ID;
    std::vector<IdentifiedAudioClip> AudioClips;
};

class IdentifiedMixer {
  public:
    IdentifiedMixer() = default;
    IdentifiedMixer(Engine::AudioMixerGroup* mixer, std::string id)
        : ID(std::move(id)), Mixer(mixer) {}

    std::string ID;
    Engine::Ref<Engine::AudioMixerGroup> Mixer;
};

class IdentifiedSnapshot {
  public:
    IdentifiedSnapshot() = default;
    IdentifiedSnapshot(Engine::AudioMixerSnapshot* snapshot, std::string id)
        : ID(std::move(id)), Snapshot(snapshot) {}

    std::string ID;
    Engine::Ref<Engine::AudioMixerSnapshot> Snapshot;
};

}  // namespace Vorlin::Services::GameTools::Sound::models
