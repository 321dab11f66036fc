#include "sdk/services/Cloud/Amazon/KinesisFirehoseWrapper.h"

namespace Vorlin::Cloud::Sdk::Amazon {

void KinesisFirehoseWrapper::Init() {}

bool KinesisFirehoseWrapper::IsReady() {
    return false;
}

void KinesisFirehoseWrapper::SendEvent(EventTuple eventTuple) {
    (void)eventTuple;
}

void KinesisFirehoseWrapper::FlushBatching() {}

void KinesisFirehoseWrapper::SetUserProperty(CloudProperties properties) {
    (void)properties;
}

}  // namespace Vorlin::Cloud::Sdk::Amazon
