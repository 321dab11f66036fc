/*
 * Builds the pipeline's event and user-property records and hands them to the back-end's two send
 * methods. An event has its keys cleaned, is counted, receives the pipeline's keys, loses its null
 * entries and is then sent. A property change or a purchase first updates the back-end's own
 * record, then sends the full property record built from it and the device's record. The device's
 * record and the session id are shared by the back-ends of the process, while counts, play time
 * and purchase value belong to each back-end. Both records are saved to the cache as part of
 * building what is sent.
 */
#include "sdk/services/Cloud/Zentrics/ZentricsClient.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/util/Guid.h"
#include "platform/vendors/AdvertisingId.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/services/Cloud/Zentrics/Keys.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Cloud::Sdk {

namespace {

using Services::DevTools::Cache::DataCache;
using Services::DevTools::Cache::TIME_UNIT;
using Services::ExternalServices::Analytics::AnalyticsCenter;
using Services::ExternalServices::Analytics::AnalyticsParameters;
using Services::ExternalServices::Analytics::AnalyticsValue;

// What the class keeps for the process: the device's record and the session id.
struct ClientProcess {
    // Null until first use. That null state is what makes RetrieveCommonDataStore load the record
    // and count a session, so clearing it counts another one.
    CommonZentricsDataStoreRef commonDataStore;
    std::string sessionId;
};
using ClientState = Tools::ProcessState<ClientProcess>;

template <class T>
void Cache(std::string_view key, const Libs::JSON::JSONRef<T>& record) {
    // Never expires; gone with the player's other data on log-out.
    DataCache::CacheOne<T>(key, record, -1, TIME_UNIT::Milliseconds, false);
}

std::string Custom(std::string_view key) {
    std::string custom(Keys::CUSTOM_PREFIX);
    custom.append(key);
    return custom;
}

bool IsOneOf(std::string_view key, std::span<const std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Gives the entry under `from` the key `to`, keeping its place; a value already under `to` is
// replaced (and that entry goes).
void Rename(AnalyticsParameters& parameters, const std::string& from, const std::string& to) {
    AnalyticsParameters renamed;
    // The parameters are rebuilt rather than edited, so the moved entry stays at its old position.
    // With a=1, b=2, c=3, renaming a to c gives c=1, b=2: the old c is skipped and its value is
    // lost. A missing source key or an unchanged name leaves everything as it was.
    const AnalyticsValue* moved = parameters.Find(from);
    if (moved == nullptr || from == to) {
        return;
    }
    const AnalyticsValue value = *moved;
    for (const auto& [key, entry] : parameters) {
        if (key == to) {
            continue;
        }
        if (key == from) {
            renamed.Set(to, value);
        } else {
            renamed.Set(key, entry);
        }
    }
    parameters = std::move(renamed);
}

// Runs after the pipeline's keys are set, so an unknown field such as the application slug is
// absent from the record instead of being sent as null.
void RemoveNulls(AnalyticsParameters& parameters) {
    AnalyticsParameters kept;
    for (const auto& [key, value] : parameters) {
        if (!value.IsNull()) {
            kept.Set(key, value);
        }
    }
    parameters = std::move(kept);
}

AnalyticsValue TextOrNull(const std::optional<std::string>& text) {
    return text ? AnalyticsValue(*text) : AnalyticsValue();
}

// Whole seconds, truncated, as a 32-bit integer.
int WholeSeconds(double seconds) {
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // times. A value of 12.9 gives 12.
    if (!(seconds > 0.0)) {
        return 0;
    }
    // Clamped before the cast, since converting a double too large for int is undefined.
    return seconds >= static_cast<double>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(seconds);
}

// The platform's answer to the advertising-identifier request, kept in the device's record. The
// identifier itself is never written to the log.
void OnAdvertisingId(const CommonZentricsDataStoreRef& record,
                     const Platform::AdvertisingIdAnswer& answer) {
    // No identifier (an empty one) is left out of the records.
    record->idfa = answer.advertisingId.empty() ? std::nullopt
                                                : std::optional<std::string>(answer.advertisingId);
    std::string line = "advertisingId: tracking ";
    line += answer.trackingEnabled ? "True" : "False";
    if (!answer.error.empty()) {
        line += " " + answer.error;
    }
    Engine::Debug::Log(line);
    // The answer may belong to a record that a process reset has since dropped. Only the current
    // record is written, so a late answer cannot replace the newer one in the cache.
    if (ClientState::Get().commonDataStore.get() == record.get()) {
        Cache(ZentricsClient::COMMON_DATASTORE, record);
    }
}

// RetrieveCommonDataStore: the device's record, loaded (or created) once per process and counted
// as one more session.
const CommonZentricsDataStoreRef& RetrieveCommonDataStore() {
    auto& state = ClientState::Get();
    if (state.commonDataStore) {
        return state.commonDataStore;
    }
    CommonZentricsDataStoreRef record =
        DataCache::GetOne<CommonZentricsDataStore>(ZentricsClient::COMMON_DATASTORE);
    // Remembered now because the record is non-null from here on, and the identifier is requested
    // only for a new record.
    const bool created = !record;
    if (created) {
        record = CommonZentricsDataStoreRef(std::make_shared<CommonZentricsDataStore>());
        record->userId = Engine::NewGuid(Engine::GuidFormat::Digits);
        const std::string now = ZentricsClient::GetCurrentUtcDateTime();
        record->installDate = now;
        record->currentSessionDate = now;
    }
    // Must come before the identifier request: if the answer arrives during that call,
    // OnAdvertisingId compares its record with this one and would otherwise not store it.
    state.commonDataStore = record;
    if (created) {
        Platform::Vendors::AdvertisingId().RequestAdvertisingIdentifier(
            [record](const Platform::AdvertisingIdAnswer& answer) {
                OnAdvertisingId(record, answer);
            });
    }
    record->nb_sessions += 1;
    // The order matters: the previous start has to be copied before the current one is
    // overwritten. On a first run the previous start is the creation time set above, so the last
    // session date equals the install date.
    record->lastSessionDate = record->currentSessionDate;
    record->currentSessionDate = ZentricsClient::GetCurrentUtcDateTime();
    Cache(ZentricsClient::COMMON_DATASTORE, record);
    return state.commonDataStore;
}

// The class start: the device's record and the session id, once per process.
ClientProcess& ClassStart() {
    auto& state = ClientState::Get();
    // An empty id marks a process that has not started yet. Later calls keep the id, so events
    // sent between two resets share one session.
    if (state.sessionId.empty()) {
        state.sessionId = Engine::NewGuid(Engine::GuidFormat::Digits);
    }
    (void)RetrieveCommonDataStore();
    return state;
}

}  // namespace

// Only the shared state is prepared here. The back-end's own record needs DATASTORE(), which is
// pure virtual in this class and cannot be called during construction, so Store() loads it later.
ZentricsClient::ZentricsClient() {
    (void)ClassStart();
}

const CommonZentricsDataStoreRef& ZentricsClient::commonDataStore() {
    // Goes through the class start on each call, so a caller gets a record even right after the
    // process state was reset.
    return ClassStart().commonDataStore;
}

const std::string& ZentricsClient::sessionId() {
    return ClassStart().sessionId;
}

std::string ZentricsClient::GetCurrentUtcDateTime() {
    using namespace std::chrono;
    // Floored to whole seconds, then split into the day and the time left within it: 3661 seconds
    // after midnight prints as 01:01:01.
    const auto now = floor<seconds>(Engine::Time::UtcNow());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{now - day};
    std::array<char, 32> text{};
    const int length = std::snprintf(
        text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()));
    // snprintf returns a negative number on failure, which becomes an empty text here.
    return std::string(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}

void ZentricsClient::Init() {
    // This method reads the flag but does not set it. The derived Init sets it after this call
    // returns, so setting it earlier would skip the whole set-up.
    if (_isReady) {
        return;
    }
    RetrieveAppSlug();
    (void)Store();
    // Sends the whole user-property record once this back-end is ready.
    AnalyticsCenter::SetUserProperty("init", std::optional<std::string>(), {provider()});
}

void ZentricsClient::RetrieveAppSlug() {
    // A slug already in the cached record is kept and no request is made.
    if (commonDataStore()->appSlug) {
        return;
    }
    const PROVIDERS self = provider();
    // The callback captures the provider's value and not the client, so it does not depend on this
    // object still existing when the answer comes.
    Services::GamingCloud::ApplicationController::GetSelectedApplication(true).Done(
        [self](const Services::GamingCloud::ApplicationRef& application) {
            auto& state = ClientState::Get();
            // The device's record is null here if the process state was reset while the request
            // was running; the answer is then dropped.
            if (!application || !application->Slug || !state.commonDataStore) {
                return;
            }
            state.commonDataStore->appSlug = application->Slug;
            Cache(COMMON_DATASTORE, state.commonDataStore);
            // Requests the property record again, since one built before this answer had no slug.
            AnalyticsCenter::SetUserProperty("init", std::optional<std::string>(), {self});
        },
        // Without an application the records go without "app_slug".
        [](const std::exception_ptr&) {});
}

std::string ZentricsClient::CheckForEventLockedKeysAndFormat(std::string_view eventName,
                                                             AnalyticsParameters& parameters) {
    std::string finalName(eventName);
    // Done for every event name, before the purchase check. A caller's "value" parameter becomes
    // "custom_value", which leaves the plain key to the pipeline.
    RenameForbiddenKeys(parameters, Keys::eventReservedKeys);
    if (eventName == Keys::TRANSAC_EVENT_NAME) {
        // A "purchase" event that has "product_id" but lacks "quantity" is sent as
        // "custom_purchase" with "custom_product_id", so the plain name stands only for events
        // with all five keys.
        if (!CompleteTransactionPayload(parameters)) {
            finalName = Custom(Keys::TRANSAC_EVENT_NAME);
            RenameForbiddenKeys(parameters, Keys::transacReservedKeys);
        }
    } else if (SomeKeysAreReservedToTransac(parameters)) {
        RenameForbiddenKeys(parameters, Keys::transacReservedKeys);
    }
    ReformatInvalidKeys(parameters);
    return finalName;
}

void ZentricsClient::RenameForbiddenKeys(AnalyticsParameters& parameters,
                                         std::span<const std::string_view> reservedKeys) {
    for (const std::string& key : parameters.Keys()) {
        if (IsOneOf(key, reservedKeys)) {
            Rename(parameters, key, Custom(key));
        }
    }
}

bool ZentricsClient::CompleteTransactionPayload(const AnalyticsParameters& parameters) {
    // Tests only that the keys are present; the types and contents of their values are not
    // checked.
    return std::all_of(Keys::transacReservedKeys.begin(), Keys::transacReservedKeys.end(),
                       [&parameters](std::string_view key) { return parameters.ContainsKey(key); });
}

bool ZentricsClient::SomeKeysAreReservedToTransac(const AnalyticsParameters& parameters) {
    return !CompleteTransactionPayload(parameters);
}

void ZentricsClient::ReformatInvalidKeys(AnalyticsParameters& parameters) {
    for (const std::string& key : parameters.Keys()) {
        if (key.find(' ') == std::string::npos) {
            continue;
        }
        // Each space is replaced singly, so two spaces in a row give two underscores. Tabs and
        // other characters are left alone.
        std::string formatted = key;
        std::replace(formatted.begin(), formatted.end(), ' ', '_');
        Rename(parameters, key, formatted);
    }
}

std::string ZentricsClient::RenameUserPropForbiddenKey(const std::string& name) {
    // Names that are not reserved are returned unchanged and without a warning.
    if (!IsOneOf(name, Keys::userPropReservedKeys)) {
        return name;
    }
    const std::string renamed = Custom(name);
    Engine::Debug::LogWarning("The key \"" + name +
                              "\" can't be used for an user property, it will be renamed \"" +
                              renamed + "\".");
    return renamed;
}

void ZentricsClient::SendEvent(const std::string& key, float value,
                               AnalyticsParameters parameters) {
    // The caller's keys have to be moved before the pipeline's are added; in the other order the
    // pipeline's own "date" or "user_id" would be renamed. The final name is also the one counted,
    // so an incomplete purchase raises the count of "custom_purchase".
    const std::string finalName = CheckForEventLockedKeysAndFormat(key, parameters);
    updateEventPayloadWithMandatoryParameters(finalName, parameters);
    RemoveNulls(parameters);
    SendFinalEvent(EventTuple{finalName, value, std::move(parameters)});
}

void ZentricsClient::updateEventPayloadWithMandatoryParameters(const std::string& eventName,
                                                               AnalyticsParameters& payload) {
    // A name not seen before starts at 0 in the map and is raised before use, so its first event
    // carries 1. The count continues across processes because the record is cached.
    const int occurrence = ++Store().eventOccurences[eventName];
    const auto& common = commonDataStore();
    payload.Set(Keys::DATE, GetCurrentUtcDateTime());
    payload.Set(Keys::APP_SLUG, TextOrNull(common->appSlug));
    payload.Set(Keys::PLATFORM, PLATFORM_NAME);
    payload.Set(Keys::USER_ID, TextOrNull(common->userId));
    payload.Set(Keys::SESSION_ID, sessionId());
    payload.Set(Keys::SESSION_NB, common->nb_sessions);
    payload.Set(Keys::EVENT_OCC, occurrence);
    // Session time covers this process alone, and the total adds earlier ones. With 300 seconds
    // stored and 42.7 seconds since start, the two values are 42 and 342.
    payload.Set(Keys::SESSION_PLAY_TIME,
                WholeSeconds(Engine::Time::realtimeSinceStartupAsDouble()));
    payload.Set(Keys::TOTAL_PLAY_TIME, WholeSeconds(UpdateTotalPlayTime()));
    // Saved before the event is handed over, so the count stays raised whatever happens to the
    // sending.
    SaveDataStoreState();
}

void ZentricsClient::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                     int quantity, double unitPrice,
                                     const std::optional<std::string>& transactionId,
                                     const std::optional<std::string>& receipt,
                                     const std::optional<std::string>& signature) {
    // The receipt and the signature stay on the device.
    (void)receipt;
    (void)signature;
    AnalyticsParameters parameters;
    parameters.Set(Keys::PROD_ID, productId);
    parameters.Set(Keys::CURR_CODE, currencyCode);
    parameters.Set(Keys::QTY, quantity);
    parameters.Set(Keys::U_PRICE, unitPrice);
    parameters.Set(Keys::TRANSAC_ID, TextOrNull(transactionId));
    // The amount travels in the quantity and unit price parameters, and the event's own value is
    // 0. With all five keys set above, the event takes the same path as one sent by a caller.
    SendEvent(std::string(Keys::TRANSAC_EVENT_NAME), 0.0F, std::move(parameters));
    // Added before the property record is built, so that record already includes this purchase:
    // 10.00 plus 3 at 1.99 gives 15.97. Building it also saves the new sum to the cache.
    Store().ltv_iap += static_cast<double>(quantity) * unitPrice;
    SendAllUserProperties(GenerateUserPropPayload());
}

