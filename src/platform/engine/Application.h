#pragma once
// Facts about the running application and device, and its events: focus, pause, quit, URLs.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Signal.h"
#include "platform/engine/world/Screen.h"  // Screen lived here first

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, Android, IPhonePlayer, WebGLPlayer };
enum class ApplicationInstallMode { Unknown, Store, DeveloperBuild, Adhoc, Enterprise, Editor };
// How the program runs: as the player build, or as a development run standing in for the
// engine's editor (`dunmere --editor`), where services without a device simulate themselves
// (purchases answer from the monetization settings' editor values instead of the store).
enum class ApplicationMode { Player, Editor };
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// What the application and its device say about themselves; set by the runner or a test.
struct ApplicationInfo {
    std::string version = "1.0.0";
    std::string identifier = "com.dunmere.game";
    std::string productName = "Dunmere";
    std::string companyName = "Dunmere";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    ApplicationInstallMode installMode = ApplicationInstallMode::Store;
    // Tests and the runner's --editor flag turn the editor mode on.
    ApplicationMode mode = ApplicationMode::Player;
    std::string systemLanguage = "English";
    std::string deviceModel = "Linux desktop";
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The screen, as the window (or a test) sets it through Screen.
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 0.0f;  // unknown until the window reports its display
};

// The running runtime's application record, or the defaults when no runtime runs.
[[nodiscard]] const ApplicationInfo& CurrentApplicationInfo();

using UrlOpener = std::function<void(const std::string&)>;

// Static front over the running runtime's application facts.
class Application {
  public:
    [[nodiscard]] static std::string version();
    [[nodiscard]] static std::string identifier();
    [[nodiscard]] static std::string productName();
    [[nodiscard]] static std::string companyName();
    [[nodiscard]] static RuntimePlatform platform();
    // The editor mode, or the editor platform.
    [[nodiscard]] static bool isEditor();
    [[nodiscard]] static ApplicationMode mode();
    [[nodiscard]] static bool isMobilePlatform();
    [[nodiscard]] static ApplicationInstallMode installMode();
    [[nodiscard]] static std::string systemLanguage();
    [[nodiscard]] static NetworkReachability internetReachability();
    [[nodiscard]] static bool isFocused();
    [[nodiscard]] static bool isPlaying();
    [[nodiscard]] static std::filesystem::path persistentDataPath();
    [[nodiscard]] static std::filesystem::path streamingAssetsPath();
    [[nodiscard]] static std::filesystem::path dataPath();
    [[nodiscard]] static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Hands the address to the opener (logged; the default opener does nothing else).
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);
    // Ends the frame loop after the current frame.
    static void Quit();

    [[nodiscard]] static Signal<bool>& focusChanged();
    [[nodiscard]] static Signal<>& quitting();
};

class SystemInfo {
  public:
    // Stable for one data folder.
    [[nodiscard]] static std::string deviceUniqueIdentifier();
    [[nodiscard]] static std::string deviceModel();
    [[nodiscard]] static std::string operatingSystem();
};

}  // namespace Engine
