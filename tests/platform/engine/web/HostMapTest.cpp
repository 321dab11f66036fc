/*
 * Checks the table that turns a host name and port into a loopback endpoint or into nothing. One
 * map is carried through the whole first test, so its later expectations depend on the entries
 * added and removed before them. The second test offers entries that must be refused and then
 * looks for traces of them.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/web/HostMap.h"

namespace {

using Engine::HostMap;
using Endpoint = HostMap::Endpoint;

TEST(HostMapTest, ResolvesOnlyMappedNamesAndLoopbackLiterals) {
    HostMap hosts;
    // A mapped port replaces the one asked for: port 443 on this name resolves to 8443. The next
    // entry gives no port, so there 443 stays 443.
    hosts.Map("backend.dunmere.test", "127.0.0.2", 8443);
    hosts.Map("cdn.dunmere.test", "::1");
    struct Case {
        std::string host;
        int port;
        std::optional<Endpoint> expected;
    };
    const std::vector<Case> cases = {
        {"localhost", 8080, Endpoint{"127.0.0.1", 8080}},
        {"LocalHost", 80, Endpoint{"127.0.0.1", 80}},
        {"127.0.0.1", 80, Endpoint{"127.0.0.1", 80}},
        {"127.255.0.9", 81, Endpoint{"127.255.0.9", 81}},
        {"[::1]", 443, Endpoint{"::1", 443}},
        {"backend.dunmere.test", 443, Endpoint{"127.0.0.2", 8443}},
        {"BACKEND.dunmere.test", 80, Endpoint{"127.0.0.2", 8443}},
        {"cdn.dunmere.test", 443, Endpoint{"::1", 443}},
        {"dunmere.test", 80, std::nullopt},
        {"x.backend.dunmere.test", 80, std::nullopt},
        {"128.0.0.1", 80, std::nullopt},
        {"10.0.0.1", 80, std::nullopt},
        {"0.0.0.0", 80, std::nullopt},
        {"[::]", 80, std::nullopt},
        {"[::ffff:127.0.0.1]", 80, std::nullopt},
        {"[fe80::1]", 80, std::nullopt},
        {"", 80, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hosts.Resolve(c.host, c.port), c.expected) << c.host;
    }

    EXPECT_TRUE(hosts.Unmap("Backend.Dunmere.Test"));
    EXPECT_FALSE(hosts.Unmap("backend.dunmere.test"));
    EXPECT_EQ(hosts.Resolve("backend.dunmere.test", 443), std::nullopt);
    // The built-in localhost entry can be removed like a mapped one; Reset brings it back and
    // drops cdn, which was still mapped.
    hosts.Unmap("localhost");
    EXPECT_EQ(hosts.Resolve("localhost", 80), std::nullopt);
    hosts.Reset();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(hosts.Resolve("localhost", 80), (Endpoint{"127.0.0.1", 80}));
    EXPECT_EQ(hosts.Resolve("cdn.dunmere.test", 80), std::nullopt);
}

TEST(HostMapTest, RefusesEntriesThatWouldLeaveLoopback) {
    HostMap hosts;
    struct Case {
        std::string name;
        std::string address;
        int port;
    };
    const std::vector<Case> refused = {
        {"api.test", "10.0.0.1", 0},
        {"api.test", "example.com", 0},
        {"api.test", "", 0},
        {"api.test", "127.0.0.1:80", 0},
        {"api.test", "127.0.0.1", 70000},
        {"api.test", "127.0.0.1", -1},
        {"10.0.0.1", "127.0.0.1", 0},
        {"[::1]", "127.0.0.1", 0},
        {"api.test:80", "127.0.0.1", 0},
        {"", "127.0.0.1", 0},
        {"api test", "127.0.0.1", 0},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(hosts.Map(c.name, c.address, c.port), std::invalid_argument)
            << c.name << " -> " << c.address;
    }
    // A refused Map must leave no entry behind, even for a name that is itself valid.
    EXPECT_EQ(hosts.Resolve("api.test", 80), std::nullopt);
}

}  // namespace
