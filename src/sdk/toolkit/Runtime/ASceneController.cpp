/*
 * Loads a scene on top of the open ones and reports the outcome through a promise. One completion
 * callback does the work: it passes on a load error, or else looks the scene up by name, prepares
 * its first root object and resolves. That callback runs at once when the operation is already
 * done, otherwise from its completed signal.
 */
#include "sdk/toolkit/Runtime/ASceneController.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace Vorlin::Tools::Runtime {

ASceneController::RootPromise ASceneController::LoadSceneAsync(const std::string& sceneName,
                                                               bool mergeScene) {
    return LoadSceneAsync(sceneName, glm::vec3(0.0f), mergeScene);
}

ASceneController::RootPromise ASceneController::LoadSceneAsync(const std::string& sceneName,
                                                               glm::vec3 position,
                                                               bool mergeScene) {
    // Noted before the load starts, because another scene may be active by the time the callback
    // runs.
    const Engine::Scene noted = Engine::SceneManager::GetActiveScene();
    RootPromise result;
    const auto operation =
        Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    auto finish = [result, sceneName, position, mergeScene, noted](Engine::AsyncOperation& done) {
        if (!done.error().empty()) {
            result.Reject(std::runtime_error(done.error()));
            return;
        }
        const Engine::Scene scene = Engine::SceneManager::GetSceneByName(sceneName);
        const auto roots = scene.GetRootGameObjects();
        if (roots.empty()) {
            result.Resolve(nullptr);
            return;
        }
        Engine::GameObject* root = roots.front();
        root->transform()->SetPosition(position);
        // The noted scene may have been unloaded in the meantime; the new objects then stay in
        // their own scene.
        if (mergeScene && noted.isLoaded()) {
            (void)Engine::SceneManager::MergeScenes(scene, noted);
        }
        const Engine::Ref<Engine::Transform> transform(root->transform());
        // Follows the move and the merge, so InitScene already finds the root in its final place.
        if (auto* controller = root->GetComponent<ASceneController>()) {
            controller->InitScene();
        }
        result.Resolve(transform);
    };
    if (operation->isDone()) {
        finish(*operation);
    } else {
        operation->completed.Connect(finish).Release();
    }
    return result;
}

void RegisterSceneControllerTypes() {
    Engine::TypeRegistry::Global().Add<ASceneController, Engine::Behaviour>("ASceneController");
}

}  // namespace Vorlin::Tools::Runtime
