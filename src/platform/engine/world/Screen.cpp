/*
 * Reads and changes the screen size and density in the application info. The setters need a
 * current runtime and check values before storing them, so a size set here stays above zero, as
 * Camera's divisions by width and height require.
 */
#include "platform/engine/world/Screen.h"

#include <cmath>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {

int Screen::width() {
    return CurrentApplicationInfo().screenWidth;
}

int Screen::height() {
    return CurrentApplicationInfo().screenHeight;
}

float Screen::dpi() {
    return CurrentApplicationInfo().screenDpi;
}

void Screen::SetSize(int width, int height) {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return;
    }
    ApplicationInfo& info = runtime->application();
    // Both sides are checked before either is stored: 0x600 leaves the width and the height alone.
    if (width <= 0 || height <= 0) {
        Debug::LogWarning("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                          " ignored: keeping " + std::to_string(info.screenWidth) + "x" +
                          std::to_string(info.screenHeight));
        return;
    }
    info.screenWidth = width;
    info.screenHeight = height;
}

void Screen::SetDpi(float dpi) {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return;
    }
    // NaN compares false with 0, so it needs the finite test; 0 itself passes.
    if (!std::isfinite(dpi) || dpi < 0.0f) {
        Debug::LogWarning("Screen density " + std::to_string(dpi) + " ignored");
        return;
    }
    runtime->application().screenDpi = dpi;
}

}  // namespace Engine
