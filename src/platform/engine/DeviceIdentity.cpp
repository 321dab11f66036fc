/*
 * Gives a data folder a lasting random identifier of 32 lowercase hex digits. LoadOrCreate returns
 * a valid stored value unchanged; otherwise it draws 16 random bytes, makes sure the folder exists
 * and saves the text through a temporary file and a rename. A failed save is logged and the new
 * identifier is still returned, but a failing random generator throws out to the caller.
 */
#include "platform/engine/DeviceIdentity.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/PrivateFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "device_id";
constexpr std::size_t kBytes = 16;
// Anything longer than an identifier plus a line break is not one; do not read it all.
constexpr std::size_t kReadLimit = 64;

// Each byte becomes two digits, high half first: 0x3f gives "3f", so 16 bytes give 32 characters.
// A request above the 32-byte buffer throws before anything is written to it.
std::string RandomHex(std::size_t bytes) {
    std::array<unsigned char, 32> buffer{};
    if (bytes > buffer.size() || RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("DeviceIdentity: the random generator failed");
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        text += digits[buffer[i] >> 4];
        text += digits[buffer[i] & 0x0f];
    }
    return text;
}

// The identifier in the file, or empty when the file is missing or holds something else.
std::string ReadIdentifier(const fs::path& file, bool& present) {
    std::ifstream in(file, std::ios::binary);
    // A file that exists but cannot be opened also counts as not present, so LoadOrCreate gives no
    // replacement warning for it.
    present = static_cast<bool>(in);
    if (!in) {
        return {};
    }
    std::string text(kReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was really read. A longer file still leaves at least 62 characters after the
    // line break is removed, so it fails IsValid even if its first 32 are good digits.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A line break left by an editor is tolerated.
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    return DeviceIdentity::IsValid(text) ? text : std::string();
}

void WriteIdentifier(const fs::path& folder, const std::string& identifier) {
    const fs::path target = folder / kFileName;
    // The random suffix keeps concurrent writers apart, and staying in the target folder lets
    // rename replace the file in one step.
    const fs::path temporary = folder / (std::string(kFileName) + "." + RandomHex(8) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create " + temporary.string());
    }
    // The umask may only narrow the mode, but make it exact.
    (void)::fchmod(fd, 0600);
    std::string_view rest = identifier;
    int error = 0;
    // write may take only part of the text, so the loop drops what was taken and continues; EINTR
    // retries the same remainder.
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved at once, because the later close and unlink calls may change errno.
            error = errno;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // Flushed before the rename, so that a crash does not leave the final name on unwritten
    // content.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    ::close(fd);
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot write " + target.string());
    }
}

}  // namespace

bool DeviceIdentity::IsValid(std::string_view identifier) {
    if (identifier.size() != kBytes * 2) {
        return false;
    }
    for (const char c : identifier) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string DeviceIdentity::LoadOrCreate(const std::filesystem::path& dataFolder) {
    const fs::path file = dataFolder / kFileName;
    bool present = false;
    std::string identifier = ReadIdentifier(file, present);
    if (!identifier.empty()) {
        return identifier;
    }
    if (present) {
        Debug::LogWarning("DeviceIdentity: " + file.string() +
                          " does not hold a device identifier; it is replaced by a new one");
    }
    // Drawn outside the try block, so there is always an identifier to return when saving fails.
    identifier = RandomHex(kBytes);
    try {
        std::error_code folderError;
        if (!CreatePrivateFolder(dataFolder, folderError)) {
            throw std::system_error(folderError, "cannot create " + dataFolder.string());
        }
        WriteIdentifier(dataFolder, identifier);
    } catch (const std::system_error& error) {
        Debug::LogError(std::string("DeviceIdentity: ") + error.what() +
                        "; the new identifier lasts for this run only");
    }
    return identifier;
}

}  // namespace Engine
