// The map camera on the first map, played through the game harness on its manual clocks: which
// flight a request stops or is refused by, the camp's level-up however its flight ends, the
// flights' zoom and banner, the player's drags, wheel and pinches within the map's bounds, and
// what the rest of the map reads of it (the labels' zoom ratio, the special workers' flight).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameState.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/PoolManager.h"
#include "game/View/CameraController.h"
#include "game/View/NewResourceMessage.h"
#include "game/World/CampScript.h"
#include "game/World/NextMapBoatController.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkerFX.h"
#include "game/World/WorkersController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using BootTests::BootTest;
using Dunmere::CameraController;
using Dunmere::CampScript;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::NewResourceMessage;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;

// Far from the camp and from each other, so that no flight lands within a few frames.
constexpr glm::vec3 kFarPoint{16.0f, 0.0f, 42.0f};
constexpr glm::vec3 kOtherPoint{-16.0f, 0.0f, 40.0f};
constexpr glm::vec3 kStart{20.0f, 113.0f, -110.0f};

class CameraControllerTest : public BootTest {
  protected:
    void BootMap0(TestHarness::Pointer pointer = TestHarness::Pointer::Mouse) {
        ReadyFront();
        Boot({.pointer = pointer});
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
        Step();
        // The flights alone: the boat the leave-map flight ends at stays moored instead of
        // sailing off to the next map.
        Find<Dunmere::NextMapBoatController>()->_animator = {};
    }
    static CameraController& Camera() { return *Find<CameraController>(); }
    static CampScript& Camp() { return *Find<CampScript>(); }
    static NewResourceMessage& Banner() { return *Camera()._newMineMessage; }
    static glm::vec3 Eye() { return Camera().cam->transform()->position(); }
    static void PlaceEye(glm::vec3 at) { Camera().cam->transform()->SetPosition(at); }
    static float Size() { return Camera().cam->orthographicSize; }
    static bool Free() {
        const CameraController& c = Camera();
        return c.hasControl && !c._inRoutineMine && !c._inRoutineBase && !c._inRoutineArtifact &&
               !c.LeaveMapRoutine.IsRunning();
    }
    bool StepUntilFree(double limitSeconds = 10.0) { return StepUntil(Free, limitSeconds); }
    // A camp purchase as the camp's button makes it.
    static void BuyCampLevel() {
        Camp().temporaryLevel += 1;
        Camp().StartBaseLevelUp();
    }
    // Wheel notches with the pointer over the map (over the interface the wheel does nothing).
    void WheelOverMap(float notches) {
        Engine::Input::QueueMouseMove({540.0f, 1100.0f});
        Wheel(notches);
    }
    static int StoredCampLevel() { return DataSave::Get("map0_base_level", 0); }
    void ExpectNoErrors() {
        EXPECT_EQ(log().Count(LogType::Error), 0u);
        EXPECT_EQ(log().Count(LogType::Exception), 0u);
        for (const auto& line : log().lines()) {
            if (line.type == LogType::Error || line.type == LogType::Exception) {
                ADD_FAILURE() << line.text;
            }
        }
    }
};

enum class Flight { Mine, Camp, Artefact, Jump, Leave, TakeControl };

const char* NameOf(Flight flight) {
    switch (flight) {
        case Flight::Mine:
            return "new point";
        case Flight::Camp:
            return "camp";
        case Flight::Artefact:
            return "artefact";
        case Flight::Jump:
            return "jump";
        case Flight::Leave:
            return "leave map";
        case Flight::TakeControl:
            return "take control";
    }
    return "?";
}

std::string Describe(const std::vector<Flight>& running, Flight request) {
    std::string text;
    for (Flight flight : running) {
        text += std::string(NameOf(flight)) + " + ";
    }
    return (text.empty() ? std::string("nothing + ") : text) + NameOf(request);
}

