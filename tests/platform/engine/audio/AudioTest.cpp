// The engine's audio: the WAV reader's refusals, playback time in the audio phase, the mixer's
// groups and snapshots, clips and groups named in scene files, and the device-side mixing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/WavReader.h"

namespace {

using Engine::PcmData;

// Samples are interleaved, so the vector holds frames times channels values. The cast drops a
// partial frame: 22050 Hz for 0.01 s is 220.5, giving 220 frames, or 440 samples in stereo.
PcmData Tone(int rate, double seconds, int channels = 1, std::int16_t value = 1000) {
    PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.samples.assign(static_cast<std::size_t>(rate * seconds) * channels, value);
    return pcm;
}

// Asset files are written from strings, so the WAV bytes are copied by iterator range, which keeps
// the zero bytes a C string would stop at.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Writes little-endian, the byte order of WAV fields, whatever the host's own order. The caller
// must leave four bytes from `at` on; nothing is checked here.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(WavReaderTest, ReadsWhatItWritesSkippingOtherChunksOfOddSize) {
    PcmData pcm = Tone(22050, 0.01, 2);
    // The two extremes of the 16-bit range, one in each channel, show that the round trip neither
    // clips, scales nor swaps samples.
    pcm.samples[1] = -32768;
    pcm.samples.back() = 32767;
    std::vector<std::uint8_t> bytes = Engine::WriteWav(pcm);
    // A three-byte LIST chunk (padded to four) between the format and the data.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk starts: 12 bytes of RIFF header, then 8 bytes of chunk
    // header and 16 of format.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // The RIFF size counts everything after its own field, hence minus 8. It has to be set again
    // after the insertion, which made the file 12 bytes longer.
    Put32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));

    const PcmData read = Engine::ReadWav(bytes, "x.wav");
    EXPECT_EQ(read.sampleRate, 22050);
    EXPECT_EQ(read.channels, 2);
    EXPECT_EQ(read.samples, pcm.samples);
    // The 220 whole frames last about 0.00998 s, so the tolerance has to allow for the half frame
    // that was cut off.
    EXPECT_NEAR(read.seconds(), 0.01, 1e-4);
}

