#pragma once
// The banner that announces a newly found resource point: a panel of the map's canvas with one
// text, hidden until the camera's flight to the point arrives. It sits on the panel itself, with
// an animator whose one clip plays when the panel shows and calls Disable at its end.
//
//   message->UpdateMessageText(NewResourceMessage::NewResourceText);   // as the flight starts
//   message->Enable();                                                 // as it arrives
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class NewResourceMessage final : public Engine::Behaviour {
  public:
    static constexpr const char* NewResourceText = "NEW RESOURCE FOUND!";
    static constexpr const char* NewExplorationPointText = "NEW EXPLORATION POINT FOUND!";
    // The state of the banner's animator that shows it (and ends in Disable).
    static constexpr const char* ShowState = "Show";

    Engine::Ref<Engine::UI::Text> _messageText;

    void UpdateMessageText(const std::string& text);
    // Shows the banner and plays its clip from the start (again, when it already shows).
    void Enable();
    // Hides the banner; also the clip's event at its end.
    void Disable();
    [[nodiscard]] bool shown() const;
};

void RegisterNewResourceMessageTypes();

}  // namespace Dunmere
