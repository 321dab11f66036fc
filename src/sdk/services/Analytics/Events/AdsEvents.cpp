/*
 * Builds the advertising events and keeps the counts of shown ads. The stage methods add their own
 * parameters and pass through the AdsEvent overloads to the one taking the type as text, which
 * sends two variants and then saves the counts; InitializeAdProvider sends directly instead. The
 * counts sit in one process-wide state that Init fills from the cache, so the public entry points
 * call Init before they touch it.
 */
#include "sdk/services/Analytics/Events/AdsEvents.h"

#include <map>
#include <utility>

#include "platform/engine/util/AsciiText.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/Events/CounterStore.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::ExternalServices::Ads {

using Analytics::AnalyticsCenter;
using Analytics::PROVIDERS;

namespace {

struct AdsState {
    bool initialized = false;
    std::map<AD_TYPE, int> AD_COUNTS;
};

using AdsStatic = Tools::ProcessState<AdsState>;

AdsState& State() {
    return AdsStatic::Get();
}

// Name of the stored member, in the enumeration's own spelling ("REWARDED count"). The user
// property sent by AdsShown uses the lower-cased type instead, so the two names differ in case.
std::string CountMember(AD_TYPE type) {
    return std::string(EnumName(type)) + " count";
}

}  // namespace

void AdsEvents::Init() {
    auto& state = State();
    if (state.initialized) {
        return;
    }
    state.initialized = true;
    state.AD_COUNTS.clear();
    const auto stored = Analytics::CounterStore::Load(CACHE_KEY);
    // These two calls decide which types are counted: each creates a map entry, with 0 when
    // nothing is stored, and AdsShown raises only types that have an entry.
    RetrieveAdCount(stored, AD_TYPE::REWARDED);
    RetrieveAdCount(stored, AD_TYPE::INTERSTITIAL);
}

void AdsEvents::InitializeAdProvider(INIT_STATE state, const std::string& providerName,
                                     AnalyticsParameters parameters) {
    Init();
    // Set replaces a "state" or "provider name" the caller passed in, so the arguments win over
    // the parameters.
    parameters.Set("state", std::string(EnumName(state)));
    parameters.Set("provider name", providerName);
    AnalyticsCenter::SendGamePlayEvent("initialize ad provider", 1.0f, std::move(parameters));
}

void AdsEvents::Request(AD_TYPE type, AnalyticsParameters parameters) {
    Init();
    AdsEvent("request loading", type, 1.0f, {}, std::move(parameters));
}

void AdsEvents::Retry(AD_TYPE type, int index, AnalyticsParameters parameters) {
    Init();
    parameters.Set("index", index);
    AdsEvent("retry loading", type, 1.0f, {}, std::move(parameters));
}

void AdsEvents::SucceededLoading(AD_TYPE type, AnalyticsParameters parameters) {
    Init();
    AdsEvent("loaded", type, 1.0f, {}, std::move(parameters));
}

void AdsEvents::FailedLoading(AD_TYPE type, const std::string& error,
                              AnalyticsParameters parameters) {
    Init();
    parameters.Set("error", error);
    AdsEvent("failed loading", type, 1.0f, {}, std::move(parameters));
}

void AdsEvents::FailedDisplaying(AD_TYPE type, const std::string& error,
                                 AnalyticsParameters parameters) {
    Init();
    parameters.Set("error", error);
    AdsEvent("failed displaying", type, 1.0f, {}, std::move(parameters));
}

void AdsEvents::PrintAds(AD_TYPE type, const std::string& location,
                         AnalyticsParameters parameters) {
    Init();
    AdsEvent("print", type, 1.0f, location, std::move(parameters));
}

void AdsEvents::MissedAd(AD_TYPE type, const std::string& location) {
    Init();
    AdsEvent("missed", type, 1.0f, location, {});
}

