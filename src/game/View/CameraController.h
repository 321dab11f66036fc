#pragma once
// The map's camera: the player pans it with a drag and zooms it with a pinch or the wheel inside
// the map's bounds, and it flies by itself to a new point, to the camp, to an artefact and to the
// boat. Publishes the zoom ratio the camera-facing labels scale by and the camera taps cast from.
//
//   camera->OnNewMineDiscovered(point->transform().position(), isMine);
//   if (Physics::Raycast(camera->cam->ScreenPointToRay(tap), hit, 500.0f, 1 << 13)) ...
#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/world/Camera.h"

namespace Dunmere {

class CameraController final : public Engine::Behaviour {
  public:
    // The map camera (orthographic).
    Engine::Ref<Engine::Camera> cam;
    // 1 fully zoomed in, 2 fully zoomed out.
    float _zoomRatio = 1.0f;
    // The player may move the camera (false while a flight runs).
    bool hasControl = true;

    // Map start (first in the start-up order).
    void Init() {}
    // Player input, once per frame.
    void Tick() {}
    // The pan and its fade-out, once per physics step.
    void FixedTick() {}

    // Flight to a newly found point, with the banner.
    void OnNewMineDiscovered(glm::vec3 position, bool isMine) {
        (void)position;
        (void)isMine;
    }
    // Flight to the camp when its level-up starts; the camp's LevelUp runs on the way.
    void OnBaseUpgrade(glm::vec3 position) { (void)position; }
    // Flight to an artefact figure or to a special worker's spawn point.
    void OnLootArtifact(glm::vec3 position) { (void)position; }
    // Jump without a flight.
    void OnLootArtifactNoTransition(glm::vec3 position) { (void)position; }
    // Jump to the boat spot.
    void OnLootMapPiece() {}
    // Flight to the boat when the map is left.
    void OnLeaveMap() {}
    // Stops every flight and gives the control back.
    void TakeControl() {}
};

}  // namespace Dunmere
