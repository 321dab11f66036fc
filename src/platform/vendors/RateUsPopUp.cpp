/*
 * Holds at most one pop-up request together with its answer callback, and turns a button press
 * into one call of that callback. Show fills the pair and Press empties it, so a press without an
 * earlier Show does nothing. The free functions at the end all go through one process-wide slot,
 * whose factory builds the simulator.
 */
#include "platform/vendors/RateUsPopUp.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/vendors/VendorSlot.h"

namespace Platform {

void RateUsPopUpSimulator::Show(RateUsRequest request, Answer answer) {
    Engine::Debug::Log("RateUsPopUp: showing \"" + request.title + "\"");
    showing_ = std::move(request);
    answer_ = std::move(answer);
}

bool RateUsPopUpSimulator::Press(RateUsButton button) {
    if (!showing_) {
        return false;
    }
    // Both members are emptied before the callback runs, so an answer that calls Show again puts
    // up a new pop-up that this Press leaves alone.
    const RateUsRequest request = *std::exchange(showing_, std::nullopt);
    Answer answer = std::exchange(answer_, {});
    if (button == RateUsButton::Rate) {
        // A stand-in: the store page is only named, never fetched.
        opened_.push_back(request.storeLink);
        Engine::Debug::Log("RateUsPopUp: opening the store page " + request.storeLink);
    }
    if (answer) {
        answer(button);
    }
    return true;
}

namespace Vendors {
namespace {

VendorSlot<RateUsPopUp>& Slot() {
    static VendorSlot<RateUsPopUp> slot(
        [] { return std::unique_ptr<RateUsPopUp>(std::make_unique<RateUsPopUpSimulator>()); });
    return slot;
}

}  // namespace

RateUsPopUp& RateUs() {
    return Slot().Get();
}

RateUsPopUp* CurrentRateUs() {
    return Slot().Peek();
}

void SetRateUs(std::unique_ptr<RateUsPopUp> popUp) {
    Slot().Set(std::move(popUp));
}

void ResetRateUs() {
    Slot().Reset();
}

}  // namespace Vendors
}  // namespace Platform