void AdsEvents::AdsShown(AD_TYPE type, bool success, const std::string& location,
                         AnalyticsParameters parameters) {
    Init();
    auto& counts = State().AD_COUNTS;
    parameters.Set("success", success);
    const auto counter = counts.find(type);
    // With a stored count of 4, a successful rewarded ad raises it to 5 and sends 5 both as the
    // user property and as the event value. A failed one leaves 4 and sends 4.
    if (success && counter != counts.end()) {
        ++counter->second;
        AnalyticsCenter::SetUserProperty(Engine::AsciiLower(EnumName(type)) + " count",
                                         counter->second, {});
    }
    // Read after the raise, so the event includes the ad just shown.
    const int count = counter != counts.end() ? counter->second : 0;
    AdsEvent("shown", type, static_cast<float>(count), location, std::move(parameters));
}

void AdsEvents::PrintCrossPromotion(const std::string& name, CROSSPROMOTION_FORMAT format,
                                    const std::string& location) {
    Init();
    // The location travels as a parameter here and an empty one is passed on below, so AdsEvent
    // does not add it again.
    AnalyticsParameters parameters{{"name", name}};
    if (!location.empty()) {
        parameters.Set("location", location);
    }
    AdsCrossPromoEvent("print CP", format, {}, std::move(parameters));
}

void AdsEvents::AdsEvent(const std::string& baseKey, AD_TYPE type, float value,
                         const std::string& location, AnalyticsParameters parameters) {
    AdsEvent(baseKey, std::string(EnumName(type)), value, location, std::move(parameters));
}

void AdsEvents::AdsCrossPromoEvent(const std::string& baseKey, CROSSPROMOTION_FORMAT format,
                                   const std::string& location, AnalyticsParameters parameters) {
    AdsEvent(baseKey, std::string(EnumName(format)), 1.0f, location, std::move(parameters));
}

void AdsEvents::AdsEvent(const std::string& baseKey, const std::string& adType, float value,
                         const std::string& location, AnalyticsParameters parameters) {
    Init();
    AnalyticsParameters merged;
    // The location goes in first and the caller's parameters follow through TryAdd, so a
    // "location" among them cannot replace a non-empty argument. With an empty argument the
    // caller's own "location" is kept.
    if (!location.empty()) {
        merged.Set("location", location);
    }
    for (const auto& [key, held] : parameters) {
        merged.TryAdd(key, held);
    }
    const std::string type = Engine::AsciiLower(adType);
    // A copy, so that "ad type" reaches Amplitude alone; the other providers get the type in the
    // event name. For a rewarded ad, "shown" becomes "shown ad" with "ad type" = "rewarded" here
    // and "shown rewarded" below.
    AnalyticsParameters forAmplitude = merged;
    forAmplitude.Set("ad type", type);
    AnalyticsCenter::SendEvent(baseKey + " ad", value, std::move(forAmplitude),
                               {PROVIDERS::AMPLITUDE});
    AnalyticsCenter::SendEvent(baseKey + " " + type, value, std::move(merged),
                               AnalyticsCenter::GetGamePlayProviders(PROVIDERS::AMPLITUDE));
    // Stores the counts after every stage event, changed or not. AdsShown has no save of its own
    // and relies on this one to keep its raised count.
    Save();
}

void AdsEvents::Save() {
    // Counts not read yet would overwrite the stored ones.
    Init();
    auto object = Libs::JSON::JSONObject::Create();
    for (const auto& [type, count] : State().AD_COUNTS) {
        object->Set(CountMember(type), Libs::JSON::JSONNodeRef(count));
    }
    Analytics::CounterStore::Store(CACHE_KEY, object, true);
}

void AdsEvents::RetrieveAdCount(const Libs::JSON::JSONObjectRef& source, AD_TYPE type) {
    // Assigning through the index creates the entry if needed. Init is not called here, since Init
    // itself uses this method.
    State().AD_COUNTS[type] = Analytics::CounterStore::ReadInt(source, CountMember(type), 0);
}

int AdsEvents::AdCount(AD_TYPE type) {
    Init();
    // Looked up with find because indexing would insert an entry for an uncounted type, and
    // AdsShown would then start counting it and Save would store it.
    const auto& counts = State().AD_COUNTS;
    const auto found = counts.find(type);
    return found == counts.end() ? 0 : found->second;
}

// Drops the counts in memory and leaves the cache alone, so the next call that runs Init reads the
// stored counts again.
void AdsEvents::Reset() {
    AdsStatic::Reset();
}

}  // namespace Vorlin::Services::ExternalServices::Ads
