/*
 * Reads files in binary mode, turning file errors into an empty optional, and checks paths purely
 * as text without touching the disk.
 */
#include "platform/engine/FileText.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return contents;
}

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    // Whole components are compared: "a/../b" is refused, while "a..b/c" passes.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
