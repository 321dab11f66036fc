/*
 * Stands in for an OAuth token endpoint and a publish endpoint with two local TLS servers, and
 * makes the service account whose key signs the grants. The client's transport is mapped to the
 * servers by host name; a grant is checked against the account's key and answered with a numbered
 * token, which the publish handler then demands. Handler threads and the test share one State,
 * guarded by its mutex apart from the atomic in-flight counters and the gate. The account must
 * outlive the servers, which keep only a pointer to it.
 */
#include "sdk/services/Cloud/Google/PubSubTestServers.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "harness/TestCertificate.h"

namespace PubSubTest {
namespace {

EVP_PKEY* Key(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

// Turns base64url text into bytes: the two URL letters are mapped back and the stripped padding is
// restored, since EVP_DecodeBlock reads whole groups of four. Gives nullopt when the decoder
// rejects the text.
std::optional<std::string> Base64UrlDecode(std::string text) {
    for (char& c : text) {
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    while (text.size() % 4 != 0) {
        text += '=';
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as decoded bytes. TQ becomes TQ==, decodes to length 3 and is
    // cut by 2 to the single byte M.
    const auto padding = text.size() - text.find_last_not_of('=') - 1;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

// Keeps empty parts and gives at least one part: a..b yields a, an empty part and b. CheckGrant
// relies on this when it demands exactly three.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

ServiceAccount::ServiceAccount() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    if (key == nullptr || cert == nullptr) {
        throw std::runtime_error("cannot make the test service account");
    }
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(kClientEmail), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Signing comes last because it covers the fields set above; with issuer and subject equal,
    // the certificate is self-signed. X509_sign returns the signature size, or 0 on failure.
    if (X509_sign(cert, key, EVP_sha256()) == 0) {
        throw std::runtime_error("cannot sign the test service account's certificate");
    }
    key_ = key;
    certificate_ = cert;
}

ServiceAccount::~ServiceAccount() {
    X509_free(static_cast<X509*>(certificate_));
    EVP_PKEY_free(Key(key_));
}

// Stores key and certificate under one password, with either older ciphers or AES-256. RC2 belongs
// to OpenSSL's legacy provider, so the legacy form needs that provider loaded; otherwise creation
// fails and this throws.
void ServiceAccount::WritePkcs12(const std::filesystem::path& file, const std::string& password,
                                 bool legacy) const {
    const int keyCipher = legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : NID_aes_256_cbc;
    const int certCipher = legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : NID_aes_256_cbc;
    PKCS12* container =
        PKCS12_create(password.c_str(), "vorlin-api", Key(key_), static_cast<X509*>(certificate_),
                      nullptr, keyCipher, certCipher, 0, 0, 0);
    if (container == nullptr) {
        throw std::runtime_error("cannot make the test PKCS#12 container");
    }
    BIO* out = BIO_new_file(file.c_str(), "wb");
    const bool written = out != nullptr && i2d_PKCS12_bio(out, container) == 1;
    BIO_free(out);
    PKCS12_free(container);
    if (!written) {
        throw std::runtime_error("cannot write the test PKCS#12 container");
    }
}

// Checks an RSA signature with SHA-256, the RS256 of the token header. Each call must return
// exactly 1, as failures can be 0 or negative. The context is freed on both outcomes.
bool ServiceAccount::Verifies(const std::string& bytes, const std::string& signature) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool valid =
        context != nullptr &&
        EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, Key(key_)) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size()) == 1;
    EVP_MD_CTX_free(context);
    return valid;
}

struct Servers::State {
    const ServiceAccount* account = nullptr;
    mutable std::mutex lock;
    TokenAnswer answer = TokenAnswer::Token;
    int tokensIssued = 0;
    int grants = 0;
    std::vector<std::string> grantErrors;
    long long lastIssuedAt = 0;
    std::vector<Arrival> arrivals;
    std::vector<std::string> sequence;
    // 0 means the normal 200; another value is the status sent to requests that carry the right
    // token.
    int publishStatus = 0;
    bool stallNext = false;
    TestHarness::Gate gate;
    int nonText = 0;
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};

