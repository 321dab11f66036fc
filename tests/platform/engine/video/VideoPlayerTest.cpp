/*
 * Drives a video player through runtime frames against tiny files written to the test's data
 * folder. The fixture starts a runtime before each test, so a player can be added to a game object
 * and moved on with Step. A player is given its source first, then asked to prepare or play, and
 * its state is read after the frames that carry the work out.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/video/VideoPlayer.h"

namespace {

using Engine::VideoPlayer;

class VideoPlayerTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
    }
};

TEST_F(VideoPlayerTest, ALocalFilePreparesOnlyWhenItIsAnMp4) {
    // The length of 12 keeps the leading NUL bytes, where a plain C string would end: 4 size bytes
    // plus the 8 of "ftypisom". The literal is split because \x18 would otherwise take the "f" as
    // another hex digit.
    data().Write("good.mp4", std::string("\0\0\0\x18"
                                         "ftypisom",
                                         12) +
                                 "rest");
    data().Write("text.mp4", "not a video at all");
    // Four bytes hold the tag text but end before offset 4, where good.mp4 has it.
    data().Write("short.mp4", "ftyp");
    struct Case {
        std::string source;
        bool prepared;
    };
    const std::vector<Case> cases = {
        {(data().path() / "good.mp4").string(), true},
        {"file://" + (data().path() / "good.mp4").string(), true},
        {(data().path() / "text.mp4").string(), false},
        {(data().path() / "short.mp4").string(), false},
        {(data().path() / "missing.mp4").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto* player = Engine::GameObject::Create("Video")->AddComponent<VideoPlayer>();
        player->SetPlayOnAwake(false);
        player->SetUrl(c.source);
        std::string error;
        int completed = 0;
        auto onError = player->errorReceived.Connect(
            [&](VideoPlayer&, const std::string& message) { error = message; });
        auto onDone = player->prepareCompleted.Connect([&](VideoPlayer&) { ++completed; });
        player->Prepare();
        EXPECT_TRUE(player->isPreparing());
        Step();
        EXPECT_EQ(player->isPrepared(), c.prepared);
        // Success and failure exclude each other: a bad file gives no completion and a non-empty
        // message.
        EXPECT_EQ(completed, c.prepared ? 1 : 0);
        EXPECT_EQ(error.empty(), c.prepared) << error;
    }
}

TEST_F(VideoPlayerTest, APreparedPlayerPlaysPausesAndRewinds) {
    data().Write("clip.mp4", std::string("\0\0\0\x18"
                                         "ftypmp42",
                                         12));
    auto* player = Engine::GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetUrl((data().path() / "clip.mp4").string());
    player->SetDirectAudioMute(0, true);
    EXPECT_TRUE(player->GetDirectAudioMute(0));
    player->Play();  // prepares first, then plays
    Step(3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(player->frame(), 0);
    player->Pause();
    // Rewinding while paused must hold: the two frames that follow may not move the position off
    // 0.
    player->SetFrame(0);
    Step(2);
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(player->frame(), 0);
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
}

}  // namespace
