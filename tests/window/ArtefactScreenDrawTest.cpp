// The artefacts as a player outside Europe sees them on a phone-sized screen: the artefact button
// with its red badge on the left, the figures behind the camp showing their levels, and the
// artefact screen over a dimmed map with a row per artefact. A failing test keeps its pictures
// (the paths are printed); DUNMERE_KEEP_FRAMES keeps those of passing runs too.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/Boot/GameManager.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactType.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/UIManager.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/world/Camera.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using Dunmere::ArtefactType;
using Dunmere::Find;
using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};

bool BadgeRed(Rgba p) {
    return p.r > 180 && p.g < 80 && p.b < 80;
}

class ArtefactScreenDrawTest : public WindowTests::GameFrameTest {
  protected:
    void OnFirstMap() {
        WaitForFirstMap();
        Step(2);
    }
    void DrawAndKeep(const std::string& name) {
        frame.DrawAndKeep(runtime(), "frame-artefacts-" + name);
    }
};

TEST_F(ArtefactScreenDrawTest, TheButtonItsBadgeTheFiguresAndTheScreenAreDrawn) {
    BootOutsideEurope({.screenSize = kScreen});
    OnFirstMap();
    // A game that owns the strong worker and has found speed (level 2) and luck (level 3).
    auto& table = *Find<Dunmere::ArtefactController>();
    for (const auto type : {ArtefactType::STRONG_WORKER, ArtefactType::SPEED, ArtefactType::SPEED,
                            ArtefactType::LUCK_EXPEDITION, ArtefactType::LUCK_EXPEDITION,
                            ArtefactType::LUCK_EXPEDITION}) {
        table.LevelUpByIndex(static_cast<int>(type));
    }
    Vorlin::Services::CustomUserData::DataSave::Set(Dunmere::GameManager::HasArtifactKey, true);
    Step();
    RestartOutsideEurope();
    OnFirstMap();
    Find<Dunmere::UIManager>()->ShowArtifactPastille();
    // A player with artefacts has long lifted the fog that a new map lays over the figures.
    FindPath("Fog")->SetActive(false);
    Step();
    frame.Resize(kScreen.x, kScreen.y);
    DrawAndKeep("button");

    const glm::vec2 badge = ScreenCentreOf(*FindPath("Canvas/ArtifactButton/Pastille"));
    EXPECT_GT(frame.Count(badge.x - 10, badge.y - 10, badge.x + 10, badge.y + 10, BadgeRed), 100);
    // The speed figure's second piece is drawn above its plinth: not the ground's colour.
    const glm::vec3 piece = Engine::Camera::main()->WorldToScreenPoint({-11.2f, 3.7f, 10.0f});
    const Rgba speedGreen = frame.Pixel(piece.x, piece.y);
    EXPECT_TRUE(speedGreen.g > speedGreen.r && speedGreen.g > speedGreen.b)
        << speedGreen.r << " " << speedGreen.g << " " << speedGreen.b;

    ASSERT_TRUE(Click("Canvas/ArtifactButton"));
    Step();
    DrawAndKeep("screen");
    EXPECT_EQ(frame.Count(badge.x - 10, badge.y - 10, badge.x + 10, badge.y + 10, BadgeRed), 0);
    // Each row's stand-in picture in its own colour where found, the dark cover where not.
    const glm::vec2 speedImage =
        ScreenCentreOf(*FindPath("Canvas/ArtifactMenu/Panel/Window/ArtefactGrid/Row2/Image"));
    const Rgba shown = frame.Pixel(speedImage.x, speedImage.y);
    EXPECT_TRUE(shown.g > 150 && shown.g > shown.r) << shown.r << " " << shown.g << " " << shown.b;
    const glm::vec2 profitImage =
        ScreenCentreOf(*FindPath("Canvas/ArtifactMenu/Panel/Window/ArtefactGrid/Row3/Image"));
    const Rgba covered = frame.Pixel(profitImage.x + 20, profitImage.y + 20);
    EXPECT_LT(covered.r + covered.g + covered.b, 120)
        << covered.r << " " << covered.g << " " << covered.b;
}

}  // namespace
