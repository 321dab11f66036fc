/*
 * Shows, hides and words the banner by switching its own object on and off, with the animator
 * replaying the clip when the banner is already up.
 */
#include "game/View/NewResourceMessage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

void NewResourceMessage::UpdateMessageText(const std::string& text) {
    // The text reference is optional: without it the call does nothing.
    if (_messageText) {
        _messageText->SetText(text);
    }
}

void NewResourceMessage::Enable() {
    Engine::GameObject* panel = gameObject();
    // Read before SetActive, which would make it true in every case.
    const bool wasShown = panel->activeSelf();
    // An animator starts in its default state (the clip) each time its object comes alive.
    panel->SetActive(true);
    if (wasShown) {
        if (auto* animator = panel->GetComponent<Engine::Animator>()) {
            animator->Play(ShowState, 0, 0.0f);
        }
    }
}

void NewResourceMessage::Disable() {
    gameObject()->SetActive(false);
}

bool NewResourceMessage::shown() const {
    // Unlike activeSelf in Enable, this is false while a parent object is inactive.
    return gameObject()->activeInHierarchy();
}

void RegisterNewResourceMessageTypes() {
    Engine::TypeRegistry::Global()
        .Add<NewResourceMessage, Engine::Behaviour>("NewResourceMessage")
        .Field("_messageText", &NewResourceMessage::_messageText)
        .Method("UpdateMessageText", &NewResourceMessage::UpdateMessageText)
        .Method("Enable", &NewResourceMessage::Enable)
        .Method("Disable", &NewResourceMessage::Disable);
}

}  // namespace Dunmere