void ZentricsClient::SetUserProperty(const std::string& name, int value) {
    AddUserPropToGenericPayload(name, value);
}

void ZentricsClient::SetUserProperty(const std::string& name, float value) {
    AddUserPropToGenericPayload(name, value);
}

void ZentricsClient::SetUserProperty(const std::string& name,
                                     const std::optional<std::string>& value) {
    // An absent text becomes a null value, which removes the property instead of storing an empty
    // text.
    AddUserPropToGenericPayload(name, TextOrNull(value));
}

void ZentricsClient::SetUserProperty(const std::string& name, bool value) {
    AddUserPropToGenericPayload(name, value);
}

void ZentricsClient::AddUserPropToGenericPayload(const std::string& name, AnalyticsValue value) {
    // Setting and clearing use the same renamed key, so a null for "country" removes
    // "custom_country" and leaves the device's own country alone.
    const std::string stored = RenameUserPropForbiddenKey(name);
    if (value.IsNull()) {
        // A null value is never sent: it clears what was set.
        Store().userProperties.Remove(stored);
    } else {
        Store().userProperties.Set(stored, std::move(value));
    }
    // Runs for a null value too. That is how the "init" request works: it removes a property of
    // that name, if there is one, and still sends the whole record.
    SendAllUserProperties(GenerateUserPropPayload());
}

