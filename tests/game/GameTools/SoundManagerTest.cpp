// The sound manager: the catalogue's look-ups and refusals, the register through play, stop,
// flush, filters, pause and resume, muting by type, the end watch, clip swaps, snapshots, the
// texts of the records and the mute button.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTools/Sound/MuteButtonComponent.h"
#include "game/GameTools/Sound/SoundManager.h"
#include "game/GameTools/Sound/SoundManagerComponent.h"
#include "game/GameTypes.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Image.h"

namespace {

using Engine::LogType;
using Vorlin::Services::GameTools::Sound::MuteButtonComponent;
using Vorlin::Services::GameTools::Sound::MuteType;
using Vorlin::Services::GameTools::Sound::SoundCatalogueError;
using Vorlin::Services::GameTools::Sound::SoundManager;
using Vorlin::Services::GameTools::Sound::SoundManagerComponent;
using Vorlin::Services::GameTools::Sound::SoundType;
using Vorlin::Services::GameTools::Sound::models::AudioClipsCategory;
using Vorlin::Services::GameTools::Sound::models::IdentifiedAudioClip;
using Vorlin::Services::GameTools::Sound::models::IdentifiedMixer;
using Vorlin::Services::GameTools::Sound::models::IdentifiedSnapshot;
using Vorlin::Services::GameTools::Sound::models::VorlinAudioSource;

// Builds a silent-free mono clip of constant samples at 1000 per second, so the length is exact:
// 2.0 seconds give 2000 samples. The caller owns the clip.
std::unique_ptr<Engine::AudioClip> MakeClip(const std::string& name, double seconds) {
    Engine::PcmData pcm;
    pcm.sampleRate = 1000;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<std::size_t>(seconds * 1000), 100);
    return std::make_unique<Engine::AudioClip>(name, std::move(pcm));
}

// Gives each test a filled catalogue at (1, 2, 3) with three clips and a mixer of two groups.
// Tests start sounds either by name through SoundManagerComponent, which looks them up in the
// catalogue, or directly through SoundManager with PlayFx(). Both ways end in the same register,
// read back with ActiveSounds().
class SoundManagerTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        RegisterGameTypes();
        theme_ = MakeClip("Theme", 2.0);
        drum_ = MakeClip("Drum", 1.0);
        bell_ = MakeClip("Bell", 1.0);
        // Both groups start at gain 1. The snapshot "TEST" takes Music down to 0, and "Default"
        // lists no gains of its own.
        mixer_ = std::make_unique<Engine::AudioMixer>(
            std::vector<Engine::AudioMixerGroupSettings>{{"Music", 1.0f}, {"Fx", 1.0f}},
            std::vector<Engine::AudioMixerSnapshotSettings>{{"Default", {}},
                                                            {"TEST", {{"Music", 0.0f}}}});
        auto* holder = Engine::GameObject::Create("Sound");
        holder->transform()->SetPosition({1, 2, 3});
        catalogue_ = holder->AddComponent<SoundManagerComponent>();
        // "Broken" has a name but no group, and the category "Empty" below has a name but no
        // clips. They let the tests tell a missing entry from an entry with nothing behind it.
        catalogue_->Mixers = {IdentifiedMixer(mixer_->FindGroup("Music"), "Music"),
                              IdentifiedMixer(mixer_->FindGroup("Fx"), "Fx"),
                              IdentifiedMixer(nullptr, "Broken")};
        catalogue_->Snapshots = {IdentifiedSnapshot(mixer_->FindSnapshot("Default"), "Default"),
                                 IdentifiedSnapshot(mixer_->FindSnapshot("TEST"), "TEST")};
        // Theme is given the type Music. Drum and Bell give no type and so count as FX, which
        // decides the list they are registered in and the mute that applies to them.
        catalogue_->AudioClips = {
            AudioClipsCategory({IdentifiedAudioClip(theme_.get(), "Theme", SoundType::Music)},
                               "Music"),
            AudioClipsCategory({IdentifiedAudioClip(drum_.get(), "Drum"),
                                IdentifiedAudioClip(bell_.get(), "Bell")},
                               "Fx"),
            AudioClipsCategory({}, "Empty")};
        // One frame runs with the catalogue filled before the test body starts.
        Step();
    }

    // Plays at the origin straight through SoundManager, without the catalogue. Any id other than
    // "Bell" gets the drum clip, under the id that was passed. The std::string makes the
    // comparison one of text, not of pointers.
    VorlinAudioSource* PlayFx(const char* id = "Drum",
                              VorlinAudioSource::EndAction onEnd = nullptr) {
        IdentifiedAudioClip clip(id == std::string("Bell") ? bell_.get() : drum_.get(), id);
        return SoundManager::Play(glm::vec3(0.0f), clip, mixer_->FindGroup("Fx"), std::move(onEnd));
    }

    // The fixture owns the clips and the mixer, while the catalogue and the sources are given
    // plain pointers to them. They have to outlive every sound a test starts.
    std::unique_ptr<Engine::AudioClip> theme_, drum_, bell_;
    std::unique_ptr<Engine::AudioMixer> mixer_;
    // Belongs to its game object, not to the fixture; it must not be used once that object is
    // destroyed.
    SoundManagerComponent* catalogue_ = nullptr;
};

