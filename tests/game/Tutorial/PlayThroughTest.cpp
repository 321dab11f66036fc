// A new game played on the shipped build as a player would: only taps on what the screen shows
// (Click, TapWorld), each decision taken from what is shown and what the texts say. The runtime's
// random numbers start from its fixed default seed, so every run plays the same game.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CoinMath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Vorlin::Services::CustomUserData::DataSave;

constexpr const char* Overlay = "Canvas/TutorialOverlay";
constexpr const char* ExplorerButton = "Canvas/UpgradeBar/Explorer/Upgrade";
constexpr const char* ExplorerUsable = "Canvas/UpgradeBar/Explorer/Message";
constexpr const char* WorkerButton = "Canvas/UpgradeBar/Worker";
constexpr const char* DiscoverButton = "Canvas/DiscoverButton/Button";
constexpr const char* LeaveButton = "Canvas/UpgradeBar/Explorer/NewMap";
constexpr const char* LeavePrice = "Canvas/UpgradeBar/Explorer/NewMap/Price";
constexpr const char* Coins = "Canvas/Coins";
constexpr const char* MapPieceNumber = "Canvas/ExcavationPanels/MapPanel/Box/Number";
constexpr const char* MapButton = "Canvas/MapButton";
constexpr const char* ShopButton = "Canvas/ShopButton";
// The upgrades other than the explorer, by their buttons.
constexpr const char* OtherUpgrades[] = {"Canvas/UpgradeBar/Worker", "Canvas/UpgradeBar/Speed",
                                         "Canvas/UpgradeBar/Profit"};
constexpr const char* ResultPanels[] = {"ArtifactPanel", "MoneyPanel", "MapPanel"};
// The explorer level at which the first map's explorer button turns into the leave button.
constexpr int CanLeaveLevel = 8;
// The first site of the first map, where the map places it.
constexpr glm::vec3 FirstSite{15.0f, 0.0f, 20.0f};
// What a whole play-through may take.
constexpr double GameMinutesBound = 15.0;

std::string Text(const char* step) {
    return std::string(Overlay) + "/Box/" + step;
}

class PlayThroughTest : public BootTests::BootTest {
  protected:
    // Steps until the path is shown (or hidden), within the seconds given.
    bool WaitShown(const std::string& path, double seconds, bool shown = true) {
        return StepUntil([this, &path, shown] { return static_cast<bool>(Shown(path)) == shown; },
                         seconds);
    }

    // What a player does next on the first map, from what is shown: collect the find on show,
    // open a finished dig, send the next explorer, or buy another upgrade.
    void PlayOneMove() {
        for (const char* panel : ResultPanels) {
            const std::string collect =
                std::string("Canvas/ExcavationPanels/") + panel + "/Box/Collect";
            if (Shown(collect)) {
                if (std::string_view(panel) == "MapPanel") {
                    mapPiecesSeen_.push_back(TextOf(MapPieceNumber));
                }
                Click(collect);
                return;
            }
        }
        if (Shown(ExplorerUsable) && CanClick(ExplorerButton)) {
            Click(ExplorerButton);
            return;
        }
        if (Shown(DiscoverButton)) {
            Click(DiscoverButton);
            return;
        }
        for (const char* upgrade : OtherUpgrades) {
            if (Shown(std::string(upgrade) + "/Message") && CanClick(upgrade)) {
                Click(upgrade);
                return;
            }
        }
    }

    // The amount a price label shows ("20.0K" is 20000): exact for the round prices of the
    // tables, which the short form shows whole.
    static Dunmere::BigInteger PriceOf(const std::string& text) {
        static constexpr std::string_view Suffixes = "KMBT";
        std::string digits;
        int decimals = 0;
        bool afterPoint = false;
        int exponent = 0;
        for (const char c : text) {
            if (c == '.') {
                afterPoint = true;
            } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
                digits += c;
                decimals += afterPoint ? 1 : 0;
            } else if (const auto at = Suffixes.find(c); at != std::string_view::npos) {
                exponent = 3 * static_cast<int>(at + 1);
            }
        }
        EXPECT_GE(exponent, decimals) << text;
        return Dunmere::BigInteger::Parse(
            digits + std::string(static_cast<std::size_t>(std::max(exponent - decimals, 0)), '0'));
    }

    std::vector<std::string> mapPiecesSeen_;
};

