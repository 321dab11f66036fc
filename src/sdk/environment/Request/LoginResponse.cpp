/*
 * Extends a plain response with two account fields: the envelope is copied through ToJSON and
 * Init, and the fields are then read from the source's payload.
 */
#include "sdk/environment/Request/LoginResponse.h"

namespace Vorlin::Services::DevTools::Request {

LoginResponse::LoginResponse(const APIResponseRef& response) {
    if (!response) {
        return;
    }
    LoginResponse::Init(response->ToJSON());
    // The payload is null when the reply's "data" was not an object; MergeFrom then stays empty
    // and IsNewUser false.
    if (response->Data) {
        MergeFrom = response->Data["mergeFrom"].ToText();
        IsNewUser = response->Data["new_user"].ToBool();
    }
}

const LoginResponseRef& LoginResponse::ValidResponse() {
    static const LoginResponseRef response =
        std::make_shared<LoginResponse>(APIResponse::SuccessResponse());
    return response;
}

const LoginResponseRef& LoginResponse::InvalidResponse() {
    static const LoginResponseRef response =
        std::make_shared<LoginResponse>(APIResponse::FailResponse());
    return response;
}

}  // namespace Vorlin::Services::DevTools::Request
