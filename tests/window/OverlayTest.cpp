// The overlays over the game: the ad simulator's stand-ins drawn on top and taking the pointer
// before the game's input queue sees it.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/vendors/AdMediationSimulator.h"
#include "platform/window/AdOverlays.h"
#include "platform/window/InputTranslator.h"
#include "window/FrameFixture.h"

namespace {

using namespace WindowTests;
using Engine::Input;

// The event starts zeroed, so the fields not set here stay 0. y counts down from the top of the
// window, as SDL reports it.
SDL_Event MouseButton(bool pressed, int x, int y) {
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// x and y are fractions of the window, not pixels as for the mouse: (0.5, 0.5) is the point (270,
// 480) of a 540 x 960 window. The fixed finger id makes a down, a motion and an up fed in turn one
// gesture.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 4;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A 540 x 960 game with a button filling its screen, the simulator as the ad network, and a
// translator offering the pointer to the simulators' overlays.
class OverlayTest : public FrameFixture {
  protected:
    // The overlays are added while no ad network exists and still show the simulator that Install
    // sets later, so they have to look the network up when they are used. The reset before that
    // gives each test a start without a network.
    void SetUp() override {
        FrameFixture::SetUp();
        Platform::Vendors::ResetAdNetwork();
        Engine::AddSimulatorOverlays(overlays);
        // Both sizes are equal, so the tests need no scaling between them and only turn y round
        // where they go from a drawn rectangle to a click.
        translator.SetSizes({540, 960}, {540, 960});
        translator.SetOverlays(&overlays);

        GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        // The button covers the whole canvas, so a click that gets past the overlays raises
        // gameClicks wherever it lands. Its pure green is what the pixel checks take for the
        // uncovered game.
        RectTransform* area = Child("Game", *MakeCanvas(), {540.0f, 960.0f});
        area->gameObject()->AddComponent<UI::Image>()->SetColor(Color::green());
        area->gameObject()->AddComponent<UI::Button>()->onClick.AddListener(
            [this] { ++gameClicks; });
    }
    // The network is shared beyond this fixture, so it is dropped here and no ad left showing by
    // one test reaches the next.
    void TearDown() override {
        Platform::Vendors::ResetAdNetwork();
        FrameFixture::TearDown();
    }

    // Puts a simulator in place whose ads load without delay and would run for 30 seconds, so an
    // ad is still up when a test closes it itself. The returned reference is good until TearDown
    // resets the network.
    Platform::AdMediationSimulator& Install() {
        Platform::AdMediationSimulatorSettings settings;
        for (auto* unit : {&settings.rewardedVideo, &settings.interstitial, &settings.banner}) {
            unit->loadSeconds = 0.0;
            unit->showSeconds = 30.0;
        }
        auto simulator = std::make_unique<Platform::AdMediationSimulator>(std::move(settings));
        // The reference is taken before the move: afterwards the unique_ptr is null and could no
        // longer be dereferenced.
        auto& network = *simulator;
        Platform::Vendors::SetAdNetwork(std::move(simulator));
        network.Init("harmless-test-key");
        Step(2);
        return network;
    }
    // A click at a window point (y down), then a frame.
    void Click(int x, int y) {
        // Press and release are both translated before the single Step, so what the game sees of
        // them belongs to that frame. The tests step once more before they count a click in
        // gameClicks.
        Feed({MouseMotion(x, y), MouseButton(true, x, y), MouseButton(false, x, y)});
        Step();
    }
    void Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            translator.Translate(event);
        }
    }
    // Whether the game saw any of the pointer in this frame.
    static bool GameSawThePointer() {
        // Down and up hold for one frame only, so this has to be asked right after the Step that
        // handled the events. A move with no button held does not show here.
        return Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
               Input::GetMouseButton(0) || Input::touchCount() > 0;
    }

    // Declared before the translator, which holds a pointer to it, and therefore destroyed after
    // it.
    Engine::Overlays overlays;
    Engine::InputTranslator translator;
    int gameClicks = 0;
};

