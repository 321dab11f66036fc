/*
 * Keeps bundles on disk under folder()/name/version and opens them through AssetBundle. Names pass
 * IsSafeRelativePath before a path is built from them; Load relies on IsCached for that. Store
 * fills a ".part" folder beside the final one and renames it when the write succeeded.
 */
#include "platform/engine/assets/BundleCache.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/engine/Application.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

// Expects a name that was already checked. "promo" with version 3 gives "BundleCache/promo/3"
// under the data folder.
fs::path VersionFolder(std::string_view name, std::int32_t version) {
    return BundleCache::folder() / fs::path(std::string(name)) / std::to_string(version);
}

}  // namespace

bool BundleCache::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.starts_with('/') || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    // Only whole segments are compared: "a/../b" is refused, "a..b" passes. At the last segment
    // find gives npos, min turns it into the size, and start then lands past the end and stops the
    // loop.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == ".." || segment == ".") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool BundleCache::ready() {
    return Application::isPlaying();
}

fs::path BundleCache::folder() {
    return Application::persistentDataPath() / "BundleCache";
}

bool BundleCache::IsCached(std::string_view name, std::int32_t version) {
    std::error_code error;
    return IsSafeRelativePath(name) && fs::is_directory(VersionFolder(name, version), error);
}

bool BundleCache::Store(std::string_view name, std::int32_t version, std::string_view fileName,
                        std::span<const std::uint8_t> bytes) {
    if (!IsSafeRelativePath(name) || !IsSafeRelativePath(fileName)) {
        return false;
    }
    const fs::path target = VersionFolder(name, version);
    fs::path partial = target;
    partial += ".part";
    std::error_code error;
    // Files left by an interrupted store would otherwise be renamed into place with the new one.
    fs::remove_all(partial, error);
    const fs::path file = partial / fs::path(std::string(fileName));
    // The file name may contain folders, so its parent is created, which also creates the partial
    // folder.
    fs::create_directories(file.parent_path(), error);
    bool written = !error;
    if (written) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing first makes a failed write of buffered bytes count. A file that did not open
        // also ends up false here, and the block closes the stream before the rename.
        written = static_cast<bool>(out.flush());
    }
    if (written) {
        // A rename onto a folder that still holds files fails, so the old version goes first.
        fs::remove_all(target, error);
        fs::rename(partial, target, error);
        written = !error;
    }
    if (!written) {
        fs::remove_all(partial, error);
    }
    return written;
}

std::shared_ptr<AssetBundle> BundleCache::Load(std::string_view name, std::int32_t version) {
    if (!IsCached(name, version)) {
        return nullptr;
    }
    return AssetBundle::LoadFromFile(VersionFolder(name, version));
}

void BundleCache::ClearAllCachedVersions(std::string_view name) {
    if (!IsSafeRelativePath(name)) {
        return;
    }
    std::error_code error;
    fs::remove_all(folder() / fs::path(std::string(name)), error);
}

}  // namespace Engine
