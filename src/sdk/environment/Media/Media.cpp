/*
 * Turns media addresses into sprites, asset bundles and JSON objects, from local copies where
 * there are some. An address is split into host-and-path and suffix, and the path without its
 * extension serves as the id for files and map keys. GetSprite only reads local records, while
 * DownloadInPool fetches images one after another and has CacheImage write such records. Bundles
 * and JSON files are looked up locally first and downloaded if absent. The maps and the pool live
 * in one MediaState, into which Init loads the stored bundle versions before GetAssetBundle uses
 * them.
 */
#include "sdk/environment/Media/Media.h"

#include <openssl/evp.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/FileText.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/BundleCache.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/web/HttpRequest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Medias {
namespace {

namespace fs = std::filesystem;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::ShellLog;
using Tools::Runtime::MainThreadExecutor;
using Tools::Runtime::StreamingAssets;
using Vorlin::Environment::ServiceSettings;
using SpritePromise = Media::SpritePromise;
using BundlePromise = Media::BundlePromise;
using JSONPromise = Media::JSONPromise;

struct MediaState {
    // Keyed by asset key, the part of the address before its last slash, as are the next two maps.
    // An entry lets several callers share one load.
    std::map<std::string, BundlePromise, std::less<>> ASSET_BUNDLE_PROMISES;
    std::map<std::string, std::shared_ptr<Engine::AssetBundle>, std::less<>> ASSET_BUNDLES;
    std::map<std::string, std::string, std::less<>> ASSET_BUNDLE_VERSIONS;
    std::map<std::string, JSONObjectRef, std::less<>> JSON_FILES;
    // The front is the download under way and stays there until it settles; the others wait in the
    // order of their requests.
    std::deque<std::function<void()>> DOWNLOAD_POOL;
    bool _initialized = false;
};
using State = Tools::ProcessState<MediaState>;

std::exception_ptr Error(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

// A GET of the address; null when it could not be started (fail is then told why).
template <class Fail>
std::shared_ptr<Engine::HttpOperation> StartGet(const std::string& url, Fail&& fail) {
    try {
        return Engine::HttpRequest::Get(url).Send();
    } catch (const std::exception& failure) {
        fail(std::string(failure.what()));
    }
    return nullptr;
}

// Whether a finished GET failed (fail is then told its error).
template <class Fail>
bool GetFailed(const Engine::HttpOperation& operation, Fail&& fail) {
    // A result of Success that still carries an error text counts as failed too.
    if (operation.result() == Engine::HttpResult::Success && operation.error().empty()) {
        return false;
    }
    fail(operation.error());
    return true;
}

// An absent setting reads as an empty text, which RewriteUrl takes to mean that there is nothing
// to replace.
std::string Setting(std::string_view name) {
    return ServiceSettings::Read(name).value_or("");
}

// The host-and-path and the suffix of an address with a scheme.
std::optional<Media::UrlParts> SplitAddress(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (url.empty() || scheme == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme + 3);
    std::string suffix;
    if (const std::size_t query = rest.find('?'); query != std::string_view::npos) {
        suffix = std::string(rest.substr(query + 1));
        rest = rest.substr(0, query);
    }
    return Media::UrlParts{std::string(rest), std::move(suffix)};
}

// The host-and-path without the extension of its last path segment; whole when that segment has
// none or there is no path (a bare host).
std::string SpriteIdOf(const std::string& hostAndPath) {
    const std::size_t slash = hostAndPath.rfind('/');
    const std::size_t dot = hostAndPath.rfind('.');
    // A dot before the last slash belongs to the host or a folder. So "host.tld/a/b" stays whole,
    // while "host.tld/a/b.png" becomes "host.tld/a/b".
    if (dot == std::string::npos || slash == std::string::npos || dot < slash) {
        return hostAndPath;
    }
    return hostAndPath.substr(0, dot);
}

// The record's file in the device's image cache; nothing for a refused id or one that would
// land outside the cache.
std::optional<fs::path> CacheFileOf(const std::string& spriteId) {
    // GetSpritePath puts the cache folder and a slash in front; cutting both off leaves the id
    // with ".json", relative to the cache folder.
    const std::string relative = Media::GetSpritePath(spriteId).substr(
        std::string_view(Media::PATH_TO_CACHED_MEDIAS).size() + 1);
    if (Media::CheckMediaPath(relative)) {
        return std::nullopt;
    }
    const fs::path root = Media::ImageCacheFolder().lexically_normal();
    const fs::path file = (root / relative).lexically_normal();
    // Both paths are compared part by part after ".." has been resolved. The file lies inside only
    // if the root is used up and something remains: for the root "/d/c", "/d/c/h/x.json" passes,
    // whereas "/d/x.json" and "/d/c2/x.json" differ at "c".
    const auto [rootEnd, fileIt] =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || fileIt == file.end()) {
        return std::nullopt;
    }
    return file;
}

// Null stands for every way of having no record: a refused id, an unreadable file, text that does
// not parse or an array without an object in front. Callers need no error handling of their own.
CachedImageRef ReadCachedRecord(const std::string& spriteId) {
    const auto file = CacheFileOf(spriteId);
    if (!file) {
        return nullptr;
    }
    const auto text = Engine::ReadFileText(*file);
    if (!text) {
        return nullptr;
    }
    try {
        const auto array = JSONNode::Parse(*text).As<JSONArray>();
        const auto object = array && array->Count() > 0 ? array->Get(0).As<JSONObject>() : nullptr;
        return object ? std::make_shared<CachedImage>(object) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Writes the record beside its place and renames it there, so that a record is whole or absent.
void WriteCachedRecord(const std::string& spriteId, const CachedImage& record) {
    const auto file = CacheFileOf(spriteId);
    if (!file) {
        return;
    }
    // The record is wrapped in an array of one, the form ReadCachedRecord expects.
    auto array = JSONArray::Create();
    array->Add(JSONNodeRef(record.ToJSON()));
    std::error_code error;
    // The error is not looked at here: without the folder the file below fails to open, and
    // written stays false.
    fs::create_directories(file->parent_path(), error);
    fs::path partial = *file;
    partial += ".part";
    bool written = false;
    {
        // The block closes the file before it is renamed. The flush brings out errors of the
        // buffered writing, so a full disk does not pass for a whole record.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << array->ToString();
        written = static_cast<bool>(out.flush());
    }
    if (written) {
        fs::rename(partial, *file, error);
        written = !error;
    }
    if (!written) {
        fs::remove(partial, error);
        ShellLog::LogWarning("Media: the image record of " + spriteId + " could not be written");
    }
}

// Starts the routine on the executor; without a running engine the promise rejects at once.
template <class T>
void StartRoutine(Engine::Routine routine, Platform::Promise<T> promise) {
    // The promise comes in beside the routine because a routine that is not started can never
    // settle it; the caller would wait forever.
    if (!Engine::Application::isPlaying()) {
        promise.Reject(std::logic_error("Media: no engine is running"));
        return;
    }
    MainThreadExecutor::ExecuteRoutine(std::move(routine));
}

// Address and promise are taken by value so that they live in the coroutine's frame. References to
// the caller's variables could dangle once the routine resumes after co_await.
Engine::Routine DownloadSpriteRoutine(std::string url, SpritePromise promise) {
    const auto fail = [&promise](const std::string& message) {
        promise.Reject(DevTools::Request::VorlinError(
            DevTools::Request::ERROR_STATUS::UNKNOWN_ERROR, message));
    };
    const auto operation = StartGet(url, fail);
    if (!operation) {
        co_return;
    }
    co_await operation;
    if (GetFailed(*operation, fail)) {
        co_return;
    }
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    if (!texture->LoadImage(operation->bytes())) {
        promise.Reject(DevTools::Request::VorlinError(
            DevTools::Request::ERROR_STATUS::UNKNOWN_ERROR, "Not an image: " + url));
        co_return;
    }
    const Engine::Rect rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                            static_cast<float>(texture->height()));
    auto sprite = Engine::Sprite::Create(std::move(texture), rect, glm::vec2(0.0f, 0.0f));
    (void)Media::CacheImage(url, sprite);
    // Resolving comes last because it moves the sprite away, which CacheImage above still needs.
    promise.Resolve(std::move(sprite));
}

// The pool's head has settled: it goes, and the next one starts.
void RunNextInPool() {
    auto& pool = State::Get().DOWNLOAD_POOL;
    if (!pool.empty()) {
        // The head leaves only after it has settled, so a pool that is not empty means a download
        // is under way. DownloadInPool relies on this.
        pool.pop_front();
    }
    if (!pool.empty()) {
        pool.front()();
    }
}

// Answers from the bundle cache when it holds this name and version, and otherwise downloads,
// stores and loads the bundle. Each way out of the routine settles the promise first, either here
// or through fail; a new early return must do the same.
Engine::Routine DownloadAssetBundleRoutine(std::string url, std::string name, std::string assetId,
                                           BundlePromise promise) {
    // Looks again every 0.01 seconds until the cache is ready. The wait has no limit, so the
    // promise stays pending for as long.
    while (!Engine::BundleCache::ready()) {
        co_await Engine::WaitForSeconds{0.01f};
    }
    // The version number comes from the asset id, so a new id under the same name misses the older
    // bundle and leads to a download.
    const std::int32_t version = Media::AssetBundleVersion(assetId);
    if (auto cached = Engine::BundleCache::Load(name, version)) {
        promise.Resolve(std::move(cached));
        co_return;
    }
    const auto fail = [&promise](const std::string& message) { promise.Reject(Error(message)); };
    const auto operation = StartGet(url, fail);
    if (!operation) {
        co_return;
    }
    co_await operation;
    if (GetFailed(*operation, fail)) {
        co_return;
    }
    if (operation->bytes().empty()) {
        promise.Reject(Error("Empty asset bundle: " + url));
        co_return;
    }
    const std::string hostAndPath = SplitAddress(url).value_or(Media::UrlParts{}).first;
    // The last path segment with its extension: "host/pack/v3.bundle" gives "v3.bundle". Without a
    // slash, rfind returns npos, adding 1 wraps it to 0, and the whole text is taken.
    const std::string fileName = hostAndPath.substr(hostAndPath.rfind('/') + 1);
    std::shared_ptr<Engine::AssetBundle> bundle;
    // The bundle is loaded back from the cache rather than from the reply's bytes, so the first
    // use takes the same path as later ones. A failure of either step leaves it null and rejects
    // the promise.
    if (Engine::BundleCache::Store(name, version, fileName, operation->bytes())) {
        bundle = Engine::BundleCache::Load(name, version);
    }
    if (!bundle) {
        promise.Reject(Error("Cannot store the asset bundle of " + url));
        co_return;
    }
    promise.Resolve(std::move(bundle));
}

Engine::Routine DownloadJSONFileRoutine(std::string url, JSONPromise promise) {
    const auto fail = [&promise](const std::string& message) { promise.Reject(Error(message)); };
    const auto operation = StartGet(url, fail);
    if (!operation) {
        co_return;
    }
    co_await operation;
    if (GetFailed(*operation, fail)) {
        co_return;
    }
    // Text that does not parse and JSON that is not an object both end up as null here and share
    // one error below.
    JSONObjectRef object;
    try {
        object = JSONNode::Parse(operation->text()).As<JSONObject>();
    } catch (const std::exception&) {
        object = nullptr;
    }
    if (!object) {
        promise.Reject(Error("Fail decode text to JSONObject format."));
        co_return;
    }
    promise.Resolve(std::move(object));
}

// Reads a shipped bundle folder; null when there is none.
std::shared_ptr<Engine::AssetBundle> ShippedBundle(const std::string& path) {
    if (Media::CheckMediaPath(path)) {
        return nullptr;
    }
    std::error_code error;
    const fs::path folder = Engine::Application::streamingAssetsPath() / path;
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // not shipped.
    if (!fs::is_directory(folder, error)) {
        return nullptr;
    }
    return Engine::AssetBundle::LoadFromFile(folder);
}

}  // namespace

// Returns the reason for a refusal and nothing when the path is accepted. A plain if on the result
// is therefore true for a refused path.
std::optional<std::string> Media::CheckMediaPath(std::string_view path) {
    if (path.empty()) {
        return std::string("Refused media path: it is empty");
    }
    return StreamingAssets::CheckPath(path);
}

fs::path Media::ImageCacheFolder() {
    return Engine::Application::persistentDataPath() / PATH_TO_CACHED_MEDIAS;
}

std::string Media::RewriteUrl(std::string url) {
    const auto replace = [&url](const std::string& from, const std::string& to) {
        // An empty search text would be found at each position and the loop would never end; an
        // empty replacement would cut the host out of the address.
        if (from.empty() || to.empty()) {
            return;
        }
        // The search goes on behind the inserted text. Replacing "store" by "cdn.store" thus
        // happens once per place, although the new text contains the old one.
        for (std::size_t at = url.find(from); at != std::string::npos;
             at = url.find(from, at + to.size())) {
            url.replace(at, from.size(), to);
        }
    };
    replace(Setting("media_production_store_host"), Setting("media_production_host"));
    replace(Setting("media_staging_store_host"), Setting("media_staging_host"));
    return url;
}

std::optional<Media::UrlParts> Media::GetSplittedURL(std::string_view url) {
    auto parts = SplitAddress(url);
    if (!parts) {
        return std::nullopt;
    }
    return UrlParts{SpriteIdOf(parts->first), std::move(parts->second)};
}

std::string Media::GetSpritePath(std::string_view spriteId) {
    return std::string(PATH_TO_CACHED_MEDIAS) + "/" + std::string(spriteId) + ".json";
}

SpritePromise Media::GetSprite(const std::string& url, bool noStreamingAssetsCache) {
    (void)noStreamingAssetsCache;
    if (url.empty()) {
        return SpritePromise::Rejected(Error("Missing url"));
    }
    // Rewriting comes before the split, so the id, and with it the record's path, is built from
    // the replaced host.
    const std::string address = RewriteUrl(url);
    const auto parts = GetSplittedURL(address);
    if (!parts) {
        return SpritePromise::Rejected(Error("Wrong url : " + address));
    }
    if (auto refusal = CheckMediaPath(parts->first)) {
        return SpritePromise::Rejected(std::make_exception_ptr(std::invalid_argument(*refusal)));
    }
    // No download follows from here: a missing record and one whose image does not decode both
    // reject.
    return LoadLocalSprite(parts->first)
        .Then([address](const CachedImageRef& record) -> SpritePromise {
            std::shared_ptr<Engine::Sprite> sprite = record ? record->GetSprite() : nullptr;
            if (!sprite) {
                return SpritePromise::Rejected(
                    Error("Not allowed to download distant image: " + address));
            }
            return SpritePromise::Resolved(std::move(sprite));
        });
}

// Goes through GetSprite and so finds only pictures with a local record; no request is sent.
SpritePromise Media::DownloadProfilePicture(const std::string& url) {
    return GetSprite(url);
}

SpritePromise Media::DownloadProfilePictureFacebook(const std::string& facebookId) {
    const auto host = ServiceSettings::Read("media_graph_host");
    if (!host || host->empty()) {
        return SpritePromise::Rejected(Error(ServiceSettings::Describe({"media_graph_host"})));
    }
    // For the id 123 the record is looked up under "host/123/picture"; "type=large" becomes the
    // suffix and has no part in the lookup.
    return GetSprite("https://" + *host + "/" + facebookId + "/picture?type=large");
}

Platform::Promise<CachedImageRef> Media::LoadLocalSprite(const std::string& spriteId) {
    using RecordPromise = Platform::Promise<CachedImageRef>;
    // A refused id is no error here: it resolves to null, just like an image without a record.
    if (spriteId.empty() || CheckMediaPath(spriteId)) {
        return RecordPromise::Resolved(nullptr);
    }
    // Without a running engine the streaming assets are left out and the device's cache is read
    // directly.
    if (!Engine::Application::isPlaying()) {
        return RecordPromise::Resolved(ReadCachedRecord(spriteId));
    }
    // The streaming-assets record takes precedence. Both a null object and a failed read fall back
    // to the device's cache, so a failure to read the first does not reject.
    return StreamingAssets::GetObject(GetSpritePath(spriteId))
        .Then(
            [spriteId](const JSONObjectRef& json) -> CachedImageRef {
                if (json) {
                    return std::make_shared<CachedImage>(json);
                }
                return ReadCachedRecord(spriteId);
            },
            [spriteId](const std::exception_ptr&) -> CachedImageRef {
                return ReadCachedRecord(spriteId);
            });
}

// Hands the sprite back whether or not it was stored, so that a caller can pass it straight on.
// Only a null sprite gives null.
std::shared_ptr<Engine::Sprite> Media::CacheImage(const std::string& url,
                                                  std::shared_ptr<Engine::Sprite> sprite,
                                                  bool noStreamingAssetsCache) {
    if (!sprite) {
        return nullptr;
    }
    const auto parts = GetSplittedURL(url);
    if (!parts || noStreamingAssetsCache) {
        return sprite;
    }
    const CachedImage record(parts->second, sprite);
    if (!CheckMediaPath(parts->first)) {
        StreamingAssets::SaveObject(GetSpritePath(parts->first), record.ToJSON());
        // The record keeps the Base64 text made by the ToJSON call above, so the image is not
        // encoded to PNG a second time.
        WriteCachedRecord(parts->first, record);
    }
    return sprite;
}

void Media::RemoveImage(const std::string& url) {
    const auto parts = GetSplittedURL(url);
    if (!parts) {
        return;
    }
    const std::string path = GetSpritePath(parts->first);
    // The id becomes part of a file path, so it is checked before anything is deleted.
    if (auto refusal = CheckMediaPath(parts->first)) {
        ShellLog::LogWarning("Media: not removing " + *refusal);
        return;
    }
    StreamingAssets::RemoveFile(path);
    if (const auto file = CacheFileOf(parts->first)) {
        std::error_code error;
        // The error code keeps a file that cannot be removed from throwing; a file that does not
        // exist is no error at all.
        fs::remove(*file, error);
    }
}

// Runs downloads strictly one at a time. With A, B and C requested in a row, A starts at once, B
// when A has settled and C after B, while each caller already holds its own promise.
SpritePromise Media::DownloadInPool(const std::string& url) {
    SpritePromise promise;
    auto& pool = State::Get().DOWNLOAD_POOL;
    pool.push_back([url, promise] { StartRoutine(DownloadSpriteRoutine(url, promise), promise); });
    // The pool moves on when this download settles, whatever the outcome.
    promise.Finally([] { RunNextInPool(); }).Catch([](const std::exception_ptr&) {});
    // A size of 1 right after the push means that the pool was idle and nobody else would start
    // this download. Otherwise RunNextInPool does so when its turn comes.
    if (pool.size() == 1) {
        pool.front()();
    }
    return promise;
}

std::optional<Media::UrlParts> Media::GetAssetBundleInfos(std::string_view url) {
    const auto parts = GetSplittedURL(url);
    if (!parts) {
        return std::nullopt;
    }
    const std::string& spriteId = parts->first;
    const std::size_t slash = spriteId.rfind('/');
    if (slash == std::string::npos) {
        // A bare host has no folder to serve as key. The empty key is what callers test for to
        // refuse the address.
        return UrlParts{"", spriteId};
    }
    return UrlParts{spriteId.substr(0, slash), spriteId.substr(slash + 1)};
}

BundlePromise Media::GetAssetBundle(const std::string& url) {
    if (url.empty()) {
        return BundlePromise::Rejected(Error("Missing url"));
    }
    const std::string address = RewriteUrl(url);
    // The stored versions must be in the map before CacheAssetBundle runs. It writes the whole map
    // back, and without them the versions of other bundles would be lost.
    Init();
    const auto infos = GetAssetBundleInfos(address);
    if (!infos) {
        return BundlePromise::Rejected(Error("Wrong url : " + address));
    }
    const auto& [key, id] = *infos;
    const std::string shippedPath =
        std::string(PATH_TO_CACHED_MEDIAS) + "/" + key + "/" + id + ".assetbundle";
    if (key.empty() || CheckMediaPath(key + "/" + id)) {
        // With an empty key the path check may have nothing to object to, so the message for that
        // case is supplied here.
        return BundlePromise::Rejected(std::make_exception_ptr(std::invalid_argument(
            CheckMediaPath(key + "/" + id)
                .value_or("Refused media path: no asset key in " + address))));
    }
    auto& state = State::Get();
    // The id plays no part in this lookup: once "host/pack" is loaded, requests for it get that
    // bundle until RemoveAssetBundleVersionName drops it.
    if (auto loaded = state.ASSET_BUNDLES.find(key); loaded != state.ASSET_BUNDLES.end()) {
        return BundlePromise::Resolved(loaded->second);
    }
    // Callers that come while a load is under way get the same promise, so one bundle is not
    // downloaded twice at once.
    if (auto pending = state.ASSET_BUNDLE_PROMISES.find(key);
        pending != state.ASSET_BUNDLE_PROMISES.end()) {
        return pending->second;
    }
    // The last segment of the key, "pack" for "host/pack", names the bundle in the second shipped
    // folder, which is tried only when the first has none.
    const std::string name = key.substr(key.rfind('/') + 1);
    std::shared_ptr<Engine::AssetBundle> shipped = ShippedBundle(shippedPath);
    if (!shipped) {
        shipped = ShippedBundle("AssetBundles/Android/" + name + ".assetbundle");
    }
    BundlePromise entry;
    if (shipped) {
        CacheAssetBundle(key, id, shipped);
        entry = BundlePromise::Resolved(std::move(shipped));
    } else {
        // The handler copies key and id, since both refer to the local infos, which is gone when
        // the download ends.
        entry = DownloadAssetBundle(address, id)
                    .Then([key = key, id = id](const std::shared_ptr<Engine::AssetBundle>& bundle) {
                        CacheAssetBundle(key, id, bundle);
                        return bundle;
                    });
    }
    state.ASSET_BUNDLE_PROMISES.emplace(key, entry);
    return entry;
}

BundlePromise Media::DownloadAssetBundle(const std::string& url, const std::string& assetId) {
    BundlePromise promise;
    const auto infos = GetAssetBundleInfos(url);
    // The asset key becomes the bundle's name in the cache, so it must not be empty and has to
    // pass the cache's own path check.
    if (!infos || infos->first.empty() || !Engine::BundleCache::IsSafeRelativePath(infos->first)) {
        promise.Reject(std::invalid_argument("Refused asset bundle address: " + url));
        return promise;
    }
    StartRoutine(DownloadAssetBundleRoutine(url, infos->first, assetId, promise), promise);
    return promise;
}

void Media::CacheAssetBundle(const std::string& assetKey, const std::string& assetId,
                             std::shared_ptr<Engine::AssetBundle> bundle) {
    auto& state = State::Get();
    state.ASSET_BUNDLES[assetKey] = std::move(bundle);
    state.ASSET_BUNDLE_VERSIONS[assetKey] = assetId;
    // The whole version table is written again, not just the changed entry, because it is kept as
    // one object under a single cache key.
    auto versions = JSONObject::Create();
    for (const auto& [key, id] : state.ASSET_BUNDLE_VERSIONS) {
        versions->Set(key, JSONNodeRef(id));
    }
    DevTools::Cache::DataCache::CacheJSONObject(ASSET_VERSIONS_CACHE_KEY, versions, -1,
                                                DevTools::Cache::TIME_UNIT::Milliseconds, false);
}

void Media::RemoveAssetBundleVersionName(const std::string& assetKey) {
    auto& state = State::Get();
    state.ASSET_BUNDLES.erase(assetKey);
    // The promise has to go together with the bundle: left behind, it would hand the old bundle to
    // the next GetAssetBundle call.
    state.ASSET_BUNDLE_PROMISES.erase(assetKey);
    Engine::BundleCache::ClearAllCachedVersions(assetKey);
}

// Knows only what Init and CacheAssetBundle have put into the map, and does not call Init itself.
std::optional<std::string> Media::AssetBundleVersionOf(std::string_view key) {
    const auto& versions = State::Get().ASSET_BUNDLE_VERSIONS;
    if (auto found = versions.find(key); found != versions.end()) {
        return found->second;
    }
    return std::nullopt;
}

JSONPromise Media::GetJSONFile(const std::string& url) {
    auto& state = State::Get();
    if (auto known = state.JSON_FILES.find(url); known != state.JSON_FILES.end()) {
        return JSONPromise::Resolved(known->second);
    }
    const auto infos = GetAssetBundleInfos(url);
    if (!infos) {
        return JSONPromise::Rejected(Error("Wrong url : " + url));
    }
    const std::string path =
        std::string(PATH_TO_CACHED_MEDIAS) + "/" + infos->first + "/" + infos->second + ".json";
    // The key is tested apart from the path check, since an address without a folder is refused
    // even when the check has no objection.
    if (auto refusal = CheckMediaPath(infos->first + "/" + infos->second);
        refusal || infos->first.empty()) {
        return JSONPromise::Rejected(std::make_exception_ptr(
            std::invalid_argument(refusal.value_or("Refused media path: no asset key in " + url))));
    }
    // Downloaded files go to the streaming-assets writer, which writes nothing on the device.
    const auto download = [url, path] {
        // Address and path are held as copies because this may run long after GetJSONFile has
        // returned.
        return DownloadJSONFileFromInternet(url).Then([path](const JSONObjectRef& json) {
            StreamingAssets::SaveObject(path, json);
            return json;
        });
    };
    // A null object and a failed read both lead to the download, so only the download's own
    // failure reaches the caller.
    return StreamingAssets::GetObject(path).Then(
        [download](const JSONObjectRef& json) -> JSONPromise {
            return json ? JSONPromise::Resolved(json) : download();
        },
        [download](const std::exception_ptr&) -> JSONPromise { return download(); });
}

JSONPromise Media::DownloadJSONFileFromInternet(const std::string& url) {
    JSONPromise promise;
    StartRoutine(DownloadJSONFileRoutine(url, promise), promise);
    return promise;
}

void Media::Init() {
    auto& state = State::Get();
    if (state._initialized) {
        return;
    }
    // Set before the read, so an empty cache is not asked again on each call and later calls leave
    // the versions gathered since then alone.
    state._initialized = true;
    state.ASSET_BUNDLE_VERSIONS.clear();
    const auto versions = DevTools::Cache::DataCache::GetJSONObject(ASSET_VERSIONS_CACHE_KEY);
    if (!versions) {
        return;
    }
    for (const std::string& key : versions->Keys()) {
        state.ASSET_BUNDLE_VERSIONS[key] = versions->Get(key).ToText();
    }
}

// Derives a number from the id that stays the same from run to run, so a bundle stored earlier is
// found again. Changing the calculation would make the bundles already cached miss.
std::int32_t Media::AssetBundleVersion(std::string_view assetId) {
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int length = 0;
    EVP_Digest(assetId.data(), assetId.size(), digest, &length, EVP_md5(), nullptr);
    // The first four digest bytes are joined lowest first by shifts, which gives the same number
    // on any byte order: 01 02 00 00 becomes 0x201, that is 513.
    const std::uint32_t bits = static_cast<std::uint32_t>(digest[0]) |
                               (static_cast<std::uint32_t>(digest[1]) << 8) |
                               (static_cast<std::uint32_t>(digest[2]) << 16) |
                               (static_cast<std::uint32_t>(digest[3]) << 24);
    // The upper half of the range turns negative, FF FF FF FF into -1, so callers must not expect
    // a positive version.
    return static_cast<std::int32_t>(bits);
}

}  // namespace Vorlin::Services::Medias
