// The consent service on the manual clock: the first run in Europe, the next run, outside Europe,
// a failing geolocation bridge, and the stored record.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ConsentTest.h"
#include "platform/engine/Application.h"
#include "sdk/services/GDPR/ToggleButton.h"

namespace ConsentTests {
namespace {

using Change = std::tuple<CONSENT_TARGET, CONSENT_TYPE, CONSENT_TYPE>;
using Names = std::vector<std::string>;

// Everything the service's events tell.
struct Heard {
    // One entry for each kind that changed, as kind, state before, state after, in the order the
    // service reported them.
    std::vector<Change> changes;
    // Written as location, "forced" if it was, and provider: "Init VORLIN" for the start,
    // "Settings forced VORLIN" for a pop-up on request.
    Names shown;
    int initialized = 0;
    int closed = 0;

    // Call this before the first Init, since a later OnPopUpShown handler hears nothing. The
    // handlers hold this, so the object must stay in place while the events can still fire.
    void Listen() {
        GDPRManager::OnConsentChanged.Listen(
            [this](CONSENT_TARGET key, CONSENT_TYPE before, CONSENT_TYPE after) {
                changes.emplace_back(key, before, after);
            });
        GDPRManager::OnPopUpShown.Listen(
            [this](const std::string& location, bool forced, const std::string& provider) {
                shown.push_back(location + (forced ? " forced " : " ") + provider);
            });
        GDPRManager::OnGDPRInitialized.Listen([this] { ++initialized; });
        GDPRManager::OnPopUpClosed.Listen([this] { ++closed; });
    }
};

constexpr auto U = CONSENT_TYPE::UNKNOWN;
constexpr auto A = CONSENT_TYPE::ACCEPTED;
constexpr auto D = CONSENT_TYPE::DENIED;

class GDPRManagerTest : public ConsentTest {};

TEST_F(GDPRManagerTest, FirstRunInEuropeWaitsForThePlayerAndStoresTheChoices) {
    auto& bridge = InEurope(true);
    Heard heard;
    heard.Listen();
    auto analytics = RecordAnalytics();
    // Differs from the 60 the pop-up sets, so the check after closing can tell a restored rate
    // from one left as it was.
    Engine::Application::SetTargetFrameRate(30);

    auto init = Consent().Init();
    EXPECT_TRUE(init.IsPending());
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(ShownPages(), Names{"FirstPage"});
    EXPECT_TRUE(BackgroundShown());
    EXPECT_EQ(heard.shown, Names{"Init VORLIN"});
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Consent().Init().IsPending(), true) << "every call gives the same promise";

    // Half a minute is not needed to show this; the 30 frames only prove that the promise does not
    // settle by itself.
    Step(30);
    EXPECT_TRUE(init.IsPending()) << "start-up waits for the player";
    EXPECT_EQ(heard.initialized, 0);

    // Accepting needs both the age and the agreement switches.
    auto& accept = On<Engine::UI::Button>("FirstPage/AcceptButton");
    // Both switches start on. The first tap turns one off, which locks the accept button, so
    // tapping it reports false and the page stays. The second tap turns it back on, so the next
    // round tests the other switch alone.
    for (const char* mandatory : {"FirstPage/YearOldToggle", "FirstPage/AgreeToggle"}) {
        ASSERT_TRUE(Tap(mandatory)) << mandatory;
        EXPECT_FALSE(accept.interactable()) << mandatory;
        EXPECT_EQ(On<Engine::UI::Image>(mandatory).sprite(), "GDPR/toggle_off");
        EXPECT_FALSE(Tap("FirstPage/AcceptButton"));
        ASSERT_TRUE(Tap(mandatory));
        EXPECT_TRUE(accept.interactable()) << mandatory;
        EXPECT_EQ(On<Engine::UI::Image>(mandatory).sprite(), "GDPR/toggle_on");
    }
    // The ads switch is not on this page; what it shows does not matter here.
    On<ToggleButton>("ConsentChoicePage/AdsToggle").SetStatus(false);