    // The assertion's faults; empty when it is a valid grant for this account.
    std::string CheckGrant(const httplib::Request& request) const {
        // The first fault found is returned, so later ones stay unreported. No lock is taken here:
        // OnGrant calls this while holding the mutex, which cannot be locked twice.
        if (request.get_param_value("grant_type") !=
            "urn:ietf:params:oauth:grant-type:jwt-bearer") {
            return "grant_type";
        }
        const auto parts = Split(request.get_param_value("assertion"), '.');
        if (parts.size() != 3) {
            return "not three parts";
        }
        const auto header = Base64UrlDecode(parts[0]);
        const auto claims = Base64UrlDecode(parts[1]);
        const auto signature = Base64UrlDecode(parts[2]);
        if (!header || !claims || !signature) {
            return "not base64url";
        }
        // Compared as text, so the member order and spacing matter too.
        if (*header != R"({"typ":"JWT","alg":"RS256"})") {
            return "header " + *header;
        }
        // The signature covers the encoded header and claims joined by a dot, not the decoded
        // text.
        if (!account->Verifies(parts[0] + "." + parts[1], *signature)) {
            return "signature";
        }
        // Parsing without exceptions gives a non-object for broken text, and the condition below
        // ends there. The lifetime must be exactly 3300 seconds, so iat 1000 needs exp 4300.
        const auto json = nlohmann::json::parse(*claims, nullptr, false);
        if (!json.is_object() || json.value("iss", "") != kClientEmail ||
            json.value("scope", "") != kScope ||
            json.value("aud", "") != std::string("https://") + kOAuthHost + "/oauth2/v4/token" ||
            !json["iat"].is_number_integer() || !json["exp"].is_number_integer() ||
            json["exp"].get<long long>() - json["iat"].get<long long>() != 55 * 60) {
            return "claims " + *claims;
        }
        return {};
    }

    void OnGrant(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard held(lock);
        // Counted before checking, so grants includes refused requests while tokensIssued does
        // not.
        ++grants;
        sequence.emplace_back("token");
        if (const auto fault = CheckGrant(request); !fault.empty()) {
            grantErrors.push_back(fault);
            response.status = 400;
            response.set_content(R"({"error":"invalid_grant"})", "application/json");
            return;
        }
        // The index and dereferences need no check here, because CheckGrant has accepted the
        // assertion. The time is recorded even when the configured answer is then a refusal.
        lastIssuedAt = nlohmann::json::parse(*Base64UrlDecode(
            Split(request.get_param_value("assertion"), '.')[1]))["iat"]
                           .get<long long>();
        switch (answer) {
            case TokenAnswer::Token:
                ++tokensIssued;
                response.set_content(R"({"access_token":"token-)" + std::to_string(tokensIssued) +
                                         R"(","expires_in":3599,"token_type":"Bearer"})",
                                     "application/json");
                break;
            case TokenAnswer::InvalidGrant:
                response.status = 400;
                response.set_content(R"({"error":"invalid_grant"})", "application/json");
                break;
            case TokenAnswer::ServerError:
                response.status = 500;
                response.set_content("oops", "text/plain");
                break;
            case TokenAnswer::NoToken:
                response.set_content(R"({"token_type":"Bearer"})", "application/json");
                break;
            case TokenAnswer::Drop:
                // Promises a body and closes the connection before any of it.
                response.set_content_provider(
                    64, "application/json",
                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                break;
        }
    }

    void OnPublish(const httplib::Request& request, httplib::Response& response) {
        // Raises the maximum without a lock. If another thread changes it first, the exchange
        // fails and reloads seen: with now 2 and seen 1, a rival's 3 ends the loop and stays the
        // maximum.
        const int now = ++inFlight;
        for (int seen = maxInFlight.load();
             now > seen && !maxInFlight.compare_exchange_weak(seen, now);) {
        }
        bool stall = false;
        int status = 200;
        {
            // Held only for this block, so that the test can read arrivals while the request
            // stalls below.
            const std::lock_guard held(lock);
            sequence.emplace_back("publish");
            Arrival arrival{request.path, request.get_header_value("Authorization"), {}};
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            if (body.is_object() && body["messages"].is_array()) {
                for (const auto& message : body["messages"]) {
                    std::map<std::string, std::string> attributes;
                    for (const auto& [key, value] : message["attributes"].items()) {
                        if (value.is_string()) {
                            attributes[key] = value.get<std::string>();
                        } else {
                            ++nonText;
                        }
                    }
                    if (message.contains("data")) {
                        ++nonText;
                    }
                    arrival.messages.push_back(std::move(attributes));
                }
            } else {
                ++nonText;
            }
            // Only the newest token is accepted; after token-2 is issued, token-1 gets 401. The
            // check for 0 turns token-0 away before any token exists. A wrong token outranks the
            // status set by the test.
            if (arrival.authorization != "Bearer token-" + std::to_string(tokensIssued) ||
                tokensIssued == 0) {
                status = 401;
            } else if (publishStatus != 0) {
                status = publishStatus;
            }
            arrivals.push_back(std::move(arrival));
            // Taken and reset in one step under the lock, so just one request stalls per call of
            // StallNextPublish.
            stall = std::exchange(stallNext, false);
        }
        if (stall) {
            gate.Wait();
        }
        // A little server latency, so that a second request would overlap were the client to
        // send one before this reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        // Lowered before the handler returns, and so before the reply goes out; a client that
        // waits for its reply never counts as overlapping.
        --inFlight;
        response.status = status;
        response.set_content(R"({"messageIds":["1"]})", "application/json");
    }
};

