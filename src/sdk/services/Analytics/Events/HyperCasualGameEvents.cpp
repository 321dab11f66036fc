/*
 * Tracks level starts and ends, and decides from the highest recorded progress whether a start is
 * an attempt or a retry. StartGame notes the mode, level and time and raises one counter; EndGame
 * reads those notes to build its events, updates progress on completion and saves. Init loads the
 * counters from the cache, and each method that touches them calls it first, so callers need no
 * set-up step. The notes on the running level live only in the process, while the three counter
 * maps are also stored.
 */
#include "sdk/services/Analytics/Events/HyperCasualGameEvents.h"

#include <utility>

#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/Events/CounterStore.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::Analytics {

namespace {

struct LevelState {
    float timeGameStarted = 0.0f;
    int lastLevelStarted = 0;
    // Absent until a level has been started in this process.
    std::optional<std::string> lastModeNameStarted;
    // Present once Init has run.
    std::optional<std::map<std::string, int>> numberOfAttempt;
    // Keyed by RetryKey, that is by mode and level, whereas the attempt and cleared maps are keyed
    // by mode alone.
    std::map<std::string, int> numberOfRetry;
    std::map<std::string, int> lastStageCleared;
};

using LevelStatic = Tools::ProcessState<LevelState>;

LevelState& State() {
    return LevelStatic::Get();
}

// Mode "classic" and level 3 give "classic3"; stored retry counts use this form, so changing it
// would orphan them.
std::string RetryKey(const std::string& mode, int level) {
    return mode + std::to_string(level);
}

// Leading and trailing "(" removed.
std::string TrimOpeningParentheses(const std::string& text) {
    const auto first = text.find_first_not_of('(');
    // Empty text or text made only of "(" ends here; without this check substr would throw on a
    // start of npos. "((spike(" becomes "spike".
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of('(');
    return text.substr(first, last - first + 1);
}

// Must run after the standard parameters are in place, since the keys already present are the ones
// that win.
void AddCustom(AnalyticsParameters& parameters, const AnalyticsParameters& custom) {
    for (const auto& [key, value] : custom) {
        parameters.TryAdd(key, value);
    }
}

}  // namespace

void HyperCasualGameEvents::Init() {
    auto& state = State();
    if (state.numberOfAttempt) {
        return;
    }
    // Nothing stored reads as empty counters.
    const auto stored = CounterStore::Load(CACHE_KEY);
    state.numberOfRetry = CounterStore::ReadIntMap(stored, "numberOfRetries");
    state.lastStageCleared = CounterStore::ReadIntMap(stored, "lastStageCleared");
    // Assigned last because its presence marks Init as done; the other two maps are already filled
    // by then.
    state.numberOfAttempt = CounterStore::ReadIntMap(stored, "numberOfAttempt");
}

void HyperCasualGameEvents::StartGame(const std::string& modeName, int level,
                                      const std::optional<std::string>& skinName,
                                      AnalyticsParameters customParameters) {
    Init();
    auto& state = State();
    state.timeGameStarted = Tools::Runtime::GameTimer::GetTime();
    state.lastLevelStarted = level;
    state.lastModeNameStarted = modeName;
    const std::string retryKey = RetryKey(modeName, level);
    auto& attempts = *state.numberOfAttempt;
    attempts.try_emplace(modeName, 0);
    state.numberOfRetry.try_emplace(retryKey, 0);
    // The -1 lies below level 0, so a mode that starts at level 0 still counts its first start as
    // an attempt. try_emplace leaves existing counts alone.
    state.lastStageCleared.try_emplace(modeName, -1);
    // With level 3 cleared in "classic", starting level 4 raises the mode's attempts, while
    // starting level 3 or 2 raises the retries of "classic3" or "classic2".
    if (state.lastStageCleared[modeName] < level) {
        ++attempts[modeName];
    } else {
        ++state.numberOfRetry[retryKey];
    }

    if (skinName) {
        AnalyticsCenter::SendEvent(PLAY_SKIN, 1.0f, {{"name", *skinName}},
                                   AnalyticsCenter::GetGamePlayProviders(PROVIDERS::AMPLITUDE));
    }
    // Built after the counters were raised, so the first start of a new level in a fresh mode
    // reports attempt 1 and retry 0.
    AnalyticsParameters parameters{{"mode", modeName},
                                   {"level", level},
                                   {"skin name", skinName.value_or("NONE")},
                                   {"attempt", attempts[modeName]},
                                   {"retry", state.numberOfRetry[retryKey]}};
    AddCustom(parameters, customParameters);
    AnalyticsCenter::SendGamePlayEvent(GAME_STARTED, 1.0f, std::move(parameters));
}

