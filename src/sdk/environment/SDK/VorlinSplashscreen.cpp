/*
 * Loads the scene one build index above the active one and registers that method for calls by
 * name.
 */
#include "sdk/environment/SDK/VorlinSplashscreen.h"

#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace Vorlin {

void VorlinSplashscreen::SkipScene() {
    // A finished load no longer blocks, so a later call starts a new one.
    if (m_Loading && !m_Loading->isDone()) {
        return;
    }
    const int next = Engine::SceneManager::GetActiveScene().buildIndex() + 1;
    m_Loading = Engine::SceneManager::LoadSceneAsync(next, Engine::LoadSceneMode::Single);
}

void RegisterSplashscreenTypes() {
    Engine::TypeRegistry::Global()
        .Add<VorlinSplashscreen, Engine::Behaviour>("VorlinSplashscreen")
        .Method("SkipScene", &VorlinSplashscreen::SkipScene);
}

}  // namespace Vorlin
