#pragma once
// The tutorials' steps as other features see them: the events that move a tutorial on and the
// calls that start and close its panels. Which tutorial runs is kept in the game state's tutorial
// flags (Dunmere::Game().tutorial), restored at map start from "first_tuto" (a new game: true),
// "first_ascend" and "first_excavation". A map may have no tutorial manager: callers find it with
// TryFind and go on without it.
//
//   if (auto* tutorial = TryFind<TutorialManager>()) tutorial->TutoWorker2.Emit();
//
// Raising an event with no listeners does nothing. The manager itself listens to its events once
// the map's components start (AfterInit): each step shows the overlay (_tutoPanel) and fires the
// overlay animator's trigger of that step; the overlay's clips and touch areas call back through
// OnBoardingScript.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class TutorialManager final : public Engine::Behaviour {
  public:
    static constexpr const char* FirstTutoKey = "first_tuto";
    static constexpr const char* FirstAscendKey = "first_ascend";
    static constexpr const char* FirstExcavationKey = "first_excavation";

    // The overlay and its animations.
    Engine::Ref<Engine::GameObject> _tutoPanel;
    Engine::Ref<Engine::Animator> _animator;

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

    // The overlay's triggers, one per step.
    static inline const int Step2 = Engine::Animator::StringToHash("Step2");
    static inline const int Step3 = Engine::Animator::StringToHash("Step3");
    static inline const int Step4 = Engine::Animator::StringToHash("Step4");
    static inline const int Step1 = Engine::Animator::StringToHash("Step1");
    static inline const int Ascend1 = Engine::Animator::StringToHash("Ascend1");
    static inline const int Ascend2 = Engine::Animator::StringToHash("Ascend2");
    static inline const int Ascend3 = Engine::Animator::StringToHash("Ascend3");
    static inline const int Ascend4 = Engine::Animator::StringToHash("Ascend4");
    static inline const int Excavation1 = Engine::Animator::StringToHash("Excavation1");
    static inline const int Excavation2 = Engine::Animator::StringToHash("Excavation2");

    // Map start (third in the start-up order): the three flags from the save.
    void Init();
    // The map's components start (after every manager's Init): the steps' bindings, the first
    // tutorial's overlay, and the resumes of the excavation (map0) and ascend (map1) tutorials.
    void AfterInit();
    // The first excavation site was enabled (or the tutorial resumes before its dig ended).
    void StartExcavationTuto();
    // The discover button was pressed: the excavation tutorial ends (once).
    void EndExcavationTuto();
    // The ascend tutorial's last step: ends it (once) and records that the player has ascended.
    void EndAscend();
    // A tap on the idle site, or leaving the map: the overlay of a running excavation or ascend
    // tutorial closes and the camera is free again.
    void CloseTutoPanel();
    // Raises AscendEnd (for a button of the overlay).
    void CloseMapAscend();

  private:
    // TutoEnd: the first tutorial is over for good.
    void EndTuto();
    void CheckExcavationTutoStage();
    void ShowOverlay(bool shown);
    void Fire(int trigger);

    Engine::Connection tutoSkip_;
    Engine::Connection tutoScout_;
    Engine::Connection tutoWorker1_;
    Engine::Connection tutoWorker2_;
    Engine::Connection tutoEnd_;
    Engine::Connection beginExcavation_;
    Engine::Connection endExcavation_;
    Engine::Connection beginAscend_;
    Engine::Connection ascendWelcome_;
    Engine::Connection ascendMap_;
    Engine::Connection ascendEnd_;
};

void RegisterTutorialTypes();

}  // namespace Dunmere
