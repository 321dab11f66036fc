#include "sdk/toolkit/Components/DeviceDetector.h"

#include <cmath>

#include "platform/engine/world/Screen.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Tools {
namespace {

struct DetectorState {
    DEVICE_TYPE active_device = DEVICE_TYPE::UNKNOWN;
};
using State = ProcessState<DetectorState>;

}  // namespace

// Turns pixel size and density into a diagonal in inches and sorts the device by it.
DEVICE_TYPE DeviceDetector::Classify(int width, int height, float dpi) {
    // The negated comparison also catches NaN, which a plain dpi <= 0 would let through.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        return DEVICE_TYPE::PHONE;
    }
    const double w = static_cast<double>(width) / dpi;
    const double h = static_cast<double>(height) / dpi;
    // 1600 x 2560 at 320 dpi is 5 x 8 inches, diagonal about 9.4: a tablet. Exactly 6.5 is still a
    // phone.
    return std::sqrt(w * w + h * h) > 6.5 ? DEVICE_TYPE::TABLET : DEVICE_TYPE::PHONE;
}

DEVICE_TYPE DeviceDetector::GetAndroidDeviceType() {
    auto& active = State::Get().active_device;
    // UNKNOWN means not yet asked. Classify never returns it, so the first answer stays, even if
    // the screen's size changes later.
    if (active == DEVICE_TYPE::UNKNOWN) {
        active = Classify(Engine::Screen::width(), Engine::Screen::height(), Engine::Screen::dpi());
    }
    return active;
}

DEVICE_TYPE DeviceDetector::GetDeviceType() {
    const DEVICE_TYPE active = State::Get().active_device;
    return active != DEVICE_TYPE::UNKNOWN ? active : GetAndroidDeviceType();
}

DEVICE_TYPE DeviceDetector::GetDeviceTypeWithoutEditor() {
    return GetDeviceType();
}

DEVICE_TYPE DeviceDetector::active_device() {
    return State::Get().active_device;
}

}  // namespace Vorlin::Tools
