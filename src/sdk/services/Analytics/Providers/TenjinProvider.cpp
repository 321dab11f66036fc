/*
 * Connects the attribution client and sends it events and store purchases. All paths reach the
 * client through TenjinInstance, which gets it on first use and keeps it in process-wide state
 * shared by the static methods and every adapter object. Readiness is held per adapter instead,
 * and the sending methods do not test it; they only skip their work when there is no client.
 * Resuming the application replaces the shared client, so later sends use the new one.
 */
#include "sdk/services/Analytics/Providers/TenjinProvider.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::Analytics {

using Environment::ServiceSettings;
using Tools::LogSource;
using Tools::ShellLog;

namespace {

// Reset puts a default-made state in place of this one; the pointer is not owned, so nothing is
// deleted.
struct TenjinState {
    // The client got with the key; it belongs to the vendor SDK in use.
    Platform::TenjinClient* tenjinInstance = nullptr;
};
using Tenjin = Tools::ProcessState<TenjinState, &TenjinProvider::Reset>;

// Each call starts a session with Connect, so sends use TenjinInstance directly instead of going
// through here.
Platform::TenjinClient* Connected() {
    Platform::TenjinClient* client = TenjinProvider::TenjinInstance();
    if (client != nullptr) {
        client->Connect();
    }
    return client;
}

}  // namespace

const std::vector<std::string>& TenjinProvider::ConsentedOptIns() {
    static const std::vector<std::string> list{"device",
                                               "timezone",
                                               "country",
                                               "connection_type",
                                               "os_version_release",
                                               "screen_width",
                                               "screen_height",
                                               "device_brand",
                                               "device_product",
                                               "device_model_name",
                                               "device_cpu",
                                               "device_manufacturer",
                                               "carrier"};
    return list;
}

std::optional<std::string> TenjinProvider::API_KEY() {
    return ServiceSettings::Read(ApiKeySetting);
}

Platform::TenjinClient* TenjinProvider::TenjinInstance() {
    auto& state = Tenjin::Get();
    // Only a found client is kept. While the key is missing each call reads the setting again, so
    // a key that appears later is picked up without a reset.
    if (state.tenjinInstance == nullptr) {
        if (const auto key = API_KEY()) {
            state.tenjinInstance = &Platform::Vendors::Tenjin().GetInstance(*key);
        }
    }
    return state.tenjinInstance;
}

void TenjinProvider::Reset() {
    // Adapter objects keep their isReady flag; their next call simply gets the client again
    // through TenjinInstance.
    Tenjin::Get() = TenjinState{};
}

void TenjinProvider::TenjinBehaviour::OnApplicationPause(bool paused) {
    if (paused) {
        return;
    }
    // A new session at each return to the foreground, with the client asked for again.
    if (const auto key = API_KEY()) {
        // TenjinInstance would return the kept pointer here, so the vendor is asked directly and
        // the result stored over it. If the key has gone, the old client stays in use and no
        // session starts.
        Tenjin::Get().tenjinInstance = &Platform::Vendors::Tenjin().GetInstance(*key);
        Tenjin::Get().tenjinInstance->Connect();
    }
}

void TenjinProvider::SetUserConsent(bool consent) {
    // This works before Init because TenjinInstance gets the client without connecting it, so the
    // opt-in list is already set when Init calls Connect.
    if (auto* client = TenjinInstance()) {
        client->OptInParams(consent ? ConsentedOptIns() : std::vector<std::string>{});
    }
}

void TenjinProvider::Init() {
    // The key is checked before anything is created, so a failed Init leaves no scene object
    // behind and isReady stays false.
    if (!API_KEY()) {
        unusable = true;
        ShellLog::LogError(LogSource::Analytics, "Tenjin is not started: missing setting",
                           ServiceSettings::Describe({ApiKeySetting}));
        return;
    }
    (void)Connected();
    // The behaviour needs an engine to receive pause calls; without one the session above is the
    // only one Init arranges.
    if (Engine::Runtime::Current() != nullptr) {
        auto* object = Engine::GameObject::Create(ObjectName);
        object->AddComponent<TenjinBehaviour>();
        Engine::DontDestroyOnLoad(object);
    }
    isReady = true;
}

void TenjinProvider::SendEvent(const std::string& key, float value,
                               AnalyticsParameters parameters) {
    (void)parameters;
    if (auto* client = TenjinInstance()) {
        client->SendEvent(key, FormatEventValue(value));
    }
}

void TenjinProvider::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                     int quantity, double unitPrice,
                                     const std::optional<std::string>& transactionId,
                                     const std::optional<std::string>& receipt,
                                     const std::optional<std::string>& signature) {
    (void)transactionId;
    // Purchases from the front take the Android form, with receipt and signature; the transaction
    // id is left out.
    CompletedAndroidPurchase(productId, currencyCode, quantity, unitPrice, receipt, signature);
}

void TenjinProvider::CompletedAndroidPurchase(const std::string& productId,
                                              const std::string& currencyCode, int quantity,
                                              double unitPrice,
                                              const std::optional<std::string>& receipt,
                                              const std::optional<std::string>& signature) {
    if (auto* client = TenjinInstance()) {
        // Both purchase forms share one vendor call and differ in the empty slot: the transaction
        // id here, the signature in the iOS form.
        client->Transaction(productId, currencyCode, quantity, unitPrice, std::nullopt, receipt,
                            signature);
    }
}

void TenjinProvider::CompletedIosPurchase(const std::string& productId,
                                          const std::string& currencyCode, int quantity,
                                          double unitPrice,
                                          const std::optional<std::string>& transactionId,
                                          const std::optional<std::string>& receipt) {
    if (auto* client = TenjinInstance()) {
        client->Transaction(productId, currencyCode, quantity, unitPrice, transactionId, receipt,
                            std::nullopt);
    }
}

std::string TenjinProvider::FormatEventValue(float value) {
    // NaN and the infinities have no decimal digits to round, so they leave before the digit
    // handling below.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The float's shortest decimal digits, then rounded in decimal, as the pattern reads them.
    std::array<char, 128> buffer{};
    // Fixed notation keeps exponents out of the text. The buffer holds even the longest float
    // written this way, so the result's error code needs no check.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed);
    std::string digits(buffer.data(), written.ptr);
    // The sign is set aside so that rounding works on the magnitude; this is what makes halves go
    // away from zero for negative values too.
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.erase(0, 1);
    }
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // Padding to three digits makes the index below valid for short fractions: 12 has no point and
    // gives "000", 0.5 gives "500".
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    const bool roundUp = fraction[2] >= '5';
    std::string kept = whole + fraction.substr(0, 2);
    // Adds one to the last kept digit and carries leftwards through nines. For 9.995 kept is
    // "999": it turns into "000", and passing the first digit puts a '1' in front, giving "1000"
    // and so "10.00".
    if (roundUp) {
        std::size_t i = kept.size();
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
            if (i == 0) {
                kept.insert(kept.begin(), '1');
            }
        }
    }
    std::string integer = kept.substr(0, kept.size() - 2);
    const std::string cents = kept.substr(kept.size() - 2);
    // With only zeros find_first_not_of returns npos, which min turns into the full length, so the
    // whole part becomes empty: 0.5 gives ".50".
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    // A negative value that rounds to nothing loses its sign: -0.001 gives ".00", not "-.00".
    const bool zero = integer.empty() && cents == "00";
    return (negative && !zero ? "-" : "") + integer + "." + cents;
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