TEST(WavReaderTest, RefusesBadFilesNamingThem) {
    const std::vector<std::uint8_t> good = Engine::WriteWav(Tone(8000, 0.01));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    };
    // Each case alters a fresh copy of the good file, so the change made by the case is the reason
    // for its refusal.
    auto with = [&good](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // Offsets used below: 4 RIFF size, 16 format chunk size, 20 format code, 22 channels, 28 byte
    // rate, 34 bits per sample, 40 data size. The huge sizes also catch 32-bit wraparound: 20 +
    // 0xFFFFFFFF would wrap to 19 and look in range. The last case renames the format chunk, so
    // the reader meets "data" first.
    const std::vector<Case> cases = {
        {"empty", {}, "truncated"},
        {"not riff", with([](auto& b) { b[0] = 'X'; }), "not a RIFF WAVE file"},
        {"cut in the data", with([](auto& b) { b.resize(b.size() - 10); }), "RIFF size"},
        {"cut in the header", with([](auto& b) { b.resize(30); }), "RIFF size"},
        {"riff size too big", with([](auto& b) { Put32(b, 4, 0xFFFFFFF0u); }), "RIFF size"},
        {"float samples", with([](auto& b) { Put16(b, 20, 3); }), "not PCM"},
        {"8-bit samples", with([](auto& b) { Put16(b, 34, 8); }), "not 16-bit PCM"},
        {"no channels", with([](auto& b) { Put16(b, 22, 0); }), "channel count"},
        {"byte rate lies", with([](auto& b) { Put32(b, 28, 1); }), "byte rate"},
        {"data size past the end", with([](auto& b) { Put32(b, 40, 0x7FFFFFFFu); }),
         "runs past the end"},
        {"format chunk size past the end", with([](auto& b) { Put32(b, 16, 0xFFFFFFFFu); }),
         "runs past the end"},
        {"half a frame of data", with([](auto& b) {
             // A mono 16-bit frame is 2 bytes, so 3 bytes are one and a half. The fourth byte is
             // the padding, and the RIFF size is 48 - 8 = 40, so the other sizes still agree.
             Put32(b, 40, 3);
             b.resize(44 + 4);
             Put32(b, 4, 40);
         }),
         "whole number of frames"},
        {"no data chunk", with([](auto& b) {
             // Only the RIFF header and the format chunk are left, with a matching size of 36 - 8
             // = 28, so the size check does not refuse the file first.
             b.resize(36);
             Put32(b, 4, 28);
         }),
         "no data chunk"},
        {"data before format", with([](auto& b) { std::memcpy(b.data() + 12, "data", 4); }),
         "before the format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)Engine::ReadWav(c.bytes, "Resources/Audio/Bad.wav");
            ADD_FAILURE() << "accepted";
        } catch (const Engine::WavError& error) {
            const std::string what = error.what();
            // `rfind` from position 0 can match only at the start, so the message must begin with
            // the path.
            EXPECT_EQ(what.rfind("Resources/Audio/Bad.wav: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// Gives each test a temporary asset folder and a runtime started on it. The build list names the
// scene Boot, but its file is not written here: a test that loads a scene calls WriteBoot first.
class AudioTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("scenes/build.json", R"({"scenes": ["Boot"]})");
        assets.Write("Resources/Audio/Beep.wav", AsText(Engine::WriteWav(Tone(8000, 1.0))));
        // Just a RIFF header with no chunks, whose size field, the characters "1234", does not fit
        // a 12-byte file.
        assets.Write("Resources/Audio/Broken.wav", "RIFF1234WAVE");
        assets.Write("Resources/Audio/Mixer.json", R"({"type": "AudioMixer", "fields": {
            "groups": [{"name": "Music", "volume": 1.0}, {"name": "Fx", "volume": 0.5}],
            "snapshots": [{"name": "Quiet", "volumes": {"Music": 0.2}},
                          {"name": "Loud", "volumes": {"Music": 1.0, "Fx": 1.0}}]}})");
        StartRuntime({.assetsFolder = assets.path()});
    }
    // Each call replaces the whole scene file, so a test can load Boot again with other contents.
    void WriteBoot(const std::string& objects) {
        assets.Write("scenes/Boot.json", R"({"objects": [)" + objects + "]}");
    }
    Engine::AudioSource* NewSource(Engine::AudioClip* clip) {
        auto* source = runtime().CreateGameObject("Speaker")->AddComponent<Engine::AudioSource>();
        source->SetClip(clip);
        return source;
    }
    TestHarness::TempFolder assets;
};

TEST_F(AudioTest, PlaybackTimeFollowsUnscaledTimeAndEndsAtZero) {
    Engine::AudioClip* clip = Engine::Resources::LoadAudioClip("Audio/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    Engine::AudioSource* source = NewSource(clip);
    Engine::Time::SetTimeScale(0.0f);  // audio runs on real time
    source->Play();
    Step(31);  // the frame of Play sounds from the start; 30 more frames are half a second
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);

    source->Pause();
    // Half a second passes while paused, and the time must not move.
    Step(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->UnPause();
    // UnPause has no starting frame as Play does: all 29 frames count, ending at 59/60 s, just
    // short of the clip's end.
    Step(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0f / 60.0f + 0.5f, 1e-3f);
    // Two more frames pass 1 s, so the source stops by itself and its time goes back to zero.
    Step(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->loop = true;
    source->Play();
    // One starting frame, then 75 frames or 1.25 s, which wraps round the one-second clip to 0.25
    // s.
    Step(1 + 75);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    // The output got the playing voice, as the source sees it.
    const auto& frame = runtime().Context<Engine::AudioSystem>().lastFrame();
    ASSERT_EQ(frame->voices.size(), 1u);
    EXPECT_NEAR(frame->voices[0].position, 0.25, 1e-3);
    EXPECT_EQ(frame->voices[0].pcm, clip->pcm());
}

TEST_F(AudioTest, SnapshotsMoveGroupGainsOverRealTime) {
    auto* mixer = Engine::Resources::Load<Engine::AudioMixer>("Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    Engine::AudioMixerGroup* music = mixer->FindGroup("Music");
    Engine::AudioMixerGroup* fx = mixer->FindGroup("Fx");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(music->gain(), 1.0f);
    EXPECT_FLOAT_EQ(fx->gain(), 0.5f);

    Engine::AudioSource* source = NewSource(Engine::Resources::LoadAudioClip("Audio/Beep"));
    source->SetOutputAudioMixerGroup(music);
    source->volume = 0.5f;
    Engine::Time::SetTimeScale(0.0f);
    mixer->FindSnapshot("Quiet")->TransitionTo(2.0f);
    Step(60);
    EXPECT_NEAR(music->gain(), 0.6f, 1e-3f) << "halfway from 1 to 0.2";
    EXPECT_NEAR(fx->gain(), 0.5f, 1e-6f) << "a group the snapshot leaves out keeps its volume";
    // The source's own volume times its group's gain: 0.5 * 0.6 = 0.3.
    EXPECT_NEAR(source->effectiveGain(), 0.3f, 1e-3f);
    source->mute = true;
    EXPECT_EQ(source->effectiveGain(), 0.0f);

    // A new transition starts from where the last one stands.
    mixer->FindSnapshot("Loud")->TransitionTo(1.0f);
    // Half of the one-second transition: music goes from 0.6 to 1 and stands at 0.8, fx goes from
    // 0.5 to 1 and stands at 0.75.
    Step(30);
    EXPECT_NEAR(music->gain(), 0.8f, 1e-3f);
    EXPECT_NEAR(fx->gain(), 0.75f, 1e-3f);
    // Runs half a second past the end of the transition; the gains must stop at their targets, not
    // overshoot.
    Step(60);
    EXPECT_FLOAT_EQ(music->gain(), 1.0f);
    EXPECT_FLOAT_EQ(fx->gain(), 1.0f);
    // With no duration the gains change within the call, so no Step is needed before the check.
    mixer->FindSnapshot("Quiet")->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(music->gain(), 0.2f);
}

TEST_F(AudioTest, SceneFilesNameClipsAndGroupsAndABadClipNamesItsFile) {
    // A group is addressed by its mixer's asset path followed by the group's name.
    WriteBoot(R"({"name": "Speaker", "components": [{"type": "AudioSource", "fields": {
        "clip": {"asset": "Audio/Beep"}, "outputAudioMixerGroup": {"asset": "Audio/Mixer/Fx"},
        "loop": true, "playOnAwake": true}}]})");
    runtime().LoadFirstScene();
    Step();
    auto* source = Engine::FindObjectOfType<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), Engine::Resources::LoadAudioClip("Audio/Beep"));
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Fx");
    EXPECT_TRUE(source->isPlaying());

    for (const char* field : {R"("clip": {"asset": "Audio/Broken"})",
                              R"("outputAudioMixerGroup": {"asset": "Audio/Mixer/Drums"})"}) {
        SCOPED_TRACE(field);
        WriteBoot(std::string(R"({"name": "Speaker", "components": [{"type": "AudioSource",
            "fields": {)") +
                  field + "}}]}");
        try {
            runtime().LoadFirstScene();
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find("scenes/Boot.json"), std::string::npos) << what;
            // The two fields share this check, so either message will do; the trace tells which
            // field was being loaded.
            EXPECT_TRUE(what.find("Resources/Audio/Broken.wav") != std::string::npos ||
                        what.find("no part named \"Drums\"") != std::string::npos)
                << what;
        }
    }
    // Loaded directly, the broken clip gives null and an error in the log, where the scene load
    // throws.
    EXPECT_EQ(Engine::Resources::LoadAudioClip("Audio/Broken"), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Resources/Audio/Broken.wav"));
}

