#include "game/Tutorial/TutorialManager.h"

#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

// The tutorial panels come with the tutorials; until then there is nothing to close.
void TutorialManager::CloseTutoPanel() {}

void TutorialManager::EndExcavationTuto() {}

void RegisterTutorialTypes() {
    Engine::TypeRegistry::Global()
        .Add<TutorialManager, Engine::Behaviour>("TutorialManager")
        .Method("CloseTutoPanel", &TutorialManager::CloseTutoPanel)
        .Method("EndExcavationTuto", &TutorialManager::EndExcavationTuto);
}

}  // namespace Dunmere
