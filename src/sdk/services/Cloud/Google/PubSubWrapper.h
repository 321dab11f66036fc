#pragma once
// PubSubWrapper: carries the records of the publish/subscribe back-end to two topics, one
// publish request per record, authorised with an access token it obtains and renews itself.
// Its readiness (a token is held) is that back-end's readiness.
#include <vector>

#include "sdk/services/Cloud/CloudRecord.h"

namespace Vorlin::Cloud::Sdk::Google {

class PubSubWrapper {
  public:
    // Creates the uploader once and starts its token set-up.
    static void Init();
    // Whether a token is held; asking may start a new set-up.
    [[nodiscard]] static bool IsReady();
    // Publishes one event to the event topic.
    static void SendEvent(EventTuple eventTuple);
    // Publishes the events as one request to the event topic.
    static void SendEvents(std::vector<EventTuple> events);
    // Publishes one user-property record to the user-property topic.
    static void SetUserProperty(CloudProperties properties);
};

}  // namespace Vorlin::Cloud::Sdk::Google
