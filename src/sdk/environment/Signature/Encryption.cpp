/*
 * Signs a text by enciphering it with AES-256-CBC and giving the result as Base64; a check repeats
 * the enciphering and compares. The key and a ten-letter digit table come from two environment
 * variables, a settings file or Configure, and sit in one state object behind a mutex. The first
 * signature reads them if no Init or Configure has run, and the outcome, good or bad, stays until
 * one of those or Reset runs. The initialisation vector is made from the time stamp, so signer and
 * checker need the same stamp, key and table.
 */
#include "sdk/environment/Signature/Encryption.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/util/Base64.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools {

namespace {

constexpr const char* kLogTag = "Signature";

// The settings in use. The key is wiped from memory when replaced or reset.
// Every copy of the key wipes its bytes when it goes, however it goes (exceptions included).
struct Settings {
    Settings(std::string keyText, std::string digitTable)
        : key(std::move(keyText)), digits(std::move(digitTable)) {}
    Settings(const Settings&) = default;
    Settings(Settings&&) noexcept = default;
    // The old key's buffer ends in `other`, which wipes it.
    Settings& operator=(Settings other) noexcept {
        key.swap(other.key);
        digits.swap(other.digits);
        return *this;
    }
    ~Settings() { OPENSSL_cleanse(key.data(), key.size()); }

    std::string key;
    std::string digits;
};

// The functions below that take a SignatureState& expect the caller to hold the mutex. It is not
// recursive, so they must not call Init, Configure, IsConfigured or Reset.
struct SignatureState {
    std::mutex mutex;
    // True after the first attempt to get settings, even a refused one, so a bad configuration is
    // reported from memory and not read again for each signature.
    bool initialised = false;
    std::optional<Settings> settings;
    // Why there are no settings, for the error of every signature asked for.
    std::string refusal = "the request signature is not configured";
};

SignatureState& State() {
    return Tools::ProcessState<SignatureState, &Encryption::Reset>::Get();
}

// What is wrong with the values, without quoting them; empty when they are fine.
std::string Problem(std::string_view key, std::string_view digits) {
    // The cipher reads 32 key bytes from a bare pointer, so a shorter key must never get past this
    // test.
    if (key.size() != Encryption::KeySize) {
        return "the signature key must be exactly 32 bytes (it has " + std::to_string(key.size()) +
               ")";
    }
    if (digits.size() != Encryption::DigitTableSize) {
        return "the digit table must be ten upper-case letters (it has " +
               std::to_string(digits.size()) + " characters)";
    }
    for (const char c : digits) {
        if (c < 'A' || c > 'Z') {
            return "the digit table must be ten upper-case letters";
        }
    }
    return {};
}

// Takes the values when they are fine; else keeps none and remembers why. Caller holds the lock.
bool Accept(SignatureState& state, std::string_view source, std::string_view key,
            std::string_view digits) {
    state.settings.reset();
    state.initialised = true;
    if (const auto problem = Problem(key, digits); !problem.empty()) {
        state.refusal =
            "request signature settings refused (" + std::string(source) + "): " + problem;
        Tools::ShellLog::LogError(kLogTag, state.refusal);
        return false;
    }
    state.settings = Settings{std::string(key), std::string(digits)};
    return true;
}

// For failures that come before there are two values to test. Like Accept, it drops earlier
// settings, logs the reason and keeps it for the exception that CurrentSettings throws.
bool Refuse(SignatureState& state, std::string reason) {
    state.settings.reset();
    state.initialised = true;
    state.refusal = std::move(reason);
    Tools::ShellLog::LogError(kLogTag, state.refusal);
    return false;
}

bool InitFrom(SignatureState& state, const std::optional<std::filesystem::path>& dataFolder) {
    const char* key = std::getenv(Encryption::KeyVariable);
    const char* digits = std::getenv(Encryption::DigitsVariable);
    // The environment wins as a pair, and one variable alone is refused rather than filled up from
    // the file. A variable that is set but empty counts as set: an empty key then fails with 0
    // bytes and the file is not tried.
    if (key != nullptr || digits != nullptr) {
        if (key == nullptr || digits == nullptr) {
            return Refuse(state, std::string("request signature settings refused: set both ") +
                                     Encryption::KeyVariable + " and " +
                                     Encryption::DigitsVariable);
        }
        return Accept(state, "environment", key, digits);
    }
    if (!dataFolder) {
        return Refuse(state, "the request signature is not configured (no data folder)");
    }
    const auto file = *dataFolder / Encryption::SettingsFileName;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return Refuse(state, "the request signature is not configured: set " +
                                 std::string(Encryption::KeyVariable) + " and " +
                                 Encryption::DigitsVariable + ", or write " + file.string());
    }
    // Like any reader of a private key: a file other users may read (or change) is not used.
    const auto permissions = std::filesystem::status(file, ignored).permissions();
    // Covers the six permission bits of group and others: mode 0640 has one of them and is
    // refused, 0600 has none.
    constexpr auto kShared = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    if (!ignored && (permissions & kShared) != std::filesystem::perms::none) {
        return Refuse(state, "request signature settings refused: " + file.string() +
                                 " is accessible by other users; make it private (chmod 600)");
    }
    std::ifstream in(file, std::ios::binary);
    // The parser's own messages may quote the file's bytes, so they are not passed on.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return Refuse(state, "request signature settings refused: " + file.string() +
                                 " is not a JSON object");
    }
    const auto key_ = document.find("key");
    const auto digits_ = document.find("digits");
    if (key_ == document.end() || !key_->is_string() || digits_ == document.end() ||
        !digits_->is_string()) {
        return Refuse(state, "request signature settings refused: " + file.string() +
                                 " needs the texts \"key\" and \"digits\"");
    }
    auto keyText = key_->get<std::string>();
    const bool accepted = Accept(state, file.string(), keyText, digits_->get<std::string>());
    OPENSSL_cleanse(keyText.data(), keyText.size());
    return accepted;
}

