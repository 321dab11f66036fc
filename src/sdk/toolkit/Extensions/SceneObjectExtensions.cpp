/*
 * Answers questions about scene objects and sets their active flag, accepting null throughout. The
 * functions taking a Ref notice a destroyed object; those taking a raw pointer check only for
 * null, so the pointer must belong to a live object.
 */
#include "sdk/toolkit/Extensions/SceneObjectExtensions.h"

namespace Vorlin::Tools::Extensions::SceneObjectExtensions {

bool IsDestroyed(const Engine::Ref<Engine::GameObject>& sceneObject) {
    return !sceneObject;
}

// The list is a snapshot, so the caller may reparent children while walking it.
std::vector<Engine::GameObject*> GetChildren(const Engine::GameObject* sceneObject) {
    std::vector<Engine::GameObject*> children;
    if (sceneObject == nullptr) {
        return children;
    }
    for (Engine::Transform* child : sceneObject->transform()->children()) {
        children.push_back(child->gameObject());
    }
    return children;
}

void SetActiveIfNeeded(Engine::GameObject* sceneObject, bool active) {
    if (sceneObject != nullptr && sceneObject->activeSelf() != active) {
        sceneObject->SetActive(active);
    }
}

bool isSceneObject(const Engine::Ref<Engine::GameObject>& sceneObject) {
    return static_cast<bool>(sceneObject);
}

Engine::RectTransform* GetRectTransform(const Engine::GameObject* sceneObject) {
    return sceneObject != nullptr ? sceneObject->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace Vorlin::Tools::Extensions::SceneObjectExtensions
