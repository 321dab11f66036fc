#pragma once
// ShopProductAsset: one named media asset of a product (an image, an asset bundle or a JSON
// document, each by address, with an optional pixel size), read from a member of the product's
// "assets" object:
//
//   "assets": {"icon": {"width": 64, "height": 64, "image": "https://media.example/icon.png"}}
//
// The media are loaded through the media service on demand.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

class ShopProductAsset;
using ShopProductAssetRef = Libs::JSON::JSONRef<ShopProductAsset>;

class ShopProductAsset : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* NO_IMAGE = "This asset has not a image.";
    static constexpr const char* NO_ASSET_BUNDLE = "This asset is not an AssetBundle.";
    static constexpr const char* NO_JSON = "This asset has not a json.";

    ShopProductAsset() = default;
    ShopProductAsset(const Libs::JSON::JSONObjectRef& json, std::string_view id) {
        ShopProductAsset::Init(json, id);
    }

    // "width", "height" (missing: 0), "json", "image", "assetbundle" (missing or null: absent).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // Init(json), then AssetId = id.
    void Init(const Libs::JSON::JSONObjectRef& json, std::string_view id) override;
    // "width" and "height" unless 0, then "json", "image", "assetbundle" unless absent or empty.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The same asset id.
    [[nodiscard]] bool IsSame(const Libs::JSON::JSONRef<JSONBasedClass>& other) const override;
    // Takes the other asset's sizes and addresses; false when other is no asset or nothing
    // changed.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;

    [[nodiscard]] bool HasJSON() const { return URLJson.has_value(); }
    [[nodiscard]] bool HasImage() const { return URLImage.has_value(); }
    [[nodiscard]] bool HasAssetBundle() const { return URLAssetBundle.has_value(); }

    // The image through the media service; rejects with NO_IMAGE without an image address.
    [[nodiscard]] Platform::Promise<std::shared_ptr<Engine::Sprite>> GetSprite() const;
    // The asset bundle through the media service; rejects with NO_ASSET_BUNDLE without one.
    [[nodiscard]] Platform::Promise<std::shared_ptr<Engine::AssetBundle>> GetAssetBundle() const;
    // The JSON document at the address, through the media service (which rejects when it
    // cannot give it); rejects with NO_JSON without an address.
    [[nodiscard]] Platform::Promise<Libs::JSON::JSONObjectRef> GetJSON() const;

    // A separate record with the same values.
    [[nodiscard]] ShopProductAssetRef Clone() const;

    std::string AssetId;
    int Width = 0;
    int Height = 0;
    std::optional<std::string> URLJson;
    std::optional<std::string> URLImage;
    std::optional<std::string> URLAssetBundle;
};

}  // namespace Vorlin::Services::Shop