void HyperCasualGameEvents::EndGame(COMPLETION_STATUS status, float score,
                                    const std::optional<std::string>& deathItem, int completion,
                                    AnalyticsParameters customParameters) {
    Init();
    auto& state = State();
    if (!state.lastModeNameStarted) {
        Tools::ShellLog::LogWarning(Tools::LogSource::Analytics,
                                    "EndGame without a started game: nothing sent");
        return;
    }
    const std::string mode = *state.lastModeNameStarted;
    const int level = state.lastLevelStarted;
    const float time = Tools::Runtime::GameTimer::GetTime() - state.timeGameStarted;
    const std::string death = deathItem ? TrimOpeningParentheses(*deathItem) : "NONE";
    // Only "end game" goes to the full game-play list; the more detailed events below all use this
    // shorter one.
    const auto withoutAmplitude = AnalyticsCenter::GetGamePlayProviders(PROVIDERS::AMPLITUDE);
    const AnalyticsParameters modeAndLevel{{"mode", mode}, {"level", level}};

    AnalyticsParameters ended{
        {"mode", mode},   {"score", score},      {"status", std::string(EnumName(status))},
        {"level", level}, {"death item", death}, {"completion", completion},
        {"time", time}};
    AddCustom(ended, customParameters);
    AnalyticsCenter::SendGamePlayEvent(GAME_ENDED, 1.0f, std::move(ended));
    AnalyticsCenter::SendEvent(
        GAME_SCORE, 1.0f, {{"mode", mode}, {"level", level}, {"score", score}}, withoutAmplitude);

    auto& attempts = *state.numberOfAttempt;
    // A start in this process made the entry; the stored counters may have moved on since.
    const auto cleared = state.lastStageCleared.try_emplace(mode, -1).first;
    // The same comparison as in StartGame, so a level counted there as an attempt is reported here
    // as one, unless the cleared level changed in between.
    if (cleared->second < level) {
        AnalyticsCenter::SendEvent(GAME_ATTEMPT, static_cast<float>(attempts[mode]), modeAndLevel,
                                   withoutAmplitude);
        if (status == COMPLETION_STATUS::COMPLETE) {
            AnalyticsCenter::SendEvent(GAME_REACHED, 1.0f, modeAndLevel, withoutAmplitude);
            // Progress and attempts change only after the attempt count has been sent. Completing
            // level 4 on the third start sends 3, then stores 4 as cleared and resets the attempts
            // to 0; a further start of level 4 is a retry.
            cleared->second = level;
            attempts[mode] = 0;
            AnalyticsCenter::SetUserProperty(GAME_REACHED, level, {});
        }
    } else {
        AnalyticsCenter::SendEvent(GAME_RETRY, 1.0f, modeAndLevel, withoutAmplitude);
    }
    // Saving waits until the branch above has settled the counters, so the cleared level and the
    // reset attempts are stored together.
    Save();
    AnalyticsCenter::SendEvent(GAME_TIME, time, modeAndLevel, withoutAmplitude);
}

void HyperCasualGameEvents::Save() {
    // Needed before numberOfAttempt is dereferenced below, and it keeps a save in a fresh process
    // from replacing stored counters with empty ones.
    Init();
    const auto& state = State();
    auto object = Libs::JSON::JSONObject::Create();
    // The member names must match those read in Init; this one differs from its field name.
    object->Set("numberOfRetries", CounterStore::WriteIntMap(state.numberOfRetry));
    object->Set("lastStageCleared", CounterStore::WriteIntMap(state.lastStageCleared));
    object->Set("numberOfAttempt", CounterStore::WriteIntMap(*state.numberOfAttempt));
    CounterStore::Store(CACHE_KEY, object, false);
}

int HyperCasualGameEvents::numberOfAttempt(const std::string& mode) {
    Init();
    const auto& attempts = *State().numberOfAttempt;
    // Looked up with find, since operator[] would add an entry for an unknown mode and the next
    // Save would store it.
    const auto found = attempts.find(mode);
    return found == attempts.end() ? 0 : found->second;
}

int HyperCasualGameEvents::numberOfRetry(const std::string& retryKey) {
    Init();
    const auto& retries = State().numberOfRetry;
    const auto found = retries.find(retryKey);
    return found == retries.end() ? 0 : found->second;
}

int HyperCasualGameEvents::lastStageCleared(const std::string& mode) {
    Init();
    const auto& cleared = State().lastStageCleared;
    const auto found = cleared.find(mode);
    return found == cleared.end() ? -1 : found->second;
}

void HyperCasualGameEvents::Reset() {
    // Clearing the attempts map's presence makes the next Init read the cache again; counts raised
    // since the last save are lost.
    LevelStatic::Reset();
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
