/*
 * Loads one JSON scene holding the toolkit's small components and checks what each does to its
 * object on a simulated Android screen. The screen and platform are set before the scene loads,
 * because the fitted sizes are read straight after loading without a frame in between. Effects
 * that need frames, such as spinning, removal, the added button and the scene change, are checked
 * after calls to Step. Device detection is tested without the scene, by changing the screen size
 * and density directly.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"
#include "sdk/toolkit/Components/AdjustGridLayoutCellSize.h"
#include "sdk/toolkit/Components/DeviceDetector.h"
#include "sdk/toolkit/Components/ProgressBarComponent.h"
#include "sdk/toolkit/Components/SceneField.h"

namespace {

using Engine::GameObject;
using Engine::UI::GridLayoutGroup;
using Vorlin::Tools::DEVICE_TYPE;
using Vorlin::Tools::DeviceDetector;

// Seven cells in a grid of three columns, with the other components beside it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [
    {"type": "Camera", "id": 1, "fields": {"orthographic": true, "orthographicSize": 5}}]},
  {"name": "Fitter", "components": [
    {"type": "CameraResizer", "fields": {"Ratio": [9, 16], "Coefficient": 1, "cam": {"ref": 1}}}]},
  {"name": "Grid", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [300, 320]}},
    {"type": "GridLayoutGroup", "fields": {"cellSize": [50, 50], "spacing": [0, 10],
      "constraint": "FixedColumnCount", "constraintCount": 3}},
    {"type": "AdjustGridLayoutCellSize", "fields": {"adjustBothAxis": true}}],
   "children": [{"name": "c"}, {"name": "c"}, {"name": "c"}, {"name": "c"}, {"name": "c"},
                {"name": "c"}, {"name": "c"}]},
  {"name": "Row", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [300, 80]}},
    {"type": "GridLayoutGroup", "fields": {"cellSize": [20, 40], "spacing": [10, 0],
      "constraint": "FixedColumnCount", "constraintCount": 4}},
    {"type": "AdjustGridLayoutCellSize"}]},
  {"name": "Empty", "components": [
    {"type": "GridLayoutGroup", "fields": {"cellSize": [0, 50],
      "constraint": "FixedColumnCount", "constraintCount": 0}},
    {"type": "AdjustGridLayoutCellSize", "fields": {"adjustBothAxis": true}}]},
  {"name": "Spinner", "components": [{"type": "UIRotator", "fields": {"rotationSpeed": [0, 0, 90]}}]},
  {"name": "Events", "components": [{"type": "EventSystem"}, {"type": "AdaptDpiDragThreshold"}]},
  {"name": "Bar", "components": [
    {"type": "ProgressBarComponent", "fields": {"ProgressContent": {"ref": 4}, "ProgressText": {"ref": 5}}}],
   "children": [{"name": "Fill", "components": [{"type": "Image", "id": 4}]},
                {"name": "Label", "components": [{"type": "Text", "id": 5}]}]},
  {"name": "AndroidOnly", "components": [{"type": "Disabler", "fields": {"showOnAndroid": true}}]},
  {"name": "IOSOnly", "components": [{"type": "Disabler", "fields": {"showOnIOS": true}}]},
  {"name": "Keep", "components": [{"type": "DontDestroyScript"}]},
  {"name": "Go", "components": [{"type": "GoToSceneComponent", "fields": {"TargetSceneName": "Two"}}]}
]})";

// The numbers disagree on purpose: 12 of 10 is not 0.75. This shows that the label is built from
// Progress and Max while the fill comes from Ratio.
struct FixedProgress final : Vorlin::Services::UI::Model::IProgressor {
    [[nodiscard]] int Progress() const override { return 12; }
    [[nodiscard]] int Max() const override { return 10; }
    [[nodiscard]] float Ratio() const override { return 0.75f; }
    [[nodiscard]] bool IsComplete() const override { return true; }
};

class ComponentsTest : public TestHarness::SdkTest {
  protected:
    // Loads the scene on a 9 : 19.5 Android screen of 200 dpi.
    void LoadScene() {
        // The build list names the scenes in order, so One is the first to load and Two can be
        // opened later by name.
        assets_.Write("scenes/build.json", R"({"scenes": ["One", "Two"]})");
        assets_.Write("scenes/One.json", kScene);
        assets_.Write("scenes/Two.json", R"({"objects": [{"name": "b"}]})");
        StartRuntime({.assetsFolder = assets_.path()});
        // Must come before the scene loads, since the components choose by platform and measure
        // the screen while loading.
        runtime().application().platform = Engine::RuntimePlatform::Android;
        Engine::Screen::SetSize(900, 1950);
        Engine::Screen::SetDpi(200.0f);
        runtime().LoadFirstScene();
    }
    // Gives null both when no object has the name and when the object lacks the component.
    template <class T>
    static T* On(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    TestHarness::TempFolder assets_;
};

TEST_F(ComponentsTest, SceneComponentsFitTheScreenAndTheirGrids) {
    LoadScene();
    // 9 : 16 designed, 9 : 19.5 shown: the view grows by 19.5 / 16.
    EXPECT_FLOAT_EQ(On<Engine::Camera>("Camera")->orthographicSize, 5.0f * 19.5f / 16.0f);
    // 3 by 3 cells of 300 x 320 with 10 between rows: limited by the width, 100 x 100.
    EXPECT_EQ(On<GridLayoutGroup>("Grid")->cellSize, glm::vec2(100.0f, 100.0f));
    // Four columns of (300 - 30) / 4 = 67.5, twice as high as wide.
    EXPECT_EQ(On<GridLayoutGroup>("Row")->cellSize, glm::vec2(67.5f, 135.0f));
    // With no columns and a cell of no width there is nothing to divide by, so the size stays as
    // the scene gave it.
    EXPECT_EQ(On<GridLayoutGroup>("Empty")->cellSize, glm::vec2(0.0f, 50.0f));
    EXPECT_EQ(On<Engine::EventSystem>("Events")->pixelDragThreshold, 16);  // 8 px at 100 dpi
    EXPECT_NE(GameObject::Find("AndroidOnly"), nullptr);
    // The object for the other platform is looked up only after a frame has passed. This frame
    // also turns the spinner, which is why 31 frames are counted below.
    Step();
    EXPECT_EQ(GameObject::Find("IOSOnly"), nullptr);

    Step(30);  // half a second more at 90 degrees per second
    // Frames last 1 / 60 second, so 31 of them at 90 degrees per second turn it by 46.5 degrees.
    const float z =
        glm::degrees(glm::eulerAngles(GameObject::Find("Spinner")->transform()->rotation()).z);
    EXPECT_NEAR(z, 90.0f * 31.0f / 60.0f, 0.01f);
}

TEST_F(ComponentsTest, ProgressBarShowsItsProgressorOnce) {
    LoadScene();
    auto* bar = On<Vorlin::Services::UI::Components::ProgressBarComponent>("Bar");
    ASSERT_NE(bar, nullptr);
    // The progressor is a temporary that ends with this statement, so the bar has to read its
    // values inside Init.
    bar->Init(FixedProgress{});
    // The label shows the raw values; a progress above the maximum is not cut to 10.
    EXPECT_EQ(On<Engine::UI::Text>("Label")->text(), "12 / 10");
    EXPECT_FLOAT_EQ(On<Engine::UI::Image>("Fill")->fillAmount(), 0.75f);

    // Nothing is compared afterwards: the check is that Init returns normally without a label.
    bar->ProgressText = nullptr;  // an unset part is skipped
    bar->Init(FixedProgress{});
}

TEST_F(ComponentsTest, SceneButtonOpensItsSceneAndKeptObjectsSurvive) {
    LoadScene();
    Step();  // Start adds the button
    // The scene gives this object no button of its own, so finding one shows that the component
    // added it.
    auto* button = On<Engine::UI::Button>("Go");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    // The scene change takes effect in the frame after the click.
    Step();
    // The object b exists only in scene Two. Fitter leaves with scene One, while Keep is carried
    // across.
    EXPECT_NE(GameObject::Find("b"), nullptr);
    EXPECT_EQ(GameObject::Find("Fitter"), nullptr);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    const Vorlin::Tools::Runtime::SceneField field{"Two"};
    EXPECT_EQ(static_cast<const std::string&>(field), "Two");
}

TEST_F(ComponentsTest, DeviceTypeFollowsTheScreenDiagonalOncePerProcess) {
    struct Case {
        int width, height;
        float dpi;
        DEVICE_TYPE type;
    };
    const std::vector<Case> cases = {
        {1080, 1920, 440.0f, DEVICE_TYPE::PHONE},   // about 5 inches
        {1536, 2048, 264.0f, DEVICE_TYPE::TABLET},  // about 9.7 inches
        {1536, 2048, 0.0f, DEVICE_TYPE::PHONE},     // unknown density
    };
    // The diagonal in pixels divided by the density gives inches: 2560 / 264 is about 9.7. A
    // density of zero can't be divided by and counts as a phone.
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceDetector::Classify(c.width, c.height, c.dpi), c.type) << c.dpi;
    }
    // The screen must be set before the first question, because that answer is the one kept.
    Engine::Screen::SetSize(1536, 2048);
    Engine::Screen::SetDpi(264.0f);
    EXPECT_EQ(DeviceDetector::GetDeviceType(), DEVICE_TYPE::TABLET);
    // At 440 dpi the same pixels would measure only 2560 / 440, about 5.8 inches, yet the kept
    // answer still holds for both getters.
    Engine::Screen::SetDpi(440.0f);
    EXPECT_EQ(DeviceDetector::GetDeviceTypeWithoutEditor(), DEVICE_TYPE::TABLET);
}

}  // namespace
