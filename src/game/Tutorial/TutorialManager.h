#pragma once
// The tutorials' steps as other features see them: the events that move a tutorial on and the
// calls that start and close its panels. Which tutorial runs is kept in the game state's tutorial
// flags (Dunmere::Game().tutorial). A map may have no tutorial manager: callers find it with
// TryFind and go on without it.
//
//   if (auto* tutorial = TryFind<TutorialManager>()) tutorial->TutoWorker2.Emit();
//
// Raising an event with no listeners does nothing.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class TutorialManager final : public Engine::Behaviour {
  public:
    // The first tutorial: started, welcome skipped, explorer sent, explorer arrived, worker
    // hired, ended.
    Engine::Signal<> TutoBegin;
    Engine::Signal<> TutoSkip;
    Engine::Signal<> TutoScout;
    Engine::Signal<> TutoWorker1;
    Engine::Signal<> TutoWorker2;
    Engine::Signal<> TutoEnd;
    // The ascend tutorial: begun on the first map, welcome on the next, map button, end.
    Engine::Signal<> BeginAscend;
    Engine::Signal<> AscendWelcome;
    Engine::Signal<> AscendMap;
    Engine::Signal<> AscendEnd;
    // The excavation tutorial: first site found, its dig finished.
    Engine::Signal<> BeginExcavation;
    Engine::Signal<> EndExcavation;

    // Map start (third in the start-up order) and the map's components' start.
    void Init() {}
    void AfterInit() {}
    void StartExcavationTuto() {}
    void EndExcavationTuto() {}
    void EndAscend() {}
    void CloseTutoPanel() {}
    void CloseMapAscend() {}
};

void RegisterTutorialTypes();

}  // namespace Dunmere
