#pragma once
// The native geolocation bridge: whether the device is in Europe, its ISO country code and its
// time zone, answered at once on the calling thread. A bridge may throw when the native side
// fails; callers decide what a failure means.
//
// The bridge in use is process-wide: Geolocation() gives it, creating the desktop bridge on first
// use; SetGeolocation() puts another (a ScriptedGeolocationBridge in tests) in its place and
// ResetGeolocation() drops it. Main thread only; a reference from Geolocation() is good until the
// next SetGeolocation() or ResetGeolocation().
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Platform {

class GeolocationBridge {
  public:
    GeolocationBridge() = default;
    GeolocationBridge(const GeolocationBridge&) = delete;
    GeolocationBridge& operator=(const GeolocationBridge&) = delete;
    virtual ~GeolocationBridge() = default;

    [[nodiscard]] virtual bool isInEurope() = 0;
    // The ISO 3166 country code.
    [[nodiscard]] virtual std::string getIsoCode() = 0;
    [[nodiscard]] virtual std::string getTimeZone() = 0;
};

// The desktop has no native side: it logs that it does not know and answers as a development
// machine would (in Europe, country and time zone "EDITOR"), so that the consent pop-up is seen.
class DesktopGeolocationBridge final : public GeolocationBridge {
  public:
    [[nodiscard]] bool isInEurope() override;
    [[nodiscard]] std::string getIsoCode() override;
    [[nodiscard]] std::string getTimeZone() override;
};

// A bridge for tests: fixed answers, or a failure, and a count of the questions asked.
class ScriptedGeolocationBridge final : public GeolocationBridge {
  public:
    struct Answers {
        bool inEurope = false;
        std::string isoCode = "US";
        std::string timeZone = "America/New_York";
        // When set, every question throws a std::runtime_error with this text.
        std::optional<std::string> failure;
    };
    struct Calls {
        int isInEurope = 0;
        int getIsoCode = 0;
        int getTimeZone = 0;
    };

    ScriptedGeolocationBridge() = default;
    explicit ScriptedGeolocationBridge(Answers answers) : answers_(std::move(answers)) {}
    [[nodiscard]] static std::unique_ptr<ScriptedGeolocationBridge> InEurope(bool inEurope);
    [[nodiscard]] static std::unique_ptr<ScriptedGeolocationBridge> Failing(std::string failure);

    [[nodiscard]] bool isInEurope() override;
    [[nodiscard]] std::string getIsoCode() override;
    [[nodiscard]] std::string getTimeZone() override;

    [[nodiscard]] Answers& answers() { return answers_; }
    [[nodiscard]] const Calls& calls() const { return calls_; }

  private:
    void FailIfAsked() const;
    Answers answers_;
    Calls calls_;
};

namespace Vendors {

[[nodiscard]] GeolocationBridge& Geolocation();
// Null puts the desktop bridge back (built at the next Geolocation()).
void SetGeolocation(std::unique_ptr<GeolocationBridge> bridge);
void ResetGeolocation();

}  // namespace Vendors

}  // namespace Platform
