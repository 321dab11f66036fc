#include "sdk/environment/Request/RequestHandler.h"

#include <algorithm>
#include <stdexcept>

namespace Vorlin::Services::DevTools::Request {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

Platform::Promise<APIResponseRef> RequestHandler::Post(std::string_view, const JSONObjectRef&, bool,
                                                       const FormFileRef&) {
    return Platform::Promise<APIResponseRef>::Rejected(std::runtime_error("not ready"));
}

Platform::Promise<APIResponseRef> RequestHandler::PostAsAdmin(std::string_view,
                                                              const JSONObjectRef&, bool, bool,
                                                              const FormFileRef&,
                                                              std::optional<ENVIRONMENT>) {
    return Platform::Promise<APIResponseRef>::Rejected(std::runtime_error("not ready"));
}

Platform::Promise<RequestHandler::ResponsesByEnvironment> RequestHandler::PostAsAdminForStageProd(
    std::string_view, const JSONObjectRef&, bool, bool, const FormFileRef&) {
    return Platform::Promise<ResponsesByEnvironment>::Rejected(std::runtime_error("not ready"));
}

std::string RequestHandler::GetURL(std::string_view route, std::string_view prodServerURL,
                                   std::string_view appSlug) {
    return std::string(prodServerURL) + "/" + std::string(appSlug.empty() ? "api" : appSlug) +
           std::string(route);
}

void RequestHandler::AddParameters(const JSONObjectRef&, std::string_view) {}

void RequestHandler::AddAdminParameters(const JSONObjectRef&, std::optional<ENVIRONMENT>) {}

const std::vector<std::string>& RequestHandler::FixedParameterKeys() {
    static const std::vector<std::string> keys{"deviceId", "app_version", "language",  "device",
                                               "id",       "token",       "signature", "timestamp"};
    return keys;
}

JSONObjectRef RequestHandler::WithoutFixedParameters(const JSONObjectRef& parameters) {
    auto copy = JSONObject::Create();
    if (!parameters) {
        return copy;
    }
    const auto& fixed = FixedParameterKeys();
    for (const auto& [key, value] : parameters->Members()) {
        if (std::find(fixed.begin(), fixed.end(), key) == fixed.end()) {
            copy->Set(key, value);
        }
    }
    return copy;
}

}  // namespace Vorlin::Services::DevTools::Request
