#pragma once
// HyperCasualGameEvents: level starts and ends, with attempts per mode, retries per mode and
// level, and the last level completed per mode. The counters live in the persistent cache under
// "HC_GAME_EVENTS_CACHEKEY" (dropped on log-out) and are written at the end of each level.
//
//   HyperCasualGameEvents::StartGame("classic", 3, std::nullopt, {});
//   HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 120, "(spike", 100, {});
//
// Custom parameters come after the standard ones; a custom key equal to a standard one is
// ignored. Times are seconds of the focus-aware game clock. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "sdk/services/Analytics/AnalyticsParameters.h"
#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::ExternalServices::Analytics {

enum class COMPLETION_STATUS : std::int32_t { FAIL = 0, COMPLETE = 1 };

class HyperCasualGameEvents {
  public:
    static constexpr const char* CACHE_KEY = "HC_GAME_EVENTS_CACHEKEY";

    static constexpr const char* PLAY_SKIN = "play skin";
    static constexpr const char* GAME_STARTED = "start game";
    static constexpr const char* GAME_ENDED = "end game";
    static constexpr const char* GAME_ATTEMPT = "game attempt";
    static constexpr const char* GAME_REACHED = "game reached";
    static constexpr const char* GAME_RETRY = "game retry";
    static constexpr const char* GAME_SCORE = "game score";
    static constexpr const char* GAME_TIME = "game time";
    static constexpr const char* GAME_TIME_NOADS = "game time no ads";

    HyperCasualGameEvents() = delete;

    // Once per process: the counters, from the cache when stored.
    static void Init();
    // "play skin" (when a skin is given), then "start game". A level not completed yet in its
    // mode counts an attempt, one completed before a retry. Nothing is stored here.
    static void StartGame(const std::string& modeName, int level,
                          const std::optional<std::string>& skinName,
                          AnalyticsParameters customParameters = {});
    // "end game", "game score", then "game attempt" (and "game reached" when completed) for a
    // level not completed before, else "game retry"; the counters are stored; then "game time".
    // Without a StartGame in this process nothing is sent and a warning is logged.
    static void EndGame(COMPLETION_STATUS status, float score,
                        const std::optional<std::string>& deathItem, int completion,
                        AnalyticsParameters customParameters = {});
    static void Save();

    // --- the counters, for tools and tests ---
    [[nodiscard]] static int numberOfAttempt(const std::string& mode);
    // By retry key: the mode immediately followed by the level in decimal.
    [[nodiscard]] static int numberOfRetry(const std::string& retryKey);
    // -1 until a level of the mode has been completed.
    [[nodiscard]] static int lastStageCleared(const std::string& mode);

    // Back to a fresh process. For tests; part of the
    // process-wide reset (Tools::ResetServiceState).
    static void Reset();
};

}  // namespace Vorlin::Services::ExternalServices::Analytics

template <>
struct Engine::EnumNames<Vorlin::Services::ExternalServices::Analytics::COMPLETION_STATUS> {
    static constexpr bool defined = true;
    static std::vector<
        std::pair<Vorlin::Services::ExternalServices::Analytics::COMPLETION_STATUS, const char*>>
    Names() {
        using enum Vorlin::Services::ExternalServices::Analytics::COMPLETION_STATUS;
        return {{FAIL, "FAIL"}, {COMPLETE, "COMPLETE"}};
    }
};
