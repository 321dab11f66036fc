/*
 * Makes, copies and destroys game objects, which objects_ owns. Destroy only queues a request;
 * ProcessDestroys later hands the due ones to DestroyImmediate, which sends game objects to
 * DestroyNow and components to DestroyComponentNow. Both have the runtime put behaviours to rest
 * and end them, then invalidate the handles but leave the memory allocated until RemoveDestroyed,
 * so pointers still in use during the frame do not dangle. Instantiate builds its copy staged,
 * copies fields with references led to the copies, and only then joins the parent and lets the
 * tree come alive.
 */
#include "platform/engine/ObjectTree.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

ObjectTree::~ObjectTree() {
    DestroyAll();
}

bool ObjectTree::Findable(const GameObject& object, bool includeInactive) {
    if (object.destroying_ || object.isTemplate_) {
        return false;
    }
    if (includeInactive || object.activeInHierarchy_) {
        return true;
    }
    // While a scene comes alive its objects awake one after the other; one that has not had its
    // turn yet is already active in the loaded scene, and a lookup from an earlier Awake finds it.
    for (const Transform* node = object.transform(); node != nullptr; node = node->parent()) {
        // The climb starts at the object itself, so a single switched-off, staged or dying
        // ancestor hides it: a child with activeSelf_ true under a parent with activeSelf_ false
        // is not found.
        const GameObject& holder = *node->gameObject();
        if (!holder.activeSelf_ || holder.staged_ || holder.destroying_) {
            return false;
        }
    }
    return true;
}

GameObject* ObjectTree::Create(std::string name, int sceneHandle) {
    auto object = std::unique_ptr<GameObject>(new GameObject(runtime_, std::move(name)));
    object->sceneHandle_ = sceneHandle;
    object->isTemplate_ = sceneHandle < 0;
    // This pointer stays good while objects_ grows, because growth moves the owning pointers and
    // not the object.
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    return raw;
}

void ObjectTree::Destroy(Object* object, double due) {
    if (object != nullptr) {
        pendingDestroys_.push_back(PendingDestroy{Ref<Object>(object), due});
    }
}

void ObjectTree::DestroyImmediate(Object* object) {
    // A null object fails both casts and the last test, so a request whose target has already gone
    // passes without an error.
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyNow(gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(component);
    } else if (object != nullptr) {
        Debug::LogError("Settings assets and other objects outside scenes are not destroyed");
    }
}

void ObjectTree::ProcessDestroys(double now) {
    // Destroys requested by OnDestroy callbacks of this pass run in the same pass.
    for (int round = 0; round < 32 && !pendingDestroys_.empty(); ++round) {
        // The queue is split and replaced before anything is destroyed, since callbacks may call
        // Destroy and append to pendingDestroys_ during the loop below. With now at 5.0, entries
        // due at -1 and 4.5 run and one due at 7 stays. Whatever is still queued after 32 rounds
        // waits for the next call, which stops callbacks that keep requesting destroys from
        // hanging the frame.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : pendingDestroys_) {
            (entry.due < 0.0 || now >= entry.due ? due : later).push_back(entry);
        }
        pendingDestroys_ = std::move(later);
        if (due.empty()) {
            break;
        }
        for (const auto& entry : due) {
            DestroyImmediate(entry.object.get());
        }
    }
}

void ObjectTree::DestroyNow(GameObject* root) {
    if (root == nullptr || root->destroying_) {
        return;
    }
    // The list is taken before any callback runs, so all the later passes work on the same objects
    // even if a callback changes the hierarchy. Objects already being destroyed are left to the
    // call that began it.
    std::vector<GameObject*> subtree;
    root->VisitSubtree(true, [&subtree](const GameObject& object) {
        if (!object.destroying_) {
            subtree.push_back(const_cast<GameObject*>(&object));
        }
        return true;
    });
    // Put the tree to rest first (OnDisable), then end it (OnDestroy), then cut references.
    for (GameObject* object : subtree) {
        if (object->activeInHierarchy_) {
            for (const auto& component : object->components_) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                    runtime_.PutToRest(*behaviour);
                }
            }
        }
        // Set only after this object's behaviours were put to rest. From here on, nested
        // DestroyNow and DestroyComponentNow calls for it return at once, so its components stay
        // in place for the passes below.
        object->destroying_ = true;
        object->activeInHierarchy_ = false;
    }
    for (GameObject* object : subtree) {
        // Goes by index and rereads the size each turn, because a callback that adds a component
        // could reallocate the list and break an iterator.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(object->components_[i].get())) {
                runtime_.EndBehaviour(*behaviour);
            }
        }
    }
    root->transform()->Unlink();
    for (GameObject* object : subtree) {
        for (const auto& component : object->components_) {
            component->Invalidate();
        }
        object->Invalidate();
    }
    // Tells RemoveDestroyed that a sweep of objects_ is worth doing; the objects themselves remain
    // there until then.
    objectsRemoved_ = true;
}

void ObjectTree::DestroyComponentNow(Component* component) {
    GameObject* object = component->gameObject();
    // Components of a dying object are ended and invalidated by DestroyNow, and one without a live
    // handle was destroyed before; going on would end them twice.
    if (object == nullptr || object->destroying_ || component->handle()->object == nullptr) {
        return;
    }
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Debug::LogError("Can't destroy the Transform component of '" + object->name() +
                        "'; destroy the game object instead");
        return;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        runtime_.PutToRest(*behaviour);
        runtime_.EndBehaviour(*behaviour);
    }
    component->Invalidate();
    if (auto owned = object->DetachComponent(component)) {
        deadComponents_.push_back(std::move(owned));  // freed at the end of the frame
    }
}