    ASSERT_TRUE(Tap("FirstPage/AcceptButton"));
    EXPECT_TRUE(init.IsResolved());
    EXPECT_EQ(heard.initialized, 1);
    EXPECT_EQ(heard.closed, 1);
    // Accepting on the first page accepts all four kinds, even ADS, whose hidden switch was just
    // set to off. The stored record and the analytics events further down keep this same order.
    EXPECT_EQ(heard.changes, (std::vector<Change>{{CONSENT_TARGET::COPPA, U, A},
                                                  {CONSENT_TARGET::ALREADY_READ, U, A},
                                                  {CONSENT_TARGET::ADS, U, A},
                                                  {CONSENT_TARGET::ANALYTICS, U, A}}));
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_FALSE(BackgroundShown());
    EXPECT_EQ(PopUp()->ActualState, STATE::NONE);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 30) << "the frame rate from before";

    // A reminder would come on the frame after closing, so it needs this step before its absence
    // means anything.
    Step();
    EXPECT_TRUE(ShownPages().empty()) << "everything accepted: no reminder";
    EXPECT_EQ(StoredConsents(), R"({"data":[{"COPPA":1,"ALREADY_READ":1,"ADS":1,"ANALYTICS":1}],)"
                                R"("lifetime":-1,"date":1767225600000})");
    for (CONSENT_TARGET kind : kAllKinds) {
        EXPECT_EQ(Consent().GetUserConsent(kind), A) << Vorlin::Services::EnumName(kind);
    }
    EXPECT_FALSE(Consent().IsGDPRNeeded());
    EXPECT_FALSE(Consent().IsGDPRNotFullyAccepted());
    EXPECT_EQ(bridge.calls().isInEurope, 1) << "asked once per run";

    // Analytics starts only now, yet the list below begins with the pop-up shown during Init: what
    // was sent before the start is held and delivered in order.
    StartAnalytics();
    EXPECT_EQ(analytics->consent, true);
    EXPECT_EQ(analytics->events, (Names{"show popup GDPR {custom: True, location: Init}",
                                        "set consent GDPR COPPA {consent: ACCEPTED}",
                                        "set consent GDPR ALREADY_READ {consent: ACCEPTED}",
                                        "set consent GDPR ADS {consent: ACCEPTED}",
                                        "set consent GDPR ANALYTICS {consent: ACCEPTED}"}));
}

