/*
 * Exercises SavedSettings against real files in a temporary folder. Changes show in memory at
 * once, wait as pending until Commit, Save or the destructor writes them, and are then checked
 * through a second SavedSettings opened on the same path. Error lines from the engine log are
 * collected by the fixture, so a test can demand either silence or a certain message. Tests that
 * kill the process or limit its file size do so in a forked child, and the parent then inspects
 * the file left behind.
 */
#include "platform/engine/SavedSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using Engine::SavedSettings;

class SavedSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Debug::SetStandardErrorEnabled(false);
        // Only errors are kept; other log types are ignored. The lambda captures the fixture, so
        // the sink must not outlive it.
        sink_ = Engine::Debug::AddSink([this](Engine::LogType type, std::string_view line) {
            if (type == Engine::LogType::Error) {
                errors_.emplace_back(line);
            }
        });
    }
    void TearDown() override {
        // The sink goes first, while errors_ still exists and before the log itself is reset.
        sink_.Reset();
        Engine::Debug::Reset();
    }

    // Reads raw bytes, which lets a moved file be compared exactly. A file that cannot be opened
    // gives an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the whole content. An ofstream creates no folders, so the parent must exist before
    // the call.
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The mask drops the file type bits and keeps the permission bits. A failed stat gives 0, so a
    // missing file cannot pass for one with mode 0600.
    static unsigned Mode(const fs::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // Members are initialized in the order of declaration: folder_ is taken from temp_ and file_
    // from folder_, so these three must stay in this order.
    TestHarness::TempFolder temp_;
    const fs::path folder_ = temp_.path();
    // The fixture does not create "data", so in most tests opening the store has to create the
    // folder as well.
    const fs::path file_ = folder_ / "data" / "settings.db";
    std::vector<std::string> errors_;
    Engine::LogSinkHandle sink_;
};

