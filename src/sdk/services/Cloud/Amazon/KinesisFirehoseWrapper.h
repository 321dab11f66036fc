#pragma once
// KinesisFirehoseWrapper: carries the records of the cloud-stream back-end to two delivery
// streams, events gathered in one batch per window, user-property records one at a time.
// Fire-and-forget: nothing is returned to the caller and failures are only logged.
//
// Settings (ServiceSettings): "firehose_access_key_id", "firehose_secret_access_key",
// "firehose_region", "firehose_endpoint" (all required: without one the wrapper stays not ready
// and logs one error naming what is missing) and "firehose_timeout_seconds" (optional, whole
// seconds per call). The batch window runs on the engine's real-time clock (the manual clock in
// tests) through a routine on the main-thread executor. Calls come from the main thread, where
// the answers complete too. The calls of one batch, and the user-property records, go one after
// the other, so that they arrive in order; records over the service's size limit are dropped
// with a warning, failures and per-record rejections are logged.
#include <cstddef>
#include <string>

#include "sdk/services/Cloud/CloudRecord.h"

namespace Vorlin::Cloud::Sdk::Amazon {

class KinesisFirehoseWrapper {
  public:
    static constexpr const char* DeliveryStreamNameEvents = "zentrics_user_events";
    static constexpr const char* DeliveryStreamNameUserProperties = "zentrics_user_properties";
    static constexpr double BatchWindowSeconds = 5.0;
    static constexpr int DefaultTimeoutSeconds = 10;

    KinesisFirehoseWrapper() = delete;

    // Creates the stream clients from the settings.
    static void Init();
    // Whether the clients exist (their settings were complete).
    [[nodiscard]] static bool IsReady();
    // Queues one event for the current batch window (opening one when none is open).
    static void SendEvent(EventTuple eventTuple);
    // Writes the pending batch now (the application is losing focus).
    static void FlushBatching();
    // Writes one user-property record.
    static void SetUserProperty(CloudProperties properties);

    // The record of one event: the JSON object of "name", "value" and then the parameters.
    [[nodiscard]] static std::string GenerateEventPayload(const EventTuple& eventTuple);
    // The record of a user-property dictionary: one JSON object.
    [[nodiscard]] static std::string GenerateUserPropertyPayload(const CloudProperties& properties);
    // Events waiting for the open window (for tests and diagnostics).
    [[nodiscard]] static std::size_t PendingCount();
};

}  // namespace Vorlin::Cloud::Sdk::Amazon
