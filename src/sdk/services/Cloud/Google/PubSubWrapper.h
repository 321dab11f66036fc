#pragma once
// PubSubWrapper: carries the records of the publish/subscribe back-end to two topics, one
// publish request per record, authorised with an access token it obtains and renews itself.
// Its readiness (a token is held) is that back-end's readiness.
//
// The token comes from the JWT-bearer grant: an RS256 assertion signed with the service
// account's key (a PKCS#12 container) is posted to the OAuth host's token endpoint; the token is
// renewed 5 minutes before the assertion's 55 minutes run out. A set-up that fails is tried again
// after growing delays (ExponentialBackOff), not at every readiness query. Requests leave one at
// a time through HttpClientManager.
//
// Settings (ServiceSettings; none has a value of its own, a missing one keeps the uploader not
// ready and is named in one error): "pubsub_key_file" (the container; a relative path is taken
// from the streaming-assets folder), "pubsub_key_password", "pubsub_client_email",
// "pubsub_scope", "pubsub_host" (the publish API's host) and "pubsub_oauth_host".
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/services/Cloud/CloudRecord.h"
#include "sdk/services/Cloud/Google/QueueModel.h"
#include "sdk/services/Cloud/Google/ServiceAccountKey.h"

namespace Vorlin::Tools::Class {
class ExponentialBackOff;
}

namespace Vorlin::Cloud::Sdk::Google {

class PubSubWrapper : public std::enable_shared_from_this<PubSubWrapper> {
  public:
    static constexpr const char* PROJECT_ID = "vorlin-api";
    static constexpr const char* USER_EVENT_TOPIC_ID = "user_event";
    static constexpr const char* USER_PROP_TOPIC_ID = "user_property";
    static constexpr const char* PUBLISH_EVENT_PATH =
        "/v1/projects/vorlin-api/topics/user_event:publish";
    static constexpr const char* PUBLISH_USER_PROP_PATH =
        "/v1/projects/vorlin-api/topics/user_property:publish";
    static constexpr const char* TOKEN_PATH = "/oauth2/v4/token";
    static constexpr const char* PRIVATE_KEY_NAME = "vorlin-api.p12";

    static constexpr const char* KeyFileSetting = "pubsub_key_file";
    static constexpr const char* KeyPasswordSetting = "pubsub_key_password";
    static constexpr const char* ClientEmailSetting = "pubsub_client_email";
    static constexpr const char* ScopeSetting = "pubsub_scope";
    static constexpr const char* HostSetting = "pubsub_host";
    static constexpr const char* OAuthHostSetting = "pubsub_oauth_host";

    // The assertion's lifetime and how long before its end the token is renewed (seconds).
    static constexpr std::int64_t AssertionLifetime = 55 * 60;
    static constexpr std::int64_t RenewalMargin = 5 * 60;
    // The set-up's back-off: first retry after this many seconds of game time, then doubling.
    static constexpr float SetupRetryDelay = 5.0f;

    // Creates the uploader once and starts its token set-up.
    static void Init();
    // Whether a token is held; asking may start a new set-up.
    [[nodiscard]] static bool IsReady();
    // Whether every setting it needs has a value (without them it can never be ready).
    [[nodiscard]] static bool IsConfigured();
    // Publishes one event to the event topic.
    static void SendEvent(EventTuple eventTuple);
    // Publishes the events as one request to the event topic.
    static void SendEvents(std::vector<EventTuple> events);
    // Publishes one user-property record to the user-property topic.
    static void SetUserProperty(CloudProperties properties);

    // The uploader; throws std::logic_error before Init.
    [[nodiscard]] static PubSubWrapper& Instance();
    // Forgets the uploader and its flags (also run by ResetServiceState).
    static void Reset();

    // The publish bodies: {"messages":[{"attributes":{...}}, ...]}, every attribute a text.
    [[nodiscard]] static std::string GenerateMessages(const std::vector<EventTuple>& events);
    [[nodiscard]] static std::string GenerateMessage(const CloudProperties& properties);
    // An attribute's text: integers in decimal, floating-point numbers in their shortest exact
    // form with a "." (whatever the device's locale), "True"/"False", enumeration values by name.
    [[nodiscard]] static std::string AttributeText(
        const CloudProperties::Entry::second_type& value);

    PubSubWrapper(const PubSubWrapper&) = delete;
    PubSubWrapper& operator=(const PubSubWrapper&) = delete;
    ~PubSubWrapper();

    struct Settings {
        std::string keyFile;
        std::string keyPassword;
        std::string clientEmail;
        std::string scope;
        std::string host;
        std::string oauthHost;
    };

  private:
    PubSubWrapper();

    using TokenDone = std::function<void(bool)>;
    void Setup();
    void GetAccessToken(TokenDone done);
    void OnTokenReply(const HttpResponseMessage& reply);
    void FinishToken(bool ok);
    [[nodiscard]] std::string GetJwt();
    void PreparePushMessage(std::string dataString, std::string route);
    void PushMessage(std::string dataString, std::string urlEndpoint);
    void OnPushReply(const HttpResponseMessage& reply);
    [[nodiscard]] std::string TokenUrl() const;
    // Issue time and expiry, whole seconds since 1970-01-01 UTC; the expiry goes to
    // _tokenExpiracy.
    [[nodiscard]] std::pair<std::int64_t, std::int64_t> GetExpiryAndIssueDate();

    std::string _accessToken;
    std::int64_t _tokenExpiracy = 0;
    std::optional<ServiceAccountKey> certificate;
    std::string _unaccessiblePrivateKeyError;
    std::optional<Settings> settings_;
    bool tokenInFlight_ = false;
    std::vector<TokenDone> tokenWaiters_;
    std::unique_ptr<Tools::Class::ExponentialBackOff> setupBackOff_;
};

}  // namespace Vorlin::Cloud::Sdk::Google