CloudProperties ZentricsClient::GenerateUserPropPayload() {
    // A reference to the live record, not a copy, so the play-time update below changes the same
    // object that is saved at the end.
    const SpecificZentricsDataStore& specific = Store();
    const auto& common = commonDataStore();
    CloudProperties record;
    record.Set(Keys::USER_ID, TextOrNull(common->userId));
    record.Set(Keys::APP_SLUG, TextOrNull(common->appSlug));
    record.Set(Keys::PLATFORM, PLATFORM_NAME);
    record.Set(Keys::IDFA, TextOrNull(common->idfa));
    record.Set(Keys::ADID, TextOrNull(common->adid));
    record.Set(Keys::COUNTRY, TextOrNull(common->country));
    record.Set(Keys::GENDER, TextOrNull(common->gender));
    record.Set(Keys::NB_SESSIONS, common->nb_sessions);
    record.Set(Keys::TOTAL_PLAY_TIME, WholeSeconds(UpdateTotalPlayTime()));
    record.Set(Keys::LTV_IAP, specific.ltv_iap);
    record.Set(Keys::LAST_SESSION_DATE, TextOrNull(common->lastSessionDate));
    record.Set(Keys::INSTALL_DATE, TextOrNull(common->installDate));
    for (const auto& [name, value] : specific.userProperties) {
        // Reserved names were moved to "custom_" names when stored, so nothing collides.
        record.TryAdd(name, value);
    }
    RemoveNulls(record);
    // Also stores what the callers changed just before, namely the property set or cleared and the
    // purchase sum, so they need no save of their own.
    SaveDataStoreState();
    return record;
}

