#pragma once
// SceneObjectExtensions and SceneObjectUtils: queries on scene objects (game objects) and their
// components. A scene object that may have gone is passed as an Engine::Ref, which reads null
// once it has been destroyed.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/graphics/RectTransform.h"

namespace Vorlin::Tools::Extensions {

namespace SceneObjectExtensions {

// True when it is null or destroyed.
[[nodiscard]] bool IsDestroyed(const Engine::Ref<Engine::GameObject>& sceneObject);
// Its direct children in sibling order; empty for null.
[[nodiscard]] std::vector<Engine::GameObject*> GetChildren(const Engine::GameObject* sceneObject);
// Changes the active flag only when the object exists and its own flag differs.
void SetActiveIfNeeded(Engine::GameObject* sceneObject, bool active);
// True when it exists and is marked neither not-editable nor hide-and-don't-save. The engine's
// game objects carry no such marks, so every live object counts.
[[nodiscard]] bool isSceneObject(const Engine::Ref<Engine::GameObject>& sceneObject);
// Its rectangle transform, or null.
[[nodiscard]] Engine::RectTransform* GetRectTransform(const Engine::GameObject* sceneObject);

}  // namespace SceneObjectExtensions

namespace SceneObjectUtils {

template <class T>
[[nodiscard]] bool HasComponent(const Engine::GameObject* sceneObject) {
    return sceneObject != nullptr && sceneObject->GetComponent<T>() != nullptr;
}
// Asked of the component's scene object.
template <class T>
[[nodiscard]] bool HasComponent(const Engine::Component* component) {
    return component != nullptr && HasComponent<T>(component->gameObject());
}

}  // namespace SceneObjectUtils

}  // namespace Vorlin::Tools::Extensions
