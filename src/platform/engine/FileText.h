#pragma once
// The whole content of a file, as bytes in a string; and the check of asset paths read below a
// folder.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// None when the path is not a regular file, cannot be opened or fails while it is read.
[[nodiscard]] std::optional<std::string> ReadFileText(const std::filesystem::path& file);

// Whether an asset path is relative and does not climb out of the folder it is read from.
[[nodiscard]] bool IsSafeRelativePath(const std::string& path);

}  // namespace Engine
