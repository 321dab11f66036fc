/*
 * Sends pop-up displays to the analytics centre; the rating form goes through the general one, so
 * both share an event key and differ in the name parameter.
 */
#include "sdk/services/Analytics/Events/PopupEvents.h"

#include "sdk/services/Analytics/AnalyticsCenter.h"

namespace Vorlin::Services::ExternalServices::Analytics {

void PopupEvents::ShowPopup(const std::string& name, const std::string& location) {
    AnalyticsCenter::SendGamePlayEvent("show popup", 1.0f,
                                       {{"name", name}, {"location", location}});
}

void PopupEvents::ShowRatingPopUp(const std::string& location) {
    ShowPopup("rating", location);
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
