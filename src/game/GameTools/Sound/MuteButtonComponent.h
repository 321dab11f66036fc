#pragma once
// MuteButtonComponent: a ready-made mute toggle for music, effects or both. Its button's
// onClick names "OnClick"; every frame it reads the manager's flags and shows UnMuteSoundImage
// while muted, MuteSoundImage otherwise, on the Image of its object (sprite paths).
#include <string>

#include "game/GameTools/Sound/SoundType.h"
#include "platform/engine/Behaviour.h"

namespace Vorlin::Services::GameTools::Sound {

class MuteButtonComponent : public Engine::Behaviour {
  public:
    void OnClick();
    void Mute();
    void UnMute();

    MuteType ActiveMute = MuteType::Music;
    bool IsMute = false;
    std::string MuteSoundImage;
    std::string UnMuteSoundImage;

    void Update() override;

  private:
    void RefreshImage();
};

}  // namespace Vorlin::Services::GameTools::Sound
