/*
 * Answers the geolocation questions without a native side, with fixed desktop answers and a log
 * line or with scripted ones, and keeps the bridge in use in one process-wide slot. The free
 * functions at the end all go through that slot, so setting or resetting it affects every later
 * caller.
 */
#include "platform/vendors/GeolocationBridge.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/vendors/VendorSlot.h"

namespace Platform {

bool DesktopGeolocationBridge::isInEurope() {
    Engine::Debug::Log("[Editor] : Maybe in Europe");
    return true;
}

std::string DesktopGeolocationBridge::getIsoCode() {
    Engine::Debug::Log("[Editor] IsoCode : Don't know bro");
    return "EDITOR";
}

std::string DesktopGeolocationBridge::getTimeZone() {
    Engine::Debug::Log("[Editor] TimeZone : Don't know bro");
    return "EDITOR";
}

// For false the defaults of Answers stand, so that country and time zone ("US",
// "America/New_York") agree with the flag.
std::unique_ptr<ScriptedGeolocationBridge> ScriptedGeolocationBridge::InEurope(bool inEurope) {
    Answers answers;
    if (inEurope) {
        answers.isoCode = "FR";
        answers.timeZone = "Europe/Paris";
    }
    answers.inEurope = inEurope;
    return std::make_unique<ScriptedGeolocationBridge>(std::move(answers));
}

std::unique_ptr<ScriptedGeolocationBridge> ScriptedGeolocationBridge::Failing(std::string failure) {
    Answers answers;
    answers.failure = std::move(failure);
    return std::make_unique<ScriptedGeolocationBridge>(std::move(answers));
}

void ScriptedGeolocationBridge::FailIfAsked() const {
    if (answers_.failure) {
        throw std::runtime_error(*answers_.failure);
    }
}

bool ScriptedGeolocationBridge::isInEurope() {
    // Counted before the failure check, so a question that throws still shows in calls().
    ++calls_.isInEurope;
    FailIfAsked();
    return answers_.inEurope;
}

std::string ScriptedGeolocationBridge::getIsoCode() {
    ++calls_.getIsoCode;
    FailIfAsked();
    return answers_.isoCode;
}

std::string ScriptedGeolocationBridge::getTimeZone() {
    ++calls_.getTimeZone;
    FailIfAsked();
    return answers_.timeZone;
}

namespace Vendors {
namespace {

// The slot is built at the first call rather than during static initialisation, and is handed a
// function that makes the desktop bridge, not a finished one.
VendorSlot<GeolocationBridge>& Slot() {
    static VendorSlot<GeolocationBridge> slot([] {
        return std::unique_ptr<GeolocationBridge>(std::make_unique<DesktopGeolocationBridge>());
    });
    return slot;
}

}  // namespace

GeolocationBridge& Geolocation() {
    return Slot().Get();
}

void SetGeolocation(std::unique_ptr<GeolocationBridge> bridge) {
    Slot().Set(std::move(bridge));
}

void ResetGeolocation() {
    Slot().Reset();
}

}  // namespace Vendors
}  // namespace Platform
