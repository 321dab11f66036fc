#pragma once
// Encryption: the signatures that prove a backend request comes from the game and that a value
// in it was not changed ("signature" of signed routes, "amountKey", "scoreKey"). The text is
// enciphered with AES-256-CBC and PKCS#7 padding under the signature key, with an
// initialisation vector derived from the request's time stamp, and sent as Base64 beside that
// time stamp; the server holds the same key and digit table and recomputes it.
//
// Settings. The key (exactly 32 bytes) and the digit table (ten upper-case ASCII letters: the
// letters of the digits 1 to 9, then the letter of 0 and of any non-digit) are shared with the
// server and never stored in the repository. Init() reads them, the first source that has them:
//   1. the environment variables VORLIN_SIGNATURE_KEY and VORLIN_SIGNATURE_DIGITS;
//   2. the file "signature_settings.json" in the data folder:
//        {"key": "<32 characters>", "digits": "<10 letters>"}
// There is no default: without settings, or with settings that are refused (a key that is not
// exactly 32 bytes, a table that is not ten upper-case letters), Init() logs a clear error and
// every Encrypt throws. Neither value is ever logged. Init() runs at the first signature when
// nobody called it; tests call Configure() with their own values. Reset() (also run by
// ResetServiceState) forgets them.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vorlin::Services::DevTools {

// A signature that cannot be made: no usable settings, or a time stamp too short for an
// initialisation vector.
class EncryptionException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Encryption {
  public:
    static constexpr const char* KeyVariable = "VORLIN_SIGNATURE_KEY";
    static constexpr const char* DigitsVariable = "VORLIN_SIGNATURE_DIGITS";
    static constexpr const char* SettingsFileName = "signature_settings.json";
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t DigitTableSize = 10;

    Encryption() = delete;

    // The Base64 signature of the text's UTF-8 bytes for the time stamp (milliseconds since
    // 1970, truncated to a whole number). Throws EncryptionException without usable settings
    // or for a time stamp of fewer than 8 digits.
    [[nodiscard]] static std::string Encrypt(std::string_view text, double timestamp);
    // Encrypt of the score's decimal text.
    [[nodiscard]] static std::string Encrypt(std::int32_t score, double timestamp);
    // Whether the signature is exactly what Encrypt gives; false when none can be made.
    [[nodiscard]] static bool CheckEncryption(std::string_view text,
                                              std::string_view encryptedString, double timestamp);
    [[nodiscard]] static bool CheckEncryption(std::int32_t score, std::string_view encryptedString,
                                              double timestamp);

    // The 16-letter initialisation vector of a time stamp (0: now): its last 8 digits as table
    // letters, written twice; empty for a time stamp of fewer than 8 characters.
    [[nodiscard]] static std::string GetIV(std::int64_t timestamp);
    // The table letter of a digit: 1 to 9 their own, anything else the letter of 0.
    [[nodiscard]] static char GetCharFromInt(int i);
    // Milliseconds since 1970-01-01 UTC, as the data cache gives them.
    [[nodiscard]] static double GetTimeStamp();

    // Reads the settings (see above); returns whether they were accepted. Logs a clear error
    // (never the values) when they are missing or refused.
    static bool Init();
    static bool Init(const std::filesystem::path& dataFolder);
    // Takes the values directly. Throws std::invalid_argument (naming what is wrong, not the
    // value) and keeps no settings when either is refused.
    static void Configure(std::string_view key, std::string_view digitTable);
    // Whether usable settings are in place.
    [[nodiscard]] static bool IsConfigured();
    // Back to the start-up state: no settings, Init() not run. For tests.
    static void Reset();
};

}  // namespace Vorlin::Services::DevTools
