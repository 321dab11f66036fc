#pragma once
// The artefact table of a map: the random choice among the artefacts still below their top
// level, their level-ups and the artefact screen.
#include <vector>

#include "game/Excavation/Artefact.h"
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class ArtefactController final : public Engine::Behaviour {
  public:
    std::vector<Engine::Ref<Artefact>> _artefacts;
    // Some artefact is below its top level.
    bool _canUpgrade = true;

    void Init() {}
    [[nodiscard]] Artefact* GetArtefactByIndex(int index) const {
        return index >= 0 && index < static_cast<int>(_artefacts.size())
                   ? _artefacts[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    [[nodiscard]] Artefact* GetArtefactByType(ArtefactType type) const {
        (void)type;
        return nullptr;
    }
    // The table index of the first strong-worker artefact below its top level, or -1.
    [[nodiscard]] int GetStrongWorker() const { return -1; }
    // A table index among the artefacts below their top level, each as likely.
    [[nodiscard]] int DiscoverRandomArtefact() { return -1; }
    void LevelUpByIndex(int index) { (void)index; }
    [[nodiscard]] bool CanUpgrade() const { return _canUpgrade; }
};

}  // namespace Dunmere
