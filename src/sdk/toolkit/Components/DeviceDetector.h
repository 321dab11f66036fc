#pragma once
// DeviceDetector: whether the device is a phone or a tablet, from the screen's diagonal in inches
// (over 6.5 is a tablet), worked out once per process. A screen of unknown density (0) is taken
// for a phone, whatever its size in pixels.
#include <cstdint>

namespace Vorlin::Tools {

enum class DEVICE_TYPE : std::int32_t { UNKNOWN = 0, PHONE = 1, TABLET = 2, EDITOR = 3 };

class DeviceDetector {
  public:
    DeviceDetector() = delete;

    [[nodiscard]] static DEVICE_TYPE GetDeviceType();
    [[nodiscard]] static DEVICE_TYPE GetDeviceTypeWithoutEditor();
    [[nodiscard]] static DEVICE_TYPE GetAndroidDeviceType();

    // The answer for a screen of that size in pixels and density.
    [[nodiscard]] static DEVICE_TYPE Classify(int width, int height, float dpi);
    // The type worked out so far (UNKNOWN before the first question).
    [[nodiscard]] static DEVICE_TYPE active_device();
};

}  // namespace Vorlin::Tools
