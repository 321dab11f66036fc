#pragma once
// Where the web transport may connect. Host names resolve only through this map, never through
// the system resolver, so the engine reaches loopback servers and nothing else.
//
// The default map knows "localhost" (127.0.0.1). Literal addresses need no entry: loopback ones
// (127.0.0.0/8 and ::1) are reached as written, every other literal address is refused like a
// name that is not in the map. Every entry leads to a loopback address, optionally on another
// port, so that a test can point a production host name at its own server.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class HostMap {
  public:
    // Where one request goes: a literal loopback address and a port.
    struct Endpoint {
        std::string address;  // "127.0.0.1", "::1" (IPv6 without brackets)
        int port = 0;
        bool operator==(const Endpoint&) const = default;
    };

    HostMap() { Reset(); }

    // Sends every request for the host name (whatever its letter case) to the loopback address;
    // port 0 keeps the port of the request's address. Replaces an earlier entry of the name.
    // Throws std::invalid_argument for a name that is not a plain host name, an address that
    // is not a literal loopback address, or a port outside 0..65535.
    void Map(std::string_view name, std::string_view address, int port = 0);
    // Returns whether the name had an entry.
    bool Unmap(std::string_view name);
    // Back to the default map.
    void Reset();

    // Where a request for host:port goes; none when the host may not be reached. The host may
    // be written as in an address ("[::1]" included).
    [[nodiscard]] std::optional<Endpoint> Resolve(std::string_view host, int port) const;

    // Whether the text is a literal IPv4 or IPv6 address (brackets allowed around IPv6).
    [[nodiscard]] static bool IsAddressLiteral(std::string_view host);
    // Whether the text is a literal address in 127.0.0.0/8 or ::1.
    [[nodiscard]] static bool IsLoopbackAddress(std::string_view host);

  private:
    std::map<std::string, Endpoint, std::less<>> entries_;
};

}  // namespace Engine
