/*
 * Publishes events and user properties over HTTP with a bearer token, obtained by signing a JWT
 * with a key file and exchanging it. Init runs Setup through a back-off; GetAccessToken reads the
 * settings, signs and posts the assertion, and FinishToken releases whoever waited.
 * PreparePushMessage pushes at once while the token is fresh and otherwise joins the waiters.
 * Readiness flags live in the process-wide state; token, expiry, settings and key belong to the
 * instance. Callbacks hold weak pointers, so one that arrives after the instance is gone does
 * nothing. Init has to come before the send methods.
 */
#include "sdk/services/Cloud/Google/PubSubWrapper.h"

#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Cloud/Google/AccessTokenResponse.h"
#include "sdk/services/Cloud/Google/HttpClientManager.h"
#include "sdk/toolkit/JSON/JSONNode.h"
#include "sdk/toolkit/Promise/ExponentialBackOff.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Cloud::Sdk::Google {
namespace {

using Environment::ServiceSettings;
using Libs::JSON::JSONNode;

constexpr const char* kKeyError =
    "Couldn't find the private key for the Zentrics PubSubWrapper, events won't be sent.";
constexpr const char* kJwtBearerGrant = "urn:ietf:params:oauth:grant-type:jwt-bearer";

// The two flags describe the token: one says that an attempt is under way, the other how things
// stood last. They inform IsReady and do not hold records back, since PreparePushMessage goes by
// the expiry time instead.
struct WrapperState {
    std::shared_ptr<PubSubWrapper> _instance;
    bool _isReady = false;
    bool _isInitializing = false;
    // The missing-settings error is written once per process.
    bool settingsErrorLogged = false;
};
using State = Tools::ProcessState<WrapperState, nullptr, Tools::ResetStage::Instances>;

// The claims' times and the expiry test in PreparePushMessage both use this clock, which is what
// makes them comparable.
std::int64_t NowSeconds() {
    const auto now = Engine::Runtime::Current() != nullptr
                         ? Engine::Runtime::Current()->wallClock().UtcNow()
                         : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Appends the text as a JSON string.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    out += JSONNode::Escape(text);
    out += '"';
}

// Works byte by byte for a form body: a colon (0x3A) becomes %3A, a space %20 rather than a plus
// sign, and a two-byte UTF-8 character two escapes.
std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// {"messages":[...]} around the serialised messages.
std::string JsonFormatter(const std::vector<std::string>& messages) {
    std::string out = "{\"messages\":[";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += messages[i];
    }
    return out + "]}";
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Values are quoted whatever they were before, so a name "start" with value 1 gives
// {"attributes":{"name":"start","value":"1"}}. An empty list still gives a well-formed object.
std::string MessageOf(const Attributes& attributes) {
    std::string out = "{\"attributes\":{";
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendQuoted(out, attributes[i].first);
        out += ':';
        AppendQuoted(out, attributes[i].second);
    }
    return out + "}}";
}

// The reply's OAuth error code ("invalid_grant"), when it has one: a code, never a secret.
std::string OAuthErrorOf(std::string_view body) {
    const auto root = JSONNode::Parse(body);
    if (!root || !root->IsObject()) {
        return {};
    }
    const auto error = root->Get("error");
    if (!error || !error->IsString()) {
        return {};
    }
    std::string text = " (";
    text += error->Value();
    text += ')';
    return text;
}

// ReadSettings and IsConfigured share this list, so they cannot disagree about what is required.
const std::vector<std::string>& SettingNames() {
    static const std::vector<std::string> names = {
        PubSubWrapper::KeyFileSetting,     PubSubWrapper::KeyPasswordSetting,
        PubSubWrapper::ClientEmailSetting, PubSubWrapper::ScopeSetting,
        PubSubWrapper::HostSetting,        PubSubWrapper::OAuthHostSetting};
    return names;
}

std::optional<PubSubWrapper::Settings> ReadSettings() {
    // The dereferences further down rest on this check. A setting that is read there has to be in
    // SettingNames too, or its absence would go unnoticed until then.
    const auto missing = ServiceSettings::Missing(SettingNames());
    if (!missing.empty()) {
        auto& state = State::Get();
        if (!state.settingsErrorLogged) {
            state.settingsErrorLogged = true;
            Engine::Debug::LogError("PubSubWrapper is not ready: missing settings " +
                                    ServiceSettings::Describe(missing));
        }
        return std::nullopt;
    }
    PubSubWrapper::Settings settings;
    settings.keyFile = *ServiceSettings::Read(PubSubWrapper::KeyFileSetting);
    settings.keyPassword = *ServiceSettings::Read(PubSubWrapper::KeyPasswordSetting);
    settings.clientEmail = *ServiceSettings::Read(PubSubWrapper::ClientEmailSetting);
    settings.scope = *ServiceSettings::Read(PubSubWrapper::ScopeSetting);
    settings.host = *ServiceSettings::Read(PubSubWrapper::HostSetting);
    settings.oauthHost = *ServiceSettings::Read(PubSubWrapper::OAuthHostSetting);
    return settings;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file is no failure and returns an empty string; nullopt stands for a file that did
    // not open or a stream that broke.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Runs on the main thread at the next frame pass: completions never run inside the step that
// started them (a back-off retry included).
void Later(std::function<void()> action) {
    Tools::Runtime::MainThreadExecutor::ExecuteInUpdate(std::move(action));
}

}  // namespace

