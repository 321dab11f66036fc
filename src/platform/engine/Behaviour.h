#pragma once
// A behaviour is a component the engine calls through its lifecycle: Awake and OnEnable when it
// comes alive, Start before its first frame, Update / FixedUpdate / LateUpdate each frame or
// physics step, OnDisable and OnDestroy at the end, and the application events.
#include <cstdint>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/MemberList.h"
#include "platform/engine/Routine.h"

namespace Engine {

class Runtime;

class Behaviour : public Component {
  public:
    // Bits of the per-frame callbacks a type overrides; only those are called.
    enum Callback : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAll = 7 };

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and alive.
    [[nodiscard]] bool isActiveAndEnabled() const { return live_; }

    // Starts a routine on this behaviour: it runs at once up to its first wait, then resumes in
    // the frame's routine pass. It stops when the behaviour is destroyed or its object deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    template <class T>
    static constexpr std::uint8_t CallbackMaskOf() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) {
            mask |= kUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) {
            mask |= kFixedUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) {
            mask |= kLateUpdate;
        }
        return mask;
    }
    void SetCallbackMask(std::uint8_t mask) { callbacks_ = mask; }
    [[nodiscard]] std::uint8_t callbackMask() const { return callbacks_; }

  protected:
    Behaviour() = default;

  private:
    friend class Runtime;
    friend class GameObject;
    friend class ObjectFileBuilder;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    std::uint8_t callbacks_ = kAll;
    Membership slots_[3];  // places in the runtime's Update, FixedUpdate and LateUpdate lists
};

}  // namespace Engine
