#include "game/World/FogManager.h"

#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/World/RessourcesManager.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

FogStep NextFogStep(int index, int maxLevel) {
    const int next = index + 1;
    return {next, next <= maxLevel};
}

void FogManager::Init() {
    if (!_fogAnimator) {
        throw ConfigurationError(*this, "_fogAnimator", "is not set");
    }
    // 1. At start the level is set whatever _maxLevel says.
    _index = Find<RessourcesManager>()->numEnableRessources - 1;
    Show(_index);
}

void FogManager::Start() {
    // The map start runs before the fog's animator has its controller: show the level again
    // once it has.
    Show(shown_);
}

void FogManager::OnNewMineDiscovered() {
    const FogStep step = NextFogStep(_index, _maxLevel);
    _index = step.index;
    if (step.changes) {
        Show(_index);
    }
}

void FogManager::Show(int level) {
    shown_ = level;
    if (_fogAnimator && _fogAnimator->runtimeAnimatorController() != nullptr) {
        _fogAnimator->SetInteger(LevelParameter, level);
    }
}

void RegisterFogTypes() {
    Engine::TypeRegistry::Global()
        .Add<FogManager, Engine::Behaviour>("FogManager")
        .Field("_maxLevel", &FogManager::_maxLevel)
        .Field("_fogAnimator", &FogManager::_fogAnimator)
        .Method("OnNewMineDiscovered", &FogManager::OnNewMineDiscovered);
}

}  // namespace Dunmere