TEST_F(GDPRManagerTest, NextRunAsksNothingAndRemindsOfWhatIsOff) {
    InEurope(true);
    auto first = Consent().Init();
    ASSERT_TRUE(Tap("FirstPage/ManageButton"));
    EXPECT_EQ(ShownPages(), Names{"ConsentChoicePage"});
    EXPECT_FALSE(Child("ConsentChoicePage/BackButton").activeSelf()) << "nothing given yet";
    // One tap switches ads off, as the switches on this page start on. Confirming then stores the
    // denial but leads to SurePage instead of closing.
    ASSERT_TRUE(Tap("ConsentChoicePage/AdsToggle"));
    ASSERT_TRUE(Tap("ConsentChoicePage/ConfirmButton"));
    EXPECT_EQ(ShownPages(), Names{"SurePage"}) << "ads switched off";
    EXPECT_TRUE(first.IsPending()) << "stored, but the pop-up is still open";
    ASSERT_TRUE(Tap("SurePage/MainButton"));
    // The start-up promise settles only here, after the second "sure" page, although the choices
    // were stored at the confirm button.
    ASSERT_TRUE(Tap("SureSurePage/MainButton"));
    EXPECT_TRUE(first.IsResolved());
    Step();
    // In the stored text an accepted kind is 1 and a denied one is 2, so ADS is the only denial.
    EXPECT_EQ(StoredConsents(), R"({"data":[{"COPPA":1,"ALREADY_READ":1,"ADS":2,"ANALYTICS":1}],)"
                                R"("lifetime":-1,"date":1767225600000})");
    EXPECT_EQ(ShownPages(), Names{"NotificationPage"}) << "the reminder, on the next frame";
    EXPECT_FALSE(BackgroundShown());

    Restart();
    // Restart drops the bridge along with the process state, so the answer must be set again, and
    // listeners attached again, before the next Init.
    auto& bridge = InEurope(true);
    Heard heard;
    heard.Listen();
    auto second = Consent().Init();
    EXPECT_TRUE(second.IsResolved()) << "no pop-up needed";
    EXPECT_EQ(heard.initialized, 1);
    // Init makes no pop-up when the stored choices are enough. It appears a frame later, and only
    // to carry the reminder about ads.
    EXPECT_EQ(PopUp(), nullptr);
    Step();
    EXPECT_EQ(ShownPages(), Names{"NotificationPage"});
    EXPECT_TRUE(heard.shown.empty()) << "a reminder is not a shown pop-up";
    EXPECT_EQ(Consent().GetUserConsent(CONSENT_TARGET::ADS), D);
    EXPECT_EQ(Consent().GetUserConsent(CONSENT_TARGET::ANALYTICS), A);
    EXPECT_TRUE(Consent().IsGDPRNotFullyAccepted());

    // Dismissing the reminder hides it without closing.
    ASSERT_TRUE(Tap("NotificationPage/SecondaryButton"));
    EXPECT_TRUE(ShownPages().empty());
    // ANYTHING, not the NONE of a closed pop-up: hiding the reminder is not a close, so
    // OnPopUpClosed stays silent.
    EXPECT_EQ(PopUp()->ActualState, STATE::ANYTHING);
    EXPECT_EQ(heard.closed, 0);

    // On request: the choices as stored; confirming them unchanged changes nothing.
    Consent().ShowPopUp("Settings");
    EXPECT_EQ(heard.shown, Names{"Settings forced VORLIN"});
    EXPECT_EQ(ShownPages(), Names{"ConsentChoicePage"});
    EXPECT_TRUE(Child("ConsentChoicePage/BackButton").activeSelf());
    EXPECT_FALSE(On<ToggleButton>("ConsentChoicePage/AdsToggle").IsEnabled);
    EXPECT_TRUE(On<ToggleButton>("ConsentChoicePage/AnalyticsToggle").IsEnabled);
    // Ads are still off, so confirming leads to SurePage again, but no change is reported because
    // each choice equals the stored one.
    ASSERT_TRUE(Tap("ConsentChoicePage/ConfirmButton"));
    EXPECT_EQ(ShownPages(), Names{"SurePage"});
    EXPECT_TRUE(heard.changes.empty());

    // This button goes back to the choices. With ads switched on nothing is denied, so the next
    // confirm closes at once without the "sure" pages.
    ASSERT_TRUE(Tap("SurePage/SecondaryButton"));
    ASSERT_TRUE(Tap("ConsentChoicePage/AdsToggle"));
    ASSERT_TRUE(Tap("ConsentChoicePage/ConfirmButton"));
    EXPECT_EQ(heard.changes, (std::vector<Change>{{CONSENT_TARGET::ADS, D, A}}));
    EXPECT_EQ(heard.closed, 1);
    EXPECT_EQ(heard.initialized, 1) << "a later close does not initialise again";
    Step();
    EXPECT_TRUE(ShownPages().empty()) << "all accepted now";
    EXPECT_EQ(StoredConsents(), R"({"data":[{"COPPA":1,"ALREADY_READ":1,"ADS":1,"ANALYTICS":1}],)"
                                R"("lifetime":-1,"date":1767225600000})");
    EXPECT_EQ(bridge.calls().isInEurope, 1);
}