TEST_F(SoundManagerTest, CatalogueLooksUpClipsByCategoryAndID) {
    // One clip: that clip whatever the ID, none included.
    for (const std::optional<std::string>& id :
         {std::optional<std::string>("Theme"), std::optional<std::string>("Nothing"),
          std::optional<std::string>()}) {
        const auto clip = SoundManagerComponent::GetIdentifiedClip("Music", id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->ID, "Theme");
    }
    EXPECT_EQ(SoundManagerComponent::GetIdentifiedClip("Fx", "Bell")->AudioClip.get(), bell_.get());
    // With no ID and several clips one is drawn at random. If both are equally likely, 64 draws
    // miss one of them with a chance of 2 in 2^64, so the test does not fail by bad luck.
    std::set<std::string> drawn;
    for (int i = 0; i < 64; ++i) {
        drawn.insert(SoundManagerComponent::GetIdentifiedClip("Fx", std::nullopt)->ID);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Drum", "Bell"}));
    // A category that is empty or unknown gives an empty result. An unknown ID in a category of
    // several clips is treated as an error instead and throws.
    EXPECT_FALSE(SoundManagerComponent::GetIdentifiedClip("Empty", "x"));
    EXPECT_FALSE(SoundManagerComponent::GetIdentifiedClip("Voices", "x"));
    // The text is checked as well as the type, which EXPECT_THROW alone cannot do. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        (void)SoundManagerComponent::GetIdentifiedClip("Fx", "Gong");
        ADD_FAILURE() << "no error";
    } catch (const SoundCatalogueError& error) {
        EXPECT_STREQ(error.what(), "INVALID AUDIO CLIP ID");
    }
    // Play() lets the same exception through to its caller, so a wrong clip ID is not reported by
    // a null result.
    EXPECT_THROW(SoundManagerComponent::Play("Fx", "Gong", nullptr, "Fx"), SoundCatalogueError);
    EXPECT_EQ(SoundManagerComponent::GetIdentifiedMixer("Fx")->Mixer.get(),
              mixer_->FindGroup("Fx"));
    EXPECT_EQ(SoundManagerComponent::GetIdentifiedMixer("Voices"), nullptr);
}

