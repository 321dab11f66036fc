#include "game/Tutorial/TutorialManager.h"

#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void RegisterTutorialTypes() {
    Engine::TypeRegistry::Global()
        .Add<TutorialManager, Engine::Behaviour>("TutorialManager")
        .Method("CloseTutoPanel", &TutorialManager::CloseTutoPanel)
        .Method("EndExcavationTuto", &TutorialManager::EndExcavationTuto);
}

}  // namespace Dunmere
