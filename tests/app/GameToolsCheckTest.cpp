// The developer scene that checks the game tools, opened as --scene opens it and played headless
// on the null device through its buttons' bindings: the music loops and fades with the snapshots,
// the effects play on their buttons, the mute button silences the music and swaps its picture; and
// --scene refuses a name that is not in the build.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "dunmere/Startup.h"
#include "game/GameTools/Sound/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {

using Vorlin::Services::GameTools::Sound::SoundManager;
using Vorlin::Services::GameTools::Sound::SoundType;
using Vorlin::Services::GameTools::Sound::models::VorlinAudioSource;

// Tests act through these helpers in a fixed rhythm: press a button, run frames, then read the
// sound state. Buttons and texts are found by name under SoundCanvas and sources through
// SoundManager, anew at each call, so OpenScene has to come first.
class GameToolsCheckTest : public AppTests::ProgramTest {
  protected:
    void OpenScene() {
        // At 1/60 s a frame, a number of frames is also a length of game time, which StepSeconds
        // relies on. The start callback passes the options on together with the scene's name.
        StartRuntime({.assetsFolder = {},
                      .frameStep = 1.0 / 60.0,
                      .start = [](Engine::RuntimeOptions options) {
                          return Dunmere::StartProgramWithScene(std::move(options),
                                                                "GameToolsCheck");
                      }});
        Step();
    }
    // The added half rounds to the nearest frame: 2.5 s gives 150.5, cut to 150. The cast alone
    // would lose a frame whenever the product landed just under a whole number.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    static Engine::GameObject* Widget(std::string_view name) {
        Engine::GameObject* canvas = Engine::GameObject::Find("SoundCanvas");
        Engine::Transform* found = canvas != nullptr ? canvas->transform()->Find(name) : nullptr;
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // Runs the button's bindings from the scene, as a tap does.
    static void Press(std::string_view name) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the message
        // carries the button's name.
        Engine::GameObject* widget = Widget(name);
        ASSERT_NE(widget, nullptr) << name;
        auto* button = widget->GetComponent<Engine::UI::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
    }
    static std::string StatusText() {
        return Widget("Status")->GetComponent<Engine::UI::Text>()->text();
    }
    // Null stands for no music and also for more than one source, so a non-null result proves that
    // exactly one is active.
    static VorlinAudioSource* Music() {
        const auto music = SoundManager::ActiveSounds(SoundType::Music);
        return music.size() == 1 ? music.front() : nullptr;
    }
    static std::size_t VoicesHeard() {
        // The count comes from the last audio frame, so a sound started by a press is looked for
        // only after a Step. With no frame yet the answer is 0.
        const auto& frame = Engine::Runtime::Require().Context<Engine::AudioSystem>().lastFrame();
        return frame ? frame->voices.size() : 0;
    }
};

TEST_F(GameToolsCheckTest, TheMusicLoopsFadesAndStopsOnItsButtons) {
    OpenScene();
    VorlinAudioSource* music = Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->ID, "VorlinAudioSource_MusicTheme");
    ASSERT_TRUE(music->AudioSource);
    EXPECT_TRUE(music->AudioSource->loop);
    EXPECT_EQ(Engine::Runtime::Require().Context<Engine::AudioSystem>().output().name(), "null");
    EXPECT_EQ(VoicesHeard(), 1u);

    // Past the clip's three seconds the loop goes on and the source stays.
    StepSeconds(4.0);
    // The same pointer shows that looping kept the source instead of putting a new one in its
    // place.
    EXPECT_EQ(Music(), music);
    EXPECT_TRUE(music->AudioSource->isPlaying());

    Engine::AudioMixerGroup* group = music->AudioSource->outputAudioMixerGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->gain(), 1.0f);
    Press("SnapshotMUTE");
    StepSeconds(1.0);
    EXPECT_NEAR(group->gain(), 0.5f, 0.05f) << "halfway through the two-second fade";
    ASSERT_TRUE(SoundManager::ActiveSnapshot());
    EXPECT_EQ(SoundManager::ActiveSnapshot()->ID, "MUTE");
    // With the second already run this makes 2.5 s, past the end of the two-second fade, so the
    // gain can be compared with exactly zero.
    StepSeconds(1.5);
    EXPECT_EQ(group->gain(), 0.0f);
    Press("SnapshotDefault");
    StepSeconds(2.5);
    EXPECT_FLOAT_EQ(group->gain(), 1.0f);

    Press("Pause");
    EXPECT_TRUE(music->IsPaused());
    // The position is read once paused; sixty more frames must leave it exactly there.
    const float at = music->AudioSource->time();
    StepSeconds(1.0);
    EXPECT_EQ(music->AudioSource->time(), at);
    Press("Play");
    EXPECT_FALSE(music->IsPaused());
    EXPECT_TRUE(music->AudioSource->isPlaying());
    Press("Stop");
    Step();
    EXPECT_EQ(Music(), nullptr);
    EXPECT_NE(StatusText().find("Music: stopped"), std::string::npos) << StatusText();
    Press("Play");
    // The music is looked up again here, since the pointer taken at the start belongs to the
    // stopped source.
    ASSERT_NE(Music(), nullptr);
}

TEST_F(GameToolsCheckTest, TheDrumPlaysOnItsButtonAndTheMuteButtonSilencesTheMusic) {
    OpenScene();
    Press("Drum");
    const auto fx = SoundManager::ActiveSounds(SoundType::FX);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx.front()->Clip.ID, "Drum");
    Step();
    EXPECT_EQ(VoicesHeard(), 2u) << "the null device got the music and the drum";
    // The drum lasts 0.35 s: it has gone well within a second.
    StepSeconds(1.0);
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());

    auto* picture = Widget("MuteButton")->GetComponent<Engine::UI::Image>();
    EXPECT_EQ(picture->sprite(), "GameToolsCheck/SoundOn");
    Press("MuteButton");
    EXPECT_TRUE(SoundManager::IsMusicMuted());
    EXPECT_FALSE(SoundManager::IsFXMuted());
    EXPECT_EQ(picture->sprite(), "GameToolsCheck/SoundOff");
    ASSERT_NE(Music(), nullptr);
    // The source is still active while its gain is zero: muting silences the music without
    // stopping it, so the second press can bring it back.
    EXPECT_EQ(Music()->AudioSource->effectiveGain(), 0.0f);
    Press("MuteButton");
    EXPECT_FALSE(SoundManager::IsMusicMuted());
    EXPECT_EQ(picture->sprite(), "GameToolsCheck/SoundOn");
    EXPECT_GT(Music()->AudioSource->effectiveGain(), 0.0f);
}

TEST(GameToolsCheckStartTest, SceneOptionRefusesANameNotInTheBuild) {
    try {
        (void)Dunmere::StartProgramWithScene({}, "NoSuchScene");
        ADD_FAILURE() << "started";
    } catch (const std::invalid_argument& error) {
        // The message has to name a scene that can be opened, not just the refused one.
        EXPECT_NE(std::string(error.what()).find("GameToolsCheck"), std::string::npos)
            << error.what();
    }
}

}  // namespace
