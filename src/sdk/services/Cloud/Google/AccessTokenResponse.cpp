/*
 * Tests the root and then the member before reading it, so text that does not parse, a missing
 * token, a token of another type and an empty one share one outcome.
 */
#include "sdk/services/Cloud/Google/AccessTokenResponse.h"

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Cloud::Sdk::Google {

std::optional<AccessTokenResponse> AccessTokenResponse::Parse(std::string_view json) {
    using Libs::JSON::JSONNode;
    const auto root = JSONNode::Parse(json);
    if (!root || !root->IsObject()) {
        return std::nullopt;
    }
    const auto token = root->Get("access_token");
    if (!token || !token->IsString() || token->Value().empty()) {
        return std::nullopt;
    }
    return AccessTokenResponse{token->Value()};
}

}  // namespace Vorlin::Cloud::Sdk::Google