TEST_F(PlayThroughTest, ANewGameFromTheFirstTutorialToTheSecondMap) {
    ReadyFront();
    Boot({.newPlayer = true});
    ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";

    // The first tutorial: the welcome, then the explorer, then a worker.
    ASSERT_TRUE(WaitShown(Text("Welcome"), 5.0));
    EXPECT_FALSE(TextOf(Text("Welcome")).empty());
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Skip1", 5.0)) << "the welcome's touch area";
    Click(std::string(Overlay) + "/Skip1");
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Pointers/Explorer", 5.0));
    ASSERT_TRUE(Shown(ExplorerUsable));
    Click(ExplorerButton);
    ASSERT_TRUE(WaitShown(Text("Step3"), 60.0)) << "the explorer's arrival";
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Pointers/Worker", 1.0));
    Click(WorkerButton);
    ASSERT_TRUE(WaitShown(Text("Step4"), 2.0));
    ASSERT_TRUE(WaitShown(Overlay, 10.0, false)) << "the first tutorial's end";
    EXPECT_FALSE(DataSave::Get<bool>("first_tuto", true));

    // Playing on: the next explorer the coins pay for finds the first site.
    ASSERT_TRUE(WaitShown(ExplorerUsable, 120.0)) << "coins for the next explorer";
    Click(ExplorerButton);
    ASSERT_TRUE(WaitShown(Text("Excavation1"), 60.0)) << "the excavation tutorial";
    // The camera flies to the site; once there the player taps it through the overlay.
    StepSeconds(5.0);
    ASSERT_TRUE(TapWorld(FirstSite + glm::vec3(0.0f, 2.5f, 0.0f)));
    ASSERT_TRUE(WaitShown(Overlay, 2.0, false)) << "a tap on the idle site closes the step";
    ASSERT_TRUE(WaitShown(Text("Excavation2"), 30.0)) << "the dig's end";
    ASSERT_TRUE(Shown(DiscoverButton));
    Click(DiscoverButton);
    ASSERT_TRUE(WaitShown(Overlay, 2.0, false));
    EXPECT_FALSE(DataSave::Get<bool>("first_excavation", true));
    // The find's panel: whichever result came up is collected.
    const bool panelShown = StepUntil(
        [this] {
            for (const char* panel : {"ArtifactPanel", "MoneyPanel", "MapPanel"}) {
                if (Shown(std::string("Canvas/ExcavationPanels/") + panel + "/Box/Collect")) {
                    return true;
                }
            }
            return false;
        },
        5.0);
    ASSERT_TRUE(panelShown) << "the find is shown";
    for (const char* panel : {"ArtifactPanel", "MoneyPanel", "MapPanel"}) {
        const std::string collect =
            std::string("Canvas/ExcavationPanels/") + panel + "/Box/Collect";
        if (Shown(collect)) {
            Click(collect);
            break;
        }
    }
    Step(5);

    // The first map played on: each find is collected, the discover button opened whenever it
    // shows, the explorer bought whenever it is usable and the other upgrades when they are, until
    // the map pieces unlock the departure and the coins pay for it.
    int frames = 0;
    ASSERT_TRUE(StepUntil(
        [this, &frames] {
            // A move every tenth frame: a player's pace, and a test that runs in seconds.
            if (++frames % 10 == 0) {
                PlayOneMove();
            }
            return static_cast<bool>(Shown(Text("Ascend1")));
        },
        GameMinutesBound * 60.0))
        << "the ascend tutorial on the first map";
    EXPECT_TRUE(Shown(std::string(Overlay) + "/Pointers/LeaveMap"));
    EXPECT_TRUE(DataSave::Get<bool>("first_ascend", false));
    EXPECT_EQ(mapPiecesSeen_, (std::vector<std::string>{"1/2", "2/2"}));
    ASSERT_TRUE(Shown(LeaveButton));
    ASSERT_TRUE(CanClick(LeaveButton));

    // Leaving by the leave-map button: the overlay closes, the camera goes to the boat and its
    // departure loads the second map. The coins go on rising until the departure.
    const std::string leavePrice = TextOf(LeavePrice);
    Click(LeaveButton);
    ASSERT_TRUE(WaitShown(Overlay, 1.0, false)) << "leaving closes the ascend tutorial's panel";
    std::string coinsBeforeLeaving = TextOf(Coins);
    ASSERT_TRUE(StepUntil(
        [this, &coinsBeforeLeaving] {
            if (ActiveIndex() != 1) {
                return true;
            }
            coinsBeforeLeaving = TextOf(Coins);
            return false;
        },
        60.0))
        << "the boat's departure loads the second map";
    ASSERT_TRUE(StepUntilMap(2)) << "the second map";

    // The ascend tutorial's steps on the second map.
    ASSERT_TRUE(WaitShown(Text("Ascend2"), 10.0)) << "the welcome on the second map";
    EXPECT_FALSE(TextOf(Text("Ascend2")).empty());
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Skip2", 5.0)) << "the welcome's touch area";
    Click(std::string(Overlay) + "/Skip2");
    ASSERT_TRUE(WaitShown(Text("Ascend3"), 2.0)) << "the map button's step";
    EXPECT_FALSE(Shown(std::string(Overlay) + "/Skip2"));
    EXPECT_TRUE(Shown(std::string(Overlay) + "/Pointers/MapButton"));
    EXPECT_TRUE(Shown(MapButton));
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Skip3", 5.0)) << "the map step's touch area";
    Click(std::string(Overlay) + "/Skip3");
    ASSERT_TRUE(WaitShown(Text("Ascend4"), 2.0)) << "the shop button's step";
    EXPECT_FALSE(Shown(std::string(Overlay) + "/Skip3"));
    EXPECT_TRUE(Shown(std::string(Overlay) + "/Pointers/ShopButton"));
    ASSERT_TRUE(WaitShown(Overlay, 10.0, false)) << "the ascend tutorial's end";
    EXPECT_TRUE(Shown(MapButton));
    EXPECT_TRUE(Shown(ShopButton));

    EXPECT_TRUE(DataSave::Get<bool>("has_ascended", false));
    EXPECT_FALSE(DataSave::Get<bool>("first_ascend", true));
    EXPECT_EQ(DataSave::Get<int>("last_loaded_scene_index", 0), 2);
    EXPECT_GT(DataSave::Get<int>("map0_explorer_upgrade_level", 0), CanLeaveLevel);
    // What is left on the first map is what the player saw before leaving, less the price.
    const Dunmere::BigInteger left =
        Dunmere::BigInteger::Parse(DataSave::Get<std::string>("map0_coins", ""));
    EXPECT_EQ(Dunmere::ShortCoinText((left + PriceOf(leavePrice)).ToString()), coinsBeforeLeaving)
        << "left " << left.ToString() << ", price " << leavePrice;
    EXPECT_FALSE(DataSave::Get<bool>("first_tuto", true));
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
    EXPECT_LT(Engine::Time::timeAsDouble(), GameMinutesBound * 60.0);

    // A new run opens the second map, with no tutorial on it.
    Restart();
    ASSERT_TRUE(StepUntilMap(2)) << "a restart opens the map left last";
    StepSeconds(3.0);
    EXPECT_FALSE(Shown(Overlay));
    EXPECT_TRUE(Shown(MapButton));
    EXPECT_TRUE(Shown(ShopButton));
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

}  // namespace
