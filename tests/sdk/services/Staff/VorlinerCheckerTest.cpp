/*
 * Checks how the install mode and a configured account list together decide who counts as staff.
 * The fixture sets the mode on the running application, while UseAccounts writes a setting file,
 * starts the runtime on it and resets the checker. Debug, test and editor sources count as staff
 * whatever the account is; store and unknown sources depend on the list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "sdk/services/Staff/VorlinerChecker.h"

namespace {

using Vorlin::Services::ExternalServices::VorlinerChecker::VorlinerChecker;
using InstallSource = VorlinerChecker::InstallSource;
using Mode = Engine::ApplicationInstallMode;

class VorlinerCheckerTest : public TestHarness::SdkTest {
  protected:
    void UseAccounts(const std::string& accountsJson) {
        assets.Write("Resources/Staff/VorlinerGameAccounts.json",
                     R"({"type": "VorlinerGameAccountsConfig", "fields": {"accounts": )" +
                         accountsJson + "}}");
        StartRuntime({.assetsFolder = assets.path()});
        // The reset comes after the runtime has started on the new folder, so nothing the checker
        // kept from an earlier call can hide the new list.
        VorlinerChecker::Reset();
    }
    void Install(Mode mode) { runtime().application().installMode = mode; }

    TestHarness::TempFolder assets;
};

TEST_F(VorlinerCheckerTest, InstallModesMapToSourcesAndOnlyStoreAndUnknownNeedAnAccount) {
    struct Case {
        Mode mode;
        InstallSource source;
        bool staffWithoutAccount;
    };
    // Enterprise has no source of its own: it shares Unknown, and so needs a listed account just
    // as an unknown mode does.
    const std::vector<Case> cases{
        {Mode::Store, InstallSource::Store, false},
        {Mode::DeveloperBuild, InstallSource::Debug, true},
        {Mode::Adhoc, InstallSource::Test, true},
        {Mode::Enterprise, InstallSource::Unknown, false},
        {Mode::Editor, InstallSource::Editor, true},
        {Mode::Unknown, InstallSource::Unknown, false},
    };
    for (const auto& c : cases) {
        Install(c.mode);
        EXPECT_EQ(VorlinerChecker::GetInstallSource(), c.source) << static_cast<int>(c.mode);
        EXPECT_EQ(VorlinerChecker::GetSourceFromEngine(), c.source);
        EXPECT_EQ(VorlinerChecker::IsVorliner(""), c.staffWithoutAccount)
            << static_cast<int>(c.mode);
        // No list is configured here, so a well-formed account must give the same answer as the
        // empty text.
        EXPECT_EQ(VorlinerChecker::IsVorliner("G:123456789"), c.staffWithoutAccount);
    }
}

TEST_F(VorlinerCheckerTest, WithoutTheSettingNoAccountIsStaff) {
    EXPECT_TRUE(VorlinerChecker::VorlinerGameAccounts().empty());
    Install(Mode::Store);
    EXPECT_FALSE(VorlinerChecker::IsVorliner("G:123456789"));
}

TEST_F(VorlinerCheckerTest, AConfiguredAccountIsStaffInAStoreBuildByExactText) {
    UseAccounts(R"(["G:123456789", "a_1234567890123456789", "g12345678901234567890"])");
    Install(Mode::Store);
    EXPECT_EQ(VorlinerChecker::VorlinerGameAccounts().size(), 3u);
    EXPECT_TRUE(VorlinerChecker::IsVorliner("G:123456789"));
    EXPECT_TRUE(VorlinerChecker::IsVorliner("a_1234567890123456789"));
    EXPECT_FALSE(VorlinerChecker::IsVorliner("g:123456789"));  // letter case counts
    // This is the listed account without its last digit: a prefix is not a match.
    EXPECT_FALSE(VorlinerChecker::IsVorliner("G:12345678"));
    EXPECT_FALSE(VorlinerChecker::IsVorliner(""));
    // Enterprise becomes the Unknown source, which consults the list as a store build does.
    Install(Mode::Enterprise);
    EXPECT_TRUE(VorlinerChecker::IsVorliner("g12345678901234567890"));
}

TEST_F(VorlinerCheckerTest, ABadSettingFileCountsAsNoAccounts) {
    UseAccounts(R"("G:123456789")");  // not a list
    Install(Mode::Store);
    EXPECT_FALSE(VorlinerChecker::IsVorliner("G:123456789"));
    // The wrong shape is also reported as an error, which tells it apart from a list that is
    // simply absent.
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "VorlinerGameAccounts"));
}

}  // namespace
