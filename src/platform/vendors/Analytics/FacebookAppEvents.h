#pragma once
// The social-network SDK's app-event calls, through which the Facebook analytics adapter reports
// events and purchases (the SDK's set-up and log-in are Platform::SocialNetwork). The default is
// RecordingFacebookAppEvents, which only writes down what it is asked (it reaches no network).
//
//   Platform::Vendors::FacebookEvents().LogAppEvent("level up", 1.0f, {{"level", 3}});
//
// Main thread only; a reference from FacebookEvents() is good until the next SetFacebookEvents()
// or ResetFacebookEvents().
#include <memory>
#include <optional>
#include <string>

#include "platform/vendors/Analytics/VendorCalls.h"

namespace Platform {

class FacebookAppEvents {
  public:
    FacebookAppEvents() = default;
    FacebookAppEvents(const FacebookAppEvents&) = delete;
    FacebookAppEvents& operator=(const FacebookAppEvents&) = delete;
    virtual ~FacebookAppEvents() = default;

    // An app event with its value to sum; may throw when the SDK fails.
    virtual void LogAppEvent(const std::string& logEvent, float valueToSum,
                             const VendorParameters& parameters) = 0;
    virtual void LogPurchase(float logPurchase, const std::string& currency,
                             const VendorParameters& parameters) = 0;
};

// Lines: LogAppEvent("name", 1f, {...}), LogPurchase(4.99f, "USD", {...}).
class RecordingFacebookAppEvents final : public FacebookAppEvents, public VendorCallLog {
  public:
    void LogAppEvent(const std::string& logEvent, float valueToSum,
                     const VendorParameters& parameters) override;
    void LogPurchase(float logPurchase, const std::string& currency,
                     const VendorParameters& parameters) override;

    // When set, LogAppEvent throws a std::runtime_error with this text (and records nothing).
    std::optional<std::string> appEventFailure;
};

namespace Vendors {

[[nodiscard]] FacebookAppEvents& FacebookEvents();
// Null puts the recording default back (built at the next FacebookEvents()).
void SetFacebookEvents(std::unique_ptr<FacebookAppEvents> events);
void ResetFacebookEvents();

}  // namespace Vendors

}  // namespace Platform
