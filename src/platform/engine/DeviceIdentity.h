#pragma once
// The identifier of this device: 32 lower-case hex characters, created once per data folder and
// kept in its "device_id" file.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class DeviceIdentity {
  public:
    // Reads "device_id" in the folder; when it is missing or malformed, creates a new random
    // identifier and writes it (mode 0600, through a temporary file and a rename). When the file
    // cannot be written the error is logged and the new identifier is still returned.
    [[nodiscard]] static std::string LoadOrCreate(const std::filesystem::path& dataFolder);

    // Whether the text is a well-formed identifier.
    [[nodiscard]] static bool IsValid(std::string_view identifier);
};

}  // namespace Engine
