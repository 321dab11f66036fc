#pragma once
// The game-analytics vendor's SDK (GameAnalytics): its two scene components, its initialise call
// (the SDK reads its own game keys from its own settings), design events and store-purchase
// business events. The default is RecordingGameAnalytics, which only writes down what it is
// asked (it reaches no network).
//
//   Platform::Vendors::GameAnalytics().NewDesignEvent("level up", 3.0f);
//
// Main thread only; a reference from GameAnalytics() is good until the next SetGameAnalytics()
// or ResetGameAnalytics().
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/vendors/Analytics/VendorCalls.h"

namespace Platform {

// The SDK's main component and its special-events component; the SDK expects both on one scene
// object that lives across scene loads. They hold nothing of their own here.
class GameAnalyticsComponent final : public Engine::Behaviour {};
class GameAnalyticsSpecialEvents final : public Engine::Behaviour {};

class GameAnalyticsSdk {
  public:
    GameAnalyticsSdk() = default;
    GameAnalyticsSdk(const GameAnalyticsSdk&) = delete;
    GameAnalyticsSdk& operator=(const GameAnalyticsSdk&) = delete;
    virtual ~GameAnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
    // A store purchase; the amount is in cents of the currency.
    virtual void NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                            const std::string& itemType, const std::string& itemId,
                                            const std::string& cartType,
                                            const std::optional<std::string>& receipt,
                                            const std::optional<std::string>& signature) = 0;
};

// Lines: Initialize(), NewDesignEvent("name", 1f),
// NewBusinessEventGooglePlay("USD", 99, "IAP", "id", "", "receipt", "signature").
class RecordingGameAnalytics final : public GameAnalyticsSdk, public VendorCallLog {
  public:
    void Initialize() override;
    void NewDesignEvent(const std::string& eventName, float eventValue) override;
    void NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                    const std::string& itemType, const std::string& itemId,
                                    const std::string& cartType,
                                    const std::optional<std::string>& receipt,
                                    const std::optional<std::string>& signature) override;
};

namespace Vendors {

[[nodiscard]] GameAnalyticsSdk& GameAnalytics();
// Null puts the recording default back (built at the next GameAnalytics()).
void SetGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk);
void ResetGameAnalytics();

}  // namespace Vendors

}  // namespace Platform
