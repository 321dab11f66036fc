/*
 * Answers questions about the application and device from the current Runtime, keeping nothing
 * here but a default record. Descriptive facts fall back to that record when no runtime runs,
 * whereas the folders, the signals, the device identifier and SetUrlOpener go through
 * Runtime::Require. OpenURL and Quit check for a runtime themselves, and the frame rate is passed
 * on to Time.
 */
#include "platform/engine/Application.h"

#include <sys/utsname.h>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {
const ApplicationInfo& CurrentApplicationInfo() {
    static const ApplicationInfo defaults;
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->application() : defaults;
}

std::string Application::version() {
    return CurrentApplicationInfo().version;
}
std::string Application::identifier() {
    return CurrentApplicationInfo().identifier;
}
std::string Application::productName() {
    return CurrentApplicationInfo().productName;
}
std::string Application::companyName() {
    return CurrentApplicationInfo().companyName;
}
RuntimePlatform Application::platform() {
    return CurrentApplicationInfo().platform;
}
// Either condition is enough: Editor mode on LinuxPlayer counts as the editor, and so does
// LinuxEditor in Player mode.
bool Application::isEditor() {
    return CurrentApplicationInfo().mode == ApplicationMode::Editor ||
           CurrentApplicationInfo().platform == RuntimePlatform::LinuxEditor;
}
ApplicationMode Application::mode() {
    return CurrentApplicationInfo().mode;
}
bool Application::isMobilePlatform() {
    return CurrentApplicationInfo().platform == RuntimePlatform::Android ||
           CurrentApplicationInfo().platform == RuntimePlatform::IPhonePlayer;
}
ApplicationInstallMode Application::installMode() {
    return CurrentApplicationInfo().installMode;
}
std::string Application::systemLanguage() {
    return CurrentApplicationInfo().systemLanguage;
}
NetworkReachability Application::internetReachability() {
    return CurrentApplicationInfo().internetReachability;
}
// Without a runtime this reports true, while isPlaying then reports false.
bool Application::isFocused() {
    Runtime* runtime = Runtime::Current();
    return runtime == nullptr || runtime->focused();
}
bool Application::isPlaying() {
    return Runtime::Current() != nullptr;
}
std::filesystem::path Application::persistentDataPath() {
    return Runtime::Require().dataFolder();
}
std::filesystem::path Application::streamingAssetsPath() {
    return Runtime::Require().streamingAssetsFolder();
}
std::filesystem::path Application::dataPath() {
    return Runtime::Require().assetsFolder();
}
int Application::targetFrameRate() {
    return Time::targetFrameRate();
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Time::SetTargetFrameRate(framesPerSecond);
}

// The address is logged even when there is no runtime or opener to take it. The opener is tested
// first because calling an empty std::function throws.
void Application::OpenURL(const std::string& url) {
    Debug::Log("Open URL: " + url);
    Runtime* runtime = Runtime::Current();
    if (runtime != nullptr && runtime->urlOpener) {
        runtime->urlOpener(url);
    }
}

// Replaces the previous opener; an empty function leaves OpenURL with logging alone.
void Application::SetUrlOpener(UrlOpener opener) {
    Runtime::Require().urlOpener = std::move(opener);
}

// Only places a request with the runtime, so the caller's code continues after this returns;
// without a runtime nothing happens.
void Application::Quit() {
    if (Runtime* runtime = Runtime::Current()) {
        runtime->RequestQuit();
    }
}

Signal<bool>& Application::focusChanged() {
    return Runtime::Require().focusChanged;
}
Signal<>& Application::quitting() {
    return Runtime::Require().quitting;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    return Runtime::Require().deviceIdentifier();
}
std::string SystemInfo::deviceModel() {
    return CurrentApplicationInfo().deviceModel;
}
// Joins the system name and kernel release with a space; if uname fails, the answer is just
// "Linux".
std::string SystemInfo::operatingSystem() {
    utsname name{};
    if (uname(&name) != 0) {
        return "Linux";
    }
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace Engine