// The engine's data folder; none without a running engine.
std::optional<std::filesystem::path> DataFolder() {
    try {
        return Engine::Application::persistentDataPath();
    } catch (...) {
        return std::nullopt;
    }
}

// The settings for one signature, reading them first when nobody did. Throws when there are none.
Settings CurrentSettings() {
    SignatureState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.initialised) {
        InitFrom(state, DataFolder());
    }
    if (!state.settings) {
        throw EncryptionException(state.refusal);
    }
    // A copy, so the enciphering runs without the lock and a Configure in between cannot mix one
    // key with another table.
    return *state.settings;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::int64_t WholeMilliseconds(double timestamp) {
    // Beyond ±2^63 (or not a number) there is no whole number to take the digits of.
    if (!std::isfinite(timestamp) || std::fabs(timestamp) >= 9.2e18) {
        throw EncryptionException("the time stamp is not a whole number of milliseconds");
    }
    // The fraction is cut off, not rounded: 1700000000123.9 gives 1700000000123.
    return static_cast<std::int64_t>(timestamp);
}

// The table letter of a digit: 1 to 9 their own, anything else the letter of 0.
char Letter(const std::string& digits, int digit) {
    return digit >= 1 && digit <= 9 ? digits[static_cast<std::size_t>(digit - 1)] : digits[9];
}

std::string IVFrom(std::int64_t timestamp, const std::string& digits) {
    if (timestamp == 0) {
        timestamp = static_cast<std::int64_t>(Encryption::GetTimeStamp());
    }
    const std::string text = std::to_string(timestamp);
    // The empty text tells the caller that there are too few digits; Encipher turns it into an
    // exception, GetIV passes it on.
    if (text.size() < 8) {
        return {};
    }
    std::string iv;
    iv.reserve(16);
    // The last eight digits are turned into letters, then doubled to the 16 bytes of one AES
    // block. With the table ABCDEFGHIJ, 1700000000123 ends in 00000123, which gives JJJJJABC and
    // so JJJJJABCJJJJJABC.
    for (std::size_t i = text.size() - 8; i < text.size(); ++i) {
        iv.push_back(Letter(digits, text[i] - '0'));
    }
    return iv + iv;
}

