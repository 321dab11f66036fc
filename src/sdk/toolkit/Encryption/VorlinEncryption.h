#pragma once
// VorlinEncryption: encrypts and decrypts texts with a pass phrase, in a stored form that other
// programs of the same format read and write:
//   Base64 of  salt (32 random bytes) + initialisation vector (32 random bytes) + encrypted bytes
// The key is PBKDF2 (HMAC-SHA1, 1000 iterations, 32 bytes) of the pass phrase with the salt; the
// cipher is Rijndael with 256-bit blocks and a 256-bit key in CBC mode with PKCS#7 padding, over
// the text's UTF-8 bytes.
//
// The pass phrase (32 printable ASCII characters) belongs to the integrating application: it
// installs where the phrase is read from (SetPassPhraseSource; the SDK's start-up wiring reads
// the service setting "encryption_pass_phrase"). There is no built-in phrase: without one every
// operation is refused. The phrase is never logged.
//
//   const std::string stored = VorlinEncryption::Encrypt("secret");
//   const std::string text = VorlinEncryption::Decrypt(stored);          // "secret"
//
// Every failure (no or a malformed pass phrase, malformed Base64, a cipher text too short or
// damaged, or made under another pass phrase) is written as an error through ShellLog and raised
// as a VorlinEncryptionError.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Shell::Tools::Encryption {

class VorlinEncryptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class VorlinEncryption {
  public:
    // Key size in bits.
    static constexpr int Keysize = 256;
    static constexpr int DerivationIterations = 1000;
    static constexpr std::size_t PassPhraseLength = 32;
    static constexpr std::size_t SaltSize = 32;
    static constexpr std::size_t VectorSize = 32;
    static constexpr std::size_t BlockSize = 32;

    using Key = std::array<std::uint8_t, Keysize / 8>;
    // The configured pass phrase, or nullopt (or an empty text) when there is none.
    using PassPhraseSource = std::function<std::optional<std::string>()>;

    VorlinEncryption() = delete;

    // Where the pass phrase is read from at each operation, and how to say where it is looked
    // for when it is missing (never the value). Reset() forgets it.
    static void SetPassPhraseSource(PassPhraseSource source, std::string description);
    static void Reset();

    // The Base64 text of salt + vector + the encrypted UTF-8 bytes of plainText, with a fresh
    // salt and vector each time. Throws VorlinEncryptionError (logged) when no valid pass phrase
    // is configured or the text is not UTF-8.
    [[nodiscard]] static std::string Encrypt(std::string_view plainText);
    // The text that Encrypt made under the same pass phrase. Throws VorlinEncryptionError
    // (logged) for every failure.
    [[nodiscard]] static std::string Decrypt(std::string_view cipherText);

    // PBKDF2 (HMAC-SHA1, DerivationIterations) of the pass phrase with the salt: the key of
    // every text stored under that salt.
    [[nodiscard]] static Key DeriveKey(std::string_view passPhrase,
                                       std::span<const std::uint8_t> salt);
};

}  // namespace Shell::Tools::Encryption
