#include "sdk/environment/Loader/DataLoader.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "sdk/toolkit/Services/ServiceState.h"

namespace Vorlin::Services::DevTools {

using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONObjectRef;

namespace {

std::unique_ptr<Request::RequestsPool>& Pool() {
    static std::unique_ptr<Request::RequestsPool> pool;
    return pool;
}

}  // namespace

Request::RequestsPool& DataLoader::REQUESTS_POOL() {
    auto& pool = Pool();
    if (!pool) {
        static std::once_flag registered;
        std::call_once(registered, [] { Tools::RegisterServiceReset(&DataLoader::Reset); });
        pool = std::make_unique<Request::RequestsPool>();
    }
    return *pool;
}

void DataLoader::Reset() {
    Pool().reset();
}

bool DataLoader::MayGoOnline(const std::string& route, bool adminUse) {
    return adminUse || route.find("public") != std::string::npos;
}

Platform::Promise<bool> DataLoader::FlushRequestsPool(bool isSDKInit) {
    return REQUESTS_POOL().Flush(isSDKInit);
}

Platform::Promise<JSONArrayRef> DataLoader::GetInternetArray(const std::string& route,
                                                             const OptionalText&,
                                                             const JSONObjectRef&, bool, bool,
                                                             bool adminUse, bool, bool,
                                                             const FormFileRef&) {
    if (!MayGoOnline(route, adminUse)) {
        return Platform::Promise<JSONArrayRef>::Rejected(std::runtime_error(OFFLINE_SELECTED));
    }
    return Platform::Promise<JSONArrayRef>::Rejected(std::runtime_error("not ready"));
}

Platform::Promise<JSONObjectRef> DataLoader::GetInternetObject(const std::string& route,
                                                               const OptionalText&,
                                                               const JSONObjectRef&, bool,
                                                               bool adminUse, bool, bool,
                                                               const FormFileRef&) {
    if (!MayGoOnline(route, adminUse)) {
        return Platform::Promise<JSONObjectRef>::Rejected(std::runtime_error(SETUP_NO_INTERNET));
    }
    return Platform::Promise<JSONObjectRef>::Rejected(std::runtime_error("not ready"));
}

Platform::Promise<JSONArrayRef> DataLoader::GetJSONArray(const std::string&, const OptionalText&,
                                                         const JSONObjectRef&, const OptionalText&,
                                                         bool, const OptionalText&, bool, bool,
                                                         bool, bool, const FormFileRef&, int,
                                                         TIME_UNIT, OptionalEnvironment) {
    return Platform::Promise<JSONArrayRef>::Rejected(std::runtime_error("not ready"));
}

}  // namespace Vorlin::Services::DevTools