std::string Encipher(std::string_view text, double timestamp) {
    Settings settings = CurrentSettings();
    const std::string iv = IVFrom(WholeMilliseconds(timestamp), settings.digits);
    std::vector<unsigned char> cipher;
    std::string error;
    // OpenSSL takes the vector as a bare pointer and reads 16 bytes from it, so an empty one has
    // to be stopped here.
    if (iv.size() != 16) {
        error = "the time stamp has fewer than 8 digits: no initialisation vector";
    } else {
        const std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
        // CBC padding adds 1 to 16 bytes to reach a multiple of 16: 5 bytes become 16, and 16
        // become 32. The text's size plus 16 is therefore always enough.
        cipher.resize(text.size() + 16);
        int written = 0;
        int last = 0;
        // The order is fixed: Init sets cipher, key and vector, Update writes the whole blocks and
        // their length, and Final puts the padded last block right after them. The chain stops at
        // the first step that fails.
        if (!context ||
            EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                               reinterpret_cast<const unsigned char*>(settings.key.data()),
                               reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
            EVP_EncryptUpdate(context.get(), cipher.data(), &written,
                              reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<int>(text.size())) != 1 ||
            EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &last) != 1) {
            error = "the cipher failed";
        } else {
            cipher.resize(static_cast<std::size_t>(written + last));
        }
    }
    if (!error.empty()) {
        throw EncryptionException(error);
    }
    return Engine::Base64Encode(cipher);
}

}  // namespace

std::string Encryption::Encrypt(std::string_view text, double timestamp) {
    // OpenSSL counts in int. Leaving room for 16 bytes of padding keeps both the cast of the size
    // and written + last within its range.
    if (text.size() > static_cast<std::size_t>(INT32_MAX) - 16) {
        throw EncryptionException("the text is too long to sign");
    }
    return Encipher(text, timestamp);
}

std::string Encryption::Encrypt(std::int32_t score, double timestamp) {
    // Signs the decimal digits, so the score 1500 is treated exactly like the text "1500".
    return Encrypt(std::to_string(score), timestamp);
}

bool Encryption::CheckEncryption(std::string_view text, std::string_view encryptedString,
                                 double timestamp) {
    try {
        return Encrypt(text, timestamp) == encryptedString;
    } catch (const EncryptionException&) {
        // Missing settings or an unusable time stamp count as no match, so false does not always
        // mean a wrong signature.
        return false;
    }
}

bool Encryption::CheckEncryption(std::int32_t score, std::string_view encryptedString,
                                 double timestamp) {
    return CheckEncryption(std::to_string(score), encryptedString, timestamp);
}

std::string Encryption::GetIV(std::int64_t timestamp) {
    return IVFrom(timestamp, CurrentSettings().digits);
}

char Encryption::GetCharFromInt(int i) {
    return Letter(CurrentSettings().digits, i);
}

double Encryption::GetTimeStamp() {
    return Cache::DataCache::GetTimeStamp();
}

bool Encryption::Init() {
    const std::optional<std::filesystem::path> folder = DataFolder();
    SignatureState& state = State();
    std::lock_guard lock(state.mutex);
    return InitFrom(state, folder);
}

bool Encryption::Init(const std::filesystem::path& dataFolder) {
    SignatureState& state = State();
    std::lock_guard lock(state.mutex);
    return InitFrom(state, dataFolder);
}

void Encryption::Configure(std::string_view key, std::string_view digitTable) {
    SignatureState& state = State();
    std::lock_guard lock(state.mutex);
    // Cleared before the test: when the values are refused, the earlier settings are gone too, and
    // later signatures fail with this refusal. Unlike Init, this throws and logs nothing.
    state.settings.reset();
    state.initialised = true;
    if (const auto problem = Problem(key, digitTable); !problem.empty()) {
        state.refusal = "request signature settings refused: " + problem;
        throw std::invalid_argument(state.refusal);
    }
    state.settings = Settings{std::string(key), std::string(digitTable)};
}

bool Encryption::IsConfigured() {
    SignatureState& state = State();
    std::lock_guard lock(state.mutex);
    // Does not trigger a read, so it stays false until a signature, Init or Configure has brought
    // settings in, even when a usable file exists.
    return state.settings.has_value();
}

void Encryption::Reset() {
    SignatureState& state = State();
    std::lock_guard lock(state.mutex);
    state.settings.reset();
    // Makes the next signature read the environment or the file again.
    state.initialised = false;
    state.refusal = "the request signature is not configured";
}

}  // namespace Vorlin::Services::DevTools
