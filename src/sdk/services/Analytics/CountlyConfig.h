#pragma once
// CountlyConfig: the AdMob application ids a Countly set-up would need, per platform.
#include <string>

#include "platform/engine/Application.h"

namespace Vorlin::Services::Analytics {

struct CountlyConfig {
    std::string AdMobiOSAppId;
    std::string AdMobAndroidAppId;

    // The Android id on Android, else the iOS one.
    [[nodiscard]] const std::string& adMobAppId() const {
        return Engine::Application::platform() == Engine::RuntimePlatform::Android
                   ? AdMobAndroidAppId
                   : AdMobiOSAppId;
    }
};

}  // namespace Vorlin::Services::Analytics