PubSubWrapper::PubSubWrapper() = default;
PubSubWrapper::~PubSubWrapper() = default;

void PubSubWrapper::Reset() {
    State::Reset();
}

void PubSubWrapper::Init() {
    auto& state = State::Get();
    // A second call keeps the existing instance, with its token and its waiting records.
    if (state._instance) {
        return;
    }
    // Shared ownership is required: weak_from_this, used for the callbacks below, gives an empty
    // pointer without it.
    state._instance = std::shared_ptr<PubSubWrapper>(new PubSubWrapper());
    std::weak_ptr<PubSubWrapper> weak = state._instance;
    // The instance owns the back-off, so a strong pointer in this callback would form a cycle and
    // keep both alive.
    state._instance->setupBackOff_ = std::make_unique<Tools::Class::ExponentialBackOff>(
        [weak](int) {
            if (const auto self = weak.lock()) {
                self->Setup();
            }
        },
        SetupRetryDelay, 2.0f, -1);
    // Set before the start, so that an IsReady call in the meantime does not begin a second
    // set-up.
    state._isInitializing = true;
    state._instance->setupBackOff_->Start();
}

PubSubWrapper& PubSubWrapper::Instance() {
    auto& state = State::Get();
    if (!state._instance) {
        throw std::logic_error(
            "You must call PubSubWrapper.Init() before using its other static methods");
    }
    return *state._instance;
}

bool PubSubWrapper::IsConfigured() {
    return ServiceSettings::Missing(SettingNames()).empty();
}

// More than a query: once a failed push has cleared _isReady, the next call here starts the set-up
// again. That call still returns false, because the token arrives later.
bool PubSubWrapper::IsReady() {
    auto& state = State::Get();
    // A set-up that failed is retried by its back-off; a query starts one only when none is
    // running or waiting to be retried.
    if (state._instance && !state._isInitializing && !state._isReady &&
        !state._instance->setupBackOff_->IsPending()) {
        state._isInitializing = true;
        state._instance->setupBackOff_->Start();
    }
    return state._isReady;
}

void PubSubWrapper::Setup() {
    // Needed for retries too: they enter here from the back-off, after FinishToken has cleared the
    // flag for the previous attempt.
    State::Get()._isInitializing = true;
    std::weak_ptr<PubSubWrapper> weak = weak_from_this();
    GetAccessToken([weak](bool ok) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // The back-off hears of the outcome after FinishToken has settled the flags.
        if (ok) {
            self->setupBackOff_->Succeded();
        } else {
            self->setupBackOff_->Failed();
        }
    });
}

// The result serves both as the address of the token request and as the assertion's audience, so
// the two stay equal. Without settings it is empty.
std::string PubSubWrapper::TokenUrl() const {
    return settings_ ? "https://" + settings_->oauthHost + TOKEN_PATH : std::string();
}

void PubSubWrapper::GetAccessToken(TokenDone done) {
    // Callers who come while a request runs share it: three calls in a row lead to one POST and
    // three callbacks, in the order of the calls.
    tokenWaiters_.push_back(std::move(done));
    if (tokenInFlight_) {
        return;
    }
    tokenInFlight_ = true;
    std::weak_ptr<PubSubWrapper> weak = weak_from_this();
    // Failures found on the spot take the same delayed way out as a reply, so done does not run
    // before this method has returned. Until then tokenInFlight_ stays set and further callers
    // keep joining.
    const auto failLater = [weak] {
        Later([weak] {
            if (const auto self = weak.lock()) {
                self->FinishToken(false);
            }
        });
    };
    // Read anew for each token, so a changed host, scope or client email takes effect at the next
    // renewal. When something is missing, settings_ becomes empty, which the waiter in
    // PreparePushMessage tests for.
    settings_ = ReadSettings();
    if (!settings_) {
        failLater();
        return;
    }
    const std::string jwt = GetJwt();
    if (jwt.empty()) {
        failLater();
        return;
    }
    std::string body =
        "grant_type=" + FormEncode(kJwtBearerGrant) + "&assertion=" + FormEncode(jwt);
    HttpClientManager::Instance().PostAsync(
        TokenUrl(), std::move(body), "application/x-www-form-urlencoded",
        HttpClientManager::RequestHeaders(), [weak](HttpResponseMessage reply) {
            if (const auto self = weak.lock()) {
                self->OnTokenReply(reply);
            }
        });
}

