/*
 * Builds request values and checks their headers before anything is sent. The factories fix the
 * method and the kind of body together; SetRequestHeader then keeps one entry per name, which
 * GetRequestHeader relies on when it returns the first match.
 */
#include "platform/engine/web/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/engine/util/AsciiText.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/web/WebTransport.h"

namespace Engine {
namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values other than EOF.
bool TokenCharacter(unsigned char c) {
    static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
    return std::isalnum(c) != 0 || kExtra.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
    return HttpRequest("GET", std::move(url), std::monostate{});
}

HttpRequest HttpRequest::Post(std::string url, WebForm form) {
    return HttpRequest("POST", std::move(url), std::move(form));
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    return HttpRequest("POST", std::move(url), RawBody{std::move(body), std::move(contentType)});
}

void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    // all_of is true for an empty range, so the empty name needs its own test.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return TokenCharacter(static_cast<unsigned char>(c));
        })) {
        throw std::invalid_argument("Invalid request header name: \"" + std::string(name) + "\"");
    }
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it. A line break in a value would otherwise start a new header line.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("Invalid value for the request header " + std::string(name));
    }
    if (AsciiEqualsIgnoringCase(name, "Content-Length") ||
        AsciiEqualsIgnoringCase(name, "Transfer-Encoding")) {
        throw std::invalid_argument("The request header " + std::string(name) +
                                    " is set by the transport");
    }
    for (auto& [header, current] : headers_) {
        if (AsciiEqualsIgnoringCase(header, name)) {
            // Only the value changes: setting "accept" after "Accept" keeps the first spelling and
            // position.
            current = std::string(value);
            return;
        }
    }
    headers_.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> HttpRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [header, value] : headers_) {
        if (AsciiEqualsIgnoringCase(header, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::shared_ptr<HttpOperation> HttpRequest::Send() const {
    return WebTransport::Send(Runtime::Require(), *this);
}

}  // namespace Engine
