#pragma once
// A system of the runtime: one per runtime (kept in its context), running in one phase of each
// frame over the components that joined it. A component joins when it is enabled and leaves when
// it is disabled or destroyed; a pass visits the members it began with (see MemberList).
//
// A new system is a few lines:
//
//   class AgentSystem final : public ComponentSystem<NavigationAgent> {
//     public:
//       explicit AgentSystem(Runtime& runtime)
//           : ComponentSystem(runtime, FramePhase::Navigation) {}
//     private:
//       void Run() override {
//           ForEachMember([](NavigationAgent& agent) { agent.Move(Time::deltaTime()); });
//       }
//   };
//   // in NavigationAgent::OnEnable:  pass_ = runtime.Context<AgentSystem>().Join(*this);
#include <cstddef>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/MemberList.h"
#include "platform/engine/Runtime.h"

namespace Engine {

template <class T>
class ComponentSystem {
  public:
    ComponentSystem(Runtime& runtime, FramePhase phase)
        : runtime_(runtime), phase_(runtime.AddPhaseHook(phase, [this] { Run(); })) {}
    ComponentSystem(const ComponentSystem&) = delete;
    ComponentSystem& operator=(const ComponentSystem&) = delete;
    virtual ~ComponentSystem() = default;

    [[nodiscard]] Membership Join(T& member) { return members_.Join(member); }
    [[nodiscard]] std::size_t memberCount() const { return members_.size(); }

  protected:
    // The system's pass, once per frame in its phase.
    virtual void Run() = 0;
    // Visits the members; one that throws is logged and the others still run.
    template <class F>
    void ForEachMember(F&& visit) {
        members_.ForEach([&visit](T& member) {
            try {
                visit(member);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        });
    }
    [[nodiscard]] Runtime& runtime() const { return runtime_; }

  private:
    Runtime& runtime_;
    MemberList<T> members_;
    Connection phase_;
};

}  // namespace Engine