TEST_F(SoundManagerTest, CataloguePlaysByNameAndRefusesUnknownNamesWithTheirTexts) {
    VorlinAudioSource* drum = SoundManagerComponent::Play("Fx", "Drum", nullptr, "Fx");
    ASSERT_NE(drum, nullptr);
    // The ID is "VorlinAudioSource_", then the mixer group's name, then the clip's ID: Fx and Drum
    // give "FxDrum". The game object takes the same name.
    EXPECT_EQ(drum->ID, "VorlinAudioSource_FxDrum");
    EXPECT_EQ(drum->gameObject()->name(), "VorlinAudioSource_FxDrum");
    EXPECT_EQ(drum->transform()->position(), glm::vec3(1, 2, 3)) << "the catalogue's place";
    EXPECT_EQ(drum->AudioSource->outputAudioMixerGroup(), mixer_->FindGroup("Fx"));
    EXPECT_TRUE(drum->AudioSource->isPlaying());
    EXPECT_TRUE(SoundManager::IsSourceRegistered(drum));

    auto* spot = Engine::GameObject::Create("Spot");
    spot->transform()->SetPosition({7, 0, 0});
    // "x" matches no clip, but Music holds a single one, so Theme is played. Without a mixer the
    // group part of the ID drops out, and the given transform replaces the catalogue's place.
    VorlinAudioSource* music = SoundManagerComponent::Play("Music", "x", spot->transform(), {});
    EXPECT_EQ(music->ID, "VorlinAudioSource_Theme") << "no group named";
    EXPECT_EQ(music->transform()->position(), glm::vec3(7, 0, 0));

    struct Case {
        const char* category;
        std::optional<std::string> mixer;
        const char* logged;
    };
    // Each case has one thing wrong. The first two name a valid clip, so the mixer is what fails:
    // "Voices" is not listed, "Broken" has no group. The last two fail on the category before any
    // clip can be chosen.
    for (const Case& c : {Case{"Fx", "Voices", "INVALID AUDIO MIXER ID"},
                          Case{"Fx", "Broken", "INVALID AUDIO MIXER ID"},
                          Case{"Voices", "Fx", "INVALID AUDIO CLIP KEY"},
                          Case{"Empty", std::nullopt, "INVALID AUDIO CLIP KEY"}}) {
        SCOPED_TRACE(c.category);
        // Cleared for each case, so that a warning left by an earlier one cannot satisfy the
        // check.
        log().Clear();
        EXPECT_EQ(SoundManagerComponent::Play(c.category, "Drum", nullptr, c.mixer), nullptr);
        EXPECT_TRUE(log().Contains(LogType::Warning, c.logged));
    }
    // The refused calls registered nothing: the drum is still the only FX source. The music source
    // is kept in the list of its own type.
    EXPECT_EQ(SoundManager::ActiveSounds(SoundType::FX).size(), 1u);

    log().Clear();
    EXPECT_FALSE(SoundManagerComponent::ChangeSnapshot("LOUD", 1));
    EXPECT_TRUE(log().Contains(LogType::Warning, "INVALID AUDIO SNAPSHOT ID"));
    // A refused snapshot is not recorded as the active one.
    EXPECT_FALSE(SoundManager::ActiveSnapshot());
    log().Clear();
    // On refusal the source is handed back unchanged, so the return value does not tell success
    // from failure; the warning and the clip do.
    EXPECT_EQ(SoundManagerComponent::ChangeAudioOn(drum, "Voices", "x"), drum);
    EXPECT_TRUE(log().Contains(LogType::Warning, "INVALID AUDIO CLIP KEY"));
    EXPECT_EQ(drum->Clip.ID, "Drum");
}

TEST_F(SoundManagerTest, SnapshotsFadeTheMixerInRealTimeAndAreRecorded) {
    Engine::AudioMixerGroup* music = mixer_->FindGroup("Music");
    VorlinAudioSource* theme = SoundManagerComponent::Play("Music", {}, nullptr, "Music");
    const auto active = SoundManagerComponent::ChangeSnapshot("TEST", 2);
    ASSERT_TRUE(active);
    // The snapshot is recorded when the fade starts, not when it is complete.
    EXPECT_EQ(SoundManager::ActiveSnapshot()->ID, "TEST");
    // 60 frames are one second of the two: the gain has gone from 1 to 0.5. The source's effective
    // gain follows because it plays through the Music group.
    Step(60);
    EXPECT_NEAR(music->gain(), 0.5f, 1e-3f) << "halfway through the two seconds";
    EXPECT_NEAR(theme->AudioSource->effectiveGain(), 0.5f, 1e-3f);
    Step(60);
    EXPECT_NEAR(music->gain(), 0.0f, 1e-6f);
    // A fade of 0 seconds applies inside the call, so the gain is checked without a Step().
    SoundManagerComponent::ChangeSnapshot("Default", 0);
    EXPECT_EQ(music->gain(), 1.0f);
    EXPECT_EQ(SoundManager::ActiveSnapshot()->ID, "Default");
}

TEST_F(SoundManagerTest, MutedMusicMutesNewMusicUntilUnmuted) {
    EXPECT_FALSE(SoundManager::IsMusicMuted());
    EXPECT_FALSE(SoundManager::IsFXMuted());
    // Covers both sides of the mute: early is already playing when it is set, late starts
    // afterwards and has to take it over from the manager.
    VorlinAudioSource* early = SoundManagerComponent::Play("Music", {}, nullptr, {});
    SoundManager::MuteMusic();
    EXPECT_TRUE(early->IsMuted());
    VorlinAudioSource* late = SoundManagerComponent::Play("Music", {}, nullptr, {});
    VorlinAudioSource* drum = PlayFx();
    EXPECT_TRUE(late->IsMuted());
    EXPECT_TRUE(late->AudioSource->mute);
    EXPECT_EQ(late->AudioSource->effectiveGain(), 0.0f);
    // The mute goes by type, so an FX source started while music is muted stays audible.
    EXPECT_FALSE(drum->IsMuted());
    // The manager's own queries answer at once. The catalogue's copies of the flags are checked
    // after a frame.
    Step();
    EXPECT_TRUE(catalogue_->MusicIsMuted);
    EXPECT_FALSE(catalogue_->FXIsMuted);

    SoundManager::UnMuteMusic();
    EXPECT_FALSE(late->IsMuted());
    EXPECT_FALSE(early->AudioSource->mute);
    // MuteAll() sets both types, and UnMuteAll() has to clear both flags as well as the mute on
    // the drum.
    SoundManager::MuteAll();
    EXPECT_TRUE(SoundManager::IsFXMuted() && drum->IsMuted());
    SoundManager::UnMuteAll();
    EXPECT_FALSE(SoundManager::IsFXMuted() || SoundManager::IsMusicMuted() || drum->IsMuted());
}

