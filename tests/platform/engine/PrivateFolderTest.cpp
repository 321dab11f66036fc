/*
 * Checks that folders made by CreatePrivateFolder, or by a Runtime for its data, give access to
 * the owner alone under different umasks, and that an existing folder keeps its mode. Tests that
 * change the umask create their temporary folder first, so the changed mask applies only to what
 * follows.
 */
#include "platform/engine/PrivateFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"

namespace {

namespace fs = std::filesystem;

// Sets the process umask for one test and puts the old one back.
class ScopedUmask {
  public:
    // umask returns the mask it replaces, so one call sets the new value and saves the old.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    // A copy would put the old mask back a second time, perhaps over a newer one.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;
    ~ScopedUmask() { ::umask(old_); }

  private:
    mode_t old_;
};

fs::perms Mode(const fs::path& folder) {
    return fs::status(folder).permissions() & fs::perms::mask;
}

TEST(PrivateFolderTest, AFolderMadeIsTheOwnersAloneWhateverTheUmask) {
    TestHarness::TempFolder temp;
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        const ScopedUmask scoped(mask);
        // The mask is written in decimal, so 022 gives "data18" and 077 gives "data63". Each pass
        // needs a new folder because an existing one would keep its mode.
        const fs::path folder = temp.path() / ("data" + std::to_string(mask)) / "inner";
        std::error_code error;
        EXPECT_TRUE(Engine::CreatePrivateFolder(folder, error)) << error.message();
        EXPECT_EQ(Mode(folder), fs::perms::owner_all) << mask;
    }
}

TEST(PrivateFolderTest, AnExistingFolderKeepsItsPermissionsAndAFileIsAnError) {
    TestHarness::TempFolder temp;
    const fs::path shared = temp.path() / "shared";
    fs::create_directory(shared);
    // Set explicitly, since the mode left by create_directory depends on the umask.
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    std::error_code error;
    EXPECT_TRUE(Engine::CreatePrivateFolder(shared, error));
    EXPECT_EQ(Mode(shared), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    const fs::path file = temp.path() / "file";
    std::ofstream(file) << "x";
    EXPECT_FALSE(Engine::CreatePrivateFolder(file, error));
    EXPECT_TRUE(error);
}

TEST(PrivateFolderTest, TheRuntimeMakesItsDataFolderPrivate) {
    TestHarness::TempFolder temp;
    // A mask of 0 removes nothing, so the restriction has to come from the runtime.
    const ScopedUmask scoped(0);
    const fs::path data = temp.path() / "player";
    Engine::RuntimeOptions options;
    options.dataFolder = data;
    const Engine::Runtime runtime(std::move(options));
    EXPECT_EQ(Mode(data), fs::perms::owner_all);
}

}  // namespace