float ZentricsClient::GetAndUpdateTotalPlayTime() {
    const float total = UpdateTotalPlayTime();
    SaveDataStoreState();
    return total;
}

float ZentricsClient::UpdateTotalPlayTime() {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // Only the time since the last update is added: calls at 10 and 25 seconds add 10 and then 15.
    // The first call in a process counts from its start because the previous time begins at 0. A
    // clock that goes back adds nothing.
    Store().totalPlayTime += static_cast<float>(std::max(0.0, now - _previousSessionTime));
    // Has to follow the addition on every update; otherwise the same stretch of time would be
    // counted again.
    _previousSessionTime = now;
    return Store().totalPlayTime;
}

SpecificZentricsDataStore& ZentricsClient::Store() {
    // The cache is read only while no record is held. Later calls return the same object, so
    // changes made through the reference are seen by the next caller and by the save.
    if (!dataStore_) {
        dataStore_ = DataCache::GetOne<SpecificZentricsDataStore>(DATASTORE());
    }
    if (!dataStore_) {
        dataStore_ = SpecificZentricsDataStoreRef(std::make_shared<SpecificZentricsDataStore>());
        dataStore_->Init(Libs::JSON::JSONObjectRef());
    }
    return *dataStore_;
}

void ZentricsClient::SaveDataStoreState() {
    // The back-end's record may not be loaded yet, in which case only the device's record is
    // written.
    if (dataStore_) {
        Cache(DATASTORE(), dataStore_);
    }
    Cache(COMMON_DATASTORE, commonDataStore());
}

}  // namespace Vorlin::Cloud::Sdk
