/*
 * Lets a component share its game object's name and tag, falling back to its own stored name and
 * to "Untagged" while it has no object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace Engine {

const std::string& Component::name() const {
    return gameObject_ != nullptr ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_ != nullptr) {
        gameObject_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

const std::string& Component::tag() const {
    // Static because a reference to it is returned.
    static const std::string untagged = "Untagged";
    return gameObject_ != nullptr ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const {
    return this->tag() == tag;
}

}  // namespace Engine
