/*
 * Holds one downloadable asset of a product: its pixel size and up to three addresses, each loaded
 * on request through the media loader. Init reads them leniently, turning bad sizes into 0 and
 * missing addresses into unset optionals, and ToJSON leaves out whatever is zero, unset or empty.
 * The id stays outside the JSON because the owning product uses it as the map key and passes it to
 * Init. A new field has to be added to Init, ToJSON, Update and Clone alike.
 */
#include "sdk/shop/ShopProductAsset.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "sdk/environment/Media/Media.h"

namespace Vorlin::Services::Shop {

namespace {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Medias::Media;

// Unset means the key was missing or null. Other values are taken as text, so an empty string
// stays set.
std::optional<std::string> Address(const JSONObjectRef& json, std::string_view key) {
    const JSONNodeRef node = json->Get(key);
    if (node.IsNullLike()) {
        return std::nullopt;
    }
    return node.ToText();
}

// A size in pixels: 0 when missing, not a number or outside the 32-bit range.
int Size(const JSONObjectRef& json, std::string_view key) {
    const JSONNodeRef node = json->Get(key);
    if (node.IsNullLike()) {
        return 0;
    }
    const double value = node.ToDouble();
    // Checked before the cast because converting a NaN or out-of-range double to int is undefined
    // behaviour. Fractions are cut toward zero: 99.9 becomes 99.
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

void AddAddress(const JSONObjectRef& json, std::string_view key,
                const std::optional<std::string>& address) {
    if (address && !address->empty()) {
        json->Add(key, *address);
    }
}

}  // namespace

void ShopProductAsset::Init(const JSONObjectRef& json) {
    // A null record is read as an empty one, which resets the sizes and addresses; AssetId is not
    // touched.
    const JSONObjectRef source = json ? json : JSONObject::Create();
    Width = Size(source, "width");
    Height = Size(source, "height");
    URLJson = Address(source, "json");
    URLImage = Address(source, "image");
    URLAssetBundle = Address(source, "assetbundle");
}

void ShopProductAsset::Init(const JSONObjectRef& json, std::string_view id) {
    Init(json);
    AssetId = std::string(id);
}

JSONObjectRef ShopProductAsset::ToJSON() const {
    auto json = JSONObject::Create();
    // Zero is what Size gives for a missing key, so leaving it out still reads back as 0.
    if (Width != 0) {
        json->Add("width", Width);
    }
    if (Height != 0) {
        json->Add("height", Height);
    }
    AddAddress(json, "json", URLJson);
    AddAddress(json, "image", URLImage);
    AddAddress(json, "assetbundle", URLAssetBundle);
    return json;
}

bool ShopProductAsset::IsSame(const Libs::JSON::JSONRef<JSONBasedClass>& other) const {
    const auto asset = other.As<ShopProductAsset>();
    return asset && asset->AssetId == AssetId;
}

bool ShopProductAsset::Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) {
    const auto asset = other.As<ShopProductAsset>();
    // Updating from itself is reported as no change.
    if (!asset || asset.get() == this) {
        return false;
    }
    // Compared before the assignments below, which would make both sides equal. AssetId is neither
    // compared nor taken over.
    const bool changed = Width != asset->Width || Height != asset->Height ||
                         URLJson != asset->URLJson || URLImage != asset->URLImage ||
                         URLAssetBundle != asset->URLAssetBundle;
    Width = asset->Width;
    Height = asset->Height;
    URLJson = asset->URLJson;
    URLImage = asset->URLImage;
    URLAssetBundle = asset->URLAssetBundle;
    return changed;
}

Platform::Promise<std::shared_ptr<Engine::Sprite>> ShopProductAsset::GetSprite() const {
    // Only an unset address is rejected here; an empty one goes on to the loader.
    if (!URLImage) {
        return Media::SpritePromise::Rejected(std::runtime_error(NO_IMAGE));
    }
    return Media::GetSprite(*URLImage, false);
}

Platform::Promise<std::shared_ptr<Engine::AssetBundle>> ShopProductAsset::GetAssetBundle() const {
    if (!URLAssetBundle) {
        return Media::BundlePromise::Rejected(std::runtime_error(NO_ASSET_BUNDLE));
    }
    return Media::GetAssetBundle(*URLAssetBundle);
}

Platform::Promise<JSONObjectRef> ShopProductAsset::GetJSON() const {
    if (!URLJson) {
        return Media::JSONPromise::Rejected(std::runtime_error(NO_JSON));
    }
    return Media::GetJSONFile(*URLJson);
}

ShopProductAssetRef ShopProductAsset::Clone() const {
    // Copied field by field, since a round trip through ToJSON would lose AssetId and turn empty
    // addresses into unset ones.
    auto copy = std::make_shared<ShopProductAsset>();
    copy->AssetId = AssetId;
    copy->Width = Width;
    copy->Height = Height;
    copy->URLJson = URLJson;
    copy->URLImage = URLImage;
    copy->URLAssetBundle = URLAssetBundle;
    return copy;
}

}  // namespace Vorlin::Services::Shop
