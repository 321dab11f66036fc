#pragma once
// CommonEvents: sessions and menus. The session count lives in the persistent cache under
// "COMMON_EVENTS_CACHEKEY" ({"sessionCount": n}, kept on log-out) and is raised once per process.
//
//   CommonEvents::OpenMenu("shop");    // "close menu" for the previous one first, if any
//   CommonEvents::CloseMenu("shop");
//
// Times are seconds of the focus-aware game clock. Main thread only.
#include <string>

namespace Vorlin::Services::ExternalServices::Analytics {

class CommonEvents {
  public:
    static constexpr const char* CACHE_KEY = "COMMON_EVENTS_CACHEKEY";

    CommonEvents() = delete;

    // Once per process: raises and stores the session count, then sends "reachability" and
    // "session count".
    static void Init();
    // "open menu" (1) {"name"}; a remembered menu gets its "close menu" first.
    static void OpenMenu(const std::string& menu);
    // "close menu" (seconds since the last OpenMenu) {"name", "time"}; the opening stays
    // remembered.
    static void CloseMenu(const std::string& menu);
    // "reachability" (1) {"status": the device's internet reachability}.
    static void Reachability();
    // "session count" (the count), to the game-play list without Amplitude, and the integer user
    // property "session count" with no provider list.
    static void SessionCountEvent();
    // "session time" (game-clock seconds).
    static void SessionTimeEvent();
    static void Save();

    [[nodiscard]] static int sessionCount();
    // Back to a fresh process. For tests; part of the
    // process-wide reset (Tools::ResetServiceState).
    static void Reset();
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
