#pragma once
// KinesisFirehoseWrapper: carries the records of the cloud-stream back-end to two delivery
// streams, events gathered in one batch per window, user-property records one at a time.
// Fire-and-forget: nothing is returned to the caller and failures are only logged.
#include "sdk/services/Cloud/CloudRecord.h"

namespace Vorlin::Cloud::Sdk::Amazon {

class KinesisFirehoseWrapper {
  public:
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
};

}  // namespace Vorlin::Cloud::Sdk::Amazon
