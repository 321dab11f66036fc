#pragma once
// The device's advertising identifier, as the platform's advertising service gives it: the
// identifier, whether the player lets it be used for tracking, and the platform's error text
// (empty when none). The answer may come later, on the main thread.
//
// The identifier identifies the player across applications: callers may store it and send it
// where the player's records go, but never write it to a log.
//
// The service in use is process-wide: AdvertisingId() gives it, creating the desktop one on first
// use; SetAdvertisingId() puts another (a ScriptedAdvertisingId in tests) in its place and
// ResetAdvertisingId() drops it. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct AdvertisingIdAnswer {
    std::string advertisingId;
    bool trackingEnabled = false;
    std::string error;
};

class AdvertisingIdService {
  public:
    using Callback = std::function<void(const AdvertisingIdAnswer&)>;

    AdvertisingIdService() = default;
    AdvertisingIdService(const AdvertisingIdService&) = delete;
    AdvertisingIdService& operator=(const AdvertisingIdService&) = delete;
    virtual ~AdvertisingIdService() = default;

    // Asks for the identifier; the callback is called once with the answer.
    virtual void RequestAdvertisingIdentifier(Callback callback) = 0;
};

// A desktop has no advertising identifier: it answers at once with none and tracking off.
class DesktopAdvertisingId final : public AdvertisingIdService {
  public:
    void RequestAdvertisingIdentifier(Callback callback) override;
};

// A service for tests: a fixed answer, given at once or held until Answer().
class ScriptedAdvertisingId final : public AdvertisingIdService {
  public:
    explicit ScriptedAdvertisingId(AdvertisingIdAnswer answer, bool holdAnswers = false)
        : answer_(std::move(answer)), hold_(holdAnswers) {}

    void RequestAdvertisingIdentifier(Callback callback) override;
    // Answers every request held so far.
    void Answer();
    [[nodiscard]] int requests() const { return requests_; }

  private:
    AdvertisingIdAnswer answer_;
    bool hold_;
    int requests_ = 0;
    std::vector<Callback> held_;
};

namespace Vendors {

[[nodiscard]] AdvertisingIdService& AdvertisingId();
// Null puts the desktop service back (built at the next AdvertisingId()).
void SetAdvertisingId(std::unique_ptr<AdvertisingIdService> service);
void ResetAdvertisingId();

}  // namespace Vendors

}  // namespace Platform
