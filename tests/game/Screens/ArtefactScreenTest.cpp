// The artefact button, its badge and the artefact screen on the shipped maps, used through taps as
// a player would, and hiding the whole screen for the camera's leave-map flight.
#include <string>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactType.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/UIManager.h"
#include "platform/engine/Scene.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Dunmere::ArtefactController;
using Dunmere::ArtefactType;
using Dunmere::Find;
using Dunmere::UIManager;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;

// Object paths in the map scenes, which must match them exactly, including the spelling "Artifact"
// where the code says "Artefact". The badge lies below the button in the hierarchy.
constexpr const char* kButton = "Canvas/ArtifactButton";
constexpr const char* kBadge = "Canvas/ArtifactButton/Pastille";
constexpr const char* kScreen = "Canvas/ArtifactMenu/Panel";

class ArtefactScreenTest : public BootTests::BootTest {
  protected:
    // The first map of a game in which the strong-worker artefact is owned.
    void BootOwningTheArtefacts() {
        // The first boot only provides a game to save into. The flag is set there, then Restart()
        // boots again so that the game reads it from the save, as for a returning player.
        BootOnFirstMap();
        DataSave::Set(Dunmere::GameManager::HasArtifactKey, true);
        Step();
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1));
        Step();
    }
    // Path of one part of a row, counted from 0: Row(2, "Title") ends in
    // "ArtefactGrid/Row2/Title".
    [[nodiscard]] static std::string Row(int index, const char* part) {
        return std::string("Canvas/ArtifactMenu/Panel/Window/ArtefactGrid/Row") +
               std::to_string(index) + "/" + part;
    }
};

TEST_F(ArtefactScreenTest, TheButtonShowsOnceTheStrongWorkerIsOwnedOnEveryMap) {
    BootOnFirstMap();
    EXPECT_FALSE(Shown(kButton));
    // Collected during the map: shown at once.
    Find<UIManager>()->ShowArtifactButton();
    Step();
    EXPECT_TRUE(Shown(kButton));
    EXPECT_TRUE(CanClick(kButton));
    EXPECT_FALSE(Shown(kBadge));

    BootOwningTheArtefacts();
    // Confirms that the restart did read the flag. Otherwise a hidden button below could be blamed
    // on the screen.
    ASSERT_TRUE(Dunmere::Game().game.hasArtifact);
    EXPECT_TRUE(Shown(kButton));
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    Step();
    EXPECT_TRUE(Shown(kButton)) << "not shown on the second map";
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(ArtefactScreenTest, TheBadgeStaysUntilTheScreenOpensAndTheScreenShowsEveryArtefact) {
    BootOwningTheArtefacts();
    // The reference belongs to the current map's controller and is valid while that map stays
    // loaded.
    ArtefactController& table = *Find<ArtefactController>();
    table.LevelUpByIndex(static_cast<int>(ArtefactType::STRONG_WORKER));
    table.LevelUpByIndex(static_cast<int>(ArtefactType::SPEED));
    Find<UIManager>()->ShowArtifactPastille();
    Step();
    EXPECT_TRUE(Shown(kBadge));
    EXPECT_FALSE(Shown(kScreen));

    ASSERT_TRUE(Click(kButton));
    Step();
    EXPECT_FALSE(Shown(kBadge));
    ASSERT_TRUE(Shown(kScreen));
    // The row number equals the artefact's ArtefactType value, so the same index finds both. Title
    // and description are filled for artefacts not yet found too; only the cover differs.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(Row(i, "Image")));
        EXPECT_FALSE(TextOf(Row(i, "Title")).empty());
        EXPECT_FALSE(TextOf(Row(i, "Description")).empty());
        // Found artefacts are uncovered, the others hidden behind the cover.
        const bool found = i == static_cast<int>(ArtefactType::STRONG_WORKER) ||
                           i == static_cast<int>(ArtefactType::SPEED);
        // The result of Shown() is turned into a plain bool so that it can be compared with
        // !found.
        EXPECT_EQ(static_cast<bool>(Shown(Row(i, "Unknown"))), !found);
    }
    EXPECT_EQ(TextOf(Row(2, "Title")), "Courier's Feather");
    EXPECT_EQ(TextOf(Row(2, "Value")), "+5% speed");
    EXPECT_EQ(TextOf(Row(1, "Value")), "1 extra");

    // A level collected while the screen is open shows at once.
    table.LevelUpByIndex(static_cast<int>(ArtefactType::SPEED));
    EXPECT_EQ(TextOf(Row(2, "Value")), "+10% speed");

    ASSERT_TRUE(Click("Canvas/ArtifactMenu/Panel/Window/Close"));
    Step();
    EXPECT_FALSE(Shown(kScreen));
    // Closing does not bring the badge back, even though a level was gained while the screen was
    // open.
    EXPECT_FALSE(Shown(kBadge));
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(ArtefactScreenTest, HideUIMakesTheWholeScreenTransparentAndInert) {
    BootOwningTheArtefacts();
    // Checked before hiding as well, so the later checks cannot pass merely because a path was
    // never visible.
    for (const char* path : {"Canvas/Coins", "Canvas/UpgradeBar", kButton}) {
        EXPECT_TRUE(Shown(path)) << path;
    }
    Find<UIManager>()->HideUI();
    Step();
    for (const char* path : {"Canvas/Coins", "Canvas/UpgradeBar", kButton}) {
        EXPECT_FALSE(Shown(path)) << path;
    }
    // Being invisible is not enough: a transparent button could still take taps. The Profit button
    // shows that this also holds for controls further down the hierarchy.
    EXPECT_FALSE(CanClick(kButton));
    EXPECT_FALSE(CanClick("Canvas/UpgradeBar/Profit"));
}

}  // namespace
