#pragma once
// The engine's versioned download cache of asset bundles: one folder per bundle name and
// version under the data folder ("BundleCache/<name>/<version>/"), holding the bundle's files.
// A downloaded bundle is stored whole or not at all (written beside its place, then renamed).
//
//   if (!Engine::BundleCache::IsCached(name, version)) {
//       Engine::BundleCache::Store(name, version, "banner.png", bytes);
//   }
//   auto bundle = Engine::BundleCache::Load(name, version);
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/assets/AssetBundle.h"

namespace Engine {

class BundleCache {
  public:
    BundleCache() = delete;

    // Whether the cache can be used: a runtime is playing (it gives the data folder).
    [[nodiscard]] static bool ready();
    [[nodiscard]] static std::filesystem::path folder();

    // Names and file names are relative paths without "..", backslashes or NUL; false for
    // any other (and nothing is touched).
    [[nodiscard]] static bool IsCached(std::string_view name, std::int32_t version);
    // Stores one file as the bundle's content; false (and nothing left behind) when the name or
    // file name is refused or the files cannot be written.
    static bool Store(std::string_view name, std::int32_t version, std::string_view fileName,
                      std::span<const std::uint8_t> bytes);
    // Null when that version is not cached.
    [[nodiscard]] static std::shared_ptr<AssetBundle> Load(std::string_view name,
                                                           std::int32_t version);
    // Removes every cached version of the name.
    static void ClearAllCachedVersions(std::string_view name);

    // Whether a relative path is acceptable (see above).
    [[nodiscard]] static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace Engine