TEST_F(OverlayTest, TheShowingInterstitialCoversTheGameAndTakesEveryPointer) {
    // No network asked for yet: nothing is drawn, nothing is built, the game gets its click.
    Draw(&overlays);
    ExpectNear(Pixel(270, 480), {0, 255, 0, 255}, "the game alone");
    EXPECT_EQ(Platform::Vendors::CurrentAdNetwork(), nullptr);
    Click(270, 480);
    Step();
    EXPECT_EQ(gameClicks, 1);

    auto& network = Install();
    std::vector<std::string> events;
    auto clicked = network.InterstitialAdClicked.Connect(
        [&events](const Platform::AdInfo&) { events.emplace_back("clicked"); });
    auto closed = network.InterstitialAdClosed.Connect(
        [&events](const Platform::AdInfo&) { events.emplace_back("closed"); });
    network.LoadInterstitial();
    Step(2);
    network.ShowInterstitial();
    ASSERT_TRUE(network.Showing());

    Draw(&overlays);
    ExpectNear(Pixel(20, 20), {23, 23, 33, 255}, "the ad's backdrop over the game");
    const Engine::Rect close = Engine::AdShowOverlay::CloseButton({540.0f, 960.0f});
    ExpectNear(Pixel(close.x + 4.0f, close.y + 4.0f), {217, 217, 217, 255}, "its Close button");
    int lettering = 0;
    // Every second pixel both ways gives 270 x 95 = 25650 samples. The backdrop's red is 23, well
    // under the limit of 100, so the samples that count are the light lettering.
    for (int x = 0; x < 540; x += 2) {
        for (int y = 430; y < 620; y += 2) {
            const Rgba p = Pixel(static_cast<float>(x), static_cast<float>(y));
            lettering += p.r > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(lettering, 50) << "kind, placement and countdown";

    // A tap on the ad clicks it; hover, drags and taps never reach the game.
    Click(270, 480);
    EXPECT_FALSE(GameSawThePointer());
    // The finger goes from x 270 to x 324 between press and release, and the gesture still counts
    // as one click on the ad.
    Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 0.6f, 0.5f),
          Finger(SDL_FINGERUP, 0.6f, 0.5f)});
    Step();
    EXPECT_FALSE(GameSawThePointer());
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "clicked"}))
        << "the click and the finger";

    // Close: the ad ends in the next frame and the game has the pointer again.
    const int closeX = static_cast<int>(close.x + close.width / 2.0f);
    // Overlay rectangles measure y from the bottom and mouse events from the top. A button centre
    // 40 pixels up would have to be clicked at y 920; without the subtraction the click would land
    // at the mirrored height.
    const int closeY = 960 - static_cast<int>(close.y + close.height / 2.0f);
    Click(closeX, closeY);
    EXPECT_FALSE(GameSawThePointer());
    Step();
    EXPECT_FALSE(network.Showing());
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "clicked", "closed"}));
    EXPECT_EQ(gameClicks, 1);
    Draw(&overlays);
    ExpectNear(Pixel(20, 20), {0, 255, 0, 255}, "the game again");
    Click(270, 480);
    Step();
    EXPECT_EQ(gameClicks, 2);
}

