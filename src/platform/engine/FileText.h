#pragma once
// The whole content of a file, as bytes in a string.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// None when the path is not a regular file, cannot be opened or fails while it is read.
[[nodiscard]] std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace Engine