TEST_F(CameraControllerTest, EachRequestStopsOrIsRefusedByTheRunningFlightsAsThePrecedenceSays) {
    BootMap0();
    CameraController& camera = Camera();
    const auto request = [&camera](Flight flight, glm::vec3 at, bool isMine) {
        switch (flight) {
            case Flight::Mine:
                camera.OnNewMineDiscovered(at, isMine);
                break;
            case Flight::Camp:
                BuyCampLevel();
                break;
            case Flight::Artefact:
                camera.OnLootArtifact(at);
                break;
            case Flight::Jump:
                camera.OnLootArtifactNoTransition(at);
                break;
            case Flight::Leave:
                camera.OnLeaveMap();
                break;
            case Flight::TakeControl:
                camera.TakeControl();
                break;
        }
    };
    using F = Flight;
    struct Row {
        std::vector<Flight> running;
        Flight request;
        // Right after the request: the flags, whether the leave-map flight runs, the control.
        bool mine, camp, artefact, leave, control;
        // Camp levels gained at once (a camp flight stopped before it landed).
        int levelsAtOnce;
    } rows[] = {
        {{}, F::Mine, true, false, false, false, false, 0},
        {{F::Mine}, F::Mine, true, false, false, false, false, 0},
        {{F::Camp}, F::Mine, false, true, false, false, false, 0},
        {{F::Artefact}, F::Mine, false, false, true, false, false, 0},
        {{F::Leave}, F::Mine, false, false, false, true, false, 0},
        {{}, F::Camp, false, true, false, false, false, 0},
        {{F::Mine}, F::Camp, false, true, false, false, false, 0},
        {{F::Camp}, F::Camp, false, true, false, false, false, 0},
        {{F::Artefact}, F::Camp, false, true, true, false, false, 0},
        {{}, F::Artefact, false, false, true, false, false, 0},
        {{F::Mine}, F::Artefact, false, false, true, false, false, 0},
        {{F::Camp}, F::Artefact, false, false, true, false, false, 1},
        {{F::Artefact}, F::Artefact, false, false, true, false, false, 0},
        {{F::Artefact, F::Camp}, F::Artefact, false, true, true, false, false, 0},
        {{F::Mine}, F::Jump, false, false, false, false, true, 0},
        {{F::Camp}, F::Jump, false, false, false, false, true, 1},
        {{F::Artefact}, F::Jump, false, false, false, false, true, 0},
        // The camp first: the artefact flight ends at its next frame, the control being back.
        {{F::Artefact, F::Camp}, F::Jump, false, false, true, false, true, 1},
        {{}, F::Leave, false, false, false, true, false, 0},
        {{F::Mine}, F::Leave, false, false, false, true, false, 0},
        {{F::Camp}, F::Leave, false, false, false, true, false, 1},
        {{F::Artefact}, F::Leave, false, false, false, true, false, 0},
        {{F::Artefact, F::Camp}, F::Leave, false, false, true, true, false, 1},
        {{F::Artefact, F::Camp}, F::TakeControl, false, false, false, false, true, 1},
        {{F::Mine}, F::TakeControl, false, false, false, false, true, 0},
        {{F::Leave}, F::TakeControl, false, false, false, false, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row.running, row.request));
        camera.TakeControl();
        ASSERT_TRUE(StepUntilFree(1.0));
        Camp().currentLevel = Camp().temporaryLevel = 0;
        DataSave::Set("map0_base_level", 0);
        Banner().Disable();
        Banner().UpdateMessageText("");
        PlaceEye(kStart);
        camera.cam->orthographicSize = 45.0f;
        Step();

        int campFlights = 0;
        for (Flight flight : row.running) {
            request(flight, kFarPoint, true);
            campFlights += flight == F::Camp ? 1 : 0;
        }
        const std::string textBefore = Banner()._messageText->text();
        request(row.request, kOtherPoint, false);
        campFlights += row.request == F::Camp ? 1 : 0;
        EXPECT_EQ(camera._inRoutineMine, row.mine);
        EXPECT_EQ(camera._inRoutineBase, row.camp);
        EXPECT_EQ(camera._inRoutineArtifact, row.artefact);
        EXPECT_EQ(camera.LeaveMapRoutine.IsRunning(), row.leave);
        EXPECT_EQ(camera.hasControl, row.control);
        EXPECT_EQ(Camp().currentLevel, row.levelsAtOnce);
        if (row.request == F::Mine) {
            const bool refused = !row.running.empty();
            EXPECT_EQ(Banner()._messageText->text(),
                      refused ? textBefore : NewResourceMessage::NewExplorationPointText);
        }
        if (row.request == F::Jump) {
            EXPECT_EQ(Eye(), glm::vec3(kOtherPoint.x, 113.0f, kOtherPoint.z - 75.0f));
        }
        // Everything comes to an end, and each camp flight has levelled the camp once.
        ASSERT_TRUE(StepUntilFree(15.0)) << "the flights never ended";
        EXPECT_EQ(Camp().currentLevel, campFlights);
        EXPECT_EQ(StoredCampLevel(), campFlights);
        if (row.request == F::Artefact && row.running == std::vector<Flight>{F::Artefact}) {
            // The first artefact flight went on to its own target.
            EXPECT_NEAR(Eye().x, kFarPoint.x, 0.1f);
            EXPECT_NEAR(Eye().z, kFarPoint.z - 75.0f, 0.1f);
        }
    }
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, EveryCampFlightLevelsTheCampOnceHoweverItEnds) {
    BootMap0();
    const glm::vec3 campView = Camp().transform()->position() + Camera()._camOffset;
    // A camp purchase while an artefact flight is about to land: the newer camp flight moves the
    // camera and levels the camp where it lands; its control given back ends the other.
    PlaceEye(kStart);
    Camera().OnLootArtifact({kStart.x, 0.0f, kStart.z + 75.0f + 0.5f});
    BuyCampLevel();
    ASSERT_TRUE(StepUntil([] { return Camp().currentLevel == 1; }, 5.0));
    EXPECT_LT(glm::distance(Eye(), campView), 0.1f);
    ASSERT_TRUE(StepUntilFree(5.0));
    EXPECT_EQ(StoredCampLevel(), 1);

    // Two purchases, then an artefact flight: it stops the newer camp flight (that level comes at
    // once), and when it lands and gives the control back the older one ends at its next frame
    // (its level at once too). Nothing more comes later.
    PlaceEye(kStart);
    BuyCampLevel();
    Step();
    BuyCampLevel();
    Step();
    EXPECT_EQ(Camp().currentLevel, 1);
    Camera().OnLootArtifact(kFarPoint);
    EXPECT_EQ(Camp().currentLevel, 2);
    ASSERT_TRUE(StepUntil([] { return Camera().hasControl; }, 5.0));
    EXPECT_EQ(Camp().currentLevel, 2);
    Step();
    EXPECT_EQ(Camp().currentLevel, 3);
    EXPECT_GT(glm::distance(Eye(), campView), 10.0f) << "the older flight never got there";
    ASSERT_TRUE(StepUntilFree(5.0));
    Step(120);
    EXPECT_EQ(Camp().currentLevel, 3);
    EXPECT_EQ(StoredCampLevel(), 3);

    // A purchase whose flight is still on its way when the player quits is kept.
    PlaceEye(kStart);
    BuyCampLevel();
    Step(3);
    EXPECT_EQ(Camp().currentLevel, 3);
    Quit();
    ReadyFront();
    Restart();
    ASSERT_TRUE(StepUntilMap(1));
    Step();
    EXPECT_EQ(StoredCampLevel(), 4);
    EXPECT_EQ(Camp().currentLevel, 4);
    ExpectNoErrors();
}

