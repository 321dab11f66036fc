/*
 * Moves the map camera by the player's gestures or by scripted flights, with hasControl deciding
 * between them. Tick zooms at once but only records a drag in _mousePosDelta, which FixedTick pans
 * by and fades. Each flight is a coroutine with its own number; flying_ holds the numbers under
 * way and the newest one steers. A camp flight also owes the camp a level, kept in
 * unsettledCampFlights_ until it is granted. Init has to succeed before the rest is used.
 */
#include "game/View/CameraController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/Boot/GameState.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/UIManager.h"
#include "game/View/CameraArithmetic.h"
#include "game/View/NewResourceMessage.h"
#include "game/World/CampScript.h"
#include "game/World/NextMapBoatController.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/world/Screen.h"
#include "sdk/toolkit/Extensions/EventSystemExtensions.h"

namespace Dunmere {

namespace {

// How fast the flights close in, as multiples of the physics step.
constexpr float kFlightFactor = 7.5f;
// With a physics step of 0.02 this covers 30% of the remaining way each frame, against 15% for the
// other flights.
constexpr float kArtefactFlightFactor = 15.0f;
// The flights' zoom: in or out by this offset each frame, toward these sizes for the camp.
constexpr float kFlightZoomOffset = 100.0f;
// ZoomCameraLerp still clamps to _zoomBounds, so a camera whose bounds leave out this size stops
// at the nearer bound.
constexpr float kCampZoomSize = 70.0f;
// The leave-map flight zooms out until the size is this close to the largest.
constexpr float kLeaveZoomTolerance = 7.5f;

using Vorlin::Tools::Extensions::EventSystemExtensions::IsTouchOverUIObject;

bool OverUserInterface(glm::vec2 screenPoint) {
    return IsTouchOverUIObject(Engine::EventSystem::current(), screenPoint);
}

// The flights use this too, although they advance once a frame: they cover the same fraction of
// the remaining way in each frame, however long the frame took.
float PhysicsStep() {
    return Engine::Time::fixedDeltaTime();
}

}  // namespace

// Every check comes before the first assignment, so an Init that throws leaves the controller as
// it was.
void CameraController::Init() {
    if (!cam) {
        throw ConfigurationError(*this, "cam", "is not set");
    }
    if (!_leaveBoatTransform) {
        throw ConfigurationError(*this, "_leaveBoatTransform", "is not set");
    }
    // Equal zoom bounds are refused because the zoom ratio divides by their difference. The
    // negated test also refuses NaN.
    if (!(_zoomBounds.x < _zoomBounds.y)) {
        std::ostringstream problem;
        problem << "needs its minimum below its maximum, has " << _zoomBounds.x << " and "
                << _zoomBounds.y;
        throw ConfigurationError(*this, "_zoomBounds", problem.str());
    }
    const auto checkBounds = [this](const char* field, glm::vec2 bounds) {
        // Equal limits pass here, unlike for the zoom: they simply hold the camera still on that
        // axis.
        if (!(bounds.x <= bounds.y)) {
            throw ConfigurationError(*this, field, "has its minimum above its maximum");
        }
    };
    checkBounds("_boundsX", _boundsX);
    checkBounds("_boundsZ", _boundsZ);
    // Taken once. The leave flight heads for this point even if the boat's transform moves later,
    // whereas OnLootMapPiece reads the transform afresh.
    _leaveBoatPosition = _leaveBoatTransform->position() + _camOffset;
    hasControl = true;
    // The size itself stays the same; the call brings the interface camera into line and works out
    // the first _zoomRatio.
    ApplySize(cam->orthographicSize);
}

// --- the player's input ---

bool CameraController::TutorialAllowsInput() {
    const TutorialFlags& tutorial = Game().tutorial;
    return !tutorial._isTuto && !tutorial._isAscend && !tutorial._isCamLocked;
}

void CameraController::Tick() {
    if (!hasControl || !TutorialAllowsInput()) {
        // What the fingers and the pointer did meanwhile is no gesture of the player's.
        _wasZoomingLastFrame = false;
        mousePrevPosFresh_ = false;
        return;
    }
    if (Engine::Input::touchSupported()) {
        TouchInput();
    } else {
        MouseInput();
    }
}

void CameraController::TouchInput() {
    using Engine::Input;
    const int count = Input::touchCount();
    if (count == 2) {
        const glm::vec2 first = Input::GetTouch(0).position;
        const glm::vec2 second = Input::GetTouch(1).position;
        if (OverUserInterface(first) || OverUserInterface(second)) {
            return;
        }
        // The first frame with two fingers only records where they are, since a pinch needs an
        // earlier pair to compare with. Fingers 200 pixels apart and then 230 give an offset of
        // 30, which zooms in.
        if (_wasZoomingLastFrame) {
            ZoomCamera(PinchOffset(first, second, _lastZoomPositions[0], _lastZoomPositions[1]),
                       _zoomSpeedTouch);
        } else {
            _wasZoomingLastFrame = true;
        }
        _lastZoomPositions = {first, second};
    } else if (count == 1) {
        const Engine::Touch touch = Input::GetTouch(0);
        if (OverUserInterface(touch.position)) {
            return;
        }
        _wasZoomingLastFrame = false;
        // Replaces what was left of the last movement, so a finger held still stops the glide.
        // Once the finger lifts nothing is written here, and FixedTick lets the rest fade.
        _mousePosDelta = {touch.deltaPosition, 0.0f};
    } else {
        // With no finger, or with three and more, the pinch is over and the next pair of fingers
        // starts a new one.
        _wasZoomingLastFrame = false;
    }
}

void CameraController::MouseInput() {
    using Engine::Input;
    const glm::vec3 pointer = Input::mousePosition();
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (!Input::GetMouseButton(0) && std::abs(wheel) < kMinZoomOffset) {
        // Nothing to pan or zoom, so no need to ask what lies under the pointer (a search of
        // every canvas): a drag starts afresh at its press in any case.
        _mousePrevPos = pointer;
        mousePrevPosFresh_ = false;
        return;
    }
    if (OverUserInterface({pointer.x, pointer.y})) {
        mousePrevPosFresh_ = false;
        return;
    }
    // A drag moves by what the pointer moved since the last frame over the map: a press (the
    // pointer may have jumped there) or a return from over the interface starts it afresh.
    if (Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && mousePrevPosFresh_) {
        _mousePosDelta = pointer - _mousePrevPos;
    }
    _mousePrevPos = pointer;
    mousePrevPosFresh_ = true;
    // Also reached during a drag with the wheel at rest; the offset is then below kMinZoomOffset
    // and the size stays as it is.
    ZoomCamera(wheel, _zoomSpeedMouse);
}

void CameraController::FixedTick() {
    if (!hasControl || !TutorialAllowsInput()) {
        return;
    }
    // While there is no control the remaining movement is neither applied nor faded. With it, a
    // step of 0.02 pans and keeps 85% of the movement, so a drag of 100 pixels goes on as 85 and
    // then about 72.
    if (_mousePosDelta != glm::vec3(0.0f)) {
        PanCamera(_mousePosDelta);
        _mousePosDelta = FadePanDelta(_mousePosDelta, PhysicsStep());
    }
}

// --- zoom and pan ---

void CameraController::ApplySize(float size) {
    // Size changes in this class go through here, which keeps both cameras and _zoomRatio in
    // agreement. The caller makes sure that cam is set.
    cam->orthographicSize = size;
    if (_uiCamera) {
        _uiCamera->orthographicSize = size;
    }
    _zoomRatio = ZoomRatio(size, _zoomBounds);
}

void CameraController::ZoomCamera(float offset, float speed) {
    if (!cam) {
        return;
    }
    if (const auto size = ZoomedSize(cam->orthographicSize, offset, speed, _zoomBounds)) {
        ApplySize(*size);
    }
}

void CameraController::ZoomCameraLerp(float value, float speed) {
    if (!cam) {
        return;
    }
    // Starting from size 50 with value 70 and speed 0.1, the new size is 52 before the bounds
    // apply.
    ApplySize(LerpedSize(cam->orthographicSize, value, speed, _zoomBounds));
}

void CameraController::PanCamera(glm::vec3 screenDelta) {
    if (!cam) {
        return;
    }
    const glm::vec2 viewport =
        ScreenToViewportDelta(screenDelta, {Engine::Screen::width(), Engine::Screen::height()});
    Place(PanStep(Position(), viewport,
                  {.panSpeed = _panSpeed,
                   .zoomRatio = _zoomRatio,
                   .timeStep = PhysicsStep(),
                   .boundsX = _boundsX,
                   .boundsZ = _boundsZ}));
}

glm::vec3 CameraController::Position() const {
    // Without a camera the position reads as the origin, and Place does nothing.
    return cam ? cam->transform()->position() : glm::vec3(0.0f);
}

void CameraController::Place(glm::vec3 position) {
    if (cam) {
        cam->transform()->SetPosition(position);
    }
}

// --- the flights ---

void CameraController::OnNewMineDiscovered(glm::vec3 position, bool isMine) {
    // A discovery made while another flight holds the control is dropped, not queued.
    if (Game().tutorial._isTuto || !hasControl) {
        return;
    }
    if (_newMineMessage) {
        _newMineMessage->UpdateMessageText(isMine ? NewResourceMessage::NewResourceText
                                                  : NewResourceMessage::NewExplorationPointText);
    }
    // The number and the flag are set before the coroutine starts, so they already hold for
    // whatever part of it runs at once.
    mineFlight_ = BeginFlight();
    _inRoutineMine = true;
    NewMineRoutine = StartCoroutine(NewMineFlight(position + _camOffset, mineFlight_));
    if (!Launched(NewMineRoutine, mineFlight_)) {
        _inRoutineMine = false;
    }
}

void CameraController::OnBaseUpgrade(glm::vec3 position) {
    // Only a mine flight is stopped. An earlier camp flight stays under way with its own number
    // and its own level owed, and waits while the newer one steers.
    StopNewMine();
    const std::uint64_t flight = BeginFlight();
    // Noted before the start, so that a flight which cannot start still has a level to settle
    // below.
    unsettledCampFlights_.push_back(flight);
    baseUpgradeFlight_ = flight;
    _inRoutineBase = true;
    BaseUpgradeRoutine = StartCoroutine(BaseUpgradeFlight(position + _camOffset, flight));
    if (!Launched(BaseUpgradeRoutine, flight)) {
        // The camp levels up all the same.
        _inRoutineBase = false;
        SettleCampFlight(flight);
    }
}

void CameraController::OnLootArtifact(glm::vec3 position) {
    // A second artefact does not restart or redirect the flight already under way.
    if (_inRoutineArtifact) {
        return;
    }
    if (_inRoutineMine) {
        StopNewMine();
    } else {
        // Does nothing when no camp flight is under way. A leave flight is not stopped either: it
        // yields to this newer flight and steers again afterwards.
        StopBaseUpgrade();
    }
    artefactFlight_ = BeginFlight();
    _inRoutineArtifact = true;
    LootArtifactRoutine =
        StartCoroutine(LootArtifactFlight(ArtefactTarget(position, _camOffset), artefactFlight_));
    if (!Launched(LootArtifactRoutine, artefactFlight_)) {
        _inRoutineArtifact = false;
    }
}

void CameraController::OnLootArtifactNoTransition(glm::vec3 position) {
    if (_inRoutineMine) {
        StopNewMine();
    } else if (_inRoutineBase) {
        StopBaseUpgrade();
    } else {
        StopLootArtifact();
    }
    Place(ArtefactTarget(position, _camOffset));
    // A flight still on its way that finds the control given back ends itself; the leave flight
    // takes the control away again instead.
    hasControl = true;
}

void CameraController::OnLootMapPiece() {
    if (_leaveBoatTransform) {
        OnLootArtifactNoTransition(_leaveBoatTransform->position());
    }
}

void CameraController::OnLeaveMap() {
    if (_inRoutineMine) {
        StopNewMine();
        if (_newMineMessage) {
            _newMineMessage->Disable();
        }
    } else if (_inRoutineBase) {
        StopBaseUpgrade();
    } else {
        StopLootArtifact();
    }
    // A second departure would send the boat twice: the newer request takes over.
    StopLeaveMap();
    leaveFlight_ = BeginFlight();
    LeaveMapRoutine = StartCoroutine(LeaveMapFlight(leaveFlight_));
    (void)Launched(LeaveMapRoutine, leaveFlight_);
}

void CameraController::TakeControl() {
    // The flags are cleared only at the end, because the first three stops do nothing once their
    // flag is false. Stopping the camp flight also grants the level it owes.
    StopNewMine();
    StopBaseUpgrade();
    StopLootArtifact();
    StopLeaveMap();
    hasControl = true;
    _inRoutineMine = _inRoutineBase = _inRoutineArtifact = false;
}

// Numbers only grow and are added at the back, so the last entry of flying_ is the newest flight,
// which Steers relies on.
std::uint64_t CameraController::BeginFlight() {
    const std::uint64_t flight = nextFlight_++;
    flying_.push_back(flight);
    hasControl = false;
    return flight;
}

bool CameraController::Launched(const Engine::Coroutine& routine, std::uint64_t flight) {
    // A flight always waits at least one frame: one that is not running could not start (the
    // camera's object is inactive). The player keeps the control then.
    if (routine.IsRunning()) {
        return true;
    }
    // Takes back what BeginFlight did. A number left at the back of flying_ would keep every older
    // flight from steering.
    EndFlight(flight);
    hasControl = true;
    return false;
}

void CameraController::EndFlight(std::uint64_t flight) {
    flying_.erase(std::remove(flying_.begin(), flying_.end(), flight), flying_.end());
}

bool CameraController::Steers(std::uint64_t flight) const {
    // With flights 4 and 5 under way only 5 moves the camera. When 5 ends, 4 goes on from wherever
    // the camera is by then.
    return !flying_.empty() && flying_.back() == flight;
}

void CameraController::StopNewMine() {
    if (_inRoutineMine) {
        // A stopped coroutine never reaches its own ended(), so the number and the flag are
        // cleared here.
        StopCoroutine(NewMineRoutine);
        EndFlight(mineFlight_);
        _inRoutineMine = false;
    }
}

void CameraController::StopBaseUpgrade() {
    if (_inRoutineBase) {
        StopCoroutine(BaseUpgradeRoutine);
        EndFlight(baseUpgradeFlight_);
        _inRoutineBase = false;
        // The stopped routine can no longer settle its level at the landing, so the level is
        // granted now.
        SettleCampFlight(baseUpgradeFlight_);
    }
}

void CameraController::StopLootArtifact() {
    if (_inRoutineArtifact) {
        StopCoroutine(LootArtifactRoutine);
        EndFlight(artefactFlight_);
        _inRoutineArtifact = false;
    }
}

void CameraController::StopLeaveMap() {
    // This flight has no flag of its own, so the routine's state is asked. Like the other stops it
    // leaves hasControl alone, and the caller decides who has the control next.
    if (LeaveMapRoutine.IsRunning()) {
        StopCoroutine(LeaveMapRoutine);
        EndFlight(leaveFlight_);
    }
}

void CameraController::SettleCampFlight(std::uint64_t flight) {
    const auto it = std::find(unsettledCampFlights_.begin(), unsettledCampFlights_.end(), flight);
    if (it == unsettledCampFlights_.end()) {
        return;
    }
    // Removed before LevelUp runs, so a further call for the same flight, even from within
    // LevelUp, finds nothing and the level is granted once.
    unsettledCampFlights_.erase(it);
    if (auto* camp = TryFind<CampScript>()) {
        camp->LevelUp();
    }
}

void CameraController::SettleAllCampFlights() {
    // Each pass removes the number it passes on, so the loop ends. The number is passed by value
    // and outlives its own removal from the list.
    while (!unsettledCampFlights_.empty()) {
        SettleCampFlight(unsettledCampFlights_.front());
    }
}

void CameraController::OnApplicationPause(bool paused) {
    // The purchase is stored already; the level it bought must not wait for the landing.
    if (paused) {
        // The flights themselves go on; at their landing they find the level already settled.
        SettleAllCampFlights();
    }
}

void CameraController::OnApplicationQuit() {
    SettleAllCampFlights();
}

Engine::Routine CameraController::NewMineFlight(glm::vec3 target, std::uint64_t flight) {
    // A flight that has given the control back may still be in its last frame when the next one
    // starts: only the current one's end clears the flag.
    const auto ended = [this, flight] {
        EndFlight(flight);
        if (mineFlight_ == flight) {
            _inRoutineMine = false;
        }
    };
    while (!FlightArrived(Position(), target)) {
        if (hasControl) {
            // Another flight gave the control back.
            ended();
            co_return;
        }
        // A flight that is not the newest keeps waiting frame by frame without touching position
        // or size.
        if (Steers(flight)) {
            Place(FlightStep(Position(), target, PhysicsStep(), kFlightFactor));
            ZoomCamera(kFlightZoomOffset, _zoomSpeedTouch);
        }
        co_await Engine::NextFrame{};
    }
    ZoomCamera(kFlightZoomOffset, _zoomSpeedMouse);
    if (_newMineMessage) {
        _newMineMessage->Enable();
    }
    co_await _transitionTime;
    hasControl = true;
    // The flag outlives the return of control by one frame, so a stop requested in that frame
    // still reaches this routine.
    co_await Engine::NextFrame{};
    ended();
}

Engine::Routine CameraController::BaseUpgradeFlight(glm::vec3 target, std::uint64_t flight) {
    // Several camp flights may run at once; only the latest is BaseUpgradeRoutine's.
    const auto ended = [this, flight] {
        EndFlight(flight);
        if (baseUpgradeFlight_ == flight) {
            _inRoutineBase = false;
        }
    };
    while (!FlightArrived(Position(), target)) {
        if (hasControl) {
            ended();
            // Cut short by another flight's landing, this one grants its level at once instead of
            // losing it.
            SettleCampFlight(flight);
            co_return;
        }
        if (Steers(flight)) {
            Place(FlightStep(Position(), target, PhysicsStep(), kFlightFactor));
            ZoomCameraLerp(kCampZoomSize, _zoomSpeedTouch);
        }
        co_await Engine::NextFrame{};
    }
    ZoomCameraLerp(kCampZoomSize, _zoomSpeedMouse);
    // The level comes at the landing, before the pause, so the camp changes while the camera rests
    // over it.
    SettleCampFlight(flight);
    co_await _transitionTime;
    hasControl = true;
    co_await Engine::NextFrame{};
    ended();
}

Engine::Routine CameraController::LootArtifactFlight(glm::vec3 target, std::uint64_t flight) {
    const auto ended = [this, flight] {
        EndFlight(flight);
        if (artefactFlight_ == flight) {
            _inRoutineArtifact = false;
        }
    };
    while (!FlightArrived(Position(), target)) {
        if (hasControl) {
            ended();
            co_return;
        }
        if (Steers(flight)) {
            Place(FlightStep(Position(), target, PhysicsStep(), kArtefactFlightFactor));
            ZoomCamera(kFlightZoomOffset, _zoomSpeedTouch);
        }
        co_await Engine::NextFrame{};
    }
    ZoomCamera(kFlightZoomOffset, _zoomSpeedMouse);
    // Unlike the mine and camp flights, this one gives the control back at the landing without a
    // pause.
    hasControl = true;
    co_await Engine::NextFrame{};
    ended();
}

Engine::Routine CameraController::LeaveMapFlight(std::uint64_t flight) {
    if (auto* screens = TryFind<UIManager>()) {
        screens->HideUI();
    }
    // Only its own arrival (or TakeControl) ends it: another flight that lands meanwhile gives
    // the control back for no more than a frame.
    const glm::vec3 target = _leaveBoatPosition;
    while (!FlightArrived(Position(), target)) {
        hasControl = false;
        if (Steers(flight)) {
            Place(FlightStep(Position(), target, PhysicsStep(), kFlightFactor));
            ZoomCamera(-kFlightZoomOffset, _zoomSpeedTouch);
        }
        co_await Engine::NextFrame{};
    }
    // The position is reached, but the zoom may lag behind. The approach by fractions only nears
    // the largest size, hence the tolerance: with a maximum of 100 the loop ends at 92.5.
    while (cam && std::abs(cam->orthographicSize - _zoomBounds.y) > kLeaveZoomTolerance) {
        hasControl = false;
        if (Steers(flight)) {
            ZoomCameraLerp(_zoomBounds.y, _zoomSpeedTouch);
        }
        co_await Engine::WaitForFrames{2};
    }
    // Another flight may have given the control back during the last wait, after the loops last
    // cleared it, so it is taken again before the boat leaves.
    hasControl = false;
    if (auto* boat = TryFind<NextMapBoatController>()) {
        boat->BoatDeparture();
    }
    co_await _transitionTime;
    hasControl = true;
    co_await Engine::NextFrame{};
    EndFlight(flight);
}

void RegisterCameraTypes() {
    // The names are plain strings: renaming a member in C++ does not change the name it is
    // registered under.
    Engine::TypeRegistry::Global()
        .Add<CameraController, Engine::Behaviour>("CameraController")
        .Field("cam", &CameraController::cam)
        .Field("_uiCamera", &CameraController::_uiCamera)
        .Field("_panSpeed", &CameraController::_panSpeed)
        .Field("_zoomSpeedTouch", &CameraController::_zoomSpeedTouch)
        .Field("_zoomSpeedMouse", &CameraController::_zoomSpeedMouse)
        .Field("_boundsX", &CameraController::_boundsX)
        .Field("_boundsZ", &CameraController::_boundsZ)
        .Field("_zoomBounds", &CameraController::_zoomBounds)
        .Field("_leaveBoatTransform", &CameraController::_leaveBoatTransform)
        .Field("_newMineMessage", &CameraController::_newMineMessage)
        .Field("_camOffset", &CameraController::_camOffset)
        .Method("OnLootMapPiece", &CameraController::OnLootMapPiece)
        .Method("OnLeaveMap", &CameraController::OnLeaveMap)
        .Method("TakeControl", &CameraController::TakeControl);
}

}  // namespace Dunmere