TEST_F(GDPRManagerTest, OutsideEuropeEveryKindReadsAcceptedAndNothingIsShown) {
    for (const bool storedDenial : {false, true}) {
        SCOPED_TRACE(storedDenial ? "with a stored denial" : "with nothing stored");
        // Each round begins with a new run, so handlers and choices of the round before do not
        // leak into this one.
        Restart();
        if (storedDenial) {
            auto record = std::make_shared<Vorlin::Services::ExternalServices::GDPR::UserData>();
            record->SetConsent("ADS", D);
            Vorlin::Services::DevTools::Cache::DataCache::CacheOne(
                GDPRManager::CONSENT_CACHE_KEY,
                Vorlin::Libs::JSON::JSONRef<Vorlin::Services::ExternalServices::GDPR::UserData>(
                    record),
                -1, Vorlin::Services::DevTools::Cache::TIME_UNIT::Milliseconds, true);
            // The record was written behind the service's back; the new run makes the service find
            // it in the saved settings, as after a real earlier session.
            Restart();
        }
        auto& bridge = InEurope(false);
        Heard heard;
        heard.Listen();
        auto analytics = RecordAnalytics();

        EXPECT_TRUE(Consent().Init().IsResolved());
        EXPECT_EQ(heard.initialized, 1);
        for (CONSENT_TARGET kind : kAllKinds) {
            // The location wins over the record: in the second round ADS is stored as denied and
            // still reads as accepted.
            EXPECT_EQ(Consent().GetUserConsent(kind), A) << Vorlin::Services::EnumName(kind);
        }
        EXPECT_EQ(Consent().GetUserConsent("ANYTHING_ELSE"), A);
        EXPECT_FALSE(Consent().IsGDPRNeeded());
        EXPECT_FALSE(Consent().IsGDPRNotFullyAccepted());
        Consent().ShowPopUp("Settings");
        // Three frames give a late pop-up or a reminder the chance to appear; the stored denial
        // would bring a reminder in Europe.
        Step(3);
        EXPECT_EQ(PopUp(), nullptr) << "never made";
        EXPECT_TRUE(heard.shown.empty());
        StartAnalytics();
        // The provider is told of the consent even though no choice was made, and no event is sent
        // for it.
        EXPECT_EQ(analytics->consent, true);
        EXPECT_TRUE(analytics->events.empty());
        EXPECT_EQ(bridge.calls().isInEurope, 1);
    }
}

TEST_F(GDPRManagerTest, AFailingBridgeIsLoggedAndThePlayerIsAsked) {
    Platform::ScriptedGeolocationBridge::Answers answers;
    answers.failure = "native bridge gone";
    auto& bridge = UseBridge(answers);

    auto init = Consent().Init();
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "native bridge gone"));
    // A failed answer is handled as if the player were in Europe: the page is shown and the kinds
    // stay unknown until accepted, rather than reading as accepted.
    EXPECT_TRUE(init.IsPending());
    EXPECT_EQ(ShownPages(), Names{"FirstPage"});
    for (CONSENT_TARGET kind : kAllKinds) {
        EXPECT_EQ(Consent().GetUserConsent(kind), U);
    }
    Step(5);
    ASSERT_TRUE(Tap("FirstPage/AcceptButton"));
    EXPECT_TRUE(init.IsResolved());
    for (CONSENT_TARGET kind : kAllKinds) {
        EXPECT_EQ(Consent().GetUserConsent(kind), A);
    }
    EXPECT_EQ(bridge.calls().isInEurope, 1) << "the failure is not asked again";
    EXPECT_EQ(log().Count(Engine::LogType::Error), 1u);
}

