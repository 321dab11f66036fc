// The excavation sites: the timer's text and fill, the catch-up after an absence, the taps on a
// site and the discover button, on the shipped first map played through the game harness.
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ExcavationMapTest.h"
#include "game/Boot/GameManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/DiscoverButtonUI.h"
#include "game/Excavation/ExcavationArithmetic.h"
#include "sdk/environment/Save/DateTime.h"

namespace {

using Dunmere::AbsenceSeconds;
using Dunmere::CatchUpDig;
using Dunmere::ExcavationFill;
using Dunmere::ExcavationTimerText;
using Dunmere::Find;
using ExcavationTests::DataSave;
using ExcavationTests::ExcavationScript;
using State = ExcavationScript::State;
using Vorlin::Services::CustomUserData::DateTime;
using Vorlin::Services::CustomUserData::DateTimeKind;

// The total is rounded to whole seconds before it is split into minutes and seconds. 119.6 becomes
// 120 and reads "02:00"; split first, it would leave 1 minute and 59.6 seconds, which rounds to
// "01:60". Negative and NaN input both read "00:00", and minutes are not carried into hours, so
// 6000 s reads "100:00".
TEST(ExcavationArithmeticTest, TheTimerRoundsTheTotalOnceThenSplitsIt) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {240.0f, "04:00"},   {125.0f, "02:05"},
        {119.6f, "02:00"},   {59.5f, "01:00"},
        {59.4f, "00:59"},    {0.0f, "00:00"},
        {-0.4f, "00:00"},    {-75.0f, "00:00"},
        {6000.0f, "100:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExcavationTimerText(c.seconds), c.text) << c.seconds;
    }
}

// The fill is the share of the boosted length already dug: 120 s left of 300 - 60 = 240 gives 0.5.
// With 300 s left the same sum gives -0.25 and is held at 0. A boost that reaches or exceeds the
// dig's length leaves nothing to divide by, and the bar counts as full.
TEST(ExcavationArithmeticTest, TheFillGrowsFromZeroToOneAndStaysWithin) {
    const struct {
        float remaining, digTime, boost, fill;
    } cases[] = {
        {240.0f, 300.0f, 60.0f, 0.0f},  // a new dig with the boost
        {120.0f, 300.0f, 60.0f, 0.5f}, {0.0f, 300.0f, 60.0f, 1.0f},
        {-3.0f, 300.0f, 60.0f, 1.0f},   // the frame the dig ends on
        {300.0f, 300.0f, 60.0f, 0.0f},  // more left than the dig's length
        {5.0f, 60.0f, 60.0f, 1.0f},     // a boost as long as the dig
        {5.0f, 10.0f, 25.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ExcavationFill(c.remaining, c.digTime, c.boost), c.fill)
            << c.remaining << " of " << c.digTime << " - " << c.boost;
    }
}

// The boost is held between 0 and half the dig. 60 s off a 300 s dig stays whole because the cap
// is 150, while 60 s off a 10 s dig is cut to 5. A negative boost takes nothing, so it cannot
// lengthen a dig.
TEST(ExcavationArithmeticTest, TheBoostShortensADigToHalfItsLengthAtMost) {
    const struct {
        float digTime, boost, taken;
    } cases[] = {
        {300.0f, 60.0f, 60.0f}, {300.0f, 0.0f, 0.0f},
        {10.0f, 15.0f, 5.0f},  // the short dig with the smallest boost
        {10.0f, 60.0f, 5.0f},   {10.0f, 5.0f, 5.0f},
        {10.0f, -3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Dunmere::DigBoost(c.digTime, c.boost), c.taken)
            << c.boost << " off " << c.digTime;
    }
}

TEST(ExcavationArithmeticTest, TheAbsenceIsTheTimeBetweenTheInstantsNeverBelowZero) {
    const DateTime utc = DateTime::FromParts(2026, 3, 29, 0, 30, 0, DateTimeKind::Utc);
    // The same instant read on a clock two hours ahead, then 50 s later.
    const auto ahead = [&](std::chrono::seconds later) {
        // The ticks are moved to the other clock's reading, then the first 19 characters of the
        // ISO text (date and time to the second) get an explicit +02:00. Parsing that gives an
        // instant with its own offset, whatever the time zone of the machine running the test.
        DateTime local = utc;
        local.ticks += DateTime::Ticks(std::chrono::hours(2) + later).count();
        local.kind = DateTimeKind::Local;
        return *DateTime::ParseIso(local.ToIsoText().substr(0, 19) + "+02:00");
    };
    // The two readings differ by two hours on the clock face but name one instant, so the absence
    // is 0 and not 7200 s.
    EXPECT_DOUBLE_EQ(AbsenceSeconds(utc, ahead(std::chrono::seconds(0))), 0.0);
    EXPECT_DOUBLE_EQ(AbsenceSeconds(utc, ahead(std::chrono::seconds(50))), 50.0);
    EXPECT_DOUBLE_EQ(AbsenceSeconds(ahead(std::chrono::seconds(50)), utc), 0.0) << "backwards";

    // The catch-up takes the absence off the saved time: 120 - 50 leaves 70. Reaching exactly 0
    // already counts as found, and so does a saved 0 with no absence at all; an overshoot such as
    // 120 - 130 is reported as 0 left, not -10.
    const struct {
        float saved;
        double away;
        bool found;
        float remaining;
    } cases[] = {{120.0f, 50.0, false, 70.0f},
                 {120.0f, 130.0, true, 0.0f},
                 {120.0f, 120.0, true, 0.0f},
                 {0.0f, 0.0, true, 0.0f}};
    for (const auto& c : cases) {
        const auto caught = CatchUpDig(c.saved, c.away);
        EXPECT_EQ(caught.found, c.found) << c.saved << " " << c.away;
        EXPECT_FLOAT_EQ(caught.remaining, c.remaining) << c.saved << " " << c.away;
    }
}

