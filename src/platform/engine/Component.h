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
    [[nodiscard]] Transform* transform() const;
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
    GameObject* gameObject_ = nullptr;
};

}  // namespace Engine
