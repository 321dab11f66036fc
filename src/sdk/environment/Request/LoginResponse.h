#pragma once
// LoginResponse: the reply of account calls, an APIResponse with the account's "mergeFrom" and
// "new_user" read from its data.
#include <string>

#include "sdk/environment/Request/APIResponse.h"

namespace Vorlin::Services::DevTools::Request {

class LoginResponse;
using LoginResponseRef = Libs::JSON::JSONRef<LoginResponse>;

class LoginResponse : public APIResponse {
  public:
    LoginResponse() = default;
    // A copy of the response (through its JSON form), then "mergeFrom" and "new_user" of its
    // data. A null response gives a copy of SuccessResponse.
    explicit LoginResponse(const APIResponseRef& response);

    // Built once, from SuccessResponse and FailResponse; the start-up resolves with these.
    [[nodiscard]] static const LoginResponseRef& ValidResponse();
    [[nodiscard]] static const LoginResponseRef& InvalidResponse();

    std::string MergeFrom;
    bool IsNewUser = false;
};

}  // namespace Vorlin::Services::DevTools::Request
