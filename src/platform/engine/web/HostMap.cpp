/*
 * Decides which loopback endpoint, if any, a host name or literal address leads to. Map checks its
 * arguments and stores entries under lower-cased names; Resolve answers literal addresses by
 * itself and looks up the rest in those entries.
 */
#include "platform/engine/web/HostMap.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "platform/engine/util/AsciiText.h"

namespace Engine {
namespace {

// The size test keeps front() and back() off an empty view. The result points into the caller's
// text, so callers copy it into a string, which also gives inet_pton its terminating NUL.
std::string_view StripBrackets(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 253) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_';
    });
}

}  // namespace

bool HostMap::IsAddressLiteral(std::string_view host) {
    const std::string text(StripBrackets(host));
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

bool HostMap::IsLoopbackAddress(std::string_view host) {
    const std::string text(StripBrackets(host));
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

void HostMap::Map(std::string_view name, std::string_view address, int port) {
    if (!ValidName(name) || IsAddressLiteral(name)) {
        throw std::invalid_argument("Not a host name: \"" + std::string(name) + "\"");
    }
    if (!IsLoopbackAddress(address)) {
        throw std::invalid_argument("Not a loopback address: \"" + std::string(address) + "\"");
    }
    if (port < 0 || port > 65535) {
        throw std::invalid_argument("Not a port: " + std::to_string(port));
    }
    // Reached only after all checks, so a throw leaves the map unchanged.
    entries_.insert_or_assign(AsciiLower(name),
                              Endpoint{std::string(StripBrackets(address)), port});
}

bool HostMap::Unmap(std::string_view name) {
    const auto it = entries_.find(AsciiLower(name));
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

void HostMap::Reset() {
    entries_.clear();
    entries_.emplace("localhost", Endpoint{"127.0.0.1", 0});
}

std::optional<HostMap::Endpoint> HostMap::Resolve(std::string_view host, int port) const {
    if (IsAddressLiteral(host)) {
        if (!IsLoopbackAddress(host)) {
            return std::nullopt;
        }
        return Endpoint{std::string(StripBrackets(host)), port};
    }
    const auto it = entries_.find(AsciiLower(host));
    if (it == entries_.end()) {
        return std::nullopt;
    }
    // With an entry for port 8080, a request for port 443 goes to 8080; with entry port 0 it stays
    // on 443.
    return Endpoint{it->second.address, it->second.port != 0 ? it->second.port : port};
}

}  // namespace Engine