TEST_F(SoundManagerTest, FlushAndFilteredStopsEndExactlyTheirSources) {
    std::vector<std::string> ended;
    // Notes IDs in the order the end actions run. The list is captured by reference, so it must
    // outlive every source that holds this action.
    const auto remember = [&ended](VorlinAudioSource& source) { ended.push_back(source.ID); };
    std::vector<VorlinAudioSource*> fx = {PlayFx("Drum", remember), PlayFx("Bell", remember),
                                          PlayFx("Drum", remember), PlayFx("Bell", remember),
                                          PlayFx("Drum", remember)};
    int seen = 0;
    // The filter must see each of the five sources exactly once, even though matching ones leave
    // the register as a result. Only the two bells match.
    SoundManager::Stop([&seen](VorlinAudioSource& source) {
        ++seen;
        return source.Clip.ID == "Bell";
    });
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(ended,
              (std::vector<std::string>{"VorlinAudioSource_FxBell", "VorlinAudioSource_FxBell"}));
    // The sources that stay keep their order: positions 0, 2 and 4 of the original five.
    EXPECT_EQ(SoundManager::ActiveSounds(SoundType::FX),
              (std::vector<VorlinAudioSource*>{fx[0], fx[2], fx[4]}));
    // The stopped source can still be read through its raw pointer because its object is not
    // destroyed until the next Step().
    EXPECT_TRUE(fx[1]->IsStopped());
    EXPECT_FALSE(fx[1]->AudioSource->isPlaying());

    ended.clear();
    // Taken before the flush, so the test can see the object go without touching a dangling
    // pointer.
    const Engine::Ref<VorlinAudioSource> first(fx[0]);
    SoundManager::Flush();
    // Flush() runs the end actions too: three sources were left, so three IDs arrive.
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());
    Step();
    EXPECT_FALSE(first) << "its object is destroyed";

    // A source that is not registered: logged, and the register is left alone.
    VorlinAudioSource* kept = PlayFx();
    // Made with AddComponent instead of Play(), so the register does not know it.
    auto* stranger = Engine::GameObject::Create("Stranger")->AddComponent<VorlinAudioSource>();
    log().Clear();
    SoundManager::Stop(stranger);
    EXPECT_TRUE(log().Contains(LogType::Warning, "AUDIO SOURCE IS NOT REGISTERED"));
    EXPECT_EQ(SoundManager::ActiveSounds(SoundType::FX), (std::vector<VorlinAudioSource*>{kept}));
}

TEST_F(SoundManagerTest, PauseAndResumeKeepTheSourceRegisteredOnce) {
    VorlinAudioSource* drum = PlayFx();
    const Engine::Ref<VorlinAudioSource> bell(PlayFx("Bell"));
    // 31 frames put both sounds about half a second into their one second clips. The drum is
    // paused there while the bell plays on and ends during the 120 frames below.
    Step(31);
    // The filtered Pause() returns the sources it paused; the bell does not match and is not among
    // them.
    const auto paused =
        SoundManager::Pause([](VorlinAudioSource& s) { return s.Clip.ID == "Drum"; });
    EXPECT_EQ(paused, (std::vector<VorlinAudioSource*>{drum}));
    EXPECT_TRUE(drum->IsPaused());
    const float at = drum->AudioSource->time();
    Step(120);  // far past the clip's length: a paused source does not end
    EXPECT_EQ(drum->AudioSource->time(), at);
    EXPECT_TRUE(SoundManager::IsSourceRegistered(drum));
    EXPECT_EQ(SoundManager::Resume(drum), drum);
    EXPECT_TRUE(drum->AudioSource->isPlaying());
    EXPECT_EQ(drum->AudioSource->time(), at) << "goes on where it stood";

    // A registered source that is not paused is started again, and stays registered once.
    Step(20);
    SoundManager::Resume(drum);
    EXPECT_EQ(drum->AudioSource->time(), 0.0f);
    EXPECT_TRUE(drum->AudioSource->isPlaying());
    EXPECT_EQ(SoundManager::ActiveSounds(SoundType::FX).size(), 1u) << "the bell has ended";
    SoundManager::Stop(drum);
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());
    EXPECT_FALSE(bell) << "the bell's object went at its end";

    // Not registered: Pause logs, Resume says nothing.
    log().Clear();
    // No Step() has run since the stop, so the drum's object still exists and the pointer may be
    // used. Pause() returns its argument even when it refuses.
    EXPECT_EQ(SoundManager::Pause(drum), drum);
    EXPECT_TRUE(log().Contains(LogType::Warning, "AUDIO SOURCE IS NOT REGISTERED"));
    log().Clear();
    SoundManager::Resume(drum);
    EXPECT_EQ(log().Count(LogType::Warning), 0u);
}

