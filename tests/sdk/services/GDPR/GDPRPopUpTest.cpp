// The consent pop-up's template data: placeholders, links, the first-run refusal path, a template
// given by the settings, and a missing template.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsentTest.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/Text.h"
#include "sdk/services/GDPR/ToggleButton.h"

namespace ConsentTests {
namespace {

using Names = std::vector<std::string>;
using Vorlin::Services::Monetization::GDPRConfig;

// Reads the pop-up through its live objects, so the tests see the texts as they stand after the
// placeholders were filled, not as the template holds them.
class GDPRPopUpTest : public ConsentTest {
  protected:
    [[nodiscard]] static std::string TextOf(std::string_view path) {
        return On<Engine::UI::Text>(path).text();
    }
};

TEST_F(GDPRPopUpTest, TheShippedPopUpFillsItsPlaceholdersAndOpensThePrivacyLink) {
    runtime().application().companyName = "Acme Games";
    GDPRConfig settings;
    settings.linkToPrivacy = "https://privacy.acme.example";
    // The source hands out the address of the local, so settings must outlive each use of the
    // pop-up in this test.
    GDPRSettings::SetSource([&settings] { return &settings; });
    std::vector<std::string> opened;
    runtime().urlOpener = [&opened](const std::string& url) { opened.push_back(url); };
    InEurope(true);

    (void)Consent().Init();
    EXPECT_EQ(TextOf("FirstPage/Title"), "DUNMERE");
    // rfind with position 0 matches at the very start or not at all, so a result of 0 means
    // "begins with" and the rest of the long text stays free to change.
    EXPECT_EQ(TextOf("FirstPage/Body").rfind("Acme Games and its partners use data", 0), 0u);
    EXPECT_EQ(TextOf("FirstPage/PrivacyText"), "Privacy policy: https://privacy.acme.example");
    EXPECT_EQ(TextOf("FirstPage/YearOldToggle/Label"), "I am 16 years old or older");
    EXPECT_EQ(TextOf("FirstSurePage/Body").rfind("Dunmere cannot be played", 0), 0u);
    ASSERT_TRUE(Tap("FirstPage/PrivacyLink"));
    // The whole list is compared, so one tap must open exactly one address. It is not the
    // linkToPrivacy shown in the text above.
    EXPECT_EQ(opened, Names{"https://www.dunmere.example/privacy-policy"});
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(GDPRPopUpTest, RefusingOnTheFirstPageAsksAgainAndAcceptingThereGivesEveryKind) {
    InEurope(true);
    auto init = Consent().Init();
    // The switch is touched before refusing, so the check after coming back looks at a page whose
    // state had been changed, not at an untouched one.
    ASSERT_TRUE(Tap("FirstPage/YearOldToggle"));
    ASSERT_TRUE(Tap("FirstPage/DeclineButton"));
    EXPECT_EQ(ShownPages(), Names{"FirstSurePage"});
    ASSERT_TRUE(Tap("FirstSurePage/BackButton"));
    EXPECT_EQ(ShownPages(), Names{"FirstPage"});
    EXPECT_TRUE(On<Engine::UI::Button>("FirstPage/AcceptButton").interactable())
        << "shown again with both switches on";
    EXPECT_TRUE(On<ToggleButton>("FirstPage/YearOldToggle").IsEnabled);

    ASSERT_TRUE(Tap("FirstPage/DeclineButton"));
    ASSERT_TRUE(Tap("FirstSurePage/AcceptAllButton"));
    EXPECT_TRUE(init.IsResolved());
    // The accept button of the second page carries no choice per kind, so each kind has to read
    // ACCEPTED after the one tap.
    for (CONSENT_TARGET kind : kAllKinds) {
        EXPECT_EQ(Consent().GetUserConsent(kind), CONSENT_TYPE::ACCEPTED);
    }
}

TEST_F(GDPRPopUpTest, ATemplateFromTheSettingsWithoutSomePagesLogsTheMissingState) {
    TestHarness::TempFolder assets;
    // Each "ref" points to the object or component with that "id". The one page serves FIRST_OPEN
    // and its click asks for NOTIFICATION, which no page serves. The null text and the numeric key
    // 7 are entries the pop-up has to get past without stopping.
    assets.Write("templates/Test/Popup.json", R"({"objects": [{"name": "Popup", "components": [
        {"type": "VorlinGDPRPopUp", "fields": {
          "Background": {"ref": 2},
          "Pages": [{"ref": 4}],
          "Fields": [
            {"texts": [{"ref": 6}, null], "KeytoReplace": 7, "TextFormat": "FORCE_LOWER"},
            {"texts": [{"ref": 8}], "KeytoReplace": "APP_NAME", "TextFormat": "FORCE_UPPER"}]}}],
      "children": [
        {"name": "Backdrop", "id": 2, "active": false},
        {"name": "Only", "id": 3, "components": [
          {"type": "GDPRPopUpPage", "id": 4, "fields": {
            "PageState": "FIRST_OPEN", "MainClickState": "NOTIFICATION"}},
          {"type": "Button", "fields": {"onClick": [{"target": {"ref": 4}, "method": "MainClick"}]}}],
          "children": [
            {"name": "Title", "components": [{"type": "Text", "id": 6, "fields": {"text": "@% / @%"}}]},
            {"name": "Body", "components": [{"type": "Text", "id": 8, "fields": {"text": "Hi @%!"}}]}]}]}]})");
    Restart({.assetsFolder = assets.path()});
    GDPRConfig settings;
    // Loaded after Restart, since only then does the runtime look into the test's assets folder.
    settings.PopUpPrefab = Engine::Resources::LoadTemplate("Test/Popup");
    ASSERT_TRUE(settings.PopUpPrefab);
    GDPRSettings::SetSource([&settings] { return &settings; });
    InEurope(true);

    (void)Consent().Init();
    EXPECT_EQ(ShownPages(), Names{"Only"});
    // Both "@%" marks of the text are replaced, not just the first, and an unknown key gives a
    // readable text in their place.
    EXPECT_EQ(TextOf("Only/Title"), "key not found / key not found");
    // FORCE_UPPER applies to the inserted value alone: "Hi @%!" keeps its "Hi" in mixed case and
    // gets DUNMERE.
    EXPECT_EQ(TextOf("Only/Body"), "Hi DUNMERE!");
    // Backdrop is inactive in the template, so opening the pop-up must have switched it on.
    EXPECT_TRUE(BackgroundShown());

    // The button sits on the page object itself and calls MainClick, which moves to the state
    // without a page: the old page goes and none takes its place.
    ASSERT_TRUE(Tap("Only"));
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error, "No Page for GDPR popup state : NOTIFICATION"));
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_TRUE(BackgroundShown()) << "the background keeps its last setting";
}

TEST_F(GDPRPopUpTest, WithoutAPopUpTemplateStartUpGoesOnWithNothingChosen) {
    TestHarness::TempFolder empty;
    Restart({.assetsFolder = empty.path()});
    InEurope(true);
    int closed = 0;
    // Listening starts before Init, so the failed show at start-up is counted as well.
    GDPRManager::OnPopUpClosed.Listen([&closed] { ++closed; });

    auto init = Consent().Init();
    EXPECT_TRUE(init.IsResolved());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "GDPR/GDPRPopUp"));
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_EQ(Consent().GetUserConsent(CONSENT_TARGET::ADS), CONSENT_TYPE::UNKNOWN);
    EXPECT_TRUE(Consent().IsGDPRNeeded()) << "asked again at the next start";

    Consent().ShowPopUp("Settings");
    Step(3);
    // One comes from Init and one from ShowPopUp. Code that waits for the pop-up to close
    // therefore goes on even when there is no template.
    EXPECT_EQ(closed, 2) << "each show that cannot be made counts as closed";
    EXPECT_FALSE(ConsentsStored());
}

}  // namespace
}  // namespace ConsentTests
