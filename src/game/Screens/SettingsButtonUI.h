#pragma once
// The settings button and its drawer: the button toggles the drawer, which its animator opens and
// closes (triggers "open" and "close").
//
//   settings->OpenCloseSettings();   // bound to the settings button
//   settings->CloseSettings();       // the restore button closes the drawer as it starts
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class SettingsButtonUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::Animator> _animator;
    bool _isOpen = false;

    void OpenCloseSettings();
    void OpenSettings();
    void CloseSettings();
};

}  // namespace Dunmere
