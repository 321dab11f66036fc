#pragma once
// The tutorials' steps as other features see them: the events that move a tutorial on and the
// calls that close its panels. Which tutorial runs is kept in the game state's tutorial flags.
// A map may have no tutorial manager: callers find it with TryFind and go on without it.
//
//   if (auto* tutorial = TryFind<TutorialManager>(); tutorial &&
//   tutorial->TutoWorker1.ListenerCount())
//       tutorial->TutoWorker1.Emit();
//
// The tutorials themselves (their panels, their steps and what starts them) are not here yet:
// the events are raised by the features that take part and listened to by the others.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class TutorialManager final : public Engine::Behaviour {
  public:
    // The first tutorial started and ended.
    Engine::Signal<> TutoBegin;
    Engine::Signal<> TutoEnd;
    // The first tutorial's explorer was sent, and it arrived (the worker step follows).
    Engine::Signal<> TutoScout;
    Engine::Signal<> TutoWorker1;
    // The ascend tutorial starts (the first map's leave-map button can be used).
    Engine::Signal<> BeginAscend;
    Engine::Signal<> EndExcavation;

    void CloseTutoPanel();
    void EndExcavationTuto();
};

void RegisterTutorialTypes();

}  // namespace Dunmere
