/*
 * Counts sessions and turns menu openings and closings into timed events, with one process-wide
 * state behind all the methods. OpenMenu and CloseMenu run Init first, so the earliest of these
 * calls loads the stored count, raises it, saves it and reports it. The other methods do not start
 * Init and work with whatever the state holds at that moment.
 */
#include "sdk/services/Analytics/Events/CommonEvents.h"

#include <optional>

#include "platform/engine/Application.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/Events/CounterStore.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::ExternalServices::Analytics {

namespace {

struct CommonState {
    int sessionCount = 0;
    bool alreadyInit = false;
    std::optional<std::string> lastOpenedMenuName;
    float lastOpenedMenuTime = 0.0f;
};

using CommonStatic = Tools::ProcessState<CommonState>;

CommonState& State() {
    return CommonStatic::Get();
}

const char* ReachabilityName(Engine::NetworkReachability reachability) {
    switch (reachability) {
        case Engine::NetworkReachability::NotReachable:
            return "NotReachable";
        case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only for a value outside the enumerators; the switch has no default, so a compiler
    // can still warn about an enumerator left out.
    return "NotReachable";
}

void SendCloseMenu(const std::string& menu) {
    // The start time is that of the latest OpenMenu, whichever name is passed: opened at 10 s and
    // closed at 25 s gives 15.
    const float time = Tools::Runtime::GameTimer::GetTime() - State().lastOpenedMenuTime;
    AnalyticsCenter::SendGamePlayEvent("close menu", time, {{"name", menu}, {"time", time}});
}

}  // namespace

void CommonEvents::Init() {
    auto& state = State();
    if (state.alreadyInit) {
        return;
    }
    // Set before anything is sent, so a nested call to Init returns at once instead of counting
    // the session twice.
    state.alreadyInit = true;
    // With nothing stored this gives session 1; a stored 4 gives 5.
    state.sessionCount =
        CounterStore::ReadInt(CounterStore::Load(CACHE_KEY), "sessionCount", 0) + 1;
    Save();
    Reachability();
    SessionCountEvent();
}

void CommonEvents::OpenMenu(const std::string& menu) {
    Init();
    auto& state = State();
    // The close event must go out before the two fields below are overwritten, because
    // SendCloseMenu reads the old opening time.
    if (state.lastOpenedMenuName) {
        SendCloseMenu(*state.lastOpenedMenuName);
    }
    state.lastOpenedMenuName = menu;
    state.lastOpenedMenuTime = Tools::Runtime::GameTimer::GetTime();
    AnalyticsCenter::SendGamePlayEvent("open menu", 1.0f, {{"name", menu}});
}

void CommonEvents::CloseMenu(const std::string& menu) {
    Init();
    SendCloseMenu(menu);
}

void CommonEvents::Reachability() {
    AnalyticsCenter::SendGamePlayEvent(
        "reachability", 1.0f,
        {{"status", ReachabilityName(Engine::Application::internetReachability())}});
}

void CommonEvents::SessionCountEvent() {
    const int count = State().sessionCount;
    AnalyticsCenter::SendEvent("session count", static_cast<float>(count), {},
                               AnalyticsCenter::GetGamePlayProviders(PROVIDERS::AMPLITUDE));
    AnalyticsCenter::SetUserProperty("session count", count, {});
}

void CommonEvents::SessionTimeEvent() {
    AnalyticsCenter::SendGamePlayEvent("session time", Tools::Runtime::GameTimer::GetTime());
}

// Init has to come first: until then the count is 0, and that 0 would replace the stored one.
void CommonEvents::Save() {
    auto object = Libs::JSON::JSONObject::Create();
    object->Set("sessionCount", Libs::JSON::JSONNodeRef(State().sessionCount));
    CounterStore::Store(CACHE_KEY, object, true);
}

int CommonEvents::sessionCount() {
    return State().sessionCount;
}

void CommonEvents::Reset() {
    // This also clears alreadyInit, so the next Init reads the cache again and counts one more
    // session.
    CommonStatic::Reset();
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
