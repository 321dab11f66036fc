/*
 * Checks that an identifier is created once for a data folder, kept in a file there, and replaced
 * when that file's content is malformed. The tests call LoadOrCreate on folders below the
 * fixture's temporary folder and then read the file directly, so that the returned value and the
 * stored bytes are compared. A second call on the same folder has to return the first result. The
 * fixture turns the log's standard error output off before a test and resets the log state after
 * it.
 */
#include "platform/engine/DeviceIdentity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using Engine::DeviceIdentity;

class DeviceIdentityTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Debug::SetStandardErrorEnabled(false); }
    void TearDown() override { Engine::Debug::Reset(); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    TestHarness::TempFolder temp_;
    // Must stay below temp_: members are initialised in declaration order, and this one takes its
    // path.
    const fs::path folder_ = temp_.path();
};

TEST_F(DeviceIdentityTest, StableForAFolderAndDistinctBetweenFolders) {
    // Neither level exists yet, so the call has to create the parent folder as well.
    const fs::path data = folder_ / "nested" / "data";
    const std::string id = DeviceIdentity::LoadOrCreate(data);
    EXPECT_TRUE(DeviceIdentity::IsValid(id)) << id;
    EXPECT_EQ(DeviceIdentity::LoadOrCreate(data), id);
    EXPECT_EQ(Read(data / "device_id"), id);

    struct stat info {};
    ASSERT_EQ(::stat((data / "device_id").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only the identifier is left behind, no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);

    EXPECT_NE(DeviceIdentity::LoadOrCreate(folder_ / "other"), id);
}

TEST_F(DeviceIdentityTest, MalformedFileIsReplaced) {
    const std::string valid = "0123456789abcdef0123456789abcdef";
    // The cases are empty text, wrong characters, upper case, 31 and 33 digits, two identifiers on
    // two lines, and 32 characters with a NUL among them. The last needs its explicit length, or
    // the string would end at the NUL, and its literal is split because "\0123" would be read as
    // an octal escape.
    const std::vector<std::string> malformed = {
        "",
        "not an identifier",
        "0123456789ABCDEF0123456789ABCDEF",
        valid.substr(1),
        valid + "0",
        valid + "\n" + valid,
        std::string("0123456789abcdef\0"
                    "123456789abcdef",
                    32),
    };
    std::vector<std::string> logs;
    auto sink = Engine::Debug::AddSink(
        [&](Engine::LogType, std::string_view line) { logs.emplace_back(line); });
    for (std::size_t i = 0; i < malformed.size(); ++i) {
        const std::string& content = malformed[i];
        const fs::path data = folder_ / std::to_string(i);
        fs::create_directories(data);
        Write(data / "device_id", content);
        const std::string id = DeviceIdentity::LoadOrCreate(data);
        EXPECT_TRUE(DeviceIdentity::IsValid(id)) << "content: " << content;
        EXPECT_EQ(Read(data / "device_id"), id) << "content: " << content;
        EXPECT_EQ(DeviceIdentity::LoadOrCreate(data), id) << "content: " << content;
    }
    // One line for each malformed file: the second LoadOrCreate in each pass finds a good file and
    // must log nothing.
    EXPECT_EQ(logs.size(), malformed.size());

    // A trailing line break, as an editor leaves it, is not malformed.
    Write(folder_ / "device_id", valid + "\n");
    EXPECT_EQ(DeviceIdentity::LoadOrCreate(folder_), valid);
}

}  // namespace
