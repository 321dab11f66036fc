/*
 * Boots the game inside a test and plays it as a user would, by queueing input, stepping frames
 * and reading the object tree. Boot keeps the options, installs the simulators that were asked for
 * and passes a start function to the base fixture; Restart builds that function again from the
 * same options. Gestures queue an event and then step, because input takes effect in a stepped
 * frame. The checks and clicks by path find their object through FindPath, and a click then
 * becomes an ordinary tap at the object's centre.
 */
#include "harness/GameHarness.h"

#include <cmath>
#include <memory>
#include <utility>

#include "dunmere/Startup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectTree.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"
#include "sdk/environment/Save/DataSave.h"

namespace TestHarness {

namespace {

// The sample build's loader: kept across scene loads, it loads the build's second scene
// asynchronously once it starts. A test-only type, registered by the harness, never by the
// program.
class HarnessSceneLoader final : public Engine::Behaviour {
  public:
    void Start() override {
        // Must come before the load, or this object would go away with the first scene.
        Engine::DontDestroyOnLoad(gameObject());
        loading_ = Engine::SceneManager::LoadSceneAsync(1);
    }

  private:
    // Keeps the load operation referenced after Start returns.
    std::shared_ptr<Engine::AsyncOperation> loading_;
};

// Built by appends: GCC 12 at -O3 takes the concatenation for an overlapping copy.
std::string Quoted(std::string_view path) {
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted.push_back('"');
    quoted.append(path);
    quoted.push_back('"');
    return quoted;
}

glm::vec2 ScreenPixels() {
    return {static_cast<float>(Engine::Screen::width()),
            static_cast<float>(Engine::Screen::height())};
}

// The first tutorial's flag in the save.
constexpr const char* FirstTutorialKey = "first_tuto";

}  // namespace

std::filesystem::path GameTest::SampleBuild() {
    return DUNMERE_SAMPLE_BUILD;
}

void GameTest::SetUp() {
    SdkTest::SetUp();
    // Registered before a test can boot, so that the scene data can create the component by this
    // name.
    Engine::TypeRegistry::Global().Add<HarnessSceneLoader, Engine::Behaviour>("HarnessSceneLoader");
}

EngineOptions GameTest::EngineOptionsFor() {
    // The lambda copies the values it needs, so it neither refers to the fixture nor sees later
    // changes to options_.
    return {.assetsFolder = options_.assetsFolder,
            .start = [screen = options_.screenSize, dpi = options_.screenDpi,
                      newPlayer = options_.newPlayer](Engine::RuntimeOptions runtimeOptions) {
                // The screen the first scene already sees, as a window would have opened it.
                runtimeOptions.application.screenWidth = screen.x;
                runtimeOptions.application.screenHeight = screen.y;
                runtimeOptions.application.screenDpi = dpi;
                // The save is seeded before the first scene's objects are created (a first map
                // restores the tutorial flags as it wakes).
                auto runtime = Dunmere::ComposeRuntime(std::move(runtimeOptions));
                // Switched before the first scene loads, so its objects start with the offline
                // services in place.
                Dunmere::UseOfflineServices();
                using Vorlin::Services::CustomUserData::DataSave;
                // Writes the flag only when it is absent. After a Restart, a value saved by the
                // previous run is therefore kept.
                if (!newPlayer && !DataSave::Exist(FirstTutorialKey)) {
                    DataSave::Set(FirstTutorialKey, false);
                }
                runtime->LoadFirstScene();
                return runtime;
            }};
}

// The old runtime is stopped first, so the vendors and input state are not replaced under a
// running game. Without the ads or store option, this method leaves the current vendor as it is.
Engine::Runtime& GameTest::Boot(GameOptions options) {
    StopRuntime();
    options_ = std::move(options);
    if (options_.ads) {
        Platform::Vendors::SetAdNetwork(
            std::make_unique<Platform::AdMediationSimulator>(*options_.ads));
    }
    if (options_.store) {
        Platform::Vendors::SetStore(std::make_unique<Platform::StorePurchasingSimulator>(
            *options_.store,
            Platform::StorePurchasingSimulator::DefaultRecordsFile(data().path() / "data")));
    }
    // Input state is static and outlives a runtime, so a key or finger left down by an earlier
    // boot is cleared here.
    Engine::Input::ResetState();
    Engine::Input::SetTouchSupported(options_.pointer == Pointer::Touch);
    return StartRuntime(EngineOptionsFor());
}

// Starts the game again with the options of the last Boot. Unlike Boot, it creates no new ad or
// store simulator itself. The time is read first, because the start function below works on the
// clock that comes with the new runtime's options.
void GameTest::Restart() {
    const Engine::WallTime now = wallClock().UtcNow();
    const std::chrono::seconds offset = wallClock().UtcOffset();
    // A new process: nothing held down, the same kind of screen.
    Engine::Input::ResetState();
    Engine::Input::SetTouchSupported(options_.pointer == Pointer::Touch);
    EngineOptions next = EngineOptionsFor();
    // The capture moves the old start function out before the assignment replaces it, so the
    // wrapper can set the clock and then call it.
    next.start = [now, offset, start = std::move(next.start)](Engine::RuntimeOptions runtime) {
        // The machine's clock goes on where it was, before the first scene reads it.
        if (auto* manual = dynamic_cast<Engine::ManualWallClock*>(runtime.wallClock.get())) {
            manual->Set(now);
            manual->SetUtcOffset(offset);
        }
        return start(std::move(runtime));
    };
    SdkTest::Restart(std::move(next));
}

void GameTest::Step(int frames) {
    runtime().Steps(frames);
}

void GameTest::StepSeconds(double seconds) {
    const double step = clock().FrameStep();
    // Rounds up to whole frames: 0.05 s at a step of 0.02 s is 2.5 and gives 3 frames. The small
    // subtraction keeps a rounding error such as 3.0000000000000004 from costing a fourth frame.
    // Zero or negative time still steps once.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-9)));
    Step(frames);
}

// Tests the condition before each step, so one that already holds costs no frame. A limit of 1 s
// at a step of 0.25 s allows 4 frames and up to 5 tests.
bool GameTest::StepUntil(const std::function<bool()>& condition, double limitSeconds) {
    const double step = clock().FrameStep();
    const int limit = std::max(1, static_cast<int>(std::ceil(limitSeconds / step)));
    for (int frame = 0; frame < limit; ++frame) {
        if (condition()) {
            return true;
        }
        Step();
    }
    // Catches a condition that came true in the last permitted frame.
    return condition();
}

void GameTest::AdvanceWallClock(std::chrono::seconds duration) {
    wallClock().Advance(duration);
}

// Only queues the input, as do PointerMove and PointerUp; the caller must step for it to be seen.
// A mouse is moved first so that the press lands at the given point, while touch uses finger 0.
void GameTest::PointerDown(glm::vec2 at) {
    if (options_.pointer == Pointer::Touch) {
        Engine::Input::QueueTouchDown(0, at);
    } else {
        Engine::Input::QueueMouseMove(at);
        Engine::Input::QueueMouseButton(0, true);
    }
}

void GameTest::PointerMove(glm::vec2 at) {
    if (options_.pointer == Pointer::Touch) {
        Engine::Input::QueueTouchMove(0, at);
    } else {
        Engine::Input::QueueMouseMove(at);
    }
}

void GameTest::PointerUp(glm::vec2 at) {
    if (options_.pointer == Pointer::Touch) {
        Engine::Input::QueueTouchUp(0, at);
    } else {
        // The move comes first so that the button is released at this point and not at the last
        // one queued.
        Engine::Input::QueueMouseMove(at);
        Engine::Input::QueueMouseButton(0, false);
    }
}

// Press and release go into separate frames, so the game sees the pointer held for one frame.
void GameTest::Tap(glm::vec2 screenPoint) {
    PointerDown(screenPoint);
    Step();
    PointerUp(screenPoint);
    Step();
}

// Takes the given number of frames for movement plus one for the press and one for the release.
// From x = 0 to 100 in 4 frames, the moves go to 25, 50, 75 and 100. A count below 1 is raised to
// 1, so there is at least one move.
void GameTest::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    frames = std::max(frames, 1);
    PointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        Step();
    }
    PointerUp(to);
    Step();
}

