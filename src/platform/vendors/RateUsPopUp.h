#pragma once
// The platform's native rate-us pop-up: created with a title, a message and three button texts,
// given the store link, shown; it answers once, on the main thread, with the button pressed. The
// first button opens the store page at the link. The default is a simulator (RateUsPopUpSimulator)
// that the window draws and a player or a test answers; it logs what it is asked and "opens" the
// store page by logging its link (it never reaches the network).
//
//   Platform::Vendors::RateUs().Show(request, [](Platform::RateUsButton pressed) { ... });
//
// Main thread only; a reference from RateUs() is good until the next SetRateUs() or ResetRateUs().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class RateUsButton { Rate, Later, Decline };

struct RateUsRequest {
    std::string title;
    std::string message;
    std::string rateText = "Rate app";
    std::string laterText = "Later";
    std::string declineText = "No, thanks";
    std::string storeLink;
};

class RateUsPopUp {
  public:
    using Answer = std::function<void(RateUsButton)>;
    RateUsPopUp() = default;
    RateUsPopUp(const RateUsPopUp&) = delete;
    RateUsPopUp& operator=(const RateUsPopUp&) = delete;
    virtual ~RateUsPopUp() = default;

    // Shows the pop-up; the answer comes once, when a button is pressed.
    virtual void Show(RateUsRequest request, Answer answer) = 0;
};

class RateUsPopUpSimulator final : public RateUsPopUp {
  public:
    // A pop-up shown while another is up takes its place; the older one is never answered.
    void Show(RateUsRequest request, Answer answer) override;

    // The pop-up on show, if any.
    [[nodiscard]] const std::optional<RateUsRequest>& Showing() const { return showing_; }
    // Presses a button of the pop-up on show: it goes, and its answer comes (Rate opens the
    // store link first). False, and nothing happens, when none is on show.
    bool Press(RateUsButton button);
    // The store links opened so far.
    [[nodiscard]] const std::vector<std::string>& openedLinks() const { return opened_; }

  private:
    std::optional<RateUsRequest> showing_;
    Answer answer_;
    std::vector<std::string> opened_;
};

namespace Vendors {

// The pop-up in use (the simulator, built on first use).
[[nodiscard]] RateUsPopUp& RateUs();
// The pop-up in use, or null when none was built yet.
[[nodiscard]] RateUsPopUp* CurrentRateUs();
void SetRateUs(std::unique_ptr<RateUsPopUp> popUp);
void ResetRateUs();

}  // namespace Vendors

}  // namespace Platform
