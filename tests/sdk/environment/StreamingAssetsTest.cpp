/*
 * Checks how files shipped in the StreamingAssets folder are read: which name an environment leads
 * to, what a load gives as text, bytes, object or array, which paths are refused, and that saving
 * and removing leave the folder alone. Ship puts a file into a temporary assets folder on which
 * SetUp has already started the runtime. A load returns a pending promise; Settle runs two frames
 * and hands back its value or error text for comparison.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "EnvironmentTest.h"
#include "platform/engine/Application.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"

namespace EnvironmentTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::GamingCloud::ENVIRONMENT;
using Vorlin::Services::GamingCloud::WorkspaceSettings;
using Vorlin::Tools::Runtime::StreamingAssets;

// What a load ended with once the frames ran.
template <class T>
struct Outcome {
    // Stays empty, as does error, when the promise has not settled in the frames that were run.
    std::optional<T> value;
    std::string error;
};

class StreamingAssetsTest : public EnvironmentTest {
  protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        StartRuntime({.assetsFolder = assets_.path()});
    }
    void Ship(const std::string& name, std::string_view contents) {
        assets_.Write(std::filesystem::path("StreamingAssets") / name, contents);
    }
    // Joined with a plain slash because the result is compared word for word with the path in
    // error messages.
    [[nodiscard]] std::string Location(const std::string& name) const {
        return (assets_.path() / "StreamingAssets").string() + "/" + name;
    }
    template <class T>
    Outcome<T> Settle(const Platform::Promise<T>& promise) {
        // Shared with both handlers, so a promise that settles after this call has returned still
        // writes to live memory.
        auto outcome = std::make_shared<Outcome<T>>();
        promise.Done([outcome](const T& value) { outcome->value = value; },
                     [outcome](const std::exception_ptr& error) {
                         outcome->error = Engine::ExceptionMessage(error);
                     });
        Step(2);
        return *outcome;
    }

    TestHarness::TempFolder assets_;
};

TEST_F(StreamingAssetsTest, NamesCarryTheEnvironmentOutsideProduction) {
    struct Case {
        const char* path;
        ENVIRONMENT environment;
        const char* used;
    };
    // Outside production a plain name gets the environment and an underscore in front. The last
    // three cases keep their name, so those files are the same for every environment.
    for (const Case& c : {
             Case{"application.json", ENVIRONMENT::PRODUCTION, "application.json"},
             Case{"application.json", ENVIRONMENT::STAGE, "STAGE_application.json"},
             Case{"application.json", ENVIRONMENT::LOCAL, "LOCAL_application.json"},
             Case{"medias/a.json", ENVIRONMENT::STAGE, "medias/a.json"},
             Case{"symbols.json", ENVIRONMENT::STAGE, "symbols.json"},
             Case{"workspace_settings.json", ENVIRONMENT::LOCAL, "workspace_settings.json"},
         }) {
        EXPECT_EQ(StreamingAssets::GetStreamingAssetPath(c.path, c.environment), c.used) << c.path;
    }
    // Without an environment argument, the build's own decides.
    WorkspaceSettings::SetBuildEnvironmentForTests(ENVIRONMENT::STAGE);
    EXPECT_EQ(StreamingAssets::GetStreamingAssetPath("application.json"), "STAGE_application.json");
}

TEST_F(StreamingAssetsTest, ReadsTextAndJSONInTheNextFrame) {
    // Starts with a UTF-8 byte order mark, which the text compared below no longer has.
    Ship("app.json", "\xEF\xBB\xBF[{\"name\":\"dunmere\"}, 2]");
    Ship("STAGE_app.json", R"([{"name":"stage"}])");
    Ship("empty.json", "[]");
    Ship("bare.json", R"({"name":"bare"})");

    auto text = StreamingAssets::GetFile("app.json");
    EXPECT_TRUE(text.IsPending());
    EXPECT_EQ(Settle(text).value, "[{\"name\":\"dunmere\"}, 2]");
    EXPECT_EQ(Settle(StreamingAssets::GetFileBytes("empty.json")).value,
              (std::vector<std::uint8_t>{'[', ']'}));

    // GetObject takes the first element of the file's array; the 2 after it plays no part.
    EXPECT_EQ(Settle(StreamingAssets::GetObject("app.json")).value.value()["name"].ToText(),
              "dunmere");
    EXPECT_EQ(Settle(StreamingAssets::GetObject("app.json", ENVIRONMENT::STAGE))
                  .value.value()["name"]
                  .ToText(),
              "stage");
    // These loads succeed with a null reference: an empty array has no first element, and a bare
    // object is not the array that both calls expect.
    EXPECT_EQ(Settle(StreamingAssets::GetObject("empty.json")).value.value(), nullptr);
    EXPECT_EQ(Settle(StreamingAssets::GetArray("bare.json")).value.value(), nullptr);
    EXPECT_EQ(Settle(StreamingAssets::GetObject("bare.json")).value.value(), nullptr);
}

TEST_F(StreamingAssetsTest, MissingAndUnreadableFilesReject) {
    Ship("blank.json", "");
    EXPECT_EQ(Settle(StreamingAssets::GetFile("missing.json")).error,
              "Cannot find " + Location("missing.json") + ".");
    EXPECT_EQ(Settle(StreamingAssets::GetObject("missing.json", ENVIRONMENT::STAGE)).error,
              "Cannot find " + Location("STAGE_missing.json") + ".");
    EXPECT_EQ(Settle(StreamingAssets::GetFile("medias")).error.rfind("Cannot find", 0), 0u)
        << "a folder is no file";
    // A blank file is not JSON and rejects, unlike an empty array, which loads as a null object.
    EXPECT_FALSE(Settle(StreamingAssets::GetArray("blank.json")).error.empty());
}

TEST_F(StreamingAssetsTest, PathsFromOutsideStayInsideTheFolder) {
    // Two dots inside a name are allowed; it is a whole ".." part that climbs out of a folder.
    Ship("inner/ok..json", "[1]");
    for (const char* path :
         {"../settings.sqlite", "inner/../../x.json", "..", "/etc/passwd", "inner\\x.json"}) {
        SCOPED_TRACE(path);
        // A value from CheckPath means that the path is refused.
        EXPECT_TRUE(StreamingAssets::CheckPath(path).has_value());
        EXPECT_NE(
            Settle(StreamingAssets::GetFile(path)).error.find("Refused streaming-assets path"),
            std::string::npos);
    }
    // The length is given because a plain C string would end at the null character and only "a"
    // would be checked.
    EXPECT_TRUE(StreamingAssets::CheckPath(std::string("a\0b", 3)).has_value());
    EXPECT_EQ(Settle(StreamingAssets::GetArray("inner/ok..json")).value.value()->Count(), 1);
}

TEST_F(StreamingAssetsTest, TheRunningProgramWritesAndRemovesNothing) {
    Ship("shipped.json", "[]");
    StreamingAssets::SaveObject("saved.json", JSONObject::Create());
    StreamingAssets::SaveArray("saved.json", JSONArray::Create());
    StreamingAssets::WriteFile("saved.txt", "text");
    StreamingAssets::RemoveFile("shipped.json");
    EXPECT_TRUE(std::filesystem::exists(Location("shipped.json")));
    EXPECT_FALSE(std::filesystem::exists(Location("saved.json")));
    EXPECT_FALSE(std::filesystem::exists(Location("saved.txt")));
    // No path is given even though the file exists.
    EXPECT_EQ(StreamingAssets::_getFilePath("shipped.json"), std::nullopt);
}

}  // namespace
}  // namespace EnvironmentTests
