/*
 * Drives the tap circle and the world labels through the engine's per-frame callbacks. ShowTapFX
 * places the circle, sets shown_ and fires the trigger; LateUpdate later reads the animator to
 * hide it again. The labels look for a camera in Awake, try again in LateUpdate while they have
 * none, and copy its orientation each frame. The coin label also rises in Update.
 */
#include "game/World/WorkerFX.h"

#include "game/GameTools/Managers.h"
#include "game/GameTools/PoolManager.h"
#include "game/View/CameraController.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Canvas.h"

namespace Dunmere {

void FXTapUI::ShowTapFX(glm::vec3 pos) {
    if (!_circle) {
        return;
    }
    if (auto* rect = _circle->GetComponent<Engine::RectTransform>()) {
        // Screen pixels from the bottom-left, in the canvas's own units.
        const auto* canvas = _circle->GetComponentInParent<Engine::UI::Canvas>();
        const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
        // With both anchors at the corner the position counts from there: a tap at (300, 150)
        // under scale factor 1.5 lands at (200, 100). A scale of zero or less is replaced by 1,
        // which avoids a division by zero.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        rect->SetAnchoredPosition(glm::vec2(pos.x, pos.y) / (scale > 0.0f ? scale : 1.0f));
    } else {
        _circle->transform()->SetPosition(pos);
    }
    _circle->SetActive(true);
    shown_ = true;
    if (_tapAnimator) {
        _tapAnimator->SetTrigger(TapTrigger);
    }
}

void FXTapUI::LateUpdate() {
    if (!shown_ || !_circle || !_tapAnimator) {
        return;
    }
    // Hidden again once the animation has gone back to rest (the trigger is used up).
    if (!_tapAnimator->IsTriggerSet(TapTrigger) &&
        !_tapAnimator->GetCurrentAnimatorStateInfo(0).IsName(TapState)) {
        _circle->SetActive(false);
        shown_ = false;
    }
}

void CameraFacingLabel::Awake() {
    FindCamera();
}

// The controller's own camera comes first; the main camera serves when there is no controller or
// its cam is empty.
void CameraFacingLabel::FindCamera() {
    _cameraController = Engine::Ref<CameraController>(TryFind<CameraController>());
    Engine::Camera* camera = _cameraController ? _cameraController->cam.get() : nullptr;
    cam = Engine::Ref<Engine::Camera>(camera != nullptr ? camera : Engine::Camera::main());
}

void CameraFacingLabel::LateUpdate() {
    // A scene may gain its camera after Awake, so the search repeats until one is found.
    if (!cam) {
        FindCamera();
        if (!cam) {
            return;
        }
    }
    Engine::Transform* self = transform();
    const Engine::Transform* eye = cam->transform();
    // Opposing the camera's forward direction, not aiming at its position, keeps all labels
    // parallel to the screen.
    self->LookAlong(-eye->forward(), eye->up());
    const float zoomRatio = _cameraController ? _cameraController->_zoomRatio : 1.0f;
    self->SetLocalScale(_scale * zoomRatio);
}

void CoinFXScript::Init(const std::string& value) {
    if (_coinText) {
        _coinText->SetText(value);
    }
}

void CoinFXScript::Despawn() {
    PoolManager::Despawn(gameObject(), DespawnDelay);
}

void CoinFXScript::Update() {
    transform()->Translate({0.0f, RiseSpeed * Engine::Time::deltaTime(), 0.0f});
}

void RegisterWorkerFXTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<FXTapUI, Engine::Behaviour>("FXTapUI")
        .Field("_circle", &FXTapUI::_circle)
        .Field("_tapAnimator", &FXTapUI::_tapAnimator);
    registry.Add<CameraFacingLabel, Engine::Behaviour>("CameraFacingLabel")
        .Field("_scale", &CameraFacingLabel::_scale);
    registry.Add<CoinFXScript, CameraFacingLabel>("CoinFXScript")
        .Field("_coinText", &CoinFXScript::_coinText)
        .Method("Despawn", &CoinFXScript::Despawn);
    registry.Add<SuperExplorerUI, CameraFacingLabel>("SuperExplorerUI");
}

}  // namespace Dunmere
