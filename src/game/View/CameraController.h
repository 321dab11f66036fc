#pragma once
// The map's camera: the player pans it with a drag and zooms it with a pinch or the wheel inside
// the map's bounds, and it flies by itself to a new point, to the camp, to an artefact and to the
// boat. Publishes the zoom ratio the camera-facing labels scale by and the camera taps cast from.
//
//   camera->OnNewMineDiscovered(point->transform().position(), isMine);
//   if (Physics::Raycast(camera->cam->ScreenPointToRay(tap), hit, 500.0f, 1 << 13)) ...
//
// A flight is a routine that moves the camera each frame toward its target by a fixed fraction
// of the way; while one runs the player has no control. Which flight a new request stops, or is
// refused by:
//   new point  refused while any flight runs (or during the first tutorial)
//   camp       stops a new-point flight; runs alongside any other, the first to finish gives the
//              control back and that ends the other at its next frame
//   artefact   ignored while an artefact flight runs; else stops the new-point, else the camp
//              flight
//   jump       stops the new-point, else the camp, else the artefact flight
//   leave map  stops the new-point flight (hiding its banner), else the camp, else the artefact
//              flight
// Of flights that run together only the latest moves the camera (two pulling toward different
// targets would hold it between them for ever); the others wait, and end when it gives the
// control back. The leave-map flight ends only by its own arrival or TakeControl.
// Every camp flight runs the camp's LevelUp exactly once: on arrival, or at once when it ends
// early, however it ends (and at quit or pause while it still flies), so a paid level is always
// stored.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/world/Camera.h"

namespace Dunmere {

class NewResourceMessage;

class CameraController final : public Engine::Behaviour {
  public:
    // The map camera (orthographic).
    Engine::Ref<Engine::Camera> cam;
    // A second camera whose orthographic size follows cam's (optional).
    Engine::Ref<Engine::Camera> _uiCamera;
    float _panSpeed = 20.0f;
    // Pinches and the slow phase of the flights' zoom.
    float _zoomSpeedTouch = 0.1f;
    // The wheel and the last step of the flights' zoom.
    float _zoomSpeedMouse = 0.5f;
    // (min, max) of the camera's x and z, and of its orthographic size.
    glm::vec2 _boundsX{0.0f};
    glm::vec2 _boundsZ{0.0f};
    glm::vec2 _zoomBounds{0.0f};
    // Camera position for leaving the map: the boat's spot + _camOffset (set by Init).
    glm::vec3 _leaveBoatPosition{0.0f};
    Engine::Ref<Engine::Transform> _leaveBoatTransform;
    Engine::Ref<NewResourceMessage> _newMineMessage;
    int _panFingerId = 0;
    bool _wasZoomingLastFrame = false;
    std::array<glm::vec2, 2> _lastZoomPositions{};
    glm::vec3 _mousePrevPos{0.0f};
    // The pan still to apply, in screen pixels.
    glm::vec3 _mousePosDelta{0.0f};
    // Camera position relative to the spot it looks at.
    glm::vec3 _camOffset{0.0f, 113.0f, -75.0f};
    // 1 fully zoomed in, 2 fully zoomed out.
    float _zoomRatio = 1.0f;
    // The player may move the camera (false while a flight runs).
    bool hasControl = true;
    bool _inRoutineMine = false;
    bool _inRoutineBase = false;
    bool _inRoutineArtifact = false;
    Engine::Coroutine LeaveMapRoutine;
    Engine::Coroutine NewMineRoutine;
    Engine::Coroutine BaseUpgradeRoutine;
    Engine::Coroutine LootArtifactRoutine;
    // The pause at the end of a flight.
    Engine::WaitForSecondsRealtime _transitionTime{1.0f};

    // Map start (first in the start-up order). A camera, boat spot or bounds set up wrongly is
    // an error of the map naming the field.
    void Init();
    // Player input, once per frame.
    void Tick();
    // The pan and its fade-out, once per physics step.
    void FixedTick();

    // Flight to a newly found point, with the banner.
    void OnNewMineDiscovered(glm::vec3 position, bool isMine);
    // Flight to the camp when its level-up starts; the camp's LevelUp runs when it lands.
    void OnBaseUpgrade(glm::vec3 position);
    // Flight to an artefact figure or to a special worker's spawn point.
    void OnLootArtifact(glm::vec3 position);
    // Jump without a flight.
    void OnLootArtifactNoTransition(glm::vec3 position);
    // Jump to the boat spot.
    void OnLootMapPiece();
    // Flight to the boat when the map is left.
    void OnLeaveMap();
    // Stops every flight and gives the control back.
    void TakeControl();

    // Zooms by offset × speed (positive: in) within _zoomBounds; an offset below 0.00001 in
    // magnitude changes nothing.
    void ZoomCamera(float offset, float speed);
    // Moves the size toward value by the fraction speed, within _zoomBounds.
    void ZoomCameraLerp(float value, float speed);
    // Pans by a movement in screen pixels, within the bounds.
    void PanCamera(glm::vec3 screenDelta);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    // No tutorial holds the camera.
    [[nodiscard]] static bool TutorialAllowsInput();
    void TouchInput();
    void MouseInput();
    void ApplySize(float size);
    void Place(glm::vec3 position);
    [[nodiscard]] glm::vec3 Position() const;

    // A new flight: numbered, steering the camera (the latest running flight moves it), the
    // player's control taken.
    [[nodiscard]] std::uint64_t BeginFlight();
    // Whether the flight's routine runs; if not, the flight is over and the control back.
    bool Launched(const Engine::Coroutine& routine, std::uint64_t flight);
    void EndFlight(std::uint64_t flight);
    [[nodiscard]] bool Steers(std::uint64_t flight) const;
    void StopNewMine();
    void StopBaseUpgrade();
    void StopLootArtifact();
    void StopLeaveMap();
    // The one LevelUp a camp flight owes, when it has not run it yet.
    void SettleCampFlight(std::uint64_t flight);
    void SettleAllCampFlights();

    // Each flight has a number; the flags follow the latest flight of each kind.
    Engine::Routine NewMineFlight(glm::vec3 target, std::uint64_t flight);
    Engine::Routine BaseUpgradeFlight(glm::vec3 target, std::uint64_t flight);
    Engine::Routine LootArtifactFlight(glm::vec3 target, std::uint64_t flight);
    Engine::Routine LeaveMapFlight(std::uint64_t flight);

    // _mousePrevPos is where the pointer was over the map in the previous frame.
    bool mousePrevPosFresh_ = false;
    std::uint64_t nextFlight_ = 1;
    std::uint64_t mineFlight_ = 0;
    std::uint64_t baseUpgradeFlight_ = 0;
    std::uint64_t artefactFlight_ = 0;
    std::uint64_t leaveFlight_ = 0;
    // The running flights, oldest first.
    std::vector<std::uint64_t> flying_;
    // Camp flights that have not run their LevelUp yet.
    std::vector<std::uint64_t> unsettledCampFlights_;
};

void RegisterCameraTypes();

}  // namespace Dunmere