// A gesture belongs to whoever had its press, and an ad that appears halfway through must end it
// for the game without taking it over. Both rounds share one simulator and the two click counters,
// which have to stay 0 throughout.
TEST_F(OverlayTest, AGestureTheGameBeganEndsWhenAnAdCoversTheScreen) {
    auto& network = Install();
    int adClicks = 0;
    auto clicked =
        network.InterstitialAdClicked.Connect([&adClicks](const Platform::AdInfo&) { ++adClicks; });
    for (const bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        network.LoadInterstitial();
        Step(2);
        Feed({finger ? Finger(SDL_FINGERDOWN, 0.5f, 0.5f) : MouseButton(true, 270, 480)});
        Step();
        // This holds in the finger round too, as a touch also reaches the game as mouse button 0.
        ASSERT_TRUE(Input::GetMouseButtonDown(0)) << "the game has the press";
        network.ShowInterstitial();
        ASSERT_TRUE(network.Showing());

        Feed({finger ? Finger(SDL_FINGERMOTION, 0.5f, 0.6f) : MouseMotion(270, 500)});
        Step();
        if (finger) {
            ASSERT_EQ(Input::touchCount(), 1);
            // A touch can be told that it was cancelled. The mouse has no such phase, so its round
            // expects a release at (-1, -1) instead, a point outside the button, which therefore
            // gets no click.
            EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Canceled);
        } else {
            EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "released off the screen";
            EXPECT_EQ(Input::mousePosition(), glm::vec3(-1.0f, -1.0f, 0.0f));
        }
        // The real release comes after the game's gesture has already ended, so neither the game
        // nor the ad may react to it.
        Feed({finger ? Finger(SDL_FINGERUP, 0.5f, 0.6f) : MouseButton(false, 270, 500)});
        Step(2);
        EXPECT_FALSE(GameSawThePointer());
        EXPECT_EQ(gameClicks, 0) << "the button under the ad was not clicked";
        EXPECT_EQ(adClicks, 0) << "nor the ad, whose press it was not";
        // The ad is closed before the next round, which loads and shows one of its own.
        network.CloseShowingAd();
        Step(2);
        ASSERT_FALSE(network.Showing());
    }
}

TEST_F(OverlayTest, AVisibleBannerIsABoxThatTakesItsOwnTaps) {
    auto& network = Install();
    network.LoadBanner(Platform::BannerSize::BANNER(), Platform::BannerPosition::BOTTOM);
    Step(2);
    Draw(&overlays);
    ExpectNear(Pixel(270, 100), {0, 255, 0, 255}, "loaded, not displayed");
    network.DisplayBanner();
    Draw(&overlays);
    // 320 x 50 density-independent pixels on a 360-wide phone: 480 x 75 here, centred.
    const Engine::Rect place = Engine::BannerOverlay::Place(network, {540.0f, 960.0f});
    // The scale is 540 / 360 = 1.5, hence 320 x 1.5 = 480 and 50 x 1.5 = 75. The 60 pixels left
    // over in width put 30 on each side, and y 0 is the bottom edge.
    EXPECT_EQ(place, Engine::Rect(30.0f, 0.0f, 480.0f, 75.0f));
    ExpectNear(Pixel(32, 2), {237, 194, 51, 255}, "the banner");
    ExpectNear(Pixel(270, 100), {0, 255, 0, 255}, "the game above it");
    ExpectNear(Pixel(10, 2), {0, 255, 0, 255}, "the game beside it");

    // A drag the game began ends with the game, even over the banner.
    Feed({MouseButton(true, 270, 700)});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Mouse y 940 is 20 pixels above the bottom, inside the banner's 75, while the press at 700
    // was 260 up and so on the game. The press decides who gets the release.
    Feed({MouseMotion(270, 940), MouseButton(false, 270, 940)});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(network.Banner()->screenPresented);

    // A tap on the banner opens its landing screen over everything; its Close dismisses it.
    Click(270, 930);
    EXPECT_FALSE(GameSawThePointer());
    ASSERT_TRUE(network.Banner()->screenPresented);
    Draw(&overlays);
    ExpectNear(Pixel(270, 480), {23, 23, 33, 255}, "the landing screen");
    Click(270, 480);
    EXPECT_TRUE(network.Banner()->screenPresented) << "only its Close closes it";
    const Engine::Rect close = Engine::AdShowOverlay::CloseButton({540.0f, 960.0f});
    // The point is 10 pixels inside the button's lower left corner, with y turned round for the
    // mouse event.
    Click(static_cast<int>(close.x + 10.0f), 960 - static_cast<int>(close.y + 10.0f));
    EXPECT_FALSE(network.Banner()->screenPresented);
    EXPECT_EQ(gameClicks, 1) << "the game's own drag, nothing of the banner's";
}

}  // namespace
