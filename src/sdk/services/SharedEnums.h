#pragma once
// The enumerations that the advertising, consent, analytics and cross-promotion services share.
// They live here, below every service, so that a service can name another's kinds without
// depending on it; each owning class re-exports its own (e.g. GDPRManager::CONSENT_TARGET).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Services::Monetization::AdType {
enum class AD_TYPE : std::int32_t { REWARDED = 0, INTERSTITIAL = 1, BANNER = 2, CROSS_PROMO = 3 };
}  // namespace Vorlin::Services::Monetization::AdType

namespace Vorlin::Services::ExternalServices::GDPR {
// The consent kinds; a kind is stored under its name.
enum class CONSENT_TARGET : std::int32_t { ANALYTICS = 0, ADS = 1, COPPA = 2, ALREADY_READ = 3 };
// The consent states (declared with the consent analytics).
enum class CONSENT_TYPE : std::int32_t { UNKNOWN = 0, ACCEPTED = 1, DENIED = 2 };
}  // namespace Vorlin::Services::ExternalServices::GDPR

namespace Vorlin::Services::ExternalServices::Analytics {
// The analytics providers (nested in AnalyticsCenter, which re-exports it).
enum class PROVIDERS : std::int32_t {
    ALL = 0,
    FACEBOOK = 1,
    TENJIN = 2,
    WEB_GL = 3,
    GAME_ANALYTICS = 4,
    FIREBASE = 5,
    AMPLITUDE = 6,
    COUNTLY = 7,
    FLURRY = 8,
    AWS = 9,
    GCP = 10,
    ADJUST = 11,
};
}  // namespace Vorlin::Services::ExternalServices::Analytics

namespace Vorlin::Services::ExternalServices::Ads {
// Stages of an advertising provider's start-up, as reported to analytics.
enum class INIT_STATE : std::int32_t { START = 0, FAILED = 1, DONE = 2, RETRY = 3 };
}  // namespace Vorlin::Services::ExternalServices::Ads

namespace Vorlin::Services::MetaGame::CrossPromotion {
enum class CROSSPROMOTION_FORMAT : std::int32_t {
    POPUP = 0,
    HUB_FEATURE = 1,
    VIDEO_SQUARE_404_434 = 2,
    VIDEO_INTERSTITIAL_320_570 = 3,
    BANNER_728_90 = 4,
};
}  // namespace Vorlin::Services::MetaGame::CrossPromotion

// Enumeration names, for settings files, log lines and analytics ("REWARDED", "ADS", ...).
#define VORLIN_ENUM_NAMES(Type, ...)                               \
    template <>                                                    \
    struct Engine::EnumNames<Type> {                               \
        static constexpr bool defined = true;                      \
        static std::vector<std::pair<Type, const char*>> Names() { \
            using enum Type;                                       \
            return {__VA_ARGS__};                                  \
        }                                                          \
    };

VORLIN_ENUM_NAMES(Vorlin::Services::Monetization::AdType::AD_TYPE, {REWARDED, "REWARDED"},
                  {INTERSTITIAL, "INTERSTITIAL"}, {BANNER, "BANNER"}, {CROSS_PROMO, "CROSS_PROMO"})
VORLIN_ENUM_NAMES(Vorlin::Services::ExternalServices::GDPR::CONSENT_TARGET,
                  {ANALYTICS, "ANALYTICS"}, {ADS, "ADS"}, {COPPA, "COPPA"},
                  {ALREADY_READ, "ALREADY_READ"})
VORLIN_ENUM_NAMES(Vorlin::Services::ExternalServices::GDPR::CONSENT_TYPE, {UNKNOWN, "UNKNOWN"},
                  {ACCEPTED, "ACCEPTED"}, {DENIED, "DENIED"})
VORLIN_ENUM_NAMES(Vorlin::Services::ExternalServices::Analytics::PROVIDERS, {ALL, "ALL"},
                  {FACEBOOK, "FACEBOOK"}, {TENJIN, "TENJIN"}, {WEB_GL, "WEB_GL"},
                  {GAME_ANALYTICS, "GAME_ANALYTICS"}, {FIREBASE, "FIREBASE"},
                  {AMPLITUDE, "AMPLITUDE"}, {COUNTLY, "COUNTLY"}, {FLURRY, "FLURRY"}, {AWS, "AWS"},
                  {GCP, "GCP"}, {ADJUST, "ADJUST"})
VORLIN_ENUM_NAMES(Vorlin::Services::ExternalServices::Ads::INIT_STATE, {START, "START"},
                  {FAILED, "FAILED"}, {DONE, "DONE"}, {RETRY, "RETRY"})
VORLIN_ENUM_NAMES(Vorlin::Services::MetaGame::CrossPromotion::CROSSPROMOTION_FORMAT,
                  {POPUP, "POPUP"}, {HUB_FEATURE, "HUB_FEATURE"},
                  {VIDEO_SQUARE_404_434, "VIDEO_SQUARE_404_434"},
                  {VIDEO_INTERSTITIAL_320_570, "VIDEO_INTERSTITIAL_320_570"},
                  {BANNER_728_90, "BANNER_728_90"})

#undef VORLIN_ENUM_NAMES

namespace Vorlin::Services {
// The name of an enumeration value ("" when it has none).
template <class E>
[[nodiscard]] std::string_view EnumName(E value) {
    for (const auto& [candidate, name] : Engine::EnumNames<E>::Names()) {
        if (candidate == value) {
            return name;
        }
    }
    return {};
}
}  // namespace Vorlin::Services
