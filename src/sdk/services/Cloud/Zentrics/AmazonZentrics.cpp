/*
 * Connects the shared client logic to the Firehose wrapper: set-up starts both and registers a
 * flush on focus loss, after which finished records are handed straight to the wrapper.
 */
#include "sdk/services/Cloud/Zentrics/AmazonZentrics.h"

#include <utility>

#include "sdk/services/Cloud/Amazon/KinesisFirehoseWrapper.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace Vorlin::Cloud::Sdk::Amazon {

bool AmazonZentrics::IsReady() {
    return _isReady && KinesisFirehoseWrapper::IsReady();
}

// Differs from not ready: before Init both queries return false, afterwards exactly one of them is
// true, depending on the wrapper.
bool AmazonZentrics::IsUnusable() {
    return _isReady && !KinesisFirehoseWrapper::IsReady();
}

void AmazonZentrics::Init() {
    // Without this guard a second call would register another focus callback.
    if (_isReady) {
        return;
    }
    KinesisFirehoseWrapper::Init();
    ZentricsClient::Init();
    // The open batch would be lost if the process ended in the background.
    Tools::Runtime::MainThreadExecutor::ExecuteOnEachApplicationFocus([](bool focused) {
        if (!focused) {
            KinesisFirehoseWrapper::FlushBatching();
        }
    });
    _isReady = true;
}

void AmazonZentrics::SendFinalEvent(EventTuple eventTuple) {
    KinesisFirehoseWrapper::SendEvent(std::move(eventTuple));
}

void AmazonZentrics::SendAllUserProperties(CloudProperties userProp) {
    KinesisFirehoseWrapper::SetUserProperty(std::move(userProp));
}

}  // namespace Vorlin::Cloud::Sdk::Amazon
