#pragma once
// Media: turns media addresses of the maker's media store into engine objects: sprites from the
// image records shipped under "medias/" or kept in the device's image cache, asset bundles (from
// memory, shipped folders or the engine's download cache), and JSON files.
//
//   Media::GetSprite("https://media.example/icons/sword.png?v=2").Then([](auto sprite) { ... });
//   Media::DownloadInPool(url);   // one download at a time; the image is kept on the device
//
// Address parts: the host-and-path runs from after the first "://" to the first "?", the suffix
// is what follows that "?". The sprite id is the host-and-path without its extension (an address
// whose last segment has no "." keeps its whole host and path); the asset key and asset id are
// the sprite id split at its last "/". Every path built from them is refused when it holds "..",
// is absolute, or holds a backslash or NUL byte.
//
// The media hosts of the address rewriting are settings (ServiceSettings): "media_production_
// store_host" -> "media_production_host" and "media_staging_store_host" -> "media_staging_host"
// (a rewrite with either missing is skipped); "media_graph_host" is the social network's graph
// host for profile pictures.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"
#include "sdk/environment/Media/CachedImage.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Medias {

class Media {
  public:
    using SpritePromise = Platform::Promise<std::shared_ptr<Engine::Sprite>>;
    using BundlePromise = Platform::Promise<std::shared_ptr<Engine::AssetBundle>>;
    using JSONPromise = Platform::Promise<Libs::JSON::JSONObjectRef>;
    using UrlParts = std::pair<std::string, std::string>;

    static constexpr const char* ASSET_VERSIONS_CACHE_KEY = "ASSET_VERSIONS_CACHE_KEY";
    static constexpr const char* PATH_TO_CACHED_MEDIAS = "medias";

    Media() = delete;

    // The sprite of a media address, from its shipped image record or the device's image cache;
    // rejects when it has none ("Not allowed to download distant image: " + the address), for an
    // empty address ("Missing url"), one without "://" ("Wrong url : " + address) and a refused
    // path. The flag has no effect.
    [[nodiscard]] static SpritePromise GetSprite(const std::string& url,
                                                 bool noStreamingAssetsCache = false);
    [[nodiscard]] static SpritePromise DownloadProfilePicture(const std::string& url);
    [[nodiscard]] static SpritePromise DownloadProfilePictureFacebook(
        const std::string& facebookId);

    // (sprite id, suffix); nothing for an empty address or one without "://".
    [[nodiscard]] static std::optional<UrlParts> GetSplittedURL(std::string_view url);
    [[nodiscard]] static std::string GetSpritePath(std::string_view spriteId);
    // The record of a sprite id (shipped first, then the device's image cache); null when there
    // is none or the id is refused.
    [[nodiscard]] static Platform::Promise<CachedImageRef> LoadLocalSprite(
        const std::string& spriteId);

    // Keeps the sprite as the address's record in the device's image cache (and hands it to the
    // streaming-assets writer, which writes nothing on the device), unless the flag is set.
    // Returns the sprite; null for a null sprite.
    static std::shared_ptr<Engine::Sprite> CacheImage(const std::string& url,
                                                      std::shared_ptr<Engine::Sprite> sprite,
                                                      bool noStreamingAssetsCache = false);
    // Deletes the address's record from the device's image cache (never anything outside it).
    static void RemoveImage(const std::string& url);
    // Queues a download of the image; downloads run one after the other, the next starting when
    // the one before settles either way. A downloaded image is kept in the image cache.
    [[nodiscard]] static SpritePromise DownloadInPool(const std::string& url);

    [[nodiscard]] static BundlePromise GetAssetBundle(const std::string& url);
    // (asset key, asset id); nothing for an address without "://".
    [[nodiscard]] static std::optional<UrlParts> GetAssetBundleInfos(std::string_view url);
    [[nodiscard]] static BundlePromise DownloadAssetBundle(const std::string& url,
                                                           const std::string& assetId);
    static void CacheAssetBundle(const std::string& assetKey, const std::string& assetId,
                                 std::shared_ptr<Engine::AssetBundle> bundle);
    static void RemoveAssetBundleVersionName(const std::string& assetKey);

    [[nodiscard]] static JSONPromise GetJSONFile(const std::string& url);
    [[nodiscard]] static JSONPromise DownloadJSONFileFromInternet(const std::string& url);

    // Loads the asset-version map from the cache, once per run.
    static void Init();

    // The download-cache version of an asset id: the first four bytes of its MD5 digest as a
    // little-endian signed integer.
    [[nodiscard]] static std::int32_t AssetBundleVersion(std::string_view assetId);
    // The asset id last loaded for a key, if any.
    [[nodiscard]] static std::optional<std::string> AssetBundleVersionOf(std::string_view key);
    // The device's image cache: "medias" in the data folder.
    [[nodiscard]] static std::filesystem::path ImageCacheFolder();
    // The address with the media hosts rewritten.
    [[nodiscard]] static std::string RewriteUrl(std::string url);
    // Why a media path is refused, or nothing when it is acceptable.
    [[nodiscard]] static std::optional<std::string> CheckMediaPath(std::string_view path);
};

}  // namespace Vorlin::Services::Medias
