#include "sdk/environment/SDK/SDK.h"

#include <stdexcept>

namespace Vorlin {

Platform::Promise<SDK::LoginResponseRef> SDK::Init(bool, bool, bool) {
    return Platform::Promise<LoginResponseRef>::Rejected(std::runtime_error("not built yet"));
}
Platform::Promise<bool> SDK::InitServices() {
    return Platform::Promise<bool>::Rejected(std::runtime_error("not built yet"));
}
Platform::Promise<Libs::JSON::JSONNodeRef> SDK::Ping() {
    return Platform::Promise<Libs::JSON::JSONNodeRef>::Rejected(
        std::runtime_error("not built yet"));
}
void SDK::ClearCache() {}
void SDK::SetServiceStartup(ServiceStartup) {}
void SDK::Reset() {}

}  // namespace Vorlin
