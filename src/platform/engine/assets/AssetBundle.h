#pragma once
// Asset bundles: a folder of asset files opened as one bundle. Each file is an asset named by its
// path inside the folder without the extension ("icons/coin" for icons/coin.png); its path with
// the extension ("icons/coin.png") and its short name ("coin", when no file before it in path
// order has that short name) name it too. Names compare without regard to case. PNG and JPEG
// files load as Texture2D, every other file as a TextAsset. A loaded asset is kept, so loading it
// again gives the same object.
//
//   auto bundle = Engine::AssetBundle::LoadFromFile(cacheFolder / "promo");
//   if (bundle && bundle->Contains("banner")) {
//       auto banner = bundle->LoadAsset<Engine::Texture2D>("banner");   // null if not a texture
//   }
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace Engine {

// A text file of a bundle.
class TextAsset final : public Object {
  public:
    TextAsset(std::string name, std::string text) : text_(std::move(text)) {
        SetName(std::move(name));
    }
    [[nodiscard]] const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The load of one asset; the asset is null when it could not be loaded (see error()).
class AssetBundleRequest final : public AsyncOperation {
  public:
    [[nodiscard]] const std::shared_ptr<Object>& asset() const { return asset_; }

  private:
    friend class AssetBundle;
    std::shared_ptr<Object> asset_;
};

class AssetBundle final : public Object {
    struct Key {
        explicit Key() = default;
    };

  public:
    // Null, and an error logged, when the folder does not exist.
    [[nodiscard]] static std::shared_ptr<AssetBundle> LoadFromFile(
        const std::filesystem::path& folder);

    AssetBundle(Key, const std::filesystem::path& folder);

    [[nodiscard]] bool Contains(std::string_view assetName) const;
    // The asset names (paths without extension, in lower case), sorted.
    [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;

    // Null when the bundle has no such asset; null and an error logged when its file cannot be
    // read or decoded.
    [[nodiscard]] std::shared_ptr<Object> LoadAsset(std::string_view assetName);
    // Null also when the asset is of another type.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    // The folder is read at once: the request is complete when it is returned (a routine waiting
    // on it goes on at its next pass).
    [[nodiscard]] std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName);

  private:
    struct Entry {
        std::filesystem::path file;
        std::shared_ptr<Object> loaded;
    };
    [[nodiscard]] const std::string* Resolve(std::string_view assetName) const;

    // Asset name (lower case, without extension) -> its file.
    std::map<std::string, Entry, std::less<>> entries_;
    // Other names (path with extension, short name; lower case) -> asset name.
    std::map<std::string, std::string, std::less<>> aliases_;
};

}  // namespace Engine
