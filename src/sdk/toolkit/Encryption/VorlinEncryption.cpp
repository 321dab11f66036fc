#include "sdk/toolkit/Encryption/VorlinEncryption.h"

#include <mcrypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/util/Base64.h"
#include "platform/engine/util/Utf8.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Shell::Tools::Encryption {

namespace {

// Holds the process-wide pass phrase source and the locks behind a salted, padded text encryption.
// Encrypt and Decrypt both begin with PassPhrase, which reads and checks the phrase, then derive a
// key from it and the salt and run BlockCipher over whole blocks. Encrypt puts salt and vector in
// front of its output, and Decrypt cuts them off again by their fixed sizes. Errors go through
// Fail, which logs and throws, so cleanup rests on destructors.
struct EncryptionState {
    // Guards source and description; the cipher has its own lock, so setting a source does not
    // wait for an encryption.
    std::mutex mutex;
    // The cipher library's module loading is not known to be thread-safe: one cipher at a time.
    std::mutex cipherMutex;
    VorlinEncryption::PassPhraseSource source;
    std::string description;
};

EncryptionState& State() {
    return Vorlin::Tools::ProcessState<EncryptionState, &VorlinEncryption::Reset>::Get();
}

// Wipes its bytes when it goes, however it goes.
class Secret {
  public:
    explicit Secret(std::string text) : text_(std::move(text)) {}
    Secret(Secret&& other) noexcept : text_(std::move(other.text_)) {
        OPENSSL_cleanse(other.text_.data(), other.text_.size());
        other.text_.clear();
    }
    // With copying ruled out, one Secret at a time owns a phrase.
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    Secret& operator=(Secret&&) = delete;
    ~Secret() { OPENSSL_cleanse(text_.data(), text_.size()); }
    [[nodiscard]] const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Holds a reference, so it must be declared after its key: it is then destroyed first, while the
// key still exists, also when an exception leaves the scope.
struct KeyWiper {
    VorlinEncryption::Key& key;
    ~KeyWiper() { OPENSSL_cleanse(key.data(), key.size()); }
};

// Never returns, so callers may go on to use a value they have just checked, as PassPhrase does
// with its optional.
[[noreturn]] void Fail(const std::string& message) {
    const VorlinEncryptionError error("VorlinEncryption: " + message);
    Vorlin::Tools::ShellLog::LogError(error);
    throw error;
}

// The configured pass phrase, checked; fails (logged) when there is none or it is malformed.
Secret PassPhrase() {
    VorlinEncryption::PassPhraseSource source;
    std::string description;
    {
        // Copies both under the lock and calls the source after releasing it. The source may then
        // be slow, or install another source, without blocking on this mutex.
        auto& state = State();
        const std::lock_guard lock(state.mutex);
        source = state.source;
        description = state.description;
    }
    std::optional<std::string> value;
    if (source) {
        value = source();
    }
    // No source, no value and an empty value are treated alike; the description tells the reader
    // where the phrase was looked for.
    if (!value || value->empty()) {
        Fail("no pass phrase is configured: " +
             (description.empty() ? std::string("the application sets none") : description));
    }
    Secret phrase(std::move(*value));
    // The message gives the length only, never the phrase.
    if (phrase.text().size() != VorlinEncryption::PassPhraseLength) {
        Fail("the pass phrase must be 32 printable ASCII characters (it has " +
             std::to_string(phrase.text().size()) + ")");
    }
    for (const char c : phrase.text()) {
        // Accepts space to tilde. Where char is signed, bytes above 0x7F are negative and fail the
        // first test; where it is unsigned, they fail the second.
        if (c < 0x20 || c > 0x7E) {
            Fail("the pass phrase must be 32 printable ASCII characters");
        }
    }
    return phrase;
}

// Steps from character to character; a decoded length of 0 marks a malformed sequence and also
// could not advance the loop. Empty text passes.
bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Engine::DecodeUtf8(text, at).second;
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// Rijndael with 256-bit blocks in CBC mode, set up with a key and a vector.
class BlockCipher {
  public:
    BlockCipher(VorlinEncryption::Key& key, std::span<const std::uint8_t> vector)
        : module_(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                     const_cast<char*>("cbc"), nullptr)) {
        // The library reports failure with its own marker value rather than null, so it is turned
        // into null, which the destructor tests for.
        if (module_ == MCRYPT_FAILED) {
            module_ = nullptr;
            Fail("the 256-bit-block Rijndael cipher is not available");
        }
        // The library takes the vector as writable memory; it copies it.
        std::vector<std::uint8_t> iv(vector.begin(), vector.end());
        if (mcrypt_generic_init(module_, key.data(), static_cast<int>(key.size()), iv.data()) < 0) {
            // The destructor does not run for an object whose constructor throws, so the module
            // has to be closed by hand before Fail.
            mcrypt_module_close(module_);
            module_ = nullptr;
            Fail("the cipher cannot be set up");
        }
    }
    BlockCipher(const BlockCipher&) = delete;
    BlockCipher& operator=(const BlockCipher&) = delete;
    ~BlockCipher() {
        if (module_ != nullptr) {
            // Deinitialising comes first, because closing gives up the handle it works on.
            mcrypt_generic_deinit(module_);
            mcrypt_module_close(module_);
        }
    }

