/*
 * Keeps the shown text apart from the address: the label starts out as the address, and SetText
 * never alters what GoToUrl opens.
 */
#include "sdk/services/GDPR/URLLinkBehaviour.h"

#include "platform/engine/Application.h"

void URLLinkBehaviour::OnEnable() {
    if (enabledOnce_) {
        return;
    }
    enabledOnce_ = true;
    if (!url.empty() && Label) {
        Label->SetText(url);
    }
}

void URLLinkBehaviour::SetText(const std::string& text) {
    if (Label) {
        Label->SetText(text);
    }
}

void URLLinkBehaviour::GoToUrl() {
    if (!url.empty()) {
        Engine::Application::OpenURL(url);
    }
}
