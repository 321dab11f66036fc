#pragma once
// BannerBackgroundBehaviour: a backdrop image behind the banner, switched on while a banner is
// displayed. The image sits on its own scene object (set in the scene as Background), not on the
// component's object.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"

namespace Vorlin::Services::Monetization::Ads {

class BannerBackgroundBehaviour : public Engine::Behaviour {
  public:
    // --- set in the scene ---
    Engine::Ref<Engine::UI::Image> Background;

    // The one held, or else the first found among the loaded scene objects (null when none).
    [[nodiscard]] static BannerBackgroundBehaviour* Instance();
    // Shows or hides the backdrop's scene object.
    void SetActive(bool status);

    void Awake() override;

    // Forgets the held instance. For tests; part of the process-wide reset.
    static void Reset();
};

// Registers the advertising scene components with the engine (idempotent).
void RegisterAdsTypes();

}  // namespace Vorlin::Services::Monetization::Ads