// Uses two touches whatever pointer the options name, so it suits a boot with touch input.
void GameTest::Pinch(glm::vec2 centre, float fromDistance, float toDistance, int frames) {
    frames = std::max(frames, 1);
    // Places the fingers level on either side of the centre: a centre of (200, 300) and a distance
    // of 100 give (150, 300) and (250, 300).
    const auto fingers = [centre](float distance) {
        const glm::vec2 half{distance / 2.0f, 0.0f};
        return std::pair{centre - half, centre + half};
    };
    auto [left, right] = fingers(fromDistance);
    Engine::Input::QueueTouchDown(0, left);
    Engine::Input::QueueTouchDown(1, right);
    Step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        std::tie(left, right) = fingers(fromDistance + (toDistance - fromDistance) * t);
        Engine::Input::QueueTouchMove(0, left);
        Engine::Input::QueueTouchMove(1, right);
        Step();
    }
    // left and right still hold the last move's points, so the fingers lift where the pinch ended.
    Engine::Input::QueueTouchUp(0, left);
    Engine::Input::QueueTouchUp(1, right);
    Step();
}

void GameTest::Wheel(float notches) {
    Engine::Input::QueueScroll({0.0f, notches});
    Step();
}

// The key stays down for one whole frame before it is released.
void GameTest::PressKey(Engine::KeyCode key) {
    Engine::Input::QueueKey(key, true);
    Step();
    Engine::Input::QueueKey(key, false);
    Step();
}

