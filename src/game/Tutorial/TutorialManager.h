#pragma once
// The tutorials' steps as other features see them: the events that move a tutorial on and the
// calls that close its panels. Which tutorial runs is kept in the game state's tutorial flags.
//
//   if (auto* tutorial = TryFind<TutorialManager>(); tutorial &&
//   tutorial->TutoWorker1.ListenerCount())
//       tutorial->TutoWorker1.Emit();
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class TutorialManager final : public Engine::Behaviour {
  public:
    Engine::Signal<> TutoBegin;
    Engine::Signal<> TutoEnd;
    Engine::Signal<> TutoScout;
    Engine::Signal<> TutoWorker1;
    Engine::Signal<> BeginAscend;
    Engine::Signal<> EndExcavation;

    void CloseTutoPanel() {}
    void EndExcavationTuto() {}
};

}  // namespace Dunmere
