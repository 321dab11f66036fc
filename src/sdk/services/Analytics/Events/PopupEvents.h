#pragma once
// PopupEvents: pop-up analytics of the event catalogue, to the game-play list.
#include <string>

namespace Vorlin::Services::ExternalServices::Analytics {

class PopupEvents {
  public:
    PopupEvents() = delete;
    // "show popup" (1) {"name", "location"}.
    static void ShowPopup(const std::string& name, const std::string& location);
    // ShowPopup("rating", location).
    static void ShowRatingPopUp(const std::string& location);
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
