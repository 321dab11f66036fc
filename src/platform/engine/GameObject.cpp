/*
 * Keeps a game object's components and active state in step and implements messages and searches
 * by name or tag. A change of the active flag runs down the tree through RefreshActive, which
 * wakes or rests behaviours; Attach does the same for a component added to an object that is
 * already active. Those callbacks and message receivers can change the hierarchy while it is being
 * walked, so the loops use indices, snapshots or Refs. Searches go over the current runtime's
 * object list and find nothing when there is no runtime.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

// The transform is linked by hand because Attach copies transform_ into each new component, and
// here it does not exist yet. Its own transform_ points to itself. The object starts inactive in
// the hierarchy, so no behaviour wakes until RefreshActive runs.
GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(runtime) {
    SetName(std::move(name));
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->gameObject_ = this;
    transform->transform_ = transform.get();
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Runtime::Require().CreateGameObject(std::move(name));
}

int GameObject::sceneHandle() const {
    // Only the root's handle is consulted; the value stored in a descendant has no effect on the
    // result.
    return transform_->root()->gameObject()->sceneHandle_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Templates and objects being destroyed just record the flag and run no callbacks.
    if (isTemplate_ || destroying_) {
        return;
    }
    Transform* parent = transform_->parent();
    // A root has no parent to ask, so its staged flag stands in: while a loader is still building
    // it, the root counts as being under an inactive parent and stays asleep.
    RefreshActive(parent != nullptr ? parent->gameObject()->activeInHierarchy_ : !staged_);
}

// Stops at an object whose effective state does not change, leaving its subtree alone; this relies
// on the descendants already agreeing with it. For example, when a parent turns on, a child with
// activeSelf false still computes false, and nothing below that child wakes.
void GameObject::RefreshActive(bool parentActive) {
    const bool active = parentActive && activeSelf_ && !destroying_ && !isTemplate_;
    if (active == activeInHierarchy_) {
        return;
    }
    // Set before the callbacks so that they see the new state, and so that Attach, called from an
    // Awake, knows to wake the added component.
    activeInHierarchy_ = active;
    if (active) {
        // Components added by an Awake are brought alive by Attach; walk by index.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get())) {
                runtime_.AwakeAndEnable(*behaviour);
            }
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get())) {
                runtime_.routines().StopAll(behaviour);
                runtime_.PutToRest(*behaviour);
            }
        }
    }
    // A callback may have changed the hierarchy; walk a snapshot.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        // A child that a callback moved elsewhere is left to its new parent. The member is passed
        // on, not the local result, because a callback may have switched this object again.
        if (child->parent() == transform_) {
            child->gameObject()->RefreshActive(activeInHierarchy_);
        }
    }
}

void GameObject::CopySettingsFrom(const GameObject& original) {
    activeSelf_ = original.activeSelf_;
    layer_ = original.layer_;
    tag_ = original.tag_;
}

// Takes ownership. On refusal the component is destroyed with the argument and null is returned,
// so callers must check the result.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (destroying_) {
        Debug::LogError("Cannot add a component to '" + name() + "' while it is being destroyed");
        return nullptr;
    }
    // The links are set before the behaviour wakes, since its callbacks may use its game object
    // and transform at once.
    component->gameObject_ = this;
    component->transform_ = transform_;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
            runtime_.AwakeAndEnable(*behaviour);
        }
    }
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = TypeRegistry::Global().Find(typeName);
    if (info == nullptr || info->kind != TypeKind::Component || !info->create) {
        Debug::LogError("Cannot add component of unknown type '" + std::string(typeName) + "'");
        return nullptr;
    }
    auto object = info->create();
    auto* component = dynamic_cast<Component*>(object.get());
    if (component == nullptr) {
        return nullptr;
    }
    // Ownership is given up only after the cast has succeeded; until then the first pointer still
    // frees an object that is not a component.
    object.release();
    return Attach(std::unique_ptr<Component>(component));
}

// Hands ownership to the caller, who decides when the component is destroyed. No callbacks run
// here, and null means the component is not on this object.
std::unique_ptr<Component> GameObject::DetachComponent(Component* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == component) {
            auto owned = std::move(*it);
            components_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Returns whether a component has the method, not whether the call worked: an argument that does
// not fit logs its own error and still counts as received.
bool GameObject::Deliver(const GameObject& object, std::string_view method,
                         const MethodArg& argument) {
    bool received = false;
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object.components_) {
        receivers.emplace_back(component.get());
    }
    for (const auto& receiver : receivers) {
        // Empty if an earlier receiver caused this component to be destroyed. Components added
        // during delivery are not in the snapshot and get no call.
        if (Component* component = receiver.get()) {
            const TypeInfo* info = TypeRegistry::Global().FindFor(*component);
            if (info != nullptr && info->FindMethod(method) != nullptr) {
                received = true;
                object.runtime_.Guard([&] {
                    if (!InvokeMethod(*component, method, argument)) {
                        Debug::LogError("Failed to call function " + std::string(method) +
                                        " of class " + info->name +
                                        ": the argument does not fit its parameter");
                    }
                });
            }
        }
    }
    return received;
}

// The active state is not checked, so components of an inactive object receive the message too.
void GameObject::SendMessage(std::string_view method, const MethodArg& argument,
                             SendMessageOptions options) {
    if (!Deliver(*this, method, argument) && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!");
    }
}

bool GameObject::DeliverAll(const std::vector<Ref<GameObject>>& targets, std::string_view method,
                            const MethodArg& argument) {
    bool received = false;
    for (const auto& target : targets) {
        if (GameObject* object = target.get()) {
            // Deliver stands on the left of the || on purpose: the other way round, the first
            // success would short-circuit and the remaining targets would get no message.
            received = Deliver(*object, method, argument) || received;
        }
    }
    return received;
}

void GameObject::BroadcastMessage(std::string_view method, const MethodArg& argument,
                                  SendMessageOptions options) {
    std::vector<Ref<GameObject>> targets;
    // Targets are collected before any call, so receivers can reparent or destroy objects during
    // delivery. The walk skips inactive objects including this one, so a broadcast from an
    // inactive object that is not a template has no receiver.
    VisitSubtree(false, [&targets](const GameObject& object) {
        targets.emplace_back(const_cast<GameObject*>(&object));
        return true;
    });
    if (!DeliverAll(targets, method, argument) && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("BroadcastMessage " + std::string(method) + " has no receiver!");
    }
}

void GameObject::SendMessageUpwards(std::string_view method, const MethodArg& argument,
                                    SendMessageOptions options) {
    std::vector<Ref<GameObject>> targets;
    // Unlike a broadcast, this does not filter by active state: inactive ancestors are called as
    // well.
    for (Transform* node = transform_; node != nullptr; node = node->parent()) {
        targets.emplace_back(node->gameObject());
    }
    if (!DeliverAll(targets, method, argument) && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("SendMessageUpwards " + std::string(method) + " has no receiver!");
    }
}

GameObject* GameObject::Find(std::string_view name) {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return nullptr;
    }
    const bool isPath = name.find('/') != std::string_view::npos;
    std::string_view first = name;
    std::string_view rest;
    if (isPath) {
        // A leading slash is optional. Both "/A/B/C" and "A/B/C" give first "A" and rest "B/C",
        // while "/A" gives first "A" and an empty rest.
        if (name.front() == '/') {
            name.remove_prefix(1);
        }
        const auto slash = name.find('/');
        first = name.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    }
    for (const auto& object : runtime->objects()) {
        if (!Runtime::Findable(*object, false)) {
            continue;
        }
        if (!isPath) {
            if (object->name() == name) {
                return object.get();
            }
            continue;
        }
        // Paths start at a root. If several roots share the name, a failed search below one goes
        // on to the next.
        if (object->transform()->parent() == nullptr && object->name() == first) {
            Transform* found = object->transform()->Find(rest);
            // The check at the top of the loop covered the root alone, so the object at the end of
            // the path is tested for itself.
            if (found != nullptr && found->gameObject()->activeInHierarchy()) {
                return found->gameObject();
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Collects all matches before taking the first, so it costs a full pass over the objects even
    // if the first one fits.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    if (Runtime* runtime = Runtime::Current()) {
        for (const auto& object : runtime->objects()) {
            if (Runtime::Findable(*object, false) && object->tag() == tag) {
                found.push_back(object.get());
            }
        }
    }
    return found;
}

}  // namespace Engine