class ExcavationSiteTest : public ExcavationTests::ExcavationMapTest {
  protected:
    static std::string TimerText(const ExcavationScript& site) { return site._timeText->text(); }
};

TEST_F(ExcavationSiteTest, ADigOf300sWithA60sBoostShows0400AndItsBarFillsExactlyAtTheEnd) {
    BootMap0();
    // Both values are saved before the restart, so that the site starts up with them in place: the
    // ascension gives the 300 s dig and the speed gives the 60 s boost.
    DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
    DataSave::Set(Dunmere::ArtefactManager::ExpeditionSpeedKey, 60.0f);
    RestartMap0();
    // The first discovery on this map is a mine and the second is the first site, hence two.
    DiscoverNext(2);
    ExcavationScript& site = Site(0);
    ASSERT_EQ(site.state(), State::Idle);
    EXPECT_TRUE(site._superScout->activeSelf()) << "the digger shows once the site is found";
    EXPECT_FALSE(site._explorationTimer->activeSelf());

    TapSite(site);
    ASSERT_EQ(site.state(), State::Searching);
    EXPECT_EQ(TimerText(site), "04:00");
    EXPECT_FLOAT_EQ(site._fillImage->fillAmount(), 0.0f);
    EXPECT_TRUE(site._explorationTimer->activeSelf());
    EXPECT_EQ(site._superScoutAnimator->GetInteger("StateInt"), 1);
    // The save keys number the sites from 1, so the suffix 1 belongs to Site(0). The flag and the
    // time left are already stored when the tap returns.
    EXPECT_TRUE(DataSave::Get<bool>("map0_is_excavating_1"));
    EXPECT_FLOAT_EQ(DataSave::Get<float>("map0_excavation_remaining_time_1"), 240.0f);

    // The last frames of the dig: it ends on the first frame that starts below 0.
    site._excavationRemainingTimer = 0.02f;
    // At 1/60 s a frame, the first step leaves about 0.0033 and the second about -0.0133. The site
    // is still searching then, since the check comes before the subtraction; the third frame is
    // the first to start below 0.
    Step(2);
    EXPECT_EQ(site.state(), State::Searching) << "0.02 - 1/60 is still above 0";
    Step();
    EXPECT_EQ(site.state(), State::Found);
    EXPECT_FLOAT_EQ(site._fillImage->fillAmount(), 1.0f);
    EXPECT_FALSE(site._explorationTimer->activeSelf());
    EXPECT_EQ(site._superScoutAnimator->GetInteger("StateInt"), 2);
    EXPECT_TRUE(Shown(DiscoverButton));
    EXPECT_TRUE(DataSave::Get<bool>("map0_is_excavating_1")) << "until the loot is opened";
}

// Without the ascension in the save, the length is ShortDigSeconds, and with no boost set the
// timer shows all ten seconds.
TEST_F(ExcavationSiteTest, BeforeTheAscensionEveryDigLastsTenSeconds) {
    BootMap0();
    DiscoverNext(2);
    EXPECT_FLOAT_EQ(Site(0).digTime(), ExcavationScript::ShortDigSeconds);
    TapSite(Site(0));
    EXPECT_EQ(TimerText(Site(0)), "00:10");
}

TEST_F(ExcavationSiteTest, APauseOf50sResumesAt70sAndOneOf130sWithItsLootReady) {
    BootMap0();
    DiscoverNext(2);
    ExcavationScript& site = Site(0);
    TapSite(site);
    // The time left is written straight into the timer, above the ten seconds of this dig, because
    // the catch-up works on the time left and not on the dig's length.
    site._excavationRemainingTimer = 120.0f;

    // The clock has to move between the pause and the resume, as the absence is measured from one
    // to the other.
    Pause();
    AdvanceWallClock(std::chrono::seconds(50));
    Resume();
    EXPECT_EQ(site.state(), State::Searching);
    EXPECT_NEAR(site._excavationRemainingTimer, 70.0f, 1e-3f);

    // The catch-up keeps its time with the time left: a kill now loses no dig time twice.
    KillAndRestart();
    // The site is looked up again, since the earlier reference belongs to the run that was killed.
    ExcavationScript& again = Site(0);
    EXPECT_EQ(again.state(), State::Searching);
    EXPECT_NEAR(again._excavationRemainingTimer, 70.0f, 0.1f) << "less the frames since the start";

    // 130 s is more than the 70 s left, so the resume itself ends the dig and shows the button,
    // with no frame stepped in between.
    Pause();
    AdvanceWallClock(std::chrono::seconds(130));
    Resume();
    EXPECT_EQ(again.state(), State::Found);
    EXPECT_TRUE(again.canLoot());
    EXPECT_TRUE(Shown(DiscoverButton));
}

