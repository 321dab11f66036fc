// The build-team table and the release tool's files written for the selected application.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../environment/EnvironmentTest.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/tooling/BuildTeam.h"

namespace {

using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::GamingCloud::Application;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::GamingCloud::ApplicationRef;
using Vorlin::Services::Tooling::BuildTeam;

// A file that can't be opened gives an empty string, so a missing release file shows up as a
// failed search below and not as an exception.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BuildTeamTest : public EnvironmentTests::EnvironmentTest {
  protected:
    // The team list and the output folder are static, so they are set anew before each test. Two
    // teams share the name beta to give the lookup a duplicate.
    void SetUp() override {
        EnvironmentTest::SetUp();
        BuildTeam::orderedList() = {
            {"alpha", "a@x", "T1", "I1"}, {"beta", "b@x", "T2", "I2"}, {"beta", "c@x", "T3", "I3"}};
        BuildTeam::OutputFolder() = output_.path();
    }
    TestHarness::TempFolder output_;
};

TEST_F(BuildTeamTest, FindsTheFirstTeamOfThatName) {
    // Names match by exact case, and of two equal names the earlier entry wins: T2, not T3. An
    // unknown name gives null.
    ASSERT_NE(BuildTeam::FindBuildTeam("beta"), nullptr);
    EXPECT_EQ(BuildTeam::FindBuildTeam("beta")->TeamId, "T2");
    EXPECT_EQ(BuildTeam::FindBuildTeam("Beta"), nullptr);
}

TEST_F(BuildTeamTest, WritesTheReleaseFilesWithoutThePassword) {
    auto application = std::make_shared<Application>();
    application->Init(Vorlin::Libs::JSON::JSON::Parse(
                          R"({"name":"Dunmere","slug":"dunmere","orgSlug":"org",)"
                          R"("versionNumber":"1.2.3","buildNumber":4,"keystoreName":"k.jks"})")
                          .As<Vorlin::Libs::JSON::JSONObject>());
    // LoadApplication takes no argument, so the application reaches it through this cache entry.
    // The entry shares the object, which lets the version change further down take effect without
    // caching again.
    DataCache::CacheOne(ApplicationController::CACHE_KEY, ApplicationRef(application), 3,
                        TIME_UNIT::Hours);
    bool written = false;
    // The callback has to run before Done returns, because the flag is checked on the next line.
    BuildTeam::FindBuildTeam("alpha")->LoadApplication().Done([&](bool ok) { written = ok; });
    ASSERT_TRUE(written);
    const std::string fastfile = ReadFile(output_.path() / "fastlane" / "Fastfile");
    // Version 1.2.3 with build 4 becomes 1 02 03 04, two digits for each part after the first.
    EXPECT_NE(fastfile.find("1020304"), std::string::npos);
    EXPECT_NE(fastfile.find("com.org.dunmere"), std::string::npos);
    // The file names the environment variable to read, so the password itself is not written.
    EXPECT_NE(fastfile.find("ENV[\"KEYSTORE_PASSWORD\"]"), std::string::npos);
    EXPECT_NE(ReadFile(output_.path() / "fastlane" / "Appfile").find("team_id(\"T1\")"),
              std::string::npos);

    // A version the release tool cannot number gives false, never a rejection.
    application->VersionNumber = "1.2";
    // Starts as true so that a callback that is never run fails the check too.
    bool result = true;
    BuildTeam::FindBuildTeam("alpha")->LoadApplication().Done([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
}

}  // namespace
