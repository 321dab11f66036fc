#include "game/Screens/UIManager.h"

#include "game/Boot/GameState.h"

namespace Dunmere {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void UIManager::Init() {
    if (Game().game.hasArtifact) {
        ShowArtifactButton();
    }
}

void UIManager::ShowArtifactButton() {
    Show(_artifactButton, true);
}

void UIManager::ShowArtifactPastille() {
    Show(_artifactButtonPastille, true);
}

void UIManager::HideArtifactPastille() {
    Show(_artifactButtonPastille, false);
}

void UIManager::HideUI() {
    if (_uiCanvasGroup) {
        _uiCanvasGroup->SetAlpha(0.0f);
        _uiCanvasGroup->SetInteractable(false);
    }
}

}  // namespace Dunmere
