/*
 * Checks how the workspace settings and the symbol set are loaded, stored and saved. A first load
 * reads the shipped JSON file, or takes defaults when there is none, and leaves a record in the
 * data cache; later loads use that record and ignore the file. Saving edited settings also updates
 * the symbol set, which joins its symbols into one define string. The tests compare the records as
 * raw stored text and restart the runtime to show what outlives it.
 */
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "EnvironmentTest.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/environment/Workspace/ApplicationSettings.h"
#include "sdk/environment/Workspace/SymbolsManager.h"

namespace EnvironmentTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::DevTools::SymbolsManager;
using Vorlin::Services::DevTools::SymbolsManagerRef;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::GamingCloud::ApplicationSettings;
using Vorlin::Services::GamingCloud::ENVIRONMENT;
using Vorlin::Services::GamingCloud::WorkspaceSettings;
using Vorlin::Services::GamingCloud::WorkspaceSettingsRef;
using Vorlin::Tools::Runtime::StreamingAssets;

// The temporary folder takes effect only once a test calls UseAssets; without that call, a test
// reads the assets the base fixture runs on.
class WorkspaceSettingsTest : public EnvironmentTest {
  protected:
    void UseAssets() { StartRuntime({.assetsFolder = assets_.path()}); }
    void Ship(const std::string& name, std::string_view contents) {
        assets_.Write(std::filesystem::path("StreamingAssets") / name, contents);
    }
    // The load has to finish within the four frames, because the handler writes to a local
    // variable. Null means that no settings arrived, so callers assert on the result before using
    // it.
    WorkspaceSettingsRef Load() {
        WorkspaceSettingsRef result;
        WorkspaceSettings::Get().Done([&result](const WorkspaceSettingsRef& s) { result = s; });
        Step(4);
        return result;
    }
    SymbolsManagerRef Symbols() {
        SymbolsManagerRef result;
        SymbolsManager::Get().Done([&result](const SymbolsManagerRef& s) { result = s; });
        Step(4);
        return result;
    }

    TestHarness::TempFolder assets_;
};

TEST_F(WorkspaceSettingsTest, TheShippedFileNamesProductionAndSoDoesTheBuild) {
    // This is the environment of the build, held apart from the Environment field of loaded
    // settings.
    EXPECT_EQ(WorkspaceSettings::GetEnvironment(), ENVIRONMENT::PRODUCTION);
    JSONObjectRef shipped;
    StreamingAssets::GetObject(WorkspaceSettings::FILE_PATH).Done([&](const JSONObjectRef& json) {
        shipped = json;
    });
    Step(2);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped["environment"].ToText(), "PRODUCTION");
    const auto settings = Load();
    ASSERT_TRUE(settings);
    // Settings that found no file would say STAGE, so this also shows that the file was read.
    EXPECT_EQ(settings->Environment, ENVIRONMENT::PRODUCTION);
    EXPECT_EQ(settings->GetUrl(), "https://" + std::string(WorkspaceSettings::ProductionHost()));
}

TEST_F(WorkspaceSettingsTest, FileReadOnceThenTheStoredRecordWins) {
    Ship("workspace_settings.json",
         R"([{"environment":"LOCAL","localIP":"10.1.2.3","requestTimeout":30,)"
         R"("buildTeamName":"Diggers","customSymbols":["QX_SHARED_DATA"]}])");
    UseAssets();
    auto settings = Load();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Environment, ENVIRONMENT::LOCAL);
    EXPECT_EQ(settings->RequestTimeout, 30);
    EXPECT_EQ(settings->BuildTeamName, "Diggers");
    // LOCAL builds its address from localIP, with plain http and port 3000; the other environments
    // use a fixed host over https.
    EXPECT_EQ(settings->GetUrl(), "http://10.1.2.3:3000");
    // The record has its own member order, with localIP last, whatever the order in the file.
    // Comparing the whole text relies on a test clock that gives the same date on each run.
    EXPECT_EQ(Stored("WORKSPACE_SETTINGS"),
              R"({"data":[{"environment":"LOCAL","requestTimeout":30,"buildTeamName":"Diggers",)"
              R"("customSymbols":["QX_SHARED_DATA"],"localIP":"10.1.2.3"}],"lifetime":-1,)"
              R"("date":1767225600000})");
    // Loading the settings also creates this record, but with the ENVIRONMENT symbol alone: the
    // file's customSymbols are not switched on by a load.
    EXPECT_EQ(
        Stored("SYMBOLS"),
        R"({"data":[{"independentSymbols":[],"dependentSymbols":{"ENVIRONMENT":"QX_LOCAL"}}],)"
        R"("lifetime":-1,"date":1767225600000})");
    EXPECT_EQ(Stored("key_for_keys"), "") << "both are kept on logout";

    // The file now says STAGE, so LOCAL after the restart can only come from the stored record.
    Ship("workspace_settings.json", R"([{"environment":"STAGE"}])");
    Step();
    Restart({.assetsFolder = assets_.path()});
    bool atOnce = false;
    // No frame is run after this call: with a stored record the promise is already settled and the
    // handler runs inside Done.
    WorkspaceSettings::Get().Done([&](const WorkspaceSettingsRef& s) {
        atOnce = true;
        settings = s;
    });
    EXPECT_TRUE(atOnce);
    EXPECT_EQ(settings->Environment, ENVIRONMENT::LOCAL);
    EXPECT_EQ(settings->LocalIP, "10.1.2.3");
}

