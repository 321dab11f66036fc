#pragma once
// The base of everything the engine owns (game objects, components, settings assets), and
// Ref<T>: a reference that reads null once its object has been destroyed.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object;

// Shared between an object and every reference to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] int GetInstanceID() const { return instanceId_; }

    // The asset path of a template or settings asset; empty for scene objects.
    [[nodiscard]] const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

    [[nodiscard]] const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  protected:
    friend class ObjectTree;
    Object();
    // Cuts every reference; the memory is released by the owner afterwards.
    void Invalidate() { handle_->object = nullptr; }

  private:
    std::string name_;
    std::string assetPath_;
    std::shared_ptr<ObjectHandle> handle_;
    int instanceId_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object) {        // NOLINT(google-explicit-constructor)
        if (object != nullptr) {
            handle_ = static_cast<const Object*>(object)->handle();
            cached_ = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    [[nodiscard]] T* get() const {
        return handle_ && handle_->object != nullptr ? cached_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset() {
        handle_.reset();
        cached_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<ObjectHandle> handle_;
    T* cached_ = nullptr;
};

}  // namespace Engine
