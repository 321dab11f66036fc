/*
 * Draws the simulator's ads over the screen and turns clicks on them into calls on the simulator.
 * The two ad overlays keep no copy of an ad's state: they look up the network in use at each call
 * and ask it what is showing, so with another network they draw and cover nothing. Between events
 * they remember just the part a press went down on. Drawing and hit testing take their rectangles
 * from the same functions, CloseButton and Place, so a change there moves both together.
 */
#include "platform/window/AdOverlays.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/vendors/AdMediationSimulator.h"
#include "platform/window/RateUsOverlay.h"

namespace Engine {

namespace {

using Platform::AdMediationSimulator;

// Follows a press on a part: whether this event releases it on the part it went down on.
template <class Part>
bool Clicked(Part& pressed, PointerPhase phase, Part part) {
    if (phase == PointerPhase::Down) {
        pressed = part;
        return false;
    }
    // Other phases leave the pressed part alone, so a pointer may slide off a part and back and
    // still click it.
    if (phase != PointerPhase::Up) {
        return false;
    }
    // The exchange forgets the press whether or not it matches. A press and a release that both
    // hit Part::None also count as equal, which a caller using None has to rule out itself.
    return std::exchange(pressed, Part::None) == part;
}

// The simulator in use, if the network in use is one.
AdMediationSimulator* Simulator() {
    // The cast gives null both for no network and for one of another type, so callers need a
    // single null test.
    return dynamic_cast<AdMediationSimulator*>(Platform::Vendors::CurrentAdNetwork());
}

// Sizes are laid out for a 540 x 960 portrait screen and scaled with its height.
float Unit(glm::vec2 screenSize) {
    // A screen 1920 high gives 2; below 240 the scale stays at 0.25.
    return std::max(0.25f, screenSize.y / 960.0f);
}

const Color Backdrop(0.09f, 0.09f, 0.13f, 1.0f);
const Color Ink(0.95f, 0.95f, 0.95f, 1.0f);
const Color ButtonFace(0.85f, 0.85f, 0.85f, 1.0f);
const Color ButtonInk(0.1f, 0.1f, 0.1f, 1.0f);
const Color BannerFace(0.93f, 0.76f, 0.2f, 1.0f);

// A line of text across the screen, centred on a height (a share of the screen's).
void Line(OverlayPainter& painter, const std::string& text, float share, float size) {
    const glm::vec2 screen = painter.screenSize();
    const float u = Unit(screen);
    // The box reaches one text size to either side of the centre: share 0.6 and size 34 on a 960
    // high screen span 542 to 610, around 576.
    painter.Label(text, Rect(0.0f, screen.y * share - size * u, screen.x, 2.0f * size * u),
                  size * u, Ink);
}

void CloseButtonOn(OverlayPainter& painter) {
    const Rect close = AdShowOverlay::CloseButton(painter.screenSize());
    painter.Box(close, ButtonFace);
    painter.Label("Close", close, 24.0f * Unit(painter.screenSize()), ButtonInk, true);
}

}  // namespace

Rect AdShowOverlay::CloseButton(glm::vec2 screenSize) {
    const float u = Unit(screenSize);
    const float w = 130.0f * u;
    const float h = 56.0f * u;
    // Heights count upwards, so this is the top right corner: on 540 x 960 the button starts at
    // (394, 888), 16 from both edges.
    return {screenSize.x - w - 16.0f * u, screenSize.y - h - 16.0f * u, w, h};
}

void AdShowOverlay::Draw(OverlayPainter& painter) const {
    const AdMediationSimulator* simulator = Simulator();
    const auto showing = simulator != nullptr ? simulator->Showing() : std::nullopt;
    if (!showing) {
        return;
    }
    const glm::vec2 screen = painter.screenSize();
    painter.Box(Rect(0.0f, 0.0f, screen.x, screen.y), Backdrop);
    const bool interstitial = showing->unit == Platform::AdUnit::Interstitial;
    Line(painter, interstitial ? "Interstitial" : "Rewarded video", 0.6f, 34.0f);
    Line(painter, showing->placementName, 0.53f, 24.0f);
    // Rounded up, so 0.2 s left still reads as 1 and 0 appears only once no time is left.
    const auto seconds = static_cast<long long>(std::ceil(showing->remainingSeconds));
    Line(painter, "Ends in " + std::to_string(seconds) + " s", 0.47f, 22.0f);
    if (interstitial) {
        Line(painter, "Tap the ad to open it", 0.36f, 20.0f);
    }
    CloseButtonOn(painter);
}

// The point doesn't matter because the ad fills the screen; Modal relies on this when it passes
// empty vectors.
bool AdShowOverlay::Covers(glm::vec2, glm::vec2) const {
    const AdMediationSimulator* simulator = Simulator();
    return simulator != nullptr && simulator->Showing().has_value();
}

bool AdShowOverlay::Modal() const {
    return Covers({}, {});
}

void AdShowOverlay::OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) {
    // Whatever is not the button is the ad, so pressing one and releasing on the other does
    // nothing.
    const Part part = CloseButton(screenSize).Contains(screen) ? Part::Close : Part::Ad;
    if (!Clicked(pressed_, phase, part)) {
        return;
    }
    AdMediationSimulator* simulator = Simulator();
    // Asked again at the release, since the ad may have gone after the press.
    if (simulator == nullptr || !simulator->Showing()) {
        return;
    }
    if (part == Part::Close) {
        simulator->CloseShowingAd();
    } else if (simulator->Showing()->unit == Platform::AdUnit::Interstitial) {
        simulator->ClickShowingAd();
    }
}