// Reports failures at the given source location, so they point to the test and not to this helper.
// They do not end the test, so the caller should look at the result.
bool GameTest::TapWorld(glm::vec3 worldPoint, std::source_location where) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "TapWorld: there is no main camera";
        return false;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // A negative z is behind the camera, where the projected x and y would still look usable. A
    // point in front but beyond the screen's edges passes this check.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || screen.z < 0.0f) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "TapWorld: the point is not in front of the main camera";
        return false;
    }
    Tap({screen.x, screen.y});
    return true;
}

// Splits off the root's name and lets that root's transform find the rest: "/Canvas/Panel/Button"
// becomes "Canvas" and "Panel/Button". Gives null for an empty path, without a current runtime or
// without a match.
Engine::GameObject* GameTest::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const auto slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine::Runtime* running = Engine::Runtime::Current();
    if (running == nullptr || root.empty()) {
        return nullptr;
    }
    // An active match wins over an inactive one of the same path.
    Engine::GameObject* inactive = nullptr;
    // Several roots may share a name, so a root that lacks the rest of the path does not end the
    // search.
    for (const auto& object : running->objects()) {
        if (!Engine::ObjectTree::Findable(*object, true) ||
            object->transform()->parent() != nullptr || object->name() != root) {
            continue;
        }
        Engine::Transform* found = object->transform()->Find(rest);
        if (found == nullptr) {
            continue;
        }
        if (found->gameObject()->activeInHierarchy()) {
            return found->gameObject();
        }
        // Keeps the first inactive match and goes on, since an active one may follow.
        inactive = inactive != nullptr ? inactive : found->gameObject();
    }
    return inactive;
}

glm::vec2 GameTest::ScreenCentreOf(const Engine::GameObject& object) {
    // Brings the layout up to date first, so that the corners reflect changes made since the last
    // frame.
    Engine::UI::Canvas::UpdateCanvases(ScreenPixels());
    if (const auto* area = object.GetComponent<Engine::RectTransform>()) {
        const auto corners = area->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their average is the middle: (100, 50) and
        // (300, 90) give (200, 70). World coordinates are taken as screen pixels, with no camera
        // projection.
        const glm::vec3 centre = (corners[0] + corners[2]) / 2.0f;
        return {centre.x, centre.y};
    }
    return glm::vec2(object.transform()->position());
}

