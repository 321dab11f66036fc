#pragma once
// The workers' small effects: the circle shown where the player tapped (FXTapUI), the coin amount
// that floats over a worker after a delivery (CoinFXScript, an instance of the object pool) and
// the explorers' label (SuperExplorerUI). The two labels face the map camera each frame.
//
//   fxTapUi->ShowTapFX({x, y, z});   // screen point of the tap
//   coinFx->Init("1.2K");            // its clip ends in Despawn: back to the pool 3 s later
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/TextMesh.h"
#include "platform/engine/world/Camera.h"

namespace Dunmere {

class CameraController;

class FXTapUI final : public Engine::Behaviour {
  public:
    static constexpr const char* TapTrigger = "Tap";
    static constexpr const char* TapState = "Tap";

    // A screen-space widget under the canvas.
    Engine::Ref<Engine::GameObject> _circle;
    Engine::Ref<Engine::Animator> _tapAnimator;

    // Moves the circle to the screen point and plays its animation.
    void ShowTapFX(glm::vec3 pos);
    // The circle shows while its animation plays.
    void LateUpdate() override;

  private:
    bool shown_ = false;
};

// A label in the world that turns to the map camera and grows as it zooms out: its scale is
// _scale × the camera controller's zoom ratio (1 on a scene without a controller, where the
// label faces the main camera).
class CameraFacingLabel : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<CameraController> _cameraController;
    glm::vec3 _scale{1.0f};

    void Awake() override;
    void LateUpdate() override;

  protected:
    void FindCamera();
};

class CoinFXScript final : public CameraFacingLabel {
  public:
    // Units a second the label rises while it shows.
    static constexpr float RiseSpeed = 3.0f;
    static constexpr float DespawnDelay = 3.0f;

    Engine::Ref<Engine::UI::TextMesh> _coinText;

    void Init(const std::string& value);
    // Animation event at the end of the pop-up's clip.
    void Despawn();
    void Update() override;
};

class SuperExplorerUI final : public CameraFacingLabel {};

void RegisterWorkerFXTypes();

}  // namespace Dunmere
