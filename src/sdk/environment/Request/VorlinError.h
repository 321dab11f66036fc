#pragma once
// VorlinError: a failure reported by the backend (or refused on the device for the backend's
// reasons), with its ERROR_STATUS code.
//
//   throw VorlinError(ERROR_STATUS::NOT_LOGGED_IN, "You are not logged in.");
#include <stdexcept>
#include <string>

#include "sdk/environment/Request/ERROR_STATUS.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {

class VorlinError : public std::runtime_error {
  public:
    VorlinError(ERROR_STATUS code, const std::string& message);
    // One error of a reply: "message" (none when absent) and "code" (0 when absent). A null
    // object gives code 0 and no message.
    explicit VorlinError(const Libs::JSON::JSONObjectRef& json);

    [[nodiscard]] ERROR_STATUS Code() const { return m_Code; }

  private:
    ERROR_STATUS m_Code;
};

}  // namespace Vorlin::Services::DevTools::Request
