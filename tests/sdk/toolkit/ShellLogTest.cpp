/*
 * Checks which lines ShellLog lets through to the console and how it builds their text. The tests
 * write through its static calls and read the result back from the console logger's recent lines.
 * Warnings and errors pass even where a plain line of the same source is dropped; plain lines
 * depend on the shared tag enabler object, which a test switches in place or supplies as a JSON
 * asset before calling Reset.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/console/ConsoleLogger.h"
#include "sdk/toolkit/ShellLog.h"

namespace {

using Vorlin::Tools::LogSource;
using Vorlin::Tools::ShellLog;
using Line = Platform::ConsoleLogger::Line;

class ShellLogTest : public TestHarness::SdkTest {
  protected:
    static std::vector<Line> Lines() { return Platform::ConsoleLogger::RecentLines(); }
};

TEST_F(ShellLogTest, WithoutAnAuthoredAssetOnlyWarningsErrorsAndCustomTagsAreWritten) {
    ShellLog::Log(LogSource::Ads, "hidden");
    ShellLog::LogWarning(LogSource::Ads, "shown", 3);
    ShellLog::Log("MyTag", "custom");
    ShellLog::Log("untagged");
    ShellLog::Log("", "empty tag is shell");
    ShellLog::LogError("plain error");
    ShellLog::LogError(std::runtime_error("broken"));
    const auto lines = Lines();
    // Seven calls leave four lines: the plain ads line and both plain shell lines are dropped. An
    // empty tag counts as the shell's, not as a custom one, so it is filtered too.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].type, Engine::LogType::Warning);
    EXPECT_EQ(lines[0].tag, "ads");
    EXPECT_EQ(lines[0].message, "shown 3");
    EXPECT_EQ(lines[1].tag, "MyTag");
    EXPECT_EQ(lines[1].message, "custom");
    EXPECT_EQ(lines[2].type, Engine::LogType::Error);
    EXPECT_EQ(lines[2].tag, "shell");
    EXPECT_EQ(lines[3].message, "broken");
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "[ads] shown 3"));
}

TEST_F(ShellLogTest, EnablingASourceLetsItsPlainLinesThrough) {
    ShellLog::consoleTagEnablerObject().EnableTag(LogSource::Ads, true);
    ShellLog::Log(LogSource::Ads, "now visible");
    ShellLog::Log(LogSource::Web, "still hidden");
    // The filter acts when a line is logged: switching everything on here does not bring back the
    // web line before it, so two lines remain.
    ShellLog::consoleTagEnablerObject().SetAllTags(true);
    ShellLog::Log("shell line");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, "ads");
    EXPECT_EQ(lines[1].tag, "shell");
}

TEST_F(ShellLogTest, MessagesJoinExtraValuesWithBlanks) {
    ShellLog::consoleTagEnablerObject().SetAllTags(true);
    struct Named {
        std::string ToString() const { return "named"; }
    };
    ShellLog::LogWarning("a");
    ShellLog::LogWarning(LogSource::Shop, "a", 1, 2);
    // A bool prints as True, a source by its enum name rather than its lower-case tag, and an
    // object through its ToString.
    ShellLog::LogWarning(LogSource::Shop, "mixed", true, 2.5, LogSource::GDPR, Named{});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "a");
    EXPECT_EQ(lines[1].message, "a 1 2");
    EXPECT_EQ(lines[2].message, "mixed True 2.5 GDPR named");
}

TEST_F(ShellLogTest, AnAuthoredAssetKeepsItsListAndFlag) {
    TestHarness::TempFolder assets;
    assets.Write("Resources/Console/ConsoleTagEnablerObject.json", R"({
        "type": "ConsoleTagEnablerObject",
        "fields": {"TagsEnabled": [{"source": "Web", "enabled": true}],
                   "CustomTagsEnabled": false}})");
    StartRuntime({.assetsFolder = assets.path()});
    // Reset follows the start with the assets folder, so that the next use of the log takes up the
    // authored object.
    ShellLog::Reset();
    ShellLog::Log(LogSource::Web, "web");
    ShellLog::Log(LogSource::Ads, "ads");
    ShellLog::Log("Custom", "custom");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, "web");
    auto& asset = ShellLog::consoleTagEnablerObject();
    EXPECT_EQ(asset.TagsEnabled->size(), 1u) << "an authored list is not refilled";
    // A source missing from the authored list has no entry, and its plain lines stay hidden.
    EXPECT_EQ(asset.GetTag(LogSource::Ads), nullptr);
}

TEST_F(ShellLogTest, WorksWithoutARuntime) {
    // With no engine the default filter still holds: the warning passes, the plain line does not.
    StopRuntime();
    ShellLog::Reset();
    ShellLog::LogWarning(LogSource::IAP, "no engine");
    ShellLog::Log(LogSource::IAP, "filtered");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].tag, "iap");
}

}  // namespace