TEST_F(SoundManagerTest, TheEndWatchEndsAFinishedClipWithinAThirdOfASecond) {
    int ends = 0;
    // PlayFx() starts the watch along with the sound; no further call is needed for the source to
    // clean itself up.
    VorlinAudioSource* drum = PlayFx("Drum", [&ends](VorlinAudioSource&) { ++ends; });
    const Engine::Ref<VorlinAudioSource> alive(drum);
    EXPECT_TRUE(drum->IsWatching());
    // The clip lasts one second; its end is seen within 0.33 s of game time (20 frames).
    Step(61);
    EXPECT_FALSE(drum->AudioSource->isPlaying());
    // 61 frames carry the clip just past its one second, and the watch looks every 0.33 s, about
    // 20 frames. 21 more are enough for one look wherever its interval stood.
    Step(21);
    // Exactly one end, although the clip's end and the object's destruction could each report it.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());

    // A source paused before it moved stands at 0, not playing: it has not ended.
    const Engine::Ref<VorlinAudioSource> bell(PlayFx("Bell"));
    SoundManager::Pause(bell.get());
    Step(90);
    ASSERT_TRUE(bell);
    EXPECT_TRUE(SoundManager::IsSourceRegistered(bell.get()));
    SoundManager::Resume(bell.get());
    // The 90 paused frames do not count: the whole clip is still to play, and the watch again
    // needs up to 20 frames to notice its end.
    Step(61 + 21);
    EXPECT_FALSE(bell);

    // Destroying the object by other means ends the source the same way.
    ends = 0;
    // Nothing calls Stop() here. The destroy is carried out during Step(), and that alone has to
    // run the end action once and clear the register.
    VorlinAudioSource* other = PlayFx("Drum", [&ends](VorlinAudioSource&) { ++ends; });
    Engine::Destroy(other->gameObject());
    Step();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());
}

TEST_F(SoundManagerTest, ChangingTheClipMovesTheSourceBetweenTypes) {
    VorlinAudioSource* drum = PlayFx();
    Step(10);
    // No ID is needed, since Music has one clip. The same source object is kept and returned,
    // while its clip is replaced and playback starts again from 0.
    EXPECT_EQ(SoundManagerComponent::ChangeAudioOn(drum, "Music", std::nullopt), drum);
    EXPECT_EQ(drum->Clip.ID, "Theme");
    EXPECT_EQ(drum->AudioSource->clip(), theme_.get());
    EXPECT_EQ(drum->AudioSource->time(), 0.0f);
    EXPECT_TRUE(drum->AudioSource->isPlaying());
    // The clip's type decides the list: Drum is FX and Theme is Music, so the source has to leave
    // the first list as it enters the second, or it would be registered twice.
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());
    EXPECT_EQ(SoundManager::ActiveSounds(SoundType::Music),
              (std::vector<VorlinAudioSource*>{drum}));
    EXPECT_TRUE(SoundManager::IsSourceRegistered(drum));
}