// Each path has to end in one FinishToken call. A path without it would leave tokenInFlight_ set,
// and later records would wait for good.
void PubSubWrapper::OnTokenReply(const HttpResponseMessage& reply) {
    if (!reply.received) {
        Engine::Debug::LogError("GetAccessToken failed : " + reply.error);
        FinishToken(false);
        return;
    }
    const std::string status = "status " + std::to_string(reply.status);
    if (!reply.IsSuccessStatusCode()) {
        Engine::Debug::LogError("GetAccessToken failed : " + status + OAuthErrorOf(reply.body));
        FinishToken(false);
        return;
    }
    const auto token = AccessTokenResponse::Parse(reply.body);
    if (!token) {
        Engine::Debug::LogError("GetAccessToken failed : " + status + ", no access_token");
        FinishToken(false);
        return;
    }
    // Stored before FinishToken runs, because the waiters it calls send their records with this
    // token.
    _accessToken = token->access_token;
    FinishToken(true);
}

void PubSubWrapper::FinishToken(bool ok) {
    auto& state = State::Get();
    tokenInFlight_ = false;
    state._isInitializing = false;
    state._isReady = ok;
    if (!ok) {
        // The assertion just made was not exchanged: the next publish asks again.
        _tokenExpiracy = 0;
    }
    // Taken out first because a waiter may ask for a token again and so add to tokenWaiters_
    // during the loop; with tokenInFlight_ already false, that opens a new round. The clear makes
    // sure the moved-from vector is empty.
    auto waiters = std::move(tokenWaiters_);
    tokenWaiters_.clear();
    for (auto& waiter : waiters) {
        waiter(ok);
    }
}

std::pair<std::int64_t, std::int64_t> PubSubWrapper::GetExpiryAndIssueDate() {
    const std::int64_t now = NowSeconds();
    // This is the assertion's expiry, and PreparePushMessage treats it as the token's too. It is
    // set before the exchange has succeeded, which is why the failure paths put it back to zero.
    _tokenExpiracy = now + AssertionLifetime;
    return {now, _tokenExpiracy};
}

std::string PubSubWrapper::GetJwt() {
    // An opened key is kept for later renewals. After a failed read or open the member stays
    // empty, so the next call tries the file again.
    if (!certificate) {
        std::filesystem::path file = settings_->keyFile;
        // A relative path counts from the streaming assets folder, an absolute one is used as it
        // stands.
        if (file.is_relative()) {
            file = Engine::Application::streamingAssetsPath() / file;
        }
        const auto bytes = ReadFile(file);
        if (!bytes) {
            // Kept for PreparePushMessage, which reports it at the next publish.
            _unaccessiblePrivateKeyError = kKeyError;
            Engine::Debug::LogError(kKeyError);
            _tokenExpiracy = 0;
            return {};
        }
        // The key reads: an earlier read's error is no longer news.
        _unaccessiblePrivateKeyError.clear();
        std::string reason;
        certificate = ServiceAccountKey::Open(*bytes, settings_->keyPassword, &reason);
        if (!certificate) {
            Engine::Debug::LogError("PubSubWrapper: the private key could not be read: " + reason);
            _tokenExpiracy = 0;
            return {};
        }
    }
    // Taken after the key work, right before signing, so that the issue time is current.
    const auto [issued, expiry] = GetExpiryAndIssueDate();
    JwtClaims claims;
    claims.iss = settings_->clientEmail;
    claims.scope = settings_->scope;
    claims.aud = TokenUrl();
    claims.iat = issued;
    claims.exp = expiry;
    // An empty string tells GetAccessToken that there is nothing to send; it then reports failure
    // without a request.
    auto jwt = certificate->MakeJwt(claims);
    if (!jwt) {
        Engine::Debug::LogError("PubSubWrapper: the assertion could not be signed");
        _tokenExpiracy = 0;
        return {};
    }
    return *jwt;
}

std::string PubSubWrapper::AttributeText(const CloudProperties::Entry::second_type& value) {
    return value.ToString();
}

// Several events share one request body, one message for each, in the order given. An empty list
// would give {"messages":[]}, but SendEvents returns before that.
std::string PubSubWrapper::GenerateMessages(const std::vector<EventTuple>& events) {
    std::vector<std::string> messages;
    messages.reserve(events.size());
    for (const auto& [name, value, parameters] : events) {
        Attributes attributes = {{"name", name}, {"value", FloatText(value)}};
        // Parameters follow name and value in their own order. Unlike AppendMember in
        // CloudRecordText, this loop does not filter out null values.
        for (const auto& [key, parameter] : parameters) {
            attributes.emplace_back(key, AttributeText(parameter));
        }
        messages.push_back(MessageOf(attributes));
    }
    return JsonFormatter(messages);
}

