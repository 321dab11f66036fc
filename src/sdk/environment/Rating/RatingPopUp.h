#pragma once
// RatingPopUp: asks the player once per installation to rate the game on the store, through the
// platform's rate-us pop-up. Any answer, "Later" included, is remembered in the save store
// ("alreadyRatedApp"); after that the prompt is refused ("Already rated app.") and not shown. The
// pop-up analytics event goes out on every call.
//
//   RatingPopUp::ShowRatePopUp("Enjoying it?", "Rate it!", "Artefact Loot")
//       .Done([](MESSAGE_STATE answer) { ... }, [](std::exception_ptr) { /* already rated */ });
//
// Main thread only.
#include <functional>
#include <string>

#include "platform/promise/Promise.h"

namespace Vorlin::Services::Rating {

// The answer of a native pop-up; the rating prompt answers RATED, REMIND or DECLINED.
enum class MESSAGE_STATE {
    OK = 0,
    YES = 1,
    NO = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6
};

class RatingPopUp {
  public:
    static constexpr const char* AlreadyRatedKey = "alreadyRatedApp";
    static constexpr const char* AlreadyRatedMessage = "Already rated app.";
    static constexpr const char* StoreHost = "https://play.google.com";
    static constexpr const char* StorePath = "/store/apps/details?id=";

    RatingPopUp() = delete;

    static Platform::Promise<MESSAGE_STATE> ShowRatePopUp(const std::string& title,
                                                          const std::string& message,
                                                          const std::string& location);
    // The store page of the running application.
    [[nodiscard]] static std::string StoreLink();

    // Seam: the pop-up analytics event lives in the services layer above, which installs its
    // sender here at start-up (Vorlin::InstallSdkHooks); without one no event is sent.
    static void SetShowEventHook(std::function<void(const std::string& location)> hook);
};

}  // namespace Vorlin::Services::Rating
