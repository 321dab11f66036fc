#pragma once
// The runtime's objects: it makes game objects, destroys them (now, at the end of the frame or
// after a delay), copies object trees and finds objects. The runtime runs the frame around it and
// brings behaviours alive or puts them to rest; the tree tells it when.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"

namespace Engine {

class Runtime;

// Where a copy's root is put, in world space.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ObjectTree {
  public:
    explicit ObjectTree(Runtime& runtime) : runtime_(runtime) {}
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;
    ~ObjectTree();

    // A new object in the scene, not yet alive (the caller brings it alive); a negative handle
    // makes a template.
    GameObject* Create(std::string name, int sceneHandle);
    // Destroys at the end of the frame, or once the game time reaches due (negative: this frame).
    void Destroy(Object* object, double due);
    void DestroyImmediate(Object* object);
    // Destroys a root (or any object) with its subtree now.
    void DestroyNow(GameObject* object);
    // Copies an object tree into the scene, or under the parent (see Runtime::Instantiate); with
    // a placement the root's world position and rotation are set before anything comes alive.
    GameObject* Instantiate(const GameObject& original, int sceneHandle, Transform* parent,
                            bool worldPositionStays,
                            const std::optional<Placement>& placement = std::nullopt);
    // Runs the destroys due at this game time.
    void ProcessDestroys(double now);
    // Frees what was destroyed this frame.
    void RemoveDestroyed();
    // Destroys every object, roots first, each with its subtree.
    void DestroyAll();

    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const {
        return objects_;
    }
    // Not being destroyed, not a template, and active unless includeInactive.
    [[nodiscard]] static bool Findable(const GameObject& object, bool includeInactive);

    // Calls visit for each component of type T on findable objects while it returns true.
    template <class T, class F>
    void VisitComponents(bool includeInactive, F&& visit) const {
        for (const auto& object : objects_) {
            if (!Findable(*object, includeInactive)) {
                continue;
            }
            for (const auto& component : object->components()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    if (!visit(match)) {
                        return;
                    }
                }
            }
        }
    }

  private:
    void DestroyComponentNow(Component* component);

    Runtime& runtime_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool objectsRemoved_ = false;
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

}  // namespace Engine
