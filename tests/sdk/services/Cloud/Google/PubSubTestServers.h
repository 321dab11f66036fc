#pragma once
// Test stand-ins for the publish/subscribe uploader's world, made at run time: the service
// account's RSA key in PKCS#12 containers (current and legacy encryption), and two loopback
// HTTPS servers reached through the engine's host map under the hosts the settings name:
//   - the token endpoint: checks the JWT-bearer grant (the assertion's RS256 signature against
//     the account's public key, its header and claims) and answers a token, invalid_grant, 500,
//     a reply without a token, or a dropped connection;
//   - the publish endpoint: checks the bearer token and that every attribute is a text, records
//     what arrives in order and how many requests overlapped; can answer a status or stall.
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"

namespace PubSubTest {

constexpr const char* kOAuthHost = "oauth.pubsub.test";
constexpr const char* kPubSubHost = "api.pubsub.test";
constexpr const char* kClientEmail = "uploader@vorlin-api.test";
constexpr const char* kScope = "https://auth.pubsub.test/auth/pubsub";
constexpr const char* kPassword = "qwertyuiop";

// An RSA key pair with a self-signed certificate, written as PKCS#12 containers.
class ServiceAccount {
  public:
    ServiceAccount();
    ~ServiceAccount();
    ServiceAccount(const ServiceAccount&) = delete;
    ServiceAccount& operator=(const ServiceAccount&) = delete;
    // legacy: RC2 and triple DES with SHA-1 (containers made before OpenSSL 3); else AES-256.
    void WritePkcs12(const std::filesystem::path& file, const std::string& password,
                     bool legacy) const;
    // Whether the signature is the RS256 signature of the bytes by this account's key.
    [[nodiscard]] bool Verifies(const std::string& bytes, const std::string& signature) const;

  private:
    void* key_ = nullptr;
    void* certificate_ = nullptr;
};

enum class TokenAnswer { Token, InvalidGrant, ServerError, NoToken, Drop };

struct Arrival {
    std::string path;
    std::string authorization;
    // Each message's attributes (all texts, else the message is counted in nonTextAttributes).
    std::vector<std::map<std::string, std::string>> messages;
};

class Servers {
  public:
    // Serves with a certificate written under folder; maps the two hosts in the transport's
    // host map and makes it trust the certificate.
    Servers(const ServiceAccount& account, const std::filesystem::path& folder,
            Engine::WebTransport& transport);
    ~Servers();

    // What the token endpoint does with the next grants.
    void AnswerTokens(TokenAnswer answer);
    // The next publishes answer this status instead of 200 (0: back to 200).
    void AnswerPublishes(int status);
    // The next publish is held without a reply until Release (or the server stops).
    void StallNextPublish();
    void Release();

    // Grants that arrived, valid or not, and the assertions' errors (empty: all were valid).
    [[nodiscard]] int grants() const;
    [[nodiscard]] std::vector<std::string> grantErrors() const;
    // iat of the last valid assertion.
    [[nodiscard]] long long lastIssuedAt() const;
    [[nodiscard]] std::vector<Arrival> arrivals() const;
    // "token" and "publish" in the order the requests arrived.
    [[nodiscard]] std::vector<std::string> sequence() const;
    [[nodiscard]] int nonTextAttributes() const;
    [[nodiscard]] int maxConcurrent() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<TestHarness::LoopbackServer> token_;
    std::unique_ptr<TestHarness::LoopbackServer> publish_;
};

}  // namespace PubSubTest