TEST_F(WorkspaceSettingsTest, MissingFileGivesTheDefaults) {
    UseAssets();
    const auto settings = Load();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Environment, ENVIRONMENT::STAGE);
    EXPECT_EQ(settings->RequestTimeout, 5000);
    EXPECT_EQ(settings->BuildTeamName, std::nullopt);
    EXPECT_EQ(settings->GetUrl(), "https://" + std::string(WorkspaceSettings::StageHost()));
    // The STAGE default belongs to the settings object; the build's environment is untouched by
    // it.
    EXPECT_EQ(WorkspaceSettings::GetEnvironment(), ENVIRONMENT::PRODUCTION);
    // An unset buildTeamName is left out, while empty customSymbols and localIP are written.
    EXPECT_EQ(settings->ToJSON()->ToString(),
              R"({"environment":"STAGE","requestTimeout":5000,"customSymbols":[],"localIP":""})");
    // Defaults are stored as well, so a file shipped later would be passed over while this record
    // exists.
    EXPECT_TRUE(StoredKeyExists("WORKSPACE_SETTINGS"));
}

TEST_F(WorkspaceSettingsTest, AddressesAndSymbolsPerEnvironment) {
    WorkspaceSettings settings;
    // The lower-case name matches no environment, so the default STAGE applies.
    settings.Init(JSONNode::Parse(R"({"environment":"production","localIP":""})").As<JSONObject>());
    EXPECT_EQ(settings.Environment, ENVIRONMENT::STAGE) << "names compare case-sensitively";
    EXPECT_EQ(settings.GetEnvironmentSymbol(), "QX_STAGE");
    EXPECT_EQ(settings.GetUrl(ENVIRONMENT::LOCAL), "http://:3000");
    EXPECT_EQ(settings.GetUrl(ENVIRONMENT::PRODUCTION),
              "https://" + std::string(WorkspaceSettings::ProductionHost()));
    settings.Environment = static_cast<ENVIRONMENT>(7);
    // A value outside the known environments gives an empty symbol, but an address has no such
    // fallback and GetUrl throws.
    EXPECT_EQ(settings.GetEnvironmentSymbol(), "");
    try {
        (void)settings.GetUrl();
        ADD_FAILURE() << "no address for an unknown environment";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "You have to specifie your environment in the Vorlin Admin Editor "
                     "Settings Window.");
    }
    settings.Init(nullptr);
    EXPECT_EQ(settings.RequestTimeout, 5000);
}

