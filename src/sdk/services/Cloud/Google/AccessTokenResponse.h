#pragma once
// AccessTokenResponse: the part of an OAuth token endpoint's JSON reply the uploader uses, its
// "access_token". Other members are ignored.
#include <optional>
#include <string>
#include <string_view>

namespace Vorlin::Cloud::Sdk::Google {

struct AccessTokenResponse {
    std::string access_token;

    // The reply's token; nullopt when the text is not a JSON object or holds no non-empty
    // "access_token" text.
    [[nodiscard]] static std::optional<AccessTokenResponse> Parse(std::string_view json);
};

}  // namespace Vorlin::Cloud::Sdk::Google
