/*
 * Checks how an installation is brought up to its version by patches: Apply() runs the registered
 * ones in ascending order, from just above the stored version up to the installed one, and stores
 * each version as it succeeds. A test follows the order of a real start: StartVersion(), then
 * registering the patches, then one Apply(). The stored version lives in the data cache and
 * carries over from start to start, while the patches have to be registered again each time.
 */
#include "sdk/environment/LiveOps/PatchingApplier.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/environment/EnvironmentTest.h"

namespace LiveOpsTests {
namespace {

using Engine::LogType;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::GamingCloud::PatchingApplier;

class PatchingApplierTest : public EnvironmentTests::EnvironmentTest {
  protected:
    // A new start of the installed application at that version.
    void StartVersion(const std::string& version) {
        // Restarting keeps the stored data, and Reset() forgets the patches and the fact that they
        // were applied. The log is cleared last, so the tests count only the messages of this
        // start.
        Restart();
        PatchingApplier::Reset();
        runtime().application().version = version;
        log().Clear();
    }
    static void Store(const std::string& version) {
        DataCache::CacheValueText(PatchingApplier::PATCH_VERSION, version, -1,
                                  TIME_UNIT::Milliseconds, true);
    }
    // The "none" sets a missing entry apart from any real version.
    static std::string Stored() { return PatchingApplier::GetSavedVersion(std::string("none")); }
    // Registers a patch per version that notes its version (and the stored one) when it runs.
    void Register(const std::vector<std::string>& versions, const std::string& failing = "") {
        for (const std::string& version : versions) {
            // The version and the failing one are captured by value, because the patch runs in
            // Apply(), long after this loop has ended.
            PatchingApplier::RegisterPatch(version, [this, version, failing] {
                // Noted before the possible throw, so a patch that fails still counts as having
                // run.
                ran_.push_back(version);
                storedWhenRun_.push_back(Stored());
                if (version == failing) {
                    throw std::runtime_error("disk full");
                }
            });
        }
    }

    std::vector<std::string> ran_;
    // What was stored at the moment each patch ran, index for index with ran_ as long as a test
    // does not clear ran_ alone.
    std::vector<std::string> storedWhenRun_;
};

TEST_F(PatchingApplierTest, ComparesVersionsPartByPartAsNumbers) {
    struct Case {
        std::optional<std::string> first;
        std::optional<std::string> second;
        int result;
    };
    // Parts compare as numbers, so 1.10 is above 1.9 and "01" equals "1". When all shared parts
    // are equal, the version with more parts is higher, even if the extra one is 0: 1.2 is below
    // 1.2.0. A missing version is below any given one, and two missing ones give -1, not 0.
    for (const Case& c : {
             Case{"1.10", "1.9", 1},
             Case{"1.9", "1.10", -1},
             Case{"1.2", "1.2.0", -1},
             Case{"1.2.0", "1.2", 1},
             Case{"2", "2", 0},
             Case{"01.2", "1.2", 0},
             Case{std::nullopt, "1", -1},
             Case{"1", std::nullopt, 1},
             Case{std::nullopt, std::nullopt, -1},
         }) {
        EXPECT_EQ(PatchingApplier::CompareVersionString(c.first, c.second), c.result)
            << c.first.value_or("null") << " " << c.second.value_or("null");
    }
    // Each part must be a plain number that fits the integer type: a letter, an empty part, a
    // trailing blank or 99999999999, which is above 2147483647, makes the whole text invalid.
    for (const char* bad : {"1.x", "", "1..2", "1.2 ", "99999999999"}) {
        EXPECT_THROW((void)PatchingApplier::CompareVersionString(bad, "1.2.3"),
                     std::invalid_argument)
            << bad;
        EXPECT_FALSE(PatchingApplier::IsVersion(bad)) << bad;
    }
    // Strictly above 1.2, so 1.1 is left out, and sorted by number: sorted as text, 1.10 would
    // come before 1.3.
    EXPECT_EQ(PatchingApplier::GetNeededVersionsPatch({"2.0", "1.1", "1.10", "1.3", "1.9"}, "1.2"),
              (std::vector<std::string>{"1.3", "1.9", "1.10", "2.0"}));
}

TEST_F(PatchingApplierTest, RunsTheStepsAboveTheStoredVersionUpToTheInstalledOne) {
    StartVersion("2.0");
    Store("1.2");
    // Registered out of order, with one version on each side of the range: 1.1 is below the stored
    // 1.2 and 2.1 is above the installed 2.0.
    Register({"2.1", "1.1", "2.0", "1.3"});
    PatchingApplier::Apply();
    EXPECT_EQ(ran_, (std::vector<std::string>{"1.3", "2.0"}));
    // The stored version moves on after every patch, not once at the end: 1.3 still sees 1.2, and
    // 2.0 already sees 1.3.
    EXPECT_EQ(storedWhenRun_, (std::vector<std::string>{"1.2", "1.3"}));
    EXPECT_EQ(Stored(), "2.0");

    // The patch for the later version waits for that version.
    StartVersion("2.1");
    ran_.clear();
    Register({"2.1", "1.1", "2.0", "1.3"});
    PatchingApplier::Apply();
    EXPECT_EQ(ran_, (std::vector<std::string>{"2.1"}));
    EXPECT_EQ(Stored(), "2.1");
}

TEST_F(PatchingApplierTest, AFailedPatchRunsAgainOnTheNextStart) {
    StartVersion("2.0");
    Register({"1.3", "1.5", "2.0"}, "1.5");
    // Nothing is stored yet, so the argument gives the starting version. The exception of 1.5 is
    // logged and does not leave Apply(); 2.0 is not tried, because it may build on 1.5.
    PatchingApplier::Apply("1.2");
    EXPECT_EQ(ran_, (std::vector<std::string>{"1.3", "1.5"}));
    EXPECT_EQ(Stored(), "1.3");
    EXPECT_TRUE(log().Contains(LogType::Error, "disk full"));

    StartVersion("2.0");
    ran_.clear();
    Register({"1.3", "1.5", "2.0"});
    // The argument is the same as on the first start, but the stored 1.3 takes precedence, so the
    // patch for 1.3 does not run a second time.
    PatchingApplier::Apply("1.2");
    EXPECT_EQ(ran_, (std::vector<std::string>{"1.5", "2.0"}));
    EXPECT_EQ(Stored(), "2.0");
}

TEST_F(PatchingApplierTest, TheFirstPatchFailingLeavesNothingStored) {
    StartVersion("2.0");
    Register({"1.3", "2.0"}, "1.3");
    PatchingApplier::Apply("1.0");
    EXPECT_EQ(ran_, (std::vector<std::string>{"1.3"}));
    // The starting version is not written either. The next start therefore begins from its own
    // argument again.
    EXPECT_FALSE(DataCache::HasDataKey(PatchingApplier::PATCH_VERSION));
}

TEST_F(PatchingApplierTest, NothingRunsWhenTheLastPatchedVersionIsInstalled) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> startingFrom;
    };
    // With neither a stored nor a starting version there is nothing to compare with, so the second
    // case runs no patch although two are registered.
    for (const Case& c : {
             Case{"stored is installed", "2.0", "1.0"},
             Case{"first run, no start", std::nullopt, std::nullopt},
             Case{"start is installed", std::nullopt, "2.0"},
         }) {
        StartVersion("2.0");
        // The stored version outlives StartVersion(), so the entry of the case before has to be
        // removed by hand.
        DataCache::RemoveOne(PatchingApplier::PATCH_VERSION);
        if (c.stored) {
            Store(*c.stored);
        }
        ran_.clear();
        Register({"1.5", "2.0"});
        PatchingApplier::Apply(c.startingFrom);
        EXPECT_TRUE(ran_.empty()) << c.name;
        // An Apply() with nothing to do also writes nothing: the entry exists afterwards only
        // where the case had stored one.
        EXPECT_EQ(DataCache::HasDataKey(PatchingApplier::PATCH_VERSION), c.stored.has_value())
            << c.name;
    }
}

