#pragma once
// The ad-mediation simulator's stand-ins, drawn over the game while the simulator is the network
// in use (nothing otherwise, and no network is ever built for them):
//  - AdShowOverlay: the showing interstitial or rewarded video over the whole screen, with its
//    kind, placement name and the seconds left, and a Close button (CloseShowingAd). A tap
//    elsewhere on an interstitial clicks it (ClickShowingAd). It takes every pointer while shown.
//  - BannerOverlay: a visible banner as a box at the top or bottom of the screen (a tap clicks it:
//    ClickBanner), and while the banner's landing screen is open, that screen over everything with
//    its Close button (DismissBannerScreen).
// A tap is a press and a release on the same part (the Close button or the rest).
#include <glm/vec2.hpp>

#include "platform/engine/graphics/Rect.h"
#include "platform/window/Overlay.h"

namespace Platform {
class AdMediationSimulator;
}

namespace Engine {

class AdShowOverlay final : public Overlay {
  public:
    void Draw(OverlayPainter& painter) const override;
    [[nodiscard]] bool Covers(glm::vec2 screen, glm::vec2 screenSize) const override;
    void OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) override;
    [[nodiscard]] bool Modal() const override;

    // Where the Close button is on a screen of this size.
    [[nodiscard]] static Rect CloseButton(glm::vec2 screenSize);

  private:
    enum class Part { None, Close, Ad };
    Part pressed_ = Part::None;
};

class BannerOverlay final : public Overlay {
  public:
    void Draw(OverlayPainter& painter) const override;
    [[nodiscard]] bool Covers(glm::vec2 screen, glm::vec2 screenSize) const override;
    void OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) override;
    // While its landing screen is open.
    [[nodiscard]] bool Modal() const override;

    // The visible banner's place on a screen of this size (empty when there is none).
    [[nodiscard]] static Rect Place(const Platform::AdMediationSimulator& simulator,
                                    glm::vec2 screenSize);

  private:
    enum class Part { None, Banner, Close };
    Part pressed_ = Part::None;
};

// The simulators' overlays, in their drawing order (the window adds them when it opens): the
// banner, the showing ad and the rate-us pop-up (RateUsOverlay.h).
void AddSimulatorOverlays(Overlays& overlays);

}  // namespace Engine