TEST_F(CameraControllerTest,
       ANewPointFlightZoomsInByTenAFrameThenShowsItsBannerAndGivesBackControl) {
    BootMap0();
    PlaceEye(kStart);
    ASSERT_FLOAT_EQ(Size(), 45.0f);
    Camera().OnNewMineDiscovered(kFarPoint, true);
    EXPECT_FALSE(Camera().hasControl);
    EXPECT_FLOAT_EQ(Size(), 35.0f) << "the first frame of the flight runs at once";
    Step();
    EXPECT_FLOAT_EQ(Size(), 30.0f);
    EXPECT_FLOAT_EQ(Camera()._zoomRatio, 1.0f);
    EXPECT_FLOAT_EQ(Camera()._uiCamera->orthographicSize, 30.0f);
    EXPECT_FALSE(Banner().shown()) << "the banner waits for the landing";
    ASSERT_TRUE(StepUntil([] { return Banner().shown(); }, 3.0));
    const glm::vec3 target = kFarPoint + Camera()._camOffset;
    EXPECT_LT(glm::distance(Eye(), target), 0.1f);
    EXPECT_EQ(Banner()._messageText->text(), "NEW RESOURCE FOUND!");
    EXPECT_FALSE(Camera().hasControl);
    // A second of real time later the control is back; the banner goes after about 2.5 s.
    StepSeconds(0.9);
    EXPECT_FALSE(Camera().hasControl);
    ASSERT_TRUE(StepUntil([] { return Camera().hasControl; }, 0.2));
    Step();
    EXPECT_FALSE(Camera()._inRoutineMine);
    EXPECT_TRUE(Banner().shown());
    ASSERT_TRUE(StepUntil([] { return !Banner().shown(); }, 2.0));

    // An excavation site has its own text; leaving the map while its banner shows hides it.
    Camera().OnNewMineDiscovered(kOtherPoint, false);
    ASSERT_TRUE(StepUntil([] { return Banner().shown(); }, 3.0));
    EXPECT_EQ(Banner()._messageText->text(), "NEW EXPLORATION POINT FOUND!");
    Camera().OnLeaveMap();
    EXPECT_FALSE(Banner().shown());
    EXPECT_FALSE(Camera()._inRoutineMine);
    ASSERT_TRUE(StepUntilFree(10.0));
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, ADiscoveryDuringTheFirstTutorialMovesNothingAndShowsNoBanner) {
    BootMap0();
    Game().tutorial._isTuto = true;
    const glm::vec3 eye = Eye();
    Camera().OnNewMineDiscovered(kFarPoint, true);
    Step(60);
    EXPECT_EQ(Eye(), eye);
    EXPECT_FLOAT_EQ(Size(), 45.0f);
    EXPECT_FALSE(Banner().shown());
    EXPECT_TRUE(Camera().hasControl);
    EXPECT_FALSE(Camera()._inRoutineMine);
    // Nor does the player move it while a tutorial holds the camera.
    Game().tutorial._isTuto = false;
    Game().tutorial._isCamLocked = true;
    WheelOverMap(2.0f);
    Drag({540.0f, 1100.0f}, {740.0f, 1300.0f});
    Step(30);
    EXPECT_EQ(Eye(), eye);
    EXPECT_FLOAT_EQ(Size(), 45.0f);
}