TEST_F(WorkspaceSettingsTest, SavingAnEditedObjectSwitchesCustomSymbols) {
    UseAssets();
    auto settings = Load();
    ASSERT_TRUE(settings);
    auto symbols = Symbols();
    // Set by hand in both places, to stand for symbols that an earlier save had switched on.
    symbols->AddIndependentSymbols({"A", "OLD"});
    settings->CustomSymbols = {"A", "OLD"};

    bool saved = false;
    // The edited form maps each name to a switch. A and B (1 counts as on) end up in the symbol
    // set and C does not, yet CustomSymbols lists all three names. OLD is missing from the edit,
    // so it leaves both lists.
    settings
        ->Save(JSONNode::Parse(
                   R"({"environment":"PRODUCTION","customSymbols":{"A":true,"B":1,"C":false}})")
                   .As<JSONObject>())
        .Done([&saved] { saved = true; });
    Step(2);
    EXPECT_TRUE(saved);
    EXPECT_EQ(settings->CustomSymbols, (std::vector<std::string>{"A", "B", "C"}));
    symbols = Symbols();
    EXPECT_EQ(symbols->IndependentSymbols(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(symbols->GetDependentSymbol("ENVIRONMENT"), "QX_PRODUCTION");
    // Independent symbols come first in their order, then the dependent values, joined by
    // semicolons.
    EXPECT_EQ(symbols->DefineSymbols(), "A;B;QX_PRODUCTION");
    EXPECT_EQ(DataCache::GetOne<WorkspaceSettings>("WORKSPACE_SETTINGS")->Environment,
              ENVIRONMENT::PRODUCTION);
}

TEST_F(WorkspaceSettingsTest, SymbolSetEdits) {
    UseAssets();
    const auto symbols = Symbols();
    ASSERT_TRUE(symbols);
    // An empty set gives no string at all, not an empty one.
    EXPECT_EQ(symbols->DefineSymbols(), std::nullopt);
    symbols->SetDependentSymbol("ENVIRONMENT", "QX_STAGE");
    symbols->AddIndependentSymbols({"A", "B"});
    EXPECT_EQ(symbols->DefineSymbols(), "A;B;QX_STAGE");
    // A repeated name fails the whole call: not even the first C stays in the set.
    EXPECT_THROW(symbols->AddIndependentSymbols({"C", "C"}), std::invalid_argument);
    EXPECT_FALSE(symbols->ContainsIndependentSymbol("C"));
    symbols->RemoveIndependentSymbols({"A"});
    // Empty text removes the entry, as the empty dependentSymbols in the stored record shows;
    // reading a missing entry gives empty text again.
    symbols->SetDependentSymbol("ENVIRONMENT", "");
    EXPECT_EQ(symbols->GetDependentSymbol("ENVIRONMENT"), "");
    EXPECT_EQ(symbols->DefineSymbols(), "B");
    EXPECT_EQ(Stored("SYMBOLS"), R"({"data":[{"independentSymbols":["B"],"dependentSymbols":{}}],)"
                                 R"("lifetime":-1,"date":1767225600000})");

    // A shipped symbol file is read once, then the stored set stands.
    Ship("symbols.json", R"([{"independentSymbols":["X","X","Y"],"dependentSymbols":{"K":"Z"}}])");
    Step();
    Restart({.assetsFolder = assets_.path()});
    EXPECT_EQ(Symbols()->IndependentSymbols(), (std::vector<std::string>{"B"}));
    // With the record gone, the next Get falls back to the shipped file, without a restart.
    DataCache::RemoveOne("SYMBOLS");
    const auto shipped = Symbols();
    // A repeated name in a file is dropped quietly, where AddIndependentSymbols would throw.
    EXPECT_EQ(shipped->IndependentSymbols(), (std::vector<std::string>{"X", "Y"}));
    // The define string takes the dependent symbol's value Z, not its key K.
    EXPECT_EQ(shipped->DefineSymbols(), "X;Y;Z");
}

TEST_F(WorkspaceSettingsTest, SettingsAreSharedByEveryEnvironment) {
    WorkspaceSettings::SetBuildEnvironmentForTests(ENVIRONMENT::STAGE);
    UseAssets();
    ASSERT_TRUE(Load());
    EXPECT_TRUE(StoredKeyExists("WORKSPACE_SETTINGS"));
    EXPECT_TRUE(StoredKeyExists("SYMBOLS"));
    // The storage keys carry no environment prefix, even when the build is not a production one.
    EXPECT_FALSE(StoredKeyExists("STAGE_WORKSPACE_SETTINGS"));
}

TEST_F(WorkspaceSettingsTest, ApplicationSettingsComeFromTheirAsset) {
    // Written directly, since Ship would put it under StreamingAssets and this asset is read from
    // Resources.
    assets_.Write("Resources/ShellData/ApplicationSettings.json",
                  R"({"type":"ApplicationSettings","fields":{"customCachePrefix":"dig_"}})");
    UseAssets();
    // Instance keeps what it has loaded, so one read from other assets must be dropped first. The
    // second Reset keeps dig_ from reaching later tests.
    ApplicationSettings::Reset();
    EXPECT_EQ(ApplicationSettings::Instance().customCachePrefix, "dig_");
    ApplicationSettings::Reset();
}

}  // namespace
}  // namespace EnvironmentTests
