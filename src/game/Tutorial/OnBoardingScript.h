#pragma once
// The relay on the tutorial overlay: its clips' events and its touch areas call these, and each
// raises the tutorial manager's event of that step (or shows or hides a touch area). A touch area
// shows once the clip before it has played, so a player cannot skip a text unread.
//
//   welcome clip ends -> EnableSkip1; Skip1 tapped -> SkipWelcome (TutoSkip, "Step1")
//   "Step1" ends -> BeginTuto (TutoBegin); "Step4" ends -> EndTutoForever (TutoEnd)
//   "Ascend2" ends -> EnableSkip2; Skip2 -> AscendMap; "Ascend3" ends -> EnableSkip3;
//   Skip3 -> AscendMapNext; "Ascend4" ends -> EndAscend
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class OnBoardingScript final : public Engine::Behaviour {
  public:
    // The touch areas of the welcome, of the next map's welcome and of the map button's step.
    Engine::Ref<Engine::GameObject> _bg1Skip;
    Engine::Ref<Engine::GameObject> _bg2Skip;
    Engine::Ref<Engine::GameObject> _bg3Skip;

    void SkipWelcome();
    void BeginTuto();
    void EndTutoForever();
    void AscendMap();
    void AscendMapNext();
    void EndAscend();
    void EnableSkip1();
    void EnableSkip2();
    void EnableSkip3();
};

void RegisterOnBoardingTypes();

}  // namespace Dunmere
