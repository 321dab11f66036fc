/*
 * Ties the artefact assets, their screen rows and the list of those that can still be levelled
 * together by table index. Init must run first: it checks the table, loads the levels and builds
 * the available list that the random choice draws from. An excavation result then travels as an
 * index, from DiscoverRandomArtefact to LevelUpByIndex, which raises the level, refreshes the row
 * and drops a finished artefact from the list. _canUpgrade is updated along with that list.
 */
#include "game/Excavation/ArtefactController.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/ArtefactUI.h"
#include "game/Screens/ArtifactPanelUI.h"
#include "game/Screens/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

// Sorts the table indices by artefact type, then requires exactly one index for each type.
// Throwing here lets Init use the entries without null checks.
void ArtefactController::CheckTable() const {
    const auto count = static_cast<int>(_artefacts.size());
    if (count < MinimumEntries) {
        throw ConfigurationError(*this, "_artefacts",
                                 "has " + std::to_string(count) + " entries, needs " +
                                     std::to_string(MinimumEntries) + " (one of each type)");
    }
    constexpr auto kTypes = Engine::EnumNames<ArtefactType>::Names();
    std::array<std::vector<int>, kTypes.size()> entries;
    for (int i = 0; i < count; ++i) {
        const Artefact* artefact = _artefacts[static_cast<std::size_t>(i)].get();
        if (artefact == nullptr) {
            throw ConfigurationError(*this, "_artefacts",
                                     "entry " + std::to_string(i) + " is not set");
        }
        // A negative type value becomes a huge number in this cast, so the single upper-bound test
        // below rejects it as well.
        const auto type = static_cast<std::size_t>(artefact->Type);
        if (type >= kTypes.size()) {
            throw ConfigurationError(*this, "_artefacts",
                                     "entry " + std::to_string(i) + " has the type value " +
                                         std::to_string(type) + ", which is no artefact type");
        }
        entries[type].push_back(i);
    }
    for (const auto& [type, name] : kTypes) {
        const auto& found = entries[static_cast<std::size_t>(type)];
        if (found.empty()) {
            throw ConfigurationError(*this, "_artefacts",
                                     std::string("has no ") + name + " artefact");
        }
        // Only the first two positions are named: the same type at entries 2 and 6 is reported as
        // "at entries 2 and 6", even if a third exists.
        if (found.size() > 1) {
            throw ConfigurationError(*this, "_artefacts",
                                     std::string("has ") + name + " at entries " +
                                         std::to_string(found[0]) + " and " +
                                         std::to_string(found[1]) + "; each type goes once");
        }
    }
    // Surplus rows are accepted; only the first ones, up to the number of artefacts, are checked
    // and filled.
    if (_artefactUis.size() < _artefacts.size()) {
        throw ConfigurationError(*this, "_artefactUis",
                                 "has " + std::to_string(_artefactUis.size()) + " rows for " +
                                     std::to_string(count) + " artefacts");
    }
    for (std::size_t i = 0; i < _artefacts.size(); ++i) {
        if (!_artefactUis[i]) {
            throw ConfigurationError(*this, "_artefactUis",
                                     "row " + std::to_string(i) + " is not set");
        }
    }
}

void ArtefactController::Init() {
    CheckTable();
    _artefactLength = static_cast<int>(_artefacts.size());
    // Emptied first so that a repeated Init does not list an artefact twice, which would also
    // double its chance of being drawn.
    _availableArtefacts.clear();
    for (const auto& artefact : _artefacts) {
        // The level has to be read before the comparison below, which decides whether the artefact
        // is still available.
        artefact->Init();
        if (artefact->GetCurrentLevel() < artefact->LevelMax) {
            _availableArtefacts.push_back(artefact);
        }
    }
    UpdateUI();
    _canUpgrade = !_availableArtefacts.empty();
}

Artefact* ArtefactController::GetArtefactByType(ArtefactType type) const {
    for (const auto& artefact : _artefacts) {
        if (artefact && artefact->Type == type) {
            return artefact.get();
        }
    }
    return nullptr;
}

