#pragma once
// VorlinSplashscreen: the scene component of the splash scene. SkipScene() moves the game on to
// the scene that follows the splash in the build list; the splash scene's content decides when
// (a button, or an event at the end of its animation clip, both bound by name).
//
// The next scene loads asynchronously and replaces the current one. On the last scene of the
// build list there is no next scene: the engine logs that the build index does not exist and
// the current scene stays. A second call while the load runs does nothing.
#include <memory>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"

namespace Vorlin {

class VorlinSplashscreen : public Engine::Behaviour {
  public:
    void SkipScene();

  private:
    // The load started by SkipScene, until it is done.
    std::shared_ptr<Engine::AsyncOperation> m_Loading;
};

// Registers the splash component (and SkipScene, callable by name) with the engine's type
// registry. Registering again changes nothing.
void RegisterSplashscreenTypes();

}  // namespace Vorlin
