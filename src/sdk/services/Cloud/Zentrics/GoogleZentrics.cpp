/*
 * Passes finished records to PubSubWrapper and answers both readiness questions from its state,
 * while the inherited client builds the records.
 */
#include "sdk/services/Cloud/Zentrics/GoogleZentrics.h"

#include <utility>

#include "sdk/services/Cloud/Google/PubSubWrapper.h"

namespace Vorlin::Cloud::Sdk::Google {

bool GoogleZentrics::IsReady() {
    return PubSubWrapper::IsReady();
}

bool GoogleZentrics::IsUnusable() {
    return !PubSubWrapper::IsConfigured();
}

void GoogleZentrics::Init() {
    if (_isReady) {
        return;
    }
    // The uploader is created first because the client set-up below already asks for a
    // user-property record to be sent.
    PubSubWrapper::Init();
    ZentricsClient::Init();
    // The set-up ran; readiness itself is the uploader's.
    _isReady = true;
}

void GoogleZentrics::SendFinalEvent(EventTuple eventTuple) {
    PubSubWrapper::SendEvent(std::move(eventTuple));
}

void GoogleZentrics::SendAllUserProperties(CloudProperties userProp) {
    PubSubWrapper::SetUserProperty(std::move(userProp));
}

}  // namespace Vorlin::Cloud::Sdk::Google