TEST_F(ExcavationSiteTest, ADigGoesOnWhileTheGameIsClosedAndAReadySiteStaysReady) {
    BootMap0();
    DiscoverNext(2);
    TapSite(Site(0));
    Site(0)._excavationRemainingTimer = 100.0f;
    Step();
    Quit();
    // Here the time passes between two runs, so the catch-up belongs to the start: 100 - 40 leaves
    // 60, with a tolerance for the frames that run around it.
    AdvanceWallClock(std::chrono::seconds(40));
    RestartMap0();
    EXPECT_EQ(Site(0).state(), State::Searching);
    EXPECT_NEAR(Site(0)._excavationRemainingTimer, 60.0f, 0.1f);

    FinishDig(Site(0));
    RestartMap0();
    EXPECT_EQ(Site(0).state(), State::Found) << "its loot waits across a restart";
    EXPECT_TRUE(Shown(DiscoverButton));
}

TEST_F(ExcavationSiteTest, TapsDoNothingWhileDiggingStartAnIdleSiteAndOpenAReadyOne) {
    BootMap0();
    DiscoverNext(2);
    ExcavationScript& site = Site(0);
    TapSite(site);
    ASSERT_EQ(site.state(), State::Searching) << "an idle site starts digging";
    // Five seconds is below the dig's full ten, so a tap that restarted the dig would push the
    // timer above 5 and be noticed.
    site._excavationRemainingTimer = 5.0f;
    TapSite(site);
    EXPECT_EQ(site.state(), State::Searching);
    EXPECT_LT(site._excavationRemainingTimer, 5.0f) << "a tap on a digging site restarts nothing";
    EXPECT_FALSE(Shown(MoneyPanel));

    FinishDig(site);
    // A tap on the ground beside it is no tap on it.
    ASSERT_TRUE(TapWorld(site.transform()->position() + glm::vec3(-12.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(site.canLoot());
    // One tap does the whole round: it hands out the loot, starts a new ten second dig, and hides
    // the button because no other site is ready.
    TapSite(site);
    EXPECT_TRUE(Shown(MoneyPanel)) << "the first result of a new game is coins";
    EXPECT_EQ(site.state(), State::Searching) << "digging again at once";
    EXPECT_EQ(TimerText(site), "00:10");
    EXPECT_FALSE(site.canLoot());
    EXPECT_FALSE(Shown(DiscoverButton));
}

TEST_F(ExcavationSiteTest, TheDiscoverButtonOpensTheFirstReadySiteAndStaysUntilNoneIsReady) {
    BootMap0();
    DiscoverNext(5);  // mine, site 1, mine, mine, site 2
    ASSERT_EQ(Ressources()._enabledExcavations.size(), 2u);
    TapSite(Site(0));
    TapSite(Site(1));
    // The second site finishes first, which lets the clicks below show that the order follows the
    // enabling of the sites and not the end of their digs.
    FinishDig(Site(1));
    FinishDig(Site(0));
    ASSERT_TRUE(Shown(DiscoverButton));

    ASSERT_TRUE(Click(DiscoverButton));
    EXPECT_FALSE(Site(0).canLoot()) << "the site enabled first opens first";
    EXPECT_TRUE(Site(1).canLoot());
    EXPECT_TRUE(Shown(DiscoverButton)) << "one site is still ready";
    // The second mine made a map piece collectable: it comes first.
    ASSERT_TRUE(Shown(MapPanel));
    ASSERT_TRUE(Click(std::string(MapPanel) + "/Box/Collect"));

    ASSERT_TRUE(Click(DiscoverButton));
    EXPECT_FALSE(Site(1).canLoot());
    EXPECT_FALSE(Shown(DiscoverButton));
    EXPECT_EQ(Site(0).state(), State::Searching);
    EXPECT_EQ(Site(1).state(), State::Searching);

    // With nothing ready the button opens nothing and only hides itself.
    Find<Dunmere::DiscoverButtonUI>()->ShowDiscoverButton();
    Find<Dunmere::DiscoverButtonUI>()->OnButtonClick();
    EXPECT_FALSE(Shown(DiscoverButton));
    EXPECT_EQ(Site(0).state(), State::Searching);
}

}  // namespace