::testing::AssertionResult GameTest::CanClick(std::string_view path) const {
    // The checks go from finding the object to reaching it, so the message names the first
    // obstacle. FindPath may return an inactive object, which is why activity is tested
    // separately.
    const Engine::GameObject* object = FindPath(path);
    if (object == nullptr) {
        return ::testing::AssertionFailure() << "no object at " << Quoted(path);
    }
    if (!object->activeInHierarchy()) {
        return ::testing::AssertionFailure() << Quoted(path) << " is not active in the hierarchy";
    }
    const auto* selectable = object->GetComponent<Engine::UI::Selectable>();
    if (selectable == nullptr) {
        return ::testing::AssertionFailure() << Quoted(path) << " has no Selectable";
    }
    if (!selectable->enabled()) {
        return ::testing::AssertionFailure() << Quoted(path) << ": its Selectable is disabled";
    }
    if (!selectable->interactable()) {
        return ::testing::AssertionFailure() << Quoted(path) << " is not interactable";
    }
    if (!selectable->groupsAllowInteraction()) {
        return ::testing::AssertionFailure()
               << Quoted(path) << " is under a canvas group that is not interactable";
    }
    const Engine::EventSystem* events = Engine::EventSystem::current();
    if (events == nullptr) {
        return ::testing::AssertionFailure() << "no current EventSystem to click " << Quoted(path);
    }
    const glm::vec2 centre = ScreenCentreOf(*object);
    // Asks the event system what lies at that point. Another control on top gives a different
    // pointer, which the component's own flags could not show.
    if (events->SelectableAt(centre) != selectable) {
        return ::testing::AssertionFailure()
               << Quoted(path) << " does not take a tap at its centre (" << centre.x << ", "
               << centre.y << "): it is covered, off the screen or not a raycast target";
    }
    return ::testing::AssertionSuccess();
}

bool GameTest::Click(std::string_view path, std::source_location where) {
    const ::testing::AssertionResult usable = CanClick(path);
    if (!usable) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "Click: " << usable.message();
        return false;
    }
    // The second lookup cannot be null, because CanClick has just found the object and no frame
    // has run since. A true result means that the tap was sent, not that the game reacted to it.
    Tap(ScreenCentreOf(*FindPath(path)));
    return true;
}

::testing::AssertionResult GameTest::Shown(std::string_view path) const {
    const Engine::GameObject* object = FindPath(path);
    if (object == nullptr) {
        return ::testing::AssertionFailure() << "no object at " << Quoted(path);
    }
    if (!object->activeInHierarchy()) {
        return ::testing::AssertionFailure() << Quoted(path) << " is not active in the hierarchy";
    }
    // Any alpha above zero counts as shown, however faint. Position and covering objects are not
    // considered, unlike in CanClick.
    if (Engine::UI::GroupEffectOn(*object).alpha <= 0.0f) {
        return ::testing::AssertionFailure()
               << Quoted(path) << " is hidden by a canvas group with alpha 0";
    }
    return ::testing::AssertionSuccess();
}

// Also reads inactive objects, since FindPath can return them. The empty string returned on
// failure comes with a recorded test failure, which tells it apart from a text that is really
// empty.
std::string GameTest::TextOf(std::string_view path, std::source_location where) {
    const Engine::GameObject* object = FindPath(path);
    const auto* text = object != nullptr ? object->GetComponent<Engine::UI::Text>() : nullptr;
    if (text == nullptr) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "TextOf: " << (object == nullptr ? "no object at " : "no Text on ") << Quoted(path);
        return {};
    }
    return text->visibleText();
}

// The cast to a reference throws std::bad_cast if another ad network is installed, so boot with
// the ads option first.
Platform::AdMediationSimulator& GameTest::ads() {
    return dynamic_cast<Platform::AdMediationSimulator&>(Platform::Vendors::AdNetwork());
}

// Needs the simulator that the store option installs, and throws in the same way without it.
Platform::StorePurchasingSimulator& GameTest::store() {
    return dynamic_cast<Platform::StorePurchasingSimulator&>(Platform::Vendors::Store());
}

void GameTest::Pause() {
    runtime().SetPause(true);
}

void GameTest::Resume() {
    runtime().SetPause(false);
}

// Shuts down at once after the request, with no frame stepped between the two.
void GameTest::Quit() {
    runtime().RequestQuit();
    runtime().Shutdown();
}

}  // namespace TestHarness
