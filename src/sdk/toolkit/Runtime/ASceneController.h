#pragma once
// ASceneController: the root component of a sub-scene that starts itself once it is loaded next
// to the open scenes, and the loader that does so.
//
//   ASceneController::LoadSceneAsync("CrossPromoInterstitial", false)
//       .Then([](const Engine::Ref<Engine::Transform>& root) { ... });
//
// The load is additive and asynchronous (the engine's scene loads finish in a later frame).
// When it completes, the scene's first root object is moved to the position; with mergeScene the
// loaded scene's objects join the scene that was active when the load began; when that root
// carries an ASceneController its InitScene() runs. The promise resolves with the root's
// transform (null for a scene without root objects) and rejects when the scene cannot be
// loaded (not in the build list, a bad file).
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/promise/Promise.h"

namespace Vorlin::Tools::Runtime {

class ASceneController : public Engine::Behaviour {
  public:
    using RootPromise = Platform::Promise<Engine::Ref<Engine::Transform>>;

    // The loaded scene's own start-up.
    virtual void InitScene() = 0;

    [[nodiscard]] static RootPromise LoadSceneAsync(const std::string& sceneName,
                                                    bool mergeScene = true);
    [[nodiscard]] static RootPromise LoadSceneAsync(const std::string& sceneName,
                                                    glm::vec3 position, bool mergeScene = true);
};

// Registers the abstract base with the engine's type registry.
void RegisterSceneControllerTypes();

}  // namespace Vorlin::Tools::Runtime
