#pragma once
// A game object: a named node of a scene with a transform, a set of components, an active flag,
// a layer and a tag. The runtime owns every game object; code holds them through Ref<>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Engine {

class Runtime;
class TypeInfo;

// The argument of a method called by name: nothing, an int, a float, a text, a flag or an object.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
  public:
    // A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    ~GameObject() override;

    [[nodiscard]] Transform* transform() const { return transform_; }
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Handle of the scene the object belongs to (its root's scene); -1 for template assets.
    [[nodiscard]] int sceneHandle() const;
    [[nodiscard]] bool isTemplate() const { return isTemplate_; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            component->SetCallbackMask(Behaviour::template CallbackMaskOf<T>());
        }
        return static_cast<T*>(Attach(std::move(component)));
    }
    // Adds a component of a registered type by its name; null (and an error logged) if unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = As<T>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = As<T>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&found](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&found](const GameObject& object) {
            for (T* match : object.GetComponents<T>()) {
                found.push_back(match);
            }
            return true;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (Transform* node = transform_; node != nullptr; node = node->parent()) {
            if (T* match = node->gameObject()->GetComponent<T>()) {
                return match;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }

    // Calls the named method on every component of this object that has it.
    void SendMessage(std::string_view method, const MethodArg& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // Calls it on this object and every active descendant.
    void BroadcastMessage(std::string_view method, const MethodArg& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // Calls it on this object and each ancestor.
    void SendMessageUpwards(std::string_view method, const MethodArg& argument = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // The first active object with this name, in any loaded scene; a "/"-path finds by hierarchy.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Walks the subtree depth first (this object first) while visit returns true.
    template <class F>
    void VisitSubtree(bool includeInactive, F&& visit) const {
        std::vector<const GameObject*> stack{this};
        while (!stack.empty()) {
            const GameObject* object = stack.back();
            stack.pop_back();
            if (!includeInactive && !object->activeInHierarchy_ && !object->isTemplate_) {
                continue;
            }
            if (!visit(*object)) {
                return;
            }
            const auto& children = object->transform_->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back((*it)->gameObject());
            }
        }
    }

  private:
    // The component as a T, or null. A final type is told by its exact type alone, which is
    // cheaper to ask than a walk of the class hierarchy.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>) {
            return component != nullptr && typeid(*component) == typeid(T)
                       ? static_cast<T*>(component)
                       : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    friend class Runtime;
    friend class ObjectTree;
    friend class Transform;
    friend class Behaviour;
    friend class ObjectFileBuilder;
    friend class SceneSystem;
    explicit GameObject(Runtime& runtime, std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    // What a copy takes over from its original: the active flag, the layer and the tag.
    void CopySettingsFrom(const GameObject& original);
    // Removes a component now (after its OnDisable and OnDestroy ran).
    std::unique_ptr<Component> DetachComponent(Component* component);
    // Brings behaviours alive or puts them to rest after a change of activeInHierarchy.
    void RefreshActive(bool parentActive);
    static bool Deliver(const GameObject& object, std::string_view method,
                        const MethodArg& argument);
    static bool DeliverAll(const std::vector<Ref<GameObject>>& targets, std::string_view method,
                           const MethodArg& argument);

    Runtime& runtime_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int sceneHandle_ = 0;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool staged_ = false;  // built by a loader, not yet brought alive
    bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ != nullptr ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace Engine