TEST_F(SavedSettingsTest, ValuesAreTyped) {
    SavedSettings settings(file_);
    EXPECT_FALSE(settings.HasKey("i"));
    EXPECT_EQ(settings.GetInt("i", 7), 7);
    EXPECT_EQ(settings.GetFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(settings.GetString("s", "none"), "none");

    settings.SetInt("i", 42);
    // 2.25 and 1.5 are exact in binary, so comparing floats with EXPECT_EQ is sound here.
    settings.SetFloat("f", 2.25f);
    settings.SetString("s", "text");
    EXPECT_EQ(settings.GetInt("i"), 42);
    EXPECT_EQ(settings.GetFloat("f"), 2.25f);
    EXPECT_EQ(settings.GetString("s"), "text");
    // Another type's getter gives its default.
    EXPECT_EQ(settings.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(settings.GetString("i", "d"), "d");
    EXPECT_EQ(settings.GetInt("f", -1), -1);
    EXPECT_EQ(settings.GetString("f", "d"), "d");
    EXPECT_EQ(settings.GetInt("s", -1), -1);
    EXPECT_EQ(settings.GetFloat("s", -1.f), -1.f);

    // Writing another type replaces the value and its type.
    settings.SetString("i", "now text");
    EXPECT_EQ(settings.GetInt("i", -1), -1);
    EXPECT_EQ(settings.GetString("i"), "now text");

    settings.DeleteKey("i");
    EXPECT_FALSE(settings.HasKey("i"));
    EXPECT_TRUE(settings.HasKey("f"));
    settings.DeleteAll();
    EXPECT_FALSE(settings.HasKey("f"));
    EXPECT_FALSE(settings.HasKey("s"));
    // DeleteAll empties the store but leaves the object usable: a key set afterwards is visible
    // again.
    settings.SetInt("after", 1);
    EXPECT_EQ(settings.GetInt("after"), 1);
}

TEST_F(SavedSettingsTest, ValuesSurviveReopening) {
    // The explicit lengths keep the bytes from the NUL onwards; built from the bare literal, the
    // first string would be just "a".
    const std::string nul("a\0b", 3);
    const std::string binary("\xff\xfe\x00\x01", 4);
    // Used as key and as value below. Pasted into an SQL statement as text, its quote would end
    // the literal, so it only comes back intact if it is handled as data.
    const std::string injection = "x'); DROP TABLE settings; --";
    {
        SavedSettings settings(file_);
        settings.SetInt("min", INT_MIN);
        settings.SetInt("max", INT_MAX);
        settings.SetFloat("pi", 3.14159274f);
        settings.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        settings.SetFloat("inf", -std::numeric_limits<float>::infinity());
        settings.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        settings.SetFloat("negative zero", -0.f);
        settings.SetString("empty", "");
        settings.SetString("utf8", "Grabung \xc3\xa9t\xc3\xa9 \xe2\x9b\x8f");
        settings.SetString(nul, nul);
        settings.SetString("binary", binary);
        settings.SetString(injection, injection);
        settings.SetString("", "empty key");
        settings.SetInt("deleted", 1);
        EXPECT_TRUE(settings.Commit());
        // Both changes come after the explicit commit, so they reach the file only through the
        // destructor. One removes a stored key, the other sets a key to the value it already has.
        settings.DeleteKey("deleted");
        settings.SetInt("max", INT_MAX);
    }  // the destructor commits the rest
    SavedSettings settings(file_);
    EXPECT_EQ(settings.GetInt("min"), INT_MIN);
    EXPECT_EQ(settings.GetInt("max"), INT_MAX);
    EXPECT_EQ(settings.GetFloat("pi"), 3.14159274f);
    EXPECT_EQ(settings.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(settings.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, and -0.f compares equal to 0.f, hence isnan here and
    // signbit below. The default of 1.f has a clear sign bit, so a missing key would fail the
    // check too.
    EXPECT_TRUE(std::isnan(settings.GetFloat("nan")));
    EXPECT_TRUE(std::signbit(settings.GetFloat("negative zero", 1.f)));
    EXPECT_TRUE(settings.HasKey("empty"));
    EXPECT_EQ(settings.GetString("empty", "default"), "");
    EXPECT_EQ(settings.GetString("utf8"), "Grabung \xc3\xa9t\xc3\xa9 \xe2\x9b\x8f");
    EXPECT_EQ(settings.GetString(nul), nul);
    // A key cut at its NUL byte would have been stored as "a".
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_EQ(settings.GetString("binary"), binary);
    EXPECT_EQ(settings.GetString(injection), injection);
    EXPECT_EQ(settings.GetString(""), "empty key");
    EXPECT_FALSE(settings.HasKey("deleted"));
    EXPECT_FALSE(settings.HasPendingChanges());

    // The deletion and the new key go into the same save. Only keys from before DeleteAll may
    // vanish; the one set after it must be stored.
    settings.DeleteAll();
    settings.SetInt("only", 1);
    settings.Save();
    SavedSettings reopened(file_);
    EXPECT_EQ(reopened.GetInt("only"), 1);
    EXPECT_FALSE(reopened.HasKey("min"));
    EXPECT_TRUE(errors_.empty());
}

// Several changes of one key between two commits: memory shows the last one at once, and the
// file holds exactly that one after the commit (also when the key ends deleted, or comes back).
TEST_F(SavedSettingsTest, TheLastChangeOfAKeyBeforeACommitIsTheOneStored) {
    // Each case is a script of steps on the single key "key", replayed by the switch below on a
    // fresh store.
    enum class Step { SetOne, SetTwo, SetText, Delete, Commit };
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool stored;  // the key is present at the end, holding...
        int number;   // ...this int, or the text "text" when 0
    } cases[] = {
        {"set twice", {Step::SetOne, Step::SetTwo}, true, 2},
        {"set then deleted", {Step::SetOne, Step::Delete}, false, 0},
        {"committed, deleted, set again",
         {Step::SetOne, Step::Commit, Step::Delete, Step::SetTwo},
         true,
         2},
        {"committed, set, deleted",
         {Step::SetOne, Step::Commit, Step::SetTwo, Step::Delete},
         false,
         0},
        {"deleted, set again, deleted",
         {Step::SetOne, Step::Delete, Step::SetTwo, Step::Delete},
         false,
         0},
        {"int then text", {Step::SetOne, Step::Commit, Step::SetText}, true, 0},
        {"text then int", {Step::SetText, Step::Commit, Step::SetText, Step::SetTwo}, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the key left by one case would still be stored when the next one starts.
        // The stores of the previous case are closed by now, as they live inside the loop body.
        fs::remove_all(folder_ / "data");
        {
            SavedSettings settings(file_);
            // A bystander key: whatever happens to "key", this one must still read 7 at the end.
            settings.SetInt("other", 7);
            for (const Step step : c.steps) {
                switch (step) {
                    case Step::SetOne:
                        settings.SetInt("key", 1);
                        break;
                    case Step::SetTwo:
                        settings.SetInt("key", 2);
                        break;
                    case Step::SetText:
                        settings.SetString("key", "text");
                        break;
                    case Step::Delete:
                        settings.DeleteKey("key");
                        break;
                    case Step::Commit:
                        EXPECT_TRUE(settings.Commit());
                        break;
                }
            }
            // Checked before and after the commit, since writing to the file must not change what
            // memory shows.
            EXPECT_EQ(settings.HasKey("key"), c.stored);
            EXPECT_TRUE(settings.Commit());
            EXPECT_FALSE(settings.HasPendingChanges());
            EXPECT_EQ(settings.HasKey("key"), c.stored);
        }
        const SavedSettings reopened(file_);
        EXPECT_EQ(reopened.HasKey("key"), c.stored);
        // Exactly one getter may find the value. "set twice" has number 2, so GetInt gives 2 and
        // GetString "none"; "int then text" has number 0, so GetInt gives -1 and GetString "text";
        // a deleted key gives -1 and "none".
        EXPECT_EQ(reopened.GetInt("key", -1), c.stored && c.number != 0 ? c.number : -1);
        EXPECT_EQ(reopened.GetString("key", "none"), c.stored && c.number == 0 ? "text" : "none");
        EXPECT_EQ(reopened.GetInt("other"), 7);
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SavedSettingsTest, ChangesReachTheFileOnlyOnCommit) {
    SavedSettings writer(file_);
    writer.SetInt("kept", 1);
    ASSERT_TRUE(writer.Commit());

    writer.SetInt("new", 2);
    writer.DeleteKey("kept");
    EXPECT_TRUE(writer.HasPendingChanges());
    {
        // A second store on the same file, opened while the writer is still open, sees the last
        // committed state: neither the new key nor the deletion.
        const SavedSettings before(file_);
        EXPECT_FALSE(before.HasKey("new"));
        EXPECT_EQ(before.GetInt("kept"), 1);
    }
    EXPECT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.HasPendingChanges());
    {
        const SavedSettings after(file_);
        EXPECT_EQ(after.GetInt("new"), 2);
        EXPECT_FALSE(after.HasKey("kept"));
    }

    writer.DeleteAll();
    EXPECT_TRUE(writer.HasPendingChanges());
    // The temporary store is closed at the end of the statement, so each of these lines reads the
    // file anew.
    EXPECT_TRUE(SavedSettings(file_).HasKey("new"));
    EXPECT_TRUE(writer.Commit());
    EXPECT_FALSE(SavedSettings(file_).HasKey("new"));
}

TEST_F(SavedSettingsTest, FilesAreOwnerOnly) {
    const mode_t previous = ::umask(0);  // a permissive umask must not widen the files
    {
        SavedSettings settings(file_);
        settings.SetString("token", "secret");
        ASSERT_TRUE(settings.Commit());
        EXPECT_EQ(Mode(file_), 0600u);
        // SQLite keeps its write-ahead log and shared memory in these files beside the database.
        // The log holds stored values too, so it needs the same mode. They are checked while the
        // store is open because SQLite normally removes them when the last connection closes.
        ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
        EXPECT_EQ(Mode(file_.string() + "-wal"), 0600u);
        EXPECT_EQ(Mode(file_.string() + "-shm"), 0600u);
    }
    // An existing store with a wider mode is narrowed.
    fs::permissions(file_, fs::perms(0644));
    {
        const SavedSettings settings(file_);
        EXPECT_EQ(settings.GetString("token"), "secret");
        EXPECT_EQ(Mode(file_), 0600u);
    }
    ::umask(previous);
}

TEST_F(SavedSettingsTest, DamagedFileIsMovedAside) {
    // A real store with a damaged page, so that only the integrity check can tell.
    std::string damagedPage;
    {
        const fs::path sample = folder_ / "sample.db";
        {
            SavedSettings settings(sample);
            // 400 values of 100 bytes make at least 40,000 bytes, well above the 12,288 asserted
            // below, so the store spans several pages.
            for (int i = 0; i < 400; ++i) {
                settings.SetString("key " + std::to_string(i), std::string(100, 'v'));
            }
        }
        // Read only after the store has closed, when its destructor has committed and SQLite has
        // folded the log into the main file.
        damagedPage = Read(sample);
        ASSERT_GT(damagedPage.size(), 3 * 4096u);
        // Overwrites bytes 4104 to 6143, inside the second block of 4096 bytes. The first block
        // with the file header stays intact, so the file still looks like a database.
        for (std::size_t i = 4096 + 8; i < 4096 + 2048; ++i) {
            damagedPage[i] = static_cast<char>(0x5a);
        }
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", "this is not a database, just a text file\n"},
        {"a damaged page", damagedPage},
        {"a bad header", "SQLite format 3" + std::string(200, '\x7f')},
    };
    fs::create_directories(file_.parent_path());
    // Follows the number in the name of the moved file. The three cases must yield .corrupt.1 to
    // .corrupt.3, so an earlier one is never overwritten.
    int counter = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++counter;
        errors_.clear();
        Write(file_, c.bytes);
        {
            SavedSettings settings(file_);
            // Opening reports the damage exactly once. The assertion also stops the test before
            // errors_[0] is read from an empty vector.
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
            // The damaged page case held this key, so its absence shows that the replacement store
            // starts empty.
            EXPECT_FALSE(settings.HasKey("key 1"));
            settings.SetInt("fresh", counter);
            EXPECT_TRUE(settings.Commit());
        }
        // Nothing is lost: the damaged file sits under a numbered name.
        const std::string aside = file_.string() + ".corrupt." + std::to_string(counter);
        EXPECT_EQ(Read(aside), c.bytes);
        const SavedSettings reopened(file_);
        EXPECT_EQ(reopened.GetInt("fresh"), counter);
        // Still the one error from the first opening: the replacement store opens without
        // complaint.
        EXPECT_EQ(errors_.size(), 1u);
    }

    // A folder in the way of the file is moved aside as well.
    fs::remove(file_);
    // The subfolder makes the obstacle a folder with content, which a plain remove could not clear
    // away.
    fs::create_directories(file_ / "inside");
    {
        SavedSettings settings(file_);
        settings.SetInt("fresh", 9);
        EXPECT_TRUE(settings.Commit());
    }
    // With counter at 3 after the loop, the folder must end up as .corrupt.4.
    EXPECT_TRUE(fs::is_directory(file_.string() + ".corrupt." + std::to_string(counter + 1)));
    EXPECT_EQ(SavedSettings(file_).GetInt("fresh"), 9);
}

TEST_F(SavedSettingsTest, UnusableLocationKeepsChangesPending) {
    // A regular file in place of the parent folder blocks the path for every user, while missing
    // permissions would not stop root.
    Write(folder_ / "blocker", "a file where the folder should be");
    SavedSettings settings(folder_ / "blocker" / "settings.db");
    ASSERT_FALSE(errors_.empty());
    // Without a usable file the store still works in memory, and a failed Commit keeps the change
    // pending instead of dropping it.
    settings.SetInt("value", 5);
    EXPECT_EQ(settings.GetInt("value"), 5);
    EXPECT_FALSE(settings.Commit());
    EXPECT_TRUE(settings.HasPendingChanges());
    EXPECT_NE(errors_.back().find("cannot save"), std::string::npos) << errors_.back();
}

// Runs the body in a child process and returns its exit status (0 for success).
template <typename Body>
int InChild(Body body) {
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers or the rest of the test run inherited
    // from the parent. Objects local to the body are already destroyed by then.
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child ended by a signal, so it cannot be
    // mistaken for a code returned by the body.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(SavedSettingsTest, FailedWriteKeepsChangesForTheNextCommit) {
    // 1,048,576 bytes, sixteen times the limit of 65,536 set in the child, so this value cannot be
    // written under it.
    const std::string big(1 << 20, 'x');
    // The file-size limit only binds the child, which reports each step by its exit code.
    const int status = InChild([&] {
        SavedSettings settings(file_);
        settings.SetInt("small", 1);
        // The first commit runs without the limit, so the store exists and works before the
        // failure is provoked.
        if (!settings.Commit()) {
            return 1;
        }
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error; by default the signal
        // would end the child.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit previous = limit;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again afterwards.
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        settings.SetString("big", big);
        settings.SetInt("small", 2);
        // All three must hold: the commit fails, the changes stay pending and an error is logged.
        // Otherwise the child exits with 2.
        if (settings.Commit() || !settings.HasPendingChanges() || errors_.empty()) {
            return 2;
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        // Nothing is set again here. The retry has to write what the failed commit left pending,
        // including "small" with its new value 2.
        return settings.Commit() && !settings.HasPendingChanges() ? 0 : 3;
    });
    ASSERT_EQ(status, 0);
    const SavedSettings settings(file_);
    EXPECT_EQ(settings.GetString("big"), big);
    EXPECT_EQ(settings.GetInt("small"), 2);
}

TEST_F(SavedSettingsTest, CommittedValuesSurviveAKilledProcess) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SavedSettings settings(file_);
        settings.SetInt("committed", 1);
        settings.SetString("text", "kept");
        if (!settings.Commit()) {
            ::_exit(2);
        }
        // Overwrites a committed value and adds a new key, both only in memory. The kill then
        // keeps the destructor from committing them, so the parent must read 1, not 2.
        settings.SetInt("committed", 2);
        settings.SetInt("uncommitted", 3);
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    const SavedSettings settings(file_);
    EXPECT_EQ(settings.GetInt("committed"), 1);
    EXPECT_EQ(settings.GetString("text"), "kept");
    EXPECT_FALSE(settings.HasKey("uncommitted"));
    // Reopening after the kill must not report the file as damaged.
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
