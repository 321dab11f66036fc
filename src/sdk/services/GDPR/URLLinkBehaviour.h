#pragma once
// URLLinkBehaviour: a text of the pop-up that opens a web address; a button wired to GoToUrl in
// the template opens it with the system's link opener.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

class URLLinkBehaviour : public Engine::Behaviour {
  public:
    // --- set in the template ---
    std::string url;
    Engine::Ref<Engine::UI::Text> Label;

    // When first enabled with an address, the label shows it.
    void OnEnable() override;
    // Shows the text; the address stays.
    void SetText(const std::string& text);
    // Opens the address (nothing without one).
    void GoToUrl();

  private:
    bool enabledOnce_ = false;
};
