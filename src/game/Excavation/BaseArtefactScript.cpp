/*
 * Shows an artefact's level on the map through an animator parameter. The level comes in by two
 * ways: Init and Start put back the stored one silently, while ApplyCurrentLevel plays a gained
 * one with its effect. Both keep it in _currentLevel, from which a later Start sets the animator
 * again. The pieces and the effect's end are handled by ArtefactFigureLook and LevelUpFX, whose
 * methods are called by name from animation clips.
 */
#include "game/Excavation/BaseArtefactScript.h"

#include <stdexcept>

#include "game/Excavation/Artefact.h"
#include "game/Excavation/ArtefactFigureLook.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/View/CameraController.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Cache/DataCache.h"

namespace Dunmere {

namespace {

using Vorlin::Services::DevTools::Cache::DataCache;

}  // namespace

void BaseArtefactScript::Init() {
    std::string key;
    try {
        key = Artefact::SaveStringOf(artefactType);
    } catch (const std::out_of_range& error) {
        // Rethrown so that the error names this figure and its field, not just the refused value.
        throw ConfigurationError(*this, "artefactType", error.what());
    }
    _currentLevel = DataCache::GetValue(key, 0).ToInt();
    ShowStoredLevel();
}

void BaseArtefactScript::Start() {
    ShowStoredLevel();
}

void BaseArtefactScript::ShowStoredLevel() {
    // The map starts before the figures' animators have their controllers (they load them when
    // first enabled, with the parameters' defaults): Start gives the level again.
    if (_animator && _animator->runtimeAnimatorController() != nullptr) {
        _animator->SetInteger(Level, _currentLevel);
    }
}

void BaseArtefactScript::ApplyCurrentLevel(int index) {
    // A map may be played without its camera controller (a test scene): the figure still shows.
    if (auto* camera = TryFind<CameraController>()) {
        camera->OnLootArtifact(transform()->position());
    }
    ShowLevel(index);
}

void BaseArtefactScript::ShowLevel(int index) {
    // Stored before the animator is set, so that a figure which has not started yet shows this
    // level in Start and not the one read by Init.
    _currentLevel = index;
    if (_fxLevelUp) {
        _fxLevelUp->SetActive(true);
    }
    if (_animator) {
        _animator->SetInteger(Level, index);
    }
}

void CompanionArtefactScript::ApplyCurrentLevel(int index) {
    ShowLevel(index);
}

void ArtefactFigureLook::ShowLevel(int level) {
    shownLevel = level;
    for (std::size_t i = 0; i < _levelPieces.size(); ++i) {
        if (_levelPieces[i]) {
            // Level 2 with three pieces shows pieces 0 and 1 and hides piece 2; level 0 hides them
            // all. The index is cast to int so that a negative level also hides everything, which
            // an unsigned comparison would not do.
            _levelPieces[i]->SetActive(static_cast<int>(i) < level);
        }
    }
}

void LevelUpFX::Hide() {
    gameObject()->SetActive(false);
}

void RegisterArtefactFigureTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // ApplyCurrentLevel is virtual, so this member pointer runs the companion's override when it
    // is called on a companion.
    registry.Add<BaseArtefactScript, Engine::Behaviour>("BaseArtefactScript")
        .Field("artefactType", &BaseArtefactScript::artefactType)
        .Field("_animator", &BaseArtefactScript::_animator)
        .Field("_fxLevelUp", &BaseArtefactScript::_fxLevelUp)
        .Field("_currentLevel", &BaseArtefactScript::_currentLevel)
        .Method("ApplyCurrentLevel", &BaseArtefactScript::ApplyCurrentLevel);
    registry.Add<CompanionArtefactScript, BaseArtefactScript>("CompanionArtefactScript");
    registry.Add<ArtefactFigureLook, Engine::Behaviour>("ArtefactFigureLook")
        .Field("_levelPieces", &ArtefactFigureLook::_levelPieces)
        .Method("ShowLevel", &ArtefactFigureLook::ShowLevel);
    registry.Add<LevelUpFX, Engine::Behaviour>("LevelUpFX").Method("Hide", &LevelUpFX::Hide);
}

}  // namespace Dunmere