Rect BannerOverlay::Place(const AdMediationSimulator& simulator, glm::vec2 screenSize) {
    const auto banner = simulator.Banner();
    if (!banner || !banner->visible) {
        return {};
    }
    // Density-independent pixels on a phone 360 wide.
    const float dp = screenSize.x / 360.0f;
    // A width of 0 or less means the full screen width. On a screen 1080 wide dp is 3, so a width
    // of 320 becomes 960, with 60 left free on each side.
    const float w = banner->size.width > 0
                        ? std::min(screenSize.x, static_cast<float>(banner->size.width) * dp)
                        : screenSize.x;
    const float h =
        std::min(screenSize.y, static_cast<float>(std::max(1, banner->size.height)) * dp);
    const float y = banner->position == Platform::BannerPosition::TOP ? screenSize.y - h : 0.0f;
    return {(screenSize.x - w) / 2.0f, y, w, h};
}

void BannerOverlay::Draw(OverlayPainter& painter) const {
    const AdMediationSimulator* simulator = Simulator();
    const auto banner = simulator != nullptr ? simulator->Banner() : std::nullopt;
    if (!banner) {
        return;
    }
    const glm::vec2 screen = painter.screenSize();
    if (banner->screenPresented) {
        painter.Box(Rect(0.0f, 0.0f, screen.x, screen.y), Backdrop);
        Line(painter, "Banner landing screen", 0.55f, 30.0f);
        Line(painter, banner->placementName, 0.48f, 22.0f);
        CloseButtonOn(painter);
        return;
    }
    const Rect place = Place(*simulator, screen);
    // Place gives an empty rectangle for a hidden banner, which leaves nothing to draw.
    if (place.width > 0.0f) {
        painter.Box(place, BannerFace);
        painter.Label("Ad: " + banner->placementName, place,
                      std::min(place.height * 0.4f, 22.0f * Unit(screen)), ButtonInk);
    }
}

bool BannerOverlay::Covers(glm::vec2 screen, glm::vec2 screenSize) const {
    const AdMediationSimulator* simulator = Simulator();
    const auto banner = simulator != nullptr ? simulator->Banner() : std::nullopt;
    if (!banner) {
        return false;
    }
    // The landing screen takes the whole screen, so it covers points outside the banner's own
    // rectangle too.
    return banner->screenPresented || Place(*simulator, screenSize).Contains(screen);
}

bool BannerOverlay::Modal() const {
    const AdMediationSimulator* simulator = Simulator();
    const auto banner = simulator != nullptr ? simulator->Banner() : std::nullopt;
    return banner && banner->screenPresented;
}

void BannerOverlay::OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) {
    AdMediationSimulator* simulator = Simulator();
    const auto banner = simulator != nullptr ? simulator->Banner() : std::nullopt;
    Part part = Part::None;
    if (banner && banner->screenPresented) {
        part = AdShowOverlay::CloseButton(screenSize).Contains(screen) ? Part::Close : Part::None;
    } else if (banner && Place(*simulator, screenSize).Contains(screen)) {
        part = Part::Banner;
    }
    // Clicked runs first so that a press or release outside the parts also updates pressed_. Past
    // this test the part is Close or Banner, which needs a banner and therefore a simulator, so
    // the pointer is not null below.
    if (!Clicked(pressed_, phase, part) || part == Part::None) {
        return;
    }
    if (part == Part::Close) {
        simulator->DismissBannerScreen();
    } else {
        simulator->ClickBanner();
    }
}

void AddSimulatorOverlays(Overlays& overlays) {
    overlays.Add(std::make_unique<BannerOverlay>());
    overlays.Add(std::make_unique<AdShowOverlay>());
    overlays.Add(std::make_unique<RateUsOverlay>());
}

}  // namespace Engine