TEST_F(PatchingApplierTest, AppliesOncePerRunAndKeepsTheFirstPatchOfAVersion) {
    StartVersion("2.0");
    int first = 0;
    int second = 0;
    PatchingApplier::RegisterPatch("1.5", [&] { ++first; });
    PatchingApplier::RegisterPatch("1.5", [&] { ++second; });
    EXPECT_TRUE(log().Contains(LogType::Warning, "A PATCHS ALREADY EXIST FOR THIS VERSION"));
    PatchingApplier::RegisterPatch("1.x", [&] { ++second; });
    PatchingApplier::RegisterPatch("1.6", nullptr);
    // One error for "1.x", which is no version, and one for the null patch of 1.6. Neither is
    // registered, so only the first patch of 1.5 remains.
    EXPECT_EQ(log().Count(LogType::Error), 2U);
    EXPECT_EQ(PatchingApplier::registeredPatches().size(), 1U);

    PatchingApplier::Apply("1.0");
    // Without the stored version the second Apply("1.0") would find 1.5 due again. Only the
    // once-per-run rule keeps it from running.
    DataCache::RemoveOne(PatchingApplier::PATCH_VERSION);
    PatchingApplier::Apply("1.0");
    EXPECT_TRUE(log().Contains(LogType::Warning, "PATCHS ALREADY APPLIED"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(PatchingApplierTest, AStartingVersionThatIsNoVersionRunsNothing) {
    StartVersion("2.0");
    Register({"1.5"});
    PatchingApplier::Apply("one");
    EXPECT_TRUE(ran_.empty());
    // The bad starting version shows up as a logged error; Apply() does not throw it at the
    // caller.
    EXPECT_TRUE(log().Contains(LogType::Error, "cannot compare the versions"));
    EXPECT_FALSE(DataCache::HasDataKey(PatchingApplier::PATCH_VERSION));
}

TEST_F(PatchingApplierTest, TheStoredVersionSurvivesTheCacheWipeAndRestarts) {
    StartVersion("2.0");
    // No patch is registered, yet the installed version is stored, since the start from 1.0 leaves
    // nothing more to do below 2.0.
    PatchingApplier::Apply("1.0");
    // Removes ordinary cache entries. The patch version has to stay, or old patches would become
    // due again after a wipe.
    DataCache::RemoveAll();
    StartVersion("2.0");
    EXPECT_EQ(Stored(), "2.0");
}

}  // namespace
}  // namespace LiveOpsTests
