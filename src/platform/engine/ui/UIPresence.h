#pragma once
// The canvases, graphics and event systems of a runtime, in the order they were made, so that
// the UI pass of a frame and the pointer's hit test visit them alone instead of scanning every
// object. Each canvas, graphic and event system holds a UIPresence::Member from its making to its
// end; the lists live in the runtime's context, which outlives the runtime's objects. A listed
// component may be inactive, a template or destroyed but not yet freed: Live() tells the ones a
// search of the scenes would find.
#include <algorithm>
#include <vector>

#include "platform/engine/Runtime.h"

namespace Engine {
class EventSystem;
}

namespace Engine::UI {

class Canvas;
class Graphic;

class UIPresence {
  public:
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    std::vector<EventSystem*> eventSystems;

    // The current runtime's list of one kind (empty without a runtime). The frame's UI pass only
    // reads and lays out what it lists; it makes and destroys no components while it walks it.
    template <class T>
    [[nodiscard]] static const std::vector<T*>& Listed(std::vector<T*> UIPresence::*list) {
        static const std::vector<T*> none;
        Runtime* runtime = Runtime::Current();
        const UIPresence* presence =
            runtime != nullptr ? runtime->FindContext<UIPresence>() : nullptr;
        return presence != nullptr ? presence->*list : none;
    }

    // Whether a search of the loaded scenes (active objects only) would find the component.
    [[nodiscard]] static bool Live(const Component& component) {
        const GameObject* object = component.gameObject();
        return component.handle()->object != nullptr && object != nullptr &&
               ObjectTree::Findable(*object, false);
    }

    // One component's place in its kind's list, from its making to its end.
    template <class T>
    class Member {
      public:
        Member(std::vector<T*> UIPresence::*list, T* self) : list_(list), self_(self) {
            if (Runtime* runtime = Runtime::Current()) {
                presence_ = &runtime->Context<UIPresence>();
                (presence_->*list_).push_back(self_);
            }
        }
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;
        ~Member() {
            if (presence_ != nullptr) {
                auto& members = presence_->*list_;
                members.erase(std::remove(members.begin(), members.end(), self_), members.end());
            }
        }

      private:
        std::vector<T*> UIPresence::*list_;
        T* self_;
        UIPresence* presence_ = nullptr;
    };
};

}  // namespace Engine::UI