Servers::Servers(const ServiceAccount& account, const std::filesystem::path& folder,
                 Engine::WebTransport& transport)
    : state_(std::make_shared<State>()) {
    state_->account = &account;
    const auto certificate = folder / "pubsub-server.pem";
    const auto key = folder / "pubsub-server.key";
    TestHarness::WriteSelfSignedCertificate({kOAuthHost, kPubSubHost}, certificate, key);
    // The route handlers copy this shared pointer and not the Servers object, so the state lives
    // as long as the handlers do.
    auto state = state_;
    token_ = std::make_unique<TestHarness::LoopbackServer>(
        certificate.string(), key.string(), [state](httplib::Server& routes) {
            routes.Post("/oauth2/v4/token",
                        [state](const httplib::Request& request, httplib::Response& response) {
                            state->OnGrant(request, response);
                        });
        });
    publish_ = std::make_unique<TestHarness::LoopbackServer>(
        certificate.string(), key.string(), [state](httplib::Server& routes) {
            routes.Post(R"(/v1/projects/vorlin-api/topics/[a-z_]+:publish)",
                        [state](const httplib::Request& request, httplib::Response& response) {
                            state->OnPublish(request, response);
                        });
        });
    if (token_->port() <= 0 || publish_->port() <= 0) {
        throw std::runtime_error("cannot start the publish/subscribe test servers");
    }
    // The client keeps using the usual host names. Both lead to local ports, and the certificate,
    // made for both names, is set as the transport's CA file.
    transport.hosts().Map(kOAuthHost, "127.0.0.1", token_->port());
    transport.hosts().Map(kPubSubHost, "127.0.0.1", publish_->port());
    transport.SetCaFile(certificate);
}

Servers::~Servers() {
    // The gate opens first, since a handler stalled there could not finish and shutdown might wait
    // for it.
    Release();
    token_.reset();
    publish_.reset();
}

void Servers::AnswerTokens(TokenAnswer answer) {
    const std::lock_guard held(state_->lock);
    state_->answer = answer;
}

void Servers::AnswerPublishes(int status) {
    const std::lock_guard held(state_->lock);
    state_->publishStatus = status;
}

void Servers::StallNextPublish() {
    const std::lock_guard held(state_->lock);
    state_->stallNext = true;
}

void Servers::Release() {
    state_->gate.Open();
}

int Servers::grants() const {
    const std::lock_guard held(state_->lock);
    return state_->grants;
}

std::vector<std::string> Servers::grantErrors() const {
    const std::lock_guard held(state_->lock);
    return state_->grantErrors;
}

long long Servers::lastIssuedAt() const {
    const std::lock_guard held(state_->lock);
    return state_->lastIssuedAt;
}

std::vector<Arrival> Servers::arrivals() const {
    const std::lock_guard held(state_->lock);
    return state_->arrivals;
}

std::vector<std::string> Servers::sequence() const {
    const std::lock_guard held(state_->lock);
    return state_->sequence;
}

int Servers::nonTextAttributes() const {
    const std::lock_guard held(state_->lock);
    return state_->nonText;
}

// A result of 1 means that publish requests never overlapped.
int Servers::maxConcurrent() const {
    return state_->maxInFlight.load();
}

}  // namespace PubSubTest
