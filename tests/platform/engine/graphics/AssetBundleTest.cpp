/*
 * Builds a small folder of files on disk, opens it as an asset bundle and checks lookup, loading
 * and failure. SetUp writes one real image, one text and one file that is not an image, so each
 * test starts with the same three assets. Tests then ask the shared bundle for assets by name and
 * compare the returned pointers or the captured error log.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/graphics/Texture.h"

namespace {

using Engine::AssetBundle;
using Engine::TextAsset;
using Engine::Texture2D;

class AssetBundleTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Texture2D coin(3, 2);
        // Marks the far corner of a 3 x 2 image, so a flipped or mis-sized decode would miss it.
        coin.SetPixel(2, 1, Engine::Color::red());
        const auto png = *coin.EncodeToPNG();
        folder.Write("promo/icons/Coin.png", std::string(png.begin(), png.end()));
        folder.Write("promo/readme.txt", "hello");
        folder.Write("promo/broken.png", "not an image");
        bundle = AssetBundle::LoadFromFile(folder.path() / "promo");
        // A fatal failure here keeps the test body from running with a null bundle.
        ASSERT_NE(bundle, nullptr);
    }

    TestHarness::TempFolder folder;
    std::shared_ptr<AssetBundle> bundle;
};

TEST_F(AssetBundleTest, AssetsAreNamedByPathShortNameOrFileName) {
    // Names are relative to the bundle folder, lower-cased, without extension and in sorted order.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"broken", "icons/coin", "readme"}));
    for (const char* name : {"icons/coin", "ICONS/Coin.PNG", "coin", "readme.txt"}) {
        EXPECT_TRUE(bundle->Contains(name)) << name;
    }
    // A folder, a wrong extension, the empty name and a path that includes the bundle's own folder
    // all fail to match.
    for (const char* name : {"icons", "coin.jpg", "", "promo/readme"}) {
        EXPECT_FALSE(bundle->Contains(name)) << name;
    }
}

TEST_F(AssetBundleTest, LoadsTexturesAndTextsOnceAndByType) {
    auto coin = bundle->LoadAsset<Texture2D>("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width(), 3);
    EXPECT_EQ(coin->GetPixel(2, 1), Engine::Color::red());
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_EQ(bundle->LoadAsset("icons/coin"), coin);  // the same object again
    // A name that exists but holds another type gives null, not a cast of the texture.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("coin"), nullptr);

    auto readme = bundle->LoadAsset<TextAsset>("readme");
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->text(), "hello");

    auto request = bundle->LoadAssetAsync("readme");
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), readme);
}

TEST_F(AssetBundleTest, MissingAndBrokenAssetsGiveNull) {
    EXPECT_EQ(bundle->LoadAsset("nothing"), nullptr);
    // Checked before the broken image is loaded, because that load writes an error. A missing name
    // by itself is silent.
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);

    EXPECT_EQ(bundle->LoadAsset("broken"), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "is not a valid image"));
    auto request = bundle->LoadAssetAsync("broken");
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    EXPECT_FALSE(request->error().empty());

    EXPECT_EQ(AssetBundle::LoadFromFile(folder.path() / "absent"), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Unable to open asset bundle"));
}

}  // namespace
