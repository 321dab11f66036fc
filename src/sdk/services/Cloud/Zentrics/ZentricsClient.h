#pragma once
// ZentricsClient: the device side of the maker's own event pipeline, one analytics provider per
// back-end (AmazonZentrics for AWS, GoogleZentrics for GCP). It turns each event of the analytics
// front into a flat record with the pipeline's keys (user, session, play time, occurrence count,
// date), moves a caller's parameters off those keys ("custom_" + key), counts per back-end in the
// cache, and sends the whole user-property record whenever a property changes or a purchase is
// made. A back-end says only how finished records leave the device.
//
//   class MyBackEnd : public ZentricsClient { ... SendFinalEvent / SendAllUserProperties ... };
//   AnalyticsCenter::RegisterProviderFactory(PROVIDERS::AWS, [] { return std::make_unique<...>();
//   });
//
// The device's record (CommonZentricsDataStore) and the session id are made on the first use of
// the class, once per process (the process-wide reset forgets them, as a new process would).
// Main thread only.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/IAnalyticsProvider.h"
#include "sdk/services/Cloud/CloudRecord.h"
#include "sdk/services/Cloud/Zentrics/CommonZentricsDataStore.h"
#include "sdk/services/Cloud/Zentrics/SpecificZentricsDataStore.h"

namespace Vorlin::Cloud::Sdk {

class ZentricsClient : public Services::ExternalServices::Analytics::IAnalyticsProvider {
  public:
    using PROVIDERS = Services::ExternalServices::Analytics::PROVIDERS;
    using AnalyticsParameters = Services::ExternalServices::Analytics::AnalyticsParameters;
    using AnalyticsValue = Services::ExternalServices::Analytics::AnalyticsValue;

    static constexpr const char* COMMON_DATASTORE = "CommonZentricsDataStore";
    static constexpr const char* PLATFORM_NAME = "android";

    ZentricsClient();

    // The client's set-up; each back-end's Init runs it.
    void Init() override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
    void SetUserProperty(const std::string& name, int value) override;
    void SetUserProperty(const std::string& name, float value) override;
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override;
    void SetUserProperty(const std::string& name, bool value) override;

    [[nodiscard]] virtual PROVIDERS provider() const = 0;
    [[nodiscard]] virtual std::string Name() const = 0;
    // The cache key of this back-end's own record.
    [[nodiscard]] virtual std::string DATASTORE() const = 0;

    // The device's record (loaded, and counted as one more process, on first use) and this
    // process's session id (32 lower-case hexadecimal digits).
    [[nodiscard]] static const CommonZentricsDataStoreRef& commonDataStore();
    [[nodiscard]] static const std::string& sessionId();
    // This back-end's own record; null before set-up.
    [[nodiscard]] const SpecificZentricsDataStoreRef& dataStore() const { return dataStore_; }

    // Now on the engine's UTC wall clock as "yyyy-MM-ddTHH:mm:ssZ".
    [[nodiscard]] static std::string GetCurrentUtcDateTime();

    // --- the record building, in its steps ---
    // Moves the parameters off the reserved keys and blanks out of the keys; returns the final
    // event name ("purchase" without its five keys becomes "custom_purchase").
    [[nodiscard]] static std::string CheckForEventLockedKeysAndFormat(
        std::string_view eventName, AnalyticsParameters& parameters);
    // Every parameter under one of the keys goes to "custom_" + key (replacing what was there).
    static void RenameForbiddenKeys(AnalyticsParameters& parameters,
                                    std::span<const std::string_view> reservedKeys);
    // Whether the parameters hold all five purchase keys.
    [[nodiscard]] static bool CompleteTransactionPayload(const AnalyticsParameters& parameters);
    // Whether at least one of them is missing (the negation of the above).
    [[nodiscard]] static bool SomeKeysAreReservedToTransac(const AnalyticsParameters& parameters);
    // Every blank in a key becomes "_" (replacing what was there under the new key).
    static void ReformatInvalidKeys(AnalyticsParameters& parameters);
    // The user-property name to store: "custom_" + a reserved name, with a warning.
    [[nodiscard]] static std::string RenameUserPropForbiddenKey(const std::string& name);

  protected:
    // Hands one finished event to the uploader.
    virtual void SendFinalEvent(EventTuple eventTuple) = 0;
    // Hands the whole user-property record to the uploader.
    virtual void SendAllUserProperties(CloudProperties userProp) = 0;

    // Set-up ran.
    bool _isReady = false;

  private:
    void RetrieveAppSlug();
    // Counts the event and adds the pipeline's keys, then stores both records.
    void updateEventPayloadWithMandatoryParameters(const std::string& eventName,
                                                   AnalyticsParameters& payload);
    [[nodiscard]] CloudProperties GenerateUserPropPayload();
    void AddUserPropToGenericPayload(const std::string& name, AnalyticsValue value);
    // This back-end's application run time over all processes, in seconds (then stored).
    float GetAndUpdateTotalPlayTime();
    // The same without storing, for steps that store right after.
    float UpdateTotalPlayTime();
    // This back-end's record: from the cache, else a new empty one.
    SpecificZentricsDataStore& Store();
    void SaveDataStoreState();

    SpecificZentricsDataStoreRef dataStore_;
    // Seconds of application run time at the last play-time update.
    double _previousSessionTime = 0.0;
};

}  // namespace Vorlin::Cloud::Sdk
