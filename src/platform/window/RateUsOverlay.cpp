/*
 * Shows the simulator's pending request as a card with three buttons and turns a press and release
 * on one button into an answer. Every rectangle is worked out from the screen size on each call,
 * so drawing and hit testing share one layout and nothing needs updating on a resize. Between
 * events only the pressed button is remembered; whether a pop-up shows is asked of the simulator
 * each time.
 */
#include "platform/window/RateUsOverlay.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace {

using Platform::RateUsButton;
using Platform::RateUsPopUpSimulator;

constexpr std::array<RateUsButton, 3> Buttons{RateUsButton::Rate, RateUsButton::Later,
                                              RateUsButton::Decline};

// Null when there is no current rate-us service or it is not the simulator; each caller then
// shows, covers or answers nothing.
RateUsPopUpSimulator* Simulator() {
    return dynamic_cast<RateUsPopUpSimulator*>(Platform::Vendors::CurrentRateUs());
}

// Laid out for a 540 x 960 portrait screen and scaled with its height.
float Unit(glm::vec2 screenSize) {
    // A height of 960 gives 1 and 1920 gives 2; below 240 pixels the factor stays at 0.25.
    return std::max(0.25f, screenSize.y / 960.0f);
}

Rect Card(glm::vec2 screen) {
    const float u = Unit(screen);
    // At unit 1 a 540 wide screen gives min(516, 460) = 460, while a 400 wide one gives 376,
    // leaving 12 on each side.
    const float w = std::min(screen.x - 24.0f * u, 460.0f * u);
    const float h = 420.0f * u;
    return {(screen.x - w) / 2.0f, (screen.y - h) / 2.0f, w, h};
}

// The message in lines of about `width` characters, broken between words.
std::vector<std::string> Lines(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        // The 1 is the joining space: at width 42, a line of 40 still takes a one-letter word but
        // not a two-letter one. An overlong word gets a line of its own, uncut. Sizes are in
        // bytes, so accented text breaks earlier.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::exchange(line, {}));
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

const Color Shade(0.0f, 0.0f, 0.0f, 0.55f);
const Color CardFace(0.97f, 0.97f, 0.97f, 1.0f);
const Color Ink(0.1f, 0.1f, 0.12f, 1.0f);
const Color RateFace(0.15f, 0.55f, 0.3f, 1.0f);
const Color OtherFace(0.85f, 0.85f, 0.85f, 1.0f);
const Color White(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

Rect RateUsOverlay::ButtonArea(RateUsButton button, glm::vec2 screenSize) {
    const Rect card = Card(screenSize);
    const float u = Unit(screenSize);
    const float h = 50.0f * u;
    const float gap = 10.0f * u;
    const int row = static_cast<int>(button);  // Rate on top
    // Y grows upwards, so the lowest row number gets the largest offset: at unit 1, rows 0, 1 and
    // 2 start 136, 76 and 16 above the card's bottom.
    const float y = card.y + 16.0f * u + static_cast<float>(2 - row) * (h + gap);
    return {card.x + 24.0f * u, y, card.width - 48.0f * u, h};
}

void RateUsOverlay::Draw(OverlayPainter& painter) const {
    const RateUsPopUpSimulator* simulator = Simulator();
    if (simulator == nullptr || !simulator->Showing()) {
        return;
    }
    const Platform::RateUsRequest& request = *simulator->Showing();
    const glm::vec2 screen = painter.screenSize();
    const float u = Unit(screen);
    painter.Box(Rect(0.0f, 0.0f, screen.x, screen.y), Shade);
    const Rect card = Card(screen);
    painter.Box(card, CardFace);
    // The upper edge of what is still to be drawn; it moves down past the title and then past each
    // message line.
    float top = card.y + card.height - 20.0f * u;
    const float titleSize = 26.0f * u;
    painter.Label(request.title, Rect(card.x, top - 2.0f * titleSize, card.width, 2.0f * titleSize),
                  titleSize, Ink, true);
    top -= 2.0f * titleSize + 6.0f * u;
    const float lineSize = 17.0f * u;
    for (const std::string& line : Lines(request.message, 42)) {
        painter.Label(line, Rect(card.x, top - 1.6f * lineSize, card.width, 1.6f * lineSize),
                      lineSize, Ink);
        top -= 1.6f * lineSize;
    }
    // Indexed by the button's value below, so the order here must match the enum's.
    const std::array<const std::string*, 3> texts{&request.rateText, &request.laterText,
                                                  &request.declineText};
    for (const RateUsButton button : Buttons) {
        const Rect area = ButtonArea(button, screen);
        const bool rate = button == RateUsButton::Rate;
        painter.Box(area, rate ? RateFace : OtherFace);
        painter.Label(*texts[static_cast<std::size_t>(button)], area, 20.0f * u, rate ? White : Ink,
                      rate);
    }
}

// The point is ignored: while a pop-up shows, the whole screen is covered, which is why Modal can
// pass empty arguments.
bool RateUsOverlay::Covers(glm::vec2, glm::vec2) const {
    const RateUsPopUpSimulator* simulator = Simulator();
    return simulator != nullptr && simulator->Showing().has_value();
}

bool RateUsOverlay::Modal() const {
    return Covers({}, {});
}

void RateUsOverlay::OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) {
    int part = -1;
    for (const RateUsButton button : Buttons) {
        if (ButtonArea(button, screenSize).Contains(screen)) {
            part = static_cast<int>(button);
        }
    }
    if (phase == PointerPhase::Down) {
        // A press beside the buttons stores -1, so its release answers nothing, wherever it lands.
        pressed_ = part;
        return;
    }
    if (phase != PointerPhase::Up) {
        return;
    }
    // Cleared whatever the outcome, so one press can give at most one answer.
    const int pressed = std::exchange(pressed_, -1);
    if (pressed < 0 || pressed != part) {
        return;
    }
    if (RateUsPopUpSimulator* simulator = Simulator()) {
        simulator->Press(static_cast<RateUsButton>(pressed));
    }
}

}  // namespace Engine
