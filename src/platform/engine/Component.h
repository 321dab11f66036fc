#pragma once
// A component is a part of one game object; the object owns it.
#include <string>

#include "platform/engine/Object.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const { return transform_; }
    // A component carries its object's name.
    [[nodiscard]] const std::string& name() const override;
    void SetName(std::string name) override;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(const std::string& tag) const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;

  protected:
    Component() = default;

  private:
    friend class GameObject;
    // Set together when the component joins its object: the object's transform, kept here so
    // that the most asked-for look-up is one load.
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
};

}  // namespace Engine
