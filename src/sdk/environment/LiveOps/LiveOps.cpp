#include "sdk/environment/LiveOps/LiveOps.h"

#include <stdexcept>

namespace Vorlin::Services::GamingCloud {

namespace {
template <class T>
Platform::Promise<T> NotYet() {
    return Platform::Promise<T>::Rejected(std::runtime_error("not built yet"));
}
}  // namespace

Platform::Promise<Libs::JSON::JSONObjectRef> LiveOps::GetAll() {
    return NotYet<Libs::JSON::JSONObjectRef>();
}
Platform::Promise<int> LiveOps::GetInt(const std::string&, int) {
    return NotYet<int>();
}
Platform::Promise<float> LiveOps::GetFloat(const std::string&, float) {
    return NotYet<float>();
}
Platform::Promise<bool> LiveOps::GetBool(const std::string&, bool) {
    return NotYet<bool>();
}
Platform::Promise<std::string> LiveOps::GetString(const std::string&, const std::string&) {
    return NotYet<std::string>();
}
Platform::Promise<Libs::JSON::JSONObjectRef> LiveOps::GetJsonObject(
    const std::string&, const Libs::JSON::JSONObjectRef&) {
    return NotYet<Libs::JSON::JSONObjectRef>();
}
Platform::Promise<Libs::JSON::JSONArrayRef> LiveOps::GetJsonArray(const std::string&,
                                                                  const Libs::JSON::JSONArrayRef&) {
    return NotYet<Libs::JSON::JSONArrayRef>();
}

}  // namespace Vorlin::Services::GamingCloud