TEST(VoiceMixerTest, MixesVoicesAtTheirGainFollowingThemAcrossBuffers) {
    auto pcm = std::make_shared<PcmData>(Tone(100, 1.0, 1, 16384));  // half scale
    for (std::size_t i = 50; i < pcm->samples.size(); ++i) {
        pcm->samples[i] = -16384;  // the second half is negative
    }
    Engine::VoiceMixer mixer(100);  // the clip's rate: one clip frame per output frame
    Engine::AudioFrame frame;
    // Voice 1 adds 0.5 * 0.5 = 0.25 to the mix and voice 2, at full gain, 0.5. Voice 2 starts at
    // clip frame 45, five frames before the sign changes.
    frame.voices.push_back({.id = 1, .pcm = pcm, .position = 0.0, .gain = 0.5f, .loop = false});
    frame.voices.push_back({.id = 2, .pcm = pcm, .position = 0.45, .gain = 1.0f, .loop = false});
    // Ten stereo frames, interleaved: each Mix call moves the voices on by 0.1 s, and output frame
    // n has its left sample at 2 * n.
    std::vector<float> out(2 * 10);
    mixer.Mix(frame, out);
    EXPECT_NEAR(out[0], 0.25f + 0.5f, 1e-4f);  // left
    EXPECT_NEAR(out[1], 0.25f + 0.5f, 1e-4f);  // the mono clip on both sides
    // At output frame 6 voice 1 is at clip frame 6 and voice 2 at 51.
    EXPECT_NEAR(out[2 * 6], 0.25f - 0.5f, 1e-4f) << "voice 2 crossed into the negative half";

    // The same engine frame again: both voices go on from their own cursors.
    mixer.Mix(frame, out);
    // Voice 2 is now at clip frame 55. Had it gone back to the frame's unchanged position of 0.45
    // s, it would add +0.5 instead.
    EXPECT_NEAR(out[0], 0.25f - 0.5f, 1e-4f);
    // The engine moved voice 1 far from the device's cursor: it jumps there.
    frame.voices[0].position = 0.9;
    frame.voices[1].position = 0.66;  // within the drift allowed: no jump
    mixer.Mix(frame, out);
    // Voice 1 plays from clip frame 90, in the negative half. Without the jump it would be at
    // frame 20 and add +0.25.
    EXPECT_NEAR(out[0], -0.25f - 0.5f, 1e-4f);
    // A voice that runs past its end goes silent; one that left the frame is forgotten.
    frame.voices.pop_back();
    mixer.Mix(frame, out);
    // Voice 1 reached clip frame 100, its end, in the last buffer, and does not loop. The zero
    // also shows that Mix overwrites the buffer, which still held the previous mix.
    EXPECT_EQ(out[2 * 9], 0.0f);
}

}  // namespace