    // In place; blocks.size() is a whole number of blocks.
    void Encrypt(std::vector<std::uint8_t>& blocks) {
        if (!blocks.empty() &&
            mcrypt_generic(module_, blocks.data(), static_cast<int>(blocks.size())) != 0) {
            Fail("the text cannot be encrypted");
        }
    }
    void Decrypt(std::vector<std::uint8_t>& blocks) {
        if (!blocks.empty() &&
            mdecrypt_generic(module_, blocks.data(), static_cast<int>(blocks.size())) != 0) {
            Fail("the text cannot be decrypted");
        }
    }

  private:
    MCRYPT module_;
};

}  // namespace

// Replaces both values under one lock, so that PassPhrase cannot pair a new source with an old
// description.
void VorlinEncryption::SetPassPhraseSource(PassPhraseSource source, std::string description) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.source = std::move(source);
    state.description = std::move(description);
}

void VorlinEncryption::Reset() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.source = nullptr;
    state.description.clear();
}

VorlinEncryption::Key VorlinEncryption::DeriveKey(std::string_view passPhrase,
                                                  std::span<const std::uint8_t> salt) {
    Key key{};
    // OpenSSL returns 1 on success. The same phrase and salt give the same key, which is how
    // Decrypt gets back the key Encrypt used.
    if (PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), DerivationIterations,
                               static_cast<int>(key.size()), key.data()) != 1) {
        Fail("the key cannot be derived");
    }
    return key;
}

std::string VorlinEncryption::Encrypt(std::string_view plainText) {
    // Read before the text is looked at, so a missing phrase is the error reported even when the
    // text is malformed too.
    const Secret phrase = PassPhrase();
    if (!IsUtf8(plainText)) {
        Fail("the text to encrypt is not UTF-8");
    }
    std::vector<std::uint8_t> salt(SaltSize);
    std::vector<std::uint8_t> vector(VectorSize);
    // Without this check a failed call would leave the zero-filled buffers in use as salt or
    // vector.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
        RAND_bytes(vector.data(), static_cast<int>(vector.size())) != 1) {
        Fail("the random source gave no salt or vector");
    }
    Key key = DeriveKey(phrase.text(), salt);
    const KeyWiper wiper{key};

    // PKCS#7: 1 to 32 bytes, each holding the count; a whole block for a text of whole blocks.
    std::vector<std::uint8_t> blocks(plainText.begin(), plainText.end());
    // 5 bytes get 27 bytes of value 27, making 32; 32 bytes get 32 more, making 64. Since padding
    // is never absent, Decrypt can always read its length from the last byte.
    const std::size_t padding = BlockSize - blocks.size() % BlockSize;
    blocks.insert(blocks.end(), padding, static_cast<std::uint8_t>(padding));
    {
        const std::lock_guard lock(State().cipherMutex);
        // The temporary cipher is opened, used and closed within this statement, all while the
        // lock is held.
        BlockCipher(key, vector).Encrypt(blocks);
    }

    std::vector<std::uint8_t> stored;
    // Decrypt relies on this order and these sizes. A 5-byte text is stored as 32 + 32 + 32 = 96
    // bytes, or 128 Base64 characters.
    stored.reserve(SaltSize + VectorSize + blocks.size());
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), vector.begin(), vector.end());
    stored.insert(stored.end(), blocks.begin(), blocks.end());
    return Engine::Base64Encode(stored);
}

std::string VorlinEncryption::Decrypt(std::string_view cipherText) {
    const Secret phrase = PassPhrase();
    const auto stored = Engine::Base64Decode(cipherText);
    if (!stored) {
        Fail("the cipher text is not Base64");
    }
    // Must precede the next check, whose unsigned subtraction would wrap on a shorter input. It
    // also ensures at least one block, so that blocks.back() exists below.
    if (stored->size() < SaltSize + VectorSize + BlockSize) {
        Fail("the cipher text is too short (" + std::to_string(stored->size()) +
             " bytes; salt, vector and one block take 96)");
    }
    // 100 stored bytes leave 36 encrypted ones, 4 more than a block, and are refused.
    if ((stored->size() - SaltSize - VectorSize) % BlockSize != 0) {
        Fail("the cipher text is damaged (its encrypted part is not whole blocks)");
    }
    // A view into stored, which has to outlive it.
    const std::span<const std::uint8_t> bytes(*stored);
    Key key = DeriveKey(phrase.text(), bytes.first(SaltSize));
    const KeyWiper wiper{key};
    std::vector<std::uint8_t> blocks(stored->begin() + SaltSize + VectorSize, stored->end());
    {
        const std::lock_guard lock(State().cipherMutex);
        BlockCipher(key, bytes.subspan(SaltSize, VectorSize)).Decrypt(blocks);
    }

    const std::size_t padding = blocks.back();
    // The range check keeps the loop inside the last block. A final byte of 3 requires the last
    // three bytes all to be 3; 0 or 33 is rejected at once.
    bool padded = padding >= 1 && padding <= BlockSize;
    for (std::size_t i = 0; padded && i < padding; ++i) {
        padded = blocks[blocks.size() - 1 - i] == padding;
    }
    std::string text;
    if (padded) {
        text.assign(blocks.begin(), blocks.end() - static_cast<std::ptrdiff_t>(padding));
    }
    // The blocks now hold the decrypted text, so they are wiped before the outcome is judged, on
    // success as on failure.
    OPENSSL_cleanse(blocks.data(), blocks.size());
    // A wrong key can produce valid padding by chance, so the text must also be UTF-8. Both cases
    // give the same message.
    if (!padded || !IsUtf8(text)) {
        OPENSSL_cleanse(text.data(), text.size());
        Fail("the cipher text is damaged or was made under another pass phrase");
    }
    return text;
}

}  // namespace Shell::Tools::Encryption