TEST_F(SoundManagerTest, SourcesOnAnAudioSourceOfTheirOwnAndTheRecordsTexts) {
    auto* speaker = Engine::GameObject::Create("Speaker");
    auto* audio = speaker->AddComponent<Engine::AudioSource>();
    // This form takes an existing AudioSource and a bare clip. The new component joins the
    // speaker's own object instead of a new one, and the clip's ID is made as "Clip_" plus its
    // name.
    VorlinAudioSource* source = SoundManager::Play(audio, drum_.get(), SoundType::FX, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject(), speaker);
    EXPECT_EQ(source->Clip.ID, "Clip_Drum");
    EXPECT_EQ(source->AudioSource.get(), audio);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(speaker->name(), "") << "named after the source's ID, which this form leaves empty";

    // The clip is printed as its name followed by its type in brackets, straight after the label
    // "AudioClip", hence "AudioClipDrum (AudioClip)".
    EXPECT_EQ(IdentifiedAudioClip(drum_.get(), "Drum").ToString(),
              "IdentifiedAudioClip{ \nID : Drum\ntype : FX\nAudioClipDrum (AudioClip)\n}");
    // Changing the ID does not rename the object. Its name is still empty, which leaves the two
    // spaces before "(AudioSource)" in the expected text.
    source->ID = "Boom";
    source->Pause();
    EXPECT_EQ(source->ToString(),
              "VorlinAudioSource{\nID : Boom,\nAudioSource :  (AudioSource),\n"
              "IdentifiedAudioClip : IdentifiedAudioClip{ \nID : Clip_Drum\ntype : FX\n"
              "AudioClipDrum (AudioClip)\n}\nIsPaused : True\nIsStopped : False\nOnEnd : }");
}

TEST_F(SoundManagerTest, ACatalogueWhoseSceneIsGoneReadsAsNone) {
    // Takes effect within the call, so Instance() is checked without a Step(). From here on
    // catalogue_ points to a destroyed component.
    Engine::Runtime::Require().DestroyImmediate(catalogue_->gameObject());
    EXPECT_EQ(SoundManagerComponent::Instance(), nullptr);
    log().Clear();
    // The same arguments play a sound in the tests above. Without a catalogue the calls return
    // null or empty, and a warning is logged instead of an exception.
    EXPECT_EQ(SoundManagerComponent::Play("Fx", "Drum", nullptr, "Fx"), nullptr);
    EXPECT_FALSE(SoundManagerComponent::ChangeSnapshot("TEST", 1));
    EXPECT_FALSE(SoundManagerComponent::GetIdentifiedClip("Fx", "Drum"));
    EXPECT_EQ(SoundManagerComponent::GetIdentifiedSnapshot("TEST"), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Warning, "no sound catalogue"));
    EXPECT_TRUE(SoundManager::ActiveSounds(SoundType::FX).empty());
}

TEST_F(SoundManagerTest, TheMuteButtonTogglesItsTypeAndSwapsItsPicture) {
    // The music and fx fields are the flags expected after one click on a button of that type.
    struct Case {
        MuteType mutes;
        bool music;
        bool fx;
    };
    for (const Case& c : {Case{MuteType::Music, true, false}, Case{MuteType::FX, false, true},
                          Case{MuteType::All, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mutes));
        auto* object = Engine::GameObject::Create("MuteButton");
        auto* image = object->AddComponent<Engine::UI::Image>();
        auto* button = object->AddComponent<MuteButtonComponent>();
        button->ActiveMute = c.mutes;
        button->MuteSoundImage = "ui/sound_on";
        button->UnMuteSoundImage = "ui/sound_off";
        Step();
        // Before a click nothing is muted, and the button shows MuteSoundImage; after it,
        // UnMuteSoundImage. The picture is named for what a click would do, not for the present
        // state.
        EXPECT_EQ(image->sprite(), "ui/sound_on");
        // Called by name, as an event set up in a scene would do it, so OnClick must be
        // registered. The second click below calls it directly.
        EXPECT_TRUE(Engine::InvokeMethod(*button, "OnClick", {}));
        EXPECT_TRUE(button->IsMute);
        EXPECT_EQ(SoundManager::IsMusicMuted(), c.music);
        EXPECT_EQ(SoundManager::IsFXMuted(), c.fx);
        EXPECT_EQ(image->sprite(), "ui/sound_off");
        // A frame in which the button reads the manager's flags again. If its idea of muted did
        // not match its type, IsMute would flip back here.
        Step();
        EXPECT_TRUE(button->IsMute) << "the flags it reads every frame agree";
        button->OnClick();
        // The second click undoes the first, so the next case starts with both types unmuted.
        EXPECT_FALSE(SoundManager::IsMusicMuted() || SoundManager::IsFXMuted());
        EXPECT_EQ(image->sprite(), "ui/sound_on");
        // Removes this button at once, so that it does not run alongside the one made for the next
        // case.
        Engine::Runtime::Require().DestroyImmediate(object);
    }
}

}  // namespace