TEST_F(GDPRManagerTest, ClearingForgetsTheStoredRecordOnlyAndAnUnchangedChoiceWritesNothing) {
    InEurope(true);
    Heard heard;
    heard.Listen();
    (void)Consent().Init();
    ASSERT_TRUE(Tap("FirstPage/AcceptButton"));
    Step();
    ASSERT_TRUE(ConsentsStored());
    // Drops the four changes of the first acceptance, so the later empty check covers only the
    // confirm that follows.
    heard.changes.clear();

    Consent().ClearCache();
    Step();
    EXPECT_FALSE(ConsentsStored());
    EXPECT_EQ(Consent().GetUserConsent(CONSENT_TARGET::ADS), A) << "kept in memory";

    Consent().ShowPopUp("Settings");
    // The page shows the choices kept in memory, all on, so this closes the pop-up directly. Since
    // nothing differs from memory, the cleared record is not written back.
    ASSERT_TRUE(Tap("ConsentChoicePage/ConfirmButton"));
    Step();
    EXPECT_TRUE(heard.changes.empty());
    EXPECT_FALSE(ConsentsStored()) << "nothing changed, nothing written";

    // A handler that comes after the first Init hears no pop-up.
    bool lateHandlerCalled = false;
    GDPRManager::OnPopUpShown.Listen(
        [&](const std::string&, bool, const std::string&) { lateHandlerCalled = true; });
    Consent().ShowPopUp("Settings");
    EXPECT_FALSE(lateHandlerCalled);
    // The early listener has all three pop-ups, including the last one the late handler missed.
    EXPECT_EQ(heard.shown,
              (Names{"Init VORLIN", "Settings forced VORLIN", "Settings forced VORLIN"}));

    Restart();
    InEurope(true);
    EXPECT_TRUE(Consent().Init().IsPending()) << "asked again at the next start";
    EXPECT_EQ(ShownPages(), Names{"FirstPage"});
}

TEST_F(GDPRManagerTest, AStoredRecordThatCannotBeReadAsksAgain) {
    // Two kinds of damage: text that does not parse, and text that parses but holds only numbers
    // that are no state to keep (0 and 7), which leaves an empty record.
    const std::vector<std::string> damaged = {
        "not json at all",
        R"({"data":[{"ADS":0,"ANALYTICS":7}],"lifetime":-1,"date":1767225600000})",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        Restart();
        Engine::PlayerPrefs::SetString(Vorlin::Services::DevTools::Cache::DataCache::GetCacheKey(
                                           GDPRManager::CONSENT_CACHE_KEY),
                                       text);
        // Saved before the second Restart, so that the new run reads the damaged text from the
        // stored settings and not a leftover of this one.
        Engine::PlayerPrefs::Save();
        Restart();
        InEurope(true);
        EXPECT_TRUE(Consent().IsGDPRNeeded());
        EXPECT_TRUE(Consent().Init().IsPending());
        EXPECT_EQ(ShownPages(), Names{"FirstPage"});
        EXPECT_EQ(Consent().GetUserConsent(CONSENT_TARGET::ADS), U);
    }
}

TEST_F(GDPRManagerTest, ConsentRecordKeepsOnlyStatesAndItsOrder) {
    using Vorlin::Services::ExternalServices::GDPR::UserData;
    // COPPA, ADS and ANALYTICS hold 1 or 2 and stay, in the order given. NONE (0), ODD (5) and
    // TEXT (a string) are dropped without failing the rest.
    auto json = Vorlin::Libs::JSON::JSON::Parse(
        R"({"COPPA": 1, "ADS": 2, "NONE": 0, "ODD": 5, "TEXT": "x", "ANALYTICS": 1})");
    UserData record(json);
    EXPECT_EQ(record.ToJSON()->ToString(), R"({"COPPA":1,"ADS":2,"ANALYTICS":1})");
    EXPECT_TRUE(record.NotAllAccepted());
    // The result says whether the record changed, which is how a caller can tell that nothing
    // needs writing.
    EXPECT_FALSE(record.SetConsent("ADS", D)) << "same state";
    EXPECT_FALSE(record.SetConsent("ALREADY_READ", U)) << "UNKNOWN is never stored";
    // A changed kind keeps its place and a new one goes to the end, so ADS stays second and
    // ALREADY_READ comes last in the text below.
    EXPECT_TRUE(record.SetConsent("ADS", A));
    EXPECT_TRUE(record.SetConsent("ALREADY_READ", A));
    EXPECT_EQ(record.ToJSON()->ToString(), R"({"COPPA":1,"ADS":1,"ANALYTICS":1,"ALREADY_READ":1})");
    EXPECT_FALSE(record.NotAllAccepted());
    // No JSON at all gives an empty record, which means the player still has to be asked.
    EXPECT_TRUE(UserData(nullptr).IsGDPRNeeded());
}

}  // namespace
}  // namespace ConsentTests
