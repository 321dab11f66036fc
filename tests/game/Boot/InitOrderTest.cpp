// The managers' Init order: rows run in order whatever the scene's order, placeholders are
// skipped, and missing managers stop the whole order with one error.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Boot/InitOrder.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"

namespace {

using Dunmere::InitOrder;
using Dunmere::Pending;
using Dunmere::Row;
using Engine::LogType;

using Calls = std::vector<std::string>;

// Test managers: each Init writes its name to the shared list.
template <int N>
class TestManager final : public Engine::Behaviour {
  public:
    // Dereferences the list, so calls must be set before an order runs; Add does this as soon as
    // the component is made.
    void Init() { calls->push_back("Manager" + std::to_string(N)); }
    std::shared_ptr<Calls> calls;
};

// A manager whose map data is wrong.
class BrokenManager final : public Engine::Behaviour {
  public:
    // The message matters: the order's error is expected to carry it after the row's name and
    // number.
    void Init() { throw std::runtime_error("field \"_prices\" needs 4 entries, has 2"); }
};

// Each test places managers in the scene, builds an InitOrder and runs it, then compares the
// shared list of calls and the log with what the rows should have produced.
class InitOrderTest : public TestHarness::SdkTest {
  protected:
    // Each N makes a component type of its own, which lets a row find its manager by type. The
    // label in a row is only for messages: the failing test calls its row Camp while the object is
    // named Broken.
    template <int N>
    void Add() {
        auto* object = Engine::GameObject::Create("Manager" + std::to_string(N));
        object->AddComponent<TestManager<N>>()->calls = calls;
    }

    // Shared between the fixture and the managers, so the list stays valid whichever of them goes
    // first.
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST_F(InitOrderTest, BuiltRowsInitInRowOrderAndPlaceholdersAreSkipped) {
    // Made in another order than the rows'.
    Add<3>();
    // The managers are made as 3, 1, 2, so an order that followed creation would give a different
    // list from the expected 1, 2, 3.
    Add<1>();
    Add<2>();
    // The placeholder uses up number 2, which is why the second manager stands in row 3.
    const InitOrder order({Row<TestManager<1>>(1, "Manager1"), Pending(2, "NotYetBuilt"),
                           Row<TestManager<2>>(3, "Manager2"), Row<TestManager<3>>(4, "Manager3")});
    EXPECT_TRUE(order.Run("map0"));
    EXPECT_EQ(*calls, (Calls{"Manager1", "Manager2", "Manager3"}));
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(InitOrderTest, MissingManagersAreNamedInOneErrorAndNoInitRuns) {
    // The one manager present is in the middle row. That its Init does not run either shows that
    // every row is looked up before the first Init.
    Add<2>();
    const InitOrder order({Row<TestManager<1>>(1, "Manager1"), Row<TestManager<2>>(2, "Manager2"),
                           Row<TestManager<3>>(3, "Manager3"), Pending(4, "NotYetBuilt")});
    EXPECT_FALSE(order.Run("map0"));
    EXPECT_TRUE(calls->empty());
    ASSERT_EQ(log().Count(LogType::Error), 1u);
    EXPECT_TRUE(
        log().Contains(LogType::Error, "\"map0\" lacks its managers: Manager1 (1), Manager3 (3)"));
    EXPECT_FALSE(log().Contains(LogType::Error, "NotYetBuilt"));
}

TEST_F(InitOrderTest, AManagerThatFailsStopsTheOrderWithOneErrorNamingIt) {
    Add<1>();
    Add<3>();
    Engine::GameObject::Create("Broken")->AddComponent<BrokenManager>();
    // Manager3 is in the scene, so its absence from the calls comes from the failure in row 2 and
    // not from a missing manager. What Manager1 has already done stays done.
    const InitOrder order({Row<TestManager<1>>(1, "Manager1"), Row<BrokenManager>(2, "Camp"),
                           Row<TestManager<3>>(3, "Manager3")});
    EXPECT_FALSE(order.Run("map0"));
    EXPECT_EQ(*calls, (Calls{"Manager1"}));
    ASSERT_EQ(log().Count(LogType::Error), 1u);
    EXPECT_TRUE(log().Contains(LogType::Error, "could not start Camp (2): field \"_prices\""));
}

TEST_F(InitOrderTest, RowsOutOfOrderAreRefused) {
    // The constructor itself throws, and numbers must rise strictly: 2 before 1 is refused, and so
    // is 1 twice.
    EXPECT_THROW(InitOrder({Pending(2, "B"), Pending(1, "A")}), std::invalid_argument);
    EXPECT_THROW(InitOrder({Pending(1, "A"), Pending(1, "B")}), std::invalid_argument);
}

TEST_F(InitOrderTest, TheMapOrderHoldsTheTwentyOneManagersInTheirPlaces) {
    const std::vector<std::string> expected = {"CameraController",    "UIManager",
                                               "TutorialManager",     "CurrencyManager",
                                               "ArtefactManager",     "RessourcesManager",
                                               "DepositScript",       "FogManager",
                                               "WorkersController",   "BoatController",
                                               "OfflineEarnings",     "LevelManager",
                                               "CampScript",          "PermanentProfitBoost",
                                               "PopUpBoostManager",   "PopUpProfitBoost",
                                               "PopUpSpeedBoost",     "CarteOfferManager",
                                               "VIPController",       "ArtefactController",
                                               "ExcavationController"};
    const InitOrder order = Dunmere::MapInitOrder();
    // Fatal, because the loop below indexes rows() by the expected list's length.
    ASSERT_EQ(order.rows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Row numbers count from 1, so index 0 holds row 1 and index 20 holds row 21.
        EXPECT_EQ(order.rows()[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(order.rows()[i].manager, expected[i]);
    }
    // A map holding none of the managers built so far names them in one error.
    EXPECT_FALSE(order.Run("map0"));
    ASSERT_EQ(log().Count(LogType::Error), 1u);
    // All 21 rows are named here, and placeholders are left out of this error, so none of the
    // map's rows is a placeholder. A row added, renamed or moved has to be changed both here and
    // in the list above.
    EXPECT_TRUE(log().Contains(
        LogType::Error,
        "CameraController (1), UIManager (2), TutorialManager (3), CurrencyManager (4), "
        "ArtefactManager (5), "
        "RessourcesManager (6), DepositScript (7), FogManager (8), WorkersController (9), "
        "BoatController (10), OfflineEarnings (11), LevelManager (12), CampScript (13), "
        "PermanentProfitBoost (14), PopUpBoostManager (15), PopUpProfitBoost (16), "
        "PopUpSpeedBoost (17), CarteOfferManager (18), VIPController (19), "
        "ArtefactController (20), ExcavationController (21)"));
}

}  // namespace
