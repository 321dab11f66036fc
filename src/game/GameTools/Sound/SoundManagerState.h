#pragma once
// The sound manager's process-wide state (part of the game state, Dunmere::Game().sound): the
// register of playing sounds by type in the order the types were first played, the mute flags
// (unmuted at start; never saved), the active snapshot and the scene's catalogue.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/GameTools/Sound/SoundType.h"
#include "game/GameTools/Sound/models/SoundRecords.h"
#include "platform/engine/Object.h"

namespace Vorlin::Services::GameTools::Sound {

namespace models {
class VorlinAudioSource;
}
class SoundManagerComponent;

struct SoundManagerState {
    using SourceList = std::vector<Engine::Ref<models::VorlinAudioSource>>;
    // A type's list is made with its first sound and kept.
    std::vector<std::pair<SoundType, SourceList>> _activeSounds;
    std::map<SoundType, bool> _mutedType{{SoundType::FX, false}, {SoundType::Music, false}};
    std::optional<models::IdentifiedSnapshot> ActiveSnapshot;
    // The catalogue of the scene; reads as none once its scene is gone.
    Engine::Ref<SoundManagerComponent> Instance;
};

}  // namespace Vorlin::Services::GameTools::Sound
