#include "sdk/services/Cloud/Google/PubSubWrapper.h"

namespace Vorlin::Cloud::Sdk::Google {

void PubSubWrapper::Init() {}

bool PubSubWrapper::IsReady() {
    return false;
}

void PubSubWrapper::SendEvent(EventTuple eventTuple) {
    SendEvents({std::move(eventTuple)});
}

void PubSubWrapper::SendEvents(std::vector<EventTuple> events) {
    (void)events;
}

void PubSubWrapper::SetUserProperty(CloudProperties properties) {
    (void)properties;
}

}  // namespace Vorlin::Cloud::Sdk::Google
