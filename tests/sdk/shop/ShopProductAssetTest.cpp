// A product's media asset: its JSON, and the loads that each need their address.
#include <gtest/gtest.h>

#include <string>

#include "sdk/environment/Backend/BackendTest.h"
#include "sdk/shop/ShopProductAsset.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

using BackendTests::BackendTest;
using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::Shop::ShopProductAsset;

JSONObjectRef Object(const std::string& text) {
    return JSON::Parse(text).As<JSONObject>();
}

TEST(ShopProductAssetRecordTest, ReadsAndWritesWhatIsGiven) {
    const ShopProductAsset icon(Object(R"({"image": "https://cdn.example/icons/sword.png"})"),
                                "icon");
    EXPECT_EQ(icon.AssetId, "icon");
    EXPECT_TRUE(icon.HasImage());
    EXPECT_FALSE(icon.HasJSON());
    EXPECT_FALSE(icon.HasAssetBundle());
    EXPECT_EQ(icon.Width, 0);
    EXPECT_EQ(icon.Height, 0);
    EXPECT_EQ(icon.ToJSON()->ToString(), R"({"image":"https://cdn.example/icons/sword.png"})");

    const ShopProductAsset full(
        Object(R"({"assetbundle": "https://cdn.example/b/v1", "json": "https://cdn.example/d.json",
                   "height": 32, "width": 64, "image": null})"),
        "banner");
    EXPECT_FALSE(full.HasImage());
    EXPECT_EQ(full.ToJSON()->ToString(),
              R"({"width":64,"height":32,"json":"https://cdn.example/d.json",)"
              R"("assetbundle":"https://cdn.example/b/v1"})");

    // An empty address is present but not written.
    ShopProductAsset empty;
    empty.URLJson = "";
    EXPECT_TRUE(empty.HasJSON());
    EXPECT_EQ(empty.ToJSON()->ToString(), "{}");
}

TEST(ShopProductAssetRecordTest, SameIdUpdatesAndClonesAreSeparate) {
    auto a = std::make_shared<ShopProductAsset>(Object(R"({"width": 8})"), "icon");
    auto b = a->Clone();
    b->Width = 16;
    b->URLImage = "https://cdn.example/i.png";
    EXPECT_EQ(a->Width, 8);
    EXPECT_TRUE(a->IsSame(b));
    EXPECT_FALSE(a->IsSame(std::make_shared<ShopProductAsset>(JSONObject::Create(), "other")));
    EXPECT_TRUE(a->Update(b));
    EXPECT_EQ(a->Width, 16);
    EXPECT_EQ(a->URLImage, "https://cdn.example/i.png");
    EXPECT_FALSE(a->Update(b));
}

using ShopProductAssetTest = BackendTest;

TEST_F(ShopProductAssetTest, LoadsWithoutAnAddressAreRefused) {
    const ShopProductAsset none(JSONObject::Create(), "nothing");
    EXPECT_EQ(Settle(none.GetSprite()).message(), "This asset has not a image.");
    EXPECT_EQ(Settle(none.GetAssetBundle()).message(), "This asset is not an AssetBundle.");
    EXPECT_EQ(Settle(none.GetJSON()).message(), "This asset has not a json.");
}

TEST_F(ShopProductAssetTest, TheJSONDocumentIsTheOneAtTheAddress) {
    // Shipped JSON files hold their document as the one element of an array.
    Ship("medias/cdn.example/docs/rules/v1.json", R"([{"level": 4}])");
    const ShopProductAsset shipped(Object(R"({"json": "https://cdn.example/docs/rules/v1.json"})"),
                                   "rules");
    const auto document = Settle(shipped.GetJSON());
    ASSERT_TRUE(document.value && *document.value) << document.message();
    EXPECT_EQ((*document.value)["level"].ToInt(), 4);

    // A document that cannot be had is a failure, not an empty document.
    const ShopProductAsset gone(Object(R"({"json": "https://cdn.example/docs/gone/v1.json"})"),
                                "gone");
    const auto missing = Settle(gone.GetJSON());
    EXPECT_TRUE(missing.error) << "resolved with "
                               << (missing.value ? missing.value->ToText() : "nothing");
}

}  // namespace
