#pragma once
// The sound half of the game tools check scene: buttons bound to these operations play, pause
// and stop the music category's looping clip, play the effects by ID and switch the catalogue's
// snapshots; a text shows what the manager holds. The music starts with the scene.
//
//   "onClick": [{"target": {"ref": 10}, "method": "Snapshot", "argument": "MUTE"}]
#include <string>

#include "game/GameTools/Sound/models/VorlinAudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace Vorlin::DevTools {

class SoundCheckController : public Engine::Behaviour {
  public:
    using VorlinAudioSource = Services::GameTools::Sound::models::VorlinAudioSource;

    // Plays the music, or resumes it when it is paused.
    void PlayMusic();
    void PauseMusic();
    void StopMusic();
    // An effect of the "Fx" category by clip ID, through the "Fx" group.
    void PlayFx(const std::string& clipId);
    void PlayDrum() { PlayFx("Drum"); }
    // The catalogue's snapshot of that ID, over `transitionSeconds`.
    void Snapshot(const std::string& id);

    [[nodiscard]] VorlinAudioSource* music() const { return music_.get(); }
    // The status line the text shows.
    [[nodiscard]] std::string Status() const;

    bool playOnStart = true;
    // The music's source loops (the catalogue's records carry no loop flag).
    bool loopMusic = true;
    int transitionSeconds = 2;
    Engine::Ref<Engine::UI::Text> status;

    void Start() override;
    void Update() override;

  private:
    Engine::Ref<VorlinAudioSource> music_;
};

}  // namespace Vorlin::DevTools
