/*
 * Builds the exception from a given code and text, or from one error object of a reply, where both
 * helpers check for null themselves because each initialiser reads the object separately.
 */
#include "sdk/environment/Request/VorlinError.h"

namespace Vorlin::Services::DevTools::Request {

namespace {

std::string MessageOf(const Libs::JSON::JSONObjectRef& json) {
    return json ? json["message"].ToText() : std::string();
}

ERROR_STATUS CodeOf(const Libs::JSON::JSONObjectRef& json) {
    return static_cast<ERROR_STATUS>(json ? json["code"].ToInt() : 0);
}

}  // namespace

VorlinError::VorlinError(ERROR_STATUS code, const std::string& message)
    : std::runtime_error(message), m_Code(code) {}

VorlinError::VorlinError(const Libs::JSON::JSONObjectRef& json)
    : std::runtime_error(MessageOf(json)), m_Code(CodeOf(json)) {}

}  // namespace Vorlin::Services::DevTools::Request