std::string PubSubWrapper::GenerateMessage(const CloudProperties& properties) {
    Attributes attributes;
    for (const auto& [key, value] : properties) {
        attributes.emplace_back(key, AttributeText(value));
    }
    return JsonFormatter({MessageOf(attributes)});
}

void PubSubWrapper::SendEvent(EventTuple eventTuple) {
    SendEvents({std::move(eventTuple)});
}

void PubSubWrapper::SendEvents(std::vector<EventTuple> events) {
    // Fetched before the empty test, so a forgotten Init throws even when there is nothing to
    // send.
    auto& self = Instance();
    if (events.empty()) {
        return;
    }
    self.PreparePushMessage(GenerateMessages(events), PUBLISH_EVENT_PATH);
}

void PubSubWrapper::SetUserProperty(CloudProperties properties) {
    Instance().PreparePushMessage(GenerateMessage(properties), PUBLISH_USER_PROP_PATH);
}

void PubSubWrapper::PreparePushMessage(std::string dataString, std::string route) {
    // An unreadable key file costs this one record: the error is logged and cleared, so the next
    // call gets past this point and has the file read again.
    if (!_unaccessiblePrivateKeyError.empty()) {
        Engine::Debug::LogError(_unaccessiblePrivateKeyError);
        _unaccessiblePrivateKeyError.clear();
        return;
    }
    // A renewal under way is waited for too, so that records leave in the order they came.
    if (tokenInFlight_ || NowSeconds() + RenewalMargin >= _tokenExpiracy) {
        // With an expiry of 5000 and a margin of, say, 60, records take this way from second 4940
        // on, and go straight out at 4939. The expiry of zero left by a failure leads here as
        // well.
        std::weak_ptr<PubSubWrapper> weak = weak_from_this();
        GetAccessToken([weak, data = std::move(dataString),
                        route = std::move(route)](bool) mutable {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // The waiter ignores its success flag: after a failed renewal an earlier token is
            // still tried, as long as the settings are there.
            if (self->_accessToken.empty() || !self->settings_) {
                Engine::Debug::LogWarning("PubSubWrapper: a record was dropped, no access token");
                return;
            }
            // The host is looked up now rather than at queueing time, because the renewal may have
            // replaced settings_.
            self->PushMessage(std::move(data), "https://" + self->settings_->host + route);
        });
        return;
    }
    // settings_ holds a value here: a non-zero expiry comes from GetJwt, which runs after the
    // settings were read, and a failed read ends with the expiry at zero.
    PushMessage(std::move(dataString), "https://" + settings_->host + route);
}

void PubSubWrapper::PushMessage(std::string dataString, std::string urlEndpoint) {
    HttpRequestHeaders headers = HttpClientManager::RequestHeaders();
    // The token is fixed in the request here; one that already waits in the HTTP queue keeps it
    // even if a renewal follows.
    headers.emplace_back("Authorization", "Bearer " + _accessToken);
    std::weak_ptr<PubSubWrapper> weak = weak_from_this();
    HttpClientManager::Instance().PostJsonAsync(
        urlEndpoint, std::move(dataString), std::move(headers), [weak](HttpResponseMessage reply) {
            if (const auto self = weak.lock()) {
                self->OnPushReply(reply);
            }
        });
}

void PubSubWrapper::OnPushReply(const HttpResponseMessage& reply) {
    auto& state = State::Get();
    if (!reply.received) {
        Engine::Debug::LogError("PushMessage failed : " + reply.error);
        // The expiry stays, since no reply says nothing about the token: the next record may still
        // go out with it. The failed record is not queued again.
        state._isReady = false;
        return;
    }
    // Success leaves _isReady alone; it becomes true in FinishToken.
    if (reply.IsSuccessStatusCode()) {
        return;
    }
    const std::string status = "status " + std::to_string(reply.status);
    if (reply.status == 401 || reply.status == 403) {
        // The token is refused: a new one is needed before anything more goes.
        Engine::Debug::LogError("PushMessage failed : " + status +
                                ", the access token was refused");
        state._isReady = false;
        // Zero makes the next PreparePushMessage fetch a new token, whatever lifetime was left.
        _tokenExpiracy = 0;
        return;
    }
    // Other statuses, such as 500, change no state, so the following records are sent as usual.
    Engine::Debug::LogError("PushMessage failed : " + status);
}

}  // namespace Vorlin::Cloud::Sdk::Google