void ObjectTree::RemoveDestroyed() {
    deadComponents_.clear();
    if (!objectsRemoved_) {
        return;
    }
    objectsRemoved_ = false;
    // A null handle target is the mark that Invalidate left in DestroyNow.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) {
        return object->handle()->object == nullptr;
    });
}

void ObjectTree::DestroyAll() {
    // Uses an index because ending behaviours may create objects and grow objects_; those added on
    // the way are reached too. Children are skipped here, as they go with their root.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object->transform()->parent() == nullptr && !object->destroying_) {
            DestroyNow(object);
        }
    }
    objects_.clear();
    deadComponents_.clear();
    pendingDestroys_.clear();
}

// --- copies ---

namespace {

class TreeCopy final : public CopyContext {
  public:
    std::map<const Object*, Object*> copies;
    // References that point outside the copied tree keep their original target, so a copy still
    // shares, for example, the assets its source uses.
    [[nodiscard]] Object* Remap(Object* original) const override {
        if (original == nullptr) {
            return nullptr;
        }
        const auto it = copies.find(original);
        return it != copies.end() ? it->second : original;
    }
};

// A new component of the original's registered type, not attached yet; null (and an error
// logged) when the type cannot be made.
std::unique_ptr<Component> NewComponentLike(const Component& original) {
    const TypeInfo* info = TypeRegistry::Global().FindFor(original);
    if (info == nullptr || !info->create) {
        Debug::LogError("Cannot copy a component of an unregistered type on '" + original.name() +
                        "'");
        return nullptr;
    }
    auto created = info->create();
    auto* component = dynamic_cast<Component*>(created.get());
    if (component == nullptr) {
        return nullptr;
    }
    // Ownership is given up only after the cast succeeded; on the failing path above, created
    // still frees the object.
    created.release();
    return std::unique_ptr<Component>(component);
}

}  // namespace

GameObject* ObjectTree::Instantiate(const GameObject& original, int sceneHandle, Transform* parent,
                                    bool worldPositionStays,
                                    const std::optional<Placement>& placement) {
    if (original.destroying_) {
        Debug::LogError("The object to instantiate is being destroyed");
        return nullptr;
    }
    TreeCopy copy;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;

    // Build the copies staged, so that no callback sees a half-made tree.
    std::vector<std::pair<const GameObject*, Transform*>> work{{&original, nullptr}};
    GameObject* root = nullptr;
    while (!work.empty()) {
        auto [source, copyParent] = work.back();
        work.pop_back();
        // The copy's root is marked as a clone; its descendants keep their names.
        GameObject* target =
            Create(source == &original ? source->name() + "(Clone)" : source->name(), sceneHandle);
        target->staged_ = true;
        target->CopySettingsFrom(*source);
        Transform* from = source->transform();
        Transform* to = target->transform();
        to->CopyLocalFrom(*from);
        if (copyParent != nullptr) {
            to->SetParent(copyParent, false);  // staged: nothing comes alive
        } else {
            root = target;
        }
        copy.copies[source] = target;
        copy.copies[from] = to;
        pairs.emplace_back(source, target);
        // Pushed in reverse, the children come out in order, so the copies keep sibling order.
        const auto& children = from->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            work.emplace_back((*it)->gameObject(), to);
        }
    }
    // Components, then their fields (references inside the tree lead to the copies).
    std::vector<std::pair<const Component*, Component*>> components;
    for (auto& [source, target] : pairs) {
        for (const auto& component : source->components()) {
            // The new object already has its own Transform, which took its local values above.
            if (dynamic_cast<const Transform*>(component.get()) != nullptr) {
                continue;
            }
            auto made = NewComponentLike(*component);
            if (!made) {
                continue;
            }
            if (auto* behaviour = dynamic_cast<Behaviour*>(made.get())) {
                behaviour->SetEnabled(dynamic_cast<const Behaviour&>(*component).enabled());
            }
            Component* attached = target->Attach(std::move(made));
            copy.copies[component.get()] = attached;
            components.emplace_back(component.get(), attached);
        }
    }
    // Fields wait until all components exist, because a field may refer to a component that is
    // made later in the walk. FindFor cannot give null here, as NewComponentLike found the same
    // type before. A failed copy is logged and the others go on.
    for (auto& [source, target] : components) {
        try {
            CopyFields(*TypeRegistry::Global().FindFor(*source), *source, *target, copy);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    if (placement) {
        // Local to the parent it is about to join, so that the world placement comes out right.
        Transform* rootTransform = root->transform();
        if (parent != nullptr) {
            // With an unrotated, unscaled parent at (10, 0, 0) and a placement at (12, 0, 0), the
            // local position becomes (2, 0, 0).
            rootTransform->SetLocalPosition(parent->InverseTransformPoint(placement->position));
            rootTransform->SetLocalRotation(glm::inverse(parent->rotation()) * placement->rotation);
        } else {
            rootTransform->SetLocalPosition(placement->position);
            rootTransform->SetLocalRotation(placement->rotation);
        }
        // The local values are now final; keeping the world position on joining would recompute
        // them from the root's parentless state.
        worldPositionStays = false;
    }
    // Cleared on the whole tree before it joins, so that activation meets no staged object on its
    // way down.
    for (auto& [source, target] : pairs) {
        target->staged_ = false;
    }
    if (parent != nullptr) {
        root->transform()->SetParent(parent, worldPositionStays);  // brings it alive
    } else {
        root->RefreshActive(true);
    }
    return root;
}

}  // namespace Engine