// Compares addresses, not types. CheckTable allows each type once, so one asset cannot stand at
// two indices.
int ArtefactController::IndexOf(const Artefact* artefact) const {
    for (std::size_t i = 0; i < _artefacts.size(); ++i) {
        if (_artefacts[i].get() == artefact) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Searches the available list, so a strong worker at its top level gives -1 even though it is in
// the table.
int ArtefactController::GetStrongWorker() const {
    for (const auto& artefact : _availableArtefacts) {
        if (artefact && artefact->Type == ArtefactType::STRONG_WORKER) {
            return IndexOf(artefact.get());
        }
    }
    return -1;
}

int ArtefactController::DiscoverRandomArtefact() {
    if (_availableArtefacts.empty()) {
        return -1;
    }
    // The upper bound is exclusive: with three artefacts available the pick is 0, 1 or 2.
    const int pick = Engine::Random::Range(0, static_cast<int>(_availableArtefacts.size()));
    // The pick is a position in the available list, while callers need a table index. If entries
    // 2, 5 and 7 are available, pick 1 returns 5.
    return IndexOf(_availableArtefacts[static_cast<std::size_t>(pick)].get());
}

// Does not require the artefact to be in the available list. For one already at its top level,
// LevelUp changes nothing and the row is simply written again.
void ArtefactController::LevelUpByIndex(int index) {
    Artefact* artefact = GetArtefactByIndex(index);
    if (artefact == nullptr) {
        Engine::Debug::LogError("LevelUpByIndex: no artefact at index " + std::to_string(index) +
                                " of a table of " + std::to_string(_artefacts.size()));
        return;
    }
    artefact->LevelUp();
    // Runs after LevelUp so that the row shows the new level and value; false skips the picture,
    // title and description, which a level-up does not change.
    UpdateUIByIndex(index, false);
    if (artefact->GetCurrentLevel() >= artefact->LevelMax) {
        const auto found = std::find(_availableArtefacts.begin(), _availableArtefacts.end(),
                                     Engine::Ref<Artefact>(artefact));
        // An artefact that reached its top level earlier is no longer listed, and erasing the end
        // iterator would be undefined.
        if (found != _availableArtefacts.end()) {
            _availableArtefacts.erase(found);
            // Turns false when the last artefact leaves the list, the same state in which
            // DiscoverRandomArtefact returns -1.
            _canUpgrade = !_availableArtefacts.empty();
        }
    }
}

int ArtefactController::GetLevelByIndex(int index) const {
    const Artefact* artefact = GetArtefactByIndex(index);
    return artefact != nullptr ? artefact->GetCurrentLevel() : 0;
}

float ArtefactController::GetValueByIndex(int index) const {
    const Artefact* artefact = GetArtefactByIndex(index);
    return artefact != nullptr ? artefact->GetCurrentValue() : 0.0f;
}

void ArtefactController::UpdateUIByIndex(int index, bool inEditor) {
    const Artefact* artefact = GetArtefactByIndex(index);
    // Negative indices have already given a null artefact, so only the upper end of the rows needs
    // testing here.
    if (artefact == nullptr || index >= static_cast<int>(_artefactUis.size())) {
        return;
    }
    ArtefactUI* row = _artefactUis[static_cast<std::size_t>(index)].get();
    if (row == nullptr) {
        return;
    }
    const int level = artefact->GetCurrentLevel();
    // The row's own switch, not the screen's: a closed screen still has its rows up to date.
    if (row->Image && row->Image->gameObject()->activeSelf() && row->UnknownImage) {
        // Level 0 means not found yet, so the unknown picture covers the row until the first
        // level-up.
        row->UnknownImage->SetActive(level <= 0);
    }
    if (inEditor) {
        if (row->Image) {
            // An artefact without a sprite passes an empty path.
            row->Image->SetSprite(artefact->Sprite ? artefact->Sprite->assetPath() : std::string());
        }
        if (row->TextDescription) {
            row->TextDescription->SetText(artefact->Description);
        }
        if (row->TextTitle) {
            row->TextTitle->SetText(artefact->Title);
        }
    }
    if (row->TextValue) {
        // Sign "+", value 12.5 and Unite "%" are written as "+12.5%".
        row->TextValue->SetText(artefact->Sign + ShortestDecimal(artefact->GetCurrentValue()) +
                                artefact->Unite);
    }
    if (row->LevelSlider) {
        // Level 2 of 5 fills 0.4 of the slider. The casts prevent integer division, which would
        // give 0 for every level below the top, and the test avoids dividing by zero for an
        // artefact without values.
        row->LevelSlider->SetFillAmount(artefact->LevelMax > 0
                                            ? static_cast<float>(level) /
                                                  static_cast<float>(artefact->LevelMax)
                                            : 0.0f);
    }
}

void ArtefactController::UpdateUI() {
    // Row i belongs to artefact i, so both lists must keep the same order.
    for (int i = 0; i < static_cast<int>(_artefacts.size()); ++i) {
        UpdateUIByIndex(i, true);
    }
}

void ArtefactController::OpenArtefactUIPanel() {
    // The badge is hidden only if a UIManager is found; the screen opens either way.
    if (auto* ui = TryFind<UIManager>()) {
        ui->HideArtifactPastille();
    }
    if (_artefactUIPanel) {
        _artefactUIPanel->ShowPanel();
    }
}

void ArtefactController::DebugLevelUpByIndex() {
    // Takes the same path as a real level-up, so it also raises the event and stores the new
    // level.
    LevelUpByIndex(_debugIndexToLevelUp);
}

void RegisterArtefactControllerTypes() {
    Engine::TypeRegistry::Global()
        .Add<ArtefactController, Engine::Behaviour>("ArtefactController")
        .Field("_artefacts", &ArtefactController::_artefacts)
        .Field("_artefactUis", &ArtefactController::_artefactUis)
        .Field("_artefactPanelGo", &ArtefactController::_artefactPanelGo)
        .Field("_artefactUIPanel", &ArtefactController::_artefactUIPanel)
        .Field("_debugIndexToLevelUp", &ArtefactController::_debugIndexToLevelUp)
        .Method("OpenArtefactUIPanel", &ArtefactController::OpenArtefactUIPanel)
        .Method("DebugLevelUpByIndex", &ArtefactController::DebugLevelUpByIndex)
        .Method("LevelUpByIndex", &ArtefactController::LevelUpByIndex);
}

}  // namespace Dunmere
