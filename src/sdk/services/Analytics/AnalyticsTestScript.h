#pragma once
// AnalyticsTestScript: the component of the analytics sample scene. At its first frame it
// starts the front and sends one of each kind of request (a game-play event, a UA event, a
// purchase and a user property), then shows "Success!" in green in its text, or the error's
// message in red.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace Shell::Template::Analytics {

class AnalyticsTestScript : public Engine::Behaviour {
  public:
    // Optional.
    Engine::Ref<Engine::UI::Text> text;

    void Start() override;
};

// Registers the component's type with the engine (idempotent).
void RegisterAnalyticsSampleTypes();

}  // namespace Shell::Template::Analytics
