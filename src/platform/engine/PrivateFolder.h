#pragma once
// The player's data folder holds saves, identifiers and keys: when the program makes it, only its
// owner may enter it, whatever the umask. A folder that already exists keeps its permissions.
#include <filesystem>
#include <system_error>

namespace Engine {

// Creates the folder (and any missing parents) unless it exists; a folder made here is 0700.
// False with the error set when the folder cannot be made or restricted.
bool CreatePrivateFolder(const std::filesystem::path& folder, std::error_code& error);

}  // namespace Engine