TEST_F(CameraControllerTest, LeavingTheMapFromTheBoatSpotGoesStraightToTheZoomOut) {
    BootMap0();
    CameraController& camera = Camera();
    const glm::vec3 spot = camera._leaveBoatTransform->position() + camera._camOffset;
    EXPECT_EQ(camera._leaveBoatPosition, spot);
    PlaceEye(spot);
    std::vector<float> sizes{Size()};
    camera.OnLeaveMap();
    sizes.push_back(Size());
    while (camera.LeaveMapRoutine.IsRunning() && sizes.size() < 600) {
        Step();
        EXPECT_EQ(Eye(), spot);
        if (Size() != sizes.back()) {
            sizes.push_back(Size());
        }
    }
    ASSERT_FALSE(camera.LeaveMapRoutine.IsRunning());
    EXPECT_TRUE(camera.hasControl);
    // Toward the largest size by a tenth every two frames, until within 7.5 of it.
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_FLOAT_EQ(sizes[1], 47.5f);
    EXPECT_FLOAT_EQ(sizes[2], 49.75f);
    EXPECT_GE(Size(), 70.0f - 7.5f);
    EXPECT_LT(sizes[sizes.size() - 2], 70.0f - 7.5f);

    // From elsewhere it flies there first, zooming out by 10 a frame.
    PlaceEye(kStart);
    camera.cam->orthographicSize = 45.0f;
    camera.OnLeaveMap();
    EXPECT_FLOAT_EQ(Size(), 55.0f);
    ASSERT_TRUE(StepUntilFree(10.0));
    EXPECT_LT(glm::distance(Eye(), spot), 0.1f);
    EXPECT_FLOAT_EQ(Size(), 70.0f);
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, TheMouseDragsTheMapWithinItsBoundsAndTheWheelZooms) {
    BootMap0();
    CameraController& camera = Camera();
    const glm::vec3 start = Eye();
    // Dragging right and up on the map moves the camera left and back: the map follows.
    Drag({540.0f, 1100.0f}, {640.0f, 1200.0f});
    Step(60);
    EXPECT_LT(Eye().x, start.x - 1.0f);
    EXPECT_LT(Eye().z, start.z - 1.0f);
    EXPECT_EQ(Eye().y, start.y);
    // Long drags stop at the bounds, the height unchanged.
    for (int i = 0; i < 12; ++i) {
        Drag({200.0f, 700.0f}, {900.0f, 1600.0f}, 4);
    }
    Step(60);
    EXPECT_FLOAT_EQ(Eye().x, camera._boundsX.x);
    EXPECT_FLOAT_EQ(Eye().z, camera._boundsZ.x);
    EXPECT_EQ(Eye().y, start.y);
    for (int i = 0; i < 12; ++i) {
        Drag({900.0f, 1600.0f}, {200.0f, 700.0f}, 4);
    }
    Step(60);
    EXPECT_FLOAT_EQ(Eye().x, camera._boundsX.y);
    EXPECT_FLOAT_EQ(Eye().z, camera._boundsZ.y);
    // A drag that starts on the upgrade bar is no pan.
    const glm::vec3 before = Eye();
    Drag({300.0f, 100.0f}, {300.0f, 150.0f});
    Step(30);
    EXPECT_NEAR(glm::distance(Eye(), before), 0.0f, 1e-3f);

    // A wheel notch away zooms in by 5; the other camera and the ratio follow.
    Wheel(1.0f);
    EXPECT_FLOAT_EQ(Size(), 45.0f) << "the pointer is over the upgrade bar";
    WheelOverMap(1.0f);
    EXPECT_FLOAT_EQ(Size(), 40.0f);
    EXPECT_FLOAT_EQ(camera._uiCamera->orthographicSize, 40.0f);
    EXPECT_FLOAT_EQ(camera._zoomRatio, 1.25f);
    WheelOverMap(-20.0f);
    EXPECT_FLOAT_EQ(Size(), 70.0f);
    EXPECT_FLOAT_EQ(camera._zoomRatio, 2.0f);
    // A change below 0.00001 does nothing, not even the ratio.
    camera._zoomRatio = 7.0f;
    camera.ZoomCamera(0.000009f, camera._zoomSpeedMouse);
    camera.ZoomCamera(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Size(), 70.0f);
    EXPECT_FLOAT_EQ(camera._zoomRatio, 7.0f);
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, TwoFingersPinchToZoomAndOneFingerPans) {
    BootMap0(TestHarness::Pointer::Touch);
    const glm::vec3 start = Eye();
    // Apart by 100 pixels: 10 smaller (the first frame only takes the fingers' places).
    Pinch({540.0f, 1100.0f}, 200.0f, 300.0f);
    EXPECT_NEAR(Size(), 35.0f, 1e-3f);
    EXPECT_EQ(Eye(), start) << "a pinch is no pan";
    Pinch({540.0f, 1100.0f}, 300.0f, 100.0f);
    EXPECT_NEAR(Size(), 55.0f, 1e-3f);
    Drag({540.0f, 1100.0f}, {440.0f, 1000.0f});
    Step(60);
    EXPECT_GT(Eye().x, start.x + 1.0f);
    EXPECT_GT(Eye().z, start.z + 1.0f);
    // Two fingers on the upgrade bar: nothing.
    const float size = Size();
    Pinch({540.0f, 120.0f}, 600.0f, 900.0f);
    EXPECT_FLOAT_EQ(Size(), size);
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, SpecialWorkersFlyTheCameraToTheSpawnPointAndLabelsGrowWithTheZoom) {
    BootMap0();
    CameraController& camera = Camera();
    auto& workers = *Find<Dunmere::WorkersController>();
    PlaceEye(kStart);
    workers.SpawnStrongWorker();
    EXPECT_TRUE(camera._inRoutineArtifact);
    ASSERT_TRUE(StepUntilFree(5.0));
    const glm::vec3 spawn = workers._spawnPoint->position();
    EXPECT_NEAR(Eye().x, spawn.x + camera._camOffset.x, 0.1f);
    EXPECT_NEAR(Eye().z, spawn.z + camera._camOffset.z, 0.1f);
    EXPECT_FLOAT_EQ(Eye().y, 113.0f);
    EXPECT_FLOAT_EQ(Size(), 30.0f);

    // A coin pop-up faces the camera at _scale × the zoom ratio.
    const auto& fx = workers._workerTemplate->GetComponent<Dunmere::WorkerBehaviour>()->_fxTemplate;
    ASSERT_TRUE(fx);
    Engine::GameObject* pop =
        Dunmere::PoolManager::Spawn(*fx, {0.0f, 5.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(pop, nullptr);
    const auto* label = pop->GetComponent<Dunmere::CoinFXScript>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->cam.get(), camera.cam.get());
    Step();
    EXPECT_EQ(pop->transform()->localScale(), label->_scale * 1.0f);
    WheelOverMap(-6.0f);  // 30 → 60: ratio 1.75
    Step();
    EXPECT_FLOAT_EQ(camera._zoomRatio, 1.75f);
    EXPECT_EQ(pop->transform()->localScale(), label->_scale * 1.75f);
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, OnBothMapsThePlayerCanBringEveryPointAndTheBoatSpotIntoView) {
    BootMap0();
    for (const int index : {1, 2}) {
        SCOPED_TRACE("map " + std::to_string(index));
        if (index != 1) {
            Engine::SceneManager::LoadScene(index);
            ASSERT_TRUE(StepUntilMap(index));
            Step();
        }
        const CameraController& camera = Camera();
        EXPECT_EQ(camera.cam.get(), Engine::Camera::main());
        EXPECT_LT(camera._zoomBounds.x, camera._zoomBounds.y);
        EXPECT_EQ(camera._uiCamera->orthographicSize, camera.cam->orthographicSize);
        EXPECT_EQ(camera._uiCamera->cullingMask, 0) << "the second camera draws nothing yet";
        std::vector<glm::vec3> spots{camera._leaveBoatTransform->position()};
        for (const auto& point : Find<Dunmere::RessourcesManager>()->_allRessources) {
            spots.push_back(point->transform()->position());
        }
        for (const glm::vec3 spot : spots) {
            const glm::vec3 eye = spot + camera._camOffset;
            EXPECT_GE(eye.x, camera._boundsX.x);
            EXPECT_LE(eye.x, camera._boundsX.y);
            EXPECT_GE(eye.z, camera._boundsZ.x);
            EXPECT_LE(eye.z, camera._boundsZ.y);
        }
    }
    ExpectNoErrors();
}

TEST_F(CameraControllerTest, ACameraSetUpWronglyStopsTheMapStartNamingTheField) {
    BootMap0();
    CameraController& camera = Camera();
    const auto expectError = [&camera](const std::string& where) {
        try {
            camera.Init();
            ADD_FAILURE() << "no error for " << where;
        } catch (const Dunmere::ConfigurationError& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    };
    const glm::vec2 zoom = camera._zoomBounds;
    camera._zoomBounds = {70.0f, 70.0f};
    expectError("scene \"Map0\", object \"Main Camera\", field \"_zoomBounds\"");
    camera._zoomBounds = {70.0f, 30.0f};
    expectError("field \"_zoomBounds\"");
    camera._zoomBounds = zoom;
    const auto spot = camera._leaveBoatTransform;
    camera._leaveBoatTransform = {};
    expectError("field \"_leaveBoatTransform\"");
    camera._leaveBoatTransform = spot;
    camera._boundsZ = {1.0f, -1.0f};
    expectError("field \"_boundsZ\"");
}

}  // namespace
