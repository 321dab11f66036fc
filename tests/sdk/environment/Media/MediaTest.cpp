/*
 * Exercises Media's lookup of sprites, asset bundles and JSON files by address, against files
 * written into a temporary assets folder and a loopback HTTP server. The fixture starts the
 * runtime on that folder and maps media.example to the server, so cdn.example addresses are
 * answered by shipped files and media.example ones by real requests. Media replies through
 * promises, which settle only while the test steps the runtime; Settle does that stepping and
 * hands back a plain result. Several tests go on to look at what Media left in its caches and
 * whether removal clears it.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/assets/BundleCache.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/util/Base64.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/environment/EnvironmentTest.h"
#include "sdk/environment/Media/Media.h"

namespace {

using Vorlin::Services::Medias::CachedImage;
using Vorlin::Services::Medias::Media;
namespace fs = std::filesystem;

// The pixels are never set, since the tests recognise a picture by its size alone.
std::string Png(int width, int height) {
    Engine::Texture2D texture(width, height);
    const auto png = texture.EncodeToPNG();
    return std::string(png->begin(), png->end());
}

// What a promise came to. After a failure value stays empty and error holds the text, so callers
// check value before they dereference it.
template <class T>
struct Outcome {
    bool settled = false;
    std::optional<T> value;
    std::string error;
};

class MediaTest : public EnvironmentTests::EnvironmentTest {
  protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // The runtime must run before the host mapping below, which goes through runtime(). Ship
        // later adds files to this same folder.
        StartRuntime({.assetsFolder = assets_.path()});
        server_ = std::make_unique<TestHarness::LoopbackServer>([](httplib::Server& routes) {
            routes.Get(R"(/img/(\w+)\.png)",
                       [](const httplib::Request& request, httplib::Response& response) {
                           // A fixed name that fails, so that a test can put a 404 in front of a
                           // good download.
                           if (request.matches[1] == "missing") {
                               response.status = 404;
                               return;
                           }
                           // 3x2 on purpose: the shipped sword is 4x2, so the size tells which
                           // source a sprite came from.
                           response.set_content(Png(3, 2), "image/png");
                       });
            routes.Get("/bundles/promo/v1.bundle",
                       [](const httplib::Request&, httplib::Response& response) {
                           response.set_content("banner text", "application/octet-stream");
                       });
            routes.Get("/data/settings/v2.json",
                       [](const httplib::Request&, httplib::Response& response) {
                           response.set_content(R"({"speed": 3})", "application/json");
                       });
        });
        // A fatal check ends SetUp here, so the host is never mapped to an unusable port.
        ASSERT_GT(server_->port(), 0);
        // Lets addresses name media.example without a port and still reach the server on whatever
        // port it was given.
        Engine::WebTransport::For(runtime()).hosts().Map("media.example", "127.0.0.1",
                                                         server_->port());
    }
    // The server goes last, so it still exists while the base fixture shuts down.
    void TearDown() override {
        EnvironmentTest::TearDown();
        server_.reset();
    }

    // The path is relative to StreamingAssets, the folder in which Media finds its "medias" files.
    void Ship(const fs::path& relative, const std::string& contents) {
        assets_.Write(fs::path("StreamingAssets") / relative, contents);
    }

    // Turns a promise into a plain result by stepping until either callback has run. If neither
    // does, the expectation fails and the outcome comes back unsettled and without a value.
    template <class T>
    Outcome<T> Settle(Platform::Promise<T> promise) {
        // Shared with both callbacks, because a promise that settles after the stepping gave up
        // would otherwise write into a dead local.
        auto outcome = std::make_shared<Outcome<T>>();
        promise.Done(
            [outcome](const T& value) {
                outcome->settled = true;
                outcome->value = value;
            },
            [outcome](const std::exception_ptr& error) {
                outcome->settled = true;
                outcome->error = Engine::ExceptionMessage(error);
            });
        EXPECT_TRUE(StepUntilReplied([&] { return outcome->settled; }));
        return *outcome;
    }

    TestHarness::TempFolder assets_;
    std::unique_ptr<TestHarness::LoopbackServer> server_;
};

TEST_F(MediaTest, AddressesSplitIntoSpriteIdAndSuffix) {
    struct Case {
        std::string url;
        // nullopt stands for an address that can't be split, unlike an empty suffix, which only
        // means that there is no query.
        std::optional<Media::UrlParts> parts;
    };
    const std::vector<Case> cases = {
        {"https://cdn.example/icons/sword.png?v=2&x=1",
         Media::UrlParts{"cdn.example/icons/sword", "v=2&x=1"}},
        {"https://cdn.example/icons/sword.png", Media::UrlParts{"cdn.example/icons/sword", ""}},
        // Without an extension the whole host and path stays: two pictures, two records.
        {"https://graph.example/123/picture?type=large",
         Media::UrlParts{"graph.example/123/picture", "type=large"}},
        {"https://graph.example/456/picture", Media::UrlParts{"graph.example/456/picture", ""}},
        {"https://graph.example?id=4", Media::UrlParts{"graph.example", "id=4"}},
        {"no scheme.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Media::GetSplittedURL(c.url), c.parts) << c.url;
    }
    // For bundles the last path piece, without its extension, is the version:
    // bundles/promo/v1.bundle gives the id cdn.example/bundles/promo and the suffix v1.
    EXPECT_EQ(Media::GetAssetBundleInfos("https://cdn.example/bundles/promo/v1.bundle"),
              (Media::UrlParts{"cdn.example/bundles/promo", "v1"}));
}

TEST_F(MediaTest, SpritesComeFromShippedRecordsOrAreRefused) {
    // A record is an array of images, each with the query it belongs to, so one file can hold
    // several versions of a picture.
    const std::string record =
        R"([{"suffix": "v=2", "image64": ")" + Engine::Base64Encode(Png(4, 2)) + R"("}])";
    // The file is named by the sprite id with .json in place of .png. The query isn't in the name;
    // it is matched against "suffix".
    Ship("medias/cdn.example/icons/sword.json", record);

    const auto found = Settle(Media::GetSprite("https://cdn.example/icons/sword.png?v=2"));
    ASSERT_TRUE(found.value && *found.value) << found.error;
    EXPECT_EQ((*found.value)->rect(), Engine::Rect(0, 0, 4, 2));
    EXPECT_EQ((*found.value)->normalizedPivot(), CachedImage::PIVOT);

    // GetSprite doesn't fetch a picture that has no record; downloading is left to DownloadInPool.
    EXPECT_EQ(Settle(Media::GetSprite("https://cdn.example/icons/shield.png")).error,
              "Not allowed to download distant image: https://cdn.example/icons/shield.png");
    EXPECT_EQ(Settle(Media::GetSprite("")).error, "Missing url");
    EXPECT_EQ(Settle(Media::GetSprite("cdn.example/a.png")).error, "Wrong url : cdn.example/a.png");
}

TEST_F(MediaTest, PathsOutsideTheirFolderAreRefused) {
    // A record outside the media folder that a climbing address would reach.
    Ship("secret.json",
         R"([{"suffix": "", "image64": ")" + Engine::Base64Encode(Png(1, 1)) + R"("}])");
    const fs::path outside = data().path() / "keep.json";
    data().Write("keep.json", "[]");
    // The last address passes its length of 27, because a string built from the literal alone
    // would end at the NUL after 21 characters and lose the part under test.
    const std::vector<std::string> refused = {
        "https://cdn.example/../secret.png",
        "https://cdn.example/a/../../secret.png",
        "https:///etc/passwd.png",
        "https://cdn.example\\..\\secret.png",
        std::string("https://cdn.example/a\0b.png", 27),
    };
    for (const auto& url : refused) {
        const auto outcome = Settle(Media::GetSprite(url));
        EXPECT_FALSE(outcome.value.has_value()) << url;
        // A record that is merely absent gives "Not allowed to download", so this text shows that
        // the path itself was turned down.
        EXPECT_NE(outcome.error.find("Refused"), std::string::npos) << outcome.error;
        Media::RemoveImage(url);
    }
    // "x/.." cancels out and the second ".." climbs one folder above the records, where .png
    // turned into .json would name keep.json.
    Media::RemoveImage("https://x/../../keep.png");
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(Media::CacheImage("https://x/../../keep.png", nullptr), nullptr);
}

TEST_F(MediaTest, PoolDownloadsOneAfterTheOtherPastAFailureAndKeepsTheImages) {
    // Both outcomes are shared because the second download's callback reads the first one's state.
    auto failed = std::make_shared<Outcome<bool>>();
    auto loaded = std::make_shared<Outcome<bool>>();
    Media::DownloadInPool("http://media.example/img/missing.png")
        .Done([failed](const auto&) { failed->value = true; },
              [failed](const std::exception_ptr& error) {
                  failed->settled = true;
                  failed->error = Engine::ExceptionMessage(error);
              });
    Media::DownloadInPool("http://media.example/img/sword.png?v=7")
        .Done(
            [loaded, failed](const std::shared_ptr<Engine::Sprite>& sprite) {
                // The second runs only once the first has settled.
                loaded->settled = failed->settled;
                loaded->value = sprite && sprite->rect() == Engine::Rect(0, 0, 3, 2) &&
                                sprite->normalizedPivot() == glm::vec2(0.0f);
            },
            [loaded](const std::exception_ptr& error) {
                loaded->error = Engine::ExceptionMessage(error);
            });
    // Waits on value or error, since settled has another use here: it records whether the failed
    // download had finished first.
    ASSERT_TRUE(StepUntilReplied([&] { return loaded->value || !loaded->error.empty(); }));
    EXPECT_EQ(failed->error, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(loaded->settled);
    EXPECT_EQ(loaded->value, true) << loaded->error;

    // The downloaded image is now on the device with its record, and served from there.
    const fs::path record = Media::ImageCacheFolder() / "media.example/img/sword.json";
    ASSERT_TRUE(fs::exists(record));
    // GetSprite doesn't download, so a sprite here can only come from the stored record. The query
    // must match the one it was downloaded with.
    const auto again = Settle(Media::GetSprite("http://media.example/img/sword.png?v=7"));
    ASSERT_TRUE(again.value && *again.value) << again.error;
    EXPECT_EQ((*again.value)->rect(), Engine::Rect(0, 0, 3, 2));

    // Given without the query, yet the whole record goes, including the image stored under v=7.
    Media::RemoveImage("http://media.example/img/sword.png");
    EXPECT_FALSE(fs::exists(record));
}

// An empty suffix matches only another empty one; it is no wildcard for versioned images.
TEST_F(MediaTest, CachedImageSuffixesCompare) {
    const CachedImage empty("", nullptr);
    const CachedImage versioned("v=2", nullptr);
    EXPECT_TRUE(empty.SuffixEquals(""));
    EXPECT_FALSE(empty.SuffixEquals("v=2"));
    EXPECT_FALSE(versioned.SuffixEquals(""));
    EXPECT_TRUE(versioned.SuffixEquals("v=2"));
    EXPECT_FALSE(versioned.SuffixEquals("v=3"));
}

TEST_F(MediaTest, AssetBundlesLoadOnceFromShippedFoldersOrTheDownloadCache) {
    // Read little-endian, the four bytes make 0x98500190, or 2555380112, which as a signed 32-bit
    // number is 2555380112 - 4294967296 = -1739587184.
    EXPECT_EQ(Media::AssetBundleVersion("abc"), -1739587184);  // MD5 90 01 50 98 ..., little-endian

    // A shipped bundle is a plain folder. Its asset icons/coin.txt is found as "coin", without
    // folder or extension.
    Ship("medias/cdn.example/bundles/shop/v3.assetbundle/icons/coin.txt", "coin");
    // Both requests are made before either is settled, and they must end in the same bundle object
    // rather than two loads.
    auto first = Media::GetAssetBundle("https://cdn.example/bundles/shop/v3.bundle");
    auto second = Media::GetAssetBundle("https://cdn.example/bundles/shop/v3.bundle");
    const auto shipped = Settle(first);
    ASSERT_TRUE(shipped.value && *shipped.value) << shipped.error;
    EXPECT_TRUE((*shipped.value)->Contains("coin"));
    EXPECT_EQ(*Settle(second).value, *shipped.value);
    EXPECT_EQ(Media::AssetBundleVersionOf("cdn.example/bundles/shop"), "v3");

    const auto downloaded =
        Settle(Media::GetAssetBundle("http://media.example/bundles/promo/v1.bundle"));
    ASSERT_TRUE(downloaded.value && *downloaded.value) << downloaded.error;
    // The served body is plain text, and the bundle made of it holds one asset named after the
    // file, v1.
    EXPECT_TRUE((*downloaded.value)->Contains("v1"));
    EXPECT_TRUE(Engine::BundleCache::IsCached("media.example/bundles/promo",
                                              Media::AssetBundleVersion("v1")));

    // Forgetting the version name must also evict the downloaded bundle, which is cached under the
    // id and the hash of its version.
    Media::RemoveAssetBundleVersionName("media.example/bundles/promo");
    EXPECT_FALSE(Engine::BundleCache::IsCached("media.example/bundles/promo",
                                               Media::AssetBundleVersion("v1")));
    // The server has no route for this address, so the failed download has to surface as an error
    // text.
    EXPECT_FALSE(
        Settle(Media::GetAssetBundle("http://media.example/bundles/gone/v1.bundle")).error.empty());
}

TEST_F(MediaTest, JSONFilesComeShippedOrDownloaded) {
    // The shipped file wraps its object in an array while the server sends a bare object, yet both
    // results are read by member name directly.
    Ship("medias/cdn.example/data/rules/v1.json", R"([{"level": 4}])");
    const auto shipped = Settle(Media::GetJSONFile("https://cdn.example/data/rules/v1.json"));
    ASSERT_TRUE(shipped.value && *shipped.value) << shipped.error;
    EXPECT_EQ((*shipped.value)["level"].ToText(), "4");

    const auto downloaded =
        Settle(Media::GetJSONFile("http://media.example/data/settings/v2.json"));
    ASSERT_TRUE(downloaded.value && *downloaded.value) << downloaded.error;
    EXPECT_EQ((*downloaded.value)["speed"].ToText(), "3");
}

}  // namespace
