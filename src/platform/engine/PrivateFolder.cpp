/*
 * Makes a folder and, if this call created it, limits it to its owner.
 */
#include "platform/engine/PrivateFolder.h"

namespace Engine {

bool CreatePrivateFolder(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    const bool made = std::filesystem::create_directories(folder, error);
    if (error) {
        return false;
    }
    // False without an error means the folder already existed, so its permissions stay.
    if (made) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    return !error;
}

}  // namespace Engine
