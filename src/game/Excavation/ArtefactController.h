#pragma once
// The artefact table of a map: the nine artefacts (one of each type, in the order the excavation
// results' indices use), the random choice among those still below their top level, their
// level-ups and the artefact screen's rows.
//
//   if (artefacts->CanUpgrade()) index = artefacts->DiscoverRandomArtefact();
//   artefacts->LevelUpByIndex(index);           // raises "UpdateArtefact" (see Artefact.h)
//
// The table is checked at map start: fewer than nine entries, an entry not set, a type missing or
// present twice, or fewer screen rows than entries stop the map's start naming the field.
#include <vector>

#include "game/Excavation/Artefact.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class ArtefactUI;
class ArtifactPanelUI;

class ArtefactController final : public Engine::Behaviour {
  public:
    // Entries the table needs: the excavations' fixed results use indices up to 8.
    static constexpr int MinimumEntries = 9;

    // The table (editor-set); a result's index is an index into it.
    std::vector<Engine::Ref<Artefact>> _artefacts;
    // One screen row per artefact, in the table's order (editor-set).
    std::vector<Engine::Ref<ArtefactUI>> _artefactUis;
    // The screen's grid of rows.
    Engine::Ref<Engine::GameObject> _artefactPanelGo;
    // The artefact screen.
    Engine::Ref<ArtifactPanelUI> _artefactUIPanel;
    // For tuning: DebugLevelUpByIndex levels this entry.
    int _debugIndexToLevelUp = 0;
    // Some artefact is below its top level.
    bool _canUpgrade = true;
    int _artefactLength = 0;
    // The artefacts below their top level, in table order.
    std::vector<Engine::Ref<Artefact>> _availableArtefacts;

    // Map start (20th in the start-up order): checks the table, reads every level, fills the
    // available list and every row.
    void Init();
    // Null for an index outside the table.
    [[nodiscard]] Artefact* GetArtefactByIndex(int index) const {
        return index >= 0 && index < static_cast<int>(_artefacts.size())
                   ? _artefacts[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    // The first artefact of the table with that type, or null.
    [[nodiscard]] Artefact* GetArtefactByType(ArtefactType type) const;
    // The table index of the first strong-worker artefact below its top level, or -1.
    [[nodiscard]] int GetStrongWorker() const;
    // A table index among the artefacts below their top level, each as likely (the engine's
    // random numbers); -1 when none is left.
    [[nodiscard]] int DiscoverRandomArtefact();
    // The artefact's next level, its row refreshed; at its top level it leaves the available
    // list. An index outside the table is logged and changes nothing.
    void LevelUpByIndex(int index);
    // 0 for an index outside the table.
    [[nodiscard]] int GetLevelByIndex(int index) const;
    [[nodiscard]] float GetValueByIndex(int index) const;
    // Fills the row of an entry; with inEditor also its picture, title and description.
    void UpdateUIByIndex(int index, bool inEditor);
    // Every row, with inEditor.
    void UpdateUI();
    // Hides the artefact button's badge and shows the artefact screen.
    void OpenArtefactUIPanel();
    [[nodiscard]] bool CanUpgrade() const { return _canUpgrade; }
    void DebugLevelUpByIndex();
    // Nothing: the rows are authored in the scene.
    void CreateUI() {}

  private:
    void CheckTable() const;
    [[nodiscard]] int IndexOf(const Artefact* artefact) const;
};

void RegisterArtefactControllerTypes();

}  // namespace Dunmere
