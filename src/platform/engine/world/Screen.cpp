#include "platform/engine/world/Screen.h"

#include <cmath>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {
namespace {

const ApplicationInfo& Info() {
    static const ApplicationInfo defaults;
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->application() : defaults;
}

}  // namespace

int Screen::width() {
    return Info().screenWidth;
}

int Screen::height() {
    return Info().screenHeight;
}

float Screen::dpi() {
    return Info().screenDpi;
}

void Screen::SetSize(int width, int height) {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return;
    }
    ApplicationInfo& info = runtime->application();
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
    if (!std::isfinite(dpi) || dpi < 0.0f) {
        Debug::LogWarning("Screen density " + std::to_string(dpi) + " ignored");
        return;
    }
    runtime->application().screenDpi = dpi;
}

}  // namespace Engine
