/*
 * Turns the overlay's callbacks into signals or calls on the map's TutorialManager and switches
 * the three touch areas. The manager is looked up at each callback, so without one the tutorial
 * step is dropped while the touch area still changes.
 */
#include "game/Tutorial/OnBoardingScript.h"

#include "game/GameTools/Managers.h"
#include "game/Tutorial/TutorialManager.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& area, bool shown) {
    if (area) {
        area->SetActive(shown);
    }
}

// Takes the action as a callable that receives the manager by reference, so the null check stands
// in this one place.
template <class Raise>
void WithTutorial(Raise raise) {
    if (auto* tutorial = TryFind<TutorialManager>()) {
        raise(*tutorial);
    }
}

}  // namespace

// Switching the area off keeps a second tap from raising the same step again until EnableSkip1
// shows it. AscendMap and AscendMapNext do the same with their own areas.
void OnBoardingScript::SkipWelcome() {
    WithTutorial([](TutorialManager& tutorial) { tutorial.TutoSkip.Emit(); });
    Show(_bg1Skip, false);
}

void OnBoardingScript::BeginTuto() {
    WithTutorial([](TutorialManager& tutorial) { tutorial.TutoBegin.Emit(); });
}

void OnBoardingScript::EndTutoForever() {
    WithTutorial([](TutorialManager& tutorial) { tutorial.TutoEnd.Emit(); });
}

void OnBoardingScript::AscendMap() {
    WithTutorial([](TutorialManager& tutorial) { tutorial.AscendMap.Emit(); });
    Show(_bg2Skip, false);
}

void OnBoardingScript::AscendMapNext() {
    WithTutorial([](TutorialManager& tutorial) { tutorial.AscendEnd.Emit(); });
    Show(_bg3Skip, false);
}

// Calls the manager's method directly, since the AscendEnd signal belongs to the step before: it
// shows the shop button and plays Ascend4.
void OnBoardingScript::EndAscend() {
    WithTutorial([](TutorialManager& tutorial) { tutorial.EndAscend(); });
}

void OnBoardingScript::EnableSkip1() {
    Show(_bg1Skip, true);
}

void OnBoardingScript::EnableSkip2() {
    Show(_bg2Skip, true);
}

void OnBoardingScript::EnableSkip3() {
    Show(_bg3Skip, true);
}

void RegisterOnBoardingTypes() {
    Engine::TypeRegistry::Global()
        .Add<OnBoardingScript, Engine::Behaviour>("OnBoardingScript")
        .Field("_bg1Skip", &OnBoardingScript::_bg1Skip)
        .Field("_bg2Skip", &OnBoardingScript::_bg2Skip)
        .Field("_bg3Skip", &OnBoardingScript::_bg3Skip)
        .Method("SkipWelcome", &OnBoardingScript::SkipWelcome)
        .Method("BeginTuto", &OnBoardingScript::BeginTuto)
        .Method("EndTutoForever", &OnBoardingScript::EndTutoForever)
        .Method("AscendMap", &OnBoardingScript::AscendMap)
        .Method("AscendMapNext", &OnBoardingScript::AscendMapNext)
        .Method("EndAscend", &OnBoardingScript::EndAscend)
        .Method("EnableSkip1", &OnBoardingScript::EnableSkip1)
        .Method("EnableSkip2", &OnBoardingScript::EnableSkip2)
        .Method("EnableSkip3", &OnBoardingScript::EnableSkip3);
}

}  // namespace Dunmere
