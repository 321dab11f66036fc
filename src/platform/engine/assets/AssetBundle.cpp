/*
 * Indexes a folder of files by lower-case names and decodes each file the first time it is asked
 * for. The constructor walks the folder once and fills entries_, from asset name to file, and
 * aliases_, from the other accepted names to an asset name. Lookups go through Resolve, which
 * turns a caller's name into a key of entries_; LoadAsset then reads that file and keeps the
 * object in its entry. A file added to the folder after construction is not found.
 */
#include "platform/engine/assets/AssetBundle.h"

#include <algorithm>
#include <optional>
#include <span>

#include "platform/engine/util/AsciiText.h"
#include "platform/engine/FileText.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/Texture.h"

namespace Engine {
namespace {

// Goes by the extension alone, in either letter case, so "Coin.PNG" counts; the contents are
// judged later by LoadImage.
bool IsImage(const std::filesystem::path& file) {
    const std::string extension = AsciiLower(file.extension().string());
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

// A path that names a plain file is refused like a missing one. Key is private to the class, so
// outside code gets its bundles from here.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Debug::LogError("Unable to open asset bundle " + folder.string() + ": no such folder");
        return nullptr;
    }
    return std::make_shared<AssetBundle>(Key{}, folder);
}

AssetBundle::AssetBundle(Key, const std::filesystem::path& folder) {
    SetName(folder.filename().string());
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code overloads make a failed step end the loop instead of throwing; files found
    // before it are still indexed below.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        Debug::LogError("Asset bundle " + folder.string() +
                        " could not be read completely: " + error.message());
    }
    // Directory iteration has no specified order. Sorting decides which file wins a shared name,
    // since try_emplace below keeps the first.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // For "icons/Coin.PNG" the file name is "icons/coin.png", the asset name "icons/coin" and
        // the short name "coin".
        const std::filesystem::path relative = file.lexically_relative(folder);
        const std::string fileName = AsciiLower(relative.generic_string());
        std::filesystem::path stem = relative;
        stem.replace_extension();
        const std::string assetName = AsciiLower(stem.generic_string());
        // Two files of one name but different extensions: the first in order answers the name.
        entries_.try_emplace(assetName, Entry{file, nullptr});
        aliases_.try_emplace(fileName, assetName);
        aliases_.try_emplace(AsciiLower(relative.stem().string()), assetName);
    }
}

// Asset names are tried before aliases, so a top-level "coin" wins over the short name of
// "icons/coin". The result points into the maps, which only the constructor changes, so it lasts
// as long as the bundle.
const std::string* AssetBundle::Resolve(std::string_view assetName) const {
    const std::string lower = AsciiLower(assetName);
    if (auto entry = entries_.find(lower); entry != entries_.end()) {
        return &entry->first;
    }
    if (auto alias = aliases_.find(lower); alias != aliases_.end()) {
        return &alias->second;
    }
    return nullptr;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return Resolve(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [assetName, entry] : entries_) {
        names.push_back(assetName);
    }
    return names;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view assetName) {
    const std::string* key = Resolve(assetName);
    if (key == nullptr) {
        return nullptr;
    }
    // This find cannot miss: the constructor puts an asset name in entries_ before any alias
    // refers to it.
    Entry& entry = entries_.find(*key)->second;
    if (entry.loaded) {
        return entry.loaded;
    }
    // The failure paths leave entry.loaded null, so a later call tries the file again.
    const auto contents = ReadFileText(entry.file);
    if (!contents) {
        Debug::LogError("Asset bundle " + name() + ": cannot read " + entry.file.string());
        return nullptr;
    }
    const std::string shortName = entry.file.stem().string();
    if (IsImage(entry.file)) {
        auto texture = std::make_shared<Texture2D>(2, 2);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents->data());
        if (!texture->LoadImage(std::span<const std::uint8_t>(bytes, contents->size()))) {
            Debug::LogError("Asset bundle " + name() + ": " + entry.file.string() +
                            " is not a valid image");
            return nullptr;
        }
        texture->SetName(shortName);
        entry.loaded = std::move(texture);
    } else {
        entry.loaded = std::make_shared<TextAsset>(shortName, *contents);
    }
    return entry.loaded;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName) {
    auto request = std::make_shared<AssetBundleRequest>();
    // The asset is stored before Complete is called, so a finished request already holds its
    // result. An empty string marks success.
    request->asset_ = LoadAsset(assetName);
    request->Complete(request->asset_
                          ? std::string()
                          : "Asset '" + std::string(assetName) + "' not loaded from " + name());
    return request;
}

}  // namespace Engine
